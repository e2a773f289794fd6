#!/bin/sh
# A report as the first of a fresh process, against plain SQLite in a fresh process, for
# N = 20,000 to 100,000 registrations in steps of 10,000 (or the SIZES given): each year filled
# once by riempianno in TMPDIR, then ROUNDS processes of each (default 7), taking turns. REPORT
# is riepilogo (the RE summary, the default), pagamenti or incassi (the period list), vendite or
# acquisti (a VAT register of a month), as primore takes it. Prints for each N the medians of the thread's CPU time and of the wall time
# (ms) and the ratios.
#
#   bench/reports/primore.sh [BUILD [ROUNDS [REPORT [SIZES]]]]   # BUILD: default build-bench
#   bench/reports/primore.sh build-bench 9 pagamenti "1000 10000 100000"
set -eu

build=${1:-build-bench}
rounds=${2:-7}
report=${3:-riepilogo}
sizes=${4:-$(seq 20000 10000 100000)}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/primore-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

mediana() { # the median of column $2 of file $1
    sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

echo "N programma_cpu grezzo_cpu rapporto_cpu programma_muro grezzo_muro rapporto_muro (uptime: $(uptime | sed 's/.*average: //'))"
for n in $sizes; do
    "$build/bench/reports/riempianno" "$tmp/$n" "$n" >/dev/null
    : >"$tmp/p" && : >"$tmp/g"
    for _ in $(seq "$rounds"); do
        "$build/bench/reports/primore" "$tmp/$n" programma "$report" >>"$tmp/p"
        "$build/bench/reports/primore" "$tmp/$n" grezzo "$report" >>"$tmp/g"
    done
    pc=$(mediana "$tmp/p" 1) gc=$(mediana "$tmp/g" 1)
    pm=$(mediana "$tmp/p" 2) gm=$(mediana "$tmp/g" 2)
    echo "$n $pc $gc $(echo "$pc $gc" | awk '{ printf "%.2f", $1 / $2 }') $pm $gm $(echo "$pm $gm" | awk '{ printf "%.2f", $1 / $2 }')"
    rm -rf "${tmp:?}/$n"
done
