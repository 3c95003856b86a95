// The main job's query (samples/SampleQuery.h) run end to end on SQLite and
// on PostgreSQL: built from the sample catalog's items, its order-year
// prompt answered through the query's asking step and bound to the statement's
// marker, the rows fetched and read through the query's columns. They equal
// a plain grouped statement over the same data on the same engine, and on
// PostgreSQL also the plain statement's rows on SQLite.
#include "SampleQueryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "PromptLayer.h"
#include "SampleQuery.h"
#include "ZelSupport.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "data/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"

using namespace sqlq;

namespace {

// The engines give the values as texts of their own: the query's rows
// compared with a plain statement's through the samples' comparison.
::testing::AssertionResult Same(const std::vector<std::vector<std::string>>& got, const EngineRows& want) {
    // The plain rows' missing values are "NULL", the query's empty texts.
    EngineRows plain = want;
    for (auto& row : plain)
        for (auto& value : row)
            if (value == "NULL") value.clear();
    std::string why;
    if (SameRows(got, plain, why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

class SampleRevenueQuery : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        if (HasFatalFailure()) return;
        bool bSkipped = false;
        if (!m_oracle.Attach(GetParam(), bSkipped)) {
            if (bSkipped) GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
            FAIL() << "the plain engine could not be attached";
        }
        std::string why;
        ASSERT_TRUE(m_db.Create(GetParam(), why)) << why;
        m_cache = (std::filesystem::temp_directory_path() / ("zel-qrevenue-" + std::to_string(getpid()))).string();
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        m_env = GetSqlEnvironment();
        ASSERT_FALSE(m_env.IsEmpty());
        int nCode = 0;
        const ConnectInfo definition("Sample", m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "");
        ASSERT_TRUE(m_env->Connect(nullptr, definition, m_db.user.c_str(), m_db.password.c_str(), &nCode));
        m_env->SetDatabaseAttached(TRUE);
        m_previousFactory = SetQueryRunResourceFactory(&CreateQueryResource);
        InstallPromptLayer();
        m_app.SetInteractive(FALSE);
    }
    void TearDown() override {
        SetQueryRunResourceFactory(m_previousFactory);
        m_env = SqlEnvironmentHandle();
        DestroySqlEnvironment();
        if (!m_cache.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_cache, ec);
            unsetenv("XDG_CACHE_HOME");
        }
        m_db.Destroy();
        SampleQueryTest::TearDown();
    }
    static std::string Errors(AtQuery& query) {
        std::string text;
        CObList& errors = query.GetErrorList();
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
            const auto* pError = static_cast<const QueryExeError*>(errors.GetNext(pos));
            text += std::to_string(pError->GetCodeValue()) + " " + static_cast<const char*>(pError->MessageText()) + "\n";
        }
        return text;
    }

    BrnTestDb m_db;
    SampleEngine m_oracle;
    SqlEnvironmentHandle m_env;
    QueryRunResourceFactory m_previousFactory = nullptr;
    std::string m_cache;
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

TEST_P(SampleRevenueQuery, RowsEqualThePlainGroupedStatement) {
    AtPowerQuery query;
    std::string why;
    ASSERT_TRUE(BuildRevenueQuery(m_catalog, query, why)) << why;
    ASSERT_TRUE(AnswerSampleQuery(query, {"2021"}, why)) << why;
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << Errors(query) << "\n" << Sql(query);
    // The answer travels as the value of the statement's one marker.
    EXPECT_EQ(query.GetStatementMarkers().size(), 1u);
    const SampleTable table = FetchedTable(query);
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"Region Name", "Line Name", "Revenue", "Orders", "Region Revenue"}));
    const EngineRows want = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(want.size(), 3u);
    EXPECT_TRUE(Same(table.rows, want)) << Sql(query);
    if (m_oracle.IsPg()) {
        SampleEngine sqlite;
        bool bSkipped = false;
        ASSERT_TRUE(sqlite.Attach("SQLite", bSkipped));
        EXPECT_TRUE(Same(table.rows, sqlite.Rows(PlainRevenueSql(2021))));
    }

    // Another answer, another year's rows; an answer that is no year is
    // refused before anything runs.
    ASSERT_TRUE(AnswerSampleQuery(query, {"2020"}, why)) << why;
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << Errors(query);
    EXPECT_TRUE(Same(FetchedTable(query).rows, m_oracle.Rows(PlainRevenueSql(2020))));
    EXPECT_FALSE(AnswerSampleQuery(query, {"1 or 1=1"}, why));
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleRevenueQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
