#!/usr/bin/env bash
# Fuzzes the property-set reader for a bounded time.
#
#   scripts/fuzz-propset.sh [SECONDS]        (default 20)
#
# Builds the libFuzzer target with clang (address and undefined-behaviour
# sanitizers) in its own build folder, lets the tests write a seed corpus of
# property-set streams, and runs the fuzzer over it. Exits non-zero when the
# fuzzer finds a crash; the crashing input is left in the build folder.
set -euo pipefail

SECONDS_TO_RUN="${1:-20}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ROOT}/build-fuzz-propset"
CORPUS="${BUILD}/propset-corpus"

cmake -S "${ROOT}" -B "${BUILD}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON \
  -DCMAKE_C_COMPILER=/usr/bin/clang -DCMAKE_CXX_COMPILER=/usr/bin/clang++ > /dev/null
cmake --build "${BUILD}" --target metafold_propset_fuzz properties_tests

mkdir -p "${CORPUS}"
METAFOLD_SEED_DIR="${CORPUS}" "${BUILD}/bin/properties_tests" --gtest_filter='*SeedCorpus*' > /dev/null

cd "${BUILD}"
"${BUILD}/bin/metafold_propset_fuzz" -max_total_time="${SECONDS_TO_RUN}" -max_len=65536 "${CORPUS}"
