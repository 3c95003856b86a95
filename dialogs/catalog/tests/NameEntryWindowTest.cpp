// The Tables dialog's name dialog on the virtual X server: a clash keeps it
// open with the message, a free name closes it with the name, and a folder
// level without local tables closes only after Yes.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/NameEntryDialog.h"
#include "dialogs/catalog/tests/DialogButtons.h"

namespace {

// Types the name, presses OK (again after each refusal the steps allow)
// and answers as the dialog ended.
class NameRunner : public IWxModalRunner {
public:
    // The dialog isn't shown modally here: the steps work its controls directly, and the code the
    // dialog's own handlers left behind decides the answer.
    int Run(wxDialog& dialog, const std::string&) override {
        if (steps) steps(dialog);
        // Any code other than wxID_OK counts as a cancel, including that of a dialog still open
        // when the steps return.
        return dialog.GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }
    std::function<void(wxDialog&)> steps;
};

class NameEntryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion here keeps the test body from running, so the tests can
        // rely on a started toolkit.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
    ZelRecordingPresenter m_presenter;
    // Declared after m_presenter, whose address it holds, so it is built later and destroyed
    // first.
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

}  // namespace

TEST_F(NameEntryWindowTest, AClashingNameKeepsTheDialogOpenAndAFreeOneIsTheAnswer) {
    MetaTreeNode database("Sales", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pOrders = database.AddNewChild("orders", META_KIND_TABLE, 0, FALSE, nullptr);
    // The sibling whose name the first attempt on "orders" collides with.
    database.AddNewChild("customers", META_KIND_TABLE, 0, FALSE, nullptr);
    bool bStayed = false, bAliasLocked = false, bBrowseHidden = false;
    NameRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto* pName = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kNameEntryNameId));
        // A failed assertion leaves only this lambda. The runner then answers cancel, as no OK was
        // pressed.
        ASSERT_NE(pName, nullptr);
        bAliasLocked = !dialog.FindWindow(kNameEntryAliasId)->IsEnabled();
        bBrowseHidden = !dialog.FindWindow(kNameEntryBrowseId)->IsShown();
        pName->SetValue("customers");
        PressDialogButton(dialog, wxID_OK);
        // Read between the two presses, since the second one ends the dialog with wxID_OK and
        // would hide a refusal.
        bStayed = dialog.GetReturnCode() != wxID_OK;
        pName->SetValue("purchases");
        PressDialogButton(dialog, wxID_OK);
    };
    CString name, alias;
    ASSERT_TRUE(RunNameEntry(nullptr, runner, *pOrders, nullptr, name, alias));
    EXPECT_TRUE(bStayed);
    EXPECT_TRUE(bAliasLocked);
    EXPECT_TRUE(bBrowseHidden);
    EXPECT_EQ(name, "purchases");
    const auto boxes = m_presenter.Boxes();
    // Two presses but one box: "customers" was refused with a message and "purchases" raised none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("customers"), std::string::npos);
}

TEST_F(NameEntryWindowTest, AFolderLevelWithoutLocalTablesIsTakenOnlyAfterYes) {
    zeltest::TempFolder folder("zel-name-window");
    ASSERT_TRUE(folder.Ok());
    MetaTreeNode level(folder.Path().c_str(), META_KIND_LOCAL_FOLDER, 0, FALSE, nullptr, nullptr);
    bool bBrowseShown = false, bStayedAfterNo = false;
    NameRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        bBrowseShown = dialog.FindWindow(kNameEntryBrowseId)->IsShown();
        // The answer is set before the press because the question comes up while the press is
        // being handled.
        m_presenter.Answer(IDNO);
        PressDialogButton(dialog, wxID_OK);
        bStayedAfterNo = dialog.GetReturnCode() != wxID_OK;
        m_presenter.Answer(IDYES);
        PressDialogButton(dialog, wxID_OK);
    };
    CString name, alias;
    ASSERT_TRUE(RunNameEntry(nullptr, runner, level, nullptr, name, alias));
    EXPECT_TRUE(bBrowseShown);
    EXPECT_TRUE(bStayedAfterNo);
    // The steps never type a name, so the level's own path comes back unchanged.
    EXPECT_EQ(std::string(name.GetString()), folder.Path());
}
