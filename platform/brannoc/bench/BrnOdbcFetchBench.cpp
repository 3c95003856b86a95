// Fetching 100,000 rows of MariaDB through the layer's ODBC road (prepare,
// open, bulk fetch into the row layout) against a plain ODBC loop over the
// same driver that fetches the same rows in blocks into bound buffers. The
// sums of both must agree; the ratio (plain time / layer time, the goal is
// at least 0.9) is printed at the end. Needs the MariaDB test server
// (eval "$(scripts/mariadb-test-server.sh start)").
#include "BrnOdbcPlainLoop.h"
#include "BrnRowLayout.h"
#include "BrnSqlServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The INSERT that fills the table and the final row check both use this count, so a change here
// keeps the two in step.
constexpr int kRows = 100000;
// With n from 1 to 100,000 the first column adds up to 5,000,050,000, more than 32 bits hold. The
// text is 11 bytes plus the digits of n, 1,588,895 bytes over the whole table.
const char* const kQuery = "SELECT n, n * 2, CONCAT('row number ', n) FROM bench_rows ORDER BY n";

// An unset variable reads as empty text, because a std::string must not be built from a null
// pointer.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct Setup {
    std::string connect, user, password;
    bool ok = false;
};

// The static is filled on the first call and shared by both benchmarks, so the table is built
// once. A failed setup is kept as well and not tried again.
Setup& TheSetup() {
    static Setup s = [] {
        Setup out;
        if (Env("ZEL_MY_HOST").empty()) return out;
        out.user = Env("ZEL_MY_USER");
        out.password = Env("ZEL_MY_PASSWORD");
        // The text stays without credentials: the layer takes user and password as arguments of
        // its attach, while the plain loop appends UID and PWD itself.
        out.connect = "Driver=ZelTest MariaDB;Server=" + Env("ZEL_MY_HOST") + ";Port=" + Env("ZEL_MY_PORT") +
                      ";Database=" + Env("ZEL_MY_DB") + ";";
        BrnPlainOdbcLoop admin;
        std::string error;
        const std::string full = out.connect + "UID=" + out.user + ";PWD=" + out.password + ";";
        // The chain stops at the first failure, so the error text belongs to the statement that
        // failed. Dropping first lets a rerun work on a server that still has the table. MariaDB's
        // sequence table seq_1_to_100000 supplies the numbers.
        out.ok = admin.Connect(full, error) && admin.Exec("DROP TABLE IF EXISTS bench_rows", error) &&
                 admin.Exec("CREATE TABLE bench_rows (n INT PRIMARY KEY)", error) &&
                 admin.Exec("INSERT INTO bench_rows SELECT seq FROM seq_1_to_" + std::to_string(kRows), error);
        if (!out.ok) std::fprintf(stderr, "the benchmark table cannot be made: %s\n", error.c_str());
        return out;
    }();
    return s;
}

struct Sums {
    long long rows = 0, numbers = 0, textBytes = 0;
};
Sums gLayerSums, gPlainSums;
double gLayerBest = 0, gPlainBest = 0;

// Zero stands for "not timed yet", which is also how main recognises a benchmark that did not run.
void Keep(double& best, double seconds) { best = best == 0 ? seconds : std::min(best, seconds); }

void BM_LayerFetch(benchmark::State& state) {
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError("ZEL_MY_* not set or the table cannot be made");
        return;
    }
    BrnSqlServer server;
    long mustReport = 0;
    server.Initialize(&mustReport, "");
    if (server.AttachDirect("B", s.connect.c_str(), s.user.c_str(), s.password.c_str(), "OD", 0, 0, nullptr, nullptr) !=
        BRN_OK) {
        state.SkipWithError("the layer cannot attach");
        return;
    }
    for (auto _ : state) {
        // The clock covers prepare, open, fetch and release; attaching happens once, outside it,
        // as connecting does for the plain loop.
        const auto start = std::chrono::steady_clock::now();
        BrnRequest req(&server);
        req.Initialize(0);
        req.SetSqlText((std::string("{") + kQuery + "}").c_str());
        req.PrepareRequest();
        req.Initialize(1);
        server.DeclareCursor(req, 0, 0, 0);
        server.OpenAsyncCursor(req, FALSE);
        while (server.OpenResult(req) == BRN_RUNNING) server.WaitForOpen(req, std::chrono::milliseconds(5));
        const size_t size = static_cast<size_t>(req.GetRowSize());
        // The same block size as the plain loop's row array, so neither side gains from larger
        // batches.
        constexpr unsigned long kBatch = 256;
        std::vector<BYTE> buffer(size * kBatch);
        BrnVarInfo a, t;
        req.GetVarInfo(0, &a);
        req.GetVarInfo(2, &t);
        const BrnTypeShape as{a.sqlType, a.length, a.scale, a.precision};
        Sums sums;
        for (;;) {
            server.PrepareSqlBuffer(kBatch, buffer.data(), buffer.size());
            unsigned long got = 0;
            int error = 0;
            const int more = server.BulkFetch(req, &got, &error);
            for (unsigned long r = 0; r < got; ++r) {
                // Rows lie back to back, so row r starts r row sizes into the buffer.
                const BYTE* row = buffer.data() + r * size;
                sums.numbers += BrnDecodeValue(as, row + a.offset).i;
                std::uint16_t len;
                // The text column begins with a two-byte length. It is copied out because a packed
                // row gives no alignment.
                std::memcpy(&len, row + t.offset, sizeof len);
                sums.textBytes += len;
            }
            // The rows are added before the loop can end, so those arriving with the last batch
            // count too.
            sums.rows += static_cast<long long>(got);
            if (error || !more) break;
        }
        server.CursorClose(req);
        server.ReleaseRequest(req);
        Keep(gLayerBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        gLayerSums = sums;
    }
}

void BM_PlainOdbcLoop(benchmark::State& state) {
    Setup& s = TheSetup();
    if (!s.ok) {
        state.SkipWithError("ZEL_MY_* not set or the table cannot be made");
        return;
    }
    BrnPlainOdbcLoop loop;
    std::string error;
    if (!loop.Connect(s.connect + "UID=" + s.user + ";PWD=" + s.password + ";", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const BrnPlainOdbcSums sums = loop.Run(kQuery);
        Keep(gPlainBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        gPlainSums = {sums.rows, sums.numbers, sums.textBytes};
    }
}

// The iteration count is fixed at five, and the fastest of the five is what main compares.
BENCHMARK(BM_LayerFetch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainOdbcLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark that was skipped is no failure: the exit code stays 0 on a machine without the
    // server.
    if (gLayerBest == 0 || gPlainBest == 0) {
        std::printf("ODBC fetch: not run (no MariaDB test server)\n");
        return 0;
    }
    // Comparing with kRows as well catches the case where both roads agree on the same incomplete
    // result.
    if (gLayerSums.rows != kRows || gLayerSums.rows != gPlainSums.rows || gLayerSums.numbers != gPlainSums.numbers ||
        gLayerSums.textBytes != gPlainSums.textBytes) {
        std::printf("ODBC fetch: the layer's rows (%lld, sum %lld, %lld text bytes) differ from the plain loop's "
                    "(%lld, sum %lld, %lld text bytes)\n",
                    gLayerSums.rows, gLayerSums.numbers, gLayerSums.textBytes, gPlainSums.rows, gPlainSums.numbers,
                    gPlainSums.textBytes);
        return 1;
    }
    // A plain loop of 45 ms against a layer of 50 ms gives 0.90. The goal is printed but does not
    // affect the exit code.
    std::printf("ODBC fetch of %d rows: layer %.1f ms, plain ODBC loop %.1f ms, ratio %.2f (goal >= 0.9)\n", kRows,
                gLayerBest * 1000, gPlainBest * 1000, gPlainBest / gLayerBest);
    return 0;
}
