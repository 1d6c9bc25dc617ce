#!/usr/bin/env bash
# Prints one line per run of a fixed set of placements and searches with small budgets and seed 1:
# the run's label, its digest (equal digests: the same final timetable) and its cost per
# criterion. Two builds that print the same lines compute the same results.
#   bench/digests.sh BENCH_ESCOLA REAL_SCHOOLS_FOLDER
set -euo pipefail
escola="$1"
reais="$2"

corre() {
    local rotulo="$1"
    shift
    "$escola" "$@" --seeds 1 2>/dev/null |
        python3 -c 'import json,sys
for l in sys.stdin:
    if l.startswith("{"):
        j = json.loads(l)
        print(sys.argv[1], j.get("digest"), j.get("custo"), json.dumps(j.get("criterios", {}), sort_keys=True))' "$rotulo"
}

for tamanho in small normal large; do
    d=(--demo "$tamanho")
    corre "$tamanho greedy" "${d[@]}" greedy
    corre "$tamanho deterministic" "${d[@]}" deterministic --mode 1
    corre "$tamanho sa" "${d[@]}" --placed sa --evaluations 20000
    corre "$tamanho hc1" "${d[@]}" --placed hc --method 1 --procedures 4 --neighbours 8 --total-iterations 100
    corre "$tamanho hc3-p5" "${d[@]}" --placed hc --method 3 --procedures 5 --neighbours 10 --total-iterations 100
    corre "$tamanho tabu4" "${d[@]}" --placed tabu --rule 4 --procedures 4 --total-iterations 60
    corre "$tamanho neutral" "${d[@]}" --placed neutral --procedures 6 --total-iterations 100
done
corre "small hc3-p10" --demo small --placed hc --method 3 --procedures 10 --total-iterations 2
corre "small hc3-p11" --demo small --placed hc --method 3 --procedures 11 --total-iterations 2
corre "small hc3-p12" --demo small --placed hc --method 3 --procedures 12 --total-iterations 1
corre "small sa-local10" --demo small --placed sa --evaluations 5000 --local-min 10
for nome in Horario_ISJ VietNamHungYen HashiyanaPSY16T2a NehaleSS2017T1a; do
    bd="$reais/$nome.mdb"
    corre "$nome batch" "$bd" batch
    corre "$nome sa" "$bd" sa --evaluations 20000
    corre "$nome hc3-p5" "$bd" hc --method 3 --procedures 5 --neighbours 10 --total-iterations 100 --heuristic 1
    corre "$nome tabu1" "$bd" tabu --rule 1 --procedures 5 --total-iterations 50
done
