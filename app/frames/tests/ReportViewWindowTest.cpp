// The report view in its window, on the virtual X server the test runner
// starts (scripts/with-xvfb.sh): the program starts with the sample catalog,
// the sample list report (every order line of the sample database with its
// region, product line, order, date, quantity and price, under a title, on
// US Letter in page layout: two pages) opens in its window, and page 1 and
// page 2 at 100 percent and page 1 at 200 percent look as their goldens;
// the page buttons, the keys, the scroll bar and the mouse wheel move the
// page shown or the sheet.
//
// One start per process (the toolkit and the preferences start once), so
// the tests run in order on one program.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "AtQCol.h"
#include "Exceptions.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FormatCommand.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ReportPropertiesCommand.h"
#include "dialogs/report/ReportPropertiesDialog.h"
#include "controls/Pickers.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/SizeModel.h"
#include "view/ReportViewInput.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "output/instances/InTextFr.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtAlign.h"
#include "output/instances/InRepFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "query/mediators/ReportQColMediator.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "app/frames/tests/RealInput.h"
#include "controls/BitmapButtons.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/ToolkitMessages.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/frames/tests/walk/WalkInput.h"
#include "ZelAudit.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLineHeight = 50;

// The sample list report on the open catalog, written to path in page
// layout.
bool WriteSampleListReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    const int nWidth = pReport->GetSize().cx;
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{nWidth, 150});
    auto* pTitle = new AtTextFr(SIZE{nWidth, 70}, CString("Order lines of the sample database"));
    pTitle->SetSize(SIZE{nWidth, 70});
    header.AddChild(pTitle, SIZE{0, 40});
    AtFormFr& body = *pReport->GetBodyFrame();
    const int nBodyHeight = pReport->GetSize().cy - 150;
    body.SetSize(SIZE{nWidth, nBodyHeight});
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    CObList columns, values;
    pQuery->GetReportColumns(columns);
    // The columns share the paper's width, with room for the grid lines.
    const int nColumn = columns.IsEmpty() ? nWidth : nWidth / static_cast<int>(columns.GetCount()) - 10;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        values.AddTail(new AtTextFr(SIZE{nColumn, kLineHeight}, ReportQColMediator(pColumn), FALSE));
    }
    if (!pList->InsertObjects(values, TRUE)) {
        why = "the list did not take its columns";
        return false;
    }
    body.AddChild(pList.release(), SIZE{0, 0});
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why);
}

// The program under test, started once for the whole program.
struct ViewProgram : SampleWindowProgram {
    ViewProgram() : SampleWindowProgram("desktop", "order-lines.zmr", WriteSampleListReport) {}
};

class ReportViewWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The faces and the theme that pixels depend on, before the toolkit
        // starts.
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<ViewProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<ViewProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    // Each test opens the report window afresh (on its first page, in the
    // layout its file keeps), whatever ran before it.
    void TearDown() override {
        ViewProgram* pProgram = WindowTestProgram<ViewProgram>::Get();
        if (pProgram != nullptr && std::getenv("DISPLAY") != nullptr) pProgram->CloseEveryReport();
    }
    ViewProgram& P() { return *WindowTestProgram<ViewProgram>::Get(); }

    // The report's window (opened when it is not).
    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    static bool Pump(const std::function<bool()>& done, int nMilliseconds = 10000) {
        return ZelWxPumpUntil(done, nMilliseconds);
    }
    // Edit > Undo sent to the report window, as the menu does; TRUE once the
    // view has its page again.
    static bool UndoStep(ChildFrame& window) {
        wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO_STEP);
        undo.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(undo);
        return Pump([&] { return window.View().HasPage(); });
    }
    // The main frame's pixels once everything queued was drawn.
    wxImage Screenshot() {
        CMainFrame& frame = *P().windows.GetMainFrame();
        frame.SetSize(640, 480);
        Pump([] { return false; }, 500);
        frame.Refresh();
        frame.Update();
        Pump([] { return false; }, 300);
        wxImage shot;
        EXPECT_TRUE(ZelCaptureWindow(frame, shot));
        return shot;
    }
    static void PressKey(wxWindow& window, int nKey, bool bCtrl) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = nKey;
        key.SetControlDown(bCtrl);
        key.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(key);
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<ViewProgram>::Ending);

}  // namespace

TEST_F(ReportViewWindowTest, TheSampleListReportOpensOnItsFirstPageInPageLayout) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] {
        view.Refresh();
        return view.HasPage();
    }));
    ReportView& core = *view.Core();
    EXPECT_TRUE(core.IsPageLayout());
    EXPECT_EQ(core.GetPageRow(), 0);
    AtQuery* pQuery = Window().Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_EQ(pQuery->GetFetchedRowCount(), 48u) << Window().Document().RunReportQueries();
    // The own bars exist in page layout; the sheet is taller than the window.
    ASSERT_NE(view.VerticalBar(), nullptr);
    ASSERT_NE(view.HorizontalBar(), nullptr);
    EXPECT_TRUE(core.Scroll().VerticalNeeded());
    EXPECT_GT(view.VerticalBar()->GetRange(), 0);
    ExpectMatchesGolden(Screenshot(), "report-view-page1");
}

TEST_F(ReportViewWindowTest, PageTwoAndBackThroughThePageButtonsAndTheKeys) {
    ReportPageView& view = Window().View();
    ReportView& core = *view.Core();
    ASSERT_TRUE(Pump([&] {
        view.Refresh();
        return view.HasPage() && view.IsShownOnScreen();
    }));
    // The page buttons at the bars' ends, pressed with the mouse.
    auto press = [&](int nId) {
        auto* pButton = dynamic_cast<TavBitmapButton*>(view.FindWindow(nId));
        ASSERT_NE(pButton, nullptr) << nId;
        ASSERT_TRUE(pButton->IsShownOnScreen()) << nId;
        realinput::Click(*pButton);
        Pump([] { return false; }, 100);
    };
    press(ID_VIEW_NEXT_PAGE);
    EXPECT_EQ(core.GetPageRow(), 1);
    // Two pages: no third.
    press(ID_VIEW_NEXT_PAGE);
    EXPECT_EQ(core.GetPageRow(), 1);
    EXPECT_EQ(core.GetPageRowCount(), 2);
    // No panels across: the list fits the paper's width.
    press(ID_VIEW_NEXT_PANEL);
    press(ID_VIEW_PREVIOUS_PANEL);
    EXPECT_EQ(core.GetPageRow(), 1);
    // A press that leaves the button before the release steps nowhere; the
    // button shows its pushed face only while it is held.
    auto& previous = *dynamic_cast<TavBitmapButton*>(view.FindWindow(ID_VIEW_PREVIOUS_PAGE));
    realinput::MoveTo(previous, wxPoint(8, 8));
    wxUIActionSimulator user;
    user.MouseDown();
    Pump([] { return false; }, 80);
    EXPECT_EQ(previous.CurrentCell(), 1);
    realinput::MoveTo(view, wxPoint(view.GetClientSize().x / 2, view.GetClientSize().y / 2));
    user.MouseUp();
    Pump([] { return false; }, 80);
    EXPECT_EQ(previous.CurrentCell(), 0);
    EXPECT_EQ(core.GetPageRow(), 1);
    ExpectMatchesGolden(Screenshot(), "report-view-page2");

    PressKey(view, WXK_HOME, true);
    EXPECT_EQ(core.GetPageRow(), 0);
    PressKey(view, WXK_PAGEDOWN, true);
    EXPECT_EQ(core.GetPageRow(), 1);
    PressKey(view, WXK_PAGEUP, true);
    EXPECT_EQ(core.GetPageRow(), 0);
    PressKey(view, WXK_END, true);
    EXPECT_EQ(core.GetPageRow(), 1);
    press(ID_VIEW_PREVIOUS_PAGE);
    EXPECT_EQ(core.GetPageRow(), 0);
    // The first page has nowhere to go back to, but the view takes the
    // focus all the same (from the button just pressed).
    previous.SetFocus();
    press(ID_VIEW_PREVIOUS_PAGE);
    EXPECT_EQ(core.GetPageRow(), 0);
    EXPECT_TRUE(view.HasFocus());
}

TEST_F(ReportViewWindowTest, TheSheetScrollsByKeysBarAndWheel) {
    ReportPageView& view = Window().View();
    ReportView& core = *view.Core();
    ASSERT_EQ(core.Scroll().DevicePosition(), CPoint(0, 0));
    PressKey(view, WXK_PAGEDOWN, false);
    const int nPage = core.Scroll().DevicePosition().y;
    EXPECT_GT(nPage, 0);
    EXPECT_EQ(view.VerticalBar()->GetThumbPosition(), nPage);
    // The bar's thumb let go at the top.
    wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, view.VerticalBar()->GetId(), 0, wxVERTICAL);
    release.SetEventObject(view.VerticalBar());
    view.VerticalBar()->GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(core.Scroll().DevicePosition().y, 0);
    // The wheel turned towards the user scrolls down by lines.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    view.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(core.Scroll().DevicePosition().y, 3 * core.Scroll().LineStep().cy);
    PressKey(view, WXK_END, false);
    EXPECT_EQ(core.Scroll().DevicePosition().y, core.Scroll().Vertical().max);
    PressKey(view, WXK_HOME, false);
    EXPECT_EQ(core.Scroll().DevicePosition().y, 0);
}

TEST_F(ReportViewWindowTest, TheViewMenuStepsPagesAndZoomsAndShowsTheLayout) {
    ChildFrame& window = Window();
    ReportView& core = *window.View().Core();
    ASSERT_EQ(core.GetPageRow(), 0);
    auto item = [&](int nId) {
        window.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* pItem = window.GetMenuBar()->FindItem(nId);
        EXPECT_NE(pItem, nullptr) << nId;
        if (pItem != nullptr) pItem->GetMenu()->UpdateUI(&window);
        return pItem;
    };
    auto run = [&](int nId) {
        wxCommandEvent menu(wxEVT_MENU, nId);
        menu.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(menu);
    };
    EXPECT_TRUE(item(ID_VIEW_PAGE_LAYOUT)->IsChecked());
    EXPECT_FALSE(item(ID_VIEW_SCREEN_LAYOUT)->IsChecked());
    // Page layout is never offered without a default printer (the test's
    // display has none); the report stored in it shows in it all the same.
    EXPECT_EQ(item(ID_VIEW_PAGE_LAYOUT)->IsEnabled(), core.CanChoosePageLayout());
    EXPECT_FALSE(item(ID_VIEW_FIRST_PAGE)->IsEnabled());
    EXPECT_TRUE(item(ID_VIEW_NEXT_PAGE_COMMAND)->IsEnabled());
    run(ID_VIEW_LAST_PAGE);
    EXPECT_EQ(core.GetPageRow(), 1);
    EXPECT_FALSE(item(ID_VIEW_NEXT_PAGE_COMMAND)->IsEnabled());
    EXPECT_TRUE(item(ID_VIEW_PREVIOUS_PAGE_COMMAND)->IsEnabled());
    run(ID_VIEW_FIRST_PAGE);
    EXPECT_EQ(core.GetPageRow(), 0);
    run(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(core.GetZoom().percent, 110);
    run(ID_VIEW_ZOOM_100);
    EXPECT_EQ(core.GetZoom().percent, 100);
    // The main frame's commands still reach it.
    EXPECT_TRUE(P().windows.GetMainFrame()->IsCommandEnabled(ID_FILE_SAVE_AS));
}

TEST_F(ReportViewWindowTest, ActivatingTheWindowWritesItsAuditEvent) {
    ChildFrame& window = Window();
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "true"));
    ZelAuditResetSwitchCache();
    ASSERT_TRUE(ZelAuditLogInitialize("zelvorant", "1", "", 0));
    wxActivateEvent activate(wxEVT_ACTIVATE, true);
    activate.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(activate);
    std::ifstream in(ZelAuditLogPath(), std::ios::binary);
    std::ostringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    const std::size_t at = text.find("\tReport Activate\t");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find(ZelAuditAttributeItem("REPORT NAME", P().report)), std::string::npos) << line;
    EXPECT_NE(line.find(ZelAuditAttributeItem("REPORT TYPE", "Report")), std::string::npos) << line;
    ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "false");
    ZelAuditResetSwitchCache();
}

TEST_F(ReportViewWindowTest, PageOneAtTwoHundredPercent) {
    ReportPageView& view = Window().View();
    ReportView& core = *view.Core();
    const CSize total100 = core.Scroll().TotalDevice();
    InRepFr* pShown = core.GetCurrentPageInstance();
    view.ZoomTo(200);
    EXPECT_EQ(core.GetZoom().percent, 200);
    // The page is scaled, not formatted again.
    EXPECT_EQ(core.GetCurrentPageInstance(), pShown);
    ExpectMatchesGolden(Screenshot(), "report-view-page1-zoom200");
    EXPECT_GT(core.Scroll().TotalDevice().cx, total100.cx * 19 / 10);
    // Ctrl with 0 goes back to 100 percent, Ctrl with - below it.
    PressKey(view, '0', true);
    EXPECT_EQ(core.GetZoom().percent, 100);
    PressKey(view, '-', true);
    EXPECT_EQ(core.GetZoom().percent, 90);
    view.ZoomTo(100);
}

TEST_F(ReportViewWindowTest, TheLayoutCommandsSwitchToTheWindowsPageAndBack) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ReportView& core = *view.Core();
    ASSERT_TRUE(core.CanChoosePageLayout());
    auto run = [&](int nId) {
        wxCommandEvent menu(wxEVT_MENU, nId);
        menu.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(menu);
        Pump([] { return false; }, 200);
    };
    const std::size_t nMessages = P().runner.messages.size();
    run(ID_VIEW_SCREEN_LAYOUT);
    EXPECT_FALSE(core.IsPageLayout());
    EXPECT_TRUE(window.Document().GetScreenMode());
    // No own bars: the page is the window.
    EXPECT_EQ(view.VerticalBar(), nullptr);
    ASSERT_TRUE(view.HasPage());
    RECT page{};
    core.GetCurrentPageInstance()->GetRect(page);
    CDC& dc = core.GetViewDC();
    CSize client(view.GetClientSize().GetWidth(), view.GetClientSize().GetHeight());
    dc.DPtoLP(&client);
    core.ReleaseViewDC();
    EXPECT_NEAR(page.right - page.left, client.cx, 2);
    run(ID_VIEW_PAGE_LAYOUT);
    EXPECT_TRUE(core.IsPageLayout());
    EXPECT_NE(view.VerticalBar(), nullptr);
    EXPECT_EQ(core.GetPageRow(), 0);
    EXPECT_EQ(P().runner.messages.size(), nMessages) << P().runner.messages.back();
    // The switches changed the document; it closes without asking.
    window.Document().SetModifiedFlag(FALSE);
}

TEST_F(ReportViewWindowTest, APageThatCannotBeFormattedIsToldAndTheReportStaysOpen) {
    // A frame of the base kind, which no command makes: its instance is not
    // built.
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pPlain = new AtFrame();
    pPlain->SetSize(SIZE{300, 40});
    pReport->GetBodyFrame()->AddChild(new AtTextFr(SIZE{300, 40}, CString("anchor")), SIZE{20, 0});
    pReport->GetBodyFrame()->AddChild(pPlain, SIZE{20, 60});
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = P().app->Session().Catalog().GetPathName();
    header.dwCatalogStamp = 1700000000;
    header.wScreenReport = 1;
    const std::string path = (P().folder / "cells.zmr").string();
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    const std::size_t nMessages = P().runner.messages.size();
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(Pump([&] { return P().runner.messages.size() > nMessages; }));
    EXPECT_NE(P().runner.messages.back().find("not built"), std::string::npos) << P().runner.messages.back();
    EXPECT_FALSE(pWindow->View().HasPage());
    // Painting again does not tell again.
    pWindow->View().Refresh();
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_NE(P().windows.Reports().FindByPath(path), nullptr);
    pWindow->Close(true);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().FindByPath(path) == nullptr; }));
}

// The main job's report asks its order year when its query runs; the user
// cancels the prompt dialog: nothing is told, and the first page shows the
// layout without rows.
TEST_F(ReportViewWindowTest, AReportWhosePromptIsCancelledShowsItsLayoutWithoutRows) {
    SampleReport report;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(P().app->Session().Catalog(), report, why)) << why;
    ReportFileContents contents;
    contents.pReport = report.pBuilt.release();
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = P().app->Session().Catalog().GetPathName();
    header.dwCatalogStamp = 1700000000;
    header.wScreenReport = 0;
    const std::string path = (P().folder / "revenue.zmr").string();
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    // Opened beside the sample list's window (the golden shows both tabs).
    Window();
    const std::size_t nMessages = P().runner.messages.size();
    const auto nAsked = std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts");
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(Pump([&] { return pWindow->View().HasPage(); }));
    // Asked once, though the pages were formatted after it.
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts"), nAsked + 1);
    EXPECT_EQ(P().runner.messages.size(), nMessages) << P().runner.messages.back();
    ExpectMatchesGolden(Screenshot(), "report-view-revenue");
    pWindow->Close(true);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().FindByPath(path) == nullptr; }));
}

// The mouse of the report window: a click on the title selects it and its
// highlight is painted over the page; a drag shows its band while the
// button is down; a click on empty paper clears the selection.
TEST_F(ReportViewWindowTest, AClickSelectsTheTitleAndItsHighlightIsPainted) {
    ReportPageView& view = Window().View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    ReportViewInput& input = *view.Input();
    ReportView& core = *view.Core();
    core.FirstPage();
    view.Refresh();
    // The first text of the page: the title.
    std::vector<InRepObj*> instances;
    core.GetCurrentPageInstance()->CollectInstances(instances);
    InRepObj* pTitle = nullptr;
    for (InRepObj* pInstance : instances) {
        if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) {
            pTitle = pInstance;
            break;
        }
    }
    ASSERT_NE(pTitle, nullptr);
    const CRect page = pTitle->GetPageRect();
    const CPoint at = input.ToDevice(page.CenterPoint());
    auto send = [&](wxEventType type, CPoint point, bool bLeftDown) {
        wxMouseEvent mouse(type);
        mouse.m_x = point.x;
        mouse.m_y = point.y;
        mouse.m_leftDown = bLeftDown;
        mouse.SetEventObject(&view);
        view.GetEventHandler()->ProcessEvent(mouse);
    };
    const wxImage before = Screenshot();
    send(wxEVT_LEFT_DOWN, at, true);
    send(wxEVT_LEFT_UP, at, false);
    EXPECT_NE(input.Selection().FindRange(pTitle->GetLayoutObject()), nullptr);
    const wxImage after = Screenshot();
    ASSERT_EQ(before.GetSize(), after.GetSize());
    size_t nChanged = 0;
    for (int y = 0; y < after.GetHeight(); ++y) {
        for (int x = 0; x < after.GetWidth(); ++x) {
            if (before.GetRed(x, y) != after.GetRed(x, y)) ++nChanged;
        }
    }
    EXPECT_GT(nChanged, 100u);

    // A drag's band shows while the button is down; Escape takes it away.
    send(wxEVT_LEFT_DOWN, CPoint(at.x, at.y + 40), true);
    send(wxEVT_MOTION, CPoint(at.x + 60, at.y + 80), true);
    CRect band;
    EXPECT_TRUE(input.Handler().GetShownBand(band));
    EXPECT_TRUE(view.HasCapture());
    PressKey(view, WXK_ESCAPE, false);
    EXPECT_FALSE(input.Handler().GetShownBand(band));
    send(wxEVT_LEFT_UP, CPoint(at.x + 60, at.y + 80), false);
    EXPECT_FALSE(view.HasCapture());

    // The later tests see the page without a selection.
    input.Selection().Clear();
    view.Refresh();
    Pump([] { return false; }, 200);
}

// The Edit menu's Undo and Redo: a step recorded before a change of the
// title's width brings the old report back into the window, formatted from
// its first page, and Redo the changed one.
TEST_F(ReportViewWindowTest, UndoAndRedoBringTheLayoutBackIntoTheWindow) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    auto title = [&]() -> AtRepObj* {
        std::vector<InRepObj*> instances;
        view.Core()->GetCurrentPageInstance()->CollectInstances(instances);
        for (InRepObj* pInstance : instances)
            if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) return pInstance->GetLayoutObject();
        return nullptr;
    };
    auto run = [&](int nId) {
        wxCommandEvent menu(wxEVT_MENU, nId);
        menu.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(menu);
    };
    auto enabled = [&](int nId) {
        bool bEnabled = false, bChecked = false;
        EXPECT_TRUE(view.GetCommandState(nId, bEnabled, bChecked));
        return bEnabled;
    };
    ASSERT_NE(title(), nullptr);
    // The layout switches of the tests before recorded their steps.
    view.UndoStack().Clear();
    EXPECT_FALSE(enabled(ID_EDIT_UNDO_STEP));
    const int nWidth = title()->GetSize().cx;
    view.UndoStack().PushEvent(IDS_UNDO_RESIZE, TRUE);
    title()->SetWidth(nWidth / 2);
    view.UpdateView(kHintRebuild);
    EXPECT_TRUE(enabled(ID_EDIT_UNDO_STEP));
    const AtRepObj* pChanged = window.Document().GetReport();

    run(ID_EDIT_UNDO_STEP);
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    EXPECT_NE(window.Document().GetReport(), pChanged);
    EXPECT_EQ(title()->GetSize().cx, nWidth);
    EXPECT_TRUE(enabled(ID_EDIT_REDO_STEP));
    EXPECT_TRUE(view.Input()->Selection().IsEmpty());

    run(ID_EDIT_REDO_STEP);
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    EXPECT_EQ(title()->GetSize().cx, nWidth / 2);
    // Back to the stored width for the tests after this one.
    run(ID_EDIT_UNDO_STEP);
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    EXPECT_EQ(title()->GetSize().cx, nWidth);
    view.UndoStack().Clear();

    // The view made again over the report an Undo brought back takes the
    // mouse alone: a click selects the title there (the mouse of the view
    // before is gone and must not be reached).
    InRepObj* pTitle = nullptr;
    std::vector<InRepObj*> instances;
    view.Core()->GetCurrentPageInstance()->CollectInstances(instances);
    for (InRepObj* pInstance : instances)
        if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) pTitle = pTitle != nullptr ? pTitle : pInstance;
    ASSERT_NE(pTitle, nullptr);
    const CRect titleRect = pTitle->GetPageRect();
    const CPoint at = view.Input()->ToDevice(titleRect.CenterPoint());
    for (const auto& [type, bDown] : {std::pair{wxEVT_LEFT_DOWN, true}, std::pair{wxEVT_LEFT_UP, false}}) {
        wxMouseEvent mouse(type);
        mouse.m_x = at.x;
        mouse.m_y = at.y;
        mouse.m_leftDown = bDown;
        mouse.SetEventObject(&view);
        view.GetEventHandler()->ProcessEvent(mouse);
    }
    EXPECT_NE(view.Input()->Selection().FindRange(pTitle->GetLayoutObject()), nullptr);
}

namespace {

// The layout object of the first text on the view's first page: the title.
AtRepObj* FirstPageTitle(ReportPageView& view) {
    view.Core()->FirstPage();
    std::vector<InRepObj*> instances;
    view.Core()->GetCurrentPageInstance()->CollectInstances(instances);
    for (InRepObj* pInstance : instances)
        if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) return pInstance->GetLayoutObject();
    return nullptr;
}

}  // namespace

// Edit > Object Properties on the selected title: the sheet opens on it,
// its Size page halves the width, and OK writes it in one undo step that
// the Edit menu's Undo takes back.
TEST_F(ReportViewWindowTest, TheObjectPropertiesCommandResizesTheSelectedTitleInOneUndoStep) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    AtRepObj* pTitle = FirstPageTitle(view);
    ASSERT_NE(pTitle, nullptr);
    CMainFrame& frame = *P().windows.GetMainFrame();
    view.UndoStack().Clear();
    view.Input()->Selection().Clear();
    EXPECT_FALSE(frame.IsCommandEnabled(ID_OBJECT_PROPERTIES));
    view.Input()->Selection().SelectAllOf(pTitle);
    ASSERT_TRUE(frame.IsCommandEnabled(ID_OBJECT_PROPERTIES));
    const int nWidth = pTitle->GetWidth();
    P().runner.handlers["object-sheet"] = [](wxDialog& dialog) {
        auto click = [&](int nId) {
            wxCommandEvent event(wxEVT_BUTTON, nId);
            event.SetEventObject(dialog.FindWindow(nId));
            dialog.FindWindow(nId)->GetEventHandler()->ProcessEvent(event);
        };
        click(10015);
        auto* pWidth = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_SIZE_WIDTH));
        if (pWidth == nullptr) return static_cast<int>(wxID_CANCEL);
        const int nShown = fmtdlg::ReadLength(CString(pWidth->GetValue().utf8_str()));
        pWidth->SetValue(wxString::FromUTF8(fmtdlg::LengthText(nShown / 2).GetString()));
        click(wxID_OK);
        return dialog.GetReturnCode();
    };
    frame.RunCommand(ID_OBJECT_PROPERTIES);
    P().runner.handlers.erase("object-sheet");
    EXPECT_EQ(P().runner.asked.back(), "object-sheet");
    EXPECT_NEAR(pTitle->GetWidth(), nWidth / 2, 3);
    EXPECT_TRUE(view.UndoStack().CanUndo());
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));

    // Undo brings the old width back; the later tests see it.
    ASSERT_TRUE(UndoStep(window));
    // The undone report is a new one: its title is found again.
    pTitle = FirstPageTitle(view);
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->GetWidth(), nWidth);
    view.UndoStack().Clear();
    view.Input()->Selection().Clear();
}

// Edit > Format on the selected title: the Format sheet's pattern page
// gives it pattern 5, written after one undo step.
TEST_F(ReportViewWindowTest, TheFormatCommandGivesTheSelectedTitleAPattern) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    AtRepObj* pTitle = FirstPageTitle(view);
    ASSERT_NE(pTitle, nullptr);
    CMainFrame& frame = *P().windows.GetMainFrame();
    view.UndoStack().Clear();
    view.Input()->Selection().Clear();
    view.Input()->Selection().SelectAllOf(pTitle);
    ASSERT_TRUE(frame.IsCommandEnabled(ID_FORMAT_OBJECTS));
    P().runner.handlers["format-sheet"] = [](wxDialog& dialog) {
        wxCommandEvent tab(wxEVT_BUTTON, fmtdlg::kPagePattern);
        tab.SetEventObject(dialog.FindWindow(fmtdlg::kPagePattern));
        dialog.FindWindow(fmtdlg::kPagePattern)->GetEventHandler()->ProcessEvent(tab);
        auto* pPicker = dynamic_cast<CPattrnComboBox*>(dialog.FindWindow(IDC_PATTERN_PICKER));
        if (pPicker == nullptr) return static_cast<int>(wxID_CANCEL);
        pPicker->SetSelection(5);
        wxCommandEvent pick(wxEVT_COMBOBOX, IDC_PATTERN_PICKER);
        pick.SetEventObject(pPicker);
        pPicker->GetEventHandler()->ProcessEvent(pick);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        return dialog.GetReturnCode();
    };
    frame.RunCommand(ID_FORMAT_OBJECTS);
    P().runner.handlers.erase("format-sheet");
    EXPECT_EQ(P().runner.asked.back(), "format-sheet");
    EXPECT_EQ(pTitle->GetPattern(nullptr, FALSE).GetStyle(), 5);
    EXPECT_TRUE(view.UndoStack().CanUndo());
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    ASSERT_TRUE(UndoStep(window));
    view.UndoStack().Clear();
    view.Input()->Selection().Clear();
}

// Edit > Report Properties: the Zoom page's percentage is written into the
// report at OK, after one undo step; Cancel writes nothing.
TEST_F(ReportViewWindowTest, TheReportPropertiesCommandSetsTheZoomInOneUndoStep) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    CMainFrame& frame = *P().windows.GetMainFrame();
    ASSERT_TRUE(frame.IsCommandEnabled(ID_REPORT_PROPERTIES));
    view.UndoStack().Clear();
    const int nPercent = pReport->GetZoomPercent();
    auto setZoom = [](wxDialog& dialog, bool bOk) {
        auto* pSheet = dynamic_cast<D_Report*>(&dialog);
        if (pSheet == nullptr || !pSheet->ShowPage(REPORT_PAGE_ZOOM)) return static_cast<int>(wxID_CANCEL);
        auto* pPercent = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_REPZOOM_PERCENT));
        if (pPercent == nullptr) return static_cast<int>(wxID_CANCEL);
        pPercent->SetValue("150");
        if (!bOk) return static_cast<int>(wxID_CANCEL);
        return pSheet->TryOk() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    };
    P().runner.handlers["report-properties"] = [&](wxDialog& dialog) { return setZoom(dialog, false); };
    frame.RunCommand(ID_REPORT_PROPERTIES);
    EXPECT_EQ(P().runner.asked.back(), "report-properties");
    EXPECT_EQ(pReport->GetZoomPercent(), nPercent);
    EXPECT_FALSE(view.UndoStack().CanUndo());

    P().runner.handlers["report-properties"] = [&](wxDialog& dialog) { return setZoom(dialog, true); };
    frame.RunCommand(ID_REPORT_PROPERTIES);
    EXPECT_EQ(pReport->GetZoomPercent(), 150);
    EXPECT_TRUE(view.UndoStack().CanUndo());
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    ASSERT_TRUE(UndoStep(window));
    view.UndoStack().Clear();
}

static int s_nToolkitChecks = 0;

// Edit > Report Properties chosen at the keyboard opens the sheet on screen
// without a failed toolkit check (a child window made with an id the toolkit
// refuses, say), and Escape closes it without a change.
TEST_F(ReportViewWindowTest, ReportPropertiesOpensFromTheMenuWithoutAToolkitCheck) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    view.UndoStack().Clear();
    s_nToolkitChecks = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_nToolkitChecks; });
    bool bShown = false, bEnded = false;
    int nAnswer = wxID_NONE;
    P().runner.handlers["report-properties"] = [&](wxDialog& dialog) {
        bShown = true;
        nAnswer = realinput::RunShown(dialog, [&] {
            EXPECT_TRUE(dialog.IsShownOnScreen());
            realinput::Key(WXK_ESCAPE);
        });
        bEnded = true;
        return nAnswer;
    };
    // Three items of the Edit menu start with R (Redo, Report Properties,
    // Select Report): the key may only select the item, Return chooses it.
    realinput::ChooseMenuByKeys(window, 'e', 'r', [&] { return bShown; }, 2000);
    if (!bShown) {
        realinput::Key(WXK_RETURN);
        Pump([&] { return bShown; }, 5000);
    }
    Pump([&] { return bEnded; }, 10000);
    wxSetAssertHandler(previous);
    P().runner.handlers.erase("report-properties");
    ASSERT_TRUE(bShown) << "Edit > Report Properties did not open";
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(nAnswer, wxID_CANCEL);
    EXPECT_EQ(s_nToolkitChecks, 0);
    EXPECT_FALSE(view.UndoStack().CanUndo());
}

// A report that names a start macro: the user is asked, naming the report
// and the macro, before the macro program runs it; No runs nothing, Yes runs
// it once. A macro name found only in the working folder is never taken (a
// report cannot pick up a file planted there), so nothing is asked.
TEST_F(ReportViewWindowTest, AReportsStartMacroRunsOnlyOnceTheUserAgrees) {
    const fs::path folder = P().folder / "start-macro";
    const fs::path planted = P().folder / "start-macro-cwd";
    fs::create_directories(folder);
    fs::create_directories(planted);
    const fs::path ran = P().folder / "start-macro-ran.txt";
    const std::string script = "#!/bin/sh\necho ran >> '" + ran.string() + "'\n";
    std::ofstream(folder / "start.zmac") << script;
    std::ofstream(planted / "planted.zmac") << script;
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_MACROS, IDS_KEY_MACRO_PROGRAM, "/bin/sh"));
    const fs::path previousFolder = fs::current_path();
    fs::current_path(planted);

    struct Case {
        const char* lpszReport;
        const char* lpszMacro;
        int nAnswer;
        bool bAsked;
        int nRuns;  // the lines the macro wrote so far
    };
    const Case cases[] = {
        {"macro-no.zmr", "start.zmac", wxID_NO, true, 0},
        {"macro-yes.zmr", "start.zmac", wxID_YES, true, 1},
        {"macro-planted.zmr", "planted.zmac", wxID_YES, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszReport);
        ReportFileContents contents;
        contents.pReport = new AtRepFr(AtRepFr::NewReport{});
        ReportFileHeader header;
        header.SetVersionText("Zelvorant test");
        header.strLinkTarget = P().app->Session().Catalog().GetPathName();
        header.dwCatalogStamp = 1700000000;
        header.wScreenReport = 0;
        header.strStartMacro = c.lpszMacro;
        const std::string path = (folder / c.lpszReport).string();
        ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        std::vector<std::string> questions;
        P().runner.handlers["message"] = [&](wxDialog& dialog) {
            questions.push_back(static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string());
            return c.nAnswer;
        };
        ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
        ASSERT_NE(pWindow, nullptr);
        Pump([&] { return pWindow->View().HasPage(); });
        Pump([&] { return !P().app->HasPendingAction() && P().app->GetPendingFile().empty(); });
        Pump([] { return false; }, 300);
        P().runner.handlers.erase("message");
        ASSERT_EQ(questions.size(), c.bAsked ? 1u : 0u);
        if (c.bAsked) {
            EXPECT_NE(questions[0].find(path), std::string::npos) << questions[0];
            EXPECT_NE(questions[0].find((folder / c.lpszMacro).string()), std::string::npos) << questions[0];
        }
        std::ifstream lines(ran);
        EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>(), '\n'), c.nRuns);
        P().CloseEveryReport();
    }
    fs::current_path(previousFolder);
    PrefWriteNumbered(IDS_SECTION_MACROS, IDS_KEY_MACRO_PROGRAM, nullptr);
}

namespace {

// The paints one window gets while this lives.
class PaintCount : public wxEventFilter {
public:
    explicit PaintCount(wxWindow& window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~PaintCount() override { wxEvtHandler::RemoveFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == &m_window) ++m_nPaints;
        return Event_Skip;
    }
    int Paints() const { return m_nPaints; }

private:
    wxWindow& m_window;
    int m_nPaints = 0;
};

// An item of the report window's menu bar chosen as the user does: F10
// opens the bar, the arrow keys walk to the item (into its submenu), Enter
// chooses it. Empty, or why it was not reached.
std::string ChooseByKeys(ChildFrame& window, walk::MenuEvents& events, int nId) {
    wxMenuBar* pBar = window.GetMenuBar();
    wxMenuItem* pItem = pBar != nullptr ? pBar->FindItem(nId) : nullptr;
    if (pItem == nullptr) return "no item " + std::to_string(nId);
    walk::MenuPath path;
    for (size_t n = 0; n < pBar->GetMenuCount(); ++n) {
        wxMenu* pTop = pBar->GetMenu(n);
        if (pTop == pItem->GetMenu()) path.nTopMenu = n;
        // An item of a submenu: the submenu's own item first.
        for (wxMenuItem* pSub : pTop->GetMenuItems())
            if (pSub->GetSubMenu() != nullptr && pSub->GetSubMenu() == pItem->GetMenu()) {
                path.nTopMenu = n;
                path.items.push_back(pSub);
            }
    }
    path.items.push_back(pItem);
    walk::MenuKeys keys(events, *pBar);
    walk::GiveKeysTo(window);
    walk::Settle(200);
    std::string why;
    if (!keys.Reach(path, why)) {
        keys.CloseAll();
        return why;
    }
    keys.Choose();
    walk::WaitFor([&] { return !events.AnyOpen(); }, 1500);
    events.Forget();
    return {};
}

}  // namespace

// Each bar of the View menu (every tool bar, the status bar, the rulers)
// hidden and shown again through the menu, in page layout and in screen
// layout, on a window wide enough that the sheet needs no horizontal bar:
// once the window is laid out and drawn anew the view is at rest. A view
// whose paint set its scroll bars queued a paint of itself with each one,
// without end.
TEST_F(ReportViewWindowTest, ShowingAndHidingEachBarLeavesTheViewAtRest) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    CMainFrame& main = *P().windows.GetMainFrame();
    main.SetSize(1240, 960);
    ASSERT_TRUE(Pump([&] { return view.HasPage() && view.IsShownOnScreen(); }));
    walk::Settle(500);
    ASSERT_TRUE(view.Core()->IsPageLayout());
    std::vector<int> bars = {ID_VIEW_STATUS_BAR, ID_VIEW_RULERS};
    for (int nId = ID_VIEW_TOOLBAR_FIRST; main.ToolBars().BarOfMenuItem(nId) != 0; ++nId) {
        bars.push_back(nId);
        // A bar that has not shown yet already has a size of its buttons':
        // the size it has when it first shows, before anything lays it
        // out (a pixel there is laid out below its border).
        const UINT nBar = main.ToolBars().BarOfMenuItem(nId);
        if (wxToolBar* pBar = main.ToolBars().BarWindow(nBar); pBar != nullptr && !main.ToolBars().IsBarShown(nBar)) {
            EXPECT_GT(pBar->GetSize().GetWidth(), 16) << nBar;
            EXPECT_GT(pBar->GetSize().GetHeight(), 16) << nBar;
        }
    }
    ASSERT_GE(bars.size(), 5u);
    walk::MenuEvents events;
    // The paints that come once what the choice asked for has been done.
    auto paintsAtRest = [&] {
        walk::Settle(800);
        PaintCount count(view);
        Pump([] { return false; }, 1200);
        return count.Paints();
    };
    // Screen layout first: there a new size formats the page again, and the
    // bar not shown yet shows for the first time (under the virtual server's
    // runner a bar laid out below its border fails the program).
    for (const bool bScreen : {true, false}) {
        SCOPED_TRACE(bScreen ? "screen layout" : "page layout");
        if (bScreen) {
            ASSERT_EQ(ChooseByKeys(window, events, ID_VIEW_SCREEN_LAYOUT), "");
            ASSERT_TRUE(Pump([&] { return !view.Core()->IsPageLayout() && view.HasPage(); }));
        } else {
            ASSERT_EQ(ChooseByKeys(window, events, ID_VIEW_PAGE_LAYOUT), "");
            ASSERT_TRUE(Pump([&] { return view.Core()->IsPageLayout() && view.HasPage(); }));
        }
        EXPECT_LE(paintsAtRest(), 2);
        if (!bScreen) {
            EXPECT_FALSE(view.Core()->Scroll().HorizontalNeeded());
        }
        for (const int nId : bars) {
            for (const char* lpszStep : {"hidden", "shown again"}) {
                SCOPED_TRACE(std::to_string(nId) + " " + lpszStep);
                ASSERT_EQ(ChooseByKeys(window, events, nId), "");
                EXPECT_LE(paintsAtRest(), 2);
            }
        }
    }
}

// The main window made as short and as narrow as it lets itself be, to
// sizes on the way there and to heights just above its least (where the
// report window has room for its rulers and little else), with the report
// window in it; then, at its least, each bar of the View menu switched and
// switched back: no part of it is laid out below zero (the toolkit then
// warns of a negative size, or fails a check of the report windows' tabs
// or of a scroll bar given less than its least), and the window is never
// smaller than its least for what it shows.
TEST_F(ReportViewWindowTest, NoSizeTheMainWindowAllowsLaysAPartOutBelowZero) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    CMainFrame& main = *P().windows.GetMainFrame();
    ASSERT_TRUE(Pump([&] { return view.HasPage() && view.IsShownOnScreen(); }));
    walk::Settle(300);
    ToolkitMessages messages;
    auto sizeTo = [&](const wxSize& size) {
        main.SetSize(size);
        walk::Settle(400);
        main.Refresh();
        main.Update();
        walk::Settle(200);
    };
    const wxSize least = main.GetMinSize();
    ASSERT_GT(least.GetWidth(), 0);
    ASSERT_GT(least.GetHeight(), 0);
    std::vector<wxSize> sizes = {wxSize(1100, 200), wxSize(1053, 140), least,           wxSize(least.GetWidth(), 1),
                                 wxSize(1, least.GetHeight()),          wxSize(1, 1)};
    for (int nAbove = 12; nAbove <= 96; nAbove += 12) sizes.emplace_back(1100, least.GetHeight() + nAbove);
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight()));
        sizeTo(size);
        // A size below the least is taken as the least.
        EXPECT_GE(main.GetSize().GetWidth(), least.GetWidth());
        EXPECT_GE(main.GetSize().GetHeight(), least.GetHeight());
        EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
    }
    // At its least, each bar of the View menu hidden and shown again: the
    // window's least follows what shows.
    sizeTo(wxSize(1, 1));
    walk::MenuEvents events;
    std::vector<int> bars = {ID_VIEW_STATUS_BAR, ID_VIEW_RULERS};
    for (int nId = ID_VIEW_TOOLBAR_FIRST; main.ToolBars().BarOfMenuItem(nId) != 0; ++nId) bars.push_back(nId);
    for (const int nId : bars) {
        for (const char* lpszStep : {"switched", "switched back"}) {
            SCOPED_TRACE(std::to_string(nId) + " " + lpszStep);
            ASSERT_EQ(ChooseByKeys(window, events, nId), "");
            walk::Settle(400);
            EXPECT_GE(main.GetSize().GetWidth(), main.GetMinSize().GetWidth());
            EXPECT_GE(main.GetSize().GetHeight(), main.GetMinSize().GetHeight());
            EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
        }
    }
    main.SetSize(1240, 960);
}
