// Placing new objects in a report window on the virtual X server the test
// runner starts (scripts/with-xvfb.sh), driven by the X server's own input,
// over a grouped list report of the sample's revenue: Insert > Graph by the
// keyboard, a rectangle dragged on the page header, the graph's sheet
// opening on its data page and OK clicked there place a chart over the
// list's query, drawn in the page (a golden), under one undo step that
// Edit > Undo takes back whole. A picture placed on a cell of the list's
// rows is refused by name and changes nothing. A picture on the clipboard,
// pasted through Edit > Paste Special, joins the report's bitmap library.
// Format > Insert > Insert Data and a click on the list's rows put an item
// added in the query dialog there as a new column, one undo step. Ctrl+V in
// the title's in-place editor pastes a copied cell's value as a whole
// token and another program's text as typed text; the editor's context
// menu (a right click, the item chosen by keys) formats a value selected
// whole and copies it whole for a paste; a value pasted from another
// report's query brings its column, and one Edit > Undo takes back both.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <iostream>
#include <functional>
#include <string>
#include <vector>

#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "WxPaintBridge.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "AtExpr.h"
#include "ObjectID.h"
#include "WxToolkit.h"
#include "app/ReportDocClipboard.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/FormatViewMenu.h"
#include "app/frames/InPlaceTextEditor.h"
#include "app/frames/MainFrame.h"
#include "app/frames/PasteSpecialDialog.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "charts/AtGraph.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/GraphSheet.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "query/AtPowerQuery.h"
#include "query/QueryRunResource.h"
#include "query/AtQCol.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "platform/wxui/tests/InputTaken.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "view/InsertKindCommands.h"
#include "view/commands/InPlaceTextEdit.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InTextFr.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"

namespace {

bool WriteGroupedList(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    // A header tall enough for a chart beside the title.
    const auto tallHeader = [](AtRepFr& report, const CObList&) {
        report.GetHeaderFrame()->SetSize(SIZE{report.GetSize().cx, 600});
    };
    return WriteOrderLinesReport(catalog, path, dwStamp, why, tallHeader, false, BuildRevenueListQuery);
}

struct PlacingProgram : SampleWindowProgram {
    PlacingProgram() : SampleWindowProgram("placing", "placing-list.zmr", WriteGroupedList) {}
};

class PlacingWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<PlacingProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<PlacingProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
        P().runner.handlers.clear();
    }
    void TearDown() override {
        PlacingProgram* pProgram = WindowTestProgram<PlacingProgram>::Get();
        if (pProgram != nullptr && std::getenv("DISPLAY") != nullptr) {
            pProgram->runner.handlers.clear();
            pProgram->CloseEveryReport();
        }
    }
    static PlacingProgram& P() { return *WindowTestProgram<PlacingProgram>::Get(); }
    // A wait ends as soon as its condition holds: its bound is for a fault,
    // never reached by a loaded machine.
    static bool Pump(const std::function<bool()>& done, int nMilliseconds = realinput::InputTaken::kWaitMs) {
        return ZelWxPumpUntil(done, nMilliseconds);
    }
    static ChildFrame* Open() {
        CMainFrame& frame = *P().windows.GetMainFrame();
        frame.SetSize(900, 700);
        frame.Raise();
        ChildFrame* pWindow = P().windows.Reports().OpenReport(P().report);
        if (pWindow == nullptr) return nullptr;
        pWindow->Maximize();
        Pump([&] { return pWindow->View().HasPage() && pWindow->View().IsShownOnScreen(); });
        ZelWxPump(300);
        return pWindow;
    }
    static std::vector<wxWindow*> Frames(ChildFrame& window) { return {P().windows.GetMainFrame(), &window}; }
    static AtRepFr* Report(ChildFrame& window) { return dynamic_cast<AtRepFr*>(window.Document().GetReport()); }
    // The graphs of the page header.
    static std::vector<AtGraph*> HeaderGraphs(ChildFrame& window) {
        std::vector<AtGraph*> graphs;
        CObList children;
        Report(window)->GetHeaderFrame()->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            if (auto* pGraph = dynamic_cast<AtGraph*>(children.GetNext(pos))) graphs.push_back(pGraph);
        return graphs;
    }
    // The view's client point of a point of the page (logical units).
    static wxPoint ClientPointOf(ChildFrame& window, CPoint logical) {
        const CPoint device = window.View().Input()->ToDevice(logical);
        return wxPoint(device.x, device.y);
    }
    // The page rectangle of the first instance of the object.
    static CRect PageRectOf(ChildFrame& window, AtRepObj* pObject) {
        InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
        InRepObj* pInstance = pPage != nullptr ? pPage->FindInstance(pObject, 0) : nullptr;
        return pInstance != nullptr ? CRect(pInstance->GetPageRect()) : CRect();
    }
    // The cells of the first column of the body's list on the current page.
    static size_t FirstColumnCells(ChildFrame& window) {
        CObList children;
        Report(window)->GetBodyFrame()->GetChildren(children);
        auto* pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
        InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
        if (pList == nullptr || pPage == nullptr || pList->GetColumns().IsEmpty()) return 0;
        std::vector<InRepObj*> cells;
        pPage->CollectInstancesOf(static_cast<AtDetail*>(pList->GetColumns().GetHead())->GetBody(), cells);
        return cells.size();
    }
    static wxImage Shot(ChildFrame& window) {
        ReportPageView& view = window.View();
        Pump([&] { return view.HasPage(); });
        view.Refresh();
        view.Update();
        ZelWxPump(300);
        wxImage shot;
        EXPECT_TRUE(ZelCaptureWindow(view, shot));
        return shot;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<PlacingProgram>::Ending);

TEST_F(PlacingWindowTest, InsertGraphPlacesAChartOverTheListsQueryThatUndoTakesBackWhole) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    ASSERT_TRUE(HeaderGraphs(window).empty());
    // The list's rows as the window shows them before the chart comes.
    const size_t nCellsBefore = FirstColumnCells(window);
    ASSERT_GT(nCellsBefore, 1u);
    IQueryRunResource* pRows = Report(window)->GetQueryOfMediator()->GetRunResource().Get();
    const CRect header = PageRectOf(window, Report(window)->GetHeaderFrame());
    ASSERT_FALSE(header.IsRectEmpty());

    // The graph's sheet opens on its data page over the list's query; OK.
    bool bSheet = false;
    bool bDataPage = false;
    int nAnswer = -1;
    P().runner.handlers["object-sheet"] = [&](wxDialog& dialog) {
        auto* pSheet = dynamic_cast<D_ObjGraph*>(&dialog);
        if (pSheet == nullptr) return static_cast<int>(wxID_CANCEL);
        bSheet = true;
        dialog.Show();
        Pump([&] { return dialog.IsShownOnScreen(); });
        ZelWxPump(200);
        bDataPage = dynamic_cast<D_GraphData*>(pSheet->CurrentPage()) != nullptr;
        realinput::ClickOn(*dialog.FindWindow(wxID_OK));
        dialog.Hide();
        nAnswer = dialog.GetReturnCode();
        return nAnswer;
    };
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'i', ClipInsertMenuId(41019)));
    ASSERT_TRUE(Pump([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }));
    // A rectangle dragged in the header, below the title.
    const CPoint from(header.left + 200, header.top + 150);
    const CPoint to(header.left + 1000, header.top + 560);
    realinput::Drag(view, ClientPointOf(window, from), view, ClientPointOf(window, to));
    const bool bPlaced = Pump([&] { return bSheet && !HeaderGraphs(window).empty() && view.HasPage(); });
    std::string asked;
    for (const std::string& name : P().runner.asked) asked += name + " ";
    ASSERT_TRUE(bPlaced) << "asked: " << asked << " sheet " << bSheet << " answer " << nAnswer << " data page " << bDataPage << " graphs " << HeaderGraphs(window).size()
                         << " header " << header.left << "," << header.top << " " << header.Width() << "x"
                         << header.Height() << " handler " << view.Input()->Handler().GetRuntimeClass()->m_lpszClassName;
    ZelWxPump(300);
    EXPECT_TRUE(bDataPage);
    ASSERT_EQ(HeaderGraphs(window).size(), 1u);
    AtGraph* pGraph = HeaderGraphs(window).front();
    // It charts the report's query, the list's.
    EXPECT_EQ(pGraph->FindQueryMediator()->GetQuery(), Report(window)->GetQueryOfMediator());
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    ExpectMatchesGolden(Shot(window), "placed-graph");

    // Edit > Undo: the chart goes, the query is as it was.
    const INT_PTR nColumns = Report(window)->GetQueryOfMediator()->GetColumnList().GetCount();
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(Pump([&] { return HeaderGraphs(window).empty() && view.HasPage(); }));
    EXPECT_EQ(Report(window)->GetQueryOfMediator()->GetColumnList().GetCount(), nColumns);
    // The report as it was, its rows included, without a new run: the
    // report the step brings back shares the rows the query fetched.
    AtQuery* pUndone = Report(window)->GetQueryOfMediator();
    EXPECT_TRUE(pUndone->IsResultsValid());
    EXPECT_FALSE(pUndone->IsRefreshNeeded());
    EXPECT_EQ(pUndone->GetRunResource().Get(), pRows);
    EXPECT_EQ(FirstColumnCells(window), nCellsBefore) << "the list lost its rows with the undo";
    ExpectMatchesGolden(Shot(window), "placed-graph-undone");
    window.Document().SetModifiedFlag(FALSE);
}

TEST_F(PlacingWindowTest, APicturePlacedOnTheListsRowsIsRefusedByNameAndNothingChanges) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    CObList children;
    Report(window)->GetBodyFrame()->GetChildren(children);
    auto* pList = dynamic_cast<AtListFr*>(children.GetHead());
    ASSERT_NE(pList, nullptr);
    const INT_PTR nColumns = pList->GetColumns().GetCount();

    bool bSheet = false;
    P().runner.handlers["object-sheet"] = [&](wxDialog&) {
        bSheet = true;
        return static_cast<int>(wxID_OK);
    };
    P().runner.messages.clear();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'i', ClipInsertMenuId(41017)));
    ASSERT_TRUE(Pump([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }));
    // A click on a cell of the list's rows that the window shows (a text
    // field; a column's title in the list's title band is no row).
    InRepObj* pListInstance = view.Core()->GetCurrentPageInstance()->FindInstance(pList, 0);
    auto* pShownList = dynamic_cast<InListFr*>(pListInstance);
    ASSERT_NE(pShownList, nullptr);
    const LONG nRowsTop = pShownList->GetTitleBand() != nullptr ? pShownList->GetTitleBand()->GetPageRect().bottom
                                                                : pShownList->GetPageRect().top;
    const wxRect shown(view.GetClientSize());
    CRect cell;
    for (POSITION pos = pList->GetColumns().GetHeadPosition(); pos != nullptr && cell.IsRectEmpty();) {
        std::vector<InRepObj*> cells;
        view.Core()->GetCurrentPageInstance()->CollectInstancesOf(static_cast<AtDetail*>(pList->GetColumns().GetNext(pos))->GetBody(), cells);
        for (InRepObj* pCell : cells) {
            const CRect rect(pCell->GetPageRect());
            if (rect.top >= nRowsTop && shown.Contains(ClientPointOf(window, rect.CenterPoint()))) {
                cell = rect;
                break;
            }
        }
    }
    ASSERT_FALSE(cell.IsRectEmpty()) << "no cell of the rows shows";
    realinput::ClickAt(view, ClientPointOf(window, cell.CenterPoint()));
    ZelWxPump(500);
    EXPECT_FALSE(bSheet);
    // The list's row takes no picture: it is refused by its name, and why.
    ASSERT_EQ(P().runner.messages.size(), 1u);
    EXPECT_NE(P().runner.messages[0].find("\"Picture"), std::string::npos) << P().runner.messages[0];
    EXPECT_NE(P().runner.messages[0].find("hide"), std::string::npos) << P().runner.messages[0];
    EXPECT_EQ(pList->GetColumns().GetCount(), nColumns);
    EXPECT_EQ(view.UndoStack().UndoCount(), 0);
    window.Document().SetModifiedFlag(FALSE);
}

// A 4 by 4 bitmap of 24 bits, packed as the clipboard carries it.
ClipboardData::Bytes SmallDib() {
    ClipboardData::Bytes bytes(40 + 4 * 12, 0);
    auto put32 = [&](size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, 4);
    put32(8, 4);
    bytes[12] = 1;
    bytes[14] = 24;
    put32(20, 48);
    for (size_t i = 40; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
    return bytes;
}

TEST_F(PlacingWindowTest, PasteSpecialPlacesACopiedPictureThatJoinsTheBitmapLibrary) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    ClipboardData data;
    data.Set(CF_DIB, SmallDib());
    ASSERT_TRUE(ZelService<IZelClipboard>::Get().Put(data));
    BMPLib* pLibrary = Report(window)->GetBitmapLibrary();
    ASSERT_NE(pLibrary, nullptr);
    const int nEntries = pLibrary->GetEntryCount();

    // The dialog offers the picture; OK by a click.
    unsigned nOffered = 0;
    P().runner.handlers["paste-special"] = [&](wxDialog& dialog) {
        auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_PASTE_SPECIAL_LIST));
        if (pList == nullptr) return static_cast<int>(wxID_CANCEL);
        nOffered = pList->GetCount();
        dialog.CallAfter([&dialog] {
            Pump([&] { return dialog.IsShownOnScreen(); });
            ZelWxPump(200);
            realinput::ClickOn(*dialog.FindWindow(wxID_OK));
        });
        return dialog.ShowModal();
    };
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_PASTE_SPECIAL_OBJECTS));
    ASSERT_TRUE(Pump([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }));
    // The picture, as a bitmap of the device and as a device-independent one.
    EXPECT_GE(nOffered, 1u);
    // A click in the header, right of the title's start, below it.
    const CRect header = PageRectOf(window, Report(window)->GetHeaderFrame());
    realinput::ClickAt(view, ClientPointOf(window, CPoint(header.left + 1200, header.top + 200)));
    ASSERT_TRUE(Pump([&] { return pLibrary->GetEntryCount() == nEntries + 1 && view.HasPage(); }));
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    CObList children;
    Report(window)->GetHeaderFrame()->GetChildren(children);
    auto* pPicture = dynamic_cast<AtRepBMP*>(children.GetTail());
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->GetEntry(), pLibrary->GetEntry(nEntries));
    window.Document().SetModifiedFlag(FALSE);
}

// The item under its folder of the catalog tree, the folder opened by a
// double click as the user opens it; an invalid id when there is none.
wxTreeItemId CatalogItem(ZelTreeWindow& tree, const std::string& folder, const std::string& item) {
    TreeItemBook& book = tree.Book();
    for (TreeItem top : book.VisibleItems()) {
        if (book.GetItemText(top) != folder) continue;
        wxRect row;
        if (!tree.IsExpanded(tree.WxItem(top)) && tree.GetBoundingRect(tree.WxItem(top), row, true)) {
            realinput::MoveTo(tree, wxPoint(row.x + row.width / 2, row.y + row.height / 2));
            wxUIActionSimulator user;
            user.MouseDblClick();
            ZelWxPumpUntil([&] { return tree.IsExpanded(tree.WxItem(top)); }, realinput::InputTaken::kWaitMs);
        }
        for (TreeItem child : book.GetChildren(top))
            if (book.GetItemText(child) == item) return tree.WxItem(child);
    }
    return wxTreeItemId();
}

// The list frame of the report's body.
AtListFr* BodyList(AtRepFr& report) {
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    return children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
}

std::vector<AtRepObj*> ColumnBodies(AtListFr& list) {
    std::vector<AtRepObj*> bodies;
    for (POSITION pos = list.GetColumns().GetHeadPosition(); pos != nullptr;)
        bodies.push_back(static_cast<AtDetail*>(list.GetColumns().GetNext(pos))->GetBody());
    return bodies;
}

TEST_F(PlacingWindowTest, InsertDataPutsAnItemAddedInTheQueryDialogIntoTheListWhereTheUserClicks) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    AtListFr* pList = BodyList(*Report(window));
    ASSERT_NE(pList, nullptr);
    const std::vector<AtRepObj*> before = ColumnBodies(*pList);
    ASSERT_GE(before.size(), 2u);
    const INT_PTR nQueryColumns = Report(window)->GetQueryOfMediator()->GetColumnList().GetCount();

    // The region's code added on the query dialog's data page; OK.
    bool bAdded = false;
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        dialog.CallAfter([&dialog, &bAdded] {
            Pump([&] { return dialog.IsShownOnScreen(); });
            ZelWxPump(300);
            auto* pTree = dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(querydlg::kDataItemTreeId));
            wxWindow* pAdd = dialog.FindWindow(querydlg::kDataAddId);
            const wxTreeItemId item = pTree != nullptr ? CatalogItem(*pTree, "Regions", "Region Code") : wxTreeItemId();
            wxRect row;
            if (item.IsOk() && pAdd != nullptr && pTree->GetBoundingRect(item, row, true)) {
                realinput::ClickAt(*pTree, wxPoint(row.x + row.width / 2, row.y + row.height / 2));
                // Add is offered once the dialog has read the item chosen,
                // and its click has added it once the button took it.
                realinput::InputTaken input;
                bAdded = Pump([&] { return pAdd->IsEnabled(); }) && input.Click(*pAdd);
            }
            realinput::InputTaken().Click(*dialog.FindWindow(bAdded ? wxID_OK : wxID_CANCEL));
        });
        return dialog.ShowModal();
    };
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'o', static_cast<int>(kCmdInsertData) - kFormatViewMenuOffset,
                                          ID_FORMAT_INSERT_MENU));
    ASSERT_TRUE(Pump([&] { return dynamic_cast<DataHdlr*>(&view.Input()->Handler()) != nullptr; }));
    // A click in the left half of the second column's first cell.
    std::vector<InRepObj*> cells;
    view.Core()->GetCurrentPageInstance()->CollectInstancesOf(before[1], cells);
    ASSERT_FALSE(cells.empty());
    const CRect cell(cells.front()->GetPageRect());
    realinput::ClickAt(view, ClientPointOf(window, CPoint(cell.left + cell.Width() / 4, cell.CenterPoint().y)));
    ASSERT_TRUE(Pump([&] { return ColumnBodies(*pList).size() == before.size() + 1 && view.HasPage(); }, 20000))
        << "added " << bAdded;
    const std::vector<AtRepObj*> after = ColumnBodies(*pList);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[1]);
    QMedList shown;
    after[1]->CollectColumnMediators(shown, FALSE, 0);
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_EQ(std::string(shown.MediatorAt(shown.GetHeadPosition())->GetQCol()->GetName().GetString()), "Region Code");
    EXPECT_EQ(Report(window)->GetQueryOfMediator()->GetColumnList().GetCount(), nQueryColumns + 1);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    ZelWxPump(300);
    ExpectMatchesGolden(Shot(window), "inserted-data");

    // Edit > Undo: the column goes from the list and the query.
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(Pump([&] {
        AtListFr* pNow = BodyList(*Report(window));
        return pNow != nullptr && ColumnBodies(*pNow).size() == before.size() && view.HasPage();
    }));
    EXPECT_EQ(Report(window)->GetQueryOfMediator()->GetColumnList().GetCount(), nQueryColumns);
    window.Document().SetModifiedFlag(FALSE);
}

// The first cell of the list's column selected (a click selects the list)
// and copied by Edit > Copy.
bool CopyFirstCellOf(ChildFrame& window, const std::vector<wxWindow*>& frames, AtRepObj* pBody) {
    ReportPageView& view = window.View();
    std::vector<InRepObj*> cells;
    view.Core()->GetCurrentPageInstance()->CollectInstancesOf(pBody, cells);
    if (cells.empty()) return false;
    realinput::ClickAt(view, wxPoint(4, 4));
    view.Input()->Selection().Clear();
    view.Input()->Selection().SelectInstance(pBody, cells.front()->GetKey());
    if (!realinput::ChooseMenuItem(frames, 'e', ClipInsertMenuId(57634))) return false;
    ZelWxPump(300);
    return true;
}

// The page header's text frame (the report's title) of the report as it
// stands (an Undo gives the document another report object).
AtTextFr* EditTitleFrame(ChildFrame& window) {
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    if (pReport == nullptr || pReport->GetHeaderFrame() == nullptr) return nullptr;
    CObList children;
    pReport->GetHeaderFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pFrame = dynamic_cast<AtTextFr*>(children.GetNext(pos))) return pFrame;
    return nullptr;
}

// The page header's text frame (the report's title) opened for editing in
// place by a double click; null when it could not be.
AtTextFr* EditTitleInPlace(ChildFrame& window) {
    ReportPageView& view = window.View();
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    AtTextFr* pTitle = nullptr;
    InRepObj* pTitleInstance = nullptr;
    std::vector<InRepObj*> instances;
    view.Core()->GetCurrentPageInstance()->CollectInstances(instances);
    for (InRepObj* pInstance : instances) {
        auto* pFrame = dynamic_cast<AtTextFr*>(pInstance->GetLayoutObject());
        if (pFrame != nullptr && pFrame->GetParent() == pReport->GetHeaderFrame() &&
            dynamic_cast<InTextFr*>(pInstance) != nullptr) {
            pTitle = pFrame;
            pTitleInstance = pInstance;
            break;
        }
    }
    if (pTitle == nullptr) return nullptr;
    const CPoint centre = CRect(pTitleInstance->GetPageRect()).CenterPoint();
    const CPoint device = view.Input()->ToDevice(centre);
    const wxPoint title(device.x, device.y);
    realinput::ClickAt(view, title);
    ZelWxPump(200);
    realinput::MoveTo(view, title);
    {
        wxUIActionSimulator user;
        user.MouseDblClick();
    }
    if (!ZelWxPumpUntil([&] { return view.TextEditor()->Control() != nullptr; }, realinput::InputTaken::kWaitMs))
        return nullptr;
    // Keys go where the keyboard is: until the editor has it they would
    // reach the page (Ctrl+V there pastes into the report).
    if (!ZelWxPumpUntil([&] {
            wxTextCtrl* pEdit = view.TextEditor()->Control();
            return pEdit != nullptr && wxWindow::FindFocus() == pEdit;
        }, realinput::InputTaken::kWaitMs))
        return nullptr;
    return pTitle;
}

TEST_F(PlacingWindowTest, CtrlVInTheInPlaceEditorPastesACopiedValueWholeAndAnotherProgramsText) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    AtListFr* pList = BodyList(*Report(window));
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(CopyFirstCellOf(window, Frames(window), ColumnBodies(*pList)[1]));
    AtTextFr* pTitle = EditTitleInPlace(window);
    ASSERT_NE(pTitle, nullptr);
    const INT_PTR nSegments = pTitle->GetSegments().GetCount();
    wxTextCtrl& edit = *view.TextEditor()->Control();
    const std::string before = edit.GetValue().utf8_string();
    // At the end: the copied value, one token.
    realinput::Press(WXK_END);
    realinput::Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] { return edit.GetValue().utf8_string() != before; }));
    InPlaceTextEdit& model = *view.TextEditor()->Model();
    ASSERT_EQ(model.Tokens().size(), static_cast<size_t>(nSegments) + 1);
    EXPECT_NE(model.Tokens().back().pSegment, nullptr);
    EXPECT_FALSE(model.Tokens().back().bEditable);
    // Another program's text at the start.
    ClipboardData text;
    text.SetText("Revenue: ");
    ASSERT_TRUE(ZelService<IZelClipboard>::Get().Put(text));
    realinput::Press(WXK_HOME);
    realinput::Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] { return edit.GetValue().StartsWith("Revenue: "); }));
    // Ctrl+Z does nothing while editing.
    realinput::Press('Z', wxMOD_CONTROL);
    ZelWxPump(200);
    ASSERT_NE(view.TextEditor()->Control(), nullptr);
    EXPECT_TRUE(edit.GetValue().StartsWith("Revenue: "));
    // Escape: the text into the title, one step.
    realinput::Press(WXK_ESCAPE);
    ASSERT_TRUE(Pump([&] { return view.TextEditor()->Control() == nullptr && view.HasPage(); }));
    // The typed text joined the title's literal; the value is a segment.
    EXPECT_EQ(pTitle->GetSegments().GetCount(), nSegments + 1);
    CString shown;
    pTitle->BuildText(shown, 0, nullptr);
    EXPECT_EQ(std::string(shown.GetString()).rfind("Revenue: ", 0), 0u) << shown.GetString();
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    ZelWxPump(300);
    ExpectMatchesGolden(Shot(window), "pasted-in-place");
    window.Document().SetModifiedFlag(FALSE);
}

// The column body of the list that shows the query column of that name.
AtRepObj* BodyShowing(AtListFr& list, const char* lpszName) {
    for (AtRepObj* pBody : ColumnBodies(list)) {
        QMedList columns;
        pBody->CollectColumnMediators(columns, FALSE, 0);
        if (!columns.IsEmpty() && columns.MediatorAt(columns.GetHeadPosition())->GetName() == CString(lpszName)) return pBody;
    }
    return nullptr;
}

// Chooses an item of the next popup menu the window opens, as a user does
// with the keyboard: once the menu shows, the Down key walks to the item
// and Enter chooses it. The popup's loop runs inside the click that opens
// it, so the keys come from a timer.
class PopupItemChooser {
public:
    PopupItemChooser(wxWindow& owner, int nItem) : m_pOwner(&owner), m_nItem(nItem) {
        owner.Bind(wxEVT_MENU_OPEN, &PopupItemChooser::OnOpen, this);
        owner.Bind(wxEVT_MENU_HIGHLIGHT, &PopupItemChooser::OnHighlight, this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(150);
    }
    ~PopupItemChooser() {
        m_timer.Stop();
        if (m_pOwner == nullptr) return;
        m_pOwner->Unbind(wxEVT_MENU_OPEN, &PopupItemChooser::OnOpen, this);
        m_pOwner->Unbind(wxEVT_MENU_HIGHLIGHT, &PopupItemChooser::OnHighlight, this);
    }
    bool Chose() const { return m_bChose; }
    bool Opened() const { return m_bOpen; }

private:
    void OnOpen(wxMenuEvent& event) {
        if (event.IsPopup()) m_bOpen = true;
        event.Skip();
    }
    void OnHighlight(wxMenuEvent& event) {
        m_nHighlighted = event.GetMenuId();
        ++m_nHighlights;
        event.Skip();
    }
    void Tick() {
        if (!m_bOpen || m_bChose) return;
        // A Down the menu has not followed yet: the next would walk past
        // the item on a loaded machine. A menu that never follows is given
        // up (about 30 seconds of ticks).
        const bool bFollowed = m_nHighlights > m_nHighlightsAtPress && m_nHighlighted != wxID_NONE;
        if (m_nPresses > 0 && !bFollowed && ++m_nIdleTicks < 200) return;
        wxUIActionSimulator user;
        if (m_nHighlighted == m_nItem) {
            user.Char(WXK_RETURN);
            m_bChose = true;
            m_timer.Stop();
        } else if (m_nIdleTicks >= 200 || ++m_nPresses > 12) {
            user.Char(WXK_ESCAPE);
            m_timer.Stop();
        } else {
            m_nHighlightsAtPress = m_nHighlights;
            m_nIdleTicks = 0;
            user.Char(WXK_DOWN);
        }
    }

    // The window may go while the menu is chosen from.
    wxWeakRef<wxWindow> m_pOwner;
    int m_nItem;
    wxTimer m_timer;
    bool m_bOpen = false;
    bool m_bChose = false;
    int m_nHighlighted = wxID_NONE;
    int m_nHighlights = 0;
    int m_nHighlightsAtPress = 0;
    int m_nIdleTicks = 0;
    int m_nPresses = 0;
};

// A right click on the edit control and the item chosen from its menu.
bool ChooseFromEditorMenu(wxTextCtrl& edit, int nItem) {
    PopupItemChooser chooser(edit, nItem);
    realinput::ClickAt(edit, wxPoint(edit.GetClientSize().x / 2, edit.GetClientSize().y / 2), wxMOUSE_BTN_RIGHT);
    ZelWxPumpUntil([&] { return chooser.Chose(); }, realinput::InputTaken::kWaitMs);
    ZelWxPump(300);
    if (!chooser.Chose()) std::cerr << "editor menu: opened " << chooser.Opened() << "\n";
    return chooser.Chose();
}

// The last token selected with Shift+Left, from the caret at the end.
void SelectLastToken(const InPlaceTextEdit& model) {
    realinput::Press(WXK_END);
    const size_t nLength = wxString::FromUTF8(model.Tokens().back().text).length();
    for (size_t n = 0; n < nLength; ++n) realinput::Press(WXK_LEFT, wxMOD_SHIFT);
}

TEST_F(PlacingWindowTest, TheEditorsValueMenuFormatsAValueAndItsCopyPastesAsAWholeValue) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    AtListFr* pList = BodyList(*Report(window));
    ASSERT_NE(pList, nullptr);
    AtRepObj* pQuantity = BodyShowing(*pList, "Quantity");
    ASSERT_NE(pQuantity, nullptr);
    ASSERT_TRUE(CopyFirstCellOf(window, Frames(window), pQuantity));
    AtTextFr* pTitle = EditTitleInPlace(window);
    ASSERT_NE(pTitle, nullptr);
    const INT_PTR nSegments = pTitle->GetSegments().GetCount();
    wxTextCtrl& edit = *view.TextEditor()->Control();
    InPlaceTextEdit& model = *view.TextEditor()->Model();
    // The quantity at the end of the title, then selected whole.
    realinput::Press(WXK_END);
    realinput::Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] { return model.Tokens().size() == static_cast<size_t>(nSegments) + 1; }));
    AtTextSeg* pValue = model.Tokens().back().pSegment;
    ASSERT_NE(pValue, nullptr);
    const std::string shownBefore = model.Tokens().back().text;
    SelectLastToken(model);
    long nFrom = 0, nTo = 0;
    edit.GetSelection(&nFrom, &nTo);
    ASSERT_EQ(model.SelectedSegment(static_cast<int>(nFrom), static_cast<int>(nTo)), pValue);

    // Format Value: the value's data-format page; one decimal typed, OK.
    bool bAsked = false;
    P().runner.handlers["value-format-dialog"] = [&](wxDialog& dialog) {
        bAsked = true;
        dialog.Show();
        Pump([&] { return dialog.IsShownOnScreen(); });
        ZelWxPump(200);
        wxWindow* pBox = dialog.FindWindow(IDC_DATAFMT_FIRST_BOX);
        if (pBox == nullptr) return static_cast<int>(wxID_CANCEL);
        realinput::ClickOn(*pBox);
        realinput::Press('A', wxMOD_CONTROL);
        {
            wxUIActionSimulator user;
            user.Text("0.0");
        }
        ZelWxPump(200);
        realinput::ClickOn(*dialog.FindWindow(wxID_OK));
        dialog.Hide();
        return dialog.GetReturnCode();
    };
    const CString patternBefore = pValue->GetText();
    ASSERT_TRUE(ChooseFromEditorMenu(edit, kEditorMenuFormatValue));
    ASSERT_TRUE(Pump([&] { return bAsked && pValue->GetText() != patternBefore; }))
        << "asked " << bAsked << " pattern " << pValue->GetText().GetString();
    ASSERT_NE(view.TextEditor()->Control(), nullptr) << "the editing went on";
    const std::string shownFormatted = model.Tokens().back().text;
    EXPECT_NE(shownFormatted, shownBefore);
    EXPECT_NE(shownFormatted.find(".0"), std::string::npos) << shownFormatted;
    // The step is there before the edit ends: the format is the frame's.
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);

    // Copy from the menu: the value goes whole in the program's own format.
    // Another program's text on the clipboard until then.
    {
        ClipboardData text;
        text.SetText("elsewhere");
        ASSERT_TRUE(ZelService<IZelClipboard>::Get().Put(text));
    }
    edit.GetSelection(&nFrom, &nTo);
    ASSERT_EQ(model.SelectedSegment(static_cast<int>(nFrom), static_cast<int>(nTo)), pValue);
    ASSERT_TRUE(ChooseFromEditorMenu(edit, kEditorMenuCopy));
    EXPECT_TRUE(ZelService<IZelClipboard>::Get().IsFormatAvailable(ZelRegisterClipboardFormat(kTextSegClipboardFormat)));
    realinput::Press(WXK_END);
    realinput::Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] { return model.Tokens().size() == static_cast<size_t>(nSegments) + 2; }));
    EXPECT_NE(model.Tokens().back().pSegment, nullptr);
    EXPECT_NE(model.Tokens().back().pSegment, pValue);
    EXPECT_FALSE(model.Tokens().back().bEditable);
    EXPECT_EQ(model.Tokens().back().text, shownFormatted);

    // Escape: all of it one step, which Edit > Undo takes back.
    realinput::Press(WXK_ESCAPE);
    ASSERT_TRUE(Pump([&] { return view.TextEditor()->Control() == nullptr && view.HasPage(); }));
    EXPECT_EQ(pTitle->GetSegments().GetCount(), nSegments + 2);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(Pump([&] { return EditTitleFrame(window) != nullptr && view.HasPage(); }));
    EXPECT_EQ(EditTitleFrame(window)->GetSegments().GetCount(), nSegments);
    window.Document().SetModifiedFlag(FALSE);
}

TEST_F(PlacingWindowTest, APasteFromAnotherReportInTheEditorIsTakenBackWithItsColumnByOneUndo) {
    ChildFrame* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    view.UndoStack().Clear();
    AtQuery* pQuery = Report(window)->GetQueryOfMediator();
    ASSERT_NE(pQuery, nullptr);
    const INT_PTR nColumns = pQuery->GetColumnList().GetCount();
    // A value of another report's query, copied there: a column of its own
    // id that this report's query lacks.
    {
        auto* pFirst = static_cast<AtQCol*>(pQuery->GetColumnList().GetHead());
        AtPowerQuery other;
        auto* pColumn = new AtQCol(new AtExpr(*pFirst->GetExpression()));
        other.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->SetObjectID(ObjectID(9, CTime(), 6801));
        AtTextFr copied(SIZE{400, 60}, ReportQColMediator(pColumn), FALSE);
        CObList selected;
        selected.AddTail(&copied);
        ClipboardData data;
        PutReportObjects(data, selected, {});
        ASSERT_TRUE(ZelService<IZelClipboard>::Get().Put(data));
    }
    AtTextFr* pTitle = EditTitleInPlace(window);
    ASSERT_NE(pTitle, nullptr);
    const INT_PTR nSegments = pTitle->GetSegments().GetCount();
    InPlaceTextEdit& model = *view.TextEditor()->Model();
    realinput::Press(WXK_END);
    realinput::Press('V', wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] { return model.Tokens().size() == static_cast<size_t>(nSegments) + 1; }));
    // The column joined the query at the paste, under the edit's step.
    EXPECT_EQ(pQuery->GetColumnList().GetCount(), nColumns + 1);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    realinput::Press(WXK_ESCAPE);
    ASSERT_TRUE(Pump([&] { return view.TextEditor()->Control() == nullptr && view.HasPage(); }));
    EXPECT_EQ(pTitle->GetSegments().GetCount(), nSegments + 1);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);

    // Edit > Undo: the text and the column, both.
    realinput::ClickAt(view, wxPoint(4, 4));
    ASSERT_TRUE(realinput::ChooseMenuItem(Frames(window), 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(Pump([&] { return EditTitleFrame(window) != nullptr && view.HasPage(); }));
    EXPECT_EQ(EditTitleFrame(window)->GetSegments().GetCount(), nSegments);
    EXPECT_EQ(Report(window)->GetQueryOfMediator()->GetColumnList().GetCount(), nColumns);
    EXPECT_EQ(view.UndoStack().UndoCount(), 0);
    window.Document().SetModifiedFlag(FALSE);
}

}  // namespace
