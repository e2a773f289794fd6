#!/usr/bin/env bash
# scripts/checks folders on a small tree: a folder of the graph without its row in
# ARCHITECTURE.md fails the check, naming it; with every row it passes.
#   checks_folders_test.sh <scripts/checks>
set -uo pipefail
checks=$1
radice=$(mktemp -d)
trap 'rm -rf "$radice"' EXIT
mkdir -p "$radice/src/alfa" "$radice/src/beta" "$radice/src/gamma"
cat >"$radice/CMakeLists.txt" <<'FINE'
set(TARVO_GRAFO
    "alfa"
    "unita  alfa"
    "beta   alfa unita"
    "gamma  alfa"
)
FINE
scrivi() {
    printf '# Architecture\n\n| folder | what it holds | builds on |\n|---|---|---|\n' >"$radice/ARCHITECTURE.md"
    printf '%s\n' "$@" >>"$radice/ARCHITECTURE.md"
    printf '\nA `beta` in the text is no row.\n' >>"$radice/ARCHITECTURE.md"
}
fallito=0
atteso() { # exit status wanted, text wanted on stderr or "", what the case shows
    local uscita errori
    errori=$(TARVO_RADICE="$radice" "$checks" folders 2>&1 >/dev/null)
    uscita=$?
    if [ "$uscita" -ne "$1" ] || { [ -n "$2" ] && ! grep -qF "$2" <<<"$errori"; }; then
        echo "FAILED: $3 (exit $uscita): $errori" >&2
        fallito=1
    fi
}

# "unita" is in the graph but no folder: it needs no row.
scrivi '| `alfa` | a | Qt |' '| `beta`, `gamma` | b and c | alfa |'
atteso 0 "" "every folder has its row"
scrivi '| `alfa` | a | Qt |' '| `gamma` | c | alfa |'
atteso 1 "src/beta has no row in the table of folders" "a folder without its row"
scrivi '| `alfa` | a | Qt |'
atteso 1 "src/gamma has no row" "the last folder of the graph without its row"
rm "$radice/ARCHITECTURE.md"
atteso 1 "ARCHITECTURE.md: folders: not found" "no ARCHITECTURE.md"
exit "$fallito"
