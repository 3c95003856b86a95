// A cursor with many rows on SQLite is read ahead on a worker once a few full
// batches have shown that the caller works on its rows: the rows, their
// nulls and cut texts, the failures after rows and the ways a cursor ends
// must read as they do when every row is stepped on the caller's thread.
#include "BrnSqlServer.h"
#include "BrnTestDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class BrnFetchAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(db_.Create("SQLite", why)) << why;
        std::string error;
        // 20,000 rows: every odd row's z is NULL, every 1,000th v is cut.
        ASSERT_TRUE(db_.RunScript(
            "CREATE TABLE many (k INT, v VARCHAR(3), r DOUBLE PRECISION, z INT, s SMALLINT);"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 20000) "
            "INSERT INTO many SELECT n, CASE WHEN n % 1000 = 0 THEN 'abcdef' ELSE 'ab' END, n / 4.0, "
            "CASE WHEN n % 2 = 1 THEN NULL ELSE n END, n % 100 FROM c;",
            error))
            << error;
        long mustReport = 1;
        server_.Initialize(&mustReport, "");
        ASSERT_EQ(server_.AttachDirect("T", db_.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    }
    void TearDown() override {
        server_.Terminate();
        db_.Destroy();
    }
    void Open(BrnRequest& req, const std::string& sql) {
        req.Initialize(0);
        req.SetSqlText(sql.c_str());
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
    }
    // One bulk fetch of up to `rows` rows, each kept apart, by a caller that
    // then works on them a while (as a report formats them).
    int Fetch(BrnRequest& req, unsigned long rows, std::vector<std::vector<BYTE>>& into, int* error) {
        const int more = FetchOnly(req, rows, &into, error);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(3 * rows + 20);
        while (std::chrono::steady_clock::now() < until) {
        }
        return more;
    }
    // Every row by such a caller, in batches of 7; the failure's status, and
    // whether the rows were read ahead.
    std::vector<std::vector<BYTE>> FetchAll(BrnRequest& req, int* failure, bool* sawAhead) {
        std::vector<std::vector<BYTE>> rows;
        int error = 0;
        *failure = 0;
        *sawAhead = false;
        while (Fetch(req, 7, rows, &error) == 1) *sawAhead = *sawAhead || req.IsFetchingAhead();
        if (error) *failure = server_.GetLastStatus();
        return rows;
    }
    // A bulk fetch whose rows are kept in `into`, or dropped when it is null.
    int FetchOnly(BrnRequest& req, unsigned long rows, std::vector<std::vector<BYTE>>* into, int* error) {
        const size_t size = static_cast<size_t>(req.GetRowSize());
        std::vector<BYTE> buffer(size * rows);
        server_.PrepareSqlBuffer(rows, buffer.data(), buffer.size());
        unsigned long got = 0;
        *error = 0;
        const int more = server_.BulkFetch(req, &got, error);
        for (unsigned long k = 0; into != nullptr && k < got; ++k)
            into->emplace_back(buffer.begin() + static_cast<long>(k * size), buffer.begin() + static_cast<long>((k + 1) * size));
        return more;
    }

    BrnTestDb db_;
    BrnSqlServer server_;
};

TEST_F(BrnFetchAheadTest, EveryRowArrivesInOrderWithItsNullsAndCutsWhateverTheBatches) {
    // Batches of one size, of changing sizes, and a single fetch between.
    for (const unsigned long firstBatch : {7UL, 100UL, 500UL}) {
        BrnRequest req(&server_);
        Open(req, "SELECT k, v, r, z FROM many ORDER BY k");
        std::vector<std::vector<BYTE>> rows;
        int error = 0;
        unsigned long batch = firstBatch;
        bool sawAhead = false;
        while (Fetch(req, batch, rows, &error) == 1) {
            sawAhead = sawAhead || req.IsFetchingAhead();
            batch = batch % 13 + firstBatch;
            if (rows.size() > 5000 && rows.size() < 5100) {
                int single = 0;
                ASSERT_EQ(server_.SingleFetch(req, &single), 1);
                // The single row lands in the request's own row, which the
                // first column's handle shows from its start.
                BrnVarInfo first;
                req.GetVarInfo(0, &first);
                ASSERT_EQ(first.offset, 0u);
                const auto* p = static_cast<const BYTE*>(server_.BrnServLock(first.dataHandle));
                rows.emplace_back(p, p + req.GetRowSize());
            }
        }
        ASSERT_EQ(error, 0) << BrnTestExplain(server_);
        EXPECT_TRUE(sawAhead) << "first batch " << firstBatch;
        ASSERT_EQ(rows.size(), 20000u) << "first batch " << firstBatch;
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::vector<std::string> cells = BrnTestRowTexts(req, rows[k]);
            const long n = static_cast<long>(k) + 1;
            ASSERT_EQ(cells[0], std::to_string(n)) << "row " << k;
            ASSERT_EQ(cells[1], n % 1000 == 0 ? "abc" : "ab") << "row " << k;
            ASSERT_EQ(cells[3], n % 2 == 1 ? std::string("NULL") : std::to_string(n)) << "row " << k;
        }
        EXPECT_EQ(req.GetTruncatedValueCount(), 20);
    }
}

// A failure met after many rows comes after every row before it, with its
// status and reason.
TEST_F(BrnFetchAheadTest, AFailureAfterManyRowsComesAfterEveryRowBeforeIt) {
    std::string error;
    ASSERT_TRUE(db_.RunScript("UPDATE many SET s = 70000 WHERE k = 15000;", error)) << error;
    struct Case {
        const char* sql;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        // A stored value too large for its SMALLINT column.
        {"SELECT k, s FROM many ORDER BY k", BRN_ERR_CONVERSION, ""},
        // The engine's own failure inside a step (no sort, which would meet
        // it while opening).
        {"SELECT k, CASE WHEN k = 15000 THEN abs(-9223372036854775807 - 1) ELSE k END FROM many",
         BRN_ERR_SQL, "integer overflow"},
    };
    for (const Case& c : cases) {
        BrnRequest req(&server_);
        Open(req, c.sql);
        int failure = 0;
        bool sawAhead = false;
        const auto rows = FetchAll(req, &failure, &sawAhead);
        EXPECT_TRUE(sawAhead) << c.sql;
        EXPECT_EQ(rows.size(), 14999u) << c.sql;
        EXPECT_EQ(failure, c.status) << c.sql;
        EXPECT_NE(BrnTestExplain(server_).find(c.reason), std::string::npos) << BrnTestExplain(server_);
        if (!rows.empty()) {
            EXPECT_EQ(BrnTestRowTexts(req, rows.back())[0], "14999");
        }
    }
}

// However a cursor ends while its worker is inside a step that would take
// minutes (the rows after the 3,000th are far away), it ends at once, and the
// request opens again from its first row.
TEST_F(BrnFetchAheadTest, ACursorEndsAtOnceWhileItsWorkerIsInALongStep) {
    const std::string slow =
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 4000000000) "
        "SELECT n FROM c WHERE n <= 3000 OR n = 4000000000";
    const std::vector<std::pair<const char*, std::function<void(BrnRequest&)>>> ends = {
        {"closing the cursor", [this](BrnRequest& req) { EXPECT_EQ(server_.CursorClose(req), 1); }},
        {"closing the request", [this](BrnRequest& req) { server_.Close(req); }},
        {"ending the transaction", [this](BrnRequest&) { EXPECT_EQ(server_.RollbackTrans(0, 0), BRN_OK); }},
        {"opening it again", [](BrnRequest&) {}},
    };
    for (const auto& [how, end] : ends) {
        ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
        BrnRequest req(&server_);
        Open(req, slow);
        std::vector<std::vector<BYTE>> rows;
        int error = 0;
        while (rows.size() < 3000) ASSERT_EQ(Fetch(req, 100, rows, &error), 1) << how;
        ASSERT_TRUE(req.IsFetchingAhead()) << how;
        // The worker now steps toward the far row.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto started = std::chrono::steady_clock::now();
        end(req);
        ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << how << ": " << BrnTestExplain(server_);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Without the interrupt the step runs for hours; a minute is a
        // margin that no load reaches.
        EXPECT_LT(seconds, 60.0) << how;
        std::vector<std::vector<BYTE>> first;
        ASSERT_EQ(Fetch(req, 3, first, &error), 1) << how;
        EXPECT_EQ(BrnTestRowTexts(req, first[0])[0], "1") << how;
        server_.CursorClose(req);
        server_.RollbackTrans(0, 0);
    }
}

// Two cursors of one connection, fetched in turns, each read ahead, give
// every row of their own.
TEST_F(BrnFetchAheadTest, TwoCursorsOfOneConnectionEachGiveTheirOwnRows) {
    BrnRequest up(&server_), down(&server_);
    Open(up, "SELECT k FROM many ORDER BY k");
    Open(down, "SELECT k FROM many ORDER BY k DESC");
    std::vector<std::vector<BYTE>> upRows, downRows;
    int error = 0;
    bool upMore = true, downMore = true;
    bool sawAhead = false;
    while (upMore || downMore) {
        if (upMore) upMore = Fetch(up, 50, upRows, &error) == 1;
        if (downMore) downMore = Fetch(down, 70, downRows, &error) == 1;
        sawAhead = sawAhead || (up.IsFetchingAhead() && down.IsFetchingAhead());
    }
    ASSERT_EQ(upRows.size(), 20000u);
    ASSERT_EQ(downRows.size(), 20000u);
    EXPECT_TRUE(sawAhead);
    for (size_t k = 0; k < 20000; ++k) {
        ASSERT_EQ(BrnTestRowTexts(up, upRows[k])[0], std::to_string(k + 1));
        ASSERT_EQ(BrnTestRowTexts(down, downRows[k])[0], std::to_string(20000 - k));
    }
}

// A caller that does nothing with its rows between batches would lose more
// to the hand-over than a worker could gain it: its rows stay on its thread.
TEST_F(BrnFetchAheadTest, ACallerThatOnlyTakesItsRowsFetchesThemItself) {
    BrnRequest req(&server_);
    Open(req, "SELECT k, v, r, z FROM many ORDER BY k");
    int error = 0;
    long batches = 0;
    while (FetchOnly(req, 100, nullptr, &error) == 1) {
        ++batches;
        ASSERT_FALSE(req.IsFetchingAhead()) << "batch " << batches;
    }
    EXPECT_EQ(error, 0);
    EXPECT_EQ(batches, 200);
}

}  // namespace
