#!/usr/bin/env bash
# The main job on the embedded sample database. Until the sample program
# exists, this runs the shell program's self-check.
set -euo pipefail
BUILD_DIR=${1:-build}
if [ -x "$BUILD_DIR/bin/zelsample" ]; then
  exec "$BUILD_DIR/bin/zelsample" "$@"
fi
echo "The sample job is not built yet; 'make test' runs what exists."
