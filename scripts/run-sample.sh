#!/usr/bin/env bash
# The main job on the embedded sample database. Builds the sample SQLite
# database under out/, then runs the sample program when it is built (the
# catalog, then the revenue query with its order-year prompt answered 2021,
# then its report published and exported, each output checked),
# else the shell program (which loads the main library and constructs the
# application).
set -euo pipefail
BUILD_DIR=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$BUILD_DIR/bin"
mkdir -p "$root/out"

db="$root/out/sample.db"
rm -f "$db"
"$bin/brannoc_sample_db" "$root/samples/sample-db.sql" "$db" 200
echo "Sample database: $db"

if [ -x "$bin/zelsample" ]; then
  "$bin/zelsample" --answer 2021 "$db" "$root/out"
  # The spreadsheet, read back with an independent reader against the rows
  # the program exported and checked.
  exec /usr/bin/python3 "$root/samples/check_xlsx.py" "$root/out/sample-report.xlsx" "$root/out/sample-report.csv"
fi
"$bin/zelvorant" --run-mode 3
