// The run-time prompt dialog on the virtual X server the test runner starts
// (scripts/with-xvfb.sh): its cells' controls and ids, what they show, OK
// refusing a bad value without writing any answer, the answers written once
// every cell accepts, the Tab route to OK, and a pane that scrolls when the
// cells do not fit the screen.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "AtPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "BrnTypes.h"
#include "PromptLayer.h"
#include "RunPromptCells.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "WxToolkit.h"
#include "prompts/dialogs/RunPromptDialog.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"
#include "platform/wxui/tests/RealInput.h"

namespace {

using prompt_dialogs_test::Press;
using prompt_dialogs_test::WindowTest;
using prompt_dialogs_test::ListedQuery;

// A pick list of the values the test gives.
class GivenPickList : public AtPickListPrompt {
public:
    GivenPickList(const char* name, std::initializer_list<const char*> values, BOOL multi) : m_values(values) {
        SetName(name);
        SetMessage(name);
        SetDataType(PromptType::String);
        SetSortValues(FALSE);
        SetMultiSelect(multi);
    }
    BOOL LoadPickValues(CStringList*, POSITION*) override {
        BeginLoading();
        SetUseValuesApart(FALSE);
        for (const char* value : m_values) AddLoadedValue(value);
        FinishLoading(FALSE);
        SetValuesLoaded(TRUE);
        return TRUE;
    }

private:
    std::vector<const char*> m_values;
};

AtPrompt* Typed(const char* name, int type, const char* message) {
    auto* p = new AtTypeInPrompt;
    p->SetName(name);
    p->SetDataType(type);
    p->SetMessage(message);
    return p;
}


std::string Text(wxWindow* pWindow) {
    auto* pEdit = dynamic_cast<wxTextCtrl*>(pWindow);
    return pEdit != nullptr ? pEdit->GetValue().utf8_string() : "";
}


class RunPromptDialogWindowTest : public WindowTest {
protected:
    static void SetUpTestSuite() { InstallPromptLayer(); }

    void Ask(std::initializer_list<AtPrompt*> prompts) {
        for (AtPrompt* p : prompts) {
            AtPromptHolder h(p);
            m_asked.AddTail(h);
            m_query.m_prompts.AddTail(h);
        }
    }

    ListedQuery m_query;
    AtPromptHolder::List m_asked;
};

TEST_F(RunPromptDialogWindowTest, CellsShowTheirPromptsAndOkWritesEveryAnswerOnlyWhenAllAccept) {
    const CString before = PrefGetDecimalSeparator();
    PrefSetDecimalSeparator(",");
    AtPrompt* pDay = Typed("Day", PromptType::Date, "Day & night");
    AtPrompt* pRate = Typed("Rate", PromptType::Number, "Rate");
    pRate->SetValueText("12.5");
    auto* pRegion = new GivenPickList("Region", {"North", "", "South"}, FALSE);
    auto* pLines = new GivenPickList("Lines", {"Tools", "Gear"}, TRUE);
    Ask({pDay, pRate, pRegion, pLines});
    RunPromptCells cells(m_asked, m_query);
    ASSERT_EQ(cells.PrepareCells(), 0);
    prompt_dialogs_test::RecordingPresenter presenter;
    ZelScopedMessagePresenter boxes(&presenter);
    RunPromptDialog dialog(nullptr, cells);

    // Ids 400 and 401 for the first cell, 402 and 403 for the second, ...;
    // an "&" of a message is shown as itself.
    auto* pLabel = dynamic_cast<wxStaticText*>(dialog.FindWindow(400));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->GetLabelText().utf8_string(), "Day & night");
    EXPECT_NE(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(401)), nullptr);
    EXPECT_EQ(Text(dialog.FindWindow(403)), "12,5");
    auto* pChoice = dynamic_cast<wxChoice*>(dialog.FindWindow(405));
    ASSERT_NE(pChoice, nullptr);
    EXPECT_EQ(pChoice->GetCount(), 2u);  // the empty value is not offered
    EXPECT_EQ(pChoice->GetSelection(), 0);
    auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(407));
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(pList->HasMultipleSelection());

    // A bad date refuses OK with a message that says why, and writes no
    // answer, not even those of the cells that accepted.
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(401))->SetValue("2001/01/01");
    pChoice->SetSelection(1);
    Press(dialog, wxID_OK);
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.IsCommitted());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "The answer \"2001/01/01\" of the prompt \"Day\" is not a date (year-month-day, as 2021-03-31).");
    EXPECT_FALSE(pDay->HasValue());
    EXPECT_FALSE(pRegion->HasValue());
    EXPECT_EQ(pRate->GetValueText(), "12.5");

    // A multiple-choice list with nothing chosen refuses too.
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(401))->SetValue("2001-2-3");
    pList->DeselectAll();
    Press(dialog, wxID_OK);
    EXPECT_FALSE(dialog.IsCommitted());
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1], "Choose at least one value of the prompt \"Lines\".");

    pList->SetSelection(1);
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(403))->SetValue("7,25");
    Press(dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(dialog.IsCommitted());
    EXPECT_EQ(pDay->GetValueText(), "2001-02-03");
    EXPECT_EQ(pRate->GetValueText(), "7.25");
    EXPECT_EQ(pRegion->GetValueText(), "South");
    ASSERT_EQ(pLines->GetSelectedValues().GetSize(), 1);
    EXPECT_EQ(pLines->GetSelectedValues()[0], "Gear");
    PrefSetDecimalSeparator(before);
}

// A user types a wrong year and presses Enter: the dialog stays, says why
// the answer is refused (as the command line does) and writes nothing; the
// right year then goes through.
TEST_F(RunPromptDialogWindowTest, AWrongTypedAnswerIsRefusedWithItsReason) {
    struct Case {
        const char* typed;
        const char* form;
    };
    for (const Case& c : {Case{"20x1", "a number"}, Case{"2021.5", "a whole number"}}) {
        SCOPED_TRACE(c.typed);
        AtPrompt* pYear = Typed("Order Year", PromptType::Number, "The year of the orders");
        // A whole-number column takes the answer.
        pYear->SetParameterType(BRN_TYPE_INTEGER);
        m_asked.RemoveAll();
        m_query.m_prompts.RemoveAll();
        Ask({pYear});
        RunPromptCells cells(m_asked, m_query);
        ASSERT_EQ(cells.PrepareCells(), 0);
        prompt_dialogs_test::RecordingPresenter presenter;
        ZelScopedMessagePresenter boxes(&presenter);
        RunPromptDialog dialog(nullptr, cells);
        dialog.Show();
        dialog.Raise();
        ASSERT_TRUE(ZelWxPumpUntil([&] { return wxWindow::FindFocus() == dialog.GetInput(0); }, 30000));
        for (const char* p = c.typed; *p != '\0'; ++p) realinput::Press(*p);
        realinput::Press(WXK_RETURN);
        ASSERT_TRUE(ZelWxPumpUntil([&] { return !presenter.shown.empty(); }, 30000));
        EXPECT_EQ(presenter.shown[0], std::string("The answer \"") + c.typed + "\" of the prompt \"Order Year\" is not " +
                                          c.form + ".");
        EXPECT_FALSE(dialog.IsCommitted());
        EXPECT_FALSE(pYear->HasValue());
        EXPECT_EQ(wxWindow::FindFocus(), dialog.GetInput(0));
        // The refused text is selected: the right answer replaces it.
        for (const char* p = "2021"; *p != '\0'; ++p) realinput::Press(*p);
        realinput::Press(WXK_RETURN);
        EXPECT_TRUE(ZelWxPumpUntil([&] { return dialog.IsCommitted(); }, 30000));
        EXPECT_EQ(pYear->GetValueText(), "2021");
        EXPECT_EQ(presenter.shown.size(), 1u);
        dialog.Hide();
    }
}

TEST_F(RunPromptDialogWindowTest, TabFromEitherEndOfTheCellsGoesToOk) {
    Ask({Typed("A", PromptType::String, "A"), Typed("B", PromptType::String, "B")});
    RunPromptCells cells(m_asked, m_query);
    ASSERT_EQ(cells.PrepareCells(), 0);
    RunPromptDialog dialog(nullptr, cells);
    dialog.Show();
    ZelWxPumpUntil([] { return false; }, 200);
    wxWindow* pOk = dialog.FindWindow(wxID_OK);
    for (const auto& step : {std::pair<size_t, bool>{0, true}, std::pair<size_t, bool>{1, false}}) {
        const size_t nCell = step.first;
        const bool bShift = step.second;
        dialog.GetInput(nCell)->SetFocus();
        ZelWxPumpUntil([&] { return wxWindow::FindFocus() == dialog.GetInput(nCell); }, 1000);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_TAB;
        key.SetShiftDown(bShift);
        key.SetEventObject(dialog.GetInput(nCell));
        dialog.GetEventHandler()->ProcessEvent(key);
        EXPECT_TRUE(ZelWxPumpUntil([&] { return wxWindow::FindFocus() == pOk; }, 30000)) << nCell;
    }
    dialog.Hide();
}

TEST_F(RunPromptDialogWindowTest, MorePromptsThanTheScreenHoldsScrollInThePane) {
    std::vector<CString> names;
    for (int i = 0; i < 80; ++i) {
        AtPrompt* p = Typed(CString(("P" + std::to_string(i)).c_str()), PromptType::String, "A prompt");
        AtPromptHolder h(p);
        m_asked.AddTail(h);
        m_query.m_prompts.AddTail(h);
    }
    RunPromptCells cells(m_asked, m_query);
    ASSERT_EQ(cells.PrepareCells(), 0);
    RunPromptDialog dialog(nullptr, cells);
    wxScrolledWindow* pPane = dialog.GetPane();
    EXPECT_LE(dialog.GetSize().y, wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    EXPECT_GT(pPane->GetVirtualSize().y, pPane->GetClientSize().y);
    int nUnitX = 0, nUnitY = 0;
    pPane->GetScrollPixelsPerUnit(&nUnitX, &nUnitY);
    EXPECT_EQ(nUnitY, 1);  // a line step is one pixel
    EXPECT_EQ(dialog.FindWindow(RunPromptDialog::InputId(79)), dialog.GetInput(79));
}

}  // namespace
