// The list frame's sheet and list scrolling in the program's windows, on the
// virtual X server the test runner starts (scripts/with-xvfb.sh), driven
// with the X server's own keys, clicks and wheel: the program starts with
// the sample catalog, grown to over 100,000 order lines.
//
// - A list of the revenue lines grouped by region: Format > List Headers
//   and Footers opens the list's sheet, whose layout page switches the
//   region's header and footer on with a page break before each region;
//   Format > Arrange > Row Lines draws the lines between its rows. The
//   page looks as its goldens after each step.
// - The order lines in screen layout: the list scrolls by its own bar, by
//   the keys and by the wheel, and its first and last rows shown are the
//   rows plain SQL finds at those positions.
// - The find dialog over those lines: it finds the next row of a cell's
//   text while the report takes clicks, and its Stop ends a long search.
// - The format bar's face box, a face typed into its list, changes the
//   clicked title's font as one undo step (a golden), and Edit > Undo takes
//   it back; on a clicked list cell the face, a typed size and a clicked
//   colour swatch are one undo step each, and a right press on a box shows
//   the bars' menu.
//
// One start per process (the toolkit and the preferences start once).
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/FindCommandDialog.h"
#include "app/frames/FormatViewMenu.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/ListViewModeBar.h"
#include "app/frames/MainFrame.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SelectionMenu.h"
#include "app/frames/ViewListScrolling.h"
#include "app/frames/ViewQueryCommands.h"
#include "app/frames/tests/ListZonePoints.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/frames/tests/walk/WalkInput.h"
#include "controls/Pickers.h"
#include "controls/TabButtons.h"
#include "controls/model/PickerRules.h"
#include "dialogs/format/ListLayoutWindow.h"
#include "dialogs/format/ListSheet.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ArrangeCommands.h"
#include "view/ListScroller.h"
#include "view/ReportViewInput.h"
#include "view/commands/FindCommands.h"
#include "view/commands/ReportPageCommands.h"

namespace fs = std::filesystem;

namespace {

// The sample grows by 20,000 orders of five lines each.
constexpr int kGrowthOrders = 20000;
constexpr int kLinesPerOrder = 5;

// The body's list is the report's data frame, as the report wizard makes it.
void MakeListTheDataFrame(AtRepFr& report, const CObList&) {
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    if (auto* pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead()))
        report.SetDataFrame(pList);
}

bool WriteGroupedList(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    return WriteOrderLinesReport(catalog, path, dwStamp, why, MakeListTheDataFrame, false, BuildRevenueListQuery);
}

struct ListFrameProgram : SampleWindowProgram {
    std::string scrolled;
    ListFrameProgram() : SampleWindowProgram("listframe", "grouped-list.zmr", WriteGroupedList) {
        if (report.empty()) return;
        // The orders of a customer of the sample, each with five lines; the
        // report's queries run only when a window shows them.
        const std::string grow =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kGrowthOrders) +
            ") INSERT INTO orders (order_id, customer_id, staff_id, order_date) "
            "SELECT 100000 + i, 1, 1, '2022-03-01' FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kGrowthOrders * kLinesPerOrder) +
            ") INSERT INTO order_lines (order_id, line_no, product_id, quantity) "
            "SELECT 100000 + (i - 1) / 5 + 1, (i - 1) % 5 + 1, 1 + (i % 7), 1 + (i % 9) FROM n;";
        std::string error;
        if (!database.RunScript(grow, error)) {
            why = "the sample did not grow: " + error;
            report.clear();
            return;
        }
        scrolled = (folder / "scrolled-list.zmr").string();
        // In screen layout the body and its list take the window's height.
        const auto fitToWindow = [](AtRepFr& scrolledReport, const CObList&) {
            scrolledReport.GetBodyFrame()->SetVerticalMode(SIZE_MODE_PARENT);
            CObList children;
            scrolledReport.GetBodyFrame()->GetChildren(children);
            if (auto* pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead()))
                pList->SetVerticalMode(SIZE_MODE_PARENT);
        };
        if (!WriteOrderLinesReport(app->Session().Catalog(), scrolled, 1700000000, why, fitToWindow, true)) report.clear();
    }
};

class ListFrameWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<ListFrameProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<ListFrameProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
        P().runner.handlers.clear();
        P().runner.asked.clear();
    }
    void TearDown() override {
        ListFrameProgram* pProgram = WindowTestProgram<ListFrameProgram>::Get();
        if (pProgram != nullptr && std::getenv("DISPLAY") != nullptr) {
            pProgram->runner.handlers.clear();
            pProgram->CloseEveryReport();
        }
    }
    static ListFrameProgram& P() { return *WindowTestProgram<ListFrameProgram>::Get(); }
    static bool Pump(const std::function<bool()>& done, int nMilliseconds = 20000) {
        return ZelWxPumpUntil(done, nMilliseconds);
    }

    // The report's window, shown at a fixed size with its first page.
    static ChildFrame* Open(const std::string& path) {
        CMainFrame& frame = *P().windows.GetMainFrame();
        frame.SetSize(900, 700);
        frame.Raise();
        ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
        if (pWindow == nullptr) return nullptr;
        pWindow->Maximize();
        Pump([&] { return pWindow->View().HasPage() && pWindow->View().IsShownOnScreen(); });
        ZelWxPump(300);
        return pWindow;
    }
    static std::vector<wxWindow*> Frames(ChildFrame& window) { return {P().windows.GetMainFrame(), &window}; }
    static AtListFr* ListOf(ChildFrame& window) {
        auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
        if (pReport == nullptr) return nullptr;
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        return children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
    }
    // The view as the screen shows it, its scroll bars painted over: GTK
    // draws a bar highlighted while it thinks the pointer is near, which
    // depends on where the last click left the pointer, not on the page.
    static wxImage Shot(ChildFrame& window) {
        ReportPageView& view = window.View();
        Pump([&] { return view.HasPage(); });
        view.Refresh();
        view.Update();
        ZelWxPump(300);
        wxImage shot;
        EXPECT_TRUE(ZelCaptureWindow(view, shot));
        const wxSize client = view.GetClientSize();
        std::vector<wxRect> bars;
        for (wxWindow* pChild : view.GetChildren())
            if (dynamic_cast<wxScrollBar*>(pChild) != nullptr && pChild->IsShown()) bars.push_back(pChild->GetRect());
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                bool bBar = x >= client.GetWidth() || y >= client.GetHeight();
                for (const wxRect& bar : bars) bBar = bBar || bar.Contains(x, y);
                if (bBar) shot.SetRGB(x, y, 0x80, 0x80, 0x80);
            }
        return shot;
    }
    // The format bar's box of a command (119 face, 120 size, 121 colour).
    template <class Box>
    static Box* FormatBox(int nCommand) {
        for (wxWindow* pBox : P().windows.GetMainFrame()->ToolBars().FormatBoxes())
            if (pBox->GetId() == nCommand) return dynamic_cast<Box*>(pBox);
        return nullptr;
    }
    // The format bar's face box once it shows the selection's face; null
    // (with a failure) when it does not in time, or lacks the other face.
    static CFaceComboBox* FaceBoxShowing(const CString& face, const wxString& other) {
        auto* pFaces = FormatBox<CFaceComboBox>(119);
        if (pFaces == nullptr) return nullptr;
        if (!Pump([&] { return pFaces->IsEnabled() && pFaces->GetSelectedValue() == face.GetString(); }, 5000)) {
            ADD_FAILURE() << "the face box shows \"" << pFaces->GetSelectedValue() << "\" for \"" << face.GetString()
                          << "\"" << (pFaces->IsEnabled() ? "" : ", disabled");
            return nullptr;
        }
        if (pFaces->FindString(other) == wxNOT_FOUND) {
            ADD_FAILURE() << other << " is not installed";
            return nullptr;
        }
        return pFaces;
    }
    // A click opens the box's list; false when it does not show.
    static bool OpenList(CBitComboBox& box) {
        realinput::ClickOn(box);
        return Pump([&] { return box.IsPopupShown(); }, 3000);
    }
    // The list opened, the start of an entry typed (the list goes to the
    // first entry that begins with what is typed) and Enter, as a user
    // chooses at the keyboard.
    static void TypeIntoList(CBitComboBox& box, const wxString& text) {
        ASSERT_TRUE(OpenList(box));
        wxUIActionSimulator().Text(text.utf8_str());
        ZelWxPump(100);
        realinput::Press(WXK_RETURN);
        Pump([&] { return !box.IsPopupShown(); }, 3000);
    }
    // The list opened and a click on its entry.
    static void ClickListEntry(CBitComboBox& box, int nEntry) {
        ASSERT_TRUE(OpenList(box));
        auto* pList = dynamic_cast<wxVListBoxComboPopup*>(box.GetPopupControl());
        ASSERT_NE(pList, nullptr);
        pList->ScrollToRow(static_cast<size_t>(nEntry));
        ZelWxPump(100);
        const wxRect rect = pList->GetItemRect(static_cast<size_t>(nEntry));
        ASSERT_FALSE(rect.IsEmpty()) << "entry " << nEntry << " is out of sight";
        realinput::ClickAt(*pList, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        Pump([&] { return !box.IsPopupShown(); }, 3000);
    }
    static void GiveFocus(ChildFrame& window) {
        // A click on the sheet's margin: nothing is selected there.
        realinput::ClickAt(window.View(), wxPoint(4, 4));
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<ListFrameProgram>::Ending);

// The list's group bands of the first page: its headers and footers.
int CountGroupBands(ChildFrame& window, bool bHeaders) {
    InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
    if (pPage == nullptr) return -1;
    std::vector<InRepObj*> instances;
    pPage->CollectInstances(instances);
    for (InRepObj* pInstance : instances) {
        auto* pList = dynamic_cast<InListFr*>(pInstance);
        if (pList == nullptr) continue;
        int nBands = 0;
        for (size_t n = 0; n < pList->GetBandCount(); ++n) {
            auto* pBand = dynamic_cast<HFInst*>(pList->GetBand(n));
            if (pBand != nullptr && pBand->GetLevel() > 0 && pBand->IsHeader() == bHeaders) ++nBands;
        }
        return nBands;
    }
    return -1;
}

TEST_F(ListFrameWindowTest, TheListSheetSwitchesTheGroupBandsAndPageBreaksAndTheMenuTheRowLines) {
    ChildFrame* pWindow = Open(P().report);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    AtListFr* pList = ListOf(window);
    ASSERT_NE(pList, nullptr);
    const ReportQueryMediator* pQuery = pList->FindQueryMediator();
    ASSERT_NE(pQuery, nullptr);
    QMedList grouped;
    pQuery->GetGroupColumnsByLevel(grouped);
    ASSERT_EQ(grouped.GetCount(), 1);
    const ReportQColMediator region = *grouped.MediatorAt(grouped.GetHeadPosition());
    EXPECT_EQ(CountGroupBands(window, true), 0);
    ExpectMatchesGolden(Shot(window), "list-sheet-before");

    // The sheet, as the user changes it.
    bool bSheet = false;
    P().runner.handlers["object-sheet"] = [&](wxDialog& dialog) {
        auto* pTable = dynamic_cast<D_ObjTable*>(&dialog);
        if (pTable == nullptr) return static_cast<int>(wxID_CANCEL);
        bSheet = true;
        dialog.Show();
        Pump([&] { return dialog.IsShownOnScreen(); }, 30000);
        ZelWxPump(200);
        realinput::ClickOn(*pTable->GetTabButton(fmtdlg::kPageListLayout));
        if (auto* pPage = dynamic_cast<D_ListLayoutTab*>(pTable->CurrentPage())) {
            ListLayoutWindow& outline = pPage->LayoutWindow();
            // First, titles, the region's header, detail, its footer, last.
            EXPECT_EQ(outline.GetRowCount(), 6u);
            realinput::ClickOn(*outline.GetCheckBox(2));
            realinput::ClickOn(*outline.GetButton(2, 0));
            realinput::ClickOn(*outline.GetCheckBox(4));
        }
        realinput::ClickOn(*dialog.FindWindow(wxID_OK));
        dialog.Hide();
        return dialog.GetReturnCode();
    };
    GiveFocus(window);
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'o', ViewQueryMenuId(viewcmd::kListHeadersFooters)));
    ASSERT_TRUE(Pump([&] { return bSheet && window.View().HasPage(); }));
    ZelWxPump(300);
    ASSERT_TRUE(bSheet);
    EXPECT_NE(pList->FindGroupFrameFor(region, TRUE), nullptr);
    EXPECT_NE(pList->FindGroupFrameFor(region, FALSE), nullptr);
    DWORD dwBefore = 0, dwAfter = 0;
    ASSERT_TRUE(FindListBreakEvent(*pList, region, dwBefore, dwAfter));
    EXPECT_NE(dwBefore, 0u);
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    // A region on each page: one header and one footer on the first.
    EXPECT_EQ(CountGroupBands(window, true), 1);
    EXPECT_EQ(CountGroupBands(window, false), 1);
    // The new bands show their region.
    std::vector<InRepObj*> shown;
    CObList bandObjects;
    pList->FindGroupFrameFor(region, TRUE)->GetChildren(bandObjects);
    ASSERT_EQ(bandObjects.GetCount(), 1);
    window.View().Core()->GetCurrentPageInstance()->CollectInstancesOf(static_cast<AtRepObj*>(bandObjects.GetHead()), shown);
    ASSERT_EQ(shown.size(), 1u);
    CString regionShown;
    shown.front()->CopyText(regionShown);
    EXPECT_EQ(regionShown, "Mid West");
    ExpectMatchesGolden(Shot(window), "list-sheet-group-bands");

    // Row lines: the list frame selected (a cell, then its parent), then
    // Format > Arrange > Row Lines.
    InstanceSelection& selection = window.View().Input()->Selection();
    selection.Clear();
    selection.SelectAllOf(pList);
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    pList->GetGridFlags(bFrame, bGroup, bColumn, bRow);
    ASSERT_FALSE(bRow);
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'o', kCmdGridSwitch4 - kFormatViewMenuOffset,
                                          ID_FORMAT_ARRANGE_MENU));
    ASSERT_TRUE(Pump([&] { return window.View().HasPage(); }));
    pList->GetGridFlags(bFrame, bGroup, bColumn, bRow);
    EXPECT_TRUE(bRow);
    selection.Clear();
    ExpectMatchesGolden(Shot(window), "list-sheet-row-lines");
}

// ---- scrolling ----

// The order id plain SQL finds at the position of the order lines sorted
// as the report's query sorts them.
std::string PlainOrderIdAt(uint64_t position) {
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(WindowTestProgram<ListFrameProgram>::Get()->database.connect.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "?";
    const std::string sql =
        "SELECT o.order_id FROM order_lines l JOIN orders o ON o.order_id = l.order_id "
        "JOIN customers c ON c.customer_id = o.customer_id JOIN regions r ON r.region_code = c.region_code "
        "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
        "ORDER BY o.order_id LIMIT 1 OFFSET " +
        std::to_string(position);
    sqlite3_stmt* pStatement = nullptr;
    std::string id = "?";
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) == SQLITE_OK &&
        sqlite3_step(pStatement) == SQLITE_ROW)
        id = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 0));
    sqlite3_finalize(pStatement);
    sqlite3_close(pDb);
    return id;
}

uint64_t PlainLineCount() {
    sqlite3* pDb = nullptr;
    sqlite3_open_v2(WindowTestProgram<ListFrameProgram>::Get()->database.connect.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* pStatement = nullptr;
    uint64_t n = 0;
    if (sqlite3_prepare_v2(pDb, "SELECT count(*) FROM order_lines", -1, &pStatement, nullptr) == SQLITE_OK &&
        sqlite3_step(pStatement) == SQLITE_ROW)
        n = static_cast<uint64_t>(sqlite3_column_int64(pStatement, 0));
    sqlite3_finalize(pStatement);
    sqlite3_close(pDb);
    return n;
}

// The order id the list shows in the row (its third column).
std::string ShownOrderId(ListScroller& scroller, uint64_t key) {
    InRepObj* pCell = scroller.Instance().FindCellByColumnIndex(static_cast<LONG>(key), 2);
    auto* pText = dynamic_cast<InTextFr*>(pCell);
    if (pText == nullptr) return "none";
    std::string text = pText->GetText().GetString();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The first and last rows shown are those of plain SQL at their positions.
void ExpectShownRowsAsPlainSql(ListScroller& scroller, const char* lpszStep) {
    SCOPED_TRACE(lpszStep);
    ASSERT_TRUE(scroller.FirstShownRowKey().has_value());
    ASSERT_TRUE(scroller.LastShownRowKey().has_value());
    const uint64_t first = *scroller.FirstShownRowKey();
    const uint64_t last = *scroller.LastShownRowKey();
    EXPECT_LE(first, last);
    EXPECT_EQ(ShownOrderId(scroller, first), PlainOrderIdAt(first)) << "row " << first;
    EXPECT_EQ(ShownOrderId(scroller, last), PlainOrderIdAt(last)) << "row " << last;
}

TEST_F(ListFrameWindowTest, AHundredThousandLinesScrollByTheBarTheKeysAndTheWheel) {
    const uint64_t nLines = PlainLineCount();
    ASSERT_GE(nLines, 100000u);
    ChildFrame* pWindow = Open(P().scrolled);
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_FALSE(view.Core()->IsPageLayout());
    ViewListScrolling& lists = view.ListScrolling();
    ASSERT_EQ(lists.Count(), 1u);
    ListScroller& scroller = lists.Scroller(0);
    ListScrollBarWindow* pBar = lists.VerticalBar(0);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsShownOnScreen());
    EXPECT_EQ(*scroller.FirstShownRowKey(), 0u);
    ExpectShownRowsAsPlainSql(scroller, "the first window");

    // The keys scroll the list that was clicked.
    realinput::ClickOn(view);
    realinput::Press(WXK_DOWN);
    realinput::Press(WXK_DOWN);
    EXPECT_EQ(*scroller.FirstShownRowKey(), 2u);
    ExpectShownRowsAsPlainSql(scroller, "two rows down");
    const uint64_t lastBefore = *scroller.LastShownRowKey();
    realinput::Press(WXK_PAGEDOWN);
    // The window's last row (cut at the bottom) now heads it, or the one
    // after it when that one showed whole.
    EXPECT_GE(*scroller.FirstShownRowKey(), lastBefore);
    EXPECT_LE(*scroller.FirstShownRowKey(), lastBefore + 1);
    ExpectShownRowsAsPlainSql(scroller, "a window down");

    // The wheel, three rows a notch.
    const wxRect list = lists.ListRect(0);
    const uint64_t firstBefore = *scroller.FirstShownRowKey();
    ASSERT_TRUE(realinput::Wheel(view, list.GetPosition() + wxPoint(list.width / 3, list.height / 2), 2));
    EXPECT_GT(*scroller.FirstShownRowKey(), firstBefore);
    ExpectShownRowsAsPlainSql(scroller, "the wheel");

    // The bar: a click three quarters down its length jumps there; the
    // range follows the rows fetched so far (a fifth more while the fetch
    // goes on), and the row jumped to ends the window.
    const uint64_t beforeJump = *scroller.FirstShownRowKey();
    const ListScrollBar range = scroller.VerticalBar();
    realinput::ClickAt(*pBar, wxPoint(pBar->GetClientSize().x / 2, pBar->GetClientSize().y * 3 / 4));
    Pump([&] { return *scroller.FirstShownRowKey() != beforeJump; }, 20000);
    EXPECT_GT(*scroller.FirstShownRowKey(), beforeJump);
    EXPECT_GT(*scroller.LastShownRowKey(), static_cast<uint64_t>(range.min + (range.max - range.min) / 2));
    ExpectShownRowsAsPlainSql(scroller, "the bar's thumb");

    // End: the last rows, the last one at the bottom; Home: the first.
    realinput::Press(WXK_END);
    Pump([&] { return *scroller.LastShownRowKey() + 1 == nLines; }, 30000);
    EXPECT_EQ(*scroller.LastShownRowKey() + 1, nLines);
    ExpectShownRowsAsPlainSql(scroller, "the end");
    realinput::Press(WXK_HOME);
    EXPECT_EQ(*scroller.FirstShownRowKey(), 0u);
    ExpectShownRowsAsPlainSql(scroller, "the start");
}

// The format bar follows a text clicked in the page (the report's title):
// its face box shows the text's face. Another face typed into the box's
// list and Enter set the text's font as one undo step: the page shows the text in that face (a golden),
// and Edit > Undo takes it back.
TEST_F(ListFrameWindowTest, TheFormatBarsFaceChangesTheSelectedTextsFontUntilUndone) {
    ChildFrame* pWindow = Open(P().report);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    // A text the page shows, clicked: the first one of the window's points
    // whose click selects that text alone (a click on a list's cell takes
    // the list).
    ReportView* pCore = window.View().Core();
    ASSERT_NE(pCore, nullptr);
    InRepFr* pPage = pCore->GetCurrentPageInstance();
    ASSERT_NE(pPage, nullptr);
    const wxSize size = window.View().GetClientSize();
    std::vector<std::pair<wxPoint, AtRepObj*>> candidates;
    {
        CDC& dc = pCore->GetViewDC();
        std::set<AtRepObj*> seen;
        for (int y = 2; y < size.GetHeight() && candidates.size() < 6; y += 4)
            for (int x = 2; x < size.GetWidth() && candidates.size() < 6; x += 6) {
                POINT point{x, y};
                dc.DPtoLP(&point, 1);
                auto* pHit = dynamic_cast<InTextFr*>(pPage->HitTest(point));
                if (pHit == nullptr || !seen.insert(pHit->GetLayoutObject()).second) continue;
                candidates.push_back({wxPoint(x + 3, y + 2), pHit->GetLayoutObject()});
            }
        pCore->ReleaseViewDC();
    }
    AtTextFr* pCell = nullptr;
    for (const auto& [at, pObject] : candidates) {
        realinput::ClickAt(window.View(), at);
        ZelWxPump(400);
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        if (target && target->SelectedObjects().size() == 1 && target->SelectedObjects().front() == pObject &&
            (pCell = dynamic_cast<AtTextFr*>(pObject)) != nullptr)
            break;
    }
    ASSERT_NE(pCell, nullptr) << "no click selected a text alone";
    const CString before = pCell->GetFont().GetFaceName();
    const CString name = pCell->GetName();
    const wxString face = before == "DejaVu Serif" ? "Liberation Serif" : "DejaVu Serif";

    CFaceComboBox* pFaces = FaceBoxShowing(before, face);
    ASSERT_NE(pFaces, nullptr);
    TypeIntoList(*pFaces, face);
    ASSERT_TRUE(Pump([&] { return CString(pCell->GetFont().GetFaceName()) == CString(face.utf8_str()); }, 30000));
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    // The text, still selected, in its new face; the keys back to the
    // report window for its menus.
    GiveFocus(window);
    ExpectMatchesGolden(Shot(window), "list-format-bar-face");

    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_UNDO_STEP));
    // Undo puts the report's own copy back: the text is found by its name.
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    ASSERT_TRUE(Pump([&] {
        auto* pText = dynamic_cast<AtTextFr*>(pReport->FindByName(name));
        return pText != nullptr && pText->GetFont().GetFaceName() == before;
    }, 5000));
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 0);
}

}  // namespace

namespace {

// A click on a cell of the list selects that cell alone, its column's value
// object in that row (not the whole list): the format bar follows it, and a
// face typed there changes the column's values in one undo step.
TEST_F(ListFrameWindowTest, AClickOnAListCellSelectsItAndTheFormatBarAppliesToItsColumn) {
    ChildFrame* pWindow = Open(P().report);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    AtListFr* pList = ListOf(window);
    ASSERT_NE(pList, nullptr);
    std::set<AtRepObj*> bodies;
    for (POSITION pos = pList->GetColumns().GetHeadPosition(); pos != nullptr;)
        bodies.insert(static_cast<AtDetail*>(pList->GetColumns().GetNext(pos))->GetBody());
    // The point of a row's cell, found by the page's own hit test.
    ReportView* pCore = window.View().Core();
    ASSERT_NE(pCore, nullptr);
    InRepFr* pPage = pCore->GetCurrentPageInstance();
    ASSERT_NE(pPage, nullptr);
    const wxSize size = window.View().GetClientSize();
    wxPoint at(-1, -1);
    AtTextFr* pColumn = nullptr;
    DWORD dwRow = 0;
    {
        CDC& dc = pCore->GetViewDC();
        for (int y = size.GetHeight() / 3; y < size.GetHeight() && pColumn == nullptr; y += 4)
            for (int x = 2; x < size.GetWidth() && pColumn == nullptr; x += 6) {
                POINT point{x, y};
                dc.DPtoLP(&point, 1);
                auto* pHit = dynamic_cast<InTextFr*>(pPage->HitTest(point));
                if (pHit == nullptr || bodies.count(pHit->GetLayoutObject()) == 0 || pHit->GetText().IsEmpty()) continue;
                // The strips at the list's edges select whole rows and columns.
                if (auto* pListInstance = dynamic_cast<InListFr*>(pHit->GetParent())) {
                    POINT client = point;
                    pListInstance->FromPagePoint(client);
                    int nZone = -1;
                    if (pListInstance->HitSelectionZone(client, pListInstance->GetSelectionZoneBar(), nZone)) continue;
                }
                pColumn = dynamic_cast<AtTextFr*>(pHit->GetLayoutObject());
                dwRow = pHit->GetKey();
                at = wxPoint(x + 3, y + 2);
            }
        pCore->ReleaseViewDC();
    }
    ASSERT_NE(pColumn, nullptr) << "no point shows a list cell";
    realinput::ClickAt(window.View(), at);
    ASSERT_TRUE(Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->SelectedObjects().size() == 1 && target->SelectedObjects().front() == pColumn;
    }, 5000)) << "the click did not select the cell alone";
    // The selection is that row's cell, not the column for every row.
    {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        ASSERT_TRUE(target);
        std::vector<DWORD> ranges;
        ASSERT_TRUE(target->Selection().GetObjectRowRanges(pColumn, ranges));
        EXPECT_EQ(ranges, (std::vector<DWORD>{dwRow, dwRow}));
    }

    const CString before = pColumn->GetFont().GetFaceName();
    const wxString face = before == "DejaVu Serif" ? "Liberation Serif" : "DejaVu Serif";
    CFaceComboBox* pFaces = FaceBoxShowing(before, face);
    ASSERT_NE(pFaces, nullptr);
    TypeIntoList(*pFaces, face);
    ASSERT_TRUE(Pump([&] { return CString(pColumn->GetFont().GetFaceName()) == CString(face.utf8_str()); }, 30000));
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    // The keys are back in the report.
    EXPECT_TRUE(Pump([&] { return wxWindow::FindFocus() == &window.View(); }, 30000));

    // A size typed into the size box's list and Enter: the next undo step.
    auto* pSizes = FormatBox<CSizeComboBox>(120);
    ASSERT_NE(pSizes, nullptr);
    const int nWas = pColumn->GetFont().GetPointSize();
    ASSERT_TRUE(Pump([&] { return pSizes->IsEnabled() && pSizes->GetSelectedValue() == nWas; }, 30000))
        << "the size box shows " << pSizes->GetSelectedValue() << " for " << nWas;
    EXPECT_EQ(pSizes->GetString(0), "6");  // the sizes of an outline face
    const int nSize = nWas == 14 ? 16 : 14;
    TypeIntoList(*pSizes, wxString::Format("%d", nSize));
    ASSERT_TRUE(Pump([&] { return pColumn->GetFont().GetPointSize() == nSize; }, 30000))
        << "size " << pColumn->GetFont().GetPointSize();
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 2);
    EXPECT_EQ(CString(pColumn->GetFont().GetFaceName()), CString(face.utf8_str()));
    // The same size again is no change: no undo step.
    TypeIntoList(*pSizes, wxString::Format("%d", nSize));
    ZelWxPump(300);
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 2);

    // A colour's swatch clicked in the colour box's list.
    auto* pColours = FormatBox<CColourComboBox>(121);
    ASSERT_NE(pColours, nullptr);
    const int nColour = pColumn->GetFont().GetColor() == kPickerColours[9] ? 12 : 9;
    ClickListEntry(*pColours, nColour);
    ASSERT_TRUE(Pump([&] { return pColumn->GetFont().GetColor() == kPickerColours[nColour]; }, 30000))
        << "colour " << std::hex << pColumn->GetFont().GetColor();
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 3);
    EXPECT_EQ(pColours->GetSelectedValue(), kPickerColours[nColour]);
    EXPECT_TRUE(Pump([&] { return wxWindow::FindFocus() == &window.View(); }, 30000));

    // A right press on a box shows the bars' menu, its list stays closed:
    // the third bar chosen there is shown.
    MainToolBars& bars = P().windows.GetMainFrame()->ToolBars();
    const UINT nThird = bars.Set().Bars()[2].nId;
    const bool bWasShown = bars.IsBarShown(nThird);
    wxToolBar* pFormatBar = dynamic_cast<wxToolBar*>(pSizes->GetParent());
    ASSERT_NE(pFormatBar, nullptr);
    {
        realinput::PopupMenuChooser chooser(*pFormatBar, ID_VIEW_TOOLBAR_FIRST + 2);
        EXPECT_TRUE(realinput::RightClickAndChoose(chooser, *pSizes, wxPoint(10, pSizes->GetClientSize().y / 2)));
        EXPECT_FALSE(pSizes->IsPopupShown());
    }
    EXPECT_TRUE(Pump([&] { return bars.IsBarShown(nThird) != bWasShown; }, 30000));
    bars.ToggleBar(nThird);
}

// The strip at a list's left edge selects the row beside it (every cell of
// that row, as a selection of rows), and the upper half of the column
// titles selects the column under the press for every row; with Shift, a
// click there selects every column between too. All by real clicks, the
// points found by the list's own zones.
TEST_F(ListFrameWindowTest, TheListsEdgesSelectAWholeRowOrAWholeColumn) {
    ChildFrame* pWindow = Open(P().scrolled);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    InListFr* pList = zonetest::FirstOnPage<InListFr>(window);
    ASSERT_NE(pList, nullptr);
    const SIZE bar = pList->GetSelectionZoneBar();
    ASSERT_GT(bar.cx, 0) << "the list was given no zones";
    const wxSize size = window.View().GetClientSize();

    auto find = [&](int nWantedZone, int nFromX, const std::function<bool(const POINT&)>& check) {
        return zonetest::FindZonePoint(window, *pList, nWantedZone, nFromX, check);
    };
    auto rowAt = [&](const POINT& client) { return zonetest::ListRowAt(*pList, client); };
    // A row's middle third, clear of the lines between rows.
    const zonetest::ZonePoint rowPoint =
        find(LIST_ZONE_ROW, 0, [&](const POINT& client) { return zonetest::IsInRowMiddle(*pList, client); });
    ASSERT_GE(rowPoint.device.x, 0) << "no point lies in the row zone";
    RowInst* pRow = rowAt(rowPoint.client);
    const DWORD dwRow = pRow->GetKey();
    std::vector<AtRepObj*> cells;
    for (InRepObj* pCell : pRow->GetCells()) cells.push_back(pCell->GetLayoutObject());
    ASSERT_GE(cells.size(), 2u);

    // The pointer over the zone shows the row cursor before the press.
    realinput::MoveTo(window.View(), rowPoint.device);
    EXPECT_TRUE(Pump([&] { return window.View().ShownCursorId() == kCursorRowZone; }, 30000))
        << "cursor " << window.View().ShownCursorId();
    realinput::ClickAt(window.View(), rowPoint.device);
    ASSERT_TRUE(Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->SelectedObjects().size() == cells.size();
    }, 5000)) << "the click in the row zone did not select the row's cells";
    {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->Selection().IsRowBoundarySelection());
        for (AtRepObj* pCell : cells) {
            std::vector<DWORD> ranges;
            ASSERT_TRUE(target->Selection().GetObjectRowRanges(pCell, ranges));
            EXPECT_EQ(ranges, (std::vector<DWORD>{dwRow, dwRow}));
        }
    }

    // The column zone, over a column (the list's middle, not its edge).
    const zonetest::ZonePoint columnPoint = find(LIST_ZONE_COLUMN, size.GetWidth() / 4, [&](const POINT& client) {
        AtDetail* pColumn = nullptr;
        pList->ColumnAt(client, pColumn, FALSE, FALSE, nullptr, TRUE, FALSE);
        return pColumn != nullptr && pColumn->GetBody() != nullptr;
    });
    ASSERT_GE(columnPoint.device.x, 0) << "no point lies in the column zone";
    AtDetail* pColumn = nullptr;
    pList->ColumnAt(columnPoint.client, pColumn, FALSE, FALSE, nullptr, TRUE, FALSE);
    realinput::MoveTo(window.View(), columnPoint.device);
    EXPECT_TRUE(Pump([&] { return window.View().ShownCursorId() == kCursorColumnZone; }, 30000))
        << "cursor " << window.View().ShownCursorId();
    realinput::ClickAt(window.View(), columnPoint.device);
    ASSERT_TRUE(Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->Selection().IsWholeColumnSelection() &&
               target->SelectedObjects().front() == pColumn->GetBody();
    }, 5000)) << "the click in the column zone did not select the column";

    // Shift and a click two columns or more on: every column between is
    // selected too, each for every row.
    std::vector<AtRepObj*> bodies;
    const CObList& columns = pList->GetListFrame().GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        bodies.push_back(static_cast<AtDetail*>(columns.GetNext(pos))->GetBody());
    auto indexOf = [&](const AtDetail* pDetail) {
        return std::find(bodies.begin(), bodies.end(), pDetail->GetBody()) - bodies.begin();
    };
    const auto nFirst = indexOf(pColumn);
    const zonetest::ZonePoint farPoint = find(LIST_ZONE_COLUMN, columnPoint.device.x + 1, [&](const POINT& client) {
        AtDetail* pOther = nullptr;
        pList->ColumnAt(client, pOther, FALSE, FALSE, nullptr, TRUE, FALSE);
        return pOther != nullptr && indexOf(pOther) >= nFirst + 2 && indexOf(pOther) < std::ssize(bodies);
    });
    ASSERT_GE(farPoint.device.x, 0) << "no column lies two on";
    AtDetail* pFar = nullptr;
    pList->ColumnAt(farPoint.client, pFar, FALSE, FALSE, nullptr, TRUE, FALSE);
    const std::vector<AtRepObj*> spanned(bodies.begin() + nFirst, bodies.begin() + indexOf(pFar) + 1);
    realinput::ClickAt(window.View(), farPoint.device, wxMOUSE_BTN_LEFT, wxMOD_SHIFT);
    ASSERT_TRUE(Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->SelectedObjects().size() == spanned.size();
    }, 5000)) << "shift and a click did not select the columns between";
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    ASSERT_TRUE(target);
    for (AtRepObj* pBody : spanned) {
        const InstanceRange* pRange = target->Selection().FindRange(pBody);
        ASSERT_NE(pRange, nullptr);
        EXPECT_FALSE(pRange->HasRanges());
    }
}

// The selected cell of a list (one instance of a text in a list), or null.
InTextFr* SelectedListCell(ChildFrame& window) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return nullptr;
    auto* pCell = dynamic_cast<InTextFr*>(target->Selection().GetSingleInstance());
    return pCell != nullptr && dynamic_cast<InListFr*>(pCell->GetParent()) != nullptr ? pCell : nullptr;
}

// Clicks down the view's left part until a click selects one cell of a
// list whose text differs from avoid; the cell or null.
InTextFr* ClickACell(ChildFrame& window, const CString& avoid, int nFromY) {
    const wxSize size = window.View().GetClientSize();
    for (int y = nFromY; y < size.GetHeight() - 20; y += 9) {
        realinput::ClickAt(window.View(), wxPoint(30, y));
        ZelWxPump(150);
        if (InTextFr* pCell = SelectedListCell(window); pCell != nullptr && pCell->GetText() != avoid) return pCell;
    }
    return nullptr;
}

// xdotool run with the arguments and waited for, without handling the
// program's events meanwhile; true when it ran.
bool Xdotool(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("/usr/bin/xdotool")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int nStatus = 0;
    return waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// The row plain SQL finds first with the order id, in the report's order.
uint64_t PlainFirstRowOfOrder(int nOrderId) {
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(WindowTestProgram<ListFrameProgram>::Get()->database.connect.c_str(), &pDb, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        return 0;
    const std::string sql =
        "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id "
        "JOIN customers c ON c.customer_id = o.customer_id JOIN regions r ON r.region_code = c.region_code "
        "JOIN products p ON p.product_id = l.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
        "WHERE o.order_id < " +
        std::to_string(nOrderId);
    sqlite3_stmt* pStatement = nullptr;
    uint64_t n = 0;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) == SQLITE_OK && sqlite3_step(pStatement) == SQLITE_ROW)
        n = static_cast<uint64_t>(sqlite3_column_int64(pStatement, 0));
    sqlite3_finalize(pStatement);
    sqlite3_close(pDb);
    return n;
}

// A click on a cell of the list's column (by its index) in one of the rows
// shown, the point found by the page's own hit test; the cell or null.
InTextFr* ClickCellOfColumn(ChildFrame& window, size_t nColumn) {
    AtListFr* pList = nullptr;
    if (auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport())) {
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
    }
    ReportView* pCore = window.View().Core();
    InRepFr* pPage = pCore != nullptr ? pCore->GetCurrentPageInstance() : nullptr;
    if (pList == nullptr || pPage == nullptr || static_cast<size_t>(pList->GetColumns().GetCount()) <= nColumn) return nullptr;
    POSITION pos = pList->GetColumns().FindIndex(static_cast<INT_PTR>(nColumn));
    AtRepObj* pBody = static_cast<AtDetail*>(pList->GetColumns().GetAt(pos))->GetBody();
    const wxSize size = window.View().GetClientSize();
    wxPoint at(-1, -1);
    {
        CDC& dc = pCore->GetViewDC();
        for (int y = size.GetHeight() / 4; y < size.GetHeight() / 2 && at.x < 0; y += 4)
            for (int x = 2; x < size.GetWidth() && at.x < 0; x += 6) {
                POINT point{x, y};
                dc.DPtoLP(&point, 1);
                auto* pHit = dynamic_cast<InTextFr*>(pPage->HitTest(point));
                if (pHit == nullptr || pHit->GetLayoutObject() != pBody || pHit->GetText().IsEmpty()) continue;
                auto* pListInstance = dynamic_cast<InListFr*>(pHit->GetParent());
                POINT client = point;
                int nZone = -1;
                if (pListInstance == nullptr) continue;
                pListInstance->FromPagePoint(client);
                if (pListInstance->HitSelectionZone(client, pListInstance->GetSelectionZoneBar(), nZone)) continue;
                at = wxPoint(x + 3, y + 2);
            }
        pCore->ReleaseViewDC();
    }
    if (at.x < 0) return nullptr;
    realinput::ClickAt(window.View(), at);
    ZelWxPump(150);
    InTextFr* pCell = SelectedListCell(window);
    return pCell != nullptr && pCell->GetLayoutObject() == pBody ? pCell : nullptr;
}

}  // namespace

// Selection > Find brings up the find dialog beside the report: Find Next
// searches the selected cell's column from its row on and selects the next
// match; the report takes clicks while the dialog is up, and the next
// search starts from the cell clicked there. A search through all of the
// 100,000 lines for a text no row shows reads Stop on its button, and a
// click on Stop ends it: the selection stays, nobody is told that nothing
// was found, and the button reads Find Next again.
TEST_F(ListFrameWindowTest, TheFindDialogFindsWhileTheReportStaysUsableAndStopEndsALongSearch) {
    ChildFrame* pWindow = Open(P().scrolled);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    CMainFrame& frame = *P().windows.GetMainFrame();
    InTextFr* pFirst = ClickACell(window, CString(), 10);
    ASSERT_NE(pFirst, nullptr) << "no click selected a cell of the list";
    const CString firstText = pFirst->GetText();
    AtRepObj* pColumn = pFirst->GetLayoutObject();

    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 's', SelectionMenuId(kCommandFind)));
    ASSERT_TRUE(Pump([&] { return frame.GetFindDialog() != nullptr && frame.GetFindDialog()->IsShownOnScreen(); }));
    FindCommandDialog& dialog = *frame.GetFindDialog();
    EXPECT_FALSE(dialog.IsModal());
    auto* pText = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_FIND_TEXT));
    auto* pFindNext = dynamic_cast<wxButton*>(dialog.FindWindow(ID_FIND_NEXT));
    ASSERT_NE(pText, nullptr);
    ASSERT_NE(pFindNext, nullptr);
    EXPECT_EQ(pText->GetValue().utf8_string(), firstText.GetString());

    // Find Next: the next row of the column that shows the same text.
    DWORD dwFirstRow = SelectedListCell(window)->GetKey();
    realinput::ClickOn(*pFindNext);
    ASSERT_TRUE(Pump([&] { return !dialog.IsSearchRunning() && SelectedListCell(window) != nullptr &&
                                  SelectedListCell(window)->GetKey() != dwFirstRow; },
                     20000));
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    ASSERT_TRUE(target);
    DWORD dwFound = 0, dwLast = 0;
    ASSERT_TRUE(target->Selection().GetRowSpan(dwFound, dwLast));
    EXPECT_GT(dwFound, dwFirstRow);
    EXPECT_EQ(target->Selection().GetCommonObject(), pColumn);

    // The report takes a click while the dialog is up.
    InTextFr* pOther = ClickACell(window, firstText, 10);
    ASSERT_NE(pOther, nullptr) << "the report took no click while the find dialog was up";
    EXPECT_TRUE(dialog.IsShown());

    // A text no row shows: the search runs through every line, Stop ends it.
    const DWORD dwBefore = pOther->GetKey();
    const size_t nMessages = P().runner.messages.size();
    // Back in the dialog (with no window manager on the virtual server,
    // the click that would give the dialog the keys is made by hand).
    walk::GiveKeysTo(dialog);
    ZelWxPump(200);
    realinput::ClickOn(*pText);
    ZelWxPump(200);
    realinput::Press('a', wxMOD_CONTROL);
    wxUIActionSimulator typing;
    typing.Text("no such text");
    ZelWxPump(300);
    ASSERT_EQ(pText->GetValue(), "no such text");
    bool bSawStop = false, bClickedStop = false;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsSearchRunning() || wxStripMenuCodes(pFindNext->GetLabel()) != "Stop") return;
        bSawStop = true;
        wxUIActionSimulator user;
        user.MouseMove(pFindNext->GetScreenPosition() + wxPoint(pFindNext->GetSize().x / 2, pFindNext->GetSize().y / 2));
        user.MouseClick();
        bClickedStop = true;
        stop.Stop();
    });
    stop.Start(300);
    realinput::ClickOn(*pFindNext);
    EXPECT_TRUE(Pump([&] { return bClickedStop && !dialog.IsSearchRunning(); }, 60000));
    stop.Stop();
    EXPECT_TRUE(bSawStop) << "the button never read Stop";
    EXPECT_EQ(wxStripMenuCodes(pFindNext->GetLabel()), "Find Next");
    EXPECT_EQ(P().runner.messages.size(), nMessages) << "a stopped search told the user nothing was found";
    ASSERT_NE(SelectedListCell(window), nullptr);
    EXPECT_EQ(SelectedListCell(window)->GetKey(), dwBefore);

    // Escape closes the dialog; the next Find brings the same one back.
    walk::GiveKeysTo(dialog);
    realinput::Press(WXK_ESCAPE);
    EXPECT_TRUE(Pump([&] { return !dialog.IsShown(); }));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 's', SelectionMenuId(kCommandFind)));
    EXPECT_TRUE(Pump([&] { return dialog.IsShownOnScreen(); }));
    EXPECT_EQ(frame.GetFindDialog(), &dialog);
    walk::GiveKeysTo(dialog);
    realinput::Press(WXK_ESCAPE);
    Pump([&] { return !dialog.IsShown(); });
}

// Find Next over a list that scrolls in its window: the next order of a
// number typed in the find dialog lies thousands of rows below the rows the
// list shows, and the list scrolls to it: the found row is among those
// shown, selected, and the rows shown are those plain SQL finds there.
TEST_F(ListFrameWindowTest, FindNextScrollsTheListToARowBelowItsWindow) {
    constexpr int kOrder = 100500;
    const uint64_t found = PlainFirstRowOfOrder(kOrder);
    ChildFrame* pWindow = Open(P().scrolled);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ViewListScrolling& lists = window.View().ListScrolling();
    ASSERT_EQ(lists.Count(), 1u);
    ListScroller& scroller = lists.Scroller(0);
    ASSERT_GT(found, *scroller.LastShownRowKey() + 1000);
    // A cell of the order id column.
    InTextFr* pCell = ClickCellOfColumn(window, 2);
    ASSERT_NE(pCell, nullptr) << "no click selected a cell of the order id column";
    AtRepObj* pColumn = pCell->GetLayoutObject();

    CMainFrame& frame = *P().windows.GetMainFrame();
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 's', SelectionMenuId(kCommandFind)));
    ASSERT_TRUE(Pump([&] { return frame.GetFindDialog() != nullptr && frame.GetFindDialog()->IsShownOnScreen(); }));
    FindCommandDialog& dialog = *frame.GetFindDialog();
    auto* pText = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_FIND_TEXT));
    auto* pFindNext = dynamic_cast<wxButton*>(dialog.FindWindow(ID_FIND_NEXT));
    ASSERT_NE(pText, nullptr);
    ASSERT_NE(pFindNext, nullptr);
    walk::GiveKeysTo(dialog);
    ZelWxPump(200);
    realinput::ClickOn(*pText);
    realinput::Press('a', wxMOD_CONTROL);
    wxUIActionSimulator().Text(std::to_string(kOrder).c_str());
    ZelWxPump(300);
    ASSERT_EQ(pText->GetValue(), std::to_string(kOrder));
    realinput::ClickOn(*pFindNext);
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    ASSERT_TRUE(target);
    DWORD dwFound = 0, dwLast = 0;
    ASSERT_TRUE(Pump([&] {
        return !dialog.IsSearchRunning() && target->Selection().GetRowSpan(dwFound, dwLast) && dwFound == found;
    }, 60000)) << "the selection is row " << dwFound << ", not " << found;
    EXPECT_EQ(target->Selection().GetCommonObject(), pColumn);
    ASSERT_TRUE(scroller.FirstShownRowKey().has_value());
    EXPECT_LE(*scroller.FirstShownRowKey(), found);
    EXPECT_GE(*scroller.LastShownRowKey(), found);
    ExpectShownRowsAsPlainSql(scroller, "the found row");
    EXPECT_EQ(ShownOrderId(scroller, found), std::to_string(kOrder));
    walk::GiveKeysTo(dialog);
    realinput::Press(WXK_ESCAPE);
    Pump([&] { return !dialog.IsShown(); });
}

// A drag resting along the bottom edge of a list that scrolls in its window
// (a cell of the list dragged with the mouse) scrolls the list a line at a
// time while it rests there; moved off the edges, the list stays where it
// is. Escape ends the drag: nothing dropped, nothing changed.
TEST_F(ListFrameWindowTest, ADragRestingAlongTheListsBottomEdgeScrollsTheList) {
    ChildFrame* pWindow = Open(P().scrolled);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    ViewListScrolling& lists = view.ListScrolling();
    ASSERT_EQ(lists.Count(), 1u);
    ListScroller& scroller = lists.Scroller(0);
    ASSERT_FALSE(scroller.ShowsHorizontalBar());
    ASSERT_EQ(*scroller.FirstShownRowKey(), 0u);
    // A cell of the list, selected by a click, is what the drag carries.
    InTextFr* pCell = ClickCellOfColumn(window, 2);
    ASSERT_NE(pCell, nullptr) << "no click selected a cell of the list";
    wxPoint grab(-1, -1);
    {
        RECT rect = pCell->GetPageClientRect();
        CDC& dc = view.Core()->GetViewDC();
        dc.LPtoDP(&rect);
        view.Core()->ReleaseViewDC();
        grab = wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    const wxRect list = lists.ListRect(0).Intersect(wxRect(wxPoint(0, 0), view.GetClientSize()));
    const wxPoint edge(list.x + list.width / 3, list.GetBottom() - 3);
    const wxPoint middle(list.x + list.width / 3, list.y + list.height / 2);
    const bool bModified = window.Document().IsModified() != FALSE;

    // The hand's moves, a step a tick of a timer: once the drag starts, its
    // own loop runs until it ends, so nothing after the press may wait
    // here, and the steps give the X server their input through xdotool
    // (the toolkit's simulator handles events while it sends, and the drag
    // would start inside the timer's own tick).
    wxUIActionSimulator user;
    std::vector<std::function<bool()>> steps;
    const auto moveSteps = [&](wxPoint from, wxPoint to, int nSteps) {
        for (int n = 1; n <= nSteps; ++n) {
            const wxPoint at = view.ClientToScreen(from + (to - from) * n / nSteps);
            steps.push_back([at] {
                return Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
            });
        }
    };
    int nTicks = 0;
    uint64_t scrolled = 0, rested = 0, later = 0;
    const auto waitTicks = [&](int nCount, uint64_t* pRecord) {
        steps.push_back([&nTicks, &scroller, nCount, pRecord] {
            if (nTicks < nCount) return false;
            if (pRecord != nullptr) *pRecord = *scroller.FirstShownRowKey();
            return true;
        });
    };
    moveSteps(grab, grab + wxPoint(12, 12), 4);
    moveSteps(grab + wxPoint(12, 12), edge, 12);
    // Resting on the edge: the list scrolls on its timer (5 seconds at most).
    steps.push_back([&] {
        if (*scroller.FirstShownRowKey() < 3 && nTicks < 125) return false;
        scrolled = *scroller.FirstShownRowKey();
        return true;
    });
    moveSteps(edge, middle, 8);
    waitTicks(12, &rested);
    waitTicks(25, &later);
    steps.push_back([] { return Xdotool({"key", "Escape"}); });
    waitTicks(8, nullptr);
    steps.push_back([] { return Xdotool({"mouseup", "1"}); });
    size_t nStep = 0;
    bool bDone = false;
    wxTimer hand;
    hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (nStep >= steps.size()) {
            hand.Stop();
            bDone = true;
            return;
        }
        if (steps[nStep]()) {
            ++nStep;
            nTicks = 0;
        } else {
            ++nTicks;
        }
    });
    realinput::MoveTo(view, grab);
    user.MouseDown();
    hand.Start(40);
    ASSERT_TRUE(Pump([&] { return bDone; }, 60000)) << "the hand stopped at step " << nStep;
    ZelWxPump(300);
    EXPECT_GE(scrolled, 3u) << "the list shows row " << scrolled << " first";
    EXPECT_EQ(later, rested);
    ExpectShownRowsAsPlainSql(scroller, "after the drag");
    EXPECT_EQ(window.Document().IsModified() != FALSE, bModified);
}
