// The user class of the open catalog, the connection commands and their menu
// model, and the password change.
#include "SessionTestSupport.h"

#include <optional>
#include <vector>

#include "CatalogCommands.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityService.h"
#include "ZelStatusBar.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "data/sql/SqlEnvironment.h"

namespace apptest {
namespace {

using namespace catalogcmd;

using UserClassTest = CatalogSessionTest;

// The connection pane as the status bar was last told.
struct ConnectionPane : ZelEmptyStatusBar {
    // Each call is appended, so the list keeps the order of the notifications and its last entry
    // is the pane's present state.
    void ShowDatabaseConnected(BOOL bConnected) override { shown.push_back(bConnected != FALSE); }
    std::vector<bool> shown;
};

// Asks the SQL environment rather than the session, so the tests can check the two against each
// other. An empty handle counts as not attached and is tested first, because the second half goes
// through it.
bool DatabaseAttached() {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    return !env.IsEmpty() && env->IsDatabaseAttached();
}

TEST_F(UserClassTest, OneMatchingClassOfTheSecurityUserSwitchesSilently) {
    // The security file has to exist before the open, which consumes bob's queued logon. Bob holds
    // only Analyst and the catalog has Analyst and Manager, so exactly one class matches.
    BuildSecurityStore();
    const std::string path = MakeClassCatalog("secured.zmc", "Sales");
    m_ui.securityLogons.push_back({"bob", kBobPassword});
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    AtCatalogAdmin* pAdmin = m_session->Catalog().GetCatalogAdmin();
    ASSERT_EQ(pAdmin->GetActiveProfileName(), CString("Analyst"));
    // The creator signs on in between; bob's one class comes back without
    // any dialog and the catalog is recorded with it.
    ASSERT_TRUE(pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), kCreatorPassword));
    // Drops what the open recorded, so the count of one below covers the class change alone.
    m_ui.asked.clear();
    m_session->OnChangeUserClass();
    EXPECT_EQ(pAdmin->GetActiveProfileName(), CString("Analyst"));
    ASSERT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(m_ui.asked[0].kind, "recent");
    // The recorded text is the catalog's path, a bar and the class, so it ends in
    // "secured.zmc|Analyst".
    EXPECT_EQ(m_ui.asked[0].text, path + "|Analyst");
}

TEST_F(UserClassTest, ACancelledChangeDialogReattachesThePreviousDatabase) {
    const std::string path = CopySample("sample.zmc");
    // The last argument asks for the database connection. The test needs it, because what it
    // checks afterwards is that this attachment is still there.
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    ASSERT_TRUE(DatabaseAttached());
    ASSERT_TRUE(m_session->IsDatabaseConnected());

    // An answer left at its defaults plays the Cancel button.
    LogonDialogAnswer cancelled;
    m_ui.logonAnswers.push_back(cancelled);
    m_session->OnChangeUserClass();
    // The open asked a logon of its own, so only the last entry belongs to the change; its number
    // tells in which mode the dialog was shown.
    ASSERT_EQ(m_ui.asked.back().kind, "logon");
    EXPECT_EQ(m_ui.asked.back().number, LOGON_DIALOG_CHANGE_CLASS);
    EXPECT_TRUE(DatabaseAttached());
    EXPECT_TRUE(m_session->IsDatabaseConnected());
    EXPECT_EQ(m_session->Catalog().GetCatalogAdmin()->GetActiveProfileName(), AtCatalogAdmin::CreatorName());

    // A class that does not verify changes nothing either.
    m_ui.logonAnswers.push_back(Logon("Nobody", ""));
    // This answer also leaves the connect flag false, yet the attachment stays, since nothing of a
    // refused answer takes effect.
    m_session->OnChangeUserClass();
    EXPECT_TRUE(DatabaseAttached());
    EXPECT_EQ(m_session->Catalog().GetCatalogAdmin()->GetActiveProfileName(), AtCatalogAdmin::CreatorName());
}

TEST_F(UserClassTest, ChangeUserProfileKeepsTheClassWhenTheNewOneIsRefused) {
    const std::string path = MakeClassCatalog("classes.zmc");
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    // The request goes straight to the session, so no dialog answer is queued for it. Both
    // attempts name Manager and differ only in the password, which pins the refusal on the
    // password.
    CatalogLogonInfo request(&m_session->Catalog(), nullptr);
    request.SetValues("Manager", "not it", nullptr, nullptr);
    EXPECT_FALSE(m_session->ChangeUserProfile(request, FALSE));
    EXPECT_EQ(m_session->Catalog().GetCatalogAdmin()->GetActiveProfileName(), CString("Analyst"));
    request.SetValues("Manager", kManagerPassword, nullptr, nullptr);
    EXPECT_TRUE(m_session->ChangeUserProfile(request, FALSE));
    EXPECT_EQ(m_session->Catalog().GetCatalogAdmin()->GetActiveProfileName(), CString("Manager"));
}

TEST_F(UserClassTest, DisconnectAuditsEmptyAttributesAndTheMenuOffersConnect) {
    EnableAuditing();
    ConnectionPane pane;
    // The pane is installed before the catalog opens, so that it also hears the open's own
    // notification.
    IZelStatusBar* pBefore = ZelSetStatusBar(&pane);
    const std::string path = CopySample("sample.zmc");
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    // Copied now because later notifications add to the list. If the pane was told nothing the
    // copy stays empty, as back() on an empty vector is undefined.
    const std::optional<bool> shownAfterOpen = pane.shown.empty() ? std::nullopt : std::optional<bool>(pane.shown.back());
    CatalogCommandState state = GatherCommandState(*m_session);
    EXPECT_EQ(GetDatabaseMenuItem(state).command, ID_CATALOG_DISCONNECT);
    EXPECT_TRUE(IsCatalogCommandEnabled(ID_TOOLBAR_DISCONNECT, state));

    m_session->OnDisconnectDatabase();
    EXPECT_FALSE(DatabaseAttached());
    const std::optional<bool> shownAfterDisconnect =
        pane.shown.empty() ? std::nullopt : std::optional<bool>(pane.shown.back());
    // The state is a snapshot, so it is gathered anew after the disconnect; the one from the open
    // would still offer Disconnect.
    state = GatherCommandState(*m_session);
    EXPECT_EQ(GetDatabaseMenuItem(state).command, ID_CATALOG_CONNECT);
    EXPECT_EQ(GetDatabaseMenuItem(state).textId, static_cast<UINT>(IDS_MENU_CONNECT));
    EXPECT_TRUE(IsCatalogCommandEnabled(ID_TOOLBAR_CONNECT, state));
    EXPECT_NE(AuditLog().find("Database Disconnect"), std::string::npos);
    // The fragment fixes the exact form of the entry: both attributes are written, with nothing
    // between the equals sign and the slash.
    EXPECT_NE(AuditLog().find("<DATABASE ID=/><USER CLASS=/>"), std::string::npos) << AuditLog();

    // Connect asks the logon dialog (it is not switched off) and attaches.
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    m_session->OnConnectDatabase();
    EXPECT_TRUE(DatabaseAttached());
    EXPECT_TRUE(m_session->IsDatabaseConnected());
    // The status bar's connection pane followed: connected at the open,
    // not after Disconnect, connected again.
    ASSERT_FALSE(pane.shown.empty());
    EXPECT_TRUE(pane.shown.back());
    // An empty optional equals neither true nor false, so a notification that never came fails
    // these checks too.
    EXPECT_EQ(shownAfterOpen, true);
    EXPECT_EQ(shownAfterDisconnect, false);
    ZelSetStatusBar(pBefore);
}

TEST_F(UserClassTest, CommandsAreEnabledByTheirRules) {
    // The states are filled by hand and no catalog is opened. Each variant starts as a copy of
    // this permissive one and changes only what its rows are about.
    CatalogCommandState open;
    open.catalogOpen = open.hasAdmin = open.canEditCatalog = open.mayCreateReports = open.mayModifyFolders = true;
    open.profileCount = 2;
    CatalogCommandState withReport = open;
    withReport.anyDocument = true;
    CatalogCommandState noNewReports = open;
    noNewReports.mayCreateReports = false;
    CatalogCommandState singleClass = open;
    singleClass.profileCount = 1;
    CatalogCommandState readOnly = open;
    readOnly.openedReadOnly = true;
    // With a master set, the refused update can only come from the read-only flag: the state below
    // has the same master without that flag, and there the update is enabled.
    readOnly.hasMaster = true;
    CatalogCommandState master = open;
    master.hasMaster = true;
    const CatalogCommandState none;
    const struct {
        const char* what;
        const CatalogCommandState& state;
        UINT command;
        bool enabled;
    } cases[] = {
        {"tables with a report open", withReport, ID_CATALOG_TABLES, false},
        {"folders with a report open", withReport, ID_CATALOG_FOLDERS, false},
        {"joins with a report open", withReport, ID_CATALOG_JOINS, true},
        {"folders without new reports", noNewReports, ID_CATALOG_FOLDERS, false},
        {"new while open", open, ID_CATALOG_NEW, false},
        {"new while none is open", none, ID_CATALOG_NEW, true},
        {"open while one is open", open, ID_CATALOG_OPEN, false},
        {"change class, one class, no security logon", singleClass, ID_CATALOG_CHANGE_USER_CLASS, false},
        {"change class, two classes", open, ID_CATALOG_CHANGE_USER_CLASS, true},
        {"update, read-only", readOnly, ID_CATALOG_UPDATE, false},
        {"update with a report open", withReport, ID_CATALOG_UPDATE, false},
        {"update of a distributed catalog", master, ID_CATALOG_UPDATE, true},
        {"properties, read-only", readOnly, ID_CATALOG_PROPERTIES, false},
    };
    // A failed row does not stop the loop, so one run reports every rule that broke, each by its
    // description.
    for (const auto& c : cases) EXPECT_EQ(IsCatalogCommandEnabled(c.command, c.state), c.enabled) << c.what;
}

TEST_F(UserClassTest, ARefusedPasswordChangeShowsTheReasonAndAsksAgain) {
    BuildSecurityStore();
    m_ui.securityLogons.push_back({"alice", kAlicePassword});
    // The first answer has a wrong old password and is refused with one message; the second has
    // the right one and is accepted. That gives two password dialogs and one text below.
    m_ui.passwordChanges.push_back({"Wrong-Old-Pass", "New-Pass-11"});
    m_ui.passwordChanges.push_back({kAlicePassword, "New-Pass-12"});
    m_session->OnChangePassword();
    EXPECT_EQ(m_ui.Count("password-change"), 2);
    EXPECT_EQ(m_ui.Count("text"), 1);
    // Collected after both rounds, so it covers the refused attempt as well as the accepted one.
    const std::string shown = EverythingShown();
    for (const char* secret : {"Wrong-Old-Pass", "New-Pass-11", "New-Pass-12", kAlicePassword})
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
    // The new password is the one that holds now.
    int hSecurity = -1;
    // Signs on through the security library itself, past the session, to prove that the store
    // holds the change. The later calls need the handle, so a failed start ends the test, while a
    // failed logon still reaches AS_Terminate.
    ASSERT_EQ(AS_Init(ZelAsInterfaceVersion(), &hSecurity, kZelAsOptions), 0);
    EXPECT_EQ(AS_Logon(hSecurity, "Sales", "alice", "New-Pass-12", nullptr), 0);
    AS_Terminate(hSecurity);
}

}  // namespace
}  // namespace apptest
