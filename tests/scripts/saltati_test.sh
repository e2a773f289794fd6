#!/usr/bin/env bash
# The tail of scripts/test on CTest logs: its status is the suites' status whether no case was
# skipped or some were, and it names each skipped case once.
#   saltati_test.sh <scripts/saltati>
set -uo pipefail
saltati=$1
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
fallito=0
caso() { # log, suites' status, status wanted, output wanted, what the case shows
    local uscita uscito
    uscito=$("$saltati" "$1" "$2" 2>&1)
    uscita=$?
    if [ "$uscita" -ne "$3" ] || [ "$uscito" != "$4" ]; then
        echo "FAILED: $5 (exit $uscita, wanted $3):" >&2
        echo "$uscito" >&2
        fallito=1
    fi
}

cat >"$cartella/nessuno.log" <<'FINE'
[ RUN      ] Denaro.Parse
[       OK ] Denaro.Parse (0 ms)
[  PASSED  ] 1 test.
FINE
caso "$cartella/nessuno.log" 0 0 "Skipped test cases: 0" "every suite passed, no case skipped"
caso "$cartella/nessuno.log" 8 8 "Skipped test cases: 0" "a suite failed, no case skipped"
caso "$cartella/assente.log" 0 0 "Skipped test cases: 0" "no log"

# The same case in two runs of its suite is one case; a line that only quotes the marker is none.
cat >"$cartella/alcuni.log" <<'FINE'
[ RUN      ] Ufficio.ConvertsWithLibreOffice
[  SKIPPED ] Ufficio.ConvertsWithLibreOffice (3 ms)
[  SKIPPED ] Archivio/Righe.Apri/2 (0 ms)
[  SKIPPED ] Ufficio.ConvertsWithLibreOffice (2 ms)
a note: [  SKIPPED ] Finto.Caso (1 ms)
[  SKIPPED ] 2 tests, listed below:
FINE
atteso=$(printf '%s\n' "Skipped test cases: 2" "    Archivio/Righe.Apri/2" \
    "    Ufficio.ConvertsWithLibreOffice")
caso "$cartella/alcuni.log" 0 0 "$atteso" "every suite passed, two cases skipped"
caso "$cartella/alcuni.log" 8 8 "$atteso" "a suite failed, two cases skipped"
exit "$fallito"
