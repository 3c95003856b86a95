#!/usr/bin/env bash
# The main job. On the embedded sample database by default: builds the
# sample SQLite database under out/, then runs the sample program (the
# catalog, then the revenue query with its order-year prompt answered 2021,
# then its report saved, reopened, published and exported, each output
# checked). With ZEL_SAMPLE_DATABASE set to a PostgreSQL connection URI,
# the sample program loads the same sample into that database (the schema
# zelsample) and runs every step there.
#
# A failing step prints "error: ..." on standard error; the script then
# stops with a non-zero status.
set -euo pipefail
BUILD_DIR=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$BUILD_DIR/bin"
mkdir -p "$root/out"

# The size of the sample: the script's orders and this many generated ones.
orders=200
if [ -n "${ZEL_SAMPLE_DATABASE:-}" ]; then
  "$bin/zelsample" --answer 2021 --database "$ZEL_SAMPLE_DATABASE" --orders "$orders" \
    "$root/samples/sample-db.sql" "$root/out"
else
  db="$root/out/sample.db"
  rm -f "$db"
  "$bin/brannoc_sample_db" "$root/samples/sample-db.sql" "$db" "$orders"
  echo "Sample database: $db"
  "$bin/zelsample" --answer 2021 "$db" "$root/out"
fi
# The spreadsheet, read back with an independent reader against the rows
# the program exported and checked.
exec /usr/bin/python3 "$root/samples/check_xlsx.py" "$root/out/sample-report.xlsx" "$root/out/sample-report.csv"
