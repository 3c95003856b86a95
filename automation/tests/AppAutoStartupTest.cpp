// The application's start-up registers the application object's class
// factory; a user's start also makes the object and registers it as the
// running instance, and the shut-down takes both back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppAutoStartup.h"
#include "ApplicationServices.h"
#include "RunningObjectTable.h"
#include "ZelRegistry.h"
#include "ZelTestFolder.h"
#include "app/tests/startup/HeadlessAppParts.h"

namespace fs = std::filesystem;

namespace {

class AppAutoStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        // The preferences stay in the test program's own configuration
        // folder: the store writes them back after the test ends.
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        for (const char* sub : {"tmp", "data"}) fs::create_directories(fs::path(m_folder.Path()) / sub);
        setenv("TMPDIR", (m_folder.Path() + "/tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder.Path() + "/data").c_str(), 1);
        ZelRegResetCache();
    }
    void TearDown() override {
        // The application's shut-down ends the product's services that the
        // other tests of this program run on.
        InstallApplicationServices();
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        ZelRegResetCache();
    }

    bool Traced(const std::string& step) const {
        return std::find(trace.steps.begin(), trace.steps.end(), step) != trace.steps.end();
    }
    static bool IsRunning() {
        ZelComPtr<IRunningObjectTable> pTable;
        return SUCCEEDED(GetRunningObjectTable(0, pTable.Put())) &&
               pTable->IsRunning(AUTO_APPLICATION_PROGID) == S_OK;
    }

    static constexpr const char* kVariables[] = {"TMPDIR", "XDG_DATA_HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
    zeltest::TempFolder m_folder{"zel-auto-start"};
    AppTrace trace;
    HeadlessAppWindows windows{trace};
    NoInstances instances;
    NoPrinter printer;
    HeadlessCatalogSessionUi sessionUi;
    NoCatalogDocuments documents;
    ProgramAutomation automation;
};

TEST_F(AppAutoStartupTest, AUsersStartMakesTheRunningObjectAndTheShutDownRevokesIt) {
    CZelApp app(APP_START_NORMAL, AppParts{windows, instances, printer, sessionUi, documents, &trace, &automation});
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(Traced("register class factories"));
    EXPECT_TRUE(Traced("start automation object"));
    CAppAuto* pApp = GetAppAuto();
    ASSERT_NE(pApp, nullptr);
    EXPECT_EQ(pApp->GetExternalLockCount(), 1);
    EXPECT_TRUE(IsRunning());

    // A client gets the one object, which works on the application's catalog.
    IDispatch* pClient = nullptr;
    ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pClient), S_OK);
    EXPECT_EQ(pClient, pApp->GetIDispatch(FALSE));
    EXPECT_EQ(DispatchGet(pClient, "CatalogOpened").GetBool(), FALSE);

    // The shut-down drops the registrations and the lock; the client keeps
    // its object until it lets go, and no new one can be made.
    app.ExitInstance();
    EXPECT_FALSE(IsRunning());
    ASSERT_EQ(GetAppAuto(), pApp);
    EXPECT_EQ(pApp->GetExternalLockCount(), 0);
    IDispatch* pLate = nullptr;
    EXPECT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pLate), REGDB_E_CLASSNOTREG);
    pClient->Release();
    EXPECT_EQ(GetAppAuto(), nullptr);
}

TEST_F(AppAutoStartupTest, OtherStartsLeaveTheObjectToTheirClients) {
    struct Case {
        int startMode;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case{APP_START_NORMAL, {"-Automation"}}, Case{APP_START_NORMAL, {"-Embedding", "report.zmr"}},
                          Case{APP_START_READ_ONLY, {}}}) {
        SCOPED_TRACE(c.args.empty() ? "read-only" : c.args.front());
        trace.steps.clear();
        CZelApp app(c.startMode, AppParts{windows, instances, printer, sessionUi, documents, &trace, &automation});
        ASSERT_TRUE(app.InitInstance(c.args));
        EXPECT_EQ(GetAppAuto(), nullptr);
        EXPECT_FALSE(Traced("start automation object"));
        // The factory is there: a client's creation makes the object.
        IDispatch* pClient = nullptr;
        ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pClient), S_OK);
        EXPECT_NE(GetAppAuto(), nullptr);
        EXPECT_TRUE(IsRunning());
        pClient->Release();
        EXPECT_EQ(GetAppAuto(), nullptr);
        app.ExitInstance();
    }
}

}  // namespace

namespace {

class AppAutoFocusTest : public AppAutoStartupTest {};

}  // namespace

// A newer instance took the registration: the main frame's focus takes it
// back (with multiple instances allowed), its close revokes it for good, and
// report windows hold the object.
TEST_F(AppAutoFocusTest, TheFocusRegistersAgainUntilTheMainFrameClosesAndReportWindowsHoldTheObject) {
    CZelApp app(APP_START_NORMAL, AppParts{windows, instances, printer, sessionUi, documents, &trace, &automation});
    ASSERT_TRUE(app.InitInstance({}));
    CAppAuto* pApp = GetAppAuto();
    ASSERT_NE(pApp, nullptr);
    // What zqRevoke of a newer instance does.
    pApp->AddRef();
    pApp->RevokeRunning();
    EXPECT_FALSE(IsRunning());
    // One instance only: the focus leaves the registration where it is.
    automation.MainFrameActivated(false);
    EXPECT_FALSE(IsRunning());
    automation.MainFrameActivated(true);
    EXPECT_TRUE(IsRunning());
    EXPECT_EQ(pApp->GetExternalLockCount(), 1);
    automation.MainFrameActivated(true);
    EXPECT_EQ(pApp->GetExternalLockCount(), 1);

    // Two report windows: each holds a reference; the object outlives the
    // main frame's lock while they are open.
    int nWindows[2];
    automation.ReportWindowOpened(&nWindows[0]);
    automation.ReportWindowOpened(&nWindows[1]);
    automation.MainFrameClosing();
    EXPECT_TRUE(pApp->IsClosing());
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(pApp->GetExternalLockCount(), 0);
    automation.MainFrameActivated(true);
    EXPECT_FALSE(IsRunning()) << "a closing main frame registers no more";
    pApp->Release();
    ASSERT_EQ(GetAppAuto(), pApp);
    automation.ReportWindowClosed(&nWindows[0]);
    ASSERT_EQ(GetAppAuto(), pApp);
    automation.ReportWindowClosed(&nWindows[1]);
    EXPECT_EQ(GetAppAuto(), nullptr);
    app.ExitInstance();
}

// A report window opened while no object exists makes it, with a lock of
// its own that its close drops.
TEST_F(AppAutoFocusTest, AReportWindowWithoutTheObjectMakesItWithALock) {
    CZelApp app(APP_START_NORMAL, AppParts{windows, instances, printer, sessionUi, documents, &trace, &automation});
    ASSERT_TRUE(app.InitInstance({"-Automation"}));
    ASSERT_EQ(GetAppAuto(), nullptr);
    int nWindow = 0;
    automation.ReportWindowOpened(&nWindow);
    CAppAuto* pApp = GetAppAuto();
    ASSERT_NE(pApp, nullptr);
    EXPECT_EQ(pApp->GetExternalLockCount(), 1);
    EXPECT_TRUE(IsRunning());
    automation.ReportWindowClosed(&nWindow);
    EXPECT_EQ(GetAppAuto(), nullptr);
    app.ExitInstance();
}
