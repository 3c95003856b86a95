// A catalog whose database is PostgreSQL: the class's stored database logon
// signs on, and a query runs on the session's connection. Skipped when no
// PostgreSQL test server is set up (ZEL_PG_* from scripts/pg-test-server.sh).
#include "SessionTestSupport.h"

#include <cstdlib>

#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtMeta.h"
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

    // The class catalog over the PostgreSQL copy of the sample database;
    // Analyst signs on with the stored logon (user id, password).
    std::string MakePostgresCatalog(const std::string& storedPassword) {
        const std::string path = MakeClassCatalog("postgres.zmc");
        CatFile file;
        EXPECT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&file);
        AtDBase* pDatabase = file.GetRoot()->GetDatabase();
        EXPECT_NE(pDatabase, nullptr);
        if (pDatabase == nullptr) return path;
        // "^" asks for the user id, "^?" for the password.
        pDatabase->SetDefinitionStrings("Sample", m_pg.connect.c_str(), "", m_pg.code.c_str(), "^ ^?");
        AtDbLogIn& logon = file.GetCatalogAdmin()->FindUserProfile("Analyst")->GetDbLogIn();
        logon.SetUseOwnLogon(FALSE);
        EXPECT_TRUE(logon.SetValue(IDS_LOGON_KEY_USER, m_pg.user.c_str()));
        EXPECT_TRUE(logon.SetValue(IDS_LOGON_KEY_PASSWORD, storedPassword.c_str()));
        EXPECT_TRUE(file.Save());
        file.Close();
        return path;
    }

    BrnTestDb m_pg;
};

TEST_F(PostgresSessionTest, TheStoredLogonSignsOnAndAQueryRunsOnTheSession) {
    const std::string path = MakePostgresCatalog(m_pg.password);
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
    const std::string path = MakePostgresCatalog("not-the-password");
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword, true));
    EXPECT_FALSE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_FALSE(m_session->IsCatalogOpen());
    EXPECT_FALSE(m_session->IsDatabaseConnected());
    EXPECT_EQ(EverythingShown().find("not-the-password"), std::string::npos);
}

}  // namespace
}  // namespace apptest
