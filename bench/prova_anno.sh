#!/bin/sh
# Try the reports by hand on a big year: builds tarvo9prof and riempianno in a Release tree,
# makes a program folder holding the program, its manual and a company "Studio di prova"
# whose year 2026 is filled as bench_reports fills its own (N sales rows, N/2 purchases, their
# collections and payments, 2,000 clients, 200 suppliers), then starts the program there.
#
#   bench/prova_anno.sh [CARTELLA [N]]     # default /tmp/prova10k and 10000
#
# CARTELLA must not hold an installation yet (remove it to start again). With no DISPLAY the
# program is not started; the line to start it is printed. Environment: BUILD (the build tree,
# default build-bench), JOBS (parallel jobs, default 3).
set -eu

cd "$(dirname "$0")/.."
cartella=${1:-/tmp/prova10k}
n=${2:-10000}
build=${BUILD:-build-bench}

lanciatore=
if command -v ccache >/dev/null 2>&1; then
    lanciatore="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086 # the launcher options are two words or none
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_BENCH=ON \
    -DTARVO_BUILD_TESTS=OFF $lanciatore >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target tarvo9prof riempianno

mkdir -p "$cartella"
# The program folder is the executable's folder: with no file "rr" it is the data folder too.
cp "$build/src/mainwindow/tarvo9prof" "$cartella/"
if [ -f "$build/src/mainwindow/manualeTarvo9professionisti.pdf" ]; then
    cp "$build/src/mainwindow/manualeTarvo9professionisti.pdf" "$cartella/"
fi
"$build/bench/reports/riempianno" "$cartella" "$n"

if [ -z "${DISPLAY:-}" ]; then
    echo "Per avviare: $cartella/tarvo9prof (con un DISPLAY, per esempio sotto Xvfb)"
    exit 0
fi
# Then, in the program: the company "Studio di prova" and the year 2026, "Contabilità" >
# "Riepilogo dati quadro RE" and "Registro incassi e pagamenti (anno in corso)", each with
# "Anteprima di stampa" ticked.
exec "$cartella/tarvo9prof"
