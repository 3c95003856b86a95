// The same contract on both engines: attach, describe, fetch of every type
// in its row layout with nulls, parameters, large values in chunks, a
// cancelled long query, metadata lists and the attach failures. The
// PostgreSQL cases need the loopback server (scripts/pg-test-server.sh).
#include "BrnBackend.h"
#include "BrnMetaData.h"
#include "BrnSqlServer.h"
#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "BrnTestDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

// Gives each case its own sample database and a server attached to it, on the engine named by the
// parameter. An engine that is not available skips the case.
class BrnContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string why;
        // A server whose start was tried and failed makes the case fail, so a broken setup does
        // not pass as a skip.
        if (std::getenv("ZEL_PG_START_FAILED") &&
            (std::string(GetParam()) == "PostgreSQL" || std::string(GetParam()) == "PostgreSQLOdbc"))
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (std::getenv("ZEL_MY_START_FAILED") && std::string(GetParam()) == "MariaDbOdbc")
            FAIL() << "the MariaDB test server did not start (scripts/mariadb-test-server.sh)";
        // Availability is looked at only after the creation failed. A reachable server on which
        // the sample cannot be built is therefore a failure with its reason, not a skip.
        if (!db_.Create(GetParam(), why)) {
            if (std::string(GetParam()) == "PostgreSQL" && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
            if (std::string(GetParam()) == "MariaDbOdbc" && !BrnTestDb::MariaDbAvailable()) GTEST_SKIP() << why;
            // PostgreSQL through ODBC needs the server and the test's driver
            // registry (ODBCSYSINI) that the MariaDB server's script writes.
            if (std::string(GetParam()) == "PostgreSQLOdbc" &&
                (!BrnTestDb::PgAvailable() || std::getenv("ODBCSYSINI") == nullptr))
                GTEST_SKIP() << why;
            FAIL() << why;
        }
        long mustReport = 1;
        ASSERT_EQ(server_.Initialize(&mustReport, ""), BRN_INIT_READY);
        ASSERT_EQ(Attach(db_.password.c_str()), BRN_OK) << BrnTestExplain(server_);
    }
    void TearDown() override {
        // The server is terminated while its database still exists; removing the database comes
        // last.
        server_.Terminate();
        db_.Destroy();
    }
    // The password is the one argument, so a case can try a wrong one with everything else
    // unchanged.
    int Attach(const char* password) {
        return server_.AttachDirect("Sample", db_.connect.c_str(), db_.user.c_str(), password, db_.code.c_str(), 0, 0,
                                    nullptr, nullptr);
    }
    // Initialize(0) comes before the new text, so one request can serve several statements in a
    // row, including after a failed prepare.
    bool Prepare(BrnRequest& req, const std::string& sql) {
        req.Initialize(0);
        req.SetSqlText(sql.c_str());
        return req.PrepareRequest() == 1;
    }
    // Decodes one column of a fetched row from its description. A null is answered before
    // decoding, because the value's bytes mean nothing then.
    BrnValue Value(BrnRequest& req, const std::vector<BYTE>& row, int col, bool* isNull = nullptr) {
        BrnVarInfo vi;
        EXPECT_EQ(req.GetVarInfo(col, &vi), 1);
        // The indicator offset counts from the start of the column, and 0 means the column has no
        // null flag. A nullable INTEGER at offset 10 has its value in bytes 10 to 13 and its flag
        // in byte 14.
        bool null = vi.indicatorOffset && row[vi.offset + vi.indicatorOffset] != 0;
        if (isNull) *isNull = null;
        if (null) return BrnValue::MakeNull();
        BrnTypeShape s{vi.sqlType, vi.length, vi.scale, vi.precision};
        return BrnDecodeValue(s, row.data() + vi.offset);
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failure
    // it goes on, so callers check the number of rows themselves.
    std::vector<std::vector<BYTE>> Query(BrnRequest& req, const std::string& sql) {
        EXPECT_TRUE(Prepare(req, sql)) << BrnTestExplain(server_);
        EXPECT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
        return BrnTestFetchAll(server_, req);
    }
    // PostgreSQL behind either road: its SQL and its types.
    bool IsPg() const { return db_.IsPostgres(); }
    bool IsMariaDb() const { return db_.engine == "MariaDbOdbc"; }
    bool IsSqlite() const { return db_.engine == "SQLite"; }
    // A fixture script in the engine's own types (written for SQLite and
    // PostgreSQL, statements ending a line).
    std::string ForEngine(const std::string& script) const {
        return IsMariaDb() ? BrnSampleForMariaDb(script) : IsPg() ? BrnSampleForPostgres(script) : script;
    }
    // A statement that runs until it is cancelled. MariaDB ends a recursion
    // quietly at its iteration limit: three joined copies of a bounded one
    // make the work instead.
    std::string EndlessQuery() const {
        // The bounded recursion gives 2,000 rows, and joining three copies without a condition
        // makes 8,000,000,000 combinations to count. The other engines get a recursion without an
        // end.
        return IsMariaDb() ? "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                             "SELECT count(*) FROM c a, c b, c d"
                           : "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";
    }

    // Declared before the server and so destroyed after it.
    BrnTestDb db_;
    BrnSqlServer server_;
};

TEST_P(BrnContract, DescribesAndFetchesEveryTypeInItsLayout) {
    BrnRequest req(&server_);
    // Two orders are chosen that differ in their nulls: order 2 has a value in each column, order
    // 12 lacks the shipping time and the delivery window.
    ASSERT_TRUE(Prepare(req,
        "SELECT o.order_id, o.order_date, o.shipped_at, o.delivery_window, o.payment_terms, c.region_code, "
        "c.company_name, c.credit_limit, p.line_id, p.weight_kg, p.discontinued, s.commission_rate, "
        "(SELECT count(*) FROM order_lines x WHERE x.order_id = o.order_id) AS nlines "
        "FROM orders o JOIN customers c ON c.customer_id = o.customer_id "
        "JOIN order_lines l ON l.order_id = o.order_id AND l.line_no = 1 "
        "JOIN products p ON p.product_id = l.product_id LEFT JOIN sales_staff s ON s.staff_id = o.staff_id "
        "WHERE o.order_id IN (:P1, :P2) ORDER BY o.order_id"))
        << BrnTestExplain(server_);
    // One expected column: its description and its text in each of the two rows, where a null
    // pointer stands for NULL.
    struct Col { SHORT type; DWORD length; SHORT precision, scale; const char* row2; const char* row12; };
    // SQLite stores reals in eight bytes and MariaDB takes REAL as DOUBLE by default, so
    // PostgreSQL is the one that describes a four-byte type.
    const SHORT realType = IsPg() ? BRN_TYPE_REAL : BRN_TYPE_DOUBLE;
    // MariaDB has no interval type: the sample keeps the interval's text.
    const Col interval = IsMariaDb() ? Col{BRN_TYPE_VARCHAR, 42, 0, 0, "45 days 12:00:00", "30 days"}
                                     : Col{BRN_TYPE_INTERVAL, 8, 0, 0, "45 days 12:00:00.000", "30 days 00:00:00.000"};
    // A VARCHAR's length takes in its two-byte count, so 82 leaves 80 bytes for the text. A
    // boolean is described as an INTEGER of one byte.
    const Col cols[] = {
        {BRN_TYPE_INTEGER, 4, 0, 0, "2", "12"},
        {BRN_TYPE_DATE, 4, 0, 0, "2019-04-11", "2020-07-24"},
        {BRN_TYPE_TIMESTAMP, 8, 0, 0, "2019-04-14 10:26:00.000", nullptr},
        {BRN_TYPE_TIME, 4, 0, 0, "11:30:00.000", nullptr},
        interval,
        {BRN_TYPE_CHAR, 2, 0, 0, "MW", "NE"},
        {BRN_TYPE_VARCHAR, 82, 0, 0, "Umber Ceramics", "Harbor Supply"},
        {BRN_TYPE_DECIMAL, 6, 11, 2, "42109.07", "12919.37"},
        {BRN_TYPE_SMALLINT, 2, 0, 0, "4", "1"},
        {realType, IsPg() ? 4u : 8u, 0, 0, "4.17", "0.47"},
        {BRN_TYPE_INTEGER, 1, 0, 0, "1", "0"},
        {BRN_TYPE_DOUBLE, 8, 0, 0, "0.05", "0.05"},
        {BRN_TYPE_BIGINT, 8, 0, 0, "3", "1"},
    };
    ASSERT_EQ(req.GetVarCount(), static_cast<int>(std::size(cols)));
    // Follows the layout along the row: columns are packed without padding, each starting where
    // the one before ended. After a four-byte INTEGER at 0 the next column starts at 4, or at 5
    // when a null flag follows the value.
    DWORD expectedOffset = 0;
    for (int i = 0; i < req.GetVarCount(); ++i) {
        BrnVarInfo vi;
        ASSERT_EQ(req.GetVarInfo(i, &vi), 1);
        EXPECT_EQ(vi.sqlType, cols[i].type) << "column " << i;
        EXPECT_EQ(vi.length, cols[i].length) << "column " << i;
        EXPECT_EQ(vi.precision, cols[i].precision) << "column " << i;
        EXPECT_EQ(vi.scale, cols[i].scale) << "column " << i;
        EXPECT_EQ(vi.offset, expectedOffset) << "column " << i;
        expectedOffset += vi.length + (vi.indicatorOffset ? 1 : 0);
        // The flag sits directly behind the value, so its offset within the column equals the
        // value's length.
        if (vi.indicatorOffset) {
            EXPECT_EQ(vi.indicatorOffset, vi.length);
        }
    }
    // The row ends with its last column or that column's flag; there is no padding at the end.
    EXPECT_EQ(static_cast<DWORD>(req.GetRowSize()), expectedOffset);
    ASSERT_EQ(req.GetParmVarCount(), 2);
    EXPECT_STREQ(req.GetParmName(0), "P1");
    // Both values are handed over as text although the column compared is an integer.
    req.InitializeParmVar(0, "2");
    req.InitializeParmVar(1, "12");
    ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
    auto rows = BrnTestFetchAll(server_, req);
    ASSERT_EQ(rows.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        for (int i = 0; i < req.GetVarCount(); ++i) {
            // The ORDER BY fixes which row is which: order 2 comes first, order 12 second.
            const char* want = r == 0 ? cols[i].row2 : cols[i].row12;
            bool isNull = false;
            BrnValue v = Value(req, rows[r], i, &isNull);
            if (!want) { EXPECT_TRUE(isNull) << "row " << r << " column " << i; continue; }
            ASSERT_FALSE(isNull) << "row " << r << " column " << i;
            // A four-byte 4.17 widened to a double is not exactly 4.17, hence the tolerance. Kinds
            // other than reals and integers, such as decimals and dates, must match as text to the
            // last digit.
            if (v.kind == BrnValue::Real) EXPECT_NEAR(v.d, std::atof(want), 1e-6) << "column " << i;
            else if (v.kind == BrnValue::Int) EXPECT_EQ(std::to_string(v.i), want) << "column " << i;
            else EXPECT_EQ(v.s, want) << "column " << i;
        }
    }
}

TEST_P(BrnContract, ParametersAreBoundByNameAndStayData) {
    BrnRequest req(&server_);
    ASSERT_TRUE(Prepare(req, "SELECT count(*) FROM orders WHERE customer_id = :P1 OR staff_id = :P1 OR order_id = ?"))
        << BrnTestExplain(server_);
    ASSERT_EQ(req.GetParmVarCount(), 2);  // :P1 twice is one parameter
    // The count is a lower bound: with 99 and order 7, at least order 7 itself has to be found.
    struct Case { const char* p1; const char* p2; long long count; };
    const Case cases[] = {{"3", "0", 0}, {"99", "7", 1}};
    for (const Case& c : cases) {
        // Binds by type: the parameter is declared as a four-byte INTEGER, then its raw bytes are
        // written into the buffer the request hands out. The second parameter goes in as text, so
        // both ways meet in one statement.
        req.InitializeParmVar(0, SHORT(BRN_TYPE_INTEGER), 4, nullptr, 0, 0, TRUE);
        void* buf;
        DWORD len;
        ASSERT_EQ(req.GetParmValue(&buf, 0, &len), 1);
        ASSERT_EQ(len, 4u);
        std::int32_t v = std::atoi(c.p1);
        std::memcpy(buf, &v, 4);
        req.InitializeParmVar(1, c.p2);
        ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
        auto rows = BrnTestFetchAll(server_, req);
        ASSERT_EQ(rows.size(), 1u);
        std::int64_t n = Value(req, rows[0], 0).i;
        EXPECT_GE(n, c.count);
        // The cursor is closed before the next round binds new values; the statement stays
        // prepared.
        server_.CursorClose(req);
    }
    // A value with quotes compares as data and never becomes SQL.
    const struct { const char* value; size_t rows; } texts[] = {
        {"Dev O'Hara", 1}, {"x' OR '1'='1", 0}, {"'; DROP TABLE orders; --", 0}};
    for (const auto& t : texts) {
        BrnRequest q(&server_);
        ASSERT_TRUE(Prepare(q, "SELECT staff_id FROM sales_staff WHERE full_name = :P1"));
        q.InitializeParmVar(0, t.value);
        ASSERT_EQ(BrnTestOpen(server_, q), BRN_OK) << BrnTestExplain(server_);
        EXPECT_EQ(BrnTestFetchAll(server_, q).size(), t.rows) << t.value;
    }
    // Shows that the table named in the DROP text is still there.
    BrnRequest check(&server_);
    EXPECT_EQ(Query(check, "SELECT count(*) FROM orders").size(), 1u);
}

TEST_P(BrnContract, NotationDateLiteralsRunOnBothEngines) {
    BrnRequest req(&server_);
    // SQLite has no DATE '...' literal of its own, so the statement runs there only if the
    // translation rewrites it. Nine of the sample's 24 orders are dated from 2021 on.
    auto rows = Query(req, "SELECT count(*) AS c1 FROM orders T1 WHERE (T1.\"order_date\" >= DATE '2021-01-01')");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Value(req, rows[0], 0).i, 9);
}

TEST_P(BrnContract, LargeValuesAreReadInChunks) {
    BrnRequest req(&server_);
    auto rows = Query(req, "SELECT product_id, picture FROM products WHERE product_id IN (3, 4) ORDER BY product_id");
    ASSERT_EQ(rows.size(), 2u);
    BrnVarInfo vi;
    ASSERT_EQ(req.GetVarInfo(1, &vi), 1);
    ASSERT_EQ(vi.sqlType, BRN_TYPE_BLOB);
    // The row size call also reports whether the row holds large values, which arrive as locators
    // instead of bytes.
    BOOL hasLong = FALSE;
    req.GetRowSize(&hasLong);
    EXPECT_TRUE(hasLong);
    // Rows were fetched in one batch: only the last batch's values are kept,
    // so the request is fetched again one row at a time.
    ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK);
    int error = 0;
    ASSERT_EQ(server_.SingleFetch(req, &error), 1);
    ULONGLONG locator;
    BrnVarInfo single;
    req.GetVarInfo(1, &single);
    // SingleFetch delivers into the request's own column handles. Locking the handle gives the
    // address of the value, which for a large value is an eight-byte locator.
    std::memcpy(&locator, server_.BrnServLock(single.dataHandle), sizeof locator);
    ASSERT_EQ(server_.OpenBlob(locator), BRN_OK);
    std::string bytes;
    // Smaller than the 599-byte picture on purpose, so that at least six calls are needed.
    char chunk[100];
    DWORD got = 0;
    int rc;
    while ((rc = server_.GetBlob(locator, sizeof chunk, &got, chunk)) == BRN_OK) {
        EXPECT_LE(got, sizeof chunk);
        bytes.append(chunk, got);
    }
    // The loop stops at whatever is not BRN_OK, so the end of the value has to be told apart from
    // a failure.
    EXPECT_EQ(rc, BRN_BLOB_END);
    server_.CloseBlob(locator);
    ASSERT_EQ(bytes.size(), 599u);
    // The bytes follow a formula that wraps: k = 13 gives 273 % 256 = 17. The cast matters where
    // char is signed, since a byte of 200 would compare as -56.
    for (size_t k = 1; k <= bytes.size(); ++k)
        ASSERT_EQ(static_cast<unsigned char>(bytes[k - 1]), (3 * k * 7) % 256) << k;
    // The second product has no picture: its indicator says NULL.
    ASSERT_EQ(server_.SingleFetch(req, &error), 1);
    // The handles and the indicator pointer were read once, before the first fetch; the second
    // fetch writes to the same places.
    ASSERT_NE(single.nullIndicator, nullptr);
    EXPECT_NE(*single.nullIndicator, 0);
    // Locator 0 stands for no value and is answered with a status of its own.
    EXPECT_EQ(server_.OpenBlob(0), BRN_NO_LARGE_VALUE);

    // A long text: a locator on SQLite (CLOB), inline text on the servers
    // (a VARCHAR(2000)).
    BrnRequest text(&server_);
    ASSERT_TRUE(Prepare(text, IsSqlite() ? "SELECT CAST(notes AS CLOB) FROM customers WHERE customer_id = 2"
                                         : "SELECT notes FROM customers WHERE customer_id = 2"))
        << BrnTestExplain(server_);
    BrnVarInfo tv;
    text.GetVarInfo(0, &tv);
    ASSERT_EQ(BrnTestOpen(server_, text), BRN_OK);
    ASSERT_EQ(server_.SingleFetch(text, &error), 1);
    std::string notes;
    const BYTE* at = static_cast<const BYTE*>(server_.BrnServLock(tv.dataHandle));
    if (!IsSqlite()) {
        EXPECT_EQ(tv.sqlType, BRN_TYPE_VARCHAR);
        // Inline text starts with a two-byte count that is followed by the characters; no
        // terminator is relied on.
        WORD n;
        std::memcpy(&n, at, 2);
        notes.assign(reinterpret_cast<const char*>(at + 2), n);
    } else {
        ASSERT_EQ(tv.sqlType, BRN_TYPE_LONGTEXT);
        ULONGLONG loc;
        std::memcpy(&loc, at, sizeof loc);
        ASSERT_EQ(server_.OpenBlob(loc), BRN_OK);
        while (server_.GetBlob(loc, 64, &got, chunk) == BRN_OK) notes.append(chunk, got);
        server_.CloseBlob(loc);
    }
    // The text has the same length on either road. Through the locator it takes at least 28 pieces
    // of 64 bytes.
    EXPECT_EQ(notes.size(), 1776u);
    // rfind with position 0 looks at the very start only, so this is a prefix test.
    EXPECT_EQ(notes.rfind("Key account since 2016.", 0), 0u);
}

TEST_P(BrnContract, LongQueryIsCancelledWhileOpening) {
    BrnRequest req(&server_);
    ASSERT_TRUE(Prepare(req, EndlessQuery())) << BrnTestExplain(server_);
    // The cursor is opened step by step here, so that the case can look at the request while the
    // query still runs.
    req.Initialize(1);
    ASSERT_EQ(server_.DeclareCursor(req, 0, 0, 0), 0);
    ASSERT_EQ(server_.OpenAsyncCursor(req, FALSE), 0);
    int polls = 0;
    // Ten polls of 20 ms watch the query for about 200 ms. A finished or failed open would end the
    // loop early and show in the count.
    while (polls < 10 && server_.OpenResult(req) == BRN_RUNNING) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(polls, 10) << "the open must not block and must keep running";
    int rc;
    int rounds = 0;
    // CancelOpen is asked again while the statement is winding down. The limit of 1,000 rounds of
    // 5 ms makes a cancel that does not take effect fail after some seconds instead of hanging the
    // run.
    while ((rc = server_.CancelOpen(req)) == BRN_RUNNING && rounds++ < 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rc, BRN_CANCELLED);
    // The call answers BRN_CANCELLED, while the server's last status carries the matching error
    // code.
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_CANCELLED);
    int error = 0;
    unsigned long got = 0;
    // A fetch after the cancel returns at once with no more rows and the error flag set.
    EXPECT_EQ(server_.BulkFetch(req, &got, &error), 0);
    EXPECT_EQ(error, 1);
    // The connection stays usable.
    BrnRequest next(&server_);
    EXPECT_EQ(Query(next, "SELECT region_code FROM regions").size(), 4u);
}

TEST_P(BrnContract, CancelInsideATransactionKeepsTheTransaction) {
    // In PostgreSQL a cancelled statement puts the whole transaction into a failed state unless a
    // savepoint guards it, and then neither the later query nor the commit would do its work.
    ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
    BrnRequest before(&server_);
    ASSERT_TRUE(Prepare(before, "SELECT order_id FROM orders ORDER BY order_id"));
    // Opened but not fetched, so its rows are still outstanding when the other query is cancelled.
    ASSERT_EQ(BrnTestOpen(server_, before), BRN_OK);
    BrnRequest req(&server_);
    ASSERT_TRUE(Prepare(req, EndlessQuery())) << BrnTestExplain(server_);
    req.Initialize(1);
    ASSERT_EQ(server_.DeclareCursor(req, 0, 0, 0), 0);
    ASSERT_EQ(server_.OpenAsyncCursor(req, FALSE), 0);
    // Gives the query time to be running, so that the cancel meets work in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int rc;
    while ((rc = server_.CancelOpen(req)) == BRN_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rc, BRN_CANCELLED);
    // The cursor opened before the cancel still delivers, and new work runs.
    EXPECT_EQ(BrnTestFetchAll(server_, before).size(), 24u);
    BrnRequest after(&server_);
    EXPECT_EQ(Query(after, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
    EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
}

// A statement that fails at its first rows inside the caller's transaction
// leaves that transaction usable.
TEST_P(BrnContract, FailingFirstRowsKeepTheTransaction) {
    ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
    BrnRequest bad(&server_);
    // Both statements prepare well and fail when rows are computed. A region's name is no number,
    // and an order_id of 1 gives -9223372036854775808, whose absolute value does not fit in 64
    // bits.
    ASSERT_TRUE(Prepare(bad, IsPg() ? "SELECT CAST(region_name AS INTEGER) FROM regions"
                                    : "SELECT abs(-9223372036854775807 - order_id) FROM orders"))
        << BrnTestExplain(server_);
    // Failures of the open are negative status codes; which one it is does not matter here.
    EXPECT_LT(BrnTestOpen(server_, bad), 0);
    BrnRequest after(&server_);
    EXPECT_EQ(Query(after, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
    EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
}

// A statement the database refuses to prepare inside the caller's
// transaction leaves that transaction usable, and what ran in it stays.
TEST_P(BrnContract, ARefusedPrepareKeepsTheTransaction) {
    ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
    BrnRequest change(&server_);
    // The change runs before the refused statement, so undoing more than that statement would lose
    // it.
    ASSERT_TRUE(Prepare(change, "UPDATE regions SET region_name = 'Far North' WHERE region_code = 'NE'"))
        << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, change), BRN_OK) << BrnTestExplain(server_);
    BrnRequest bad(&server_);
    EXPECT_FALSE(Prepare(bad, "SELECT region_code FROM no_such_table"));
    BrnRequest after(&server_);
    // Finding the new name proves that the same transaction is still going on with its earlier
    // work in place.
    EXPECT_EQ(Query(after, "SELECT region_code FROM regions WHERE region_name = 'Far North'").size(), 1u)
        << BrnTestExplain(server_);
    EXPECT_EQ(server_.RollbackTrans(0, 0), BRN_OK) << BrnTestExplain(server_);
}

TEST_P(BrnContract, MetadataListsByPatterns) {
    // PostgreSQL needs the schema to find the sample's tables; the other engines are asked without
    // one.
    const char* schema = IsPg() ? db_.schema.c_str() : nullptr;
    BrnRequest req(&server_);
    // The pattern is passed with its quotes, as an SQL literal, and matches both orders and
    // order_lines.
    ASSERT_EQ(BrnMetaData::brnsqlTables(server_, req, nullptr, schema, "'order%'", 0x3E), 0) << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
    std::vector<std::string> names;
    int error = 0;
    BrnVarInfo tableName, tableType;
    // The positions of the name and the type are asked of the server instead of being assumed.
    req.GetVarInfo(server_.GetCatalogColumn(3), &tableName);
    req.GetVarInfo(server_.GetCatalogColumn(4), &tableType);
    while (server_.SingleFetch(req, &error)) {
        // The handle stays the same from row to row while its content changes, so it is locked and
        // read anew after each fetch.
        const BYTE* p = static_cast<const BYTE*>(server_.BrnServLock(tableName.dataHandle));
        WORD n;
        std::memcpy(&n, p, 2);
        names.emplace_back(reinterpret_cast<const char*>(p + 2), n);
        SHORT type;
        std::memcpy(&type, server_.BrnServLock(tableType.dataHandle), 2);
        EXPECT_EQ(type, BRN_TABLE_TYPE_TABLE);
    }
    // A fetch that fails ends the loop just as the last row does; the error tells the two apart.
    EXPECT_EQ(error, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"order_lines", "orders"}));

    BrnRequest cols(&server_);
    // With several names the argument is a list of quoted names separated by commas.
    ASSERT_EQ(BrnMetaData::brnsqlColumns(server_, cols, nullptr, schema, "'orders','regions'", BRN_NAMES_SEVERAL), 0)
        << BrnTestExplain(server_);
    auto rows = [&] {
        EXPECT_EQ(BrnTestOpen(server_, cols), BRN_OK) << BrnTestExplain(server_);
        return BrnTestFetchAll(server_, cols);
    }();
    // Seven columns of orders followed by two of regions.
    ASSERT_EQ(rows.size(), 9u);
    // MariaDB keeps the interval as its text.
    const SHORT orderTypes[] = {BRN_TYPE_INTEGER, BRN_TYPE_INTEGER, BRN_TYPE_INTEGER, BRN_TYPE_DATE,
                                BRN_TYPE_TIMESTAMP, BRN_TYPE_TIME, IsMariaDb() ? BRN_TYPE_VARCHAR : BRN_TYPE_INTERVAL};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Value(cols, rows[i], 0).s, "orders");
        EXPECT_EQ(Value(cols, rows[i], 2).i, orderTypes[i]) << Value(cols, rows[i], 1).s;
    }
    // The row after the seven of orders is the first column of regions.
    EXPECT_EQ(Value(cols, rows[7], 1).s, "region_code");
    EXPECT_EQ(Value(cols, rows[7], 2).i, BRN_TYPE_CHAR);

    BrnRequest idx(&server_);
    ASSERT_EQ(BrnMetaData::brnsqlIndexes(server_, idx, nullptr, schema, "order_lines", BRN_NAMES_ONE), 0)
        << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, idx), BRN_OK) << BrnTestExplain(server_);
    std::vector<std::string> keyCols;
    for (auto& r : BrnTestFetchAll(server_, idx)) keyCols.push_back(Value(idx, r, 5).s);
    // The names are sorted first, because the order in which the indexes are listed is not part of
    // the contract.
    std::sort(keyCols.begin(), keyCols.end());
    EXPECT_EQ(keyCols, (std::vector<std::string>{"line_no", "order_id", "product_id"}));

    // A name with a quote is a value, not SQL.
    BrnRequest odd(&server_);
    // The doubled quotes make this one literal, the name x' OR '1'='1. No table is called that, so
    // the list is empty; read as a condition it would match everything.
    ASSERT_EQ(BrnMetaData::brnsqlColumns(server_, odd, nullptr, schema, "'x'' OR ''1''=''1'", BRN_NAMES_ONE), 0);
    ASSERT_EQ(BrnTestOpen(server_, odd), BRN_OK);
    EXPECT_TRUE(BrnTestFetchAll(server_, odd).empty());
}

TEST_P(BrnContract, FeaturesAnswerPerEngine) {
    const BYTE ids[] = {55, 56, 45, 1, 2, 3, 4, 5, 17, 46, 44, 29, 72};
    signed char answers[13] = {};
    // The answers come back position by position, so answers[i] belongs to ids[i]. The expected
    // rows differ between the engines for the ids 1 to 4 and 44.
    ASSERT_EQ(server_.Features(13, ids, answers), 0);
    const signed char sqlite[] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    const signed char pg[] = {0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0};
    // MariaDB offers the levels and options PostgreSQL does.
    EXPECT_EQ(0, std::memcmp(answers, IsSqlite() ? sqlite : pg, 13));
    // These questions are asked with characters, not small numbers. The second one, '2', is
    // answered with 1 on PostgreSQL alone.
    const BYTE meta[] = {'1', '2', '4', '3', '6', '5', '9'};
    signed char metaAnswers[7] = {};
    ASSERT_EQ(server_.Features(7, meta, metaAnswers), 0);
    EXPECT_EQ(metaAnswers[1], IsPg() ? 1 : 0);
    // Isolation level 3 (option bytes 1, 56, 60, 63).
    const BYTE opts[] = {1, 56, 60, 63};
    // The block points to the option bytes and carries their count, 4, since the bytes have no
    // terminator.
    SqlTeb teb{0, 0, 4, opts};
    EXPECT_EQ(server_.StartTrans(1, &teb), BRN_OK) << BrnTestExplain(server_);
    BrnRequest req(&server_);
    EXPECT_EQ(Query(req, "SELECT product_id FROM products").size(), 12u);
    // A cursor left open across the commit ends with it and does not
    // disturb the next transaction.
    BrnRequest open(&server_);
    // Left open and unfetched on purpose.
    ASSERT_TRUE(Prepare(open, "SELECT product_id FROM products"));
    ASSERT_EQ(BrnTestOpen(server_, open), BRN_OK);
    EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
    EXPECT_EQ(server_.StartTrans(1, &teb), BRN_OK) << BrnTestExplain(server_);
    // Closes the cursor only now, inside the next transaction, which must still run its query and
    // commit.
    server_.CursorClose(open);
    EXPECT_EQ(Query(req, "SELECT line_id FROM product_lines").size(), 4u);
    EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
    // Isolation levels the engine does not offer are refused on the servers
    // (SQLite has one level, which stands for any).
    const BYTE level6[] = {1, 56, 60, 66};
    SqlTeb teb6{0, 0, 4, level6};
    EXPECT_EQ(server_.StartTrans(1, &teb6), IsSqlite() ? BRN_OK : BRN_ERR_NOT_SUPPORTED);
    // The result is not looked at: there is a transaction to end only where the start above was
    // accepted.
    server_.RollbackTrans(0, 0);
}

TEST_P(BrnContract, FailuresGiveStatusAndExplanation) {
    // The same request is used for each failing text, which also shows that a failed prepare does
    // not block the next one.
    BrnRequest req(&server_);
    EXPECT_FALSE(Prepare(req, "SELEC region_code FROM regions"));
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_SQL);
    EXPECT_FALSE(BrnTestExplain(server_).empty());
    EXPECT_FALSE(Prepare(req, "SELECT * FROM no_such_table"));
    EXPECT_FALSE(Prepare(req, "SELECT ?name? FROM regions"));
    // After nothing but failed prepares the request must not count as active.
    EXPECT_EQ(req.IsRequestActive(), 0);
}

TEST_P(BrnContract, AttachFailuresLeaveNothingAttached) {
    if (IsPg()) {
        const std::string secret = "definitely-wrong-secret";
        // SetUp has already attached this server, so a refused logon must also leave the earlier
        // attachment gone.
        EXPECT_EQ(Attach(secret.c_str()), BRN_ERR_LOGIN);
        EXPECT_FALSE(server_.IsAttached());
        // The explanation can reach a user or a log, so the password tried must not appear in it.
        EXPECT_EQ(BrnTestExplain(server_).find(secret), std::string::npos);
        // Nothing is expected to listen on port 1, and the timeout bounds the wait where the
        // connection attempt is not refused at once.
        EXPECT_EQ(server_.AttachDirect("Lost", "host=127.0.0.1 port=1 dbname=x connect_timeout=3", "u", "p", "PG", 0, 0,
                                       nullptr, nullptr),
                  BRN_ERR_SERVER_UNREACHABLE);
        EXPECT_FALSE(server_.IsAttached());
        std::string noDb = "host=" + std::string(std::getenv("ZEL_PG_HOST")) + " port=" + std::getenv("ZEL_PG_PORT") +
                           " dbname=no_such_database_here";
        EXPECT_EQ(server_.AttachDirect("None", noDb.c_str(), db_.user.c_str(), db_.password.c_str(), "PG", 0, 0,
                                       nullptr, nullptr),
                  BRN_ERR_DATABASE_NOT_FOUND);
    } else {
        // SQLite by default creates a file that does not exist; the layer has to report the
        // missing database instead. The MariaDB run takes this branch too.
        std::string missing = db_.folder + "/missing.db";
        EXPECT_EQ(server_.AttachDirect("Lost", missing.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr),
                  BRN_ERR_DATABASE_NOT_FOUND);
        EXPECT_FALSE(server_.IsAttached());
    }
    // An engine code the layer does not know is refused as not supported.
    EXPECT_EQ(server_.AttachDirect("X", "", nullptr, nullptr, "ZZ", 0, 0, nullptr, nullptr), BRN_ERR_NOT_SUPPORTED);
    EXPECT_FALSE(server_.IsAttached());
    // Without an attached database even the simplest statement must not prepare.
    BrnRequest req(&server_);
    EXPECT_FALSE(Prepare(req, "SELECT 1"));
}

TEST_P(BrnContract, ProcedureCallAnswersThroughOutputParameters) {
    BrnRequest req(&server_);
    // The name after RETURNING becomes a parameter too, placed after those in the parentheses.
    const char* call = "call order_count(:P0  CUST) RETURNING :STATUS";
    // The other engines refuse the call when it is prepared, with a status that differs from a
    // plain SQL error.
    if (!IsPg()) {
        EXPECT_FALSE(Prepare(req, call));
        EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_NOT_SUPPORTED);
        return;
    }
    std::string error;
    ASSERT_TRUE(db_.RunScript("CREATE FUNCTION order_count(cust int) RETURNS int LANGUAGE sql AS "
                              "'SELECT count(*)::int FROM orders WHERE customer_id = cust'",
                              error))
        << error;
    ASSERT_TRUE(Prepare(req, call)) << BrnTestExplain(server_);
    // A call has no result columns; what it answers comes back in the parameter list.
    EXPECT_EQ(req.GetVarCount(), 0);
    ASSERT_EQ(req.GetParmVarCount(), 2);
    EXPECT_STREQ(req.GetParmName(0), "P0");
    EXPECT_STREQ(req.GetParmName(1), "STATUS");
    EXPECT_TRUE(req.hasOutputParms());
    // The output parameter gets its type and its four bytes of room before the call, so that there
    // is a place for the answer.
    ASSERT_EQ(req.InitializeParmVar(1, SHORT(BRN_TYPE_INTEGER), 4, nullptr, 0, 0, TRUE), 1);
    req.InitializeParmVar(0, "3");
    // The order matters: the arguments are bound, the call is executed, and GetParams then brings
    // the output values into the request.
    ASSERT_EQ(server_.BindArguments(req), 0);
    ASSERT_EQ(server_.Execute(req), BRN_OK) << BrnTestExplain(server_);
    ASSERT_EQ(server_.GetParams(req), 0) << BrnTestExplain(server_);
    void* value = nullptr;
    DWORD length = 0;
    ASSERT_EQ(req.GetParmValue(&value, 1, &length), 1);
    std::int32_t status;
    std::memcpy(&status, value, 4);
    // Customer 3 has two orders in the sample.
    EXPECT_EQ(status, 2);
}

// A column whose table declares it NOT NULL is NULL on the null-extended side
// of an outer join, in an aggregate over no rows, in a CASE without ELSE and
// in a scalar sub-query without a row: every such value arrives with its null
// flag set, whatever its type in the row layout.
TEST_P(BrnContract, NullsOfNotNullColumnsArriveFlaggedForEveryType) {
    std::string error;
    // A long text: a VARCHAR longer than a row holds, which MariaDB only
    // keeps as a TEXT.
    const std::string longText = IsMariaDb() ? "TEXT" : "VARCHAR(40000)";
    std::string script =
        "CREATE TABLE nn_parent (p INT NOT NULL PRIMARY KEY);\n"
        "CREATE TABLE nn_kinds (k INT NOT NULL PRIMARY KEY, t VARCHAR(20) NOT NULL, c CHAR(3) NOT NULL,"
        " i INT NOT NULL, s SMALLINT NOT NULL, b BIGINT NOT NULL, d DECIMAL(9,2) NOT NULL,"
        " f DOUBLE PRECISION NOT NULL, r REAL NOT NULL, dt DATE NOT NULL, tm TIME NOT NULL,"
        " ts TIMESTAMP NOT NULL, iv INTERVAL NOT NULL, flag BOOLEAN NOT NULL, bl BLOB NOT NULL,"
        " lt " + longText + " NOT NULL);\n"
        "INSERT INTO nn_parent VALUES (1);\n"
        "INSERT INTO nn_parent VALUES (2);\n"
        "INSERT INTO nn_kinds VALUES (1, 'alpha', 'abc', 7, 3, 9000000000, 12.34, 2.5, 1.25, '2020-01-02',"
        " '10:11:12', '2020-01-02 10:11:12', '3 days', TRUE, X'0102', 'long text');\n"
        "INSERT INTO nn_kinds VALUES (3, 'gamma', 'xyz', 8, 4, 1, 0.5, 0.25, 0.5, '2021-05-06',"
        " '23:00:00', '2021-05-06 23:00:00', '1 days', FALSE, X'03', 'more text');\n";
    // PostgreSQL has no BLOB type, so the script is converted for it as well as for MariaDB.
    ASSERT_TRUE(db_.RunScript(ForEngine(script), error)) << error;

    // A null row1 marks the large values, which arrive as locators; for them only the type and the
    // null flag are checked.
    struct Col { const char* name; SHORT type; const char* row1; };
    const Col cols[] = {
        {"t", BRN_TYPE_VARCHAR, "alpha"},
        {"c", BRN_TYPE_CHAR, "abc"},
        {"i", BRN_TYPE_INTEGER, "7"},
        {"s", BRN_TYPE_SMALLINT, "3"},
        {"b", BRN_TYPE_BIGINT, "9000000000"},
        {"d", BRN_TYPE_DECIMAL, "12.34"},
        {"f", BRN_TYPE_DOUBLE, "2.5"},
        {"r", IsPg() ? BRN_TYPE_REAL : BRN_TYPE_DOUBLE, "1.25"},
        {"dt", BRN_TYPE_DATE, "2020-01-02"},
        {"tm", BRN_TYPE_TIME, "10:11:12.000"},
        {"ts", BRN_TYPE_TIMESTAMP, "2020-01-02 10:11:12.000"},
        {"iv", IsMariaDb() ? BRN_TYPE_VARCHAR : BRN_TYPE_INTERVAL, IsMariaDb() ? "3 days" : "3 days 00:00:00.000"},
        {"flag", BRN_TYPE_INTEGER, "1"},
        {"bl", BRN_TYPE_BLOB, nullptr},      // large values: a locator
        {"lt", BRN_TYPE_LONGTEXT, nullptr},
    };
    std::string list;
    // The list begins with a comma because it follows p.p in each of the joins.
    for (const Col& c : cols) list += std::string(", k.") + c.name;

    // Each row of a join result: the parent key (0: null) and whether the
    // kinds side is null-extended.
    struct Expect { int parent; bool kindsNull; };
    struct Join { const char* name; std::string sql; std::vector<Expect> rows; };
    // The parents have the keys 1 and 2, the kinds 1 and 3. Key 1 matches, parent 2 has no
    // partner, and kind 3 shows up in the full join alone, without a parent.
    std::vector<Join> joins = {
        {"left", "SELECT p.p" + list + " FROM nn_parent p LEFT JOIN nn_kinds k ON k.k = p.p ORDER BY p.p",
         {{1, false}, {2, true}}},
        {"right", "SELECT p.p" + list + " FROM nn_kinds k RIGHT JOIN nn_parent p ON k.k = p.p ORDER BY p.p",
         {{1, false}, {2, true}}},
        {"full", "SELECT p.p" + list + " FROM nn_parent p FULL OUTER JOIN nn_kinds k ON k.k = p.p"
                 " ORDER BY COALESCE(p.p, k.k)",
         {{1, false}, {2, true}, {0, false}}},
    };
    // MariaDB has no full outer join: it refuses the statement when it is
    // prepared.
    if (IsMariaDb()) {
        BrnRequest full(&server_);
        EXPECT_FALSE(Prepare(full, joins.back().sql));
        EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_SQL);
        // Takes off the last entry, so the full join has to stay at the end of the list.
        joins.pop_back();
    }
    for (const Join& j : joins) {
        SCOPED_TRACE(j.name);
        BrnRequest req(&server_);
        auto rows = Query(req, j.sql);
        ASSERT_EQ(rows.size(), j.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            bool isNull = false;
            BrnValue key = Value(req, rows[r], 0, &isNull);
            EXPECT_EQ(isNull, j.rows[r].parent == 0) << "row " << r;
            if (!isNull) {
                EXPECT_EQ(key.i, j.rows[r].parent) << "row " << r;
            }
            for (size_t i = 0; i < std::size(cols); ++i) {
                // Column 0 is the parent's key, which moves the listed columns one place to the
                // right.
                const int col = static_cast<int>(i) + 1;
                BrnVarInfo vi;
                ASSERT_EQ(req.GetVarInfo(col, &vi), 1);
                EXPECT_EQ(vi.sqlType, cols[i].type) << cols[i].name;
                // The declaration says NOT NULL, but the join can still produce nulls, so a
                // description copied from the table would leave no flag to set.
                ASSERT_NE(vi.indicatorOffset, 0u) << cols[i].name << " must be described as nullable";
                BrnValue v = Value(req, rows[r], col, &isNull);
                EXPECT_EQ(isNull, j.rows[r].kindsNull) << "row " << r << " column " << cols[i].name;
                // The expected texts belong to the row with key 1. Of kind 3, in the full join,
                // only the flags are checked.
                if (isNull || j.rows[r].parent != 1 || !cols[i].row1) continue;
                if (v.kind == BrnValue::Real) EXPECT_NEAR(v.d, std::atof(cols[i].row1), 1e-6) << cols[i].name;
                else if (v.kind == BrnValue::Int) EXPECT_EQ(std::to_string(v.i), cols[i].row1) << cols[i].name;
                else EXPECT_EQ(v.s.substr(0, std::strlen(cols[i].row1)), cols[i].row1) << cols[i].name;
            }
        }
    }

    // Aggregates over no rows. PostgreSQL has no MAX of bytea or boolean.
    std::string maxList;
    // Both are left out for every engine, so that one statement serves them all.
    for (const Col& c : cols)
        if (std::string(c.name) != "bl" && std::string(c.name) != "flag")
            maxList += std::string(maxList.empty() ? "" : ", ") + "MAX(k." + c.name + ")";
    BrnRequest agg(&server_);
    // The keys are positive, so no row passes. Without a GROUP BY an aggregate still gives one
    // row, filled with nulls.
    auto aggRows = Query(agg, "SELECT " + maxList + ", MIN(k.k) FROM nn_kinds k WHERE k.k < 0");
    ASSERT_EQ(aggRows.size(), 1u);
    for (int col = 0; col < agg.GetVarCount(); ++col) {
        bool isNull = false;
        Value(agg, aggRows[0], col, &isNull);
        EXPECT_TRUE(isNull) << "aggregate column " << col;
    }

    // A CASE without ELSE and a scalar sub-query that finds no row.
    BrnRequest other(&server_);
    // For key 1 the condition 1 > 100 is false, and no row has the key 99. The third column is the
    // counter-check: a real value whose flag must be clear.
    auto otherRows = Query(other, "SELECT CASE WHEN k.k > 100 THEN k.t END, "
                                  "(SELECT x.i FROM nn_kinds x WHERE x.k = 99), k.k FROM nn_kinds k WHERE k.k = 1");
    ASSERT_EQ(otherRows.size(), 1u);
    bool isNull = false;
    Value(other, otherRows[0], 0, &isNull);
    EXPECT_TRUE(isNull);
    Value(other, otherRows[0], 1, &isNull);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(Value(other, otherRows[0], 2, &isNull).i, 1);
    EXPECT_FALSE(isNull);
}

// Values at the edges of their types decode to the same row bytes on both
// engines, whether the engine hands them over as text or in binary.
TEST_P(BrnContract, EdgeValuesDecodeTheSameOnBothEngines) {
    std::string error;
    const std::string script =
        "CREATE TABLE edges (k INT NOT NULL, d DECIMAL(20,6), ts TIMESTAMP, dt DATE, iv INTERVAL, tm TIME, "
        "sm SMALLINT, big BIGINT, t VARCHAR(10));\n"
        "INSERT INTO edges VALUES (1, -12.5, '1969-12-31 23:59:59.999', '1899-12-30', '-1 days -02:00:00', "
        "'00:00:00', -32768, -9223372036854775807, 'abc');\n"
        "INSERT INTO edges VALUES (2, 0.000001, '2038-01-19 03:14:08', '0001-01-01', '1 year 2 mons 3 days 04:05:06', "
        "'23:59:59.5', 32767, 9223372036854775807, '');\n"
        "INSERT INTO edges VALUES (3, 1234567.123456, '2000-01-01 00:00:00', '2000-02-29', '00:00:00.001', "
        "'12:00:00', 0, 0, 'x y');\n"
        "INSERT INTO edges VALUES (4, 0, '1999-12-31 23:59:59', '2400-12-31', '45 days 12:00:00', "
        "'00:00:00.001', 1, -1, NULL);\n";
    ASSERT_TRUE(db_.RunScript(IsMariaDb() ? ForEngine(script) : script, error)) << error;
    // Decimals show the six places of their declaration and times their milliseconds. A negative
    // interval keeps a positive time of day: -26 hours is -2 days plus 22 hours. A year counts as
    // 360 days and a month as 30, so 1 year 2 mons 3 days is 360 + 60 + 3 = 423 days.
    const char* want[][8] = {
        {"-12.500000", "1969-12-31 23:59:59.999", "1899-12-30", "-2 days 22:00:00.000", "00:00:00.000", "-32768",
         "-9223372036854775807", "abc"},
        {"0.000001", "2038-01-19 03:14:08.000", "0001-01-01", "423 days 04:05:06.000", "23:59:59.500", "32767",
         "9223372036854775807", ""},
        {"1234567.123456", "2000-01-01 00:00:00.000", "2000-02-29", "0 days 00:00:00.001", "12:00:00.000", "0", "0",
         "x y"},
        {"0.000000", "1999-12-31 23:59:59.000", "2400-12-31", "45 days 12:00:00.000", "00:00:00.001", "1", "-1",
         nullptr},
    };
    // MariaDB has no interval type: the column keeps the text it was given.
    if (IsMariaDb()) {
        const char* texts[] = {"-1 days -02:00:00", "1 year 2 mons 3 days 04:05:06", "00:00:00.001", "45 days 12:00:00"};
        // Column 3 is the interval; the other expectations hold for MariaDB unchanged.
        for (size_t r = 0; r < std::size(texts); ++r) want[r][3] = texts[r];
    }
    BrnRequest req(&server_);
    // The columns are selected in the order of the expected table; k only sorts the rows.
    auto rows = Query(req, "SELECT d, ts, dt, iv, tm, sm, big, t FROM edges ORDER BY k");
    ASSERT_EQ(rows.size(), 4u);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 8; ++c) {
            bool isNull = false;
            BrnValue v = Value(req, rows[r], c, &isNull);
            // NULL is expected in the last row's text only. The empty text in the second row must
            // come back as an empty value with its flag clear.
            if (!want[r][c]) {
                EXPECT_TRUE(isNull) << "row " << r << " column " << c;
                continue;
            }
            ASSERT_FALSE(isNull) << "row " << r << " column " << c;
            // Comparing as text checks the 64-bit edges digit by digit, where a detour through a
            // double would lose the last ones.
            const std::string got = v.kind == BrnValue::Int ? std::to_string(v.i) : v.s;
            EXPECT_EQ(got, want[r][c]) << "row " << r << " column " << c;
        }
    }

}

// Results open side by side on one connection: a second statement may run
// while the first is only partly fetched, inside a transaction or not, and
// the first then delivers every row it had left, in order.
TEST_P(BrnContract, ResultsOpenTogetherEachDeliverEveryRow) {
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        if (inTransaction) {
            ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
        }
        BrnRequest count(&server_);
        // The expected number of rows is read from the database, so the case does not depend on
        // the size of the sample.
        auto total = Query(count, "SELECT count(*) FROM orders");
        ASSERT_EQ(total.size(), 1u);
        const std::int64_t orders = Value(count, total[0], 0).i;
        BrnRequest first(&server_);
        ASSERT_TRUE(Prepare(first, "SELECT order_id FROM orders ORDER BY order_id")) << BrnTestExplain(server_);
        ASSERT_EQ(BrnTestOpen(server_, first), BRN_OK) << BrnTestExplain(server_);
        // Room for exactly three rows, so that the first result stays partly fetched.
        std::vector<BYTE> some(static_cast<size_t>(first.GetRowSize()) * 3);
        server_.PrepareSqlBuffer(3, some.data(), some.size());
        unsigned long got = 0;
        int error = 0;
        // A return of 1 says that more rows are to come.
        ASSERT_EQ(server_.BulkFetch(first, &got, &error), 1);
        ASSERT_EQ(got, 3u);
        BrnRequest second(&server_);
        // A connection that is still streaming one result may be unable to start another
        // statement, so the remaining rows of the first have to be kept somewhere until they are
        // fetched.
        EXPECT_EQ(Query(second, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
        int failure = 0;
        auto rest = BrnTestFetchAll(server_, first, &failure);
        EXPECT_EQ(failure, 0) << BrnTestExplain(server_);
        // The three rows already fetched and the rest make up the whole table.
        ASSERT_EQ(static_cast<std::int64_t>(rest.size()) + 3, orders);
        std::int64_t previous = 0;
        for (const auto& row : rest) {
            const std::int64_t id = Value(first, row, 0).i;
            // Strictly rising keys rule out a repeated row as well as a changed order.
            EXPECT_GT(id, previous);
            previous = id;
        }
        if (inTransaction) {
            EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
        }
    }
}

// The engine names also become part of the test names, so a new one has to be made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Engines, BrnContract, ::testing::Values("SQLite", "PostgreSQL", "PostgreSQLOdbc", "MariaDbOdbc"),
                         [](const auto& info) { return std::string(info.param); });

// Cases only a server database has.
class BrnServerContract : public BrnContract {};

TEST_P(BrnServerContract, LostConnectionGivesItsStatus) {
    BrnRequest pid(&server_);
    // Asks for the process that serves this very connection, so that exactly this one can be
    // ended.
    auto rows = Query(pid, "SELECT pg_backend_pid()");
    ASSERT_EQ(rows.size(), 1u);
    const std::int64_t backend = Value(pid, rows[0], 0).i;
    std::string error;
    // Ended through the test database's script road, not through the server under test.
    ASSERT_TRUE(db_.RunScript("SELECT pg_terminate_backend(" + std::to_string(backend) + ")", error)) << error;
    // The server process is only signalled by the call above and needs a moment to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    BrnRequest req(&server_);
    EXPECT_FALSE(Prepare(req, "SELECT region_code FROM regions"));
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_CONNECTION_LOST) << BrnTestExplain(server_);
    // A second call fails the same way at once.
    EXPECT_FALSE(Prepare(req, "SELECT 1"));
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_CONNECTION_LOST);
}

// A value the server cannot compute after thousands of rows: the rows
// before it arrive, none after, the failure is reported, and the caller's
// transaction goes on; also when another statement ran in between.
TEST_P(BrnServerContract, FailureAfterRowsKeepsThemAndTheTransaction) {
    for (const bool otherInBetween : {false, true}) {
        SCOPED_TRACE(otherInBetween ? "another statement in between" : "fetched straight");
        ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
        BrnRequest req(&server_);
        // Rows 1 to 4999 convert '1'. Row 5000 is the first to convert 'none', so the failure
        // comes long after the open has succeeded.
        ASSERT_TRUE(Prepare(req, "SELECT x, CAST(CASE WHEN x < 5000 THEN '1' ELSE 'none' END AS INTEGER)"
                                 " FROM generate_series(1, 6000) AS s(x)"))
            << BrnTestExplain(server_);
        ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
        // The other statement needs the connection while rows are outstanding, so the failure may
        // be met on its behalf. It must still be reported to the request it belongs to, after that
        // request's rows.
        if (otherInBetween) {
            BrnRequest other(&server_);
            EXPECT_EQ(Query(other, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
        }
        int failure = 0;
        auto rows = BrnTestFetchAll(server_, req, &failure);
        EXPECT_EQ(failure, BRN_ERR_SQL) << BrnTestExplain(server_);
        // 4999 rows exactly: none of the good ones is lost, and the failing one is not counted.
        ASSERT_EQ(rows.size(), 4999u);
        EXPECT_EQ(Value(req, rows.back(), 0).i, 4999);
        BrnRequest after(&server_);
        EXPECT_EQ(Query(after, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
        EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
    }
}

// Room for rows read ahead that keeps its blocks in a list and counts them.
class ListSpill : public BrnRowSpill {
public:
    // The counter belongs to the caller and must outlive the spill, because the test hands the
    // spill over and cannot ask it afterwards.
    explicit ListSpill(size_t* appended) : appended_(appended) {}
    // Copies the block, since the view gives no hold on the bytes behind it.
    bool Append(std::string_view block, std::string&) override {
        blocks_.emplace_back(block);
        ++*appended_;
        return true;
    }
    // Hands the blocks back in the order they came, which keeps the rows in order. False means
    // that nothing is left.
    bool TakeFront(std::string& block, std::string&) override {
        if (blocks_.empty()) return false;
        block = std::move(blocks_.front());
        blocks_.pop_front();
        return true;
    }

private:
    std::deque<std::string> blocks_;
    size_t* appended_;
};

// A stream that must give the connection to another statement is read off
// into its read-ahead: with room to spill into, every row arrives in order
// and the blocks went to the spill; without, the read-ahead holds a bounded
// amount, the rows up to there arrive and then a failure, and the
// transaction goes on.
TEST_P(BrnServerContract, StreamReadOffForAnotherStatementStaysBounded) {
    const long kRows = 60000;  // about 7 MB of rows, above what is held without a spill
    for (const bool withSpill : {true, false}) {
        SCOPED_TRACE(withSpill ? "with a spill" : "without a spill");
        size_t appended = 0;
        // The factory refers to this round's counter. The next round removes the factory before it
        // opens a result, so no spill is made for a counter that is gone.
        if (withSpill) server_.SetRowSpill([&appended] { return std::make_unique<ListSpill>(&appended); });
        else server_.SetRowSpill(nullptr);
        ASSERT_EQ(server_.StartTrans(1, nullptr), BRN_OK) << BrnTestExplain(server_);
        BrnRequest req(&server_);
        ASSERT_TRUE(Prepare(req, "SELECT x, repeat('y', 100) FROM generate_series(1, " + std::to_string(kRows) +
                                     ") AS s(x) ORDER BY x"))
            << BrnTestExplain(server_);
        ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
        BrnRequest other(&server_);
        // This statement is what forces the open stream to be read off.
        EXPECT_EQ(Query(other, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
        int failure = 0;
        auto rows = BrnTestFetchAll(server_, req, &failure);
        // Row k must hold k + 1. The check stops at the first mismatch, so one shifted row does
        // not print thousands of messages.
        for (size_t k = 0; k < rows.size(); ++k)
            if (Value(req, rows[k], 0).i != static_cast<std::int64_t>(k) + 1) FAIL() << "row " << k << " out of order";
        if (withSpill) {
            EXPECT_EQ(failure, 0) << BrnTestExplain(server_);
            EXPECT_EQ(static_cast<long>(rows.size()), kRows);
            // More than 64 blocks shows that the rows really went through the spill and were not
            // simply held in memory.
            EXPECT_GT(appended, 64u);
        } else {
            // Without a spill the failure is lack of memory, reported after the rows that were
            // held. Their number depends on the bound, so the test asks for a range, more than
            // half of the rows but not all.
            EXPECT_EQ(failure, BRN_ERR_NO_MEMORY) << BrnTestExplain(server_);
            EXPECT_GT(rows.size(), 30000u);
            EXPECT_LT(static_cast<long>(rows.size()), kRows);
        }
        BrnRequest after(&server_);
        EXPECT_EQ(Query(after, "SELECT region_code FROM regions").size(), 4u) << BrnTestExplain(server_);
        EXPECT_EQ(server_.CommitTrans(0, FALSE), BRN_OK) << BrnTestExplain(server_);
    }
}

// The cases use pg_backend_pid and generate_series, so they run on PostgreSQL's own road only.
INSTANTIATE_TEST_SUITE_P(Servers, BrnServerContract, ::testing::Values("PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// SQLite alone: a stored value that does not fit its declared type fails the
// fetch; the rows before it count, the failing one does not.
TEST(BrnSqliteOnly, ValueThatDoesNotFitFailsWithoutPartialRow) {
    BrnTestDb db;
    std::string why;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    std::string error;
    // A SMALLINT ends at 32767, but SQLite does not enforce the declared type and stores 70000 all
    // the same.
    ASSERT_TRUE(db.RunScript("CREATE TABLE t (k INT, v SMALLINT); INSERT INTO t VALUES (1, 5), (2, 70000), (3, 7);",
                             error))
        << error;
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("T", db.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    BrnRequest req(&server);
    // A new request takes its text without a call of Initialize first.
    req.SetSqlText("SELECT k, v FROM t ORDER BY k");
    ASSERT_EQ(req.PrepareRequest(), 1);
    ASSERT_EQ(BrnTestOpen(server, req), BRN_OK);
    int failure = 0;
    auto rows = BrnTestFetchAll(server, req, &failure);
    // The third row would fit, but nothing is delivered after the failure.
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(failure, BRN_ERR_CONVERSION);
    server.Terminate();
    db.Destroy();
}

// A database build that fails leaves no file behind; a text longer than its
// column is cut at a character boundary and counted.
TEST(BrnSqliteOnly, FailedBuildLeavesNoFileAndCutsAreCounted) {
    BrnTestDb db;
    std::string why;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    std::string bad = db.folder + "/bad.db", error;
    // The first statement succeeds and the second fails, so there is something to remove when the
    // build gives up.
    EXPECT_FALSE(BrnCreateSqliteDatabase(bad, "CREATE TABLE a (x INT); INSERT INTO nowhere VALUES (1);", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(bad));
    // The second name is the one used while the file is being built; it must not stay behind
    // either.
    EXPECT_FALSE(std::filesystem::exists(bad + ".building"));
    // Of the two texts only 'abcdef' is longer than three characters; it loses its tail and counts
    // once, while 'ab' passes as it is.
    ASSERT_TRUE(db.RunScript("CREATE TABLE t (v VARCHAR(3)); INSERT INTO t VALUES ('abcdef'), ('ab');", error));
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("T", db.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    BrnRequest req(&server);
    req.SetSqlText("SELECT v FROM t");
    ASSERT_EQ(req.PrepareRequest(), 1);
    ASSERT_EQ(BrnTestOpen(server, req), BRN_OK);
    EXPECT_EQ(BrnTestFetchAll(server, req).size(), 2u);
    EXPECT_EQ(req.GetTruncatedValueCount(), 1);
    server.Terminate();
    db.Destroy();
}

// A full database gives the disk-full status, and the rows already there stay.
TEST(BrnSqliteOnly, FullDatabaseGivesDiskFullStatus) {
    BrnTestDb db;
    std::string why;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("T", db.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    BrnRequest limit(&server);
    limit.SetSqlText("PRAGMA max_page_count = 40");
    ASSERT_EQ(limit.PrepareRequest(), 1);
    ASSERT_EQ(BrnTestOpen(server, limit), BRN_OK);
    BrnTestFetchAll(server, limit);
    BrnRequest fill(&server);
    // 500 rows of 4,000 hex digits are about 2 MB, far more than 40 pages of SQLite's default
    // 4,096 bytes hold.
    fill.SetSqlText("INSERT INTO product_lines SELECT x + 100, hex(randomblob(2000)) FROM "
                    "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500) SELECT x FROM c)");
    ASSERT_EQ(fill.PrepareRequest(), 1) << BrnTestExplain(server);
    EXPECT_EQ(server.Execute(fill), BRN_ERR_DISK_FULL);
    EXPECT_FALSE(BrnTestExplain(server).empty());
    BrnRequest count(&server);
    count.SetSqlText("SELECT count(*) FROM product_lines");
    ASSERT_EQ(count.PrepareRequest(), 1);
    ASSERT_EQ(BrnTestOpen(server, count), BRN_OK);
    auto rows = BrnTestFetchAll(server, count);
    ASSERT_EQ(rows.size(), 1u);
    std::int64_t n;
    // The count is an eight-byte integer in the first column, so it can be copied from the start
    // of the row.
    std::memcpy(&n, rows[0].data(), 8);
    // The four rows from before are there and none of the insert's: the failed statement left no
    // part of itself.
    EXPECT_EQ(n, 4);
    server.Terminate();
    db.Destroy();
}

// The generated growth of the sample is the same on every run, whichever
// compiler built it (its first rows, and a digest of 200 orders as the sample
// has always had them), and loads.
TEST(BrnSqliteOnly, SampleGrowthIsDeterministicAndLoads) {
    EXPECT_EQ(BrnSampleGrowthSql(25), BrnSampleGrowthSql(25));
    // No orders asked for gives an empty script, not a failure.
    EXPECT_TRUE(BrnSampleGrowthSql(0).empty());
    const std::string grown = BrnSampleGrowthSql(200);
    // Only the beginning is spelled out, so that a difference there can be read in the message;
    // the digest covers the rest.
    EXPECT_EQ(grown.substr(0, 256),
              "INSERT INTO orders VALUES (1001, 3, 3, '2019-05-30', '2019-05-30 16:00:00', '10:30:00', '30 days');\n"
              "INSERT INTO order_lines VALUES (1001, 1, 2, 18, 0.19);\n"
              "INSERT INTO orders VALUES (1002, 12, 2, '2019-10-20', '2019-10-20 16:00:00', '10:30:00', '30 days');\n");
    std::uint64_t digest = 0xcbf29ce484222325ULL;  // FNV-1a
    // Unsigned arithmetic wraps at 64 bits, as the hash requires, and reading unsigned characters
    // avoids sign extension on bytes above 127.
    for (const unsigned char c : grown) digest = (digest ^ c) * 0x100000001b3ULL;
    // The length is compared too, which tells added or missing text from changed text.
    EXPECT_EQ(grown.size(), 47622u);
    EXPECT_EQ(digest, 0xcb8d8de5cb0cfc69ULL);
    BrnTestDb db;
    std::string why, error;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    ASSERT_TRUE(db.RunScript(BrnSampleGrowthSql(25), error)) << error;
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("T", db.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    BrnRequest req(&server);
    // Counts only orders that have at least one line, so a grown order without lines would show up
    // as missing.
    req.SetSqlText("SELECT count(*) FROM orders o WHERE EXISTS (SELECT 1 FROM order_lines l WHERE l.order_id = o.order_id)");
    ASSERT_EQ(req.PrepareRequest(), 1);
    ASSERT_EQ(BrnTestOpen(server, req), BRN_OK);
    auto rows = BrnTestFetchAll(server, req);
    ASSERT_EQ(rows.size(), 1u);
    std::int64_t n;
    std::memcpy(&n, rows[0].data(), 8);
    // The sample's 24 orders and the 25 grown ones.
    EXPECT_EQ(n, 24 + 25);
    server.Terminate();
    db.Destroy();
}

// The user-interface thread and a worker share one connection.
TEST(BrnSqliteOnly, TwoThreadsShareOneServer) {
    BrnTestDb db;
    std::string why;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("T", db.connect.c_str(), nullptr, nullptr, "SL", 0, 0, nullptr, nullptr), BRN_OK);
    // Runs one statement twenty times with a new request each time and counts the rounds that fail
    // or return the wrong number of rows. The checks wait until both threads are done.
    auto work = [&server](const char* sql, size_t want, int* bad) {
        for (int k = 0; k < 20; ++k) {
            BrnRequest req(&server);
            req.SetSqlText(sql);
            if (req.PrepareRequest() != 1 || BrnTestOpen(server, req) != BRN_OK ||
                BrnTestFetchAll(server, req).size() != want)
                ++*bad;
        }
    };
    // One counter per thread, so counting needs no lock.
    int badA = 0, badB = 0;
    std::thread other(work, "SELECT order_id, order_date FROM orders", 24u, &badB);
    // The same work runs on the test's own thread while the other one is busy, with a different
    // statement and row count, so mixed-up results would be noticed.
    work("SELECT l.order_id, p.product_name FROM order_lines l JOIN products p ON p.product_id = l.product_id", 48u, &badA);
    // The join has to come before badB is read.
    other.join();
    EXPECT_EQ(badA, 0);
    EXPECT_EQ(badB, 0);
    server.Terminate();
    db.Destroy();
}

// The in-memory local-data engine: connect text "!" with code QS.
TEST(BrnSqliteOnly, LocalDataEngineAttachesInMemory) {
    BrnSqlServer server;
    long mr;
    server.Initialize(&mr, "");
    ASSERT_EQ(server.AttachDirect("SQL-Environment", "!", nullptr, nullptr, "QS", 0, 0, nullptr, nullptr), BRN_OK);
    BrnRequest req(&server);
    // The doubled quote and the decimal number check that literals come through unchanged.
    req.SetSqlText("SELECT 1 + 1, 'a''b', 2.5");
    ASSERT_EQ(req.PrepareRequest(), 1);
    BrnVarInfo vi;
    req.GetVarInfo(0, &vi);
    EXPECT_EQ(vi.sqlType, BRN_TYPE_BIGINT);  // the translation infers the type of an expression
    req.GetVarInfo(2, &vi);
    EXPECT_EQ(vi.sqlType, BRN_TYPE_DOUBLE);
    ASSERT_EQ(BrnTestOpen(server, req), BRN_OK);
    EXPECT_EQ(BrnTestFetchAll(server, req).size(), 1u);
    int count = 0;
    BrnHandle list = nullptr;
    // Returns a handle to a list that itself holds handles, one for each statement text.
    ASSERT_EQ(server.RequestNativeSqlInfo(req, &count, &list), BRN_OK);
    ASSERT_EQ(count, 1);
    BrnHandle text;
    // The first entry is copied out as a handle and then locked in its turn to reach the text.
    std::memcpy(&text, server.BrnServLock(list), sizeof text);
    EXPECT_STREQ(static_cast<const char*>(server.BrnServLock(text)), "SELECT 1 + 1, 'a''b', 2.5");
    // Both handles are the caller's to free; the text's handle was copied out, so it does not
    // depend on the list any more.
    server.BrnServFreeHandle(text);
    server.BrnServFreeHandle(list);
}

// A database file's connection holds SQLite's page cache and its sorter to
// 1 MiB (both follow the cache size): a sort of many rows then needs no more
// memory than one of a few thousand. The in-memory engine keeps SQLite's
// own setting, its pages being its data.
TEST(BrnSqliteOnly, AFileConnectionBoundsItsCacheAndSorter) {
    // The process id keeps test runs at the same time from sharing the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zel-brn-cache-" + std::to_string(::getpid()) + ".db");
    std::string why;
    ASSERT_TRUE(BrnCreateSqliteDatabase(path.string(), "CREATE TABLE t(a INTEGER);", why)) << why;
    // Opens a connection of its own and asks it for its setting, since the cache size belongs to
    // the connection. A failure returns 0, which matches neither of the expected values.
    const auto cacheSize = [](const std::string& file) {
        BrnBackendError err;
        auto connection = BrnOpenSqlite(file, err);
        EXPECT_TRUE(connection != nullptr) << (err.lines.empty() ? std::string() : err.lines.front());
        if (connection == nullptr) return std::int64_t{0};
        auto statement = connection->Prepare("PRAGMA main.cache_size", 0, {}, err);
        std::vector<BrnValue> row;
        EXPECT_TRUE(statement != nullptr && statement->Execute({}, row, err) == BRN_OK && row.size() == 1);
        return row.empty() ? std::int64_t{0} : row[0].i;
    };
    // SQLite reads a negative cache size as KiB, so -1024 is 1 MiB.
    EXPECT_EQ(cacheSize(path.string()), -1024);
    // An empty file name opens the in-memory engine, where -2000, or 2,000 KiB, stays in force.
    EXPECT_EQ(cacheSize(std::string()), -2000) << "the in-memory engine keeps SQLite's default";
    std::filesystem::remove(path);
}

}  // namespace
