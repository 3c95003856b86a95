// The styles, conditional-format, summary and snapshot dialogs on the
// toolkit: the buttons each state allows, the editor opened from the
// Styles dialog with its name check, the lines of the conditional-format
// dialog, and the summary dialog's kinds and its OK.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "CollLists.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/TabButtons.h"
#include "dialogs/format/ConditionalFormatDialog.h"
#include "dialogs/format/StylesDialog.h"
#include "dialogs/format/SummaryDialogs.h"
#include "dialogs/format/model/FormatSheetModel.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/AtFont.h"
#include "platform/wxui/tests/WindowGoldens.h"

namespace {

using fmtwintest::Click;
using fmtwintest::RecordingPresenter;

void Check(wxWindow& dialog, int nId, bool bOn) {
    auto* pBox = dynamic_cast<wxCheckBox*>(dialog.FindWindow(nId));
    ASSERT_NE(pBox, nullptr) << nId;
    pBox->SetValue(bOn);
    wxCommandEvent event(wxEVT_CHECKBOX, nId);
    event.SetEventObject(pBox);
    event.SetInt(bOn ? 1 : 0);
    pBox->GetEventHandler()->ProcessEvent(event);
}

void SelectEntry(wxListBox& list, int nEntry) {
    list.SetSelection(nEntry);
    wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(nEntry);
    list.GetEventHandler()->ProcessEvent(event);
}

// Each dialog answered by the test's steps for its name; the steps end it
// (a button), else the runner presses the button it is given.
struct NamedRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        dialog.SetReturnCode(wxID_CANCEL);
        auto it = steps.find(name);
        if (it != steps.end()) it->second(dialog);
        return dialog.GetReturnCode();
    }
    std::map<std::string, std::function<void(wxDialog&)>> steps;
    std::vector<std::string> asked;
};

class StylesWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::remove(GetStyleProfilePath().Str().c_str());
        m_pPrevious = ZelSetMessagePresenter(&m_messages);
        m_bPresenterSet = true;
        for (const char* lpszName : {"Total", "Warning"}) {
            auto pStyle = std::make_unique<ZVStyle>();
            pStyle->SetName(lpszName);
            pStyle->SetHasBorder(TRUE);
            StyleList::WriteToProfile(*m_styles.Append(std::move(pStyle)), nullptr);
        }
    }
    void TearDown() override {
        if (m_bPresenterSet) ZelSetMessagePresenter(m_pPrevious);
        std::remove(GetStyleProfilePath().Str().c_str());
        FormatWindowTest::TearDown();
    }

    StyleList m_styles;
    AtFont m_font;
    RecordingPresenter m_messages;
    IZelMessagePresenter* m_pPrevious = nullptr;
    bool m_bPresenterSet = false;
};

TEST_F(StylesWindowTest, TheButtonsFollowTheEntryAndApplyNeedsASelection) {
    NamedRunner runner;
    runner.steps["styles"] = [](wxDialog& dialog) {
        auto& styles = dynamic_cast<D_Style&>(dialog);
        EXPECT_EQ(styles.List().GetCount(), 4u);
        EXPECT_EQ(styles.List().GetSelection(), 0);
        // The list scrolls as far as its longest name reaches.
        for (unsigned n = 0; n < styles.List().GetCount(); ++n)
            EXPECT_GE(styles.List().GetHorizontalExtent(), styles.List().StringWidth(styles.List().GetString(n)));
        EXPECT_FALSE(dialog.FindWindow(IDC_STYLES_MODIFY)->IsEnabled());
        EXPECT_FALSE(dialog.FindWindow(IDC_STYLES_DELETE)->IsEnabled());
        // Opened without objects (as the conditional-format dialog opens it).
        EXPECT_FALSE(dialog.FindWindow(IDC_STYLES_APPLY)->IsEnabled());
        SelectEntry(styles.List(), 3);
        EXPECT_TRUE(dialog.FindWindow(IDC_STYLES_MODIFY)->IsEnabled());
        Click(dialog, IDC_STYLES_DELETE);
        EXPECT_EQ(styles.List().GetCount(), 3u);
        EXPECT_EQ(styles.List().GetSelection(), 2);
        Click(dialog, IDC_STYLES_CLOSE);
    };
    EXPECT_TRUE(RunStylesDialog(nullptr, runner, m_styles, {}, nullptr, m_font, {}));
    EXPECT_EQ(runner.asked, std::vector<std::string>{"styles"});
    ASSERT_EQ(m_styles.Count(), 1);
    EXPECT_EQ(m_styles.At(0)->GetName(), "Total");
}

TEST_F(StylesWindowTest, TheEditorRefusesATakenNameAndItsTabsFollowTheContentSwitches) {
    NamedRunner runner;
    int nEditorRuns = 0;
    runner.steps["styles"] = [&](wxDialog& dialog) {
        auto& styles = dynamic_cast<D_Style&>(dialog);
        SelectEntry(styles.List(), 2);  // "Total"
        Click(dialog, IDC_STYLES_MODIFY);
        Click(dialog, IDC_STYLES_CLOSE);
    };
    runner.steps["edit-style"] = [&](wxDialog& dialog) {
        ++nEditorRuns;
        auto& editor = dynamic_cast<D_EditStyle&>(dialog);
        EXPECT_EQ(editor.Tabs().CurrentPageId(), fmtdlg::kPageStyleContent);
        EXPECT_TRUE(editor.GetTabButton(fmtdlg::kPageBorder)->IsEnabled());
        EXPECT_FALSE(editor.GetTabButton(fmtdlg::kPagePattern)->IsEnabled());
        Check(dialog, IDC_STYLE_INCLUDES_FONT + 3, true);  // the pattern
        EXPECT_TRUE(editor.GetTabButton(fmtdlg::kPagePattern)->IsEnabled());
        Check(dialog, IDC_STYLE_INCLUDES_FONT + 2, false);
        Check(dialog, IDC_STYLE_INCLUDES_FONT + 3, false);
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        Check(dialog, IDC_STYLE_INCLUDES_FONT + 3, true);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());

        editor.Name().SetValue("warning");
        Click(dialog, wxID_OK);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        ASSERT_EQ(m_messages.texts.size(), 1u);
        EXPECT_NE(m_messages.texts[0].find("warning"), std::string::npos) << m_messages.texts[0];
        editor.Name().SetValue("Grand Total");
        Click(dialog, wxID_OK);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    };
    EXPECT_TRUE(RunStylesDialog(nullptr, runner, m_styles, {}, nullptr, m_font, {}));
    EXPECT_EQ(nEditorRuns, 1);
    EXPECT_EQ(m_styles.At(0)->GetName(), "Grand Total");
    EXPECT_TRUE(m_styles.At(0)->HasPattern());
    EXPECT_FALSE(m_styles.At(0)->HasBorder());
}

struct FakeQuery : fmtdlg::ICondFormatQuery {
    std::vector<CString> ConditionNames() const override { return names; }
    bool IsTypeInQuery() const override { return bTypeIn; }
    std::vector<CString> names;
    bool bTypeIn = false;
};

// The application's list of the styles conditional formats use.
struct ConditionStyles : ReportLayoutServices {
    void ClearConditionStyles() override { names.clear(); }
    void AddConditionStyle(const ZVStyle& style) override { names.push_back(style.GetName().Str()); }
    std::vector<std::string> names;
};

struct NoDialogs : fmtdlg::ICondFormatDialogs {
    bool EditConditions(std::map<CString, CString>&) override { return false; }
    void EditStyles() override {}
};

TEST_F(StylesWindowTest, TheConditionalFormatLinesTakeTheStyleChosenForTheSelectedLines) {
    FakeQuery query;
    query.names = {"A condition whose name is far too long to show", "Late"};
    query.bTypeIn = true;
    CObList formats;
    fmtdlg::CondFormatModel model(query, m_styles, formats);
    NoDialogs dialogs;
    D_CondFormat dialog(nullptr, model, dialogs);
    EXPECT_FALSE(dialog.FindWindow(IDC_COND_FORMAT_CONDITIONS)->IsEnabled());
    ASSERT_EQ(dialog.Lines().GetCount(), 2u);
    const std::string first = dialog.Lines().GetString(0).utf8_str().data();
    EXPECT_EQ(first.find("far too long to show"), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.find('\t') + 1), ZelGetString(IDS_STYLE_NAME_DEFAULT));

    dialog.Lines().SetSelection(0);
    dialog.Lines().SetSelection(1);
    dialog.SelectLines();
    dialog.Styles().SetSelection(2);  // "Total"
    dialog.ChooseStyle();
    dialog.Move(1);  // two lines selected: nothing moves
    ConditionStyles services;
    ReportLayoutServicesScope scope(&services);
    model.WriteInto(formats, nullptr);
    EXPECT_EQ(services.names, (std::vector<std::string>{"Total", "Total"}));
    ASSERT_EQ(formats.GetCount(), 2);
    const auto* pFirst = dynamic_cast<AtCondFormat*>(formats.GetHead());
    EXPECT_EQ(pFirst->GetConditionName(), query.names[0]);
    EXPECT_EQ(pFirst->GetStyleName(), "Total");
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) delete formats.GetNext(pos);
}

TEST_F(StylesWindowTest, TheSummaryDialogStaysOpenUntilAKindIsChosen) {
    AtExpr revenue;
    revenue.SetName("Revenue");
    revenue.SetDataType(2);
    AtExpr region;
    region.SetName("Region");
    region.SetDataType(3);
    fmtdlg::SummaryModel model({&region});
    D_SmartSummary dialog(nullptr, model);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    EXPECT_FALSE(dialog.KindButton(fmtdlg::SummaryKind::Sum).IsEnabled());
    EXPECT_TRUE(dialog.KindButton(fmtdlg::SummaryKind::Count).IsEnabled());
    EXPECT_FALSE(dialog.TryOk());
    // The kinds by real clicks: a text value cannot be summed, it can be
    // counted; the current kind's button shows pressed in.
    realinput::ClickOn(dialog.KindButton(fmtdlg::SummaryKind::Sum));
    EXPECT_FALSE(dialog.IsChosen(fmtdlg::SummaryKind::Sum));
    realinput::ClickOn(dialog.KindButton(fmtdlg::SummaryKind::Count));
    EXPECT_EQ(std::string(dialog.Name().GetValue().utf8_str().data()),
              fmtdlg::SummaryName(fmtdlg::SummaryKind::Count, "Region").Str());
    EXPECT_TRUE(dialog.IsChosen(fmtdlg::SummaryKind::Count));
    EXPECT_EQ(dialog.KindButton(fmtdlg::SummaryKind::Count).CurrentCell(), 1);
    EXPECT_EQ(dialog.KindButton(fmtdlg::SummaryKind::Min).CurrentCell(), 0);
    // The row of kinds, from the first button to the last.
    ZelWxPump(100);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    wxRect kinds = dialog.KindButton(fmtdlg::SummaryKind::Sum).GetRect();
    kinds.Union(dialog.KindButton(fmtdlg::SummaryKind::Percentage).GetRect());
    kinds.Offset(dialog.ClientToScreen(wxPoint(0, 0)) - dialog.GetScreenPosition());
    ExpectMatchesGolden(shot.GetSubImage(kinds), "smart-summary-kinds");
    EXPECT_TRUE(dialog.TryOk());
    dialog.Hide();
    EXPECT_EQ(model.TakeResults().size(), 1u);

    NamedRunner runner;
    runner.steps["smart-summary"] = [](wxDialog& summary) {
        auto& d = dynamic_cast<D_SmartSummary&>(summary);
        d.Choose(fmtdlg::SummaryKind::Sum);
        Click(summary, wxID_OK);
    };
    const AtExprToken* pToken = nullptr;
    auto results = RunSmartSummaryDialog(nullptr, runner, {&revenue, &region}, &pToken);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(pToken, nullptr);
}

TEST_F(StylesWindowTest, TheSnapshotQuestionAnswersTheChosenRadio) {
    NamedRunner runner;
    runner.steps["snapshot-choice"] = [](wxDialog& dialog) {
        auto& snapshot = dynamic_cast<D_Snapshot&>(dialog);
        EXPECT_TRUE(snapshot.First().GetValue());
        snapshot.Second().SetValue(true);
        Click(dialog, wxID_OK);
    };
    EXPECT_EQ(RunSnapshotDialog(nullptr, runner), 1);
    runner.steps.clear();
    EXPECT_EQ(RunSnapshotDialog(nullptr, runner), -1);
}

}  // namespace
