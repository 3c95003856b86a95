// SQL statements on both engines: the text reaches the layer unchanged, a
// statement without result columns is done, time limits and the user's
// cancel end an open with their messages, fetching to the end, large values
// into blob buffers, native SQL, closing with the transaction renewed, a
// lost connection, and the remote connection of a statement.
#include "SqlTestSupport.h"

#include "Exceptions.h"
#include "ProcessController.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"
#include "data/memory/PageMem.h"
#include "data/memory/VirtualMemory.h"
#include "data/sql/SqlQuery.h"

#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// A fixture whose environment is already attached to the sample database when a test body starts,
// so the tests only make SqlQuery objects over Handle().
class SqlQueryEngines : public SqlEngineTest {
protected:
    void SetUp() override {
        SqlEngineTest::SetUp();
        // FAIL and GTEST_SKIP inside the base SetUp return only from that function. Without this
        // check Attach() would go on to use an m_env that may still be null.
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(Attach());
    }
    SqlEnvironmentHandle Handle() { return SqlEnvironmentHandle(m_env.get()); }
    // Reads from the current position to the end in batches of ten and adds up the rows. The query
    // must be open, and a fetch that answers FALSE ends the count just as an empty batch does.
    long long Count(SqlQuery& q) {
        long long rows = 0;
        std::vector<BYTE> buffer(static_cast<size_t>(q.GetRowSize()) * 10 + 1);
        unsigned long got = 0;
        while (q.BulkFetch(buffer.data(), 10, &got) && got > 0) rows += got;
        return rows;
    }
};

TEST_P(SqlQueryEngines, TextReachesTheLayerUnchanged) {
    SqlQuery q(Handle());
    // A tab, a line comment, a CRLF and a tab inside a literal: places where a text tidied up on
    // its way down would show a difference.
    const char* text = "SELECT region_code\t-- the code\nFROM regions\r\nWHERE region_code <> 'x\ty'";
    q.SetSqlText(nullptr, text);
    EXPECT_EQ(q.GetRequest().GetSqlText(), text);
    EXPECT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    EXPECT_EQ(Count(q), 4);
    // Fetching past the end answers TRUE with no rows.
    std::vector<BYTE> buffer(static_cast<size_t>(q.GetRowSize()) + 1);
    // 99 is a value the fetch must overwrite; starting at 0 would not show that the count was set.
    unsigned long got = 99;
    EXPECT_TRUE(q.BulkFetch(buffer.data(), 1, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(q.Close(FALSE, TRUE));
    EXPECT_TRUE(m_env->IsIdle());
}

TEST_P(SqlQueryEngines, StatementWithoutResultColumnsIsDone) {
    SqlQuery q(Handle());
    // Sets the column to itself, so the statement is a real UPDATE that leaves the data as it was.
    q.SetSqlText(nullptr, "UPDATE regions SET region_name = region_name WHERE region_code = 'NE'");
    EXPECT_TRUE(q.HasNoResultColumns());
    EXPECT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    EXPECT_EQ(q.GetLastStatus(), BRN_OK);
    EXPECT_FALSE(q.HasFailed());
    q.Close(FALSE, TRUE);
    EXPECT_TRUE(m_host.dialogs.empty());
}

TEST_P(SqlQueryEngines, FailingPreparationIsShownLoggedAndRaised) {
    SqlQuery q(Handle());
    // The error comes out of SetSqlText already, because the statement is prepared there, and Open
    // is not reached.
    EXPECT_THROW(q.SetSqlText(nullptr, "SELECT nothing FROM no_such_table"), CUserException);
    EXPECT_TRUE(q.HasFailed());
    ASSERT_EQ(m_host.dialogs.size(), 1u);
    ASSERT_EQ(m_host.errorLog.size(), 1u);
    EXPECT_EQ(m_host.errorLog[0], "SELECT nothing FROM no_such_table");
}

// The recursive part has no stopping condition, and count(*) gives no row before the recursion
// ends, so Open stays running until something cancels it.
constexpr const char* kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

// A limit of 0 seconds cancels at the first poll that finds the open running.
TEST_P(SqlQueryEngines, TimeLimitCancelsTheOpen) {
    SqlQuery q(Handle());
    q.SetSqlText(nullptr, kEndless);
    EXPECT_THROW(q.Open(nullptr, 0, 90, TRUE, 1), CUserException);
    EXPECT_TRUE(q.WasCancelled());
    // Being cancelled and having failed are separate states: Open raises its exception, yet only
    // the cancelled flag is set.
    EXPECT_FALSE(q.HasFailed());
    ASSERT_FALSE(m_bar.ids.empty());
    EXPECT_EQ(m_bar.ids.back(), static_cast<UINT>(IDS_STATUS_TIME_LIMIT_CANCELLED));
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().style & MB_ICONMASK, MB_ICONWARNING);
    // Fetching stops while the statement is cancelled.
    std::vector<BYTE> buffer(64);
    unsigned long got = 0;
    EXPECT_FALSE(q.BulkFetch(buffer.data(), 1, &got));
    // The connection goes on serving.
    SqlQuery next(Handle());
    next.SetSqlText(nullptr, "SELECT region_code FROM regions");
    EXPECT_TRUE(next.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    EXPECT_EQ(Count(next), 4);
}

TEST_P(SqlQueryEngines, UserCancelEndsTheOpen) {
    SqlQuery q(Handle());
    q.SetSqlText(nullptr, kEndless);
    // Pressed before Open starts and not released by the status bar, so the first look at it
    // during the open finds the cancel.
    m_bar.cancelPressed = TRUE;
    SetProcessController(ProcessControllerInfo(1, FALSE, TRUE, TRUE, nullptr, 0));
    // EXPECT_THROW lets the test go on whatever happens, so the process controller is put back on
    // the next line even when the check fails.
    EXPECT_THROW(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1), CUserException);
    SetProcessController(ProcessControllerInfo());
    EXPECT_TRUE(q.WasCancelled());
    ASSERT_FALSE(m_bar.ids.empty());
    EXPECT_EQ(m_bar.ids.back(), static_cast<UINT>(IDS_STATUS_USER_CANCELLED));
}

// Large values read into blob buffers chunk by chunk; a value that cannot
// be had leaves the "unavailable" text.
TEST_P(SqlQueryEngines, LargeValuesGoIntoBlobBuffers) {
    const std::string cache = (std::filesystem::temp_directory_path() / ("zel-sql-cache-" + std::to_string(getpid()))).string();
    // Set before the paged memory below is made, so that anything it keeps under the user's cache
    // goes into this directory.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    SqlQuery q(Handle());
    q.SetSqlText(nullptr, "SELECT picture FROM products WHERE product_id = 3");
    ASSERT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    ASSERT_TRUE(q.SingleFetch(TRUE));
    SqlColumnDescription d;
    ASSERT_TRUE(q.DescribeColumn(0, d));
    ASSERT_EQ(d.info.sqlType, BRN_TYPE_BLOB);
    ULONGLONG locator = 0;
    // The row holds an 8-byte locator and not the picture itself; ReadBlobValue gets the bytes
    // with it. memcpy makes no demand on the alignment of the row.
    std::memcpy(&locator, q.GetServer().BrnServLock(d.info.dataHandle), sizeof locator);
    CSubPagedVirtualMemory memory;
    memory.SetSubPagesPerPage(4);
    memory.SetPageSize(4096);
    CBlobBuffer blob(8, memory);
    BYTE chunk[64];
    // With a 64-byte chunk the 599 bytes need ten pieces, nine full ones (576 bytes) and a last
    // one of 23.
    EXPECT_EQ(q.ReadBlobValue(locator, 10000, blob, chunk, sizeof chunk), BRN_OK);
    ASSERT_EQ(blob.GetWrittenLength(), 599u);
    std::vector<BYTE> bytes(599);
    UINT got = 0;
    blob.Read(0, bytes.data(), 599, &got);
    // k counts from 1, so the first byte is 21, and the thirteenth is 273 modulo 256, which is 17.
    for (size_t k = 1; k <= bytes.size(); ++k) ASSERT_EQ(bytes[k - 1], (3 * k * 7) % 256) << k;
    CBlobBuffer missing(8, memory);
    EXPECT_EQ(q.ReadBlobValue(987654321, 100, missing, chunk, sizeof chunk), BRN_NO_LARGE_VALUE);
    // The large value is closed on the failing path too.
    EXPECT_TRUE(q.GetRequest().blobClosed);
    std::string text(missing.GetWrittenLength(), '\0');
    missing.Read(0, text.data(), static_cast<UINT>(text.size()), &got);
    EXPECT_EQ(text, ZelGetString(IDS_LARGE_VALUE_UNAVAILABLE));
    q.Close(FALSE, TRUE);
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    unsetenv("XDG_CACHE_HOME");
}

TEST_P(SqlQueryEngines, NativeSqlSeparatesItsClauses) {
    SqlQuery q(Handle());
    // Must come before SetSqlText, which takes the native text while it prepares the statement.
    q.SetKeepNativeSql(TRUE);
    // No clause that the engine's translation rewrites (an ORDER BY gains
    // its NULLS placement on PostgreSQL).
    q.SetSqlText(nullptr, "SELECT region_code FROM regions WHERE region_code <> 'NE'");
    const std::string sep = ZelGetString(IDS_SQL_CLAUSE_SEPARATOR);
    // The separator goes in before the space that leads the next clause, and the last clause gets
    // one as well.
    const std::string want = "SELECT region_code" + sep + " FROM regions" + sep + " WHERE region_code <> 'NE'" + sep;
    EXPECT_EQ(std::string(q.GetSqlText()), want);
    EXPECT_EQ(q.GetRequestCategory(), 1);
    EXPECT_EQ(q.ReleaseRequest(TRUE), 1);
    EXPECT_EQ(std::string(q.GetSqlText()), want) << "the text is kept when the request goes";
}

// Closing the last statement renews the transaction; with the governor's
// "minimize connect time" the database is detached as well.
TEST_P(SqlQueryEngines, LastCloseRenewsTheTransactionAndMayDetach) {
    SqlQuery q(Handle());
    q.SetSqlText(nullptr, "SELECT count(*) FROM orders");
    // SetSqlText alone already counts as an open request, before Open runs.
    EXPECT_EQ(m_env->GetOpenRequestCount(), 1);
    ASSERT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    EXPECT_EQ(q.GetCursorCount(), 1);
    // From here RecordingHost answers governor setting 10 with 1, and the two closes below differ
    // only in whether they ask to stay attached.
    m_host.minimizeConnect = TRUE;
    EXPECT_TRUE(q.Close(TRUE, TRUE));
    EXPECT_TRUE(m_env->IsDatabaseAttached()) << "kept attached when asked";
    SqlQuery r(Handle());
    r.SetSqlText(nullptr, "SELECT count(*) FROM orders");
    ASSERT_TRUE(r.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    EXPECT_TRUE(r.Close(FALSE, TRUE));
    EXPECT_FALSE(m_env->IsDatabaseAttached());
    EXPECT_FALSE(m_env->GetServer().IsAttached());
}

TEST_P(SqlQueryEngines, LostConnectionIsReported) {
    if (!IsPg()) GTEST_SKIP() << "only a server connection can be lost";
    SqlQuery pid(Handle());
    // The server's own number of the process behind this connection, which is needed to end that
    // connection from outside.
    pid.SetSqlText(nullptr, "SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    ASSERT_TRUE(pid.SingleFetch(TRUE));
    SqlColumnDescription d;
    ASSERT_TRUE(pid.DescribeColumn(0, d));
    std::int32_t backend = 0;
    std::memcpy(&backend, pid.GetServer().BrnServLock(d.info.dataHandle), sizeof backend);
    // Closed with the database kept attached, so that q below meets the connection whose backend
    // number was read.
    pid.Close(TRUE, TRUE);
    std::string error;
    ASSERT_TRUE(m_db.RunScript("SELECT pg_terminate_backend(" + std::to_string(backend) + ")", error)) << error;
    // pg_terminate_backend only sends a signal and returns, so the backend gets a moment to go
    // away.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_host.interactive = FALSE;
    SqlQuery q(Handle());
    EXPECT_THROW(q.SetSqlText(nullptr, "SELECT region_code FROM regions"), CUserException);
    ASSERT_FALSE(m_host.connectedCalls.empty());
    EXPECT_FALSE(m_host.connectedCalls.back());
}

// A statement on a connection of its own: a connection that fails is not
// tried again for the same strings.
TEST_P(SqlQueryEngines, RemoteConnectionIsTriedOnceForItsStrings) {
    {
        SqlQuery q(Handle());
        if (IsPg()) {
            EXPECT_FALSE(q.UseConnection("PG", "host=127.0.0.1 port=1 dbname=x connect_timeout=2", "u", "p"));
            const size_t attempts = m_host.connectedCalls.size();
            EXPECT_GT(attempts, 0u);
            EXPECT_FALSE(q.UseConnection("PG", "host=127.0.0.1 port=1 dbname=x connect_timeout=2", "u", "p"));
            EXPECT_EQ(m_host.connectedCalls.size(), attempts) << "no new attempt";
        }
        EXPECT_TRUE(q.UseConnection(m_db.code.c_str(), m_db.connect.c_str(), m_db.user.c_str(), m_db.password.c_str()));
        // The same strings again must reuse the environment: the count below stays at 1.
        EXPECT_TRUE(q.UseConnection(m_db.code.c_str(), m_db.connect.c_str(), m_db.user.c_str(), m_db.password.c_str()));
        EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 1u);
        q.SetSqlText(nullptr, "SELECT region_code FROM regions");
        ASSERT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
        EXPECT_EQ(Count(q), 4);
        q.Close(FALSE, TRUE);
        EXPECT_TRUE(q.UseConnection("", "", "", ""));
        EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 0u);
    }
    // Runs after the inner block, so the query is destroyed before the environments are.
    DestroySqlEnvironment();
}

TEST_P(SqlQueryEngines, CatalogueListsOpenLikeStatements) {
    SqlQuery q(Handle());
    int code = 0;
    // A schema is named only for PostgreSQL; SQLite gets null. The quotes are part of the pattern
    // that is passed.
    ASSERT_TRUE(q.OpenMetaDataRequest(SQL_META_TABLES, nullptr, IsPg() ? m_db.schema.c_str() : nullptr, "'order%'",
                                      0x3E, &code, TRUE));
    EXPECT_EQ(Count(q), 2);  // orders, order_lines
    q.Close(FALSE, TRUE);
    EXPECT_FALSE(q.OpenMetaDataRequest(7, nullptr, nullptr, nullptr, 0, &code, TRUE));
}

SQL_ENGINES_INSTANTIATE(SqlQueryEngines);

}  // namespace
