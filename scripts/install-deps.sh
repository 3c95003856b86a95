#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample run need.
# Only missing packages are installed; safe to run again. Needs root (or sudo).
#
#   install-deps.sh        everything: the main job's build and run, and the tests (make test)
#   install-deps.sh run    only what the main job's build and run need (make run)
set -euo pipefail

# What `make run` needs: the optimised build of the job's programs and the
# checks the job runs on its outputs.
RUN_PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # platform stand-ins
  libgsf-1-dev          # compound files (structured storage)
  libsqlite3-dev        # embedded database backend
  libpq-dev             # PostgreSQL backend (zelsample --database)
  unixodbc-dev          # ODBC backend: any engine with an ODBC driver (zelsample --database odbc:...)
  libsodium-dev         # secrets: password hashes, encrypted logon values
  libcairo2-dev libpango1.0-dev libfontconfig-dev  # device contexts and fonts
  fonts-liberation2     # free faces with the metrics of the faces stored reports name
  fonts-wqy-microhei    # the face Chinese, Japanese and Korean text falls back to (the free faces lack those glyphs)
  libwxgtk3.2-dev       # windows, dialogs, printing
  adwaita-icon-theme    # the tool-bar pictures of the commands every program has, the icons of OLE items' file types
  libgtk-3-dev          # the print settings under the toolkit: the printers, printing to a file
  libxlsxwriter-dev     # spreadsheet output
  libjpeg62-turbo-dev   # JPEG pictures of published pages
  liblua5.4-dev         # the language of report scripts
  libglib2.0-dev        # the session bus that other programs drive the automation objects over (GDBus); files' content types (GIO)
  libgdk-pixbuf2.0-bin  # the desktop's thumbnailer of pictures, the cached pictures of embedded and linked files
  # the job's checks of its outputs
  python3-openpyxl      # reads back the spreadsheets of the main job and of the publishing tests
  poppler-utils         # PDFs read back: the main job checks its report's text, the drawing tests render pages
  # the desktop: the help pages open in the browser (xdg-open); make install
  # registers the file types and the menu entry
  xdg-utils shared-mime-info desktop-file-utils
)
# What only the tests need besides.
TEST_PACKAGES=(
  clang                 # the second compiler of CI and the fuzzers
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql            # the PostgreSQL test server
  mariadb-server mariadb-client  # the MariaDB test server of the ODBC road
  odbc-mariadb odbc-postgresql libsqliteodbc   # the ODBC drivers the tests register in their own odbcinst.ini
  # independent readers used by tests, and headless GUI runs
  python3-olefile xvfb xauth
  python3-pil           # reads back the JPEG pictures the publishing tests write
  # the peers the publishing benchmarks time (bench/)
  sqlite3               # the command line's CSV of the export benchmark's statement
  python3-reportlab     # the PDF benchmark's peer script (bench/pdf_reportlab_peer.py)
  xdotool               # the window tests turn the mouse wheel as a user does
  xclip                 # the window tests read the clipboard as another program does
  dbus-daemon libglib2.0-bin  # a session bus of the automation tests' own, and gdbus as the other program
  procps                # pgrep and pkill: CI ends the whole session of the Clang build it started; the window test runner finds a program's children
  gdb                   # the window test runner prints every thread's stack of a program that stopped making progress
)

case "${1:-all}" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  all) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: install-deps.sh [run]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
