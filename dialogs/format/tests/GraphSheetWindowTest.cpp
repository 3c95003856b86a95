// The graph sheet on the toolkit: the object sheet opens it for a selected
// graph; its data page charts the columns moved across, its format page
// sets the kind and the title with its font through the graph font dialog,
// and OK writes the working options into the graph. Without the charting
// engine the format page and OK stay off.
#include <gtest/gtest.h>

#include <wx/settings.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ChartEngine.h"
#include "QueryServices.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "charts/AtGraph.h"
#include "controls/BitmapButtons.h"
#include "dialogs/format/GraphSheet.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

using fmtwintest::Click;

// Each dialog answered by the test's steps for its name, then OK (or the
// answer the steps leave in nAnswer).
struct NamedStepRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        nAnswer = wxID_OK;
        if (steps.count(name) != 0) steps[name](dialog);
        Click(dialog, nAnswer);
        return dialog.GetReturnCode();
    }
    std::map<std::string, std::function<void(wxDialog&)>> steps;
    std::vector<std::string> asked;
    int nAnswer = wxID_OK;
};

template <class T>
T& Window(wxWindow& dialog, int nId) {
    auto* pWindow = dynamic_cast<T*>(dialog.FindWindow(nId));
    EXPECT_NE(pWindow, nullptr) << nId;
    return *pWindow;
}

void Send(wxWindow& window, wxEventType type, int nSelection = -1) {
    wxCommandEvent event(type, window.GetId());
    event.SetEventObject(&window);
    event.SetInt(nSelection);
    window.GetEventHandler()->ProcessEvent(event);
}

// A picture radio button of the format page pressed with the mouse.
RadioBitmap& PressPicture(wxWindow& dialog, int nId) {
    auto& picture = Window<RadioBitmap>(dialog, nId);
    realinput::ClickOn(picture);
    return picture;
}

class GraphSheetWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped()) return;
        InstallQueryModelForms();
        m_pQuery = std::make_unique<AtPowerQuery>();
        for (const auto& [nType, name] : {std::pair{3, "Region"}, std::pair{2, "Revenue"}, std::pair{2, "Orders"}})
            m_pQuery->GetColumnList().AddTail(new AtQCol(nType, name, name));
        m_graph.SetSize(SIZE{1270, 952});
        m_graph.SetDataItems(new AtGraphDataItems);
        m_graph.GetOwnQueryMediator().SetQuery(m_pQuery.get());
    }
    void TearDown() override {
        m_graph.GetOwnQueryMediator().SetQuery(nullptr);
        FormatWindowTest::TearDown();
    }

    std::unique_ptr<AtPowerQuery> m_pQuery;
    AtGraph m_graph;
    fmtdlgtest::RecordingSheetView m_view;
};

TEST_F(GraphSheetWindowTest, TheChosenColumnsKindAndTitleFontReachTheGraphOnOk) {
    ASSERT_EQ(InitTDGLIB(), 0);
    fmtdlg::ObjectSheetModel sheet({&m_graph}, m_view);
    NamedStepRunner runner;
    runner.steps["graph-font"] = [](wxDialog& dialog) {
        auto& style = Window<wxChoice>(dialog, 10288);
        style.SetSelection(2);  // bold
        Send(style, wxEVT_CHOICE, 2);
    };
    runner.steps["object-sheet"] = [&](wxDialog& dialog) {
        auto& graph = dynamic_cast<D_ObjGraph&>(dialog);
        Click(dialog, fmtdlg::kPageGraphData);  // the sheet may open at a page remembered from another sheet
        ASSERT_EQ(graph.Tabs().CurrentPageId(), fmtdlg::kPageGraphData);
        auto& available = Window<wxListBox>(dialog, fmtdlg::IDC_GRAPH_AVAILABLE);
        auto& chosen = Window<wxListBox>(dialog, fmtdlg::IDC_GRAPH_CHOSEN);
        ASSERT_EQ(available.GetCount(), 2u);  // the number columns
        const unsigned nBefore = chosen.GetCount();
        available.SetSelection(1);
        Send(available, wxEVT_LISTBOX, 1);
        EXPECT_TRUE(dialog.FindWindow(fmtdlg::IDC_GRAPH_ADD)->IsEnabled());
        Click(dialog, fmtdlg::IDC_GRAPH_ADD);
        available.SetSelection(0);
        Send(available, wxEVT_LISTBOX_DCLICK, 0);  // a double-click adds as the button does
        EXPECT_EQ(chosen.GetCount(), std::max(nBefore, 2u));
        EXPECT_FALSE(dialog.FindWindow(fmtdlg::IDC_GRAPH_ADD)->IsEnabled());

        Click(dialog, fmtdlg::kPageGraphFormat);
        ASSERT_EQ(graph.Tabs().CurrentPageId(), fmtdlg::kPageGraphFormat);
        // The sub-pages and the kinds are chosen on their pictures, on the
        // sheet shown.
        dialog.Show();
        ASSERT_TRUE(ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000));
        ZelWxPump(100);
        auto& kindPage = Window<RadioBitmap>(dialog, fmtdlg::IDC_GRAPH_PAGE_KIND);
        EXPECT_EQ(kindPage.CurrentCell(), 1);  // the page opens on the kinds
        ASSERT_TRUE(dialog.FindWindow(fmtdlg::IDC_GRAPH_KIND_FIRST)->IsShownOnScreen());
        // The space bar on a focused picture chooses as a press does.
        auto& area = Window<RadioBitmap>(dialog, fmtdlg::IDC_GRAPH_KIND_FIRST + 4);
        realinput::MoveTo(area, wxPoint(4, 4));
        area.SetFocus();
        ZelWxPumpUntil([&] { return area.HasFocus(); }, 1000);
        realinput::Press(' ');
        EXPECT_EQ(area.CurrentCell(), 1);
        EXPECT_EQ(dynamic_cast<D_GraphFormat*>(graph.CurrentPage())->Page().KindIndex(), 4);
        RadioBitmap& bar = PressPicture(dialog, fmtdlg::IDC_GRAPH_KIND_FIRST + 2);
        EXPECT_EQ(bar.CurrentCell(), 1);
        EXPECT_EQ(Window<RadioBitmap>(dialog, fmtdlg::IDC_GRAPH_KIND_FIRST + 3).CurrentCell(), 0);
        EXPECT_TRUE(dialog.FindWindow(fmtdlg::IDC_GRAPH_STYLE_FIRST + 3)->IsEnabled());
        // Two series make no stock chart: its picture is greyed and a press
        // on it chooses nothing.
        RadioBitmap& stock = Window<RadioBitmap>(dialog, fmtdlg::IDC_GRAPH_KIND_FIRST + 11);
        EXPECT_FALSE(stock.IsEnabled());
        EXPECT_EQ(stock.CurrentCell(), 3);
        realinput::ClickOn(stock);
        EXPECT_EQ(bar.CurrentCell(), 1);
        // The chart's title on the small chart: its sub-page, the focus in
        // its text.
        RadioBitmap& title = PressPicture(dialog, fmtdlg::IDC_GRAPH_PAGE_TITLE);
        EXPECT_EQ(title.CurrentCell(), 1);
        EXPECT_EQ(kindPage.CurrentCell(), 0);
        EXPECT_FALSE(dialog.FindWindow(fmtdlg::IDC_GRAPH_KIND_FIRST)->IsShown());
        auto& text = Window<wxTextCtrl>(dialog, fmtdlg::IDC_GRAPH_TEXT_EDIT);
        EXPECT_TRUE(text.IsShownOnScreen());
        EXPECT_EQ(wxWindow::FindFocus(), &text);
        text.SetValue("Revenue by region");
        dialog.Hide();
        Click(dialog, fmtdlg::IDC_GRAPH_TEXT_FONT);
    };
    ASSERT_TRUE(RunObjectSheetFor(nullptr, sheet, 0, runner));
    EXPECT_EQ(runner.asked, (std::vector<std::string>{"object-sheet", "graph-font"}));
    const AtGraphDataItems& items = *m_graph.GetDataItems();
    EXPECT_EQ(items.GetChartKind(), 3);
    EXPECT_EQ(items.GetColumns().GetChosen().GetCount(), 2);
    EXPECT_EQ(items.GetText(GRAPH_TEXT_TITLE).GetText(), "Revenue by region");
    EXPECT_EQ(items.GetText(GRAPH_TEXT_TITLE).GetStyle(), 32);
    EXPECT_EQ(m_view.undo.size(), 1u);
    FiniTDGLIB();
}

// The data page at the default font: the lists show a long column name
// whole, and every control lies within the page.
TEST_F(GraphSheetWindowTest, TheDataPagesListsHoldTheLongestNameAndThePageHoldsItsControls) {
    auto* pLong = new AtQCol(2, "Region Revenue Of The Year", "Region Revenue Of The Year");
    m_pQuery->GetColumnList().AddTail(pLong);
    fmtdlg::ObjectSheetModel sheet({&m_graph}, m_view);
    NamedStepRunner runner;
    bool bChecked = false;
    runner.steps["object-sheet"] = [&](wxDialog& dialog) {
        auto& graph = dynamic_cast<D_ObjGraph&>(dialog);
        Click(dialog, fmtdlg::kPageGraphData);
        ASSERT_EQ(graph.Tabs().CurrentPageId(), fmtdlg::kPageGraphData);
        auto& available = Window<wxListBox>(dialog, fmtdlg::IDC_GRAPH_AVAILABLE);
        const int nText = available.GetTextExtent("Region Revenue Of The Year").x;
        EXPECT_GT(available.GetSize().x, nText + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &available));
        EXPECT_GE(Window<wxListBox>(dialog, fmtdlg::IDC_GRAPH_CHOSEN).GetSize().x, available.GetSize().x);
        fmtwintest::ExpectPageHoldsItsControls(*graph.CurrentPage());
        bChecked = true;
    };
    RunObjectSheetFor(nullptr, sheet, 0, runner);
    EXPECT_TRUE(bChecked);
}

// Every page at the default font, and each view of the format page its
// buttons switch to, holds its controls whole.
TEST_F(GraphSheetWindowTest, EveryPageAndEveryFormatViewShowsItsControlsWhole) {
    ASSERT_EQ(InitTDGLIB(), 0);
    m_pQuery->GetColumnList().AddTail(new AtQCol(2, "Region Revenue", "Region Revenue"));
    fmtdlg::ObjectSheetModel sheet({&m_graph}, m_view);
    NamedStepRunner runner;
    {
        D_ObjGraph dialog(nullptr, sheet, 0, runner);
        fmtwintest::ExpectEveryPageShowsItsControlsWhole(dialog, [](D_Tab& shown, int nPage) {
            if (nPage != fmtdlg::kPageGraphFormat) return;
            for (int nButton = fmtdlg::IDC_GRAPH_PAGE_TITLE; nButton <= fmtdlg::IDC_GRAPH_PAGE_Y_AXIS; ++nButton) {
                wxWindow* pButton = shown.FindWindow(nButton);
                ASSERT_NE(pButton, nullptr) << nButton;
                if (!pButton->IsShown() || !pButton->IsEnabled()) continue;
                realinput::ClickOn(*pButton);
                ZelWxPump(50);
                fmtwintest::ExpectShowsItsControlsWhole(shown, "format view " + std::to_string(nButton));
            }
        });
    }
    FiniTDGLIB();
}

TEST_F(GraphSheetWindowTest, WithoutTheEngineTheFormatPageAndOkAreOffAndNothingIsWritten) {
    fmtdlg::ObjectSheetModel sheet({&m_graph}, m_view);
    NamedStepRunner runner;
    runner.steps["object-sheet"] = [&](wxDialog& dialog) {
        auto& graph = dynamic_cast<D_ObjGraph&>(dialog);
        EXPECT_FALSE(graph.Tabs().IsTabEnabled(fmtdlg::kPageGraphFormat));
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        runner.nAnswer = wxID_CANCEL;
    };
    EXPECT_FALSE(RunObjectSheetFor(nullptr, sheet, 0, runner));
    EXPECT_EQ(m_graph.GetDataItems()->GetChartKind(), 4);
    EXPECT_TRUE(m_view.undo.empty());
}

TEST_F(GraphSheetWindowTest, TheDataAndFormatPagesLookAsTheirGoldens) {
    ASSERT_EQ(InitTDGLIB(), 0);
    m_graph.GetDataItems()->SetChartKind(3);
    m_graph.GetDataItems()->GetText(GRAPH_TEXT_TITLE).SetText("Revenue");
    fmtdlg::ObjectSheetModel sheet({&m_graph}, m_view);
    NamedStepRunner runner;
    runner.steps["object-sheet"] = [&](wxDialog& dialog) {
        auto shoot = [&](int nPage, const std::string& name) {
            Click(dialog, nPage);
            dialog.Show();
            ZelWxPump(150);
            wxImage shot;
            ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
            ExpectMatchesGolden(shot, name);
            dialog.Hide();
        };
        shoot(fmtdlg::kPageGraphData, "graph-data-page");
        shoot(fmtdlg::kPageGraphFormat, "graph-format-page");
        runner.nAnswer = wxID_CANCEL;
    };
    RunObjectSheetFor(nullptr, sheet, 0, runner);
    FiniTDGLIB();
}

}  // namespace
