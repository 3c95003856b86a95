// The prompt definition dialog on the virtual X server, opened by the
// prompt manager as the program opens it: a new typed-in prompt defined
// through its controls, a backslash refused in the name, a name another
// prompt bears refused with its message, the SQL type's ranges, and the
// read-only form of a definition that may not change.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AtTypeInPrompt.h"
#include "PromptLayer.h"
#include "PromptManager.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "platform/wxui/tests/RealInput.h"
#include "prompts/dialogs/DesktopPromptDialogs.h"
#include "prompts/dialogs/PromptDefinitionDialog.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"

namespace {

using prompt_dialogs_test::AnsweringRunner;
using prompt_dialogs_test::ListedQuery;
using prompt_dialogs_test::Press;
using prompt_dialogs_test::RecordingPresenter;
using prompt_dialogs_test::WindowTest;


wxTextCtrl* Edit(wxDialog& dialog, int nId) { return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(nId)); }



class PromptDefinitionDialogWindowTest : public WindowTest {
protected:
    static void SetUpTestSuite() { InstallPromptLayer(); }
    void SetUp() override {
        WindowTest::SetUp();
        auto* p = new AtTypeInPrompt;
        p->SetName("Alpha");
        p->SetDataType(PromptType::String);
        AtPromptHolder holder(p);
        m_query.m_prompts.AddTail(holder);
    }

    ListedQuery m_query;
    AnsweringRunner m_runner;
    DesktopPromptDialogsScope m_dialogs{m_runner, [] { return static_cast<wxWindow*>(nullptr); }};
    RecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

TEST_F(PromptDefinitionDialogWindowTest, ANewTypedInPromptIsDefinedThroughItsControls) {
    std::vector<std::string> decimalRanges;
    m_runner.handlers["prompt-definition"] = [&](wxDialog& wx) {
        auto& dialog = static_cast<PromptDefinitionDialog&>(wx);
        EXPECT_EQ(dialog.GetKind(), PromptKind::TypeIn);
        // A backslash is refused: a beep, and the name stays without it.
        Edit(dialog, ID_PROMPT_DEF_NAME)->SetValue("Ye\\ar");
        EXPECT_EQ(Edit(dialog, ID_PROMPT_DEF_NAME)->GetValue().utf8_string(), "Year");
        EXPECT_EQ(m_beeps, 1);
        // A name another prompt bears is refused with its message.
        Edit(dialog, ID_PROMPT_DEF_NAME)->SetValue("Alpha");
        dialog.ChooseDataType(PromptType::Number);
        Press(dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsAccepted());
        EXPECT_EQ(m_presenter.shown.size(), 1u);
        Edit(dialog, ID_PROMPT_DEF_NAME)->SetValue("Year");
        Edit(dialog, ID_PROMPT_DEF_MESSAGE)->SetValue("Which year?");
        Edit(dialog, ID_PROMPT_DEF_DEFAULT)->SetValue("2021");
        // The decimal SQL type offers lengths 1 to 20 and precisions 1 to 38.
        auto* pSqlType = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_PROMPT_DEF_SQL_TYPE));
        for (unsigned i = 0; i < pSqlType->GetCount(); ++i) {
            dialog.ChooseSqlType(i);
            auto* pLength = dynamic_cast<CFloatEdit*>(dialog.FindWindow(ID_PROMPT_DEF_LENGTH));
            auto* pPrecision = dynamic_cast<CFloatEdit*>(dialog.FindWindow(ID_PROMPT_DEF_PRECISION));
            if (pLength == nullptr || pPrecision == nullptr) {
                ADD_FAILURE() << "the SQL number fields are no float edits";
                continue;
            }
            float fMin = 0, fLengthMax = 0, fPrecisionMax = 0;
            pLength->GetFloatRange(fMin, fLengthMax);
            pPrecision->GetFloatRange(fMin, fPrecisionMax);
            if (pLength->IsEnabled() && pPrecision->IsEnabled())
                decimalRanges.push_back(std::to_string(static_cast<int>(fLengthMax)) + "/" +
                                        std::to_string(static_cast<int>(fPrecisionMax)));
        }
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    PromptManager manager(&m_query);
    ASSERT_TRUE(manager.NewPrompt());
    EXPECT_EQ(decimalRanges, (std::vector<std::string>{"20/38"}));
    AtPromptHolder year = manager.FindPrompt("Year");
    ASSERT_NE(year.Get(), nullptr);
    EXPECT_EQ(year->GetDataType(), PromptType::Number);
    EXPECT_STREQ(year->GetMessage(), "Which year?");
    // The default is the typed-in prompt's value until it is asked.
    ASSERT_NE(dynamic_cast<AtTypeInPrompt*>(year.Get()), nullptr);
    EXPECT_STREQ(year->GetValueText(), "2021");
}

// The SQL type's length typed and stepped by the user: a letter is refused,
// the up arrow beside the field adds one, and OK writes the result.
TEST_F(PromptDefinitionDialogWindowTest, TheSqlLengthTakesOnlyNumbersAndItsArrowStepsIt) {
    std::string typed, afterLetter, stepped;
    m_runner.handlers["prompt-definition"] = [&](wxDialog& wx) -> int {
        auto& dialog = static_cast<PromptDefinitionDialog&>(wx);
        Edit(dialog, ID_PROMPT_DEF_NAME)->SetValue("Code");
        dialog.ChooseDataType(PromptType::String);
        dialog.Show();
        ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
        ZelWxPump(150);
        // The first SQL type whose length applies.
        auto* pSqlType = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_PROMPT_DEF_SQL_TYPE));
        auto* pLength = dynamic_cast<CFloatEdit*>(dialog.FindWindow(ID_PROMPT_DEF_LENGTH));
        auto* pSpin = dynamic_cast<CNumSpinCtrl*>(dialog.FindWindow(ID_PROMPT_DEF_LENGTH_SPIN));
        EXPECT_NE(pSpin, nullptr);
        if (pSpin == nullptr || pLength == nullptr) return wxID_CANCEL;
        for (unsigned i = 0; i < pSqlType->GetCount() && !pLength->IsEnabled(); ++i) dialog.ChooseSqlType(i);
        EXPECT_TRUE(pLength->IsEnabled());
        realinput::ClickOn(*pLength);
        pLength->SelectAll();
        realinput::Press('1');
        realinput::Press('2');
        typed = pLength->GetValue().utf8_string();
        realinput::Press('X', wxMOD_SHIFT);
        afterLetter = pLength->GetValue().utf8_string();
        // The up arrow: the spin's upper (or, laid out side by side, right)
        // half.
        const wxSize size = pSpin->GetClientSize();
        const wxPoint up = size.x > size.y ? wxPoint(size.x * 3 / 4, size.y / 2) : wxPoint(size.x / 2, size.y / 4);
        realinput::ClickAt(*pSpin, up);
        stepped = pLength->GetValue().utf8_string();
        Press(dialog, wxID_OK);
        dialog.Hide();
        return dialog.GetReturnCode();
    };
    PromptManager manager(&m_query);
    ASSERT_TRUE(manager.NewPrompt());
    EXPECT_EQ(typed, "12");
    EXPECT_EQ(afterLetter, "12");
    EXPECT_EQ(stepped, "13");
    AtPromptHolder code = manager.FindPrompt("Code");
    ASSERT_NE(code.Get(), nullptr);
    EXPECT_EQ(code->GetParameterLength(), 13);
}

TEST_F(PromptDefinitionDialogWindowTest, ADefinitionThatMayNotChangeShowsOnlyClose) {
    bool bOkShown = true, bCloseShown = false, bNameEnabled = true;
    m_runner.handlers["prompt-definition"] = [&](wxDialog& dialog) {
        bOkShown = dialog.FindWindow(wxID_OK)->IsShown();
        bCloseShown = dialog.FindWindow(ID_PROMPT_DEF_CLOSE)->IsShown();
        bNameEnabled = dialog.FindWindow(ID_PROMPT_DEF_NAME)->IsEnabled();
        EXPECT_EQ(Edit(static_cast<wxDialog&>(dialog), ID_PROMPT_DEF_NAME)->GetValue().utf8_string(), "Alpha");
        Press(dialog, ID_PROMPT_DEF_CLOSE);
        return dialog.GetReturnCode();
    };
    PromptManager manager(&m_query);
    manager.SetCurrentPrompt("Alpha");
    EXPECT_FALSE(manager.EditPrompt(FALSE));
    EXPECT_FALSE(bOkShown);
    EXPECT_TRUE(bCloseShown);
    EXPECT_FALSE(bNameEnabled);
}

// The program hands in its open-report dialog: the browse for a report pick
// list's source runs it, and the report chosen there becomes the source; a
// cancelled one leaves the source as it was.
TEST_F(PromptDefinitionDialogWindowTest, TheSourceReportIsBrowsedWithTheProgramsOpenReportDialog) {
    int nChooserRuns = 0;
    std::string answer = "/reports/source.zmr";
    m_dialogs.Dialogs().SetReportChooser([&](wxWindow* pParent, std::string& rPath) {
        ++nChooserRuns;
        EXPECT_NE(pParent, nullptr);
        rPath = answer;
        return !answer.empty();
    });
    std::string first, afterCancel;
    m_runner.handlers["prompt-definition"] = [&](wxDialog& wx) {
        auto& dialog = static_cast<PromptDefinitionDialog&>(wx);
        dialog.ChooseKind(PromptKind::ReportPickList);
        // The button handles its own click.
        wxWindow* pBrowse = dialog.FindWindow(ID_PROMPT_DEF_BROWSE);
        wxCommandEvent click(wxEVT_BUTTON, ID_PROMPT_DEF_BROWSE);
        click.SetEventObject(pBrowse);
        pBrowse->GetEventHandler()->ProcessEvent(click);
        first = Edit(dialog, ID_PROMPT_DEF_SOURCE)->GetValue().utf8_string();
        answer.clear();
        pBrowse->GetEventHandler()->ProcessEvent(click);
        afterCancel = Edit(dialog, ID_PROMPT_DEF_SOURCE)->GetValue().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
    PromptManager manager(&m_query);
    EXPECT_FALSE(manager.NewPrompt());
    EXPECT_EQ(nChooserRuns, 2);
    EXPECT_EQ(first, "/reports/source.zmr");
    EXPECT_EQ(afterCancel, "/reports/source.zmr");
    EXPECT_EQ(std::count(m_runner.asked.begin(), m_runner.asked.end(), "prompt-source-report"), 0);
}

}  // namespace
