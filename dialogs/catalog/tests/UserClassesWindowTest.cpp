// The User Classes dialog and the text prompt on the virtual X server, on
// a writable copy of the sample catalog: a class added through the add form
// and given a row limit on the Governor page is in the catalog reopened
// after OK; Cancel leaves the file as it was. The Database, Table Access,
// Folder Access and Filters pages write into the class what their buttons
// say, and what OK saves is in the catalog reopened.
#include "SampleQueryFixture.h"
#include "ShownRunner.h"

#include <unistd.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelPasswordHash.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtSecrets.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/UserClassAccessPages.h"
#include "dialogs/catalog/UserClassDatabasePage.h"
#include "dialogs/catalog/UserClassesDialog.h"
#include "dialogs/catalog/model/tests/CatalogTables.h"
#include "dialogs/catalog/model/GovernorPage.h"
#include "dialogs/catalog/model/TextPrompt.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

namespace fs = std::filesystem;

// Runs the steps given for a dialog's name, then presses the button they
// name (OK unless told otherwise), as a click does.
class ScriptedRunner : public IWxModalRunner {
public:
    // A dialog without steps gets a plain OK. A button that is missing or greyed answers
    // wxID_CANCEL, so a test expecting OK fails instead of passing unseen. Otherwise the dialog's
    // own return code is handed back.
    int Run(wxDialog& dialog, const std::string& name) override {
        // Noted before the steps run, so a dialog opened from another one's steps comes after it
        // in the list.
        names.push_back(name);
        int nButton = wxID_OK;
        // The steps may press a button that opens a further dialog. Run is then entered again
        // under the other name and finishes before these steps go on.
        if (auto it = steps.find(name); it != steps.end()) nButton = it->second(dialog);
        wxWindow* pButton = dialog.FindWindow(nButton);
        if (pButton == nullptr || !pButton->IsEnabled()) return wxID_CANCEL;
        wxCommandEvent click(wxEVT_BUTTON, nButton);
        click.SetEventObject(pButton);
        pButton->GetEventHandler()->ProcessEvent(click);
        return dialog.GetReturnCode();
    }
    // Keyed by the name the dialog is run with; the function returns the id of the button to
    // press.
    std::map<std::string, std::function<int(wxDialog&)>> steps;
    std::vector<std::string> names;
};

// Reports no database, no hotfile and no application connection, so the dialog has nothing to
// detach. Messages are kept by text id, which lets a test prove that none came.
class NoConnectionUi : public catdlg::IUserClassesUi {
public:
    void Message(UINT nTextId, UINT, const std::string&) override { messages.push_back(nTextId); }
    bool IsDatabaseAttached() override { return false; }
    bool IsHotFileAttached() override { return false; }
    bool IsApplicationConnected() override { return false; }
    void FetchPendingRowsAndDetach() override {}
    void Reattach() override {}
    std::vector<UINT> messages;
};

// SetValue sends the text event that ChangeValue would not, so the dialog's handlers see the
// change as they would see typing. The id must belong to a text control.
void Type(wxDialog& dialog, int nId, const char* lpszText) {
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(nId))->SetValue(wxString::FromUTF8(lpszText));
}

// Shows the page that holds the control.
void ShowPageOf(wxDialog& dialog, int nId) {
    // The notebook is found from the class tree: the tree's parent is its page, and the page's
    // parent is the book.
    auto* pBook = dynamic_cast<wxNotebook*>(dialog.FindWindow(kUserClassTreeId)->GetParent()->GetParent());
    // The page is looked up by the control's direct parent, so this works only for controls placed
    // straight on a page, not inside a further panel.
    pBook->SetSelection(static_cast<size_t>(pBook->FindPage(dialog.FindWindow(nId)->GetParent())));
}

// The cast is not checked, so the id must belong to a HierListBox of this dialog.
HierListBox& ListOf(wxDialog& dialog, int nId) { return *dynamic_cast<HierListBox*>(dialog.FindWindow(nId)); }

// Chooses a class in a page's chooser as the user does.
void ChooseClass(wxDialog& dialog, int nId, const char* lpszName) {
    auto* pChoice = dynamic_cast<wxChoice*>(dialog.FindWindow(nId));
    // SetSelection sends no event, hence the one made below. The name must be in the chooser:
    // FindString gives wxNOT_FOUND for an absent one, and no class would be chosen.
    pChoice->SetSelection(pChoice->FindString(wxString::FromUTF8(lpszName)));
    wxCommandEvent event(wxEVT_CHOICE, nId);
    event.SetEventObject(pChoice);
    event.SetInt(pChoice->GetSelection());
    pChoice->GetEventHandler()->ProcessEvent(event);
}

bool Enabled(wxDialog& dialog, int nId) { return dialog.FindWindow(nId)->IsEnabled(); }

// The event goes straight to the button's handler, whether or not the button is enabled. A test
// that cares about greying has to read Enabled as well.
void Click(wxDialog& dialog, int nId) {
    wxWindow* pButton = dialog.FindWindow(nId);
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(click);
}

class UserClassesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("zel-userclasses-win-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The site key is moved into the test's folder before the catalog is opened, so the test
        // leaves the user's own key file alone.
        AtSetSiteKeyPath((m_dir / "site.key").string().c_str());
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
        m_path = m_dir / "classes.cat";
        // Works on a copy, as the tests write to the catalog. Overwriting lets a copy left under
        // the same process id be replaced instead of stopping the test.
        fs::copy_file(sqlq::SampleCatalogPath(), m_path, fs::copy_options::overwrite_existing);
        Open();
    }
    // Also runs after a skipped SetUp, when m_dir is still empty and there is nothing to remove.
    // The catalog is closed before its folder goes, and the error code keeps a failed removal from
    // throwing.
    void TearDown() override {
        if (m_catalog.IsOpen()) m_catalog.Close();
        AtSetSiteKeyPath(nullptr);
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    // Called again in the middle of a test, it drops what is in memory and reads the file, so
    // later checks see only what was saved. Tables and profiles found earlier belong to the closed
    // catalog and must be looked up anew. A failed ASSERT leaves only this function, not the test.
    void Open() {
        if (m_catalog.IsOpen()) m_catalog.Close();
        ASSERT_EQ(m_catalog.Open(m_path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        ASSERT_TRUE(Admin().SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
    }
    // Needs an open catalog, as the pointer is followed unchecked.
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }
    AtTable* Table(const char* lpszName) { return FindCatalogTable(m_catalog, lpszName); }
    // A class "Branch" below the creator.
    AtUserProfile* AddBranch() {
        auto* pBranch = new AtUserProfile("Branch", nullptr);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // The class goes into the catalog in memory; it reaches the file only when a dialog saves
        // with OK.
        EXPECT_TRUE(Admin().AddUserProfile(pBranch, Admin().GetCreatorProfile()));
        return pBranch;
    }
    // Adds "Field Staff" under the creator, then sets its row limit.
    void AddClassSteps() {
        m_runner.steps["user-classes"] = [this](wxDialog& dialog) {
            HierListBox& tree = ListOf(dialog, kUserClassTreeId);
            // The new class goes below the selected one, so the parent is selected before Add is
            // pressed.
            tree.SelectObject(Admin().GetActiveProfile());
            m_bAddEnabled = dialog.FindWindow(kUserClassAddId)->IsEnabled();
            // Opens the form, whose steps below run to their end inside this call; the tree is
            // searched only afterwards.
            Click(dialog, kUserClassAddId);
            // The parent opened to its classes, the new one among them.
            m_bNewClassListed = tree.FindText(HierListModel::kFindFromFirst, "Field Staff") >= 0;
            // Read when the steps run, so a test may set m_nButton after it has called
            // AddClassSteps.
            return m_nButton;
        };
        m_runner.steps["user-class-form"] = [this](wxDialog& dialog) {
            Type(dialog, kClassFormNameId, "Field Staff");
            Type(dialog, kClassFormPasswordId, "pw");
            // Read while the password is typed but not yet confirmed, the moment when OK has to be
            // grey.
            m_bOkBeforeConfirm = dialog.FindWindow(wxID_OK)->IsEnabled();
            Type(dialog, kClassFormConfirmId, "pw");
            return wxID_OK;
        };
    }

    fs::path m_dir, m_path;
    CatFile m_catalog;
    ScriptedRunner m_runner;
    NoConnectionUi m_ui;
    int m_nButton = wxID_OK;
    // This flag and the two after it start as the opposite of what the test expects, so steps that
    // never ran cannot pass for success.
    bool m_bAddEnabled = false;
    bool m_bOkBeforeConfirm = true;
    bool m_bNewClassListed = false;
};

TEST_F(UserClassesWindowTest, AClassAddedInTheDialogIsInTheCatalogReopenedAfterOk) {
    const int nBefore = static_cast<int>(Admin().GetObjectList().GetCount());
    AddClassSteps();
    EXPECT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    EXPECT_TRUE(m_bAddEnabled);
    EXPECT_FALSE(m_bOkBeforeConfirm);
    EXPECT_TRUE(m_bNewClassListed);
    // Counted in the open catalog first; the reopening below then shows that the file has the
    // class too.
    EXPECT_EQ(static_cast<int>(Admin().GetObjectList().GetCount()), nBefore + 1);
    EXPECT_EQ(m_runner.names, (std::vector<std::string>{"user-classes", "user-class-form"}));
    Open();
    const AtUserProfile* pRead = Admin().FindUserProfile("Field Staff");
    ASSERT_NE(pRead, nullptr);
    // The password must pass the check on the profile read back from the file, not just on the one
    // the form made.
    EXPECT_TRUE(pRead->VerifyPassword("pw"));
    EXPECT_TRUE(m_ui.messages.empty());
}

// The texts of a hierarchical list's entries, in order.
std::vector<std::string> EntryTexts(const HierListBox& list) {
    std::vector<std::string> texts;
    for (int n = 0; n < list.Model().GetCount(); ++n) texts.push_back(list.Model().GetItemText(n));
    return texts;
}

// The images depend on whether the entry is open, so its state is passed along. An entry that does
// not exist gives an empty list.
std::vector<int> EntryImages(const HierListBox& list, int nEntry) {
    std::vector<int> images;
    const HierListEntry* pEntry = list.Model().GetEntry(nEntry);
    if (pEntry != nullptr) list.Model().GetObjectImages(pEntry->pObject, pEntry->open, images);
    return images;
}

TEST_F(UserClassesWindowTest, TheClassTreeOpensByDoubleClicksAndARemovedClassLeavesItsParentOpen) {
    AtUserProfile* pBranch = AddBranch();
    // Makes three levels: the creator, Branch below it and North below Branch.
    ASSERT_TRUE(Admin().AddUserProfile(new AtUserProfile("North", nullptr), pBranch));
    const std::string creator(AtCatalogAdmin::CreatorName().GetString());
    ShownRunner runner;
    std::vector<std::string> closed, opened, removed;
    std::vector<int> closedImages, branchImagesAfter;
    std::map<std::string, bool> seen;
    runner.scripts["user-classes"] = [&](wxDialog& dialog) {
        HierListBox& tree = ListOf(dialog, kUserClassTreeId);
        closed = EntryTexts(tree);
        closedImages = EntryImages(tree, 0);
        // The double click opens the creator, which starts closed; Branch has no entry to find
        // before that.
        realinput::ClickEntry(tree, 0, true);
        const int nBranch = tree.FindText(HierListModel::kFindFromFirst, "Branch");
        // Opening Branch puts North after it, so nBranch stays right and is used again below. The
        // entries are then 0 the creator, 1 Branch, 2 North.
        realinput::ClickEntry(tree, nBranch, true);
        opened = EntryTexts(tree);
        // The creator can be neither removed nor added to twice at once.
        realinput::ClickEntry(tree, 0);
        seen["creator: remove"] = Enabled(dialog, kUserClassRemoveId);
        seen["creator: add"] = Enabled(dialog, kUserClassAddId);
        realinput::ClickEntry(tree, tree.FindText(HierListModel::kFindFromFirst, "North"));
        seen["north: remove"] = Enabled(dialog, kUserClassRemoveId);
        // The last argument adds Branch to the selection and keeps North, so two classes are
        // selected and Add has no single parent.
        realinput::ClickEntry(tree, nBranch, false, true);
        seen["two: add"] = Enabled(dialog, kUserClassAddId);
        // A plain click makes North the only selected class again, so that Remove does not take
        // Branch with it.
        realinput::ClickEntry(tree, tree.FindText(HierListModel::kFindFromFirst, "North"));
        realinput::Click(*dialog.FindWindow(kUserClassRemoveId));
        removed = EntryTexts(tree);
        branchImagesAfter = EntryImages(tree, tree.FindText(HierListModel::kFindFromFirst, "Branch"));
        // ShownRunner presses nothing by itself as ScriptedRunner does, so the script has to end
        // the dialog.
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    ASSERT_TRUE(RunUserClasses(nullptr, runner, m_catalog, m_ui));
    // The logged-on class alone and closed, marked as having classes below.
    EXPECT_EQ(closed, std::vector<std::string>{creator});
    EXPECT_EQ(closedImages, (std::vector<int>{kCellCreatorClass, kCellClosedParentMark}));
    EXPECT_EQ(opened, (std::vector<std::string>{creator, "Branch", "North"}));
    EXPECT_EQ(seen, (std::map<std::string, bool>{{"creator: remove", false}, {"creator: add", true},
                                                 {"north: remove", true}, {"two: add", false}}));
    // Branch has no classes left: the creator opened to its classes again.
    ASSERT_FALSE(removed.empty());
    // Only the first entry is fixed. Branch and North are searched for by name, so other classes
    // or another order would not disturb the test.
    EXPECT_EQ(removed.front(), creator);
    EXPECT_NE(std::find(removed.begin(), removed.end(), "Branch"), removed.end());
    EXPECT_EQ(std::find(removed.begin(), removed.end(), "North"), removed.end());
    // One image and no mark beside it: with North gone, Branch is drawn as a class without classes
    // below.
    EXPECT_EQ(branchImagesAfter, std::vector<int>{kCellLeafClass});
    Open();
    EXPECT_EQ(Admin().FindUserProfile("North"), nullptr);
    EXPECT_NE(Admin().FindUserProfile("Branch"), nullptr);
}

TEST_F(UserClassesWindowTest, CancelLeavesTheCatalogAsItWas) {
    AddClassSteps();
    // Takes effect although the steps are already set, because they read the member only when they
    // run.
    m_nButton = wxID_CANCEL;
    EXPECT_FALSE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    // Checked before reopening: Cancel must also take the class out of the catalog in memory,
    // where the add form had put it.
    EXPECT_EQ(Admin().FindUserProfile("Field Staff"), nullptr);
    Open();
    EXPECT_EQ(Admin().FindUserProfile("Field Staff"), nullptr);
}

TEST_F(UserClassesWindowTest, TheGovernorPageStoresALimitLeftWithOk) {
    m_runner.steps["user-classes"] = [](wxDialog& dialog) {
        // The Governor page is the notebook's second page, index 1.
        dynamic_cast<wxNotebook*>(dialog.FindWindow(kUserClassTreeId)->GetParent()->GetParent())->SetSelection(1);
        Type(dialog, catdlg::kGovRowsMax, "40");
        // The press is made by an event and moves no focus, so the field still has it when OK is
        // handled. The limit must be taken then, without waiting for the user to leave the field.
        dialog.FindWindow(catdlg::kGovRowsMax)->SetFocus();
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    Open();
    EXPECT_EQ(Admin().GetCreatorProfile()->GetGovernor().GetMaxRowsRetrieved(), 40u);
}

// The governor's limit fields take digits only: a letter typed among them
// is refused with a beep, and what was typed is stored when OK is clicked.
TEST_F(UserClassesWindowTest, AGovernorLimitTakesOnlyDigitsTypedByTheUser) {
    std::vector<UINT> beeps;
    // The hook is a plain function, so the lambda captures nothing and gets the vector through the
    // context pointer. The vector must live as long as the hook is set.
    ZelSetBeepHook([](UINT style, void* ctx) { static_cast<std::vector<UINT>*>(ctx)->push_back(style); }, &beeps);
    ShownRunner runner;
    wxString typed;
    runner.scripts["user-classes"] = [&](wxDialog& dialog) {
        auto* pBook = dynamic_cast<wxNotebook*>(dialog.FindWindow(kUserClassTreeId)->GetParent()->GetParent());
        const int nPage = pBook->FindPage(dialog.FindWindow(catdlg::kGovRowsMax)->GetParent());
        // ClickTab goes the way the user does, so the field is on a page that is really shown
        // before it is clicked. A failed ASSERT ends the script, not the test.
        ASSERT_TRUE(realinput::ClickTab(*pBook, nPage));
        auto* pEdit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(catdlg::kGovRowsMax));
        realinput::Click(*pEdit);
        // What is typed replaces the stored value instead of being added to it: of "4x5" the x is
        // refused and 45 is left.
        pEdit->SelectAll();
        realinput::Type("4x5");
        typed = pEdit->GetValue();
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    const bool bSaved = RunUserClasses(nullptr, runner, m_catalog, m_ui);
    // Removed before the first ASSERT, which may leave the test and with it the vector the hook
    // points to.
    ZelSetBeepHook(nullptr, nullptr);
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(typed, "45");
    EXPECT_FALSE(beeps.empty());
    Open();
    EXPECT_EQ(Admin().GetCreatorProfile()->GetGovernor().GetMaxRowsRetrieved(), 45u);
}

TEST_F(UserClassesWindowTest, TheTextPromptRefusesAnEmptyTextOnlyWhenAskedTo) {
    catdlg::TextPrompt prompt;
    prompt.caption = "Name";
    prompt.prompt = "Folder name:";
    prompt.text = "Sales";
    prompt.hideCharacters = true;
    m_runner.steps["text-prompt"] = [](wxDialog& dialog) {
        auto* pEdit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kTextPromptEditId));
        EXPECT_EQ(pEdit->GetValue(), "Sales");
        // Hidden characters come from a style of the control, while GetValue above still gives the
        // plain text.
        EXPECT_TRUE(pEdit->HasFlag(wxTE_PASSWORD));
        pEdit->SetValue(" North ");
        return wxID_OK;
    };
    ASSERT_TRUE(RunTextPrompt(nullptr, m_runner, prompt));
    // The blanks at both ends come back too: the prompt does not trim what it returns.
    EXPECT_EQ(prompt.text, " North ");
}

TEST_F(UserClassesWindowTest, TableAccessButtonsFollowTheSelectionAndADenialIsSaved) {
    AtTable* pCustomers = Table("Customers");
    AtTable* pOrders = Table("Orders");
    ASSERT_NE(pCustomers, nullptr);
    ASSERT_NE(pOrders, nullptr);
    // Set in memory only, so the dialog starts with Customers allowed and Orders denied; its OK
    // writes both to the file.
    Admin().GetCreatorProfile()->SetMetaPermitted(pOrders, FALSE);
    std::map<std::string, bool> seen;
    m_runner.steps["user-classes"] = [&](wxDialog& dialog) {
        ShowPageOf(dialog, kTableAccessListId);
        HierListBox& list = ListOf(dialog, kTableAccessListId);
        // SelectObject adds to the selection. After Orders is selected below, Customers is still
        // selected, which makes the mixed case.
        list.SelectObject(pCustomers);
        seen["allowed: permit"] = Enabled(dialog, kTableAccessPermitId);
        seen["allowed: deny"] = Enabled(dialog, kTableAccessDenyId);
        // One allowed and one denied table enable both buttons.
        list.SelectObject(pOrders);
        seen["mixed: permit"] = Enabled(dialog, kTableAccessPermitId);
        seen["mixed: deny"] = Enabled(dialog, kTableAccessDenyId);
        // Denies both tables at once and leaves them selected, so the next two readings show the
        // buttons for a selection that is denied throughout.
        Click(dialog, kTableAccessDenyId);
        seen["denied: permit"] = Enabled(dialog, kTableAccessPermitId);
        seen["denied: deny"] = Enabled(dialog, kTableAccessDenyId);
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    // Permit is enabled as soon as one selected table is denied, and Deny as soon as one is
    // allowed. Only the mixed selection gives both.
    EXPECT_EQ(seen, (std::map<std::string, bool>{{"allowed: permit", false}, {"allowed: deny", true},
                                                 {"mixed: permit", true}, {"mixed: deny", true},
                                                 {"denied: permit", true}, {"denied: deny", false}}));
    Open();
    // Customers was denied by the button and Orders before the dialog opened; both denials must be
    // in the file.
    EXPECT_FALSE(Admin().GetCreatorProfile()->IsMetaPermittedInChain(Table("Customers")));
    EXPECT_FALSE(Admin().GetCreatorProfile()->IsMetaPermittedInChain(Table("Orders")));
}

TEST_F(UserClassesWindowTest, FolderAccessDeniesTheListingOfValuesInItsSecondModeOnly) {
    AtCatList* pFolders = m_catalog.GetCatList<AtCatList>();
    ASSERT_NE(pFolders, nullptr);
    ASSERT_GT(pFolders->GetChildren().GetCount(), 0);
    // The first folder stands for any other. After reopening, the head of the list is taken again,
    // as this pointer belongs to the closed catalog.
    auto* pFolder = static_cast<AtNode*>(pFolders->GetChildren().GetHead());
    bool bPermissionsShownAfterSwitch = true;
    m_runner.steps["user-classes"] = [&](wxDialog& dialog) {
        ShowPageOf(dialog, kFolderAccessModeId);
        auto* pMode = dynamic_cast<wxChoice*>(dialog.FindWindow(kFolderAccessModeId));
        pMode->SetSelection(1);
        // SetSelection alone would change the chooser and leave the page in its first mode. The
        // event carries no index, so the handler has to read it from the control.
        wxCommandEvent event(wxEVT_CHOICE, kFolderAccessModeId);
        event.SetEventObject(pMode);
        pMode->GetEventHandler()->ProcessEvent(event);
        bPermissionsShownAfterSwitch = dialog.FindWindow(kFolderPermissionListId)->IsShown();
        // The second mode has a list of its own, and Deny acts on the list in use. The permission
        // list must be hidden by now.
        ListOf(dialog, kFolderSelectValuesListId).SelectObject(pFolder);
        Click(dialog, kFolderAccessDenyId);
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    EXPECT_FALSE(bPermissionsShownAfterSwitch);
    Open();
    auto* pRead = static_cast<AtNode*>(m_catalog.GetCatList<AtCatList>()->GetChildren().GetHead());
    EXPECT_FALSE(Admin().GetCreatorProfile()->CanSelectValuesInChain(pRead));
    // The folder itself stays permitted: denying the listing of values is a separate right and
    // must not take the folder away.
    EXPECT_TRUE(Admin().GetCreatorProfile()->IsPermittedInChain(pRead));
}

// Answers the filter editor: the expression it was given, and an emptied
// editor.
class EmptyingFilterEditor : public catdlg::IClassFilterEditor {
public:
    // True with an empty result means that the editor was accepted with nothing in it, and the
    // page takes this as removing the filter.
    bool EditFilter(wxWindow*, const AtExpr* pCurrent, AtCatList* pFolders, std::unique_ptr<AtExpr>& rResult) override {
        given = pCurrent;
        hadFolders = pFolders != nullptr;
        rResult.reset();
        return true;
    }
    // Compared with null only. The page drops the filter after the edit, so the pointer must not
    // be followed later.
    const AtExpr* given = nullptr;
    bool hadFolders = false;
};

TEST_F(UserClassesWindowTest, FiltersShowTheClassFilterAndTheParentsAndAnEmptiedEditorRemovesIt) {
    AtTable* pCustomers = Table("Customers");
    ASSERT_NE(pCustomers, nullptr);
    AtUserProfile* pBranch = AddBranch();
    // The two filters have different digits, 2 > 1 for the creator and 7 > 5 for Branch, so a
    // shown text tells whose filter it came from.
    AtExpr* pCreatorFilter = sqlq::MakeExpr(AtExpr::KindFilter, {sqlq::Num("2"), sqlq::Tok(TokId::GreaterThan), sqlq::Num("1")});
    Admin().GetCreatorProfile()->SetTableFilter(pCustomers, pCreatorFilter);
    pBranch->SetTableFilter(pCustomers,
                            sqlq::MakeExpr(AtExpr::KindFilter, {sqlq::Num("7"), sqlq::Tok(TokId::GreaterThan), sqlq::Num("5")}));
    EmptyingFilterEditor editor;
    UserClassesPages pages;
    // pages holds only the address, so the editor must outlive the dialog run.
    pages.filterEditor = &editor;
    std::map<std::string, bool> seen;
    std::string shownText, parentText;
    // Runs inside the click on the parents button below, while the user classes dialog is still
    // open.
    m_runner.steps["parent-filters"] = [&](wxDialog& dialog) {
        parentText = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kParentFiltersTextId))->GetValue().utf8_string();
        return wxID_OK;
    };
    m_runner.steps["user-classes"] = [&](wxDialog& dialog) {
        ShowPageOf(dialog, kFiltersListId);
        // The creator: its own filter, no parents.
        ListOf(dialog, kFiltersListId).SelectObject(pCustomers);
        seen["creator: remove"] = Enabled(dialog, kFiltersRemoveId);
        seen["creator: parents"] = Enabled(dialog, kFiltersParentsId);
        // Changing the class is followed by selecting the table again, so the test does not depend
        // on whether the page keeps its selection.
        ChooseClass(dialog, kFiltersComboId, "Branch");
        ListOf(dialog, kFiltersListId).SelectObject(pCustomers);
        shownText = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kFiltersTextId))->GetValue().utf8_string();
        seen["branch: parents"] = Enabled(dialog, kFiltersParentsId);
        // Before the edit, so the parents are read while both filters are still in place.
        Click(dialog, kFiltersParentsId);
        // Calls EditFilter, which hands back nothing. Remove must then be grey and the text empty
        // at once, before OK.
        Click(dialog, kFiltersEditId);
        seen["emptied: remove"] = Enabled(dialog, kFiltersRemoveId);
        seen["emptied: text"] = !dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kFiltersTextId))->GetValue().empty();
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui, pages));
    EXPECT_EQ(seen, (std::map<std::string, bool>{{"creator: remove", true}, {"creator: parents", false},
                                                 {"branch: parents", true}, {"emptied: remove", false},
                                                 {"emptied: text", false}}));
    EXPECT_NE(shownText.find('7'), std::string::npos) << shownText;
    // The parent's filter, then two line breaks.
    EXPECT_NE(parentText.find('2'), std::string::npos) << parentText;
    EXPECT_EQ(parentText.substr(parentText.size() - 2), "\n\n");
    EXPECT_TRUE(editor.hadFolders);
    EXPECT_NE(editor.given, nullptr);
    Open();
    AtTable* pRead = Table("Customers");
    // Only the chosen class loses its filter; the creator's filter on the same table is still in
    // the file.
    EXPECT_EQ(Admin().FindUserProfile("Branch")->GetTableFilter(pRead), nullptr);
    EXPECT_NE(Admin().GetCreatorProfile()->GetTableFilter(pRead), nullptr);
}

class AttachedDatabase : public catdlg::IDatabasePageEnvironment {
public:
    bool IsDatabaseAttached() override { return true; }
    // Features 1 to 3 are there and all others are not: 0 and 4 both give false.
    bool HasFeature(int nFeature) override { return nFeature >= 1 && nFeature <= 3; }
    bool SecondLevelInUse() override { return false; }
};

TEST_F(UserClassesWindowTest, TheDatabasePageKeepsATypedPasswordUntilItsConfirmationMatches) {
    AttachedDatabase database;
    UserClassesPages pages;
    pages.database = &database;
    pages.logonNeeds = catdlg::DatabaseLogonNeeds{true, true};
    ZelRecordingPresenter boxes;
    // Takes over the message boxes until the test ends. It is declared after boxes, so it is gone
    // before the presenter it points to.
    ZelScopedMessagePresenter scope(&boxes);
    int nCodeAfterMismatch = -1;
    m_runner.steps["user-classes"] = [&](wxDialog& dialog) {
        ShowPageOf(dialog, kDatabaseStoredId);
        auto* pStored = dynamic_cast<wxRadioButton*>(dialog.FindWindow(kDatabaseStoredId));
        // The control and its event are both needed: SetValue changes the button, and the event
        // lets the page follow the choice before the fields are filled.
        pStored->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, kDatabaseStoredId);
        event.SetEventObject(pStored);
        pStored->GetEventHandler()->ProcessEvent(event);
        Type(dialog, kDatabaseUserId, "scott");
        Type(dialog, kDatabasePasswordId, "tiger");
        Type(dialog, kDatabaseConfirmId, "tigre");
        // "tiger" and "tigre" differ, so this OK must be refused with one message and the dialog
        // must stay open. The runner presses OK again after both fields are filled alike.
        Click(dialog, wxID_OK);
        nCodeAfterMismatch = dialog.GetReturnCode();
        Type(dialog, kDatabasePasswordId, "tiger");
        Type(dialog, kDatabaseConfirmId, "tiger");
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui, pages));
    EXPECT_NE(nCodeAfterMismatch, wxID_OK);
    // ASSERT, because the next line reads the first box and there must be one. Exactly one also
    // shows that the second OK raised no message.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ZelGetString(IDS_USERCLASS_CONFIRM_DIFFERS));
    Open();
    CString user, password;
    AtDbLogIn& logon = Admin().GetCreatorProfile()->GetDbLogIn();
    // Choosing the stored logon is saved with the values: the class read back no longer uses a
    // logon of its own.
    EXPECT_FALSE(logon.GetUseOwnLogon());
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_USER, user));
    EXPECT_STREQ(user.GetString(), "scott");
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_PASSWORD, password));
    // The password that was confirmed comes back from the reopened catalog as it was typed.
    EXPECT_STREQ(password.GetString(), "tiger");
}

}  // namespace
