#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time each, several at once.
#
#   scripts/run-fuzzers.sh [SECONDS]        (default FUZZ_SECONDS, else 15 per target)
#
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own (FUZZ_BUILD_DIR, default
# build-fuzz), where every library carries coverage instrumentation
# (ZEL_FUZZ): one build of the fuzz targets and what they link, nothing else.
# The tests that know how write seed corpora; they are taken from an already
# built tree when SEED_BUILD_DIR names one (CI passes its GCC tree) and built
# in the fuzz folder otherwise. Then the inputs that once failed are replayed
# (committed under fuzz/regressions/<target>/; a failure there fails the
# stage before any fuzzing) and the fuzzers run over their corpora,
# FUZZ_JOBS at once (default half the processors), each printing the
# coverage it reached. A target's small seeds that no test writes are kept
# under fuzz/seeds/<target>/. Inputs under fuzz/regressions-open/ fail
# still: they are kept for the record and not replayed.
#
# A long run of every reader: FUZZ_SECONDS=600 FUZZ_JOBS=6 FUZZ_NICE=10
# scripts/run-fuzzers.sh. Only some targets: FUZZ_ONLY="a b". Exits non-zero
# when a fuzzer finds a failure; the failing input is left in the build
# folder (crash-*, leak-*, timeout-*, oom-*) and each fuzzer's log is
# <build>/<target>.log. A fuzzer stuck on one input longer than 25 s fails
# with a timeout.
set -euo pipefail

SECONDS_EACH="${1:-${FUZZ_SECONDS:-15}}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-${ROOT}/build-fuzz}"
SEED_TREE="${SEED_BUILD_DIR:-}"
PROCS=$(nproc)
JOBS="${FUZZ_JOBS:-$(( PROCS > 1 ? PROCS / 2 : 1 ))}"
NICE="${FUZZ_NICE:-0}"
# A single input that takes longer than this is a hang.
TIMEOUT_EACH=25

LAUNCHERS=()
if command -v ccache > /dev/null; then
  LAUNCHERS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# FUZZ_CMAKE_ARGS: more configure options (launchers, compile and link pools).
read -r -a EXTRA_CMAKE <<< "${FUZZ_CMAKE_ARGS:-}"
cmake -S "${ROOT}" -B "${BUILD}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_FUZZ=ON \
  -DZEL_BENCHMARKS=OFF -DZEL_DEBUG_INFO="${ZEL_DEBUG_INFO:-full}" -DCMAKE_C_COMPILER=/usr/bin/clang -DCMAKE_CXX_COMPILER=/usr/bin/clang++ \
  "${LAUNCHERS[@]}" "${EXTRA_CMAKE[@]}" > /dev/null

# Fuzz target -> test program and filter that write its seed corpus (if any;
# "self": the target writes them at start when ZEL_FUZZ_SEED_DIR is set).
declare -A SEED_WRITER=(
  [metafold_propset_fuzz]="properties_tests:*SeedCorpus*"
  [dib_reader_fuzz]="bitmap_tests:*SeedCorpus*"
  [metafile_player_fuzz]="gdi_tests:*MetafileSeedCorpus*"
  [bitmap_library_fuzz]="layout_bitmaps_tests:*SeedCorpus*"
  [snapshot_reader_fuzz]="data_snapfile_tests:*SeedCorpus*"
  [catalog_file_fuzz]="samples_tests:*CatalogSeedCorpus*"
  [layout_props_fuzz]="layout_model_tests:*LayoutSeedCorpus*"
  [report_file_fuzz]="app_tests:*ReportSeedCorpus*:*ReportCrosstabData.*/SQLite"
  [report_catalog_fuzz]="app_damaged_report_tests:*ReportCatalogSeedCorpus*"
  [batch_description_fuzz]="automation_tests:*BatchSeedCorpus*"
  # Targets that write their own seeds at start (ZEL_FUZZ_SEED_DIR).
  [clipboard_paste_fuzz]="self"
  [ini_values_fuzz]="self"
)
# Leaks inside outside libraries that the targets cannot mend are listed in
# fuzz/lsan-suppressions.txt. Its entries name frames of those libraries,
# which the fast unwinder does not reach through glib: the targets that open
# compound files unwind allocation stacks in full (slower, but a leak of ours
# still shows with the frames that name it).
export LSAN_OPTIONS="suppressions=${ROOT}/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:${LSAN_OPTIONS}}"
declare -A ASAN_EXTRA=(
  [catalog_file_fuzz]="fast_unwind_on_malloc=0"
  [report_file_fuzz]="fast_unwind_on_malloc=0"
  [report_catalog_fuzz]="fast_unwind_on_malloc=0"
  [report_script_fuzz]="fast_unwind_on_malloc=0"
  [expression_text_fuzz]="fast_unwind_on_malloc=0"
  [typed_sql_fuzz]="fast_unwind_on_malloc=0"
  [session_bus_fuzz]="fast_unwind_on_malloc=0"
  [clipboard_paste_fuzz]="fast_unwind_on_malloc=0"
)
# Every zel_fuzzer() target the sources declare, so that a new one runs
# without a change here.
mapfile -t DECLARED < <(cd "${ROOT}" && grep -rhoE 'zel_fuzzer\([A-Za-z0-9_]+' --include=CMakeLists.txt --exclude-dir='build*' . |
  sed 's/^zel_fuzzer(//' | sort -u)
FUZZERS=("${DECLARED[@]}")
# Only these targets, when given (FUZZ_ONLY="a b"): a run of one reader.
if [ -n "${FUZZ_ONLY:-}" ]; then read -r -a FUZZERS <<< "${FUZZ_ONLY}"; fi

available=$(ninja -C "${BUILD}" -t targets all 2>/dev/null | cut -d: -f1)
RUN=()
for fuzzer in "${FUZZERS[@]}"; do
  if grep -qx "${fuzzer}" <<< "${available}"; then
    RUN+=("${fuzzer}")
  else
    echo "fuzz: ${fuzzer} is not part of this build; skipped"
  fi
done
[ "${#RUN[@]}" -gt 0 ] || { echo "fuzz: no targets to run"; exit 1; }

# The seed writers: from the given tree where it holds them, else built here.
declare -A WRITER_BIN=()
BUILD_TARGETS=("${RUN[@]}")
for fuzzer in "${RUN[@]}"; do
  writer="${SEED_WRITER[${fuzzer}]:-}"
  [ -n "${writer}" ] && [ "${writer}" != "self" ] || continue
  program="${writer%%:*}"
  if [ -n "${SEED_TREE}" ] && [ -x "${SEED_TREE}/bin/${program}" ]; then
    WRITER_BIN[${fuzzer}]="${SEED_TREE}/bin/${program}"
  else
    WRITER_BIN[${fuzzer}]="${BUILD}/bin/${program}"
    BUILD_TARGETS+=("${program}")
  fi
done
mapfile -t BUILD_TARGETS < <(printf '%s\n' "${BUILD_TARGETS[@]}" | sort -u)
echo "fuzz: building ${#BUILD_TARGETS[@]} targets"
cmake --build "${BUILD}" --target "${BUILD_TARGETS[@]}" > "${BUILD}/fuzz-build.log" 2>&1 || {
  tail -60 "${BUILD}/fuzz-build.log"
  echo "fuzz: the build failed (${BUILD}/fuzz-build.log)"
  exit 1
}

# One target's corpus, regressions and fuzzing; its messages go to its own
# logs, its result is the exit status (1: a regression input fails, 2: the
# fuzzer found a failure, 3: its seeds could not be written).
fuzz_one() {
  local fuzzer="$1"
  local corpus="${BUILD}/corpus-${fuzzer}"
  mkdir -p "${corpus}"
  local writer="${SEED_WRITER[${fuzzer}]:-}"
  local extra="${ASAN_EXTRA[${fuzzer}]:-}"
  local asan="${ASAN_OPTIONS:-}${extra:+:${extra}}"
  if [ "${writer}" = "self" ]; then
    (cd "${BUILD}" && ASAN_OPTIONS="${asan}" ZEL_FUZZ_SEED_DIR="${corpus}" "${BUILD}/bin/${fuzzer}" -runs=0 \
        > "${BUILD}/${fuzzer}-seeds.log" 2>&1) || return 3
  elif [ -n "${writer}" ]; then
    local program="${WRITER_BIN[${fuzzer}]}"
    (cd "$(dirname "${program}")" && ZEL_FUZZ_SEED_DIR="${corpus}" METAFOLD_SEED_DIR="${corpus}" "${program}" \
        --gtest_filter="${writer#*:}" > "${BUILD}/${fuzzer}-seeds.log" 2>&1) || return 3
  fi
  if [ -d "${ROOT}/fuzz/seeds/${fuzzer}" ]; then cp "${ROOT}/fuzz/seeds/${fuzzer}"/* "${corpus}/"; fi
  local regressions="${ROOT}/fuzz/regressions/${fuzzer}"
  if [ -d "${regressions}" ]; then
    (cd "${BUILD}" && ASAN_OPTIONS="${asan}" nice -n "${NICE}" "${BUILD}/bin/${fuzzer}" -timeout="${TIMEOUT_EACH}" \
        "${regressions}"/* > "${BUILD}/${fuzzer}-regressions.log" 2>&1) || return 1
  fi
  # Each target's failing inputs go to a folder of its own, so that the
  # targets running at once do not mix them.
  local artifacts="${BUILD}/artifacts-${fuzzer}"
  mkdir -p "${artifacts}"
  (cd "${BUILD}" && ASAN_OPTIONS="${asan}" nice -n "${NICE}" "${BUILD}/bin/${fuzzer}" -max_total_time="${SECONDS_EACH}" \
      -max_len=65536 -timeout="${TIMEOUT_EACH}" -print_final_stats=0 -artifact_prefix="${artifacts}/" \
      "${corpus}" > "${BUILD}/${fuzzer}.log" 2>&1) || return 2
}

echo "fuzz: ${#RUN[@]} targets, ${SECONDS_EACH}s each, ${JOBS} at once"
declare -A STATUS_OF=()
running=0
for fuzzer in "${RUN[@]}"; do
  if [ "${running}" -ge "${JOBS}" ]; then
    wait -n || true
    running=$(( running - 1 ))
  fi
  rm -f "${BUILD}/${fuzzer}.status"
  ( status=0; fuzz_one "${fuzzer}" || status=$?; echo "${status}" > "${BUILD}/${fuzzer}.status" ) &
  running=$(( running + 1 ))
done
wait
for fuzzer in "${RUN[@]}"; do
  STATUS_OF[${fuzzer}]=$(cat "${BUILD}/${fuzzer}.status" 2>/dev/null || echo 2)
done

failed=0
for fuzzer in "${RUN[@]}"; do
  case "${STATUS_OF[${fuzzer}]}" in
    0)
      # The coverage reached (edges of the target and the libraries it reads through).
      cov=$(grep -E "^#[0-9]+.*cov: " "${BUILD}/${fuzzer}.log" | tail -1 | sed -E 's/.*cov: ([0-9]+).*/\1/' || true)
      echo "fuzz: ${fuzzer} clean, ${cov:-?} edges" ;;
    1)
      tail -40 "${BUILD}/${fuzzer}-regressions.log"
      echo "fuzz: ${fuzzer} fails on a regression input"
      failed=1 ;;
    3)
      tail -40 "${BUILD}/${fuzzer}-seeds.log"
      echo "fuzz: ${fuzzer}: its seed corpus could not be written"
      failed=1 ;;
    *)
      tail -40 "${BUILD}/${fuzzer}.log"
      echo "fuzz: ${fuzzer} found a failure (input in ${BUILD}/artifacts-${fuzzer}/)"
      failed=1 ;;
  esac
done
[ "${failed}" -eq 0 ] || exit 1
echo "fuzz: no failures"
