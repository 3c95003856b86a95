#!/usr/bin/env bash
# Loopback MariaDB server for the database-layer tests of the ODBC road, and
# the ODBC configuration those tests read.
#
#   mariadb-test-server.sh start   creates the data folder once, starts the
#                                  server (127.0.0.1 and a Unix socket under
#                                  /tmp) when it is not running, makes the test
#                                  user and database (the tests make
#                                  databases zt_* and zelsample* too),
#                                  writes a test
#                                  odbcinst.ini (the MariaDB driver,
#                                  psqlODBC and the SQLite driver) and odbc.ini (a data source of the
#                                  test database), and prints `export` lines
#                                  for ZEL_MY_HOST, ZEL_MY_PORT, ZEL_MY_DB,
#                                  ZEL_MY_USER, ZEL_MY_PASSWORD, ZEL_MY_DSN,
#                                  ODBCSYSINI and ODBCINI (eval them).
#   mariadb-test-server.sh stop    stops the server (the data folder stays).
#   mariadb-test-server.sh env     prints the export lines only.
#
# The server runs as the mysql user, never as root; the admin reaches it
# through the socket as that user. Only progress goes to stderr; stdout
# carries nothing but the export lines.
set -euo pipefail

PORT=${ZEL_MY_TEST_PORT:-33069}
BASE=${ZEL_MY_TEST_BASE:-/tmp/zel-mariadb-test}
DATA="$BASE/data"
SOCK="$BASE/socket/mariadb.sock"
PIDFILE="$BASE/socket/mariadb.pid"
LOG="$BASE/server.log"
ODBC_DIR="$BASE/odbc"
DB=zeltest
USER_NAME=zeltest
DSN=zeltest-mariadb
# A fixed test-only secret for a throw-away loopback server; overridable.
PASSWORD=${ZEL_MY_TEST_PASSWORD:-zeltest-pw}
RUN_AS=mysql

log() { echo "mariadb-test-server: $*" >&2; }

as_my() {
  if [ "$(id -un)" = "$RUN_AS" ]; then "$@"; else runuser -u "$RUN_AS" -- "$@"; fi
}

# The folder of the ODBC drivers the Debian packages install.
driver_path() {
  local f
  for f in /usr/lib/*/odbc/"$1" /usr/lib/odbc/"$1"; do
    if [ -f "$f" ]; then echo "$f"; return 0; fi
  done
  return 1
}

print_env() {
  echo "export ZEL_MY_HOST=127.0.0.1"
  echo "export ZEL_MY_PORT=$PORT"
  echo "export ZEL_MY_DB=$DB"
  echo "export ZEL_MY_USER=$USER_NAME"
  echo "export ZEL_MY_PASSWORD=$PASSWORD"
  echo "export ZEL_MY_DSN=$DSN"
  echo "export ODBCSYSINI=$ODBC_DIR"
  echo "export ODBCINI=$ODBC_DIR/odbc.ini"
}

is_running() {
  [ -S "$SOCK" ] && as_my mariadb-admin --no-defaults -S "$SOCK" -u "$RUN_AS" ping >/dev/null 2>&1
}

sql_admin() {
  as_my mariadb --no-defaults -S "$SOCK" -u "$RUN_AS" "$@"
}

# The drivers under names of the tests' own, so that the tests do not depend
# on what the system's odbcinst.ini calls them; the data source carries no
# password (the logon gives it).
write_odbc_config() {
  local maria pg sqlite
  maria=$(driver_path libmaodbc.so) || { log "the MariaDB ODBC driver is missing (odbc-mariadb)"; return 1; }
  pg=$(driver_path psqlodbcw.so) || { log "the PostgreSQL ODBC driver is missing (odbc-postgresql)"; return 1; }
  # An engine of neither notation, whose catalog is read through the
  # driver's own catalog functions; its tests fail without it.
  sqlite=$(driver_path libsqlite3odbc.so) || { log "the SQLite ODBC driver is missing (libsqliteodbc)"; sqlite=""; }
  mkdir -p "$ODBC_DIR"
  cat > "$ODBC_DIR/odbcinst.ini.tmp" <<EOF
[ODBC]
Threading=0

[ZelTest MariaDB]
Description=MariaDB Connector/ODBC for the tests
Driver=$maria

[ZelTest PostgreSQL]
Description=psqlODBC (Unicode) for the tests
Driver=$pg
EOF
  if [ -n "$sqlite" ]; then
    cat >> "$ODBC_DIR/odbcinst.ini.tmp" <<EOF

[ZelTest SQLite]
Description=SQLite ODBC driver for the tests
Driver=$sqlite
EOF
  fi
  mv "$ODBC_DIR/odbcinst.ini.tmp" "$ODBC_DIR/odbcinst.ini"
  cat > "$ODBC_DIR/odbc.ini.tmp" <<EOF
[$DSN]
Description=The MariaDB test database
Driver=ZelTest MariaDB
Server=127.0.0.1
Port=$PORT
Database=$DB
EOF
  mv "$ODBC_DIR/odbc.ini.tmp" "$ODBC_DIR/odbc.ini"
  chmod 0644 "$ODBC_DIR/odbcinst.ini" "$ODBC_DIR/odbc.ini"
}

start() {
  if ! id "$RUN_AS" >/dev/null 2>&1; then
    log "user $RUN_AS does not exist (install the mariadb-server package)"; exit 1
  fi
  command -v mariadbd >/dev/null 2>&1 || [ -x /usr/sbin/mariadbd ] || { log "mariadbd is missing (install mariadb-server)"; exit 1; }
  mkdir -p "$BASE"
  chown "$RUN_AS" "$BASE"
  chmod 0755 "$BASE"
  as_my mkdir -p "$BASE/socket"
  if [ ! -d "$DATA/mysql" ]; then
    log "initialising $DATA"
    as_my mariadb-install-db --no-defaults --datadir="$DATA" --user="$RUN_AS" \
      --auth-root-authentication-method=socket --skip-test-db >/dev/null
  fi
  if ! is_running; then
    log "starting on 127.0.0.1:$PORT"
    as_my bash -c "nohup /usr/sbin/mariadbd --no-defaults --datadir='$DATA' --socket='$SOCK' \
      --pid-file='$PIDFILE' --port=$PORT --bind-address=127.0.0.1 --skip-name-resolve \
      --log-error='$LOG' --character-set-server=utf8mb4 --collation-server=utf8mb4_bin \
      --innodb-buffer-pool-size=64M --max-connections=200 </dev/null >/dev/null 2>&1 &"
  fi
  local i
  for i in $(seq 1 120); do
    if is_running; then break; fi
    sleep 0.5
  done
  is_running || { log "server did not come up (see $LOG)"; exit 1; }
  # User and database, made once; the password is set again on every start
  # so that a changed ZEL_MY_TEST_PASSWORD takes effect.
  sql_admin <<EOF
CREATE DATABASE IF NOT EXISTS \`$DB\` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
CREATE USER IF NOT EXISTS '$USER_NAME'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
CREATE USER IF NOT EXISTS '$USER_NAME'@'localhost' IDENTIFIED BY '$PASSWORD';
ALTER USER '$USER_NAME'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
ALTER USER '$USER_NAME'@'localhost' IDENTIFIED BY '$PASSWORD';
GRANT ALL PRIVILEGES ON \`$DB\`.* TO '$USER_NAME'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`$DB\`.* TO '$USER_NAME'@'localhost';
GRANT ALL PRIVILEGES ON \`zt\\_%\`.* TO '$USER_NAME'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`zt\\_%\`.* TO '$USER_NAME'@'localhost';
GRANT ALL PRIVILEGES ON \`zelsample%\`.* TO '$USER_NAME'@'127.0.0.1';
GRANT ALL PRIVILEGES ON \`zelsample%\`.* TO '$USER_NAME'@'localhost';
FLUSH PRIVILEGES;
EOF
  write_odbc_config
  print_env
}

stop() {
  if is_running; then
    log "stopping"
    as_my mariadb-admin --no-defaults -S "$SOCK" -u "$RUN_AS" shutdown >/dev/null 2>&1 || true
    local i
    for i in $(seq 1 60); do
      [ -S "$SOCK" ] || break
      sleep 0.5
    done
  fi
}

case "${1:-}" in
  start)
    # Callers eval the output; a failed start must not read as "no server
    # configured", so it says so in a variable the tests fail on.
    if ! (start); then
      echo "export ZEL_MY_START_FAILED=1"
      exit 1
    fi
    ;;
  stop) stop ;;
  env) print_env ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
