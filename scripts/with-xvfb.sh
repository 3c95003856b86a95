#!/usr/bin/env bash
# Runs a program that opens windows on a virtual X server of its own: starts
# Xvfb on a display number it picks itself (-displayfd, so that parallel test
# runs never collide), pins what changes pixels (theme, fonts, screen size
# and depth, locale, animations), runs the program with DISPLAY set (ended at
# the first toolkit critical, failed when the toolkit warned of a window laid
# out at a negative size), and stops the server. Without Xvfb it says so and
# answers 77, which CTest counts as skipped.
#
# A program that stops making progress fails at once instead of waiting out
# its test's time limit in silence: when for ZEL_PROGRESS_SECONDS (120
# unless set) it printed nothing on standard output or standard error and
# its windows took no input (a window test program marks each input its
# windows take in the file ZEL_PROGRESS_FILE names,
# platform/wxui/tests/WindowTestProgress.cpp), every thread's stack of the
# program and of the processes it started is printed (by gdb where it is
# installed), with the last input the program took, and the program is
# ended with a failure.
#
#   scripts/with-xvfb.sh PROGRAM [ARG...]
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-xvfb: skipped: Xvfb is not installed (apt-get install xvfb)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zel-xvfb.XXXXXX")
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix -listen local -noreset \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A loaded machine (or a first start, which builds the font caches) may
# take some seconds; a server that ended is not waited for.
for _ in $(seq 1 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if ! [ -s "$work/display" ]; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export GDK_BACKEND=x11 GTK_THEME=Adwaita GTK_OVERLAY_SCROLLING=0 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# The toolkit's own transitions (a scroll bar's thumb shaded in, a button's
# hover) end when its clock says so: off, every picture shows their end.
mkdir -p "$work/xdg/gtk-3.0"
printf '[Settings]\ngtk-enable-animations=false\n' >"$work/xdg/gtk-3.0/settings.ini"
export XDG_CONFIG_DIRS="$work/xdg${XDG_CONFIG_DIRS:+:$XDG_CONFIG_DIRS}"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A toolkit critical (a window laid out at a negative size, a widget used
# wrongly) is the program's fault: it ends the program there, so that the
# window test fails at the critical with its message on standard error. The
# programs a test starts inherit it.
export G_DEBUG="fatal-criticals${G_DEBUG:+,$G_DEBUG}"
# The toolkit's own allocations are not the program's leaks.
export LSAN_OPTIONS="suppressions=$here/../platform/wxui/lsan-toolkit.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A window laid out at a negative size is a fault even where the toolkit
# only warns of it (a notebook's gadget drawn at a negative size, a widget
# given less than its minimum): standard error is read as it passes, and a
# run that printed such a warning fails, with the lines named. The programs
# the program starts write to the same standard error and are held to it too.
# Standard output passes through a copy as well: the watchdog below counts
# what both copies grew by as progress.
exec {out_copy}> >(tee "$work/stdout")
out_copier=$!
exec {err_copy}> >(tee "$work/stderr" >&2)
err_copier=$!
export ZEL_PROGRESS_FILE="$work/progress"
: >"$ZEL_PROGRESS_FILE"
"$@" >&"$out_copy" 2>&"$err_copy" &
program=$!
exec {out_copy}>&- {err_copy}>&-

# The program and every process below it, the program first.
program_tree() {
  local pids=("$1") i=0 child
  while [ "$i" -lt "${#pids[@]}" ]; do
    for child in $(pgrep -P "${pids[$i]}" 2>/dev/null); do pids+=("$child"); done
    i=$((i + 1))
  done
  echo "${pids[@]}"
}
# Every thread's stack of each process of the tree, where gdb can attach
# (the same user, or root; with kernel.yama.ptrace_scope at 1 only root
# may attach to a process it did not start).
print_stacks() {
  local pid
  for pid in $(program_tree "$program"); do
    echo "with-xvfb: process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    if command -v gdb >/dev/null 2>&1; then
      timeout 120 gdb -nx -batch -p "$pid" -iex 'set debuginfod enabled off' -ex 'set pagination off' \
        -ex 'thread apply all bt' </dev/null 2>&1 | grep -v -E '^\[(New LWP|Thread debugging|Inferior)|^Using host libthread_db'
    else
      echo "with-xvfb: (gdb is not installed: no stacks)"
    fi
  done
}
# The watchdog: the sizes of the two copies and the time of the progress
# mark, looked at each second; unchanged for the bound, it prints where the
# program waits and ends it. It writes to standard error only what it says,
# and its sleeps hold no output open, so that CTest never waits for them.
progress_seconds=${ZEL_PROGRESS_SECONDS:-120}
watchdog() {
  local last="" now idle=0
  while :; do
    sleep 1 </dev/null >/dev/null 2>&1
    now=$(stat -c '%s %.9Y' "$work/stdout" "$work/stderr" "$ZEL_PROGRESS_FILE" 2>/dev/null | tr '\n' ' ')
    if [ "$now" != "$last" ]; then
      last=$now
      idle=0
      continue
    fi
    idle=$((idle + 1))
    [ "$idle" -ge "$progress_seconds" ] || continue
    : >"$work/stalled"
    echo "with-xvfb: no progress for $progress_seconds s (nothing printed, no input taken): the program waits here:"
    if [ -s "$ZEL_PROGRESS_FILE" ]; then
      echo "with-xvfb: $(cat "$ZEL_PROGRESS_FILE")"
    else
      echo "with-xvfb: the last input taken: none"
    fi
    print_stacks
    local tree
    tree=$(program_tree "$program")
    kill -TERM $tree 2>/dev/null
    for _ in $(seq 1 50); do
      kill -0 "$program" 2>/dev/null || break
      sleep 0.1 </dev/null >/dev/null 2>&1
    done
    kill -KILL $tree 2>/dev/null
    return
  done
}
watchdog >&2 &
watcher=$!
wait "$program"
status=$?
# A watchdog that fired ends what it began (the stacks, the processes the
# program started); otherwise it goes.
[ -e "$work/stalled" ] || kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
if [ -e "$work/stalled" ]; then
  echo "with-xvfb: the program was ended after $progress_seconds s without progress (ZEL_PROGRESS_SECONDS)" >&2
  status=1
fi
# A process the program started may hold its output open after it ended:
# the copies are given a moment to drain, not waited for.
for _ in $(seq 1 40); do
  kill -0 "$out_copier" 2>/dev/null || kill -0 "$err_copier" 2>/dev/null || break
  sleep 0.05
done
kill "$out_copier" "$err_copier" 2>/dev/null
if [ "$status" -eq 0 ] &&
   grep -E 'Gtk-WARNING.*(negative dimensions|Negative content|for_size smaller than min-size)' "$work/stderr" >"$work/layout-warnings"; then
  echo "with-xvfb: the toolkit laid a window out at a negative size:" >&2
  sort -u "$work/layout-warnings" | head -n 20 >&2
  status=1
fi
exit "$status"
