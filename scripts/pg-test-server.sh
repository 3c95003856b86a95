#!/usr/bin/env bash
# Loopback PostgreSQL server for the database-layer tests.
#
#   pg-test-server.sh start   creates the data folder once, starts the server
#                             (127.0.0.1 and a Unix socket under /tmp) when it
#                             is not running, makes the test role and database,
#                             and prints `export` lines for ZEL_PG_HOST,
#                             ZEL_PG_PORT, ZEL_PG_DB, ZEL_PG_USER and
#                             ZEL_PG_PASSWORD (eval them).
#   pg-test-server.sh stop    stops the server (the data folder stays).
#   pg-test-server.sh env     prints the export lines only.
#
# The server refuses to run as root, so everything runs as the postgres user.
# Only progress goes to stderr; stdout carries nothing but the export lines.
set -euo pipefail

PORT=${ZEL_PG_TEST_PORT:-54329}
BASE=${ZEL_PG_TEST_BASE:-/tmp/zel-pg-test}
DATA="$BASE/data"
SOCK="$BASE/socket"
LOG="$BASE/server.log"
DB=zeltest
ROLE=zeltest
# A fixed test-only secret for a throw-away loopback server; overridable.
PASSWORD=${ZEL_PG_TEST_PASSWORD:-zeltest-pw}
RUN_AS=postgres

log() { echo "pg-test-server: $*" >&2; }

find_bin() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$d/pg_ctl" ]; then echo "$d"; return 0; fi
  done
  return 1
}

as_pg() {
  if [ "$(id -un)" = "$RUN_AS" ]; then "$@"; else runuser -u "$RUN_AS" -- "$@"; fi
}

print_env() {
  echo "export ZEL_PG_HOST=127.0.0.1"
  echo "export ZEL_PG_PORT=$PORT"
  echo "export ZEL_PG_DB=$DB"
  echo "export ZEL_PG_USER=$ROLE"
  echo "export ZEL_PG_PASSWORD=$PASSWORD"
}

is_running() {
  [ -f "$DATA/postmaster.pid" ] && as_pg "$BIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1
}

psql_admin() {
  as_pg "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -d postgres "$@"
}

start() {
  if ! id "$RUN_AS" >/dev/null 2>&1; then
    log "user $RUN_AS does not exist (install the postgresql package)"; exit 1
  fi
  mkdir -p "$BASE"
  chown "$RUN_AS" "$BASE"
  chmod 0755 "$BASE"
  as_pg mkdir -p "$SOCK"
  if [ ! -f "$DATA/PG_VERSION" ]; then
    log "initialising $DATA"
    as_pg "$BIN/initdb" -D "$DATA" --auth-local=peer --auth-host=scram-sha-256 \
      --username=postgres -E UTF8 --locale=C.UTF-8 >/dev/null \
      || as_pg "$BIN/initdb" -D "$DATA" --auth-local=peer --auth-host=scram-sha-256 \
           --username=postgres -E UTF8 --no-locale >/dev/null
    # The admin connects through the socket without a password; every TCP
    # connection needs one.
    as_pg bash -c "cat > '$DATA/pg_hba.conf'" <<EOF
local   all   postgres               peer
local   all   all                    scram-sha-256
host    all   all   127.0.0.1/32     scram-sha-256
EOF
  fi
  if ! is_running; then
    log "starting on 127.0.0.1:$PORT"
    as_pg "$BIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$PORT -c unix_socket_directories=$SOCK" \
      start >/dev/null
  fi
  local i
  for i in $(seq 1 60); do
    if as_pg "$BIN/pg_isready" -q -h "$SOCK" -p "$PORT"; then break; fi
    sleep 0.5
  done
  as_pg "$BIN/pg_isready" -q -h "$SOCK" -p "$PORT" || { log "server did not come up (see $LOG)"; exit 1; }
  # Role and database, made once; the password is set again on every start so
  # a changed ZEL_PG_TEST_PASSWORD takes effect.
  psql_admin -v role="$ROLE" -v pw="$PASSWORD" <<'EOF'
SELECT format('CREATE ROLE %I LOGIN', :'role')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role') \gexec
ALTER ROLE :"role" WITH LOGIN PASSWORD :'pw';
EOF
  psql_admin -v role="$ROLE" -v db="$DB" <<'EOF'
SELECT format('CREATE DATABASE %I OWNER %I', :'db', :'role')
 WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'db') \gexec
EOF
  print_env
}

stop() {
  if is_running; then
    log "stopping"
    as_pg "$BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null
  fi
}

BIN=$(find_bin) || {
  log "no PostgreSQL server binaries under /usr/lib/postgresql"
  [ "${1:-}" = start ] && echo "export ZEL_PG_START_FAILED=1"
  exit 1
}
case "${1:-}" in
  start)
    # Callers eval the output; a failed start must not read as "no server
    # configured", so it says so in a variable the tests fail on.
    if ! (start); then
      echo "export ZEL_PG_START_FAILED=1"
      exit 1
    fi
    ;;
  stop) stop ;;
  env) print_env ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
