#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time each.
#
#   scripts/run-fuzzers.sh [SECONDS]        (default 20 per target)
#
# Builds the fuzz targets with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own, where every library carries
# coverage instrumentation (ZEL_FUZZ), lets the tests write seed corpora
# where they know how, replays the inputs that once failed (committed under
# fuzz/regressions/<target>/; a failure there fails the stage before any
# fuzzing) and runs each fuzzer over its corpus, printing the coverage it
# reached. A target's small seeds that no test writes are kept under
# fuzz/seeds/<target>/. Exits non-zero when a fuzzer finds a crash; the crashing input is
# left in the build folder. Inputs under fuzz/regressions-open/ fail still:
# they are kept for the record and not replayed.
set -euo pipefail

SECONDS_EACH="${1:-20}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-${ROOT}/build-fuzz}"

cmake -S "${ROOT}" -B "${BUILD}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_FUZZ=ON \
  -DZEL_BENCHMARKS=OFF -DZEL_DEBUG_INFO="${ZEL_DEBUG_INFO:-full}" -DCMAKE_C_COMPILER=/usr/bin/clang -DCMAKE_CXX_COMPILER=/usr/bin/clang++ > /dev/null

# Fuzz target -> test program and filter that write its seed corpus (if any).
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
)
FUZZERS=(archive_reader_fuzz metafold_propset_fuzz expr_parser_fuzzer function_definition_fuzz dib_reader_fuzz metafile_player_fuzz bitmap_library_fuzz
         drill_filter_fuzz catalog_file_fuzz snapshot_reader_fuzz format_pattern_fuzz layout_props_fuzz report_file_fuzz
         report_catalog_fuzz config_file_fuzz batch_description_fuzz report_script_fuzz expression_text_fuzz typed_sql_fuzz
         expression_clipboard_fuzz)
# Only these targets, when given (FUZZ_ONLY="a b"): a run of one reader.
if [ -n "${FUZZ_ONLY:-}" ]; then read -r -a FUZZERS <<< "${FUZZ_ONLY}"; fi

available=$(ninja -C "${BUILD}" -t targets all 2>/dev/null | cut -d: -f1)
# Report scripts' pattern and table functions, against Lua's own.
FUZZERS+=(script_pattern_fuzz script_table_fuzz)
for fuzzer in "${FUZZERS[@]}"; do
  if ! grep -qx "${fuzzer}" <<< "${available}"; then
    echo "fuzz: ${fuzzer} is not part of this build; skipped"
    continue
  fi
  corpus="${BUILD}/corpus-${fuzzer}"
  mkdir -p "${corpus}"
  targets=("${fuzzer}")
  writer="${SEED_WRITER[${fuzzer}]:-}"
  [ -n "${writer}" ] && targets+=("${writer%%:*}")
  cmake --build "${BUILD}" --target "${targets[@]}" > /dev/null
  if [ -n "${writer}" ]; then
    ZEL_FUZZ_SEED_DIR="${corpus}" METAFOLD_SEED_DIR="${corpus}" "${BUILD}/bin/${writer%%:*}" --gtest_filter="${writer#*:}" > /dev/null
  fi
  if [ -d "${ROOT}/fuzz/seeds/${fuzzer}" ]; then cp "${ROOT}/fuzz/seeds/${fuzzer}"/* "${corpus}/"; fi
  extra="${ASAN_EXTRA[${fuzzer}]:-}"
  regressions="${ROOT}/fuzz/regressions/${fuzzer}"
  if [ -d "${regressions}" ]; then
    inputs=("${regressions}"/*)
    echo "fuzz: ${fuzzer} replays ${#inputs[@]} regression inputs"
    (cd "${BUILD}" && ASAN_OPTIONS="${ASAN_OPTIONS:-}${extra:+:${extra}}" "${BUILD}/bin/${fuzzer}" \
        "${inputs[@]}" > "${BUILD}/${fuzzer}-regressions.log" 2>&1) || {
      tail -40 "${BUILD}/${fuzzer}-regressions.log"
      echo "fuzz: ${fuzzer} fails on a regression input"
      exit 1
    }
  fi
  echo "fuzz: ${fuzzer} for ${SECONDS_EACH}s"
  (cd "${BUILD}" && ASAN_OPTIONS="${ASAN_OPTIONS:-}${extra:+:${extra}}" "${BUILD}/bin/${fuzzer}" -max_total_time="${SECONDS_EACH}" -max_len=65536 \
      -timeout=25 -print_final_stats=0 "${corpus}" > "${BUILD}/${fuzzer}.log" 2>&1) || {
    tail -40 "${BUILD}/${fuzzer}.log"
    echo "fuzz: ${fuzzer} found a failure"
    exit 1
  }
  # The coverage reached (edges of the target and the libraries it reads through).
  grep -E "^#[0-9]+.*cov: " "${BUILD}/${fuzzer}.log" | tail -1 | sed -E 's/.*(cov: [0-9]+).*/fuzz: '"${fuzzer}"' \1 edges/' || true
done
echo "fuzz: no failures"
