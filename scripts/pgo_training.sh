#!/bin/sh
# The recorded session the optimised build is tuned on (see cmake/ProfileGuided.cmake): runs the
# instrumented sample and coinfold-fmt of BUILD once, leaving their counts in PROFILE.
#   scripts/pgo_training.sh BUILD PROFILE
set -eu
build="$1"; profile="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$profile"
mkdir -p "$profile"

# The sample offscreen: a person typing into the fields, moving between them and asking for the
# property lists (no display is needed, and nothing is drawn on the screen), then the typing
# drill many times over. GCC gathers into its hot code only what weighs in the counts: with the
# session alone, the one-off work of starting outweighed typing, and the keystroke path was laid
# out among cold code, over more pages than it needs.
session="$profile/session.txt"
{
  cat "$here/pgo_session.txt"
  i=0
  while [ $i -lt 40 ]; do cat "$here/pgo_typing.txt"; i=$((i + 1)); done
} > "$session"
"$build/sample/coinfold-sample" --platform=offscreen --script="$session" >/dev/null
rm -f "$session"

# The batch tool on a mix of requests as a spreadsheet export would send them.
awk 'BEGIN {
  split("#,##0.00;(#,##0.00)|0.00;(0.00)|$#,##0.00;($#,##0.00)|#,##0.###", pat, "|");
  srand(5);
  for (i = 0; i < 3000; i++) {
    t = sprintf("%.2f", (rand() - 0.3) * 10 ^ int(rand() * 12));
    if (i % 7 == 3) t = "$" t;
    if (i % 13 == 5) t = "1,234,567.8" (i % 10);
    r = i % 6;
    if (r < 3) printf "display\t%s\t%s\n", pat[i % 4 + 1], t;
    else if (r == 3) printf "format\t%s\t%s\n", pat[i % 4 + 1], t;
    else if (r == 4) printf "sum\t%s\t-%s\n", t, t / 3;
    else printf "value\t%s\n", t;
  }
}' | "$build/tools/coinfold-fmt" >/dev/null

[ -n "$(find "$profile" -name '*.gcda' -print -quit)" ] || {
  echo "pgo_training.sh: the instrumented programs left no counts in $profile" >&2
  exit 1
}
