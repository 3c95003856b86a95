// Catalog logon: what still has to be asked after construction, the values
// the user gives, the attach through the SQL environment with its result
// codes, messages and audit event, and that every refused logon leaves
// nothing attached.
#include "LogonTestSupport.h"

#include "catalog/admin/AtDbLogIn.h"
#include "catalog/model/AtFolder.h"
#include "Brannoc.h"
#include "BrnSqliteTools.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/model/ValueDependencyMap.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"
#include "ZelAudit.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelTextIds.h"

#include <fstream>
#include <sstream>

namespace {

// An environment that answers a fixed attach result and counts detaches.
class ScriptedEnvironment : public ILogonSqlEnvironment {
public:
    BOOL IsDatabaseAttached() const override { return attached; }
    // The user id and password are recorded as received, with null stored as empty text, so a test
    // can see what the logon passed on. Any scripted code other than 0 leaves the environment
    // unattached.
    BOOL AttachDatabase(HWND, AtDBase*, const char* user, const char* password, int* pnCode) override {
        lastUser = user != nullptr ? user : "";
        lastPassword = password != nullptr ? password : "";
        ++attaches;
        attached = code == 0;
        if (pnCode != nullptr) *pnCode = code;
        return attached;
    }
    // This does not raise the attaches counter, which counts database attaches only.
    BOOL AttachHotFile(BOOL) override {
        attached = hotFileWorks;
        return hotFileWorks;
    }
    void Detach() override {
        attached = FALSE;
        ++detaches;
    }
    int code = 0;
    BOOL hotFileWorks = TRUE;
    BOOL attached = FALSE;
    int attaches = 0, detaches = 0;
    std::string lastUser, lastPassword;
};

// Each test gets a real SQLite file, an initialized SQL environment, a sample metadata tree
// pointing at the file and an administration with its default classes but no active one. Tests
// install the environment themselves, because some need a scripted one or none.
class CatalogLogonTest : public LogonTestBase {
protected:
    void SetUp() override {
        LogonTestBase::SetUp();
        m_dbPath = PathOf("sales.db");
        std::string error;
        ASSERT_TRUE(BrnCreateSqliteDatabase(m_dbPath, "CREATE TABLE ORDERS (ID INTEGER, PRICE REAL);", error)) << error;
        ASSERT_TRUE(m_env.Initialize());
        m_pTree = std::make_unique<LogonSampleTree>(m_dbPath);
        ASSERT_TRUE(m_admin.CreateDefaultProfiles(1));
        // A new catalog starts with its creator logged on; these tests log on.
        m_admin.ClearActiveProfile();
    }
    void TearDown() override {
        // A test may end with the server still attached, so it is detached before it is
        // terminated.
        m_server.Detach();
        m_server.Terminate();
        LogonTestBase::TearDown();
    }
    // The administration takes over the new class only when adding succeeds; otherwise it is
    // deleted here and null is returned. Without a parent the class goes below the creator's.
    AtUserProfile* AddClass(const char* name, const char* password, AtUserProfile* parent = nullptr) {
        auto* p = new AtUserProfile(name, password);
        if (!m_admin.AddUserProfile(p, parent != nullptr ? parent : m_admin.GetCreatorProfile())) {
            delete p;
            return nullptr;
        }
        return p;
    }
    // The helper returns void because the ASSERT macros need that. A failed assertion therefore
    // ends only this helper, not the calling test.
    static void UseStoredLogon(AtUserProfile* p, const char* user, const char* password) {
        p->GetDbLogIn().SetUseOwnLogon(FALSE);
        ASSERT_TRUE(p->GetDbLogIn().SetValue(IDS_LOGON_KEY_USER, user));
        ASSERT_TRUE(p->GetDbLogIn().SetValue(IDS_LOGON_KEY_PASSWORD, password));
    }

    std::string m_dbPath;
    SqlEnvironment m_env{nullptr, TRUE};
    // A reference into m_env, so it must stay declared after it: members are initialized in the
    // order of declaration.
    BrnSqlServer& m_server = m_env.GetServer();
    std::unique_ptr<LogonSampleTree> m_pTree;
    AtCatalogAdmin m_admin;
};

TEST_F(CatalogLogonTest, OneClassWithoutPasswordAndStoredLogonNeedsNothing) {
    UseStoredLogon(m_admin.GetCreatorProfile(), "reporter", "db-secret");
    // The constructor alone has to settle everything: the single class is chosen without asking,
    // and its stored logon supplies the database user id and password.
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    EXPECT_FALSE(info.NeedsPrompt(TRUE, TRUE));
    EXPECT_EQ(info.GetUserClassName(), AtCatalogAdmin::CreatorName());
    EXPECT_FALSE(info.UsesOwnDatabaseLogon());
    EXPECT_EQ(info.GetDatabaseUserId(), CString("reporter"));
    EXPECT_EQ(info.GetDatabasePassword(), CString("db-secret"));
}

TEST_F(CatalogLogonTest, SeveralClassesAskForTheClassAndRefuseTheAttach) {
    AddClass("Sales", nullptr);
    AddClass("Clerks", nullptr);
    // The creator's class plus the two added ones. The count also proves both additions worked, as
    // their results are not looked at.
    ASSERT_EQ(m_admin.GetObjectList().GetCount(), 3);
    ScriptedEnvironment env;
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    EXPECT_TRUE(info.AsksUserClass());
    EXPECT_TRUE(info.GetUserClassName().IsEmpty());
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, LOGON_PART_MISSING);
    // No call reached the environment, so the missing class is noticed before any attempt to
    // connect.
    EXPECT_EQ(env.attaches, 0);
    EXPECT_FALSE(env.IsDatabaseAttached());
}

TEST_F(CatalogLogonTest, UnknownClassIsForgottenAndRefused) {
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    // The name is dropped when no class matches, which leaves the logon asking for a class as if
    // none had been given.
    info.Reset("Nobody");
    EXPECT_TRUE(info.GetUserClassName().IsEmpty());
    EXPECT_TRUE(info.AsksUserClass());
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, LOGON_PART_MISSING);
    EXPECT_FALSE(m_server.IsAttached());
    // Activation has to refuse on its own as well, since a caller can reach it without attaching
    // first.
    EXPECT_FALSE(info.ActivateUserClass());
    EXPECT_FALSE(m_admin.HasActiveProfile());
}

TEST_F(CatalogLogonTest, WrongClassPasswordIsRefusedAndNeverActivates) {
    AtUserProfile* sales = AddClass("Sales", "s3cret");
    UseStoredLogon(sales, "reporter", "x");
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    // Naming another class starts the logon again, and the password is then kept for that class.
    // The null arguments leave the database values alone.
    info.SetValues("Sales", "wrong", nullptr, nullptr);
    EXPECT_TRUE(info.AsksPassword());
    EXPECT_TRUE(info.NeedsPrompt(TRUE, TRUE));
    // Without the check any non-empty password passes here ...
    EXPECT_FALSE(info.NeedsPrompt(TRUE, FALSE));
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    // The attach verifies the class password itself, so a wrong one gives the same code as a
    // missing part, even though the class has a valid stored logon.
    EXPECT_EQ(code, LOGON_PART_MISSING);
    EXPECT_FALSE(m_server.IsAttached());
    // ... but it never makes the class active.
    EXPECT_FALSE(info.ActivateUserClass());
    EXPECT_FALSE(m_admin.HasActiveProfile());

    // A null class keeps Sales selected, so only the password is replaced and the same object can
    // be tried again.
    info.SetValues(nullptr, "s3cret", nullptr, nullptr);
    EXPECT_FALSE(info.NeedsPrompt(TRUE, TRUE));
    EXPECT_TRUE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(m_server.IsAttached());
    // Attaching and activating are separate steps; the class becomes active only through this
    // call.
    EXPECT_TRUE(info.ActivateUserClass());
    EXPECT_EQ(m_admin.GetActiveProfile(), sales);
}

TEST_F(CatalogLogonTest, AClassGrantedBySecurityNeedsNoClassPasswordUntilTheRequestStartsAgain) {
    AtUserProfile* sales = AddClass("Sales", "s3cret");
    // Without a database only the class and its password are in play.
    CatalogLogonInfo info(&m_admin, nullptr);
    // A class that does not exist receives no grant, so activation still fails.
    info.GrantUserClassBySecurity("Nobody");
    EXPECT_FALSE(info.IsGrantedBySecurity());
    EXPECT_FALSE(info.ActivateUserClass());

    // The lower-case name finds the class Sales, so the lookup ignores case.
    info.GrantUserClassBySecurity("sales");
    EXPECT_TRUE(info.IsGrantedBySecurity());
    // No password was ever entered, and with bCheckPassword set the prompt would be needed if the
    // grant did not stand in for it.
    EXPECT_FALSE(info.NeedsPrompt(FALSE, TRUE));
    EXPECT_TRUE(info.ActivateUserClass());
    EXPECT_EQ(m_admin.GetActiveProfile(), sales);

    // Starting again (another class, or the same by Reset) ends the grant.
    m_admin.ClearActiveProfile();
    info.Reset("Sales");
    EXPECT_FALSE(info.IsGrantedBySecurity());
    EXPECT_TRUE(info.NeedsPrompt(FALSE, TRUE));
    EXPECT_FALSE(info.ActivateUserClass());
    // The class activated under the grant was cleared before the Reset; otherwise it would still
    // be active and hide a wrong result here.
    EXPECT_FALSE(m_admin.HasActiveProfile());
}

TEST_F(CatalogLogonTest, StoredLogonIgnoresTheUsersDatabaseValues) {
    AtUserProfile* sales = AddClass("Sales", nullptr);
    UseStoredLogon(sales, "reporter", "x");
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    // The class carries its own stored logon, so the user id and password given here must not
    // replace it.
    info.SetValues("Sales", nullptr, "intruder", "guess");
    EXPECT_EQ(info.GetDatabaseUserId(), CString("reporter"));
    EXPECT_EQ(info.GetDatabasePassword(), CString("x"));
}

TEST_F(CatalogLogonTest, OwnLogonAsksWhatTheDefinitionAsksFor) {
    // "^" asks for the user id, "^?" for the password.
    LogonSampleTree tree(m_dbPath, "^;^?");
    CatalogLogonInfo info(&m_admin, tree.db);
    EXPECT_TRUE(info.UsesOwnDatabaseLogon());
    EXPECT_TRUE(info.AsksDatabaseUser());
    EXPECT_TRUE(info.AsksDatabasePassword());
    EXPECT_TRUE(info.NeedsPrompt(TRUE, TRUE));
    // Without bIncludeDatabase the missing database parts do not count, and the creator's class
    // has no password to ask for.
    EXPECT_FALSE(info.NeedsPrompt(FALSE, TRUE));
    // Only the user id is given, so the password alone keeps the prompt necessary.
    info.SetValues(nullptr, nullptr, "me", nullptr);
    EXPECT_TRUE(info.NeedsPrompt(TRUE, TRUE));
    // The null user id leaves the one entered before in place, so this call supplies the last
    // missing part.
    info.SetValues(nullptr, nullptr, nullptr, "pw");
    EXPECT_FALSE(info.NeedsPrompt(TRUE, TRUE));

    // A definition that asks for nothing needs no own logon.
    CatalogLogonInfo plain(&m_admin, m_pTree->db);
    EXPECT_FALSE(plain.UsesOwnDatabaseLogon());
    EXPECT_FALSE(plain.NeedsPrompt(TRUE, TRUE));
}

TEST_F(CatalogLogonTest, LostDatabaseIsRefusedWithItsCodeAndMessage) {
    // The folder in this path was not created, so the database cannot be opened.
    LogonSampleTree lost(PathOf("gone/sales.db"));
    // Presents the real SQL environment through the interface the logon uses, so the code checked
    // below comes from the database layer itself.
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, lost.db);
    int code = 0;
    {
        // The code is reported in both modes, but the message box appears only when the
        // application is interactive. The two blocks limit each setting to its own attempt.
        InteractiveScope interactive(FALSE);
        EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
        EXPECT_EQ(code, -18);
        EXPECT_TRUE(m_presenter.Boxes().empty());
    }
    {
        InteractiveScope interactive(TRUE);
        // The same logon object is used again: a failed attach must leave its values ready for
        // another try.
        EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
        EXPECT_EQ(code, -18);
        EXPECT_TRUE(SawBox(IDS_DATABASE_NOT_FOUND));
    }
    EXPECT_FALSE(m_server.IsAttached());
}

TEST_F(CatalogLogonTest, RefusedDatabaseLogonShowsItsMessageAndLeavesNothingAttached) {
    ScriptedEnvironment env;
    // The refusal is scripted because SQLite checks no user id or password and so cannot give this
    // code.
    env.code = -93;
    LogonSqlEnvironmentScope scope(&env);
    LogonSampleTree tree(m_dbPath, "^;^?");
    CatalogLogonInfo info(&m_admin, tree.db);
    info.SetValues(nullptr, nullptr, "me", "bad password");
    InteractiveScope interactive(TRUE);
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, -93);
    EXPECT_EQ(env.lastUser, "me");
    EXPECT_EQ(env.lastPassword, "bad password");
    EXPECT_TRUE(SawBox(IDS_LOGON_REFUSED));
    EXPECT_FALSE(env.IsDatabaseAttached());
    // The scripted environment is already unattached after its failure, so only the detach count
    // shows that the logon cleaned up. The exact number is left open.
    EXPECT_GE(env.detaches, 1);
}

TEST_F(CatalogLogonTest, AttachWithoutEnvironmentOrLocalEngine) {
    // The logon is complete, so the code below can only come from the absent environment and not
    // from a missing part.
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, LOGON_NO_SQL_ENVIRONMENT);

    // A catalog of local result data only attaches the local engine.
    ScriptedEnvironment env;
    LogonSqlEnvironmentScope scope(&env);
    // With a null database the logon attaches the local engine instead, and there is no database
    // user id to ask for.
    CatalogLogonInfo local(&m_admin, nullptr);
    EXPECT_FALSE(local.AsksDatabaseUser());
    env.hotFileWorks = FALSE;
    EXPECT_FALSE(local.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, LOGON_NO_LOCAL_ENGINE);
    EXPECT_FALSE(env.IsDatabaseAttached());

    SqlEnvironmentLogon real(&m_env);
    // Installed on top of the scripted environment. The scopes are destroyed in reverse order,
    // each putting back the one it replaced.
    LogonSqlEnvironmentScope realScope(&real);
    // The object was made while the scripted environment was installed, yet this attach reaches
    // the real one: the environment is looked up at each attach and not kept from construction.
    EXPECT_TRUE(local.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(m_server.IsAttached());
}

// Runs the logon tests' setup with auditing switched on and the log removed, so that a test can
// judge the whole log as its own output.
class AuditedLogonTest : public CatalogLogonTest {
protected:
    void SetUp() override {
        CatalogLogonTest::SetUp();
        ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "true"));
        // The switch is cached, so the cache must be reset after each registry change or the old
        // setting would stay in force.
        ZelAuditResetSwitchCache();
        std::remove(ZelAuditLogPath().c_str());
    }
    void TearDown() override {
        // Auditing is switched off again and the cache reset once more, so that later tests write
        // no audit records.
        ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "false");
        ZelAuditResetSwitchCache();
        CatalogLogonTest::TearDown();
    }
    // A log that was never written cannot be opened and gives an empty string, so tests can search
    // it without checking for the file.
    static std::string AuditLog() {
        std::ifstream in(ZelAuditLogPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AuditedLogonTest, AttachWithoutKeepingWritesTheEscapedEventAndDetaches) {
    // Names that try to forge further attributes and records.
    const char* forged = "Sales/><ADMIN=yes/>\nx";
    AtUserProfile* sales = AddClass(forged, nullptr);
    ASSERT_NE(sales, nullptr);
    UseStoredLogon(sales, "rep\tor<ter>", "db-secret");
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, m_pTree->db);
    // A second class exists besides the creator's, so the class has to be named before the logon
    // is complete.
    info.SetValues(forged, nullptr, nullptr, nullptr);
    // Starts at a value other than 0, so the check below proves that the attach wrote its code.
    int code = -1;
    EXPECT_TRUE(info.AttachDatabase(&code, nullptr, FALSE));
    EXPECT_EQ(code, 0);
    // The attach succeeded, but without bKeepAttached the connection must be gone again when the
    // call returns.
    EXPECT_FALSE(m_server.IsAttached());

    const std::string log = AuditLog();
    EXPECT_NE(log.find("Attach Database"), std::string::npos);
    // The expected text is built with the audit's own escaping, so the test states that the name
    // is escaped without fixing how.
    EXPECT_NE(log.find("<USER CLASS=" + ZelAuditEscape(forged) + "/>"), std::string::npos) << log;
    EXPECT_NE(log.find("<DATABASE ID=" + ZelAuditEscape("rep\tor<ter>") + "/>"), std::string::npos) << log;
    // Had the class name been written as it stands, this text would appear in the log as a
    // separate attribute.
    EXPECT_EQ(log.find("<ADMIN=yes/>"), std::string::npos);
    EXPECT_EQ(log.find("db-secret"), std::string::npos);
    // One record ends in one newline. The newline inside the class name would raise the count to 2
    // if it were written raw.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(AuditedLogonTest, RefusedAttachWritesNoEvent) {
    // Here only the file is missing, in a folder that exists; the attach has to fail and not
    // create an empty database.
    LogonSampleTree lost(PathOf("gone.db"));
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    CatalogLogonInfo info(&m_admin, lost.db);
    InteractiveScope interactive(FALSE);
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(AuditLog().find("Attach Database"), std::string::npos);
}

// The logon over an open catalog file: the administration and the root's
// database come from the catalog.
TEST_F(CatalogLogonTest, LogonThroughTheCatalogFile) {
    CatFile file;
    ASSERT_TRUE(file.Create(CString(PathOf("sales.cat").c_str())));
    auto* admin = new AtCatalogAdmin;
    ASSERT_TRUE(admin->CreateDefaultProfiles(1));
    admin->ClearActiveProfile();
    UseStoredLogon(admin->GetCreatorProfile(), "reporter", "x");
    file.SetCatalogAdmin(admin);
    // The release hands the root over, so the sample tree no longer deletes what the catalog file
    // now holds.
    file.SetRoot(m_pTree->root.release());
    file.SetCatList(new AtCatList);
    file.SetValueDependencies(new ValueDependencyMap);
    OpenCatalogScope open(&file);
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);

    // No database is given, so the logon has to take the first one of the catalog's root.
    CatalogLogonInfo info(&file, nullptr);
    EXPECT_EQ(info.GetCatalogAdmin(), admin);
    ASSERT_NE(info.GetDatabase(), nullptr);
    EXPECT_EQ(info.GetDatabase()->GetName(), CString("SALESDB"));
    int code = -1;
    EXPECT_TRUE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, 0);
    // The attach on its own logs nobody on; the creator counts as logged on only after
    // ActivateUserClass.
    EXPECT_FALSE(admin->IsCreatorLoggedOn());
    EXPECT_TRUE(info.ActivateUserClass());
    EXPECT_TRUE(admin->IsCreatorLoggedOn());
    file.Close();
}

TEST(DbmsCode, ExactTwoLetterCodes) {
    EXPECT_TRUE(IsDbmsCodeBD(ConnectInfo("L", "p", "h", "BD", "")));
    // Case counts: the lower-case code is not taken as the same DBMS.
    EXPECT_FALSE(IsDbmsCodeBD(ConnectInfo("L", "p", "h", "bd", "")));
    EXPECT_TRUE(IsDbmsCodeBT(ConnectInfo("L", "p", "h", "BT", "")));
    // BTX begins with BT, so comparing only the first two letters would wrongly accept it.
    EXPECT_FALSE(IsDbmsCodeBT(ConnectInfo("L", "p", "h", "BTX", "")));
}

}  // namespace

namespace {

// An unset variable gives the same empty text as an empty one, because a std::string must not be
// built from null.
std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// A wrong database password against a server that checks it (the loopback
// PostgreSQL test server, when scripts/pg-test-server.sh has started it).
TEST_F(CatalogLogonTest, WrongDatabasePasswordIsRefusedByTheServer) {
    // Without the server's settings the test is skipped and does not fail, so the suite also runs
    // on machines that lack the server.
    if (EnvText("ZEL_PG_HOST").empty() || EnvText("ZEL_PG_USER").empty() || EnvText("ZEL_PG_PASSWORD").empty())
        GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
    // The timeout keeps an unreachable server from holding up the test run.
    const std::string connect = "host=" + EnvText("ZEL_PG_HOST") + " port=" + EnvText("ZEL_PG_PORT") +
                                " dbname=" + EnvText("ZEL_PG_DB") + " connect_timeout=5";
    AtRoot root;
    auto* db = new AtDBase("PGDB", connect.c_str(), "", "PG", "^;^?", &root);
    SqlEnvironmentLogon env(&m_env);
    LogonSqlEnvironmentScope scope(&env);
    InteractiveScope interactive(TRUE);
    CatalogLogonInfo info(&m_admin, db);
    // The user id is the right one, so the refusal can only be due to the password.
    info.SetValues(nullptr, nullptr, EnvText("ZEL_PG_USER").c_str(), "not-the-password");
    int code = 0;
    EXPECT_FALSE(info.AttachDatabase(&code, nullptr, TRUE));
    EXPECT_EQ(code, -93);
    EXPECT_TRUE(SawBox(IDS_LOGON_REFUSED));
    EXPECT_FALSE(m_server.IsAttached());
    // Only the password changes. The success that follows shows that the definition and the user
    // id were right all along, and that a refused logon can be repeated on the same object.
    info.SetValues(nullptr, nullptr, nullptr, EnvText("ZEL_PG_PASSWORD").c_str());
    EXPECT_TRUE(info.AttachDatabase(&code, nullptr, FALSE));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(m_server.IsAttached());
}

}  // namespace
