// The Document Properties sheet on the virtual X server: the pages show the
// summaries' values in the controls the library's tables name, OK hands back
// what the user typed, Cancel nothing, and the preview box cannot be changed.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "CDocSummaryInfo.h"
#include "CSummaryInfo.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "app/frames/DocumentPropertiesSheet.h"

namespace {

// Runs the test's steps, then ends the sheet with the button given, as the
// modal loop would answer it.
class ScriptedRunner : public IWxModalRunner {
public:
    // No event loop runs here: the steps act on the dialog directly, and the returned id stands
    // for the button a user would have pressed.
    int Run(wxDialog& dialog, const std::string& name) override {
        shownName = name;
        if (steps) steps(dialog);
        // The button is looked up by its id after the steps have run, so a dialog without it
        // answers wxID_NONE instead of a press that could not have happened.
        if (dialog.FindWindow(nButton) == nullptr) return wxID_NONE;
        return nButton;
    }
    // May stay empty; Run tests it first, since calling an empty std::function throws.
    std::function<void(wxDialog&)> steps;
    int nButton = wxID_OK;
    std::string shownName;
};

// Fails by exception for an id that is absent and for a control of another class alike, because
// dynamic_cast gives null in both cases. Callers can therefore use the reference unchecked.
template <typename T>
T& Control(wxDialog& dialog, int nId) {
    auto* p = dynamic_cast<T*>(dialog.FindWindow(nId));
    if (p == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
    return *p;
}

class DocumentPropertiesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the toolkit is started, and the test body does not
        // run.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        summary.SetTitle("Sales");
        summary.SetAppname("Zelvorant");
        summary.SetLastAuthor("Bob");
        summary.SetNumPages(12);
        doc.SetCompany("Acme");
    }
    // GoogleTest builds a new fixture for each test, so a title typed in one test does not reach
    // the next.
    CSummaryInfo summary;
    CDocSummaryInfo doc;
};

TEST_F(DocumentPropertiesWindowTest, ThePagesShowTheSummariesAndOkHandsBackTheTypedTexts) {
    ScriptedRunner runner;
    std::string shownTitle, shownCompany, shownApplication, shownAuthor, shownPages, shownEditTime;
    bool bPreviewEnabled = true;
    int nPages = 0;
    wxString caption;
    // Copies the values into locals declared above, so the expectations can run after the sheet
    // has returned without touching its controls.
    runner.steps = [&](wxDialog& dialog) {
        caption = dialog.GetTitle();
        nPages = static_cast<int>(Control<wxNotebook>(dialog, kDocPropsNotebookId).GetPageCount());
        shownTitle = Control<wxTextCtrl>(dialog, 110).GetValue().utf8_string();
        shownCompany = Control<wxTextCtrl>(dialog, 114).GetValue().utf8_string();
        shownApplication = Control<wxStaticText>(dialog, 133).GetLabel().utf8_string();
        shownAuthor = Control<wxStaticText>(dialog, 124).GetLabel().utf8_string();
        shownPages = Control<wxStaticText>(dialog, 130).GetLabel().utf8_string();
        shownEditTime = Control<wxStaticText>(dialog, 126).GetLabel().utf8_string();
        bPreviewEnabled = Control<wxCheckBox>(dialog, 119).IsEnabled();
        // Typing comes after the reads: shownTitle keeps "Sales" while the control goes on to hold
        // "Typed title".
        Control<wxTextCtrl>(dialog, 110).SetValue("Typed title");
        Control<wxTextCtrl>(dialog, 115).SetValue("Typed category");
    };
    DesktopDocumentPropertiesSheet sheet(nullptr, runner);
    EXPECT_TRUE(CPropertiesDialog::ShowSummaryInfo(&summary, &doc, sheet));
    EXPECT_EQ(runner.shownName, "document-properties");
    EXPECT_EQ(caption, "Document Properties");
    EXPECT_EQ(nPages, 2);
    EXPECT_EQ(shownTitle, "Sales");
    EXPECT_EQ(shownCompany, "Acme");
    EXPECT_EQ(shownApplication, "Zelvorant");
    EXPECT_EQ(shownAuthor, "Bob");
    EXPECT_EQ(shownPages, "12");
    EXPECT_EQ(shownEditTime, "0 Minutes");
    EXPECT_FALSE(bPreviewEnabled);
    EXPECT_STREQ(summary.GetTitle(), "Typed title");
    // SetUp gives no category, so this text has to come from control 115.
    EXPECT_STREQ(doc.GetCategory(), "Typed category");
    // The company was shown but not edited, so OK must leave it as it was.
    EXPECT_STREQ(doc.GetCompany(), "Acme");
}

TEST_F(DocumentPropertiesWindowTest, CancelAfterEditingKeepsTheTexts) {
    ScriptedRunner runner;
    runner.nButton = wxID_CANCEL;
    // The edit matters: without it, an unchanged "Sales" would not show that Cancel drops typed
    // text.
    runner.steps = [](wxDialog& dialog) { Control<wxTextCtrl>(dialog, 110).SetValue("Typed title"); };
    DesktopDocumentPropertiesSheet sheet(nullptr, runner);
    EXPECT_FALSE(CPropertiesDialog::ShowSummaryInfo(&summary, &doc, sheet));
    EXPECT_STREQ(summary.GetTitle(), "Sales");
}

}  // namespace
