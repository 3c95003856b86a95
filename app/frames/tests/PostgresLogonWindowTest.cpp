// The logon of a catalog whose database asks for its password at sign-on,
// by real input under the virtual X server: the program starts on the
// catalog (a PostgreSQL schema of the sample), the logon dialog shows with
// its class chosen and the database password field offered, the password is
// typed in, and OK connects: the session reads the schema's rows. Skipped
// without the PostgreSQL test server (scripts/pg-test-server.sh).
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "WxToolkit.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/ZelApp.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/tests/ScriptedUser.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/sql/SqlEnvironment.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace fs = std::filesystem;

namespace {

// Runs the program once against a PostgreSQL schema and signs on to it as a user would. The
// constructor creates the schema, builds a catalog over it and starts the application; the fixture
// starts this struct once for the suite and checks bStarted before the test. The logon is left
// unanswered here: the test's scripted steps type pg.password, then query through the session's
// own server. Each early return in the constructor leaves bStarted false and the cause in why.
struct PostgresLogonProgram {
    BrnTestDb pg;
    fs::path folder;
    std::string catalog;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    // Both callbacks capture this, so they are bound to the address of this one object.
    DesktopCatalogSessionUi sessionUi{windows, [this] { return windows.GetMainWindow(); },
                                      [this](const std::string& text) { windows.ShowCatalogText(text); }};
    std::unique_ptr<CZelApp> app;
    std::string why;
    bool bStarted = false;

    PostgresLogonProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "postgres-logon";
        fs::create_directories(folder);
        // The last argument 1 replaces a value already in the environment, so both files lie in
        // this test's own folder.
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        if (!pg.Create("PostgreSQL", why)) return;
        // The catalog keeps the connection without the password: its
        // definition asks for it at sign-on.
        SampleDatabase database;
        database.code = "PG";
        database.physical = pg.connect + " user=" + pg.user;
        database.password = pg.password;
        database.schema = pg.schema;
        std::ostringstream log;
        catalog = BuildSampleCatalog(database, folder.string(), SampleCatalogOptions(), log).catalogPath;
        // An empty path is the builder's sign of failure; the collected log then becomes the
        // reason shown.
        if (catalog.empty()) {
            why = "the catalog was not built: " + log.str();
            return;
        }
        AddDefinitionFromConnectInfo(ConnectInfo(database.DefinitionName().c_str(), database.physical.c_str(), "",
                                                 "PG", database.Security().c_str()));
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        // Returns before the logon is answered, so bStarted says only that the program runs, not
        // that the catalog is open.
        bStarted = app->InitInstance({"-NoSplash", catalog}) != FALSE;
        if (!bStarted) why = "the program did not start";
    }
    ~PostgresLogonProgram() {
        // app is null when the constructor returned early. Otherwise the program is ended and
        // deleted before its database is destroyed.
        if (app) app->ExitInstance();
        app.reset();
        pg.Destroy();
    }
    // A copy would carry callbacks that still point at the first object.
    PostgresLogonProgram(const PostgresLogonProgram&) = delete;
    PostgresLogonProgram& operator=(const PostgresLogonProgram&) = delete;
};

class PostgresLogonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Only leaves the program unstarted; SetUp repeats these checks and reports the skip.
        if (std::getenv("DISPLAY") == nullptr || !BrnTestDb::PgAvailable()) return;
        std::string error;
        ASSERT_TRUE(ZelWxStart(error)) << error;
        ScriptedUser::Input();
        WindowTestProgram<PostgresLogonProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        // Comes before the availability check, so that a server that failed to start fails the
        // test instead of skipping it.
        if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)";
        ASSERT_NE(WindowTestProgram<PostgresLogonProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bStarted) << P().why;
    }
    // Valid only once SetUp has found Get() not null.
    PostgresLogonProgram& P() { return *WindowTestProgram<PostgresLogonProgram>::Get(); }
};

TEST_F(PostgresLogonTest, ThePasswordTypedInTheLogonConnectsAndTheRowsAreRead) {
    ScriptedUser user;
    std::string logonClass;
    bool bPasswordOffered = false;
    user.Step("the logon's password field", [&] {
        wxDialog* pLogon = ScriptedUser::ShownDialog("Catalog Logon");
        auto* pPassword = pLogon != nullptr ? dynamic_cast<wxTextCtrl*>(pLogon->FindWindow(ID_LOGON_DATABASE_PASSWORD))
                                            : nullptr;
        // One check covers a dialog not yet shown, a missing control and a control of another
        // type, as dynamic_cast of null gives null.
        if (pPassword == nullptr) return false;
        if (auto* pClass = dynamic_cast<wxComboBox*>(pLogon->FindWindow(ID_LOGON_USER_CLASS)))
            logonClass = pClass->GetValue().utf8_string();
        // Class and enabled state are noted while the dialog is up and compared after the run.
        bPasswordOffered = pPassword->IsEnabled();
        user.Click(*pPassword);
        return true;
    });
    user.Step("typing the password", [&] {
        // The keys go to the field the step before clicked, so the two steps must keep their
        // order.
        user.Type(P().pg.password);
        return true;
    });
    user.Step("OK of the logon", [&] { return user.ClickButtonOf("Catalog Logon", "OK"); });
    user.Step("the Welcome dialog closed", [&] { return user.ClickButtonOf("Welcome to Zelvorant", "Close"); });
    user.Step("the catalog open", [&] { return P().app->Session().IsCatalogOpen(); });
    ASSERT_TRUE(user.Run(60000)) << user.Failure();
    EXPECT_EQ(logonClass, "Creator");
    EXPECT_TRUE(bPasswordOffered);

    ASSERT_TRUE(P().app->Session().IsDatabaseConnected());
    SqlEnvironmentHandle env = GetSqlEnvironment();
    ASSERT_FALSE(env.IsEmpty());
    ASSERT_TRUE(env->IsDatabaseAttached());
    // The session's server, not a connection of the test's own, so the rows show that the typed
    // password connected.
    BrnSqlServer& server = env->GetServer();
    BrnRequest request(&server);
    request.Initialize(0);
    // The order makes the first row certain: Mid West, North East, Pacific, South West.
    request.SetSqlText("SELECT region_name FROM regions ORDER BY region_name");
    ASSERT_EQ(request.PrepareRequest(), 1) << BrnTestExplain(server);
    ASSERT_EQ(BrnTestOpen(server, request), BRN_OK) << BrnTestExplain(server);
    const auto rows = BrnTestFetchAll(server, request);
    // Must stop the test on a wrong count, since front() needs a row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(BrnTestRowTexts(request, rows.front()), std::vector<std::string>{"Mid West"});
}

// Registered during static initialization, before the tests run. GoogleTest owns the object and
// deletes it.
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<PostgresLogonProgram>::Ending);

}  // namespace
