// The User Classes dialog without a window, on a writable copy of the
// sample catalog: classes added, renamed and removed on the class tree,
// which buttons and tabs a logon may use, OK that saves the catalog (the
// catalog reopened holds the class with its password and governor) and
// Cancel that drops every edit.
#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ZelMessageBox.h"
#include "ClassSecretsScope.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/model/GovernorPage.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

namespace fs = std::filesystem;
using namespace catdlg;

class RecordingUserClassesUi : public IUserClassesUi {
public:
    void Message(UINT nTextId, UINT, const std::string& insert) override { messages.push_back({nTextId, insert}); }
    bool IsDatabaseAttached() override { return attached; }
    bool IsHotFileAttached() override { return false; }
    bool IsApplicationConnected() override { return connected; }
    void FetchPendingRowsAndDetach() override {
        ++detaches;
        attached = false;
    }
    void Reattach() override { ++reattaches; }

    struct Shown {
        UINT id;
        std::string insert;
    };
    std::vector<Shown> messages;
    bool attached = false;
    bool connected = false;
    int detaches = 0;
    int reattaches = 0;
};

class UserClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zel-userclasses-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_path = m_dir / "classes.cat";
        fs::copy_file(sqlq::SampleCatalogPath(), m_path, fs::copy_options::overwrite_existing);
        Open(AtCatalogAdmin::CreatorName(), "");
    }
    void TearDown() override {
        if (m_catalog.IsOpen()) m_catalog.Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void Open(const CString& userClass, const char* lpszPassword) {
        if (m_catalog.IsOpen()) m_catalog.Close();
        ASSERT_EQ(m_catalog.Open(m_path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        ASSERT_TRUE(Admin().SetActiveProfile(userClass, lpszPassword)) << userClass.GetString();
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }
    AtUserProfile* Creator() { return Admin().GetCreatorProfile(); }
    // A class added under the parent through the class tree page.
    AtUserProfile* AddThroughPage(UserClassesModel& model, AtUserProfile& parent, const char* lpszName,
                                  const char* lpszPassword = "") {
        ClassForm form = model.AddForm(parent);
        form.name = lpszName;
        form.TypePassword(lpszPassword);
        form.confirmation = lpszPassword;
        EXPECT_TRUE(form.CanAccept());
        EXPECT_TRUE(model.AddClass(parent, form, m_ui)) << lpszName;
        CString trimmed(lpszName);
        trimmed.Trim();
        return Admin().FindUserProfile(trimmed);
    }

    ClassSecretsScope m_secrets;
    fs::path m_dir, m_path;
    CatFile m_catalog;
    RecordingUserClassesUi m_ui;
};

TEST_F(UserClassesTest, AClassAddedWithItsGovernorIsSavedAndTheCatalogReopensWithIt) {
    UserClassesModel model(m_catalog);
    AtUserProfile* pSales = AddThroughPage(model, *Creator(), "  Sales  ", "s3cret");
    ASSERT_NE(pSales, nullptr);
    EXPECT_EQ(pSales->GetName(), "Sales");  // trimmed
    ASSERT_NE(model.SelectProfile("sales"), nullptr);

    GovernorPageModel governor;
    governor.Load(model.GetCurrentProfile());
    EXPECT_EQ(governor.ValidateField(kGovRowsMax, "250", 0), LimitCheck::Stored);
    governor.SetRight(kGovDirectSql, true);
    governor.SetPermission(kGovOuterJoin, AT_PERMISSION_WARN);
    ASSERT_EQ(model.Ok(m_ui), UserClassesResult::Saved);

    Open("Sales", "s3cret");
    const AtUserProfile* pRead = Admin().FindUserProfile("Sales");
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetParent(), Admin().GetCreatorProfile());
    EXPECT_FALSE(pRead->VerifyPassword("S3CRET"));
    EXPECT_EQ(pRead->GetGovernor().GetMaxRowsRetrieved(), 250u);
    EXPECT_TRUE(pRead->GetGovernor().CanDirectEnterSQL());
    EXPECT_EQ(pRead->GetGovernor().GetOuterJoinPermission(), AT_PERMISSION_WARN);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(UserClassesTest, TheButtonsFollowTheSelectionAndTheGovernorsRight) {
    UserClassesModel model(m_catalog);
    // The creator alone: Add and Modify (its password only), no Remove.
    ClassButtons buttons = model.UpdateButtons({Creator()});
    EXPECT_TRUE(buttons.add);
    EXPECT_TRUE(buttons.modify);
    EXPECT_FALSE(buttons.remove);
    EXPECT_EQ(model.ModifyForm(*Creator()).mode, ClassFormMode::CreatorPassword);

    AtUserProfile* pA = AddThroughPage(model, *Creator(), "Area A");
    AtUserProfile* pB = AddThroughPage(model, *Creator(), "Area B");
    AtUserProfile* pTeam = AddThroughPage(model, *pA, "Team");
    ASSERT_TRUE(pA && pB && pTeam);
    EXPECT_EQ(model.TreeClasses().size(), Admin().GetObjectList().GetCount());
    buttons = model.UpdateButtons({pA, pB});
    EXPECT_FALSE(buttons.add);
    EXPECT_TRUE(buttons.remove);
    EXPECT_TRUE(buttons.modify);
    EXPECT_EQ(model.GetCurrentProfile(), pA);

    // Logged on with a class whose governor forbids changing classes: no
    // Add, and (unlike Add alone) no Modify or Remove of its subclasses.
    pA->GetGovernor().SetCanAddOrModifyUserClasses(FALSE);
    ASSERT_EQ(model.Ok(m_ui), UserClassesResult::Saved);
    Open("Area A", "");
    UserClassesModel restricted(m_catalog);
    AtUserProfile* pReadTeam = Admin().FindUserProfile("Team");
    EXPECT_EQ(restricted.TreeClasses().size(), 2u);  // Area A and Team
    buttons = restricted.UpdateButtons({pReadTeam});
    EXPECT_FALSE(buttons.add);
    EXPECT_FALSE(buttons.remove);
    EXPECT_FALSE(buttons.modify);
    EXPECT_EQ(restricted.RemoveClasses({pReadTeam}), 0);
    EXPECT_NE(Admin().FindUserProfile("Team"), nullptr);
    // The pages edit the classes below the logged-on one.
    EXPECT_TRUE(restricted.CanEditPages());
}

TEST_F(UserClassesTest, ModifyChecksTheNameOnlyWhenItReallyChanges) {
    UserClassesModel model(m_catalog);
    AtUserProfile* pA = AddThroughPage(model, *Creator(), "Area A", "pw");
    ASSERT_NE(AddThroughPage(model, *Creator(), "Area B"), nullptr);

    // A stored password is never shown: the form starts empty and keeps
    // the password unless another is typed.
    ClassForm form = model.ModifyForm(*pA);
    EXPECT_TRUE(form.password.empty());
    form.name = "AREA a";  // only the letter case
    ASSERT_TRUE(form.CanAccept());
    EXPECT_TRUE(model.ModifyClass(*pA, form, m_ui));
    EXPECT_EQ(pA->GetName(), "AREA a");
    EXPECT_TRUE(pA->VerifyPassword("pw"));

    form.name = "area b";
    EXPECT_FALSE(model.ModifyClass(*pA, form, m_ui));
    form.name = "   ";
    EXPECT_FALSE(model.ModifyClass(*pA, form, m_ui));
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[0].id, static_cast<UINT>(IDS_USERCLASS_NAME_USED));
    EXPECT_EQ(m_ui.messages[0].insert, "area b");
    EXPECT_EQ(m_ui.messages[1].id, static_cast<UINT>(IDS_USERCLASS_INVALID_NAME));
    EXPECT_EQ(pA->GetName(), "AREA a");

    // A new password must be confirmed.
    form.name = "Area A";
    form.TypePassword("new");
    EXPECT_FALSE(form.CanAccept());
    form.confirmation = "new";
    ASSERT_TRUE(form.CanAccept());
    EXPECT_TRUE(model.ModifyClass(*pA, form, m_ui));
    EXPECT_TRUE(pA->VerifyPassword("new"));

    // Adding a name in use is refused with its message.
    ClassForm add = model.AddForm(*Creator());
    add.name = "area a";
    EXPECT_FALSE(model.AddClass(*Creator(), add, m_ui));
    EXPECT_EQ(m_ui.messages.back().id, static_cast<UINT>(IDS_USERCLASS_NAME_TAKEN));
}

TEST_F(UserClassesTest, CancelDropsEveryEditAndRemoveTakesTheDescendants) {
    const int nBefore = static_cast<int>(Admin().GetObjectList().GetCount());
    {
        UserClassesModel model(m_catalog);
        AtUserProfile* pA = AddThroughPage(model, *Creator(), "Area A");
        ASSERT_NE(AddThroughPage(model, *pA, "Team"), nullptr);
        EXPECT_EQ(model.RemoveClasses({pA}), 1);
        EXPECT_EQ(Admin().FindUserProfile("Team"), nullptr);
        EXPECT_EQ(model.RemoveClasses({Creator()}), 0);
        AddThroughPage(model, *Creator(), "Kept only until Cancel");
        model.Cancel();
        // The class read again is the active one when the program knows
        // the catalog as its own (this copy it does not).
        EXPECT_EQ(model.GetCurrentProfile(), Admin().HasActiveProfile() ? Admin().GetActiveProfile() : nullptr);
    }
    EXPECT_EQ(Admin().FindUserProfile("Kept only until Cancel"), nullptr);
    EXPECT_EQ(static_cast<int>(Admin().GetObjectList().GetCount()), nBefore);
    Open(AtCatalogAdmin::CreatorName(), "");
    EXPECT_EQ(Admin().FindUserProfile("Kept only until Cancel"), nullptr);
}

// Open reports point into the folders and the metadata: Cancel must put
// back the classes without freeing those (reading the whole catalog again
// did, and the next query built over a report crashed).
TEST_F(UserClassesTest, CancelKeepsTheFoldersAndTablesThatReportsPointTo) {
    CObject* pCatList = m_catalog.GetCatList<CObject>(CATFILE_LOAD_NEVER);
    CObject* pRoot = m_catalog.GetRoot<CObject>(CATFILE_LOAD_NEVER);
    ASSERT_NE(pCatList, nullptr);
    ASSERT_NE(pRoot, nullptr);
    const BOOL bModifiedBefore = m_catalog.IsModified();
    const auto fileBefore = fs::last_write_time(m_path);
    {
        UserClassesModel model(m_catalog);
        AddThroughPage(model, *Creator(), "Dropped by Cancel");
        model.GetCurrentProfile()->GetGovernor().SetMaxRowsRetrieved(7);
        model.Cancel();
        ASSERT_NE(model.GetCurrentProfile(), nullptr);
        EXPECT_EQ(model.GetCurrentProfile(), Admin().GetActiveProfile());
        EXPECT_EQ(&model.Admin(), &Admin());
    }
    EXPECT_EQ(m_catalog.GetCatList<CObject>(CATFILE_LOAD_NEVER), pCatList);
    EXPECT_EQ(m_catalog.GetRoot<CObject>(CATFILE_LOAD_NEVER), pRoot);
    EXPECT_TRUE(pCatList->IsKindOf(pCatList->GetRuntimeClass()));
    EXPECT_EQ(Admin().FindUserProfile("Dropped by Cancel"), nullptr);
    // The class that was logged on stays logged on, with its limits as
    // they were.
    ASSERT_TRUE(Admin().HasActiveProfile());
    EXPECT_EQ(Admin().GetActiveProfile(), Creator());
    EXPECT_NE(Admin().GetActiveProfile()->GetGovernor().GetMaxRowsRetrieved(), 7u);
    EXPECT_EQ(m_catalog.IsModified(), bModifiedBefore);
    EXPECT_EQ(fs::last_write_time(m_path), fileBefore);
}

TEST_F(UserClassesTest, OkRefusesADistributedCatalogOfOneClassAndDetachesWhenConnectTimeIsMinimised) {
    UserClassesModel model(m_catalog);
    if (!Admin().HasSeveralProfiles()) {
        Admin().MakeDistributed();
        if (!Admin().HasSeveralProfiles()) {
            EXPECT_EQ(model.Ok(m_ui), UserClassesResult::StayOpen);
            ASSERT_FALSE(m_ui.messages.empty());
            EXPECT_EQ(m_ui.messages.back().id, static_cast<UINT>(IDS_USERCLASS_DISTRIBUTED_ONE));
        }
        Admin().ClearDistributed();
    }
    // The current page's refusal keeps the dialog open too.
    EXPECT_EQ(model.Ok(m_ui, false), UserClassesResult::StayOpen);

    model.GetCurrentProfile()->GetClientServer().SetMinimizeConnectTime(TRUE);
    m_ui.attached = true;
    ASSERT_EQ(model.Ok(m_ui), UserClassesResult::Saved);
    EXPECT_EQ(m_ui.detaches, 1);
    EXPECT_EQ(m_ui.reattaches, 0);
}

}  // namespace
