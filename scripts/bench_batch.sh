#!/bin/bash
# The batch tool against `cut -f3` (a plain line and field splitter) on the same file of
# 1,000,000 `display` requests, file to file, run in turns in one go so that both see the same
# load. Prints each tool's median of ROUNDS runs and their ratio.
#   scripts/bench_batch.sh [BUILD] [ROUNDS]
set -eu
BUILD=${1:-build}
ROUNDS=${2:-5}
FMT=$BUILD/tools/coinfold-fmt
[ -x "$FMT" ] || { echo "missing $FMT: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A mix of the sample's patterns and texts as people type them.
awk 'BEGIN {
  split("#,##0.00;(#,##0.00)|0.00;(0.00)|$#,##0.00;($#,##0.00)", pat, "|");
  srand(17);
  for (i = 0; i < 1000000; i++) {
    v = (rand() - 0.3) * 10 ^ int(rand() * 9);
    t = sprintf("%.2f", v);
    if (i % 7 == 3) t = "$" t;
    if (i % 11 == 5) t = "1,234,567.8" (i % 10);
    printf "display\t%s\t%s\n", pat[i % 3 + 1], t;
  }
}' >"$WORK/in.txt"

now_ns() { date +%s%N; }
declare -a FMT_NS CUT_NS
for r in $(seq "$ROUNDS"); do
  t0=$(now_ns); "$FMT" <"$WORK/in.txt" >"$WORK/fmt.txt"; t1=$(now_ns)
  cut -f3 <"$WORK/in.txt" >"$WORK/cut.txt"; t2=$(now_ns)
  FMT_NS+=($((t1 - t0))); CUT_NS+=($((t2 - t1)))
done
[ "$(wc -l <"$WORK/fmt.txt")" -eq 1000000 ] || { echo "the batch tool lost lines" >&2; exit 1; }
if grep -qv '^ok	' "$WORK/fmt.txt"; then echo "the batch tool answered an error" >&2; exit 1; fi

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
fmt=$(median "${FMT_NS[@]}")
cut=$(median "${CUT_NS[@]}")
awk -v f="$fmt" -v c="$cut" -v n="$ROUNDS" 'BEGIN {
  printf "batch: 1000000 display lines, median of %d runs in turns\n", n;
  printf "  coinfold-fmt  %8.1f ms\n  cut -f3       %8.1f ms\n  ratio         %8.2f\n",
         f / 1e6, c / 1e6, f / c }'
