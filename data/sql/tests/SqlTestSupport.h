// What the environment and statement tests share: a test database on an
// engine, a host that says what the environment asked of the application,
// a recording message presenter and a status bar that remembers its texts.
#pragma once

#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlEnvironmentHost.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Stands in for the application: a test sets the plain fields to choose the answers and reads the
// vectors to see which calls came, in their order.
class RecordingHost : public ISqlEnvironmentHost {
public:
    BOOL IsInteractive() const override { return interactive; }
    void SetDatabaseConnected(BOOL b) override {
        connectedCalls.push_back(b);
        ISqlEnvironmentHost::SetDatabaseConnected(b);
    }
    // Answers settings 10 and 25 only, and those only when a field switches them on; otherwise it
    // returns FALSE and leaves rValue as it was.
    BOOL GetGovernorNumber(int nSetting, DWORD& rValue) const override {
        if (nSetting == 10 && minimizeConnect) {
            rValue = 1;
            return TRUE;
        }
        if (nSetting == 25 && isolationLevel >= 0) {
            rValue = static_cast<DWORD>(isolationLevel);
            return TRUE;
        }
        return FALSE;
    }
    void ShowErrorDialog(const CString& shortText, const CString& details) override {
        dialogs.push_back(std::string(shortText) + "\n" + std::string(details));
    }
    void AppendSqlToErrorLog(const CString& sql) override { errorLog.push_back(std::string(sql)); }
    BOOL ActiveReportHasRemoteSnapshot() const override { return remoteSnapshot; }
    AtDBase* GetCatalogDatabase() const override { return catalogDatabase; }

    BOOL interactive = TRUE;
    BOOL minimizeConnect = FALSE;
    BOOL remoteSnapshot = FALSE;
    // -1 gives no answer for setting 25, so that 0 can still be given as a level.
    int isolationLevel = -1;
    AtDBase* catalogDatabase = nullptr;
    std::vector<BOOL> connectedCalls;
    std::vector<std::string> dialogs;
    std::vector<std::string> errorLog;
};

class RecordingStatusBar : public ZelEmptyStatusBar {
public:
    void ShowMessageId(UINT nId) override { ids.push_back(nId); }
    BOOL IsCancelPressed() const override { return cancelPressed; }
    std::vector<UINT> ids;
    BOOL cancelPressed = FALSE;
};

// A fixture per engine: the sample database, the host, the presenter and
// the status bar installed, and an environment attached to the database.
class SqlEngineTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string why;
        // Fails only the PostgreSQL instances; the SQLite ones still run.
        if (std::getenv("ZEL_PG_START_FAILED") && IsPgParam())
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (!m_db.Create(GetParam(), why)) {
            // A server that is not there is a reason to skip. A database that cannot be made on a
            // server that is there, or on SQLite, is a failure.
            if (IsPgParam() && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        m_env = std::make_unique<SqlEnvironment>(nullptr, TRUE);
        ASSERT_TRUE(m_env->Initialize());
    }
    void TearDown() override {
        // The environment goes before the database it is connected to. reset() does nothing on a
        // null pointer, so this also works after a SetUp that stopped early.
        m_env.reset();
        m_db.Destroy();
    }
    // Asks the test parameter, so it can be used before m_db is created, unlike IsPg().
    bool IsPgParam() const { return std::string(GetParam()) == "PostgreSQL"; }
    bool IsPg() const { return m_db.code == "PG"; }
    // The test database's definition: host and physical from its connect text.
    ConnectInfo Definition(const char* logical = "Sample") const {
        return ConnectInfo(logical, m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "");
    }
    // Not part of SetUp: a derived fixture calls it once it knows that SetUp succeeded. The
    // environment is marked attached only when the connection was made.
    BOOL Attach() {
        int code = 0;
        const BOOL ok = m_env->Connect(nullptr, Definition(), m_db.user.c_str(), m_db.password.c_str(), &code);
        if (ok) m_env->SetDatabaseAttached(TRUE);
        return ok;
    }

    // Members are destroyed in reverse order: the environment first, then each scope before the
    // object it points to. Keep each scope below its object and m_env last.
    BrnTestDb m_db;
    RecordingHost m_host;
    SqlEnvironmentHostScope m_hostScope{&m_host};
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
    RecordingStatusBar m_bar;
    ZelStatusBarScope m_barScope{&m_bar};
    std::unique_ptr<SqlEnvironment> m_env;
};

// The names serve twice: GetParam() hands them to Create and IsPgParam(), and they become the
// suffix of the test names, so they must stay plain letters and digits.
#define SQL_ENGINES_INSTANTIATE(suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values("SQLite", "PostgreSQL"),     \
                             [](const auto& info) { return std::string(info.param); })
