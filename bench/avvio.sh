#!/usr/bin/env bash
# Start-up of the program with a company in line against a Qt Widgets hello-world: both report
# the time to their window shown and to idle (the program's benchmark mode, QV_BENCH_AVVIO),
# counted from the launch (what the user waits for, the loading of the libraries included) and
# from main; prints the medians of N runs (default 9) and their ratios. Run after a build with
# benchmarks:
#   bench/avvio.sh [build folder] [N]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
n="${2:-9}"
lavoro="$(mktemp -d)"
trap 'rm -rf "$lavoro"' EXIT
mkdir -p "$lavoro/dati" "$lavoro/run"
chmod 700 "$lavoro/run"
# A data folder whose structure is built at the first start (the demonstration company).
touch "$lavoro/dati/StrutturaInCorso.Flag"
impostazioni="$lavoro/Quadrelvisto.ini"
printf '[Software%%2FQuorvel%%2FQuadrelvisto]\nArchiviPath=%s/\n' "$lavoro/dati" >"$impostazioni"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" XDG_RUNTIME_DIR="$lavoro/run" QUADRELVISTO_SETTINGS="$impostazioni"

# The launch time goes in the variable, taken in the subshell that then becomes the program (a
# decimal comma of the locale made a point). Prints: window and idle from the launch, then from main.
avvia() {
  (export QV_BENCH_AVVIO="${EPOCHREALTIME/,/.}"; exec "$@") 2>&1 >/dev/null |
    sed -n 's/^avvio: finestra \([0-9.-]*\) ms, inattivo \([0-9.]*\) ms, lancio \([0-9.]*\) ms$/\1 \2 \3/p' |
    awk '{ printf "%.2f %.2f %s %s\n", $3 + $1, $3 + $2, $1, $2 }'
}

# First start: builds the structure; then the demonstration company is put in line.
avvia "$bin/quadrelvisto" >/dev/null
ditta="$(ls "$lavoro/dati/DIT" 2>/dev/null | head -1)"
if [ -n "$ditta" ]; then
  anno="$(ls "$lavoro/dati/DIT/$ditta" | sed -n 's/^Esercizio\([0-9A-Z]*\)\.mdb$/\1/p' | sort | tail -1)"
  printf 'DittaInLineaCodice=%s\nDittaInLineaEsercizio=%s\n' "$ditta" "$anno" >>"$impostazioni"
  echo "ditta in linea: $ditta $anno"
fi
avvia "$bin/quadrelvisto" >/dev/null

mediana() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The two programs start in turn, so that both meet the same state of the machine (on a virtual
# machine its speed drifts over a run of starts).
: >"$lavoro/programma.txt"
: >"$lavoro/ciao.txt"
for _ in $(seq "$n"); do
  avvia "$bin/quadrelvisto" >>"$lavoro/programma.txt"
  avvia "$bin/bench_ciao" >>"$lavoro/ciao.txt"
done
mediane() {
  local f="$lavoro/$1.txt"
  echo "$(cut -d' ' -f1 "$f" | mediana) $(cut -d' ' -f2 "$f" | mediana) $(cut -d' ' -f3 "$f" | mediana) $(cut -d' ' -f4 "$f" | mediana)"
}
read -r pf pi pmf pmi < <(mediane programma)
read -r cf ci cmf cmi < <(mediane ciao)
echo "quadrelvisto: finestra $pf ms, inattivo $pi ms dal lancio; $pmf e $pmi ms da main (mediane di $n avvii)"
echo "hello-world:  finestra $cf ms, inattivo $ci ms dal lancio; $cmf e $cmi ms da main"
# Each start of the program against the hello-world's start next to it: the median of these
# ratios as well, which a drift of the machine's speed moves least.
rapporti() {
  paste -d' ' "$lavoro/programma.txt" "$lavoro/ciao.txt" | awk -v c="$1" '{ n = NF / 2; print $c / $(c + n) }' | mediana
}
echo "mediana dei rapporti tra avvii vicini, dal lancio: finestra $(rapporti 1)x, inattivo $(rapporti 2)x"
awk -v pf="$pf" -v pi="$pi" -v cf="$cf" -v ci="$ci" -v pmf="$pmf" -v pmi="$pmi" -v cmf="$cmf" -v cmi="$cmi" \
  'BEGIN { printf "rapporto dal lancio: finestra %.2fx, inattivo %.2fx\n", pf / cf, pi / ci
           printf "rapporto da main:    finestra %.2fx, inattivo %.2fx\n", pmf / cmf, pmi / cmi }'
