// A catalog whose database is PostgreSQL: the class's stored database logon
// signs on, and a query runs on the session's connection. Skipped when no
// PostgreSQL test server is set up (ZEL_PG_* from scripts/pg-test-server.sh).
#include "SessionTestSupport.h"

#include <cstdlib>

#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "data/sql/SqlEnvironment.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace apptest {
namespace {

class PostgresSessionTest : public CatalogSessionTest {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)";
        std::string why;
        ASSERT_TRUE(m_pg.Create("PostgreSQL", why)) << why;
    }
    void TearDown() override {
        m_session.reset();
        m_pg.Destroy();
        CatalogSessionTest::TearDown();
    }

    BrnTestDb m_pg;
};

TEST_F(PostgresSessionTest, TheStoredLogonSignsOnAndAQueryRunsOnTheSession) {
    const std::string path = MakePostgresCatalog("postgres.zmc", m_pg, m_pg.password);
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword, true));
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    ASSERT_TRUE(m_session->IsDatabaseConnected());
    SqlEnvironmentHandle env = GetSqlEnvironment();
    ASSERT_FALSE(env.IsEmpty());
    ASSERT_TRUE(env->IsDatabaseAttached());

    BrnSqlServer& server = env->GetServer();
    BrnRequest request(&server);
    request.Initialize(0);
    request.SetSqlText("SELECT region_name FROM regions WHERE region_code = 'PC'");
    ASSERT_EQ(request.PrepareRequest(), 1) << BrnTestExplain(server);
    ASSERT_EQ(BrnTestOpen(server, request), BRN_OK) << BrnTestExplain(server);
    const auto rows = BrnTestFetchAll(server, request);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(BrnTestRowTexts(request, rows[0]), std::vector<std::string>{"Pacific"});
    EXPECT_EQ(EverythingShown().find(m_pg.password), std::string::npos);
}

TEST_F(PostgresSessionTest, AWrongStoredLogonIsRefusedAndClosesTheCatalog) {
    const std::string path = MakePostgresCatalog("postgres.zmc", m_pg, "not-the-password");
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword, true));
    EXPECT_FALSE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_FALSE(m_session->IsCatalogOpen());
    EXPECT_FALSE(m_session->IsDatabaseConnected());
    EXPECT_EQ(EverythingShown().find("not-the-password"), std::string::npos);
}

}  // namespace
}  // namespace apptest
