// The ODBC road: the connection text and marker rewrite, then the layer on
// MariaDB (through the MariaDB driver) and on PostgreSQL (through
// psqlODBC) against plain ODBC on the same server, and the catalog of a
// SQLite file through the SQLite ODBC driver (an engine of neither
// notation) against the same file read natively. The live cases need the
// loopback servers (scripts/mariadb-test-server.sh, pg-test-server.sh) and
// the test odbcinst.ini the first writes.
#include "BrnMetaData.h"
#include "BrnOdbc.h"
#include "BrnSqlServer.h"
#include "BrnTestDb.h"
#include "BrnTestOdbc.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace {

// Reads a setting of the test servers. A variable that is not set and one that is set to nothing
// both come back as empty text, so the callers test with empty() alone.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // The null check matters because a std::string must not be built from a null pointer.
    return v ? v : "";
}

// ODBC knows just the plain ? marker, taken by position, so numbered markers have to be rewritten
// and their numbers kept apart. The cases hold the places where something that looks like a marker
// is none: quoted texts and names, comments, dollar-quoted bodies and the middle of a name such as
// a$1.
TEST(BrnOdbcText, MarkersBecomePositionalOutsideQuotesCommentsAndBodies) {
    // order has one entry for each ? in the result: the parameter to bind there, counted from
    // zero. For ?2, ?1, ?2 it is 1, 0, 1, so one parameter may be bound at several places. Plain ?
    // markers take the next number each time.
    struct Case {
        const char* sql;
        const char* want;
        std::vector<size_t> order;
    } cases[] = {
        {"SELECT a FROM t WHERE a = $1 AND b = $2", "SELECT a FROM t WHERE a = ? AND b = ?", {0, 1}},
        {"SELECT ?2, ?1, ?2", "SELECT ?, ?, ?", {1, 0, 1}},
        {"SELECT '$1 ?2' , \"?3\", `$4` FROM t WHERE x = ?1", "SELECT '$1 ?2' , \"?3\", `$4` FROM t WHERE x = ?", {0}},
        {"SELECT 'it''s ?1' -- ?2\n, /* $3 */ ?1", "SELECT 'it''s ?1' -- ?2\n, /* $3 */ ?", {0}},
        {"CREATE FUNCTION f(int) RETURNS int AS $$ SELECT $1 $$ LANGUAGE sql",
         "CREATE FUNCTION f(int) RETURNS int AS $$ SELECT $1 $$ LANGUAGE sql", {}},
        {"SELECT $tag$ $1 $tag$, $1", "SELECT $tag$ $1 $tag$, ?", {0}},
        {"SELECT a$1 FROM t", "SELECT a$1 FROM t", {}},
        {"INSERT INTO t VALUES (?, ?)", "INSERT INTO t VALUES (?, ?)", {0, 1}},
    };
    for (const Case& c : cases) {
        // New for each case, so what the call leaves in it cannot come from the case before.
        std::vector<size_t> order;
        EXPECT_EQ(BrnOdbcPositionalMarkers(c.sql, order), c.want) << c.sql;
        EXPECT_EQ(order, c.order) << c.sql;
    }
}

// Covers how a data source and a logon become one connection string. A text without key and value
// is taken as a data source name, trimmed and put after DSN=.
TEST(BrnOdbcText, LogonGoesIntoTheConnectionTextUnlessItHasIt) {
    // The cases fix these rules: a user already in the text wins over the one passed in, whatever
    // the case of the key or the blanks around the equals sign; a UID inside a braced value is not
    // a key; an empty user or password adds nothing; an empty connection text stays empty. A value
    // with a semicolon or a closing brace is put in braces with the closing brace doubled, so p;w}
    // becomes {p;w}}}.
    struct Case {
        const char* connect;
        const char* user;
        const char* password;
        const char* want;
    } cases[] = {
        {"sales", "ann", "pw", "DSN=sales;UID=ann;PWD=pw;"},
        {"  sales  ", "", "", "DSN=sales;"},
        {"DSN=sales;UID=bob", "ann", "pw", "DSN=sales;UID=bob;PWD=pw;"},
        {"Driver={MariaDB Unicode};Server=db;uid = carl;", "ann", "p;w}", "Driver={MariaDB Unicode};Server=db;uid = carl;PWD={p;w}}};"},
        {"Driver=X;Database={a;UID=b}", "ann", "", "Driver=X;Database={a;UID=b};UID=ann;"},
        {"", "ann", "pw", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BrnOdbcConnectText(c.connect, c.user, c.password), c.want) << c.connect;
}

// The engine is chosen by the product name the driver reports, while the database code stays OD
// for the names tried here. Code that needs to know the SQL in use has to ask for the engine and
// not for the code.
TEST(BrnOdbcText, TheDriversEngineChoosesTheNotation) {
    EXPECT_EQ(BrnFindOdbcDialect("MariaDB")->engine, BrnEngine::MariaDb);
    EXPECT_EQ(BrnFindOdbcDialect("MySQL")->engine, BrnEngine::MariaDb);
    EXPECT_EQ(BrnFindOdbcDialect("PostgreSQL")->engine, BrnEngine::Postgres);
    // A name without a notation of its own still gets a dialect, the general Odbc one, and not a
    // null pointer.
    EXPECT_EQ(BrnFindOdbcDialect("Microsoft SQL Server")->engine, BrnEngine::Odbc);
    for (const char* name : {"MariaDB", "PostgreSQL", "Other"}) EXPECT_STREQ(BrnFindOdbcDialect(name)->code, "OD");
    BrnTranslation t;
    std::string error;
    // The general dialect refuses a statement in the notation, even one as plain as this, and
    // marks it as unsupported, which is kept apart from a text that cannot be read.
    EXPECT_FALSE(BrnTranslateSql(*BrnFindDialect("OD"), "SELECT a FROM t", t, error));
    EXPECT_TRUE(t.unsupported);
    EXPECT_NE(error.find("not translated"), std::string::npos) << error;
    // Braces are the way past that refusal: the text inside is the engine's own SQL, and a :P1 in
    // it is still accepted. t and error are used again, so the checks on the first call have to
    // stand before this line.
    EXPECT_TRUE(BrnTranslateSql(*BrnFindDialect("OD"), "{SELECT TOP 3 a FROM t WHERE b = :P1}", t, error)) << error;
}

// A private database of the MariaDB test server with a table of every kind
// of value.
class BrnOdbcMariaDb : public ::testing::Test {
protected:
    // A server that was asked for and did not start is a failure, while one that was never set up
    // skips the test. In both cases GoogleTest leaves out the test's body but still calls
    // TearDown, which must therefore cope with fields that were never filled.
    void SetUp() override {
        if (!Env("ZEL_MY_START_FAILED").empty()) FAIL() << "the MariaDB test server did not start";
        if (Env("ZEL_MY_HOST").empty()) GTEST_SKIP() << "ZEL_MY_* not set (run scripts/mariadb-test-server.sh start)";
        user_ = Env("ZEL_MY_USER");
        password_ = Env("ZEL_MY_PASSWORD");
        // The process number keeps test programs that run at the same time apart, and the counter
        // keeps the tests within one program apart, so each test creates and drops a database that
        // no other uses.
        static std::atomic<int> counter{0};
        database_ = "zt_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        std::string error;
        // Goes through the server's standing test database, as the new one does not exist yet and
        // cannot be named in a connection. The binary collation makes comparisons of text tell
        // upper from lower case.
        ASSERT_TRUE(BrnTestOdbcRun(BrnTestMariaDbConnect(Env("ZEL_MY_DB")), user_, password_,
                                   "CREATE DATABASE " + database_ + " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;\n",
                                   error))
            << error;
        // Set after the database has been created. TearDown reads a filled connect_ as the sign
        // that there is something to drop.
        connect_ = BrnTestMariaDbConnect(database_);
        // A text of 100000 characters, far more than a row has room for, with a y at 0, 1000, 2000
        // and so on. It begins with yxx, which the test of long values looks for.
        std::string longText(100000, 'x');
        for (size_t i = 0; i < longText.size(); i += 1000) longText[i] = 'y';
        // Row 2 of items is null in each column but its key, and row 3 holds negative numbers and
        // a date from before 2000. The table many is filled from MariaDB's sequence tables, where
        // seq_1_to_1000 gives the numbers 1 to 1000.
        ASSERT_TRUE(BrnTestOdbcRun(connect_, user_, password_,
            "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(40), price DECIMAL(9,2), born DATE, "
            "seen DATETIME(3), w DOUBLE, flag BOOLEAN, code CHAR(4));\n"
            "INSERT INTO items VALUES (1, 'Ærø café', 12.50, '2021-02-03', '2021-02-03 04:05:06.789', 1.25, 1, 'ab'),"
            "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(3, 'plain', -0.01, '1999-12-31', '2000-01-01 00:00:00', -3.5e10, 0, 'abcd');\n"
            "CREATE TABLE notes (id INT PRIMARY KEY, body LONGTEXT, pic LONGBLOB);\n"
            "INSERT INTO notes VALUES (1, '" + longText + "', X'00FF10'), (2, NULL, NULL);\n"
            "CREATE TABLE many (n INT PRIMARY KEY);\n"
            "INSERT INTO many SELECT seq FROM seq_1_to_1000;\n",
            error))
            << error;
        long mustReport = 1;
        ASSERT_EQ(server_.Initialize(&mustReport, ""), BRN_INIT_READY);
        // Attached with the general code OD; that the server is MariaDB is left for the layer to
        // learn from the driver.
        ASSERT_EQ(server_.AttachDirect("Sample", connect_.c_str(), user_.c_str(), password_.c_str(), "OD", 0, 0,
                                       nullptr, nullptr),
                  BRN_OK)
            << BrnTestExplain(server_);
    }
    // The layer is ended first, so that its session holds nothing in the database when the drop
    // runs on another connection. The outcome of the drop is ignored, because clearing up must not
    // change the result of the test.
    void TearDown() override {
        server_.Terminate();
        if (!database_.empty() && !connect_.empty()) {
            std::string ignored;
            BrnTestOdbcRun(BrnTestMariaDbConnect(Env("ZEL_MY_DB")), user_, password_,
                           "DROP DATABASE IF EXISTS " + database_ + ";\n", ignored);
        }
    }
    // The layer's rows of a statement as texts.
    std::vector<std::vector<std::string>> LayerRows(const std::string& sql, const std::vector<std::string>& params = {},
                                                    int* failure = nullptr) {
        BrnRequest req(&server_);
        req.Initialize(0);
        req.SetSqlText(sql.c_str());
        std::vector<std::vector<std::string>> out;
        // The method returns a value, so GoogleTest's ASSERT macros cannot be used in it. It
        // records the failure and answers no rows instead, so a caller should check the number of
        // rows before it reads one.
        if (req.PrepareRequest() != 1) {
            ADD_FAILURE() << sql << ": " << BrnTestExplain(server_);
            return out;
        }
        for (size_t i = 0; i < params.size(); ++i) req.InitializeParmVar(static_cast<int>(i), params[i].c_str());
        const int rc = BrnTestOpen(server_, req);
        if (rc != BRN_OK) {
            // A caller that passes failure expects that the open may fail: it gets the status and
            // the test goes on. Without it, a failed open is a failed test. A failed prepare is
            // recorded as a test failure either way.
            if (failure) *failure = rc;
            else ADD_FAILURE() << sql << ": " << BrnTestExplain(server_);
            return out;
        }
        // The pointer goes on to the fetch as well, so a caller can learn of an error that comes
        // after a good open.
        for (const auto& row : BrnTestFetchAll(server_, req, failure)) out.push_back(BrnTestRowTexts(req, row));
        return out;
    }
    // Reads the same database over a connection of its own, without the layer, and so gives the
    // yardstick for LayerRows.
    std::vector<std::vector<std::string>> PlainRows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        std::string error;
        EXPECT_TRUE(BrnTestOdbcRows(connect_, user_, password_, sql, rows, error)) << error;
        return rows;
    }

    // An empty database_ or connect_ also tells TearDown how far SetUp came.
    std::string user_, password_, database_, connect_;
    BrnSqlServer server_;
};

TEST_F(BrnOdbcMariaDb, TheDriverChoosesTheMariaDbNotation) {
    // ASSERT, because the next line follows the pointer.
    ASSERT_NE(server_.GetDialect(), nullptr);
    EXPECT_EQ(server_.GetDialect()->engine, BrnEngine::MariaDb);
    // The code stays the one given at the attach, although the engine has been found to be
    // MariaDB.
    EXPECT_STREQ(server_.GetDatabaseCode(), "OD");
}

TEST_F(BrnOdbcMariaDb, FetchesEveryKindOfValueInBlocksAsPlainOdbcReadsThem) {
    const auto rows = LayerRows("SELECT id, name, price, born, seen, w, flag, code FROM items ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    // The texts show what must survive the trip: the second decimal of 12.50, the milliseconds,
    // the letters outside ASCII, and the BOOLEAN, which MariaDB keeps as a small number, hence 1.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Ærø café", "12.50", "2021-02-03", "2021-02-03 04:05:06.789",
                                                 "1.25", "1", "ab"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}))
        << "every null stays null";
    EXPECT_EQ(rows[2][2], "-0.01");
    // The text of a DOUBLE is the layer's own form and not the server's: -3.5e10 is written with a
    // plus sign in the exponent.
    EXPECT_EQ(rows[2][5], "-3.5e+10");
    EXPECT_EQ(rows[2][7], "abcd");
    // A thousand rows come in several blocks, none lost or doubled.
    const auto many = LayerRows("SELECT n FROM many ORDER BY n");
    ASSERT_EQ(many.size(), 1000u);
    // The table holds 1 to 1000, so row i must be i + 1; a row lost or repeated at the edge of a
    // block shifts all that follow. ASSERT stops at the first wrong row instead of reporting each
    // of the rest.
    for (size_t i = 0; i < many.size(); ++i) ASSERT_EQ(many[i][0], std::to_string(i + 1));
    const auto plain = PlainRows("SELECT n FROM many ORDER BY n");
    ASSERT_EQ(plain.size(), many.size());
}

TEST_F(BrnOdbcMariaDb, LongTextsAndBinariesArriveWholeInPieces) {
    // Uses a request of its own instead of LayerRows, as the test needs the raw row with the
    // locator of the large value in it.
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText("SELECT id, body, pic FROM notes ORDER BY id");
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, req), BRN_OK) << BrnTestExplain(server_);
    const auto rows = BrnTestFetchAll(server_, req);
    ASSERT_EQ(rows.size(), 2u);
    const auto texts = BrnTestRowTexts(req, rows[0]);
    // Asks the server how long the stored text is, so that a short text further down points at the
    // reading and not at the insert.
    const auto plain = PlainRows("SELECT CHAR_LENGTH(body), HEX(pic) FROM notes WHERE id = 1");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0][0], "100000");
    // A long text column is a large value, read whole in chunks; a text cut
    // to its row place would at least start as the text does.
    BrnVarInfo vi;
    // Column 1, counted from zero, is body; vi tells its type and where its value lies in the row.
    ASSERT_EQ(req.GetVarInfo(1, &vi), 1);
    std::string body = texts[1];
    // A column described as long text has a locator in the row instead of the text. With another
    // type the text made from the row is checked as it is.
    if (vi.sqlType == BRN_TYPE_LONGTEXT) {
        ULONGLONG locator = 0;
        // Copied byte by byte, because a place within a packed row need not be aligned for a
        // 64-bit number.
        std::memcpy(&locator, rows[0].data() + vi.offset, sizeof locator);
        ASSERT_EQ(server_.OpenBlob(locator), 0);
        body.clear();
        // Much smaller than the value, so that it has to come in pieces: 24 full chunks make 98304
        // bytes and a 25th brings the last 1696. The loop ends on an error as well as at the end
        // of the value, and the size check after it tells the two apart.
        char chunk[4096];
        DWORD got = 0;
        while (server_.GetBlob(locator, sizeof chunk, &got, chunk) == 0 && got > 0) body.append(chunk, got);
        server_.CloseBlob(locator);
        EXPECT_EQ(body.size(), 100000u);
    }
    EXPECT_EQ(body.substr(0, 3), "yxx");
    EXPECT_EQ(BrnTestRowTexts(req, rows[1])[1], "NULL");
}

TEST_F(BrnOdbcMariaDb, MarkersAreBoundInOrderAndARepeatedOneTwice) {
    // The layer has two parameters, but the driver sees three markers, because ODBC cannot name a
    // marker twice. The value of :P1 has to be bound at the first and the third place. With 3 and
    // 1 the rows are 1 and 3, in the order of the ids.
    const auto rows = LayerRows("SELECT id FROM items WHERE id = :P1 OR id = :P2 OR id + 0 = :P1 ORDER BY id", {"3", "1"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[1][0], "3");
}

TEST_F(BrnOdbcMariaDb, ARefusedStatementCarriesTheSqlState) {
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText("SELECT nothing FROM no_such_table");
    EXPECT_NE(req.PrepareRequest(), 1);
    EXPECT_EQ(server_.GetLastStatus(), BRN_ERR_SQL);
    const std::string explain = BrnTestExplain(server_);
    // 42S02 is the ODBC state for a table that was not found. It has to reach the explanation next
    // to the server's own words, which name the table.
    EXPECT_NE(explain.find("SQLSTATE 42S02"), std::string::npos) << explain;
    EXPECT_NE(explain.find("no_such_table"), std::string::npos) << explain;
    EXPECT_EQ(explain.find("[ma-"), std::string::npos) << "the driver's tags are not shown: " << explain;
}

// A statement that runs for hours: 10^12 pairs, none of them found by an
// index (a count over a sequence alone is answered at once).
constexpr const char* kCrossProduct =
    "{SELECT COUNT(*) FROM seq_1_to_1000000 a JOIN seq_1_to_1000000 b ON a.seq + b.seq = 5}";

TEST_F(BrnOdbcMariaDb, ACancelledOpenEndsAsCancelled) {
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText(kCrossProduct);
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    // The steps of an open without waiting: prepare, Initialize(1), declare the cursor, start the
    // open, then ask OpenResult how it stands. A return of 0 from OpenAsyncCursor means that the
    // open has started, not that it is done.
    req.Initialize(1);
    ASSERT_EQ(server_.DeclareCursor(req, 0, 0, 0), 0);
    ASSERT_EQ(server_.OpenAsyncCursor(req, FALSE), 0) << BrnTestExplain(server_);
    EXPECT_EQ(server_.OpenResult(req), BRN_RUNNING);
    // Gives the statement time to be at work in the server, so that the cancel meets a running
    // statement and not one about to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The cancel may come back while the server is still ending the statement. BRN_RUNNING then
    // means to keep asking OpenResult until another status arrives.
    int rc = server_.CancelOpen(req);
    while (rc == BRN_RUNNING) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rc = server_.OpenResult(req);
    }
    // Two statuses are accepted, since the end may be reported by the cancel call itself or by the
    // open it broke off.
    EXPECT_TRUE(rc == BRN_CANCELLED || rc == BRN_ERR_CANCELLED) << rc << " " << BrnTestExplain(server_);
    // The connection serves the next statement.
    EXPECT_EQ(LayerRows("SELECT COUNT(*) FROM items"), (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(BrnOdbcMariaDb, TheServerEndsAnOpenAtTheTimeLimitAndServesTheNext) {
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText(kCrossProduct);
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    // Nobody cancels: the driver's statement time limit ends the open.
    req.SetTimeLimit(1);
    // The steady clock is not moved by changes of the system time, so the measured span can be
    // relied on.
    const auto started = std::chrono::steady_clock::now();
    const int rc = BrnTestOpen(server_, req);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(rc, BRN_ERR_TIME_LIMIT) << BrnTestExplain(server_);
    // Without the limit the statement runs for hours; two minutes is a
    // margin no load reaches.
    EXPECT_LT(took, std::chrono::seconds(120));
    // The limit stays the request's own: the next request runs without one.
    EXPECT_EQ(LayerRows("{SELECT SLEEP(1.5) + COUNT(*) FROM items}"), (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_F(BrnOdbcMariaDb, ALostConnectionFailsTheRunAsLost) {
    // Asks over the layer's connection, so the number is that of the session to be ended; the KILL
    // then has to come from another connection.
    const auto id = LayerRows("{SELECT CONNECTION_ID()}");
    ASSERT_EQ(id.size(), 1u);
    std::string error;
    ASSERT_TRUE(BrnTestOdbcRun(connect_, user_, password_, "KILL CONNECTION " + id[0][0] + ";\n", error)) << error;
    // The prepare or the open finds the connection gone, and says so.
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText("SELECT id FROM items");
    // Either step may be the first to touch the dead connection. A failed prepare answers no
    // status of its own, so it is taken from the server object; a failed open returns it.
    int rc = req.PrepareRequest() == 1 ? BrnTestOpen(server_, req) : server_.GetLastStatus();
    EXPECT_EQ(rc, BRN_ERR_CONNECTION_LOST) << BrnTestExplain(server_);
}

TEST_F(BrnOdbcMariaDb, TheNotationRunsAsPlainSqlDoes) {
    // Pairs a statement in the notation with MariaDB's own SQL for the same question. plain is
    // written by hand, so the two sides share no translation.
    struct Case {
        const char* notation;
        const char* plain;
    } cases[] = {
        {"SELECT \"id\", name || '!' AS x FROM items WHERE name IS NOT NULL ORDER BY id",
         "SELECT id, CONCAT(name, '!') FROM items WHERE name IS NOT NULL ORDER BY id"},
        {"SELECT id FROM items ORDER BY id DESC LIMIT 1 OFFSET 1", "SELECT id FROM items ORDER BY id DESC LIMIT 1 OFFSET 1"},
        {"SELECT id FROM items WHERE born = DATE '2021-02-03'", "SELECT id FROM items WHERE born = '2021-02-03'"},
        {"SELECT id, born + INTERVAL '30' AS later FROM items WHERE id = 1",
         "SELECT id, DATE_ADD(born, INTERVAL 30 DAY) FROM items WHERE id = 1"},
        {"SELECT id, price / 0 AS q FROM items WHERE id = 1", "SELECT id, NULL FROM items WHERE id = 1"},
        {"SELECT id FROM items WHERE name LIKE 'pl%'", "SELECT id FROM items WHERE name LIKE 'pl%'"},
        {"SELECT id FROM items ORDER BY name, id", "SELECT id FROM items ORDER BY name IS NOT NULL, name, id"},
        {"SELECT a.id, b.id AS bid FROM items a LEFT OUTER JOIN items b ON b.id = a.id + 1 ORDER BY a.id",
         "SELECT a.id, b.id FROM items a LEFT JOIN items b ON b.id = a.id + 1 ORDER BY a.id"},
        {"SELECT count(*) AS n, sum(price) AS s FROM items", "SELECT COUNT(*), SUM(price) FROM items"},
        {"SELECT id, CAST(w AS INTEGER) AS i FROM items WHERE id = 1", "SELECT id, CAST(w AS SIGNED) FROM items WHERE id = 1"},
    };
    // Values are compared as texts and in order, so a pair that gives several rows needs the same
    // ORDER BY on both sides. Names of columns play no part. Some answers: price / 0 is null, the
    // date 30 days after 2021-02-03 is 2021-03-05, and sorted by name the null comes first.
    for (const Case& c : cases) {
        const auto layer = LayerRows(c.notation);
        const auto plain = PlainRows(c.plain);
        EXPECT_EQ(layer, plain) << c.notation;
    }
}

TEST_F(BrnOdbcMariaDb, MetadataListsTheDatabasesTablesColumnsAndKeys) {
    BrnRequest tables(&server_);
    // The names are given as a quoted list of patterns, and '%' matches any name. The list must
    // hold the tables of this test's database and nothing else of the server.
    ASSERT_EQ(BrnMetaData::brnsqlTables(server_, tables, nullptr, nullptr, "'%'", 0x3E), 0) << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, tables), BRN_OK) << BrnTestExplain(server_);
    std::vector<std::string> names;
    for (const auto& row : BrnTestFetchAll(server_, tables)) names.push_back(BrnTestRowTexts(tables, row)[2]);
    EXPECT_EQ(names, (std::vector<std::string>{"items", "many", "notes"}));

    BrnRequest cols(&server_);
    ASSERT_EQ(BrnMetaData::brnsqlColumns(server_, cols, nullptr, nullptr, "items", BRN_NAMES_ONE), 0)
        << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, cols), BRN_OK) << BrnTestExplain(server_);
    std::vector<std::string> types;
    for (const auto& row : BrnTestFetchAll(server_, cols)) {
        const auto t = BrnTestRowTexts(cols, row);
        // Keeps the column's name, its type code and whether it takes NULL. id has 0 because a
        // primary key cannot be null; the rest have 1. BOOLEAN comes back as INTEGER, as MariaDB
        // has no separate type for it.
        types.push_back(t[1] + ":" + t[2] + ":" + t[5]);
    }
    EXPECT_EQ(types, (std::vector<std::string>{
                         "id:" + std::to_string(BRN_TYPE_INTEGER) + ":0", "name:" + std::to_string(BRN_TYPE_VARCHAR) + ":1",
                         "price:" + std::to_string(BRN_TYPE_DECIMAL) + ":1", "born:" + std::to_string(BRN_TYPE_DATE) + ":1",
                         "seen:" + std::to_string(BRN_TYPE_TIMESTAMP) + ":1", "w:" + std::to_string(BRN_TYPE_DOUBLE) + ":1",
                         "flag:" + std::to_string(BRN_TYPE_INTEGER) + ":1", "code:" + std::to_string(BRN_TYPE_CHAR) + ":1"}));

    BrnRequest idx(&server_);
    ASSERT_EQ(BrnMetaData::brnsqlIndexes(server_, idx, nullptr, nullptr, "items", BRN_NAMES_ONE), 0)
        << BrnTestExplain(server_);
    ASSERT_EQ(BrnTestOpen(server_, idx), BRN_OK) << BrnTestExplain(server_);
    const auto keys = BrnTestFetchAll(server_, idx);
    ASSERT_EQ(keys.size(), 1u);
    // The fields are table, index, 0 for unique, place in the key, 1 for the primary key, and
    // column. The key has a single column, so there is one row.
    EXPECT_EQ(BrnTestRowTexts(idx, keys[0]), (std::vector<std::string>{"items", "PRIMARY", "0", "1", "1", "id"}));

    // A name with a quote is a value, not SQL.
    BrnRequest odd(&server_);
    // The doubled quotes belong to the name. If the text were put into the catalog query as it
    // stands, the condition would hold for any table and rows would come back; as a value it names
    // a table that does not exist.
    ASSERT_EQ(BrnMetaData::brnsqlColumns(server_, odd, nullptr, nullptr, "'x'' OR ''1''=''1'", BRN_NAMES_ONE), 0);
    ASSERT_EQ(BrnTestOpen(server_, odd), BRN_OK);
    EXPECT_TRUE(BrnTestFetchAll(server_, odd).empty());
}

TEST_F(BrnOdbcMariaDb, AFullOuterJoinIsRefusedWithItsReason) {
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText("SELECT a.id FROM items a FULL OUTER JOIN items b ON b.id = a.id");
    // MariaDB has no full outer join, so the layer must turn the statement down at the prepare,
    // with a reason a reader understands, before the server can answer with a syntax error.
    EXPECT_NE(req.PrepareRequest(), 1);
    EXPECT_NE(BrnTestExplain(server_).find("full outer join is not offered"), std::string::npos);
}

// A MariaDB server of one test's own, for a test that stops it: the shared
// test server goes on serving the other tests meanwhile.
class PrivateMariaDb {
public:
    // The server is stopped before its folder is removed, since it works in there. The error code
    // overload keeps remove_all from throwing in a destructor, and the check on base_ covers an
    // object that was never started.
    ~PrivateMariaDb() {
        Stop();
        std::error_code ec;
        if (!base_.empty()) std::filesystem::remove_all(base_, ec);
    }
    // False with the script's words when the server does not come up.
    bool Start(std::string& error) {
        // Port and folder have to be set first, because Script hands both to the shell script. The
        // process number in the folder's name leaves room for one such server in a test program at
        // a time.
        port_ = FreePort();
        base_ = (std::filesystem::temp_directory_path() / ("zel-my-own-" + std::to_string(getpid()))).string();
        std::map<std::string, std::string> exports;
        if (!Script("start", &exports, error)) return false;
        // Makes sure that the server which came up is the one asked for, as the test is going to
        // stop it. If the script exports no port at all, the map gives an empty text, which does
        // not match either.
        if (exports["ZEL_MY_PORT"] != std::to_string(port_)) {
            error = "the server's port is not the one asked for";
            return false;
        }
        return true;
    }
    // Does nothing until Start has chosen a port. It may be called again: the test stops the
    // server itself, and the destructor then runs the script's stop once more and ignores what it
    // says.
    void Stop() {
        std::string ignored;
        if (port_ != 0) Script("stop", nullptr, ignored);
    }
    // A driver connection string of its test database (the test driver of
    // the shared configuration).
    std::string Connect() const {
        // Holds the port chosen by Start, so it is of use only after that. User and password are
        // left out and go to AttachDirect on their own.
        return "Driver=ZelTest MariaDB;Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=zeltest;";
    }

private:
    // Lets the system choose: binding to port 0 gives a port that is free, getsockname tells which
    // one, and the socket is closed again so that the server can take it. The answer is 0 if
    // either call fails.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces set the whole address to zero, and with it the port, which is what asks the
        // system for a free one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }
    bool Script(const char* verb, std::map<std::string, std::string>* exports, std::string& error) {
        // Settings written before the command hold for that one run of the script and leave the
        // test's own environment alone. Error output is joined to the normal output, so that a
        // failed start can be explained with it.
        const std::string command = "ZEL_MY_TEST_PORT=" + std::to_string(port_) + " ZEL_MY_TEST_BASE='" + base_ +
                                    "' '" + std::string(ZEL_TEST_SOURCE_DIR) + "/scripts/mariadb-test-server.sh' " +
                                    verb + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        if (out == nullptr) {
            error = "the test server script cannot be run";
            return false;
        }
        char line[1024];
        std::string all;
        // Reads up to the end before the pipe is closed, so that the script can write all it has
        // to say. The line is added to all before its line break is cut off, which keeps the
        // message readable.
        while (std::fgets(line, sizeof line, out) != nullptr) {
            std::string text(line);
            all += text;
            while (!text.empty() && text.back() == '\n') text.pop_back();
            // A line such as "export A=1" has its equals sign at 8: the name starts after the 7
            // characters of "export " and is 8 - 7 = 1 long, and the value begins at 9. Other
            // lines are kept for the message only.
            const size_t eq = text.find('=');
            if (exports && text.rfind("export ", 0) == 0 && eq != std::string::npos)
                (*exports)[text.substr(7, eq - 7)] = text.substr(eq + 1);
        }
        // Zero only if the script ended by itself with status 0. The collected output becomes the
        // error text on a failure alone.
        const int status = ::pclose(out);
        if (status != 0) error = all;
        return status == 0;
    }

    // Zero means that no server was asked for yet.
    int port_ = 0;
    std::string base_;
};

TEST(BrnOdbcMariaDbStopped, AServerStoppedWhileRowsComeFailsTheRunWithItsMessage) {
    if (!Env("ZEL_MY_START_FAILED").empty()) FAIL() << "the MariaDB test server did not start";
    if (Env("ZEL_MY_HOST").empty()) GTEST_SKIP() << "ZEL_MY_* not set (run scripts/mariadb-test-server.sh start)";
    // Declared before the layer's server, so it is destroyed after it: the connection is given up
    // before the folder of the database goes.
    PrivateMariaDb own;
    std::string error;
    ASSERT_TRUE(own.Start(error)) << error;
    BrnSqlServer server;
    long mustReport = 1;
    ASSERT_EQ(server.Initialize(&mustReport, ""), BRN_INIT_READY);
    const std::string user = Env("ZEL_MY_USER"), pw = Env("ZEL_MY_PASSWORD");
    ASSERT_EQ(server.AttachDirect("S", own.Connect().c_str(), user.c_str(), pw.c_str(), "OD", 0, 0, nullptr, nullptr),
              BRN_OK)
        << BrnTestExplain(server);
    // A million rows that the server hands out a few at a time, for half an
    // hour: the server is stopped while they come.
    BrnRequest req(&server);
    req.Initialize(0);
    // Sleeping 0.002 seconds for each of a million rows makes 2000 seconds, about 33 minutes, so
    // the statement cannot finish within the test.
    req.SetSqlText("{SELECT seq, SLEEP(0.002) AS pause FROM seq_1_to_1000000}");
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server);
    req.Initialize(1);
    ASSERT_EQ(server.DeclareCursor(req, 0, 0, 0), 0);
    ASSERT_EQ(server.OpenAsyncCursor(req, FALSE), 0) << BrnTestExplain(server);
    // Long enough for rows to be on their way, some hundreds of them at this pace.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // ASSERT, as stopping the server shows nothing if the open has already ended.
    ASSERT_EQ(server.OpenResult(req), BRN_RUNNING) << "the rows came before the server stopped";
    own.Stop();
    int rc = BRN_RUNNING;
    // Bounds the wait, so that an open which never notices the loss fails the test instead of
    // hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Takes the status first and looks at the time after it. If the minute runs out, rc is still
    // BRN_RUNNING and the check below fails with that value.
    while ((rc = server.OpenResult(req)) == BRN_RUNNING && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Taken at once, before the fetch and the next request use the same server object.
    const std::string explain = BrnTestExplain(server);
    EXPECT_EQ(rc, BRN_ERR_CONNECTION_LOST) << explain;
    // 08S01 is the ODBC state for a broken communication link.
    EXPECT_NE(explain.find("SQLSTATE 08S01"), std::string::npos) << explain;
    // Nothing of the run reads as done: no rows, and a fetch fails.
    int failure = 0;
    // The reason for the failure variable: an empty result alone could also be a statement that
    // found no rows.
    EXPECT_TRUE(BrnTestFetchAll(server, req, &failure).empty());
    EXPECT_NE(failure, 0);
    // The next statement is told the connection is gone.
    BrnRequest next(&server);
    next.Initialize(0);
    next.SetSqlText("SELECT 1 AS one");
    const int nextRc = next.PrepareRequest() == 1 ? BrnTestOpen(server, next) : server.GetLastStatus();
    EXPECT_EQ(nextRc, BRN_ERR_CONNECTION_LOST) << BrnTestExplain(server);
}

TEST(BrnOdbcMariaDbLogon, ADataSourceNameAndARefusedLogon) {
    if (Env("ZEL_MY_DSN").empty()) GTEST_SKIP() << "ZEL_MY_* not set (run scripts/mariadb-test-server.sh start)";
    BrnSqlServer server;
    long mustReport = 1;
    ASSERT_EQ(server.Initialize(&mustReport, ""), BRN_INIT_READY);
    const std::string dsn = Env("ZEL_MY_DSN"), user = Env("ZEL_MY_USER"), pw = Env("ZEL_MY_PASSWORD");
    // Gives a bare data source name where the other tests give a full connection string, so the
    // driver and the address come from the ODBC configuration.
    ASSERT_EQ(server.AttachDirect("S", dsn.c_str(), user.c_str(), pw.c_str(), "OD", 0, 0, nullptr, nullptr), BRN_OK)
        << BrnTestExplain(server);
    EXPECT_EQ(server.GetDialect()->engine, BrnEngine::MariaDb);
    // The same source and user with another password, so that the logon is the one thing that can
    // be refused.
    EXPECT_EQ(server.AttachDirect("S", dsn.c_str(), user.c_str(), "wrong", "OD", 0, 0, nullptr, nullptr), BRN_ERR_LOGIN);
    // Read before the next attach, which reports an error of its own.
    const std::string explain = BrnTestExplain(server);
    EXPECT_NE(explain.find("login was refused"), std::string::npos) << explain;
    // The password used is the word "wrong" itself, so the explanation must not hold that word in
    // any sense.
    EXPECT_EQ(explain.find("wrong"), std::string::npos) << "the password is never shown";
    // A source that is not configured has a status of its own, apart from a refused logon.
    EXPECT_EQ(server.AttachDirect("S", "no-such-source", user.c_str(), pw.c_str(), "OD", 0, 0, nullptr, nullptr),
              BRN_ERR_DATABASE_NOT_FOUND)
        << BrnTestExplain(server);
}

// The levels an engine without a notation of its own answers come from its
// driver: asked of the MariaDB and PostgreSQL drivers, the schemas are those
// the engines' own catalog readers answer. Both drivers call the database a
// catalog, which the engines' own readers leave out (they list the
// connection's database only).
TEST(BrnOdbcDriverFeatures, TheLevelsOfNamesComeFromTheDriver) {
    // One driver to ask, with the answers expected from it: 1 where names have that level and 0
    // where they do not. MariaDB has catalogs but no schemas, PostgreSQL has both.
    struct Road { const char* name; std::string connect, user, password; signed char catalogs, schemas; };
    std::vector<Road> roads;
    // Each driver is added only if its server is there, so one server is enough for the test to
    // run; it is skipped when neither is.
    if (!Env("ZEL_MY_HOST").empty())
        roads.push_back({"MariaDB", BrnTestMariaDbConnect(Env("ZEL_MY_DB")), Env("ZEL_MY_USER"), Env("ZEL_MY_PASSWORD"), 1, 0});
    if (BrnTestDb::PgAvailable() && !BrnTestPgOdbcConnect().empty())
        roads.push_back({"PostgreSQL", BrnTestPgOdbcConnect(), Env("ZEL_PG_USER"), Env("ZEL_PG_PASSWORD"), 1, 1});
    if (roads.empty()) GTEST_SKIP() << "no test server is set (scripts/mariadb-test-server.sh, scripts/pg-test-server.sh)";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        BrnBackendError err;
        // Opens the connection below the layer, without a BrnSqlServer, because the question goes
        // to the driver itself.
        auto conn = BrnOpenOdbc(road.connect, road.user, road.password, err);
        ASSERT_NE(conn, nullptr) << (err.lines.empty() ? "" : err.lines.front());
        EXPECT_EQ(conn->DriverFeature(BRN_META_CATALOGS), road.catalogs);
        EXPECT_EQ(conn->DriverFeature(BRN_META_SCHEMAS), road.schemas);
        // For views both drivers answer -1, a value apart from the 0 and 1 of the levels.
        EXPECT_EQ(conn->DriverFeature(BRN_META_VIEWS), -1);
        const BrnDialect* dialect = BrnFindOdbcDialect(conn->DbmsName());
        ASSERT_NE(dialect, nullptr);
        // Compares the driver's word with the engine's dialect for schemas alone, since the two
        // differ on catalogs.
        EXPECT_EQ(dialect->Feature(BRN_META_SCHEMAS), road.schemas);
    }
}

TEST(BrnOdbcPostgres, PsqlOdbcTakesThePostgresNotation) {
    if (!Env("ZEL_PG_START_FAILED").empty()) FAIL() << "the PostgreSQL test server did not start";
    const std::string connect = BrnTestPgOdbcConnect();
    if (connect.empty() || !BrnTestDb::PgAvailable()) GTEST_SKIP() << "the PostgreSQL test server or ODBCSYSINI is not set";
    BrnSqlServer server;
    long mustReport = 1;
    ASSERT_EQ(server.Initialize(&mustReport, ""), BRN_INIT_READY);
    const std::string user = Env("ZEL_PG_USER"), pw = Env("ZEL_PG_PASSWORD");
    ASSERT_EQ(server.AttachDirect("S", connect.c_str(), user.c_str(), pw.c_str(), "OD", 0, 0, nullptr, nullptr), BRN_OK)
        << BrnTestExplain(server);
    // The statement below uses the notation's date arithmetic, which the general ODBC dialect
    // would refuse, so the test ends here if the engine was not recognised.
    ASSERT_EQ(server.GetDialect()->engine, BrnEngine::Postgres);
    BrnRequest req(&server);
    req.Initialize(0);
    // The series gives 1, 2 and 3, and :P1 = 2 keeps 2 and 3, with 4 and 6 as their doubles. Two
    // days after 2021-02-03 is 2021-02-05, and it must come back as a date without a time.
    req.SetSqlText("SELECT x, x * 2 AS y, DATE '2021-02-03' + INTERVAL '2' AS d FROM generate_series(1, 3) AS g(x) "
                   "WHERE x >= :P1 ORDER BY x");
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server);
    req.InitializeParmVar(0, "2");
    ASSERT_EQ(BrnTestOpen(server, req), BRN_OK) << BrnTestExplain(server);
    std::vector<std::vector<std::string>> got;
    for (const auto& row : BrnTestFetchAll(server, req)) got.push_back(BrnTestRowTexts(req, row));
    EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"2", "4", "2021-02-05"}, {"3", "6", "2021-02-05"}}));
}

// A SQLite file attached natively ("SL") and through the SQLite ODBC driver
// ("OD"): the driver's engine has no notation here, so its catalog comes
// from the driver's catalog functions.
class BrnOdbcSqliteCatalog : public ::testing::Test {
protected:
    // Writes the file with SQLite itself, so that neither of the two ways of reading it has had a
    // hand in its making, and then attaches both servers to it.
    void SetUp() override {
        if (!Env("ZEL_MY_START_FAILED").empty()) FAIL() << "the MariaDB test server (and the test odbcinst.ini) did not start";
        if (!BrnTestDb::SqliteOdbcAvailable()) GTEST_SKIP() << "ODBCSYSINI not set (run scripts/mariadb-test-server.sh start)";
        folder_ = (std::filesystem::temp_directory_path() / ("brn-odbc-cat-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder_);
        file_ = folder_ + "/shop.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db,
            "CREATE TABLE regions (code CHAR(2) NOT NULL PRIMARY KEY, name VARCHAR(40));"
            "CREATE TABLE customers (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL, "
            "  code CHAR(2) REFERENCES regions (code), born DATE, credit NUMERIC(9,2), score DOUBLE);"
            "CREATE TABLE orders (id INTEGER NOT NULL PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers (id), "
            "  placed TIMESTAMP, note VARCHAR(200));"
            "CREATE TABLE order_lines (id INTEGER NOT NULL REFERENCES orders (id), line SMALLINT NOT NULL, "
            "  sku VARCHAR(12), PRIMARY KEY (id, line));"
            "CREATE UNIQUE INDEX lines_by_sku ON order_lines (sku, id);"
            "CREATE INDEX orders_by_customer ON orders (customer_id);"
            "CREATE VIEW big_orders AS SELECT id, customer_id FROM orders;"
            // Names that are patterns and SQL where they would be spliced in.
            "CREATE TABLE \"a_b\" (x INTEGER PRIMARY KEY);"
            "CREATE TABLE \"axb\" (y INTEGER, z INTEGER);"
            "CREATE TABLE \"it's\" (q INTEGER);",
            nullptr, nullptr, &error);
        // The message belongs to SQLite and is copied before it is freed. The file is closed
        // before the result is checked, so the handle is given back also when a statement failed.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
        long mustReport = 1;
        for (BrnSqlServer* server : {&native_, &driver_}) ASSERT_EQ(server->Initialize(&mustReport, ""), BRN_INIT_READY);
        ASSERT_EQ(native_.AttachDirect("Shop", file_.c_str(), "", "", "SL", 0, 0, nullptr, nullptr), BRN_OK)
            << BrnTestExplain(native_);
        // Points at the same file as the native server, so any difference in the answers comes
        // from the way it is read.
        const std::string connect = BrnTestSqliteOdbcConnect(file_);
        ASSERT_EQ(driver_.AttachDirect("Shop", connect.c_str(), "", "", "OD", 0, 0, nullptr, nullptr), BRN_OK)
            << "is the SQLite ODBC driver (libsqliteodbc) registered in $ODBCSYSINI/odbcinst.ini? "
            << BrnTestExplain(driver_);
    }
    // Both servers let go of the file before the folder is removed. The next test finds no folder
    // and builds its own under the same name.
    void TearDown() override {
        native_.Terminate();
        driver_.Terminate();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    enum class Kind { Tables, Columns, Indexes };
    // The rows of a catalog request as texts; the status of a refusal.
    std::vector<std::vector<std::string>> Catalog(BrnSqlServer& server, Kind kind, const char* names,
                                                  DWORD flags = 0x3E) {
        BrnRequest req(&server);
        // flags counts for tables only; columns and indexes are asked with a list of several
        // names.
        const int rc = kind == Kind::Tables    ? BrnMetaData::brnsqlTables(server, req, nullptr, nullptr, names, flags)
                       : kind == Kind::Columns ? BrnMetaData::brnsqlColumns(server, req, nullptr, nullptr, names, BRN_NAMES_SEVERAL)
                                               : BrnMetaData::brnsqlIndexes(server, req, nullptr, nullptr, names, BRN_NAMES_SEVERAL);
        std::vector<std::vector<std::string>> out;
        // The open is tried only if the catalog call succeeded. Either failure is recorded as a
        // test failure, so a caller that expects no rows does not take a refusal for an empty
        // answer.
        if (rc != BRN_OK || BrnTestOpen(server, req) != BRN_OK) {
            ADD_FAILURE() << BrnTestExplain(server);
            return out;
        }
        for (const auto& row : BrnTestFetchAll(server, req)) out.push_back(BrnTestRowTexts(req, row));
        return out;
    }
    // Columns without their types, which each road has from its own
    // description of the declared types.
    std::vector<std::vector<std::string>> Columns(BrnSqlServer& server, const char* names) {
        auto rows = Catalog(server, Kind::Columns, names);
        // Takes out the fields at 2 and 3, the type code and the declared type, which leaves
        // table, column, place and whether NULL is allowed. A row of another length is left as it
        // is and shows up in the comparison.
        for (auto& row : rows)
            if (row.size() == 6) row.erase(row.begin() + 2, row.begin() + 4);
        return rows;
    }
    // Index rows without the index's name (the driver names a key without
    // an index of its own its way).
    std::vector<std::vector<std::string>> Keys(BrnSqlServer& server, const char* names) {
        auto rows = Catalog(server, Kind::Indexes, names);
        for (auto& row : rows)
            if (row.size() == 6) row.erase(row.begin() + 1);
        // Sorting is needed once the index's name is gone: rows that were in order by that name
        // may stand differently for the two servers.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::string folder_, file_;
    // Two views of one file: native_ is the yardstick and driver_ the one under test.
    BrnSqlServer native_, driver_;
};

TEST_F(BrnOdbcSqliteCatalog, TablesColumnsAndKeysComeFromTheDriverAsTheFileHoldsThem) {
    // Checked first, because with an engine the layer has a notation for, the answers would not
    // have to come from the driver's catalog functions.
    ASSERT_EQ(driver_.GetDialect()->engine, BrnEngine::Odbc);
    using Rows = std::vector<std::vector<std::string>>;
    const std::string table = std::to_string(BRN_TABLE_TYPE_TABLE), view = std::to_string(BRN_TABLE_TYPE_VIEW);
    const Rows tables = Catalog(driver_, Kind::Tables, "'%'");
    // SQLite files have no catalog or schema to name here, so the first two fields are null.
    // Written out in full as well as compared with the native answer below, so that a mistake
    // shared by both would show.
    EXPECT_EQ(tables, (Rows{{"NULL", "NULL", "a_b", table}, {"NULL", "NULL", "axb", table},
                            {"NULL", "NULL", "big_orders", view}, {"NULL", "NULL", "customers", table},
                            {"NULL", "NULL", "it's", table}, {"NULL", "NULL", "order_lines", table},
                            {"NULL", "NULL", "orders", table}, {"NULL", "NULL", "regions", table}}));
    EXPECT_EQ(tables, Catalog(native_, Kind::Tables, "'%'"));
    // Patterns, and the kinds asked for.
    EXPECT_EQ(Catalog(driver_, Kind::Tables, "'order%','reg_ons'"), Catalog(native_, Kind::Tables, "'order%','reg_ons'"));
    // The flags narrow the kinds: the same pattern now gives the one view.
    EXPECT_EQ(Catalog(driver_, Kind::Tables, "'%'", BRN_TABLES_VIEWS), (Rows{{"NULL", "NULL", "big_orders", view}}));

    // Each column with its declared type, the type as the driver describes
    // it (this one describes CHAR as VARCHAR and NUMERIC as DOUBLE), its
    // place and whether it takes NULL.
    auto type = [](int code) { return std::to_string(code); };
    // Tables come in the order of their names and columns in the order of the declaration. The
    // last field is 0 for columns declared NOT NULL; id and line of order_lines are both part of
    // its key.
    EXPECT_EQ(Catalog(driver_, Kind::Columns, "'customers','order_lines'"),
              (Rows{{"customers", "id", type(BRN_TYPE_INTEGER), "INTEGER", "1", "0"},
                    {"customers", "name", type(BRN_TYPE_VARCHAR), "VARCHAR(40)", "2", "0"},
                    {"customers", "code", type(BRN_TYPE_VARCHAR), "CHAR(2)", "3", "1"},
                    {"customers", "born", type(BRN_TYPE_DATE), "DATE", "4", "1"},
                    {"customers", "credit", type(BRN_TYPE_DOUBLE), "NUMERIC(9,2)", "5", "1"},
                    {"customers", "score", type(BRN_TYPE_DOUBLE), "DOUBLE", "6", "1"},
                    {"order_lines", "id", type(BRN_TYPE_INTEGER), "INTEGER", "1", "0"},
                    {"order_lines", "line", type(BRN_TYPE_SMALLINT), "SMALLINT", "2", "0"},
                    {"order_lines", "sku", type(BRN_TYPE_VARCHAR), "VARCHAR(12)", "3", "1"}}));
    const char* some = "'orders','big_orders','regions'";
    EXPECT_EQ(Columns(driver_, some), Columns(native_, some));

    // The primary keys (an integer one is the row's own number, without an
    // index of its own), unique and other indexes, as the file read
    // natively lists them.
    const char* keyed = "'customers','order_lines','orders','regions','big_orders'";
    const Rows keys = Keys(driver_, keyed);
    EXPECT_EQ(keys, Keys(native_, keyed));
    // Fields are table, 0 for unique, place in the index, 1 for the primary key, and column.
    // order_lines has two unique indexes of two columns, (id, line) and (sku, id), which gives
    // four rows, mixed by the sorting. The 1 in second place marks the plain index on customer_id.
    // The view was asked for too and adds nothing.
    EXPECT_EQ(keys, (Rows{{"customers", "0", "1", "1", "id"}, {"order_lines", "0", "1", "0", "sku"},
                          {"order_lines", "0", "1", "1", "id"}, {"order_lines", "0", "2", "0", "id"},
                          {"order_lines", "0", "2", "1", "line"}, {"orders", "0", "1", "1", "id"},
                          {"orders", "1", "1", "0", "customer_id"}, {"regions", "0", "1", "1", "code"}}));
}

TEST_F(BrnOdbcSqliteCatalog, NamesAreArgumentsAndPatternCharactersMatchThemselves) {
    using Rows = std::vector<std::vector<std::string>>;
    // "a_b" as a table name is no pattern: "axb" stays out.
    EXPECT_EQ(Columns(driver_, "a_b"), (Rows{{"a_b", "x", "1", "1"}}));
    EXPECT_EQ(Columns(driver_, "'it''s'"), (Rows{{"it's", "q", "1", "1"}}));
    // Read as one name with quotes in it, which no table has; the condition inside it must never
    // run.
    EXPECT_TRUE(Columns(driver_, "'x'' OR ''1''=''1'").empty());
    EXPECT_EQ(Columns(driver_, "'a_b','a_b'"), Columns(native_, "'a_b','a_b'")) << "a name given twice is read once";
    EXPECT_EQ(Keys(driver_, "a_b"), (Rows{{"a_b", "0", "1", "1", "x"}}));
    // The table axb has no key, so a row here could only come from a_b or another table.
    EXPECT_TRUE(Keys(driver_, "axb").empty());
    // The layer's patterns know no escape: the driver's is a plain character.
    EXPECT_TRUE(Catalog(driver_, Kind::Tables, "'a\\_b'").empty());
    // In the file's terms the pattern is an a, a backslash, any one character and a b. No table
    // has a backslash in its name, so the native server finds none either.
    EXPECT_TRUE(Catalog(native_, Kind::Tables, "'a\\_b'").empty());
}

// Reading the catalog and translating queries are separate abilities: the server that answers the
// tests above still turns down a simple select.
TEST_F(BrnOdbcSqliteCatalog, AQueryOfTheNotationIsStillRefusedAsNotTranslated) {
    BrnRequest req(&driver_);
    req.Initialize(0);
    req.SetSqlText("SELECT id FROM customers");
    EXPECT_EQ(req.PrepareRequest(), 0);
    // The status tells a statement that the layer cannot translate for this engine from one that
    // it cannot read, which is BRN_ERR_SQL.
    EXPECT_EQ(driver_.GetLastStatus(), BRN_ERR_NOT_SUPPORTED);
    EXPECT_NE(BrnTestExplain(driver_).find("not translated"), std::string::npos) << BrnTestExplain(driver_);
}

}  // namespace
