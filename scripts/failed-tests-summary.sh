#!/usr/bin/env bash
# After a failed CTest run: the failing tests' own lines (GoogleTest's
# failures, sanitizer reports, time-outs, input a window never took, what
# the virtual X server's wrapper said), so that the end of a long log says
# why, not only which. A test whose output holds none of those shows its
# last lines instead.
set -uo pipefail
BUILD_DIR=${1:-build}
temporary="$BUILD_DIR/Testing/Temporary"
[ -f "$temporary/LastTestsFailed.log" ] || exit 0
echo "== why the tests failed"
cut -d: -f2- "$temporary/LastTestsFailed.log" | while IFS= read -r name; do
  echo "-- $name"
  output=$(awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); inside = ($0 == name); next }
    inside && /<end of output>/ { inside = 0 }
    inside { print }
  ' "$temporary/LastTest.log")
  why=$(printf '%s\n' "$output" | grep -E '\[  FAILED  \]|: Failure$|^(Expected|Value of|  Actual|Which is)|input not taken|waited in vain|Sanitizer|runtime error|Timeout|[Cc]ritical|terminate called|^with-xvfb:|Gtk-WARNING|Segmentation|Aborted' |
        grep -v '^\[  FAILED  \] [0-9]* tests\?, listed below' | head -20)
  if [ -n "$why" ]; then
    printf '%s\n' "$why"
  else
    printf '%s\n' "$output" | tail -n 20
  fi
done
