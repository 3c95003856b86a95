// A catalog pick-list prompt defined in the prompt definition dialog on the
// virtual X server, over the sample catalog's folders (as the folders
// editor's New Prompt opens it): the kind chosen with the keys, the name
// typed, the value item chosen in the catalog item picker the Value button
// opens, and OK makes a catalog pick-list prompt of that item.
#include "SampleQueryFixture.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>

#include "AtCatalogPickListPrompt.h"
#include "PromptLayer.h"
#include "PromptManager.h"
#include "ShownRunner.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/tests/RealInput.h"
#include "catalog/model/AtFolder.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "prompts/dialogs/DesktopPromptDialogs.h"
#include "prompts/dialogs/PromptDefinitionDialog.h"

using namespace sqlq;

namespace {

// Defines a prompt through the real dialogs, with clicks and keys sent to their controls. The
// runner keeps one script per dialog name and plays it when that dialog is run. NewPrompt opens
// the definition dialog, its script clicks the Value button, and the chooser installed in SetUp
// then runs the catalog picker, whose script picks City. The picker therefore begins and ends
// inside the outer script, and the finished prompt is looked up in the manager afterwards.
class CatalogPickListPromptWindowTest : public SampleQueryTest {
protected:
    static void SetUpTestSuite() { InstallPromptLayer(); }
    // Without a display the test is skipped before the catalog or the toolkit is touched.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        SampleQueryTest::SetUp();
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        m_catalog.RefreshPermissionCache();
        // The program's chooser: the one catalog item picker.
        m_dialogs.Dialogs().SetCatalogItemChooser([this](wxWindow* pParent, AtNode* pFolders, WORD typeMask) {
            // The picker works on AtFolder, the chooser's signature on AtNode. The cast down is
            // checked and gives null for another kind of node; the chosen value goes back as a
            // plain AtNode.
            return static_cast<AtNode*>(
                RunCatalogPicker(pParent, m_runner, dynamic_cast<AtFolder*>(pFolders), typeMask, 0));
        });
    }

    // Must stay declared before m_dialogs, which is built with a reference to it and is destroyed
    // first.
    ShownRunner m_runner;
    DesktopPromptDialogsScope m_dialogs{m_runner, [] { return static_cast<wxWindow*>(nullptr); }};
};

TEST_F(CatalogPickListPromptWindowTest, TheValueItemChosenInThePickerMakesACatalogPickList) {
    std::string valueShown;
    // Only registered here; it plays later, while the click on the Value button is being handled.
    m_runner.scripts["catalog-picker"] = [](wxDialog& picker) {
        TreeItemBook& book = dynamic_cast<ZelTreeWindow*>(picker.FindWindow(kCatalogPickerTreeId))->Book();
        for (TreeItem top : book.VisibleItems())
            if (book.GetItemText(top) == "Customers")
                for (TreeItem child : book.GetChildren(top))
                    if (book.GetItemText(child) == "City") book.ApplyClick(child, false, false);
        realinput::Click(*picker.FindWindow(wxID_OK));
    };
    m_runner.scripts["prompt-definition"] = [&](wxDialog& dialog) {
        auto* pKind = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_PROMPT_DEF_KIND));
        ASSERT_NE(pKind, nullptr);
        const int nCatalog = pKind->FindString(wxString::FromUTF8(ZelGetString(IDS_PROMPT_CHOICE_CATALOG_PICKLIST)));
        ASSERT_GE(nCatalog, 0) << "the kind is not offered";
        // The number of Down keys from the current selection: from entry 0 to entry 3 it is three,
        // and none if the kind is already selected.
        const int nDown = nCatalog - pKind->GetSelection();
        // The list opens on a click; the arrow keys and Return choose.
        realinput::Click(*pKind);
        // A condition that is never true makes Pump run for its full time, which lets the list
        // open before the keys arrive.
        realinput::Pump([] { return false; }, 300);
        for (int n = 0; n < nDown; ++n) realinput::Key(WXK_DOWN);
        realinput::Key(WXK_RETURN);
        ASSERT_TRUE(realinput::Pump([&] { return pKind->GetSelection() == nCatalog; }));
        realinput::Click(*dialog.FindWindow(ID_PROMPT_DEF_NAME));
        realinput::Type("Customer city");
        wxWindow* pValue = dialog.FindWindow(ID_PROMPT_DEF_VALUE_BUTTON);
        // The button depends on the kind just chosen, so the script waits until it is both visible
        // and enabled before clicking.
        ASSERT_TRUE(realinput::Pump([&] { return pValue->IsShownOnScreen() && pValue->IsEnabled(); }));
        realinput::Click(*pValue);
        // OK becomes enabled once the prompt has a value, which shows that the picker's answer has
        // arrived.
        ASSERT_TRUE(realinput::Pump([&] { return dialog.FindWindow(wxID_OK)->IsEnabled(); }));
        // Copied into a variable of the test body, because the label belongs to the dialog and is
        // read before OK ends it.
        valueShown = dynamic_cast<wxStaticText*>(dialog.FindWindow(ID_PROMPT_DEF_VALUE_NAME))->GetLabel().utf8_string();
        realinput::Click(*dialog.FindWindow(wxID_OK));
        realinput::Pump([&] { return !dialog.IsModal(); });
    };
    PromptManager manager(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    ASSERT_TRUE(manager.NewPrompt());
    // The names stand in the order the dialogs were started, so the outer one comes first although
    // it finishes last.
    EXPECT_EQ(m_runner.ran, (std::vector<std::string>{"prompt-definition", "catalog-picker"}));
    EXPECT_EQ(valueShown, "City");
    // The prompt is looked up with a leading backslash first and by its bare name if that finds
    // nothing.
    AtPromptHolder made = manager.FindPrompt("\\Customer city");
    if (made.Get() == nullptr) made = manager.FindPrompt("Customer city");
    ASSERT_NE(made.Get(), nullptr);
    auto* pPickList = dynamic_cast<AtCatalogPickListPrompt*>(made.Get());
    ASSERT_NE(pPickList, nullptr);
    // One picked item serves for both roles: the value used and the value displayed are City.
    EXPECT_EQ(pPickList->GetUseItemID(), Item("Customers", "City")->GetID());
    EXPECT_EQ(pPickList->GetDisplayItemID(), Item("Customers", "City")->GetID());
}

}  // namespace
