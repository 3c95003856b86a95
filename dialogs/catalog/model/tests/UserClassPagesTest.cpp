// The pages of the User Classes dialog that edit one class, without
// windows, over the sample catalog's tables and folders: the class
// chooser, the Client/Server and Database pages, the access pages and the
// filters with the text of the parents' filters.
#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/model/AtMeta.h"
#include "ClassSecretsScope.h"
#include "CatalogTables.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/UserClassAccess.h"
#include "dialogs/catalog/model/UserClassPages.h"

using namespace sqlq;
using namespace catdlg;

namespace {

// Drives the User Classes page models with no dialog behind them, on two nested classes made for
// each test: Region under the creator's class and Branch under Region. Most tests set a limit on
// Region, load a page on Branch and check what the page still offers. The models write straight
// into the loaded class, so results are read back from the profile as well as from the page. The
// database page also asks an environment object about the connection; this fake answers from plain
// fields that a test may change between loads.
class FakeDatabaseEnvironment : public IDatabasePageEnvironment {
public:
    bool IsDatabaseAttached() override { return attached; }
    bool HasFeature(int nFeature) override { return features.count(nFeature) != 0; }
    bool SecondLevelInUse() override { return second; }
    bool attached = true;
    std::set<int> features{1, 2, 3, 4, -2};
    bool second = false;
};

class UserClassPagesTest : public SampleQueryTest {
protected:
    // The base fixture goes first because Admin() reads from the catalog it provides. Region is
    // added before Branch, since Branch is hung under it.
    void SetUp() override {
        SampleQueryTest::SetUp();
        AtCatalogAdmin& admin = Admin();
        m_pParent = new AtUserProfile("Region", nullptr);
        ASSERT_TRUE(admin.AddUserProfile(m_pParent, admin.GetCreatorProfile()));
        m_pChild = new AtUserProfile("Branch", nullptr);
        ASSERT_TRUE(admin.AddUserProfile(m_pChild, m_pParent));
    }
    // RemoveUserProfile hands Region back and the delete frees it here, while the catalog that the
    // base fixture looks after is still usable. Filters or flags set on the creator's class are
    // not undone by this.
    void TearDown() override {
        delete Admin().RemoveUserProfile("Region", FALSE);
        SampleQueryTest::TearDown();
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }
    AtTable* Table(const char* lpszName) { return FindCatalogTable(m_catalog, lpszName); }
    // "Credit Limit > n" over the catalog's item.
    AtExpr* CreditFilter(const char* lpszLimit) {
        // The limit is passed as text so that a test can look for the same digits in the filter
        // text: CreditFilter("100") gives the item, the greater-than sign and 100.
        return MakeExpr(AtExpr::KindFilter,
                        {ItemToken(Item("Customers", "Credit Limit")), Tok(TokId::GreaterThan), Num(lpszLimit)});
    }

    ClassSecretsScope m_secrets;
    AtUserProfile* m_pParent = nullptr;  // owned by the administration
    AtUserProfile* m_pChild = nullptr;
};

TEST_F(UserClassPagesTest, TheChooserOffersTheClassesBelowTheLogonLeavingOutMasterClasses) {
    std::vector<AtUserProfile*> offered = EditableClasses(Admin());
    // At least three: the creator, Region and Branch. The sample catalog may bring classes of its
    // own, so the exact number is left open.
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(offered.front(), Admin().GetCreatorProfile());
    m_pChild->SetFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);
    // The list is a snapshot, so it has to be fetched again after the flag changes. Only Branch
    // drops out; its parent Region is still offered once.
    offered = EditableClasses(Admin());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), m_pChild), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), m_pParent), 1);
}

TEST_F(UserClassPagesTest, ClientServerChoicesFollowTheParent) {
    ClientServerPageModel page;
    m_pParent->GetClientServer().SetQueryProcessing(1);
    m_pParent->PropagateToChildren();
    page.Load(m_pChild);
    // With the parent fixed at mode 1 there is nothing left to choose, so even the button of mode
    // 1 itself is off.
    for (WORD wMode : {WORD(1), WORD(2), AT_QUERY_PROCESSING_ANY}) EXPECT_FALSE(page.ModeEnabled(wMode)) << wMode;
    // A disabled choice is also refused when set directly: the mode stays 1 rather than becoming
    // "any".
    page.SetMode(AT_QUERY_PROCESSING_ANY);
    EXPECT_EQ(page.Mode(), 1);

    // The page is not loaded again here: it looks at the parent's current settings each time it is
    // asked. A parent at 2 leaves its child 1 and 2, but not "any", which would be wider than the
    // parent. The parent's minimized connect time likewise takes that choice away from the child.
    m_pParent->GetClientServer().SetQueryProcessing(2);
    m_pParent->GetClientServer().SetMinimizeConnectTime(TRUE);
    EXPECT_TRUE(page.ModeEnabled(1));
    EXPECT_TRUE(page.ModeEnabled(2));
    EXPECT_FALSE(page.ModeEnabled(AT_QUERY_PROCESSING_ANY));
    EXPECT_FALSE(page.MinimizeEnabled());
    // A mode 0 read from an older file shows as "any".
    page.Load(m_pParent);
    // The 0 is set after Load, so the change to "any" must happen when the mode is read, not while
    // the page loads.
    m_pParent->GetClientServer().SetQueryProcessing(0);
    EXPECT_EQ(page.Mode(), AT_QUERY_PROCESSING_ANY);
}

TEST_F(UserClassPagesTest, TheDatabasePageStoresALogonWithoutEverShowingThePassword) {
    FakeDatabaseEnvironment env;
    DatabasePageModel page;
    // A database that asks for nothing: every logon control off, leaving
    // always allowed.
    page.Load(m_pChild, DatabaseLogonNeeds{}, env);
    EXPECT_FALSE(page.LogonEnabled());
    EXPECT_EQ(page.CheckLeave(), 0u);

    // A database that needs both a user ID and a password starts out asking at run time, which
    // keeps the user ID field off until that choice is cleared.
    page.Load(m_pChild, DatabaseLogonNeeds{true, true}, env);
    ASSERT_TRUE(page.AsksAtRunTime());
    EXPECT_FALSE(page.UserIdEnabled());
    page.SetAskAtRunTime(false);
    ASSERT_TRUE(page.UserIdEnabled());
    // CheckLeave answers 0 when the page may be left, otherwise the text ID of the message that
    // explains the refusal.
    EXPECT_EQ(page.CheckLeave(), static_cast<UINT>(IDS_USERCLASS_USER_ID_MISSING));
    page.SetUserId("report_reader");
    page.TypePassword("pw1");
    EXPECT_TRUE(page.ConfirmationEnabled());
    page.TypeConfirmation("pw2");
    EXPECT_EQ(page.CheckLeave(), static_cast<UINT>(IDS_USERCLASS_CONFIRM_DIFFERS));
    // The failed check has emptied the confirmation, so it must be typed again; the password "pw1"
    // is kept, as the next check passes with the confirmation alone.
    EXPECT_TRUE(page.Confirmation().empty());
    page.TypeConfirmation("pw1");
    ASSERT_EQ(page.CheckLeave(), 0u);
    CString stored;
    // Read from the class's own logon rather than from the page, to show that the accepted
    // password really reached the profile.
    ASSERT_TRUE(m_pChild->GetDbLogIn().GetValue(IDS_LOGON_KEY_PASSWORD, stored));
    EXPECT_EQ(stored, "pw1");

    // Opened again, the stored password stays unseen and leaving needs no
    // retyping; typing another empties the confirmation.
    page.Load(m_pChild, DatabaseLogonNeeds{true, true}, env);
    EXPECT_TRUE(page.HasStoredPassword());
    EXPECT_TRUE(page.Confirmation().empty());
    EXPECT_EQ(page.UserId(), "report_reader");
    EXPECT_EQ(page.CheckLeave(), 0u);
    page.TypePassword("pw3");
    EXPECT_EQ(page.CheckLeave(), static_cast<UINT>(IDS_USERCLASS_CONFIRM_DIFFERS));

    // Asking at run time erases what was stored.
    page.SetAskAtRunTime(true);
    // Switching on and off again is not an undo: the page comes back with an empty user ID and no
    // stored password, so both must be entered anew.
    page.SetAskAtRunTime(false);
    EXPECT_EQ(page.UserId(), "");
    EXPECT_FALSE(page.HasStoredPassword());
}

TEST_F(UserClassPagesTest, IsolationLevelsStopAtTheParentsLevel) {
    FakeDatabaseEnvironment env;
    DatabasePageModel page;
    // The parent's level is the ceiling: at 3 the child is offered 1, 2 and 3, ChooseLevel refuses
    // 4 by returning false, and 2 is taken. The database default is off too while the parent names
    // a level.
    m_pParent->GetDbLogIn().SetReadIsolationLevel(3);
    page.Load(m_pChild, DatabaseLogonNeeds{}, env);
    EXPECT_EQ(page.LevelChoices(0), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(page.DefaultChoiceEnabled(0));
    EXPECT_FALSE(page.ChooseLevel(0, 4));
    EXPECT_TRUE(page.ChooseLevel(0, 2));
    EXPECT_EQ(page.Level(0), 2);
    // The second level only while it is in use.
    EXPECT_TRUE(page.LevelChoices(1).empty());

    // Once the parent leaves the level to the database, the child has no number to pick from and
    // the whole choice is disabled, again without a new Load.
    m_pParent->GetDbLogIn().SetReadIsolationLevel(AT_ISOLATION_DATABASE_DEFAULT);
    EXPECT_TRUE(page.LevelChoices(0).empty());
    EXPECT_FALSE(page.IsolationEnabled(0));

    // Without a database nothing is offered.
    env.attached = false;
    // Region is loaded this time, so the disabled choice comes from the missing database and not
    // from the default level just set on a parent.
    page.Load(m_pParent, DatabaseLogonNeeds{}, env);
    EXPECT_FALSE(page.IsolationEnabled(0));
}

TEST_F(UserClassPagesTest, TableAccessNarrowsButNeverWidensTheParents) {
    AtTable* pCustomers = Table("Customers");
    AtTable* pOrders = Table("Orders");
    ASSERT_TRUE(pCustomers && pOrders);
    TableAccessModel parentPage, childPage;
    parentPage.Load(m_pParent);
    childPage.Load(m_pChild);
    parentPage.SetAccessible({pCustomers}, false);
    // A mixed selection enables both buttons: Customers is denied through the parent and Orders is
    // still open.
    AccessButtons buttons = childPage.Buttons({pCustomers, pOrders});
    EXPECT_TRUE(buttons.permit);
    EXPECT_TRUE(buttons.deny);
    // The child's own denial can be lifted, the parent's stays.
    childPage.SetAccessible({pCustomers}, false);
    // Two answers differ from here on. IsMetaPermitted sees the child's own setting, which the
    // toggle has just lifted, while IsAccessible also counts the parent's denial and stays false.
    childPage.Toggle(pCustomers);
    EXPECT_TRUE(m_pChild->IsMetaPermitted(pCustomers));
    EXPECT_FALSE(childPage.IsAccessible(pCustomers));
    // A denial works downwards only: Orders is closed for Branch and remains open for Region.
    childPage.Toggle(pOrders);
    EXPECT_FALSE(childPage.IsAccessible(pOrders));
    EXPECT_TRUE(parentPage.IsAccessible(pOrders));
    EXPECT_FALSE(childPage.Buttons({}).permit || childPage.Buttons({}).deny);
}

TEST_F(UserClassPagesTest, FolderAccessKeepsItsTwoListsApart) {
    auto* pFolder = static_cast<AtFolder*>(
        m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING)->FindByName("Customers", RUNTIME_CLASS(AtFolder)));
    ASSERT_NE(pFolder, nullptr);
    FolderAccessModel page;
    page.Load(m_pChild);
    // Denied in the mode the page has after Load, which is the folder permissions list, as the
    // last toggle of this test shows by lifting this very denial.
    page.SetAllowed({pFolder}, false);
    EXPECT_FALSE(page.IsAllowed(pFolder));
    // The same folder is still allowed in the other list, so Buttons offers to deny it there.
    // SetMode selects the list that IsAllowed, Buttons and Toggle work on.
    page.SetMode(FolderAccessModel::kSelectValues);
    EXPECT_TRUE(page.IsAllowed(pFolder));
    EXPECT_TRUE(page.Buttons({pFolder}).deny);
    page.Toggle(pFolder);
    EXPECT_FALSE(page.IsAllowed(pFolder));
    page.SetMode(FolderAccessModel::kFolderPermissions);
    // Back in the first list the toggle finds the denial made at the start and lifts it; the one
    // made for select values does not interfere.
    page.Toggle(pFolder);
    EXPECT_TRUE(page.IsAllowed(pFolder));
}

TEST_F(UserClassPagesTest, FiltersOfTheClassAndTheTextOfItsParentsFilters) {
    AtTable* pCustomers = Table("Customers");
    ASSERT_NE(pCustomers, nullptr);
    // Different limits at two heights, 100 on the creator and 2000 on Region, make it possible to
    // tell the order of the filters in the text.
    Admin().GetCreatorProfile()->SetTableFilter(pCustomers, CreditFilter("100"));
    m_pParent->SetTableFilter(pCustomers, CreditFilter("2000"));
    FiltersModel page;
    page.Load(m_pChild);
    // The page's own text leaves out inherited filters, which are reported separately, so Branch
    // has none yet.
    EXPECT_TRUE(page.FilterText(pCustomers).empty());
    EXPECT_TRUE(page.HasParentFilters(pCustomers));
    const std::string text = ParentFiltersText(*m_pChild, pCustomers);
    const size_t nNearest = text.find("2000");
    // The search starts behind the four digits of "2000", so a hit means that the creator's filter
    // follows the nearer parent's.
    const size_t nFarther = text.find("100", nNearest + 4);
    ASSERT_NE(nNearest, std::string::npos) << text;
    ASSERT_NE(nFarther, std::string::npos) << text;
    EXPECT_LT(nNearest, nFarther);
    // The last filter, too, is followed by two line ends, four characters in all.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

    page.SetFilter(pCustomers, CreditFilter("5000"));
    EXPECT_NE(page.FilterText(pCustomers).find("5000"), std::string::npos);
    // An emptied editor removes the filter; a database entry takes none.
    page.SetFilter(pCustomers, nullptr);
    EXPECT_EQ(page.Filter(pCustomers), nullptr);
    EXPECT_FALSE(FiltersModel::TakesFilter(pCustomers->GetParent()));
    // The creator's class is not removed by TearDown, so the filter put on it has to be taken off
    // here.
    Admin().GetCreatorProfile()->SetTableFilter(pCustomers, nullptr);
}

}  // namespace
