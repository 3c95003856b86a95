#!/usr/bin/env bash
# A soak of the program as the session bus starts it for its clients
# (zelvorant -Automation, on a virtual X server and a bus of its own): N
# clients (zel_bus_call_client, each a process with one connection for a
# run of calls) call at once for S seconds, each run opening the sample
# report while no catalog is open, asking it for its rows and its PDF and
# HTML publications, and running a script whose error text is not UTF-8.
# Every answer is checked: the rows and publications refused with the
# not-connected error, nothing written, the script's error back with its
# broken byte replaced. At the end the program must still answer and quit,
# and its standard error hold no critical, warning or sanitizer report.
#
#   automation/tests/tools/bus-soak.sh BUILD-DIR [SECONDS [CLIENTS]]
#
# Takes minutes: run by hand, not by CTest. Exit status 0 when every run
# was right.
set -uo pipefail
build=$(cd "${1:?usage: bus-soak.sh BUILD-DIR [SECONDS [CLIENTS]]}" && pwd)
seconds=${2:-180}
clients=${3:-8}
here=$(cd "$(dirname "$0")/../../.." && pwd)
bin="$build/bin"
work=$(mktemp -d "${TMPDIR:-/tmp}/zel-bus-soak.XXXXXX")
daemon=""
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$work/sample" "$work/out"

# The sample database, catalog and report.
sqlite3 "$work/sample.db" <"$here/samples/sample-db.sql" || exit 1
(cd "$work" && "$bin/zelsample" --answer 2021 "$work/sample.db" "$work/sample" >"$work/zelsample.log" 2>&1) || {
  echo "bus-soak: zelsample failed:" >&2
  cat "$work/zelsample.log" >&2
  exit 1
}
report="$work/sample/sample-report.zmr"

# The bus, then the program on it.
read -r address daemon < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
export DBUS_SESSION_BUS_ADDRESS="$address"
# A server answering the bus prints nothing: the virtual X server's watchdog
# must not take that silence for a stall (the clients' answers show one).
ZEL_PROGRESS_SECONDS=$((seconds + 600)) \
  "$here/scripts/with-xvfb.sh" "$bin/zelvorant" -Automation >"$work/server.out" 2>"$work/server.err" &
server=$!
name=org.zelvorant.Zelvorant
for _ in $(seq 1 200); do
  gdbus call --address "$address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$name" 2>/dev/null | grep -q true && break
  sleep 0.1
done

line() { printf '%s\t%s\t%s\n' "$1" "$2" "$3"; }
invoke() { line "$1" org.zelvorant.Dispatch.Invoke "($2, uint16 $3, ${4:-@av []})"; }
calls() {
  local n=$1
  line /org/zelvorant/ClassFactory org.zelvorant.ClassFactory.CreateInstance "('TavrinZelvorant.Application.vxe1',)"
  invoke '$0' 43 1 "[<'$report'>]"                  # 1 OpenReportNoExecute
  invoke '$1' 33 1                                   # 2 RetrieveAll
  invoke '$1' 103 1                                  # 3 PublishPDF
  invoke '$3' 2 1 "[<'$work/out/c$n.pdf'>]"          # 4 its Publish
  invoke '$1' 58 1                                   # 5 PublishHTML
  invoke '$5' 10 1 "[<'$work/out'>, <'c$n'>]"        # 6 its Publish
  line '$1' org.zelvorant.Dispatch.InvokeByRef "(80, uint16 1, [<'error(\"caf\\\\233 $n\")'>, <''>], [1])"  # 7
  invoke '$1' 10 1                                   # 8 CloseReport
}

# The program's own process, for the end.
program=$( (line /org/zelvorant/ClassFactory org.zelvorant.ClassFactory.CreateInstance \
  "('TavrinZelvorant.Application.vxe1',)"; invoke '$0' 49 1) | "$bin/zel_bus_call_client" "$address" "$name" |
  sed -n '2s/^ok (<\([0-9]*\)>,)$/\1/p')
if [ -z "$program" ]; then
  echo "bus-soak: the program did not come up on the bus:" >&2
  cat "$work/server.err" >&2
  exit 1
fi

replaced=$'\xEF\xBF\xBD'
client() {
  local n=$1 runs=0 wrong=0 end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    local out
    out=$(calls "$n" | "$bin/zel_bus_call_client" "$address" "$name" 2>>"$work/client$n.err")
    runs=$((runs + 1))
    mapfile -t a <<<"$out"
    local why=""
    [ "${#a[@]}" -eq 9 ] || why="$why answers:${#a[@]}"
    [[ "${a[1]:-}" == "ok (<objectpath "* ]] || why="$why open"
    for i in 2 4 6; do
      [[ "${a[$i]:-}" == "error GDBus.Error:org.zelvorant.Automation.Error: 24633: "* ]] || why="$why call$i"
    done
    [[ "${a[7]:-}" == "ok (<false>, "*"caf$replaced $n"* ]] || why="$why script"
    [[ "${a[8]:-}" == "ok "* ]] || why="$why close"
    if [ -n "$why" ]; then
      wrong=$((wrong + 1))
      printf 'client %s run %s:%s\n%s\n' "$n" "$runs" "$why" "$out" >>"$work/wrong.log"
    fi
  done
  echo "$runs $wrong" >"$work/client$n.count"
}

for n in $(seq 1 "$clients"); do client "$n" & done
wait $(jobs -p | grep -v "^$server\$") 2>/dev/null
runs=0
wrong=0
for n in $(seq 1 "$clients"); do
  read -r r w <"$work/client$n.count"
  runs=$((runs + r))
  wrong=$((wrong + w))
done

# Still there: it answers, then quits when asked.
alive=$(printf '%s\n%s\n' \
  "$(line /org/zelvorant/ClassFactory org.zelvorant.ClassFactory.CreateInstance "('TavrinZelvorant.Application.vxe1',)")" \
  "$(invoke '$0' 17 1)" | "$bin/zel_bus_call_client" "$address" "$name" 2>&1 | head -n1)
for _ in $(seq 1 150); do
  kill -0 "$server" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$server" 2>/dev/null; then
  quit="still running"
else
  wait "$server"
  quit="status $?"
  server=""
  program=""
fi

written=$(find "$work/out" -type f | wc -l)
complaints=$(grep -c -i -E 'critical|warning \*\*|AddressSanitizer|runtime error' "$work/server.err" "$work"/client*.err 2>/dev/null |
  awk -F: '{n += $NF} END {print n + 0}')
echo "bus-soak: $clients clients, $seconds s: $runs runs, $wrong wrong; files written: $written;" \
  "complaints on standard error: $complaints; after: ${alive:0:40}...; quit: $quit"
[ "$wrong" -eq 0 ] || head -n 40 "$work/wrong.log"
[ "$complaints" -eq 0 ] || grep -h -i -E 'critical|warning \*\*|AddressSanitizer|runtime error' "$work/server.err" "$work"/client*.err | head -n 20
ok=0
[ "$wrong" -eq 0 ] && [ "$written" -eq 0 ] && [ "$complaints" -eq 0 ] && [ "$runs" -gt 0 ] &&
  [[ "$alive" == "ok "* ]] && [ "$quit" = "status 0" ] || ok=1
[ "$ok" -eq 0 ] && rm -rf "$work" || echo "bus-soak: kept $work"
exit "$ok"
