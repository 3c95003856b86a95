// The SQL environment on both engines: attach with its transaction, refused
// logons and lost servers with their attempts and messages, features and
// isolation options, nested error reports, remote result-set environments,
// the test of a connection, and the process's main environment.
#include "SqlTestSupport.h"

#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"
#include "data/snapfile/SnapshotFileWriter.h"
#include "data/sql/Definitions.h"
#include "EnvHelpers.h"
#include "data/sql/CatalogSqlEnvironments.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

class SqlEnvironmentEngines : public SqlEngineTest {};

TEST_P(SqlEnvironmentEngines, ConnectStartsATransactionAndReadsFeatures) {
    ASSERT_TRUE(Attach()) << (m_host.dialogs.empty() ? "" : m_host.dialogs.back());
    EXPECT_TRUE(m_env->GetServer().IsAttached());
    // The transaction is running: a second start would fail, a renewal
    // commits it first.
    EXPECT_LT(m_env->GetServer().StartTrans(1, nullptr), 0);
    EXPECT_TRUE(m_env->RenewTransaction(FALSE, TRUE));
    EXPECT_EQ(m_env->GetOpenRequestCount(), 0);
    // The layer's answers are kept: PostgreSQL offers level 2 (read
    // committed); SQLite offers no choice of level.
    if (IsPg()) {
        EXPECT_TRUE(m_env->GetFeature(2));
    }
    m_env->Detach();
    EXPECT_FALSE(m_env->GetServer().IsAttached());
    EXPECT_FALSE(m_env->GetFeature(2));
    EXPECT_TRUE(m_env->GetFeature(0)) << "after clearing, levels count as not selectable";
}

// A refused logon: the code, the logon message as the short text, nothing
// attached, and the password in no text.
TEST_P(SqlEnvironmentEngines, RefusedLogonIsReportedWithoutThePassword) {
    if (!IsPg()) GTEST_SKIP() << "SQLite has no logon";
    const std::string secret = "not-the-password-4711";
    int code = 0;
    EXPECT_FALSE(m_env->Connect(nullptr, Definition(), m_db.user.c_str(), secret.c_str(), &code));
    EXPECT_EQ(code, BRN_ERR_LOGIN);
    EXPECT_TRUE(m_env->HasLoginError());
    // The caller was given the code: the logon failure is its to show.
    EXPECT_TRUE(m_host.dialogs.empty());
    for (const auto& box : m_presenter.Boxes()) EXPECT_EQ(box.text.find(secret), std::string::npos);

    AtDBase database("Sample", m_db.connect.c_str(), "LOCAL", "PG", "", nullptr);
    EXPECT_FALSE(m_env->AttachDatabase(nullptr, &database, m_db.user.c_str(), secret.c_str(), &code, TRUE));
    EXPECT_EQ(code, BRN_ERR_LOGIN);
    EXPECT_FALSE(m_env->IsDatabaseAttached());
    EXPECT_FALSE(m_env->GetServer().IsAttached());
    // With the right password the same database attaches.
    EXPECT_TRUE(m_env->AttachDatabase(nullptr, &database, m_db.user.c_str(), m_db.password.c_str(), &code, TRUE));
    EXPECT_TRUE(m_env->IsDatabaseAttached());
    BOOL bDb = FALSE, bHot = TRUE;
    CString user, password;
    m_env->GetLogonState(bDb, bHot, user, password);
    EXPECT_TRUE(bDb);
    EXPECT_FALSE(bHot);
    EXPECT_EQ(std::string(user), m_db.user);
}

// A server that cannot be reached: five attempts, each telling the
// application that the database is no longer connected, then the error.
TEST_P(SqlEnvironmentEngines, UnreachableServerIsTriedFiveTimes) {
    if (!IsPg()) GTEST_SKIP() << "only a server can be unreachable";
    const ConnectInfo lost("Lost", "host=127.0.0.1 port=1 dbname=x connect_timeout=2", "LOCAL", "PG", "");
    int code = 0;
    EXPECT_FALSE(m_env->Connect(nullptr, lost, "u", "p", &code));
    EXPECT_EQ(code, BRN_ERR_SERVER_UNREACHABLE);
    EXPECT_EQ(m_host.connectedCalls.size(), 5u);
    for (BOOL b : m_host.connectedCalls) EXPECT_FALSE(b);
    ASSERT_EQ(m_host.dialogs.size(), 1u) << "the last attempt's failure is shown once";
}

// Without a user to ask, a failure becomes a database error of the list.
TEST_P(SqlEnvironmentEngines, FailuresGoToTheErrorListWithoutAUser) {
    ASSERT_TRUE(Attach());
    m_host.interactive = FALSE;
    BrnRequest req(&m_env->GetServer());
    req.SetSqlText("SELECT no_such_column FROM regions");
    EXPECT_EQ(req.PrepareRequest(), 0);
    CString text;
    EXPECT_EQ(m_env->HandleLayerError(0), SQL_RETRY_NONE);
    ASSERT_EQ(m_env->GetErrorList().GetCount(), 1);
    auto* pError = static_cast<QueryBrnError*>(m_env->GetErrorList().GetHead());
    EXPECT_EQ(pError->GetStatus(), BRN_ERR_SQL);
    EXPECT_FALSE(pError->MessageText().IsEmpty());
    EXPECT_TRUE(m_host.dialogs.empty());
    m_env->DeleteErrors();
    EXPECT_EQ(m_env->GetErrorList().GetCount(), 0);
}

// The details name the status and the layer's explanation; a text asked
// for is given, not shown.
TEST_P(SqlEnvironmentEngines, ErrorTextsComeBackWhenAskedFor) {
    ASSERT_TRUE(Attach());
    BrnRequest req(&m_env->GetServer());
    req.SetSqlText("SELECT * FROM no_such_table");
    EXPECT_EQ(req.PrepareRequest(), 0);
    CString details, shortText;
    int code = 0;
    m_env->HandleLayerError(0, &details, &code, &shortText);
    EXPECT_EQ(code, BRN_ERR_SQL);
    EXPECT_NE(std::string(details).find(std::to_string(BRN_ERR_SQL)), std::string::npos);
    EXPECT_FALSE(shortText.IsEmpty());
    EXPECT_TRUE(m_host.dialogs.empty());
}

TEST_P(SqlEnvironmentEngines, TestConnectionSaysItWorksAndRestoresTheAttachment) {
    AtDBase database("Sample", m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "", nullptr);
    m_host.catalogDatabase = &database;
    m_env->SetLogon(m_db.user.c_str(), m_db.password.c_str());
    int code = 0;
    ASSERT_TRUE(m_env->AttachDatabase(nullptr, &database, m_db.user.c_str(), m_db.password.c_str(), &code, TRUE));
    EXPECT_TRUE(m_env->TestConnection(Definition("Other name"), m_db.user.c_str(), m_db.password.c_str()));
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("Other name"), std::string::npos);
    EXPECT_EQ(boxes.back().style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(m_env->IsDatabaseAttached()) << "the catalog's database is attached again";
    EXPECT_TRUE(m_env->GetServer().IsAttached());
}

// A database definition's attach test, as the product installs it: a
// connection through the process's environment, the outcome shown to the
// user; a wrong password is refused with its message and never shown.
TEST_P(SqlEnvironmentEngines, TheInstalledAttachTestOfADefinitionConnectsAndSaysSo) {
    class Entry : public IZelDefinitionEntry {
    public:
        explicit Entry(const ConnectInfo& info) : m_info(info) {}
        CString GetLogicalName() const override { return m_info.GetLogical(); }
        CString GetPhysicalName() const override { return m_info.GetPhysical(); }
        CString GetHostName() const override { return m_info.GetHost(); }
        CString GetCode() const override { return m_info.GetCode(); }
        CString GetSecurity() const override { return m_info.GetSecurity(); }

    private:
        ConnectInfo m_info;
    };
    DestroySqlEnvironment();  // a fresh process environment
    InstallCatalogSqlEnvironments();
    const ZelAttachTest installed = ZelSetAttachTest(nullptr);
    EXPECT_EQ(installed, &TestAttachOfDefinition);
    ZelSetAttachTest(installed);

    const Entry entry(Definition("Tried definition"));
    EXPECT_TRUE(TestDatabaseDefinition(entry, m_db.user.c_str(), m_db.password.c_str()));
    const auto boxes = m_presenter.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("Tried definition"), std::string::npos);
    EXPECT_EQ(boxes.back().style & MB_ICONMASK, MB_ICONINFORMATION);
    if (IsPg()) {
        const std::string wrong = m_db.password + "-wrong";
        EXPECT_FALSE(TestDatabaseDefinition(entry, m_db.user.c_str(), wrong.c_str()));
        for (const auto& box : m_presenter.Boxes()) EXPECT_EQ(box.text.find(wrong), std::string::npos);
    }
    DestroySqlEnvironment();
}

SQL_ENGINES_INSTANTIATE(SqlEnvironmentEngines);

// ---- without a database -----------------------------------------------------------------

class SqlEnvironmentAlone : public ::testing::Test {
protected:
    RecordingHost m_host;
    SqlEnvironmentHostScope m_hostScope{&m_host};
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

TEST_F(SqlEnvironmentAlone, IsolationLevelsGiveTheirOptionBytes) {
    SqlEnvironment env(nullptr, TRUE);
    using Bytes = std::basic_string<BYTE>;
    struct Case { int level; Bytes bytes; };
    const Case cases[] = {
        {3, Bytes{1, 56, 60, 63}}, {1, Bytes{1, 56, 60, 61}}, {6, Bytes{1, 56, 60, 66}},
        {-2, Bytes{1, 56, 76}},    {-1, Bytes{1, 56}},        {0, Bytes{1, 56}},
    };
    for (const Case& c : cases) {
        env.SetIsolationOverride(c.level);
        EXPECT_EQ(env.TransactionOptions(), c.bytes) << c.level;
    }
    // Outside -2..6 the override is not taken: the governor's level stands.
    env.ClearIsolationOverride();
    env.SetIsolationOverride(7);
    m_host.isolationLevel = 2;
    EXPECT_EQ(env.TransactionOptions(), (Bytes{1, 56, 60, 62}));
    m_host.isolationLevel = -1;
    EXPECT_EQ(env.TransactionOptions(), (Bytes{1, 56}));
}

TEST_F(SqlEnvironmentAlone, FeatureAnswersOfTheLayerAndForcedOnes) {
    SqlEnvironment env(nullptr, TRUE);
    ASSERT_TRUE(env.Initialize());
    ASSERT_TRUE(env.AttachHotFile(FALSE));
    EXPECT_TRUE(env.IsHotFileAttached());
    // The local-data engine's answers: pass-through of typed SQL, and no
    // choice of isolation level (so no level is offered).
    env.ReadFeatures(ConnectInfo("x", "", "LOCAL", "QS", ""));
    EXPECT_TRUE(env.GetFeature56());
    EXPECT_TRUE(env.GetFeature(0));
    EXPECT_FALSE(env.GetFeature(-2));
    EXPECT_FALSE(env.GetFeature(4));
    EXPECT_FALSE(env.GetFeature(99));
    env.ReadFeatures(ConnectInfo("x", "", "LOCAL", "BT", ""));
    EXPECT_TRUE(env.GetFeature56());
}

// Detaching to the local-data engine leaves a database request behind it:
// the engine is what a later reattach attaches, and the logon it held is
// gone.
TEST_F(SqlEnvironmentAlone, DetachingToTheLocalEngineMakesItTheRequestThatReattachFollows) {
    SqlEnvironment env(nullptr, TRUE);
    ASSERT_TRUE(env.Initialize());
    env.SetAttachRequests(TRUE, FALSE, "someone", "secret");
    ASSERT_TRUE(env.DetachToHotFile());
    EXPECT_TRUE(env.IsHotFileAttached());
    EXPECT_FALSE(env.IsDatabaseAttached());
    BOOL bDatabase = TRUE, bHotFile = FALSE;
    CString user, password;
    env.GetLogonState(bDatabase, bHotFile, user, password);
    EXPECT_FALSE(bDatabase);
    EXPECT_TRUE(bHotFile);
    EXPECT_TRUE(user.IsEmpty());
    EXPECT_TRUE(password.IsEmpty());
    env.Detach();
    EXPECT_FALSE(env.IsHotFileAttached());
    ASSERT_TRUE(env.Reattach(nullptr, FALSE));
    EXPECT_TRUE(env.IsHotFileAttached());
}

// A report under way drops a second one, unless its text was asked for.
TEST_F(SqlEnvironmentAlone, NestedReportIsDroppedUnlessItsTextIsAsked) {
    SqlEnvironment env(nullptr, TRUE);
    ASSERT_TRUE(env.Initialize());
    ASSERT_TRUE(env.AttachHotFile(FALSE));
    BrnRequest bad(&env.GetServer());
    bad.SetSqlText("SELECT FROM");
    ASSERT_EQ(bad.PrepareRequest(), 0);
    // A dialog that itself reports while it shows.
    struct NestingHost : RecordingHost {
        SqlEnvironment* pEnv = nullptr;
        CString nestedText;
        void ShowErrorDialog(const CString& s, const CString& d) override {
            RecordingHost::ShowErrorDialog(s, d);
            pEnv->HandleLayerError(0);
            pEnv->HandleLayerError(0, &nestedText);
        }
    } host;
    host.pEnv = &env;
    SqlEnvironmentHostScope scope(&host);
    env.HandleLayerError(0);
    EXPECT_EQ(host.dialogs.size(), 1u);
    EXPECT_FALSE(host.nestedText.IsEmpty());
}

TEST_F(SqlEnvironmentAlone, RemoteEnvironmentsAreSharedByTheirStrings) {
    auto main = GetSqlEnvironment();
    ASSERT_FALSE(main.IsEmpty());
    SqlEnvironment* a = SqlEnvironment::AcquireRemoteEnvironment("QS", "", "user", "pw");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsDatabaseAttached());
    EXPECT_EQ(SqlEnvironment::AcquireRemoteEnvironment("QS", "", "user", "pw"), a);
    // Another password is another logon.
    SqlEnvironment* b = SqlEnvironment::AcquireRemoteEnvironment("QS", "", "user", "other");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 2u);
    SqlEnvironment::ReleaseRemoteEnvironment("QS", "", "user", "pw");
    EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 2u);
    SqlEnvironment::ReleaseRemoteEnvironment("QS", "", "user", "pw");
    EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 1u);
    DestroySqlEnvironment();
    EXPECT_EQ(SqlEnvironment::GetRemoteEnvironmentCount(), 0u);
}

// The process's environment: made on first use; once unusable, the first
// later call says so and closes the main window, and every call answers the
// empty handle.
TEST_F(SqlEnvironmentAlone, UnusableMainEnvironmentIsReportedOnce) {
    struct ClosingHost : RecordingHost {
        int closes = 0;
        void CloseMainWindow() override { ++closes; }
    } host;
    SqlEnvironmentHostScope scope(&host);
    SqlEnvironmentHandle first = GetSqlEnvironment();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(GetSqlEnvironment(), first);
    first->SetUsable(FALSE);
    EXPECT_TRUE(GetSqlEnvironment().IsEmpty());
    EXPECT_TRUE(GetSqlEnvironment() == SqlEnvironmentHandle::Empty());
    EXPECT_TRUE(SqlEnvironmentFailureShown());
    EXPECT_EQ(host.closes, 1);
    std::string failure = ZelGetString(IDS_DATABASE_ENVIRONMENT_FAILED);
    ZelReplaceProductPlaceholders(failure);
    size_t shown = 0;
    for (const auto& box : m_presenter.Boxes())
        if (box.text == failure) ++shown;
    EXPECT_EQ(shown, 1u);
    DestroySqlEnvironment();
    EXPECT_FALSE(SqlEnvironmentFailureShown());
    EXPECT_FALSE(GetSqlEnvironment().IsEmpty());
    DestroySqlEnvironment();
}

TEST_F(SqlEnvironmentAlone, ConnectTextsOfDefinitions) {
    struct Case { const char* host; const char* physical; const char* want; };
    const Case cases[] = {{"LOCAL", "db.sqlite", "db.sqlite"}, {"local", "x", "x"}, {"LoCaL", "x", "x"},
                          {"", "phys", "!phys"},              {"server1", "db", "server1!db"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(SqlEnvironment::ConnectTextOf(ConnectInfo("n", c.physical, c.host, "SL", ""))), c.want)
            << c.host;
}

// A local definition names a folder; it holds local data when a file of the
// local-data extension in it holds a readable data stream. Damaged files
// and folders of that extension count as nothing, and the message says what
// was found.
TEST_F(SqlEnvironmentAlone, ALocalDefinitionsFolderHoldsDataOnlyWithAReadableLocalFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zel-localdef-" + std::to_string(getpid()));
    const std::string extension = std::string(".") + ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    auto message = [](UINT nId, const fs::path& folder) {
        std::string text = ZelGetString(nId);
        text.replace(text.find("%1"), 2, folder.string());
        return text;
    };
    auto damaged = [&](const fs::path& folder) {
        fs::create_directories(folder / ("sub" + extension));
        std::ofstream(folder / ("notes" + extension)) << "not a compound file";
        // A compound file without a data stream.
        SnapshotFileWriter writer;
        ASSERT_TRUE(SUCCEEDED(writer.BeginFile((folder / ("header" + extension)).string().c_str())));
        ASSERT_TRUE(SUCCEEDED(writer.WriteHeaderStream("Header only", FALSE)));
        writer.Abandon();
    };
    auto sound = [&](const fs::path& folder) {
        damaged(folder);
        SnapshotColumnList columns(1);
        columns[0] = {1, 4, 0, 0, 1, 0, "REGION"};
        SnapshotFileWriter writer;
        ASSERT_TRUE(SUCCEEDED(writer.BeginFile((folder / ("regions" + extension)).string().c_str())));
        ASSERT_TRUE(SUCCEEDED(writer.WriteHeaderStream("Regions", FALSE)));
        ASSERT_TRUE(SUCCEEDED(writer.BeginDataStream("regions" + CString(extension.c_str()), columns)));
        ASSERT_TRUE(SUCCEEDED(writer.WriteBytes("East", 4)));
        ASSERT_TRUE(SUCCEEDED(writer.Finish(TRUE, 1)));
    };
    struct Case {
        const char* lpszName;
        std::function<void(const fs::path&)> fill;  // null: no folder at all
        BOOL bReport;
        BOOL bWant;
        UINT nMessage;  // 0: none
    };
    const Case cases[] = {
        {"missing", nullptr, TRUE, FALSE, IDS_LOCAL_FOLDER_MISSING},
        {"empty", [](const fs::path&) {}, TRUE, FALSE, IDS_LOCAL_FOLDER_EMPTY},
        {"damaged files only", damaged, FALSE, FALSE, IDS_LOCAL_FOLDER_EMPTY},
        {"a sound file, reported", sound, TRUE, TRUE, IDS_LOCAL_FOLDER_HAS_DATA},
        {"a sound file, quiet", sound, FALSE, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszName);
        const fs::path folder = root / c.lpszName;
        if (c.fill) {
            fs::create_directories(folder);
            c.fill(folder);
        }
        m_presenter.Clear();
        EXPECT_EQ(CheckLocalDefinition(ConnectInfo("Local", folder.string().c_str(), "LOCAL", "QS", ""), c.bReport),
                  c.bWant);
        const auto boxes = m_presenter.Boxes();
        if (c.nMessage == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, message(c.nMessage, folder));
            EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONINFORMATION);
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
