#!/usr/bin/env bash
# Runs every CTest test. Starts the loopback PostgreSQL and MariaDB test
# servers first when their helper scripts exist, and stops them afterwards.
set -euo pipefail
BUILD_DIR=${1:-build}
JOBS=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

# Sanitizer reports fail the run instead of scrolling by.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

stop_servers() {
  if [ -x "$here/pg-test-server.sh" ]; then "$here/pg-test-server.sh" stop >/dev/null 2>&1 || true; fi
  if [ -x "$here/mariadb-test-server.sh" ]; then "$here/mariadb-test-server.sh" stop >/dev/null 2>&1 || true; fi
}
trap stop_servers EXIT
if [ -x "$here/pg-test-server.sh" ]; then
  if ! pg_env=$("$here/pg-test-server.sh" start); then
    echo "run-tests: the PostgreSQL test server did not start" >&2
    exit 1
  fi
  eval "$pg_env"
fi
# The MariaDB server of the ODBC road's tests, with the test odbcinst.ini
# and odbc.ini its script writes (ODBCSYSINI, ODBCINI).
if [ -x "$here/mariadb-test-server.sh" ]; then
  if ! my_env=$("$here/mariadb-test-server.sh" start); then
    echo "run-tests: the MariaDB test server did not start" >&2
    exit 1
  fi
  eval "$my_env"
fi

mkdir -p "$BUILD_DIR/test-config"
# The window programs take about 1.5 GB each under the sanitizers (three
# slots of 512 MB, cmake/ZelTargets.cmake): as many run at once as the
# memory free now holds (under a control group's limit too), 4 GB kept for
# the other tests (ZEL_TEST_MEMORY_MB sets the memory to count with),
# whatever the number of jobs.
memory_mb=${ZEL_TEST_MEMORY_MB:-$("$here/free-memory-mb.sh")}
slots=$(( (memory_mb - 4096) / 512 ))
[ "$slots" -ge 3 ] || slots=3
resources="$(cd "$BUILD_DIR" && pwd)/test-resources.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"memory": [{"id": "0", "slots": %d}]}]}\n' "$slots" > "$resources"
echo "run-tests: $JOBS jobs, memory for $(( slots / 3 )) window programs at once"
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --no-tests=error --resource-spec-file "$resources" || status=$?
# The run's end says why each failing test failed: the log above is long.
if [ "$status" -ne 0 ]; then bash "$here/failed-tests-summary.sh" "$BUILD_DIR"; fi
exit "$status"
