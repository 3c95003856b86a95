#!/usr/bin/env bash
# After a failed CTest run: the failing tests' own lines (GoogleTest's
# failures, sanitizer reports, time-outs, input a window never took), so
# that the end of a long log says why, not only which.
set -uo pipefail
BUILD_DIR=${1:-build}
temporary="$BUILD_DIR/Testing/Temporary"
[ -f "$temporary/LastTestsFailed.log" ] || exit 0
echo "== why the tests failed"
cut -d: -f2- "$temporary/LastTestsFailed.log" | while IFS= read -r name; do
  echo "-- $name"
  awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); inside = ($0 == name); next }
    inside && /<end of output>/ { inside = 0 }
    inside && (/\[  FAILED  \]/ || /: Failure$/ || /^(Expected|Value of|  Actual|Which is)/ || /input not taken/ ||
               /waited in vain/ || /Sanitizer/ || /runtime error/ || /Timeout/ || /[Cc]ritical/ || /terminate called/) { print }
  ' "$temporary/LastTest.log" | grep -v '^\[  FAILED  \] [0-9]* tests\?, listed below' | head -12
done
