// A catalog whose database is PostgreSQL: the class's stored database logon
// signs on, and a query runs on the session's connection. Skipped when no
// PostgreSQL test server is set up (ZEL_PG_* from scripts/pg-test-server.sh).
#include "SessionTestSupport.h"

#include <cstdlib>

#include "ZelSiteKey.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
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
    // The catalog's database reached through the connection text, asking
    // at sign-on what the security text says.
    void SetDatabaseDefinition(const std::string& path, const std::string& connect, const char* lpszSecurity) {
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&file);
        AtDBase* pDatabase = file.GetRoot()->GetDatabase();
        ASSERT_NE(pDatabase, nullptr);
        pDatabase->SetDefinitionStrings("Sample", connect.c_str(), "", m_pg.code.c_str(), lpszSecurity);
        ASSERT_TRUE(file.Save());
        file.Close();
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

// The database password typed in the logon dialog is what signs on: the
// class keeps no logon of its own (neither PGPASSWORD nor ~/.pgpass hold
// one for the test server), with the user id typed too or in the
// connection text.
TEST_F(PostgresSessionTest, TheDatabasePasswordTypedAtLogonSignsOn) {
    struct Case {
        const char* lpszSecurity;
        bool bUserInConnectText;
    };
    for (const Case& c : {Case{"^ ^?", false}, Case{"^?", true}}) {
        SCOPED_TRACE(c.lpszSecurity);
        m_session = std::make_unique<CatalogSession>(m_ui, m_documents);
        const std::string path = MakeClassCatalog(std::string("typed") + (c.bUserInConnectText ? "1" : "2") + ".zmc");
        SetDatabaseDefinition(path, c.bUserInConnectText ? m_pg.connect + " user=" + m_pg.user : m_pg.connect,
                              c.lpszSecurity);
        if (HasFatalFailure()) return;
        LogonDialogAnswer answer = Logon("Analyst", kAnalystPassword, true);
        if (!c.bUserInConnectText) answer.databaseUserId = m_pg.user;
        answer.databasePassword = m_pg.password;
        m_ui.logonAnswers.push_back(answer);
        ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
        EXPECT_TRUE(m_session->IsDatabaseConnected());
        EXPECT_EQ(EverythingShown().find(m_pg.password), std::string::npos);
        m_session->CloseCatalog(FALSE);
    }
}

// A catalog made by another user (its database's security text sealed with
// another site key): what it asks for at sign-on cannot be read here, so the
// logon offers the password and sends what is typed, rather than nothing.
TEST_F(PostgresSessionTest, APasswordTypedForACatalogSealedElsewhereSignsOn) {
    const std::string path = MakeClassCatalog("sealed.zmc");
    {
        ZelSetSiteKeyFilePath(Folder() + "/another-users.key");
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&file);
        const std::string connect = m_pg.connect + " user=" + m_pg.user;
        file.GetRoot()->GetDatabase()->SetDefinitionStrings("Sample", connect.c_str(), "", m_pg.code.c_str(), "^?");
        ASSERT_TRUE(file.Save());
        file.Close();
        ZelSetSiteKeyFilePath("");
    }
    LogonDialogAnswer answer = Logon("Analyst", kAnalystPassword, true);
    answer.databasePassword = m_pg.password;
    m_ui.logonAnswers.push_back(answer);
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_TRUE(m_session->IsDatabaseConnected());
    EXPECT_TRUE(m_session->Catalog().GetRoot()->GetDatabase()->IsSecurityUnread());
    EXPECT_EQ(EverythingShown().find(m_pg.password), std::string::npos);
}

// A database password the server refuses is told, and the logon is asked
// again: the right one then signs on; refused every time, the catalog
// stays closed after the last try.
TEST_F(PostgresSessionTest, ARefusedDatabasePasswordIsAskedAgain) {
    const std::string path = MakeClassCatalog("retry.zmc");
    SetDatabaseDefinition(path, m_pg.connect + " user=" + m_pg.user, "^?");
    if (HasFatalFailure()) return;
    LogonDialogAnswer wrong = Logon("Analyst", kAnalystPassword, true);
    wrong.databasePassword = "Wrong-Db-Secret-3";
    LogonDialogAnswer right = wrong;
    right.databasePassword = m_pg.password;
    m_ui.logonAnswers = {wrong, right};
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_EQ(m_ui.Count("logon"), 2);
    EXPECT_TRUE(m_session->IsDatabaseConnected());
    m_session->CloseCatalog(FALSE);

    m_ui.asked.clear();
    m_ui.logonAnswers = {wrong, wrong, wrong, right};
    EXPECT_FALSE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_EQ(m_ui.Count("logon"), kZelLogonAttempts);
    EXPECT_FALSE(m_session->IsCatalogOpen());
    EXPECT_EQ(EverythingShown().find("Wrong-Db-Secret-3"), std::string::npos);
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
