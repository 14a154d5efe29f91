#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a bounded time, starting from its committed
# corpus (fuzz/corpus/NAME). Any crash, leak or sanitizer report fails the run.
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS
set -eu
build="$1"; seconds="${2:-20}"
here="$(cd "$(dirname "$0")" && pwd)"
status=0
for f in "$build"/fuzzers/*; do
  [ -x "$f" ] || continue
  name="$(basename "$f")"
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus"
  seeds=""
  [ -d "$here/corpus/$name" ] && seeds="$here/corpus/$name"
  echo "-- $name for ${seconds}s"
  if ! "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$work/" \
       -print_final_stats=1 "$work/corpus" $seeds > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "FAILED: $name (artifacts in $work)"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$work/log" || true
  fi
done
exit $status
