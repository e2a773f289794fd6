#!/usr/bin/env bash
# scripts/setup for a user who cannot install, with stand-ins for the system's commands: one
# line on stderr naming what is missing, whether sudo is absent or asks for a password with no
# terminal to read it from.
#   setup_test.sh <scripts/setup>
set -uo pipefail
setup=$1
finti=$(mktemp -d)
trap 'rm -rf "$finti"' EXIT
fingi() { # name, body of the stand-in
    printf '#!/bin/sh\n%s\n' "$2" >"$finti/$1"
    chmod +x "$finti/$1"
}
fingi id 'echo 1000'
# Only the stand-ins and grep are on the path: a real sudo or apt-get is never reached.
ln -s "$(command -v grep)" "$finti/grep"
fallito=0
# Packages installed or not (dpkg-query), the Italian locale there or not, sudo absent or needing
# a password; the line wanted.
caso() {
    local pacchetti=$1 locale=$2 sudo=$3 atteso=$4 errori
    rm -f "$finti/sudo"
    if [ "$pacchetti" = tutti ]; then
        fingi dpkg-query 'printf "install ok installed"'
    else
        fingi dpkg-query 'exit 1'
    fi
    if [ "$locale" = si ]; then fingi locale 'echo it_IT.utf8'; else fingi locale 'echo C.utf8'; fi
    [ "$sudo" = password ] && fingi sudo \
        'echo "sudo: a terminal is required to read the password" >&2; echo "sudo: a password is required" >&2; exit 1'
    errori=$(PATH="$finti" "$BASH" "$setup" </dev/null 2>&1 >/dev/null)
    if [ "$(wc -l <<<"$errori")" -ne 1 ] || ! grep -qF -- "$atteso" <<<"$errori"; then
        echo "FAILED: $pacchetti $locale $sudo: wanted one line with \"$atteso\", got:" >&2
        echo "$errori" >&2
        fallito=1
    fi
}
caso tutti no assente "missing: the locale it_IT.UTF-8; installing it needs root once"
caso tutti no password "missing: the locale it_IT.UTF-8; installing it needs root once"
caso nessuno si password "missing: build-essential cmake ninja-build"
caso nessuno si password "zathura-pdf-poppler; installing them needs root once"
caso nessuno no assente "zathura-pdf-poppler, the locale it_IT.UTF-8; installing them needs root"
exit "$fallito"
