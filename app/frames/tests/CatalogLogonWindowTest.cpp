// The logon of a catalog by real input under the virtual X server, on the
// engine this program is built for (ZEL_LOGON_ENGINE: "SQLite";
// "PostgreSQL", whose database asks for its password at sign-on; or
// "MariaDbOdbc", an ODBC definition over the data source of the MariaDB
// test server, which asks for the database user id and password): the
// program starts on the sample catalog, which has a class "Sales" with a
// password and a governor that allows no new reports. The user chooses the
// class with the keys, types its password in the wrong letter case (refused
// with its message, the dialog stays), types it right (and the database
// sign-on the definition asks for), and OK opens the catalog under the
// class: its governor limits apply, and the session reads the database's
// rows. Skipped on PostgreSQL and MariaDB without their test servers
// (scripts/pg-test-server.sh, scripts/mariadb-test-server.sh).
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "WxToolkit.h"
#include "ZelAppContext.h"
#include "app/CatalogSession.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/tests/ScriptedUser.h"
#include "app/frames/tests/ShellStartedProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEngine = ZEL_LOGON_ENGINE;
constexpr const char* kSalesPassword = "Sales-Secret-7";

bool IsPostgres() { return std::string(kEngine) == "PostgreSQL"; }
bool IsOdbc() { return std::string(kEngine) == "MariaDbOdbc"; }

std::string EnvText(const char* lpszName) {
    const char* lpszValue = std::getenv(lpszName);
    return lpszValue != nullptr ? lpszValue : "";
}

// The catalog's file opened for editing, changed by the edit (false: it
// said why in why), and saved.
bool EditCatalogFile(const std::string& path, std::string& why, const std::function<bool(CatFile&)>& edit) {
    CatFile file;
    if (file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE) != CATFILE_OPEN_OK) {
        why = "the catalog did not open for editing";
        return false;
    }
    OpenCatalogScope inUse(&file);
    if (!edit(file)) return false;
    const bool bSaved = file.Save() != FALSE;
    file.Close();
    if (!bSaved) why = "the catalog was not saved";
    return bSaved;
}

// The catalog's database as a user defines it in Catalog > Databases: the
// system's data source with the database of this test, no user id or
// password in the text, and a definition that asks for both at sign-on.
bool UseDataSource(const std::string& path, const std::string& physical, const std::string& security,
                   std::string& why) {
    return EditCatalogFile(path, why, [&](CatFile& file) {
        auto* pRoot = file.GetRoot<AtRoot>(CATFILE_LOAD_IF_MISSING);
        AtDBase* pDatabase = pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
        if (pDatabase == nullptr) {
            why = "the catalog has no database";
            return false;
        }
        pDatabase->SetDefinitionStrings(pDatabase->GetName(), physical.c_str(), pDatabase->GetHost(), "OD",
                                        security.c_str());
        return true;
    });
}

// The class the test logs on with, added to the catalog's file: a password,
// and no new reports under its governor.
bool AddSalesClass(const std::string& path, std::string& why) {
    return EditCatalogFile(path, why, [&](CatFile& file) {
        AtCatalogAdmin* pAdmin = file.GetCatalogAdmin();
        auto* pSales = new AtUserProfile("Sales", kSalesPassword);
        if (pAdmin == nullptr || !pAdmin->AddUserProfile(pSales, pAdmin->GetCreatorProfile())) {
            why = "the class was not added";
            return false;
        }
        pSales->GetGovernor().SetCanCreateNewReports(FALSE);
        return true;
    });
}

struct LogonProgram : ShellStartedProgram {
    BrnTestDb database;
    fs::path folder;
    std::string catalog;
    std::string why;
    bool bStarted = false;

    LogonProgram() {
        folder = PrepareHome("catalog-logon");
        InstallProductServices();
        if (!database.Create(kEngine, why)) return;
        SampleDatabase sample;
        if (IsOdbc()) {
            // Built through the driver with the test user; the catalog
            // then keeps the data source alone (UseDataSource).
            sample.code = "OD";
            sample.physical = database.connect + "UID=" + database.user + ";";
            sample.password = database.password;
            sample.schema = database.database;
        } else if (IsPostgres()) {
            // The catalog keeps the connection without the password: its
            // definition asks for it at sign-on.
            sample.code = "PG";
            sample.physical = database.connect + " user=" + database.user;
            sample.password = database.password;
            sample.schema = database.schema;
        } else {
            sample = SqliteSampleDatabase(database.connect);
        }
        std::ostringstream log;
        catalog = BuildSampleCatalog(sample, folder.string(), SampleCatalogOptions(), log).catalogPath;
        if (catalog.empty()) {
            why = "the catalog was not built: " + log.str();
            return;
        }
        if (!AddSalesClass(catalog, why)) return;
        if (IsOdbc() && !UseDataSource(catalog, OdbcPhysical(), kOdbcSecurity, why)) return;
        // This computer knows the catalog's database definition, so that
        // the logon is the first thing the program asks.
        if (IsOdbc())
            AddDefinitionFromConnectInfo(
                ConnectInfo(sample.DefinitionName().c_str(), OdbcPhysical().c_str(), "", "OD", kOdbcSecurity));
        else if (IsPostgres())
            AddDefinitionFromConnectInfo(ConnectInfo(sample.DefinitionName().c_str(), sample.physical.c_str(), "",
                                                     "PG", sample.Security().c_str()));
        else
            AddDefinitionFromConnectInfo(
                ConnectInfo(sample.DefinitionName().c_str(), database.connect.c_str(), "", "SL", ""));
        bStarted = Start({"-NoSplash", catalog});
        if (!bStarted) why = "the program did not start";
    }
    // The data source of the MariaDB test server, on this test's database.
    std::string OdbcPhysical() const { return "DSN=" + EnvText("ZEL_MY_DSN") + ";Database=" + database.database; }
    static constexpr const char* kOdbcSecurity = "^;^?";

    ~LogonProgram() {
        Exit();
        database.Destroy();
    }
};

template <class T>
T* ControlOf(wxDialog* pDialog, int nId) {
    return pDialog != nullptr ? dynamic_cast<T*>(pDialog->FindWindow(nId)) : nullptr;
}

class CatalogLogonWindowTest : public ::testing::Test {
protected:
    static bool Runs() {
        if (IsOdbc()) return BrnTestDb::MariaDbAvailable() && !EnvText("ZEL_MY_DSN").empty();
        return !IsPostgres() || BrnTestDb::PgAvailable();
    }
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr || !Runs()) return;
        std::string error;
        ASSERT_TRUE(ZelWxStart(error)) << error;
        ScriptedUser::Input();
        WindowTestProgram<LogonProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (IsPostgres() && std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (IsOdbc() && std::getenv("ZEL_MY_START_FAILED") != nullptr)
            FAIL() << "the MariaDB test server did not start (scripts/mariadb-test-server.sh)";
        if (!Runs()) GTEST_SKIP() << "no test server of the engine (ZEL_PG_* or ZEL_MY_* unset)";
        ASSERT_NE(WindowTestProgram<LogonProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bStarted) << P().why;
    }
    LogonProgram& P() { return *WindowTestProgram<LogonProgram>::Get(); }

    // The user's click into a text field of the logon, once it is shown and
    // takes input; with pEnabled it is clicked whatever its state, which
    // pEnabled notes.
    static void ClickIntoField(ScriptedUser& user, const wxString& caption, const std::string& what, int nId,
                               bool* pEnabled = nullptr) {
        user.Step(what, [&user, caption, nId, pEnabled] {
            auto* pField = ControlOf<wxTextCtrl>(ScriptedUser::ShownDialog(caption), nId);
            if (pField == nullptr) return false;
            if (pEnabled != nullptr) *pEnabled = pField->IsEnabled();
            else if (!pField->IsEnabled()) return false;
            user.Click(*pField);
            return true;
        });
    }
    static void TypeText(ScriptedUser& user, const std::string& what, const std::string& text) {
        user.Step(what, [&user, text] {
            user.Type(text);
            return true;
        });
    }
};

TEST_F(CatalogLogonWindowTest, TheClassChosenInTheLogonIsActiveWithItsGovernorLimits) {
    const wxString caption = wxString::FromUTF8(catdlg::CatalogLogonCaption(P().catalog));
    ScriptedUser user;
    bool bPasswordOffered = false;
    int nDown = 0;
    std::string dataSourceShown;
    bool bDataSourceLine = false;
    user.Step("the logon's class list opened", [&] {
        wxDialog* pLogon = ScriptedUser::ShownDialog(caption);
        auto* pClass = ControlOf<wxComboBox>(pLogon, kLogonClassId);
        if (pClass == nullptr || !pClass->IsEnabled()) return false;
        if (auto* pSource = ControlOf<wxStaticText>(pLogon, kLogonDataSourceId)) {
            bDataSourceLine = true;
            dataSourceShown = pSource->GetLabelText().utf8_string();
        }
        nDown = pClass->FindString("Sales") - pClass->GetSelection();
        // A click opens the list on the class shown; the arrow keys move
        // through it and Return chooses.
        user.Click(*pClass);
        return true;
    });
    user.Step("the class Sales chosen in the list", [&] {
        for (int n = 0; n < nDown; ++n) user.Key(WXK_DOWN);
        user.Key(WXK_RETURN);
        return true;
    });
    user.Step("the class shown", [&] {
        auto* pClass = ControlOf<wxComboBox>(ScriptedUser::ShownDialog(caption), kLogonClassId);
        return pClass != nullptr && pClass->GetValue() == "Sales";
    });
    ClickIntoField(user, caption, "the class password field", kLogonClassPasswordId);
    TypeText(user, "the password in the wrong letter case", "sales-secret-7");
    // OK asks for every part the sign-on needs: the database user id of
    // the ODBC data source, and the database password on PostgreSQL and
    // through ODBC.
    if (IsOdbc()) {
        ClickIntoField(user, caption, "the database user id field", kLogonDatabaseUserId);
        TypeText(user, "typing the database user id", P().database.user);
    }
    if (IsPostgres() || IsOdbc()) {
        ClickIntoField(user, caption, "the database password field", kLogonDatabasePasswordId, &bPasswordOffered);
        TypeText(user, "typing the database password", P().database.password);
    }
    user.Step("OK of the logon", [&] { return user.ClickButtonOf(caption, "OK"); });
    user.Step("the refusal's message", [&] {
        GtkWindow* pMessage = ScriptedUser::ShownDesktopDialog(false);
        if (pMessage == nullptr) return false;
        user.PointAt(pMessage);
        user.Key(WXK_RETURN);
        return true;
    });
    user.Step("the dialog still there", [&] {
        auto* pPassword = ControlOf<wxTextCtrl>(ScriptedUser::ShownDialog(caption), kLogonClassPasswordId);
        if (pPassword == nullptr || ScriptedUser::ShownDesktopDialog(false) != nullptr) return false;
        user.Click(*pPassword);
        auto* pClass = ControlOf<wxComboBox>(ScriptedUser::ShownDialog(caption), kLogonClassId);
        return pClass != nullptr && pClass->GetValue() == "Sales";
    });
    user.Step("the refused password selected", [&] {
        user.Key('a', wxMOD_CONTROL);
        return true;
    });
    TypeText(user, "the password typed again", kSalesPassword);
    user.Step("OK of the logon again", [&] { return user.ClickButtonOf(caption, "OK"); });
    user.Step("the Welcome dialog closed", [&] { return user.ClickButtonOf("Welcome to Zelvorant", "Close"); });
    user.Step("the catalog open", [&] { return P().app->Session().IsCatalogOpen(); });
    ASSERT_TRUE(user.Run(60000)) << user.Failure();

    AtCatalogAdmin* pAdmin = P().app->Session().Catalog().GetCatalogAdmin();
    ASSERT_NE(pAdmin, nullptr);
    EXPECT_EQ(pAdmin->GetActiveProfileName(), "Sales");
    // The class's governor: no new report.
    ASSERT_NE(P().windows.GetMainFrame(), nullptr);
    EXPECT_FALSE(P().windows.GetMainFrame()->IsCommandEnabled(ID_FILE_NEW));

    ASSERT_TRUE(P().app->Session().IsDatabaseConnected());
    if (IsPostgres() || IsOdbc()) {
        EXPECT_TRUE(bPasswordOffered);
    }
    // Only an ODBC database names the data source its sign-on goes through.
    EXPECT_EQ(bDataSourceLine, IsOdbc());
    if (IsOdbc()) {
        EXPECT_EQ(dataSourceShown, EnvText("ZEL_MY_DSN"));
    }
    SqlEnvironmentHandle env = GetSqlEnvironment();
    ASSERT_FALSE(env.IsEmpty());
    ASSERT_TRUE(env->IsDatabaseAttached());
    BrnSqlServer& server = env->GetServer();
    BrnRequest request(&server);
    request.Initialize(0);
    request.SetSqlText("SELECT region_name FROM regions ORDER BY region_name");
    ASSERT_EQ(request.PrepareRequest(), 1) << BrnTestExplain(server);
    ASSERT_EQ(BrnTestOpen(server, request), BRN_OK) << BrnTestExplain(server);
    const auto rows = BrnTestFetchAll(server, request);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(BrnTestRowTexts(request, rows.front()), std::vector<std::string>{"Mid West"});
    if (IsOdbc()) {
        // The rows came through the data source, from this test's database.
        BrnRequest where(&server);
        where.Initialize(0);
        where.SetSqlText("SELECT DATABASE()");
        ASSERT_EQ(where.PrepareRequest(), 1) << BrnTestExplain(server);
        ASSERT_EQ(BrnTestOpen(server, where), BRN_OK) << BrnTestExplain(server);
        const auto named = BrnTestFetchAll(server, where);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(BrnTestRowTexts(where, named.front()), std::vector<std::string>{P().database.database});
    }
    // The passwords typed are kept in no file the program wrote.
    for (const std::string& secret : {std::string(kSalesPassword), P().database.password}) {
        if (secret.empty()) continue;
        for (const auto& entry : fs::recursive_directory_iterator(P().folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content.find(secret), std::string::npos) << entry.path();
        }
    }
}

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<LogonProgram>::Ending);

}  // namespace
