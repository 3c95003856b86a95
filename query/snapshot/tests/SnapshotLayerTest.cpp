// A snapshot file the table writes is read by the database layer as the
// table QSS."path": on SQLite through its virtual table, on PostgreSQL
// through a temporary table, joined there with a table of the sample
// database. The expected rows come from the values written and the sample
// data.
#include "query/snapshot/AtLocalSnapShotTable.h"

#include "AtQCol.h"
#include "BrnTypes.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Runs each test once per engine named by the parameter, with a sample database, an attached
// server and a scratch folder of its own.
class SnapshotLayerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // With this variable set, the PostgreSQL runs fail instead of being skipped, so a server
        // that should have started is not passed over in silence.
        if (std::getenv("ZEL_PG_START_FAILED") && std::string(GetParam()) == "PostgreSQL")
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        std::string why;
        if (!m_db.Create(GetParam(), why)) {
            // Only a missing PostgreSQL server is a reason to skip; a database that cannot be
            // created on SQLite, or on a server that is there, is a failure.
            if (std::string(GetParam()) == "PostgreSQL" && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        long mustReport = 1;
        ASSERT_EQ(m_server.Initialize(&mustReport, ""), BRN_INIT_READY);
        ASSERT_EQ(m_server.AttachDirect("Snapshots", m_db.connect.c_str(), m_db.user.c_str(), m_db.password.c_str(),
                                        m_db.code.c_str(), 0, 0, nullptr, nullptr),
                  BRN_OK)
            << BrnTestExplain(m_server);
        // The process id and the engine name keep runs that go on at the same time out of each
        // other's files.
        m_folder = (std::filesystem::temp_directory_path() / ("snaplayer-" + std::to_string(::getpid()) + "-" +
                                                               std::string(GetParam())))
                       .string();
        std::filesystem::create_directories(m_folder);
    }
    // GoogleTest calls this even when SetUp failed or skipped, hence the test for a folder name
    // that was never set. The server lets go of the database before the database is destroyed.
    void TearDown() override {
        m_server.Terminate();
        m_db.Destroy();
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }

    // Prepares, opens and fetches to the end, and gives each row as texts, a null as "NULL". The
    // checks are EXPECT ones because the fatal ASSERT forms cannot be used in a function that
    // returns a value; a failed step is reported and the run goes on.
    std::vector<std::vector<std::string>> Select(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        BrnRequest request(&m_server);
        request.Initialize(0);
        request.SetSqlText(sql.c_str());
        EXPECT_EQ(request.PrepareRequest(), 1) << BrnTestExplain(m_server);
        EXPECT_EQ(BrnTestOpen(m_server, request), BRN_OK) << BrnTestExplain(m_server);
        int failure = 0;
        for (const auto& row : BrnTestFetchAll(m_server, request, &failure)) rows.push_back(BrnTestRowTexts(request, row));
        EXPECT_EQ(failure, 0) << BrnTestExplain(m_server);
        return rows;
    }

    // A snapshot of region codes, years and amounts written by the table
    // (three rows; the second amount null).
    std::string WriteRegionSnapshot(const char* lpszName) {
        CObList columns;
        auto* pRegion = new AtQCol(BRN_TYPE_CHAR, "REGION", 2);
        auto* pYear = new AtQCol(BRN_TYPE_INTEGER, "YR", 4);
        auto* pAmount = new AtQCol(BRN_TYPE_DOUBLE, "AMT", 8);
        // Only AMT may be null, which is why a row below ends in a single null flag.
        pAmount->SetNullableOverride(TRUE);
        columns.AddTail(pRegion);
        columns.AddTail(pYear);
        columns.AddTail(pAmount);
        const std::string path = m_folder + "/" + lpszName;
        AtLocalSnapShotTable table(path.c_str(), nullptr, "");
        // The table object dies when this function returns, but the tests query the file
        // afterwards.
        table.KeepFile();
        EXPECT_TRUE(table.WriteHeader(&columns, nullptr, TRUE, FALSE));
        auto row = [&](const char* lpszRegion, LONG nYear, const double* pAmount) {
            // The row is packed without gaps: region in bytes 0 to 1, year in 2 to 5, amount in 6
            // to 13, null flag in 14. memcpy is needed because the year and the amount lie at
            // unaligned offsets. For the SW row the amount bytes stay zero and byte 14 is 1.
            std::vector<BYTE> bytes(2 + 4 + 8 + 1, 0);
            std::memcpy(bytes.data(), lpszRegion, 2);
            std::memcpy(bytes.data() + 2, &nYear, 4);
            if (pAmount != nullptr) std::memcpy(bytes.data() + 6, pAmount, 8);
            bytes[14] = pAmount == nullptr ? 1 : 0;
            EXPECT_TRUE(table.WriteBytes(bytes.data(), static_cast<UINT>(bytes.size())));
        };
        // Both amounts are exact in binary, so their texts can be compared without rounding.
        const double a = 10.5, c = 7.25;
        row("NE", 2020, &a);
        row("SW", 2021, nullptr);
        row("PC", 2020, &c);
        // Closed before the file is read by a query and before the columns given to WriteHeader
        // are deleted.
        EXPECT_TRUE(table.Close(FALSE));
        while (!columns.IsEmpty()) delete columns.RemoveHead();
        return path;
    }

    BrnTestDb m_db;
    BrnSqlServer m_server;
    std::string m_folder;
};

// The rows are written as NE, SW, PC and expected as NE, PC, SW, so the result also shows that the
// engine sorted them.
TEST_P(SnapshotLayerTest, SnapshotReadsAsATable) {
    const std::string path = WriteRegionSnapshot("regions.zst");
    const auto rows = Select("SELECT T1.\"REGION\" AS c1,T1.\"YR\" AS c2,T1.\"AMT\" AS c3 FROM QSS.\"" + path +
                             "\" T1 ORDER BY c1 ASC");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"NE", "2020", "10.5"}, {"PC", "2020", "7.25"}, {"SW", "2021", "NULL"}}));
}

// One statement reads the file and a database table together; the null amount must survive the
// join on the region code.
TEST_P(SnapshotLayerTest, SnapshotJoinsADatabaseTable) {
    const std::string path = WriteRegionSnapshot("join.zst");
    const auto rows = Select("SELECT T2.region_name AS c1,T1.\"AMT\" AS c2 FROM QSS.\"" + path +
                             "\" T1, regions T2 WHERE (T1.\"REGION\" = T2.region_code) ORDER BY c1 ASC");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"North East", "10.5"}, {"Pacific", "7.25"}, {"South West", "NULL"}}));
}

// The name holds both SQL quote characters, and a double quote would end the quoted table name
// early. The FROM text therefore comes from GetSqlTableText instead of being put together by hand
// as in the other tests.
TEST_P(SnapshotLayerTest, FileNameWithAQuoteStillReads) {
    const std::string path = WriteRegionSnapshot("it's \"q\".zst");
    AtLocalSnapShotTable table(path.c_str(), nullptr, "");
    table.KeepFile();
    CString text;
    table.GetSqlTableText(text);
    const auto rows = Select("SELECT T1.\"YR\" AS c1 FROM " + std::string(text.Str()) + " T1 WHERE (T1.\"REGION\" = 'SW')");
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"2021"}}));
}

// The engine's name becomes the suffix of the test name, which GoogleTest limits to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, SnapshotLayerTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
