#!/bin/sh
# Start-up to the company choice against a Qt hello world, offscreen: the CPU time (perf stat
# task-clock) of a run of SECONDI seconds, after which the program, idle on the choice, is
# stopped. The program runs from a folder of its own, initialised by a first start that is not
# counted. Prints each round and the medians.
#
#   bench/avvio/misura.sh [GIRI [SECONDI]]      # default 15 rounds of 2 seconds
#
# Environment: BUILD (the Release tree with tarvo9prof and bench_avvio_ciao, default
# build-bench), PRIMA (another tarvo9prof, measured in the same rounds, e.g. a previous build).
set -eu

cd "$(dirname "$0")/../.."
giri=${1:-15}
secondi=${2:-2}
build=$(cd "${BUILD:-build-bench}" && pwd)
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
export QT_QPA_PLATFORM=offscreen

prepara() { # folder, program
    mkdir -p "$1"
    cp "$2" "$1/tarvo9prof"
    (cd "$1" && timeout -s INT "$secondi" ./tarvo9prof >/dev/null 2>&1 || true)
}
cpu() { # folder, program: milliseconds of CPU
    (cd "$1" && perf stat -x, -e task-clock timeout -s INT "$secondi" "$2" 2>&1 >/dev/null |
        awk -F, '/task-clock/ { print $1 }')
}

prepara "$cartella/programma" "$build/src/mainwindow/tarvo9prof"
[ -n "${PRIMA:-}" ] && prepara "$cartella/prima" "$PRIMA"
: >"$cartella/giri"
i=0
while [ "$i" -lt "$giri" ]; do
    riga="$(cpu "$cartella/programma" ./tarvo9prof) $(cpu . "$build/bench/avvio/bench_avvio_ciao")"
    [ -n "${PRIMA:-}" ] && riga="$riga $(cpu "$cartella/prima" ./tarvo9prof)"
    echo "$riga" | tee -a "$cartella/giri"
    i=$((i + 1))
done
python3 - "$cartella/giri" <<'FINE'
import statistics, sys
giri = [list(map(float, r.split())) for r in open(sys.argv[1]) if r.strip()]
nomi = ["programma", "ciao", "prima"]
for c in range(len(giri[0])):
    print(f"{nomi[c]}: mediana {statistics.median(g[c] for g in giri):.1f} ms")
print(f"rapporto programma/ciao: mediana {statistics.median(g[0] / g[1] for g in giri):.2f}")
if len(giri[0]) > 2:
    print(f"rapporto prima/ciao: mediana {statistics.median(g[2] / g[1] for g in giri):.2f}")
FINE
