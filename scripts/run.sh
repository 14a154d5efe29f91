#!/bin/sh
# Starts the sample; until it is built, shows the number tool on a few amounts.
set -eu
build="$1"; shift
if [ -x "$build/sample/coinfold-sample" ]; then
  exec "$build/sample/coinfold-sample" "$@"
fi
fmt="$build/tools/coinfold-fmt"
for a in 1548.65 -578.32 970.33 2.675 999.995; do
  printf '%-10s -> %s\n' "$a" "$("$fmt" display '#,##0.00;(#,##0.00)' "$a")"
done
