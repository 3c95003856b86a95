#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample run need.
# Only missing packages are installed; safe to run again. Needs root (or sudo).
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev libbenchmark-dev
  # platform stand-ins
  libgsf-1-dev          # compound files (structured storage)
  libsqlite3-dev        # embedded database backend
  libpq-dev postgresql  # PostgreSQL backend and the test server
  libsodium-dev         # secrets: password hashes, encrypted logon values
  libcairo2-dev libpango1.0-dev libfontconfig-dev  # device contexts and fonts
  fonts-liberation2     # free faces with the metrics of the faces stored reports name
  libwxgtk3.2-dev       # windows, dialogs, printing
  libgtk-3-dev          # the print settings under the toolkit: the printers, printing to a file
  libxlsxwriter-dev     # spreadsheet output
  libjpeg62-turbo-dev   # JPEG pictures of published pages
  # independent readers used by tests, and headless GUI runs
  python3-olefile xvfb xauth
  python3-pil           # reads back the JPEG pictures the publishing tests write
  python3-openpyxl      # reads back the spreadsheets of the main job and of the publishing tests
  poppler-utils         # PDFs read back: the main job checks its report's text, the drawing tests render pages
  desktop-file-utils xdg-utils shared-mime-info  # check the program's desktop entry and file types
)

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
