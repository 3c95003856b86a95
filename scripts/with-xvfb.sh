#!/usr/bin/env bash
# Runs a program that opens windows on a virtual X server of its own: starts
# Xvfb on a display number it picks itself (-displayfd, so that parallel test
# runs never collide), pins what changes pixels (theme, fonts, screen size
# and depth, locale, animations), runs the program with DISPLAY set (ended at
# the first toolkit critical, failed when the toolkit warned of a window laid
# out at a negative size), and stops the server. Without Xvfb it says so and
# answers 77, which CTest counts as skipped.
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
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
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
"$@" 2> >(tee "$work/stderr" >&2)
status=$?
# A process the program started may hold standard error open after it
# ended: the copy is given a moment to drain, not waited for.
copier=$!
for _ in $(seq 1 40); do
  kill -0 "$copier" 2>/dev/null || break
  sleep 0.05
done
kill "$copier" 2>/dev/null
if [ "$status" -eq 0 ] &&
   grep -E 'Gtk-WARNING.*(negative dimensions|Negative content|for_size smaller than min-size)' "$work/stderr" >"$work/layout-warnings"; then
  echo "with-xvfb: the toolkit laid a window out at a negative size:" >&2
  sort -u "$work/layout-warnings" | head -n 20 >&2
  status=1
fi
exit "$status"
