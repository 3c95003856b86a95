// The small tables dialogs on the virtual X server: the impact warning
// shows its text and answers OK and Cancel; the retrieval conditions write
// the checked grid and the filter on OK; the catalog upgrade asks before
// it stops asking; the column name refuses an empty name; the master
// catalog takes a master chosen with Browse and shows the automatic-update
// box only for a catalog that updates itself.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "dialogs/catalog/MasterCatalogDialog.h"
#include "dialogs/catalog/TablesWarningDialogs.h"
#include "dialogs/catalog/model/MasterCatalog.h"

namespace {

// Runs the steps, then presses the button as a click does.
class PressRunner : public IWxModalRunner {
public:
    // The steps work on the dialog before the press, and the dialog is never put into a modal loop
    // here. A greyed button answers wxID_CANCEL, as a user could not press it. An OK whose handler
    // refuses leaves a return code other than wxID_OK, and that becomes wxID_CANCEL too.
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        if (steps) steps(dialog);
        wxWindow* pButton = dialog.FindWindow(button);
        // The test for Cancel comes first, so pButton is not touched on that path and a dialog
        // without that button can still be cancelled.
        if (button == wxID_CANCEL || !pButton->IsEnabled()) return wxID_CANCEL;
        wxCommandEvent press(wxEVT_BUTTON, button);
        press.SetEventObject(pButton);
        pButton->GetEventHandler()->ProcessEvent(press);
        return dialog.GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }
    // May stay empty; then the button is pressed on the dialog as it opened. The steps run again
    // at each Run, so a test that opens two dialogs has them run twice.
    std::function<void(wxDialog&)> steps;
    int button = wxID_OK;
    std::vector<std::string> names;
};

// Gives null when the id is absent or the control is of another type. Callers use the result at
// once, so the id must exist and T must match.
template <class T>
T* Find(wxDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

// SetValue on a check box sends no event, so one is made by hand for the dialog's handler. Each
// call flips the box, and two calls restore it. The event's own int stays 0, so a handler learns
// the new state from the box.
void Click(wxCheckBox* pBox) {
    pBox->SetValue(!pBox->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, pBox->GetId());
    event.SetEventObject(pBox);
    pBox->GetEventHandler()->ProcessEvent(event);
}

// Setting a radio button clears the others of its group without telling them; only the chosen
// button sends an event.
void Click(wxRadioButton* pButton) {
    pButton->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, pButton->GetId());
    event.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(event);
}

class TablesWarningWindowTest : public ::testing::Test {
protected:
    // GTEST_SKIP and a failed ASSERT return from here, and the test body is then not run.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
    ZelRecordingPresenter m_presenter;
    // Declared after m_presenter because it takes its address. Members are destroyed in reverse
    // order, so the scope ends before the presenter it points to.
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

TEST_F(TablesWarningWindowTest, TheImpactWarningShowsTheItemsAndAnswersTheButton) {
    PressRunner runner;
    WxImpactWarning warning(runner, nullptr);
    CatalogImpact impact;
    AtFolder item(nullptr, "Company Name", 0);
    // The list keeps the address of an object on the stack, so both Confirm calls must happen
    // while item lives.
    impact.items.AddTail(&item);
    std::string shown;
    // Runs for the Cancel round as well and fills shown again; the text checks below read the
    // first round's text.
    runner.steps = [&](wxDialog& dialog) { shown = Find<wxTextCtrl>(dialog, kImpactTextId)->GetValue().utf8_string(); };
    EXPECT_TRUE(warning.Confirm(impact));
    EXPECT_NE(shown.find("Company Name\n"), std::string::npos);
    EXPECT_NE(shown.find(ZelGetString(IDS_IMPACT_JOINS)), std::string::npos);
    runner.button = wxID_CANCEL;
    EXPECT_FALSE(warning.Confirm(impact));
    EXPECT_EQ(runner.names, (std::vector<std::string>{"impact-warning", "impact-warning"}));
}

TEST_F(TablesWarningWindowTest, RetrieveTablesWritesTheGridAndTheFilterOnOk) {
    MetaDataFeatures features;
    // With these features on, the grid has the boxes the steps address: offsets 0 to 2 are owner
    // class 1, and offset 3 starts owner class 2.
    features.bCode4 = features.bCode3 = features.bSynonyms = TRUE;
    RetrConditions conditions;
    PressRunner runner;
    bool bOkWhenEmpty = true;
    runner.steps = [&](wxDialog& dialog) {
        // Unchecking owner class 1 everywhere leaves no owner: OK greys.
        for (int k = 0; k < 3; ++k) Click(Find<wxCheckBox>(dialog, kRetrieveGridFirstId + k));
        // Read between the clicks, because the next box gives the grid an owner again. If OK
        // stayed grey, the runner would answer wxID_CANCEL and the whole call would fail.
        bOkWhenEmpty = dialog.FindWindow(wxID_OK)->IsEnabled();
        Click(Find<wxCheckBox>(dialog, kRetrieveGridFirstId + 3));  // owner class 2, tables
        Click(Find<wxRadioButton>(dialog, kRetrieveFilterId));
        EXPECT_TRUE(dialog.FindWindow(kRetrieveTextId)->IsEnabled());
        Find<wxChoice>(dialog, kRetrieveModeId)->SetSelection(RETR_CONTAINS);
        // The blanks around the text are there to be cut: "  ord " is stored as "ord".
        Find<wxTextCtrl>(dialog, kRetrieveTextId)->SetValue("  ord ");
    };
    ASSERT_TRUE(RunRetrieveTables(nullptr, runner, conditions, features));
    EXPECT_FALSE(bOkWhenEmpty);
    EXPECT_EQ(conditions.m_nFlag1, 1);
    EXPECT_EQ(conditions.m_nFlag2, 0);
    EXPECT_EQ(conditions.m_nFlag8, 1);
    // One sum checks two flags: it is 0 when neither was set.
    EXPECT_EQ(conditions.m_nFlag16 + conditions.m_nFlag32, 0);
    EXPECT_EQ(conditions.m_nConditionOn, 1);
    EXPECT_EQ(conditions.m_nMode, RETR_CONTAINS);
    EXPECT_EQ(conditions.m_pattern, "ord");
}

TEST_F(TablesWarningWindowTest, NeverAskingAboutUpgradesIsConfirmedFirst) {
    PressRunner runner;
    bool bAskEnabledWhileUpgrading = true;
    runner.steps = [&](wxDialog& dialog) {
        Click(Find<wxRadioButton>(dialog, kUpgradeNowId));
        bAskEnabledWhileUpgrading = dialog.FindWindow(kUpgradeAskAgainId)->IsEnabled();
        Click(Find<wxRadioButton>(dialog, kUpgradeOpenAsIsId));
        Click(Find<wxCheckBox>(dialog, kUpgradeAskAgainId));
        // The first OK is answered No and keeps the dialog open, the box
        // checked again; the test's press after the steps is the second.
        m_presenter.Answer(IDNO);
        // The answer is set before the press, because the question is asked and answered inside
        // ProcessEvent.
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(press);
        EXPECT_TRUE(Find<wxCheckBox>(dialog, kUpgradeAskAgainId)->GetValue());
        // The No checked the box again, so this click unchecks it once more, and the Yes set next
        // meets the runner's own OK.
        Click(Find<wxCheckBox>(dialog, kUpgradeAskAgainId));
        m_presenter.Answer(IDYES);
    };
    // Both start values differ from the results expected below (1 and FALSE), so a dialog that
    // wrote nothing would be noticed.
    int nChoice = 0;
    BOOL bAskAgain = TRUE;
    ASSERT_TRUE(RunCatalogUpgrade(nullptr, runner, "old.zmc", "An older build wrote it.", nChoice, bAskAgain));
    EXPECT_FALSE(bAskEnabledWhileUpgrading);
    EXPECT_EQ(nChoice, 1);
    EXPECT_FALSE(bAskAgain);
    // One box for the OK answered No and one for the OK answered Yes.
    EXPECT_EQ(m_presenter.Boxes().size(), 2u);
}

TEST_F(TablesWarningWindowTest, TheColumnNameRefusesAnEmptyName) {
    AtRoot root;
    auto* pTable = new AtDbTable("customers", &root, FALSE, "clients");
    auto* pColumn = new AtColumn("city", pTable, 3);
    CString name("City");
    PressRunner runner;
    std::string description;
    // SetValue on a text control sends a text event, so the dialog can react to the empty name.
    // Whether it greys OK or refuses the press, the runner answers wxID_CANCEL, and name must keep
    // "City".
    runner.steps = [&](wxDialog& dialog) {
        description = Find<wxStaticText>(dialog, kColumnDescriptionId)->GetLabel().utf8_string();
        Find<wxTextCtrl>(dialog, kColumnNameId)->SetValue("");
    };
    EXPECT_FALSE(RunColumnName(nullptr, runner, name, *pColumn));
    EXPECT_EQ(name, "City");
    EXPECT_NE(description.find("\"city\""), std::string::npos);
    runner.steps = [&](wxDialog& dialog) { Find<wxTextCtrl>(dialog, kColumnNameId)->SetValue("Town"); };
    EXPECT_TRUE(RunColumnName(nullptr, runner, name, *pColumn));
    EXPECT_EQ(name, "Town");
}

// Offers one distributed catalog in the file dialog.
class OneMasterFileUi : public catdlg::IMasterCatalogUi {
public:
    // Answers as if a file had been picked; a test sets path before it opens the dialog.
    bool ChooseFile(std::string& rPath) override {
        rPath = path;
        return true;
    }
    catdlg::MasterCandidate ProbeCatalog(const std::string&) override { return catdlg::MasterCandidate::Distributed; }
    int CheckMaster(AtCatalogAdmin&) override { return 2; }
    bool ConfirmMaster(const std::string&) override { return false; }
    void Message(UINT, const std::string&) override {}
    std::string path;
};

TEST_F(TablesWarningWindowTest, TheMasterCatalogTakesTheFileChosenWithBrowseAndEndsWithOk) {
    // The administration resolves its master on the disk: the files exist.
    zeltest::TempFolder folder("zel-master-window");
    const std::string oldPath = folder.Path() + "/old.zmc", newPath = folder.Path() + "/new master.zmc";
    std::ofstream(oldPath) << "catalog";
    std::ofstream(newPath) << "catalog";
    for (const BOOL bAutomatic : {TRUE, FALSE}) {
        AtCatalogAdmin admin;
        admin.SetMasterCatalogPath(oldPath.c_str());
        admin.SetAutomaticUpdate(bAutomatic);
        OneMasterFileUi ui;
        ui.path = newPath;
        PressRunner runner;
        std::string pathBefore, pathAfter;
        // Starts as the opposite of what is expected, so the check fails if the steps never run.
        bool bBoxShown = !bAutomatic;
        int nCodeAfterBrowse = 0;
        runner.steps = [&](wxDialog& dialog) {
            pathBefore = Find<wxTextCtrl>(dialog, kMasterPathId)->GetValue().utf8_string();
            bBoxShown = Find<wxCheckBox>(dialog, kMasterAutomaticId)->IsShown();
            wxCommandEvent press(wxEVT_BUTTON, kMasterBrowseId);
            press.SetEventObject(dialog.FindWindow(kMasterBrowseId));
            dialog.FindWindow(kMasterBrowseId)->GetEventHandler()->ProcessEvent(press);
            // Read before the runner presses OK, which shows that Browse alone ended the dialog
            // with wxID_OK. The controls still exist, so the new path can be read after it.
            nCodeAfterBrowse = dialog.GetReturnCode();
            pathAfter = Find<wxTextCtrl>(dialog, kMasterPathId)->GetValue().utf8_string();
        };
        const MasterCatalogAnswer answer = RunMasterCatalog(nullptr, runner, admin, catdlg::kMasterMissing, &ui);
        EXPECT_TRUE(answer.ok);
        EXPECT_TRUE(answer.masterChanged);
        // Browse changes the master but must leave the automatic update as the administration had
        // it, shown box or not.
        EXPECT_EQ(answer.automaticUpdate, bAutomatic != FALSE);
        EXPECT_EQ(bBoxShown, bAutomatic != FALSE);
        EXPECT_EQ(nCodeAfterBrowse, wxID_OK);
        EXPECT_EQ(pathBefore, oldPath);
        EXPECT_EQ(pathAfter, newPath);
        EXPECT_EQ(runner.names, (std::vector<std::string>{"master-catalog"}));
    }
}

}  // namespace
