#!/usr/bin/env bash
# Builds and runs every test program of the folders the value-fetch worker
# thread reaches (query/, data/, prompts/ and their sub-folders, and expr/,
# whose function tables a run may build first on the worker), of the
# database layer (platform/brannoc/, whose cursors read rows ahead on a
# worker) and of the HTML writer (output/html/, whose page files are written
# on a thread of their own), under ThreadSanitizer, on SQLite only.
#
#   scripts/run-tsan-tests.sh [JOBS]        (default: nproc)
#
# The build folder is TSAN_BUILD_DIR (default build-tsan). The programs are
# the zel_test() targets declared under those folders, so a new test program
# there is run without a change here. Every program runs whole (no filter);
# the ZEL_PG_* variables are cleared, so the PostgreSQL cases skip. Exits
# non-zero at the first race report (halt_on_error) or failing test.
set -euo pipefail

JOBS="${1:-$(nproc)}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TSAN_BUILD_DIR:-${ROOT}/build-tsan}"
LAUNCHERS=()
if command -v ccache > /dev/null; then
  LAUNCHERS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "${ROOT}" -B "${BUILD}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=OFF -DZEL_SANITIZE_THREAD=ON \
  -DZEL_WERROR=ON -DZEL_BENCHMARKS=OFF -DZEL_DEBUG_INFO="${ZEL_DEBUG_INFO:-full}" "${LAUNCHERS[@]}" > /dev/null

# The declared test programs that this configuration builds (one declared
# inside an if() may be absent).
mapfile -t DECLARED < <(cd "${ROOT}" && grep -rhoE 'zel_test\([A-Za-z0-9_]+' --include=CMakeLists.txt query data prompts expr platform/brannoc output/html |
  sed 's/^zel_test(//' | sort -u)
mapfile -t KNOWN < <(ninja -C "${BUILD}" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_tests\): .*/\1/p' | sort -u)
mapfile -t PROGRAMS < <(comm -12 <(printf '%s\n' "${DECLARED[@]}") <(printf '%s\n' "${KNOWN[@]}"))
if [ "${#PROGRAMS[@]}" -eq 0 ]; then
  echo "run-tsan-tests: no test programs found under query/, data/, prompts/, expr/, platform/brannoc/, output/html/" >&2
  exit 1
fi

cmake --build "${BUILD}" -j "${JOBS}" --target "${PROGRAMS[@]}"

# SQLite only: with no ZEL_PG_* variables the PostgreSQL cases skip.
while IFS= read -r name; do unset "${name}"; done < <(compgen -e | grep '^ZEL_PG_' || true)
# Races inside uninstrumented libraries (fontconfig's worker for Pango) are
# listed in tsan-suppressions.txt.
export TSAN_OPTIONS="halt_on_error=1:suppressions=${ROOT}/scripts/tsan-suppressions.txt${TSAN_OPTIONS:+:${TSAN_OPTIONS}}"
cd "${BUILD}/bin"
for program in "${PROGRAMS[@]}"; do
  echo "== ${program} (ThreadSanitizer)"
  "./${program}" --gtest_brief=1
done
