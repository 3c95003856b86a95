// Placing, pasting and dropping into every kind of frame without a window,
// over a report whose body holds a list of three columns, a box beside it
// and a chart: a list takes new text frames as columns where they land (on
// its body or on a column title) and other objects only on its column
// titles (drawn beside its columns they go into the body, over its rows
// they are refused), a box moved onto the list leaves the body for a
// column, and a chart takes nothing: the placement is refused by name and
// changes nothing, with no undo step. A new frame with a query of its own
// has it defined (in the query dialog) under its new parent before it is
// placed, a picture and a chart open their sheets; a cancel places nothing.
#include "view/ViewDragDrop.h"

#include "view/ClipboardCommands.h"
#include "view/ReportViewInput.h"
#include "view/tests/CommandTestSupport.h"
#include "view/tests/DragDropTestSupport.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "AtQCol.h"
#include "AtTypeInQuery.h"
#include "catalog/model/AtDbCol.h"
#include "charts/AtGraph.h"
#include "charts/GraphInstanceServices.h"
#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "view/InsertCommands.h"
#include "view/InsertKindCommands.h"
#include "view/PlacingHandlers.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace dndtest;

// The windows' dialogs, answered by the test; each remembers the parent the
// object had while it was asked.
class PlacementDialogs : public IPlacementDialogs {
public:
    BOOL DefineFrameQuery(AtFrame& frame) override {
        queryParents.push_back(frame.GetParent());
        return bQueryOk;
    }
    BOOL EditNewObject(AtRepObj& object, int nPage) override {
        sheetPages.push_back(nPage);
        sheetParents.push_back(object.GetParent());
        return bSheetOk;
    }
    AtExpr* EditNewCalculation(ReportQueryMediator& query) override {
        calculationQueries.push_back(query.GetQuery());
        if (calculation.IsEmpty()) return nullptr;
        // A calculation over a database column of the name.
        return new AtExpr(new AtDbCol(calculation, 4), nullptr, calculation, 0);
    }
    BOOL AddDataItems(ReportQueryMediator& query, AtFrame* pTarget, std::vector<AtQCol*>& rAdded) override {
        dataTargets.push_back(pTarget);
        if (nDataItems == 0) return FALSE;
        // As the query dialog does: its step before the query changes.
        if (pUndo != nullptr) pUndo->PushUndo(IDS_UNDO_QUERY_EDIT, TRUE);
        for (int i = 0; i < nDataItems; ++i) rAdded.push_back(insttest::AddGroupedColumn(*query.GetQuery()));
        return TRUE;
    }
    BOOL ChooseQueryColumns(ReportQueryMediator&, bool bNumbersOnly, std::vector<AtQCol*>& rChosen) override {
        numbersOnly.push_back(bNumbersOnly);
        rChosen = chosenColumns;
        return chosenColumns.empty() ? FALSE : TRUE;
    }
    PromptChoice ChooseQueryPrompt(ReportQueryMediator&, AtPromptHolder&) override { return PromptChoice::NoPrompts; }
    int nDataItems = 0;  // 0: the query dialog cancelled
    IReportViewUndo* pUndo = nullptr;
    std::vector<AtFrame*> dataTargets;
    std::vector<AtQCol*> chosenColumns;  // empty: cancelled
    std::vector<bool> numbersOnly;
    BOOL bQueryOk = TRUE;
    CString calculation;  // empty: cancelled
    std::vector<AtQuery*> calculationQueries;
    BOOL bSheetOk = TRUE;
    std::vector<AtFrame*> queryParents;
    std::vector<AtFrame*> sheetParents;
    std::vector<int> sheetPages;
};

// A window that holds the mouse while a button is down, so that a press and
// its release make a click.
class CapturingWindow : public Window {
public:
    void SetCapture() override { bCaptured = true; }
    void ReleaseCapture() override { bCaptured = false; }
    bool HasCapture() const override { return bCaptured; }
    bool bCaptured = false;
};

class PlaceIntoFramesTest : public ::testing::Test {
protected:
    PlaceIntoFramesTest() {
        InstallInstanceServices();
        InstallGraphInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        AtPowerQuery* pQuery = insttest::QueryWithValues({5, 13, 7});
        m_pList = new AtListFr(SIZE{600, 300});
        Body()->AddChild(m_pList, SIZE{0, 0});
        m_pList->BindQuery(pQuery);
        m_pList->CreateTitleBand();
        for (int i = 0; i < 3; ++i) {
            AtQCol* pColumn = insttest::AddGroupedColumn(*pQuery);
            pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
            m_cells.push_back(new AtTextFr(SIZE{150, 40}, ReportQColMediator(pColumn), FALSE));
            m_pList->AddColumn(m_cells.back(), nullptr);
        }
        m_pBox = insttest::BorderedBox(100, 100, RGB(0x20, 0x20, 0x80));
        m_pBox->SetName("Box");
        Body()->AddChild(m_pBox, SIZE{700, 50});
        m_pChart = new AtGraph();
        m_pChart->SetSize(SIZE{300, 200});
        Body()->AddChild(m_pChart, SIZE{50, 450});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pView->SetPlacementDialogs(&m_dialogs);
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
        m_pInput->SetUndo(&m_undo);
        m_dialogs.pUndo = &m_undo;
        m_pDragDrop = std::make_unique<ViewDragDrop>(*m_pInput, m_host);
        m_pInput->SetDragSource(m_pDragDrop.get());
    }
    ~PlaceIntoFramesTest() override {
        m_pDragDrop.reset();
        m_pInput.reset();
        m_pView.reset();
    }

    AtFormFr* Body() { return m_pReport->GetBodyFrame(); }
    InRepObj* InstanceOf(AtRepObj* pObject) { return m_pView->GetCurrentPageInstance()->FindInstance(pObject, 0); }
    InListFr* ListInstance() { return dynamic_cast<InListFr*>(InstanceOf(m_pList)); }
    // The page point of the list's body at the x of the list's client space.
    CPoint ListBodyAt(int x) {
        POINT point{x, ListInstance()->GetBodyRect().top + 10};
        ListInstance()->ToPagePoint(point);
        return CPoint(point);
    }
    CPoint InsideChart() { return CRect(InstanceOf(m_pChart)->GetPageRect()).CenterPoint(); }
    std::vector<AtRepObj*> ColumnOrder() {
        std::vector<AtRepObj*> order;
        const CObList& columns = m_pList->GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            order.push_back(static_cast<AtDetail*>(columns.GetNext(pos))->GetBody());
        return order;
    }
    size_t BodyCount() {
        CObList children;
        Body()->GetChildren(children);
        return static_cast<size_t>(children.GetCount());
    }
    static std::vector<std::unique_ptr<AtRepObj>> NewText(const char* lpszName) {
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.emplace_back(std::make_unique<AtTextFr>(SIZE{150, 40}, CString("new")));
        objects.back()->SetName(lpszName);
        return objects;
    }

    // The tool made the user's click at the page point.
    void ClickWith(std::unique_ptr<RatHdlr> pTool, CPoint pagePoint) {
        m_pInput->SetHandler(std::move(pTool));
        const CPoint at = m_pInput->ToDevice(pagePoint);
        m_pInput->OnMouseMove(0, at);
        m_pInput->OnLButtonDown(kMouseLeft, at);
        m_pInput->OnLButtonUp(0, at);
    }
    // The query columns the text frame shows.
    static std::vector<AtQCol*> ShownColumns(AtRepObj* pFrame) {
        QMedList shown;
        pFrame->CollectColumnMediators(shown, FALSE, 0);
        std::vector<AtQCol*> columns;
        for (POSITION pos = shown.GetHeadPosition(); pos != nullptr; shown.GetNext(pos))
            columns.push_back(shown.MediatorAt(pos)->GetQCol());
        return columns;
    }

    // A point of the body below the list and the box, beside the chart.
    CRect EmptyBodyPoint() { return CRect(CPoint(700, 500), CSize(1, 1)); }
    bool BodyHolds(AtRepObj* pObject) {
        CObList children;
        Body()->GetChildren(children);
        return children.Find(pObject) != nullptr;
    }

    PlacementDialogs m_dialogs;
    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    CapturingWindow m_window;
    UndoSteps m_undo;
    DragHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;
    std::vector<AtRepObj*> m_cells;
    AtRect* m_pBox = nullptr;
    AtGraph* m_pChart = nullptr;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
    std::unique_ptr<ViewDragDrop> m_pDragDrop;
};

TEST_F(PlaceIntoFramesTest, PlacedAndPastedObjectsBecomeListColumnsWhereTheyLand) {
    // Placed in the second column's left half: before it.
    m_pInput->PlaceObjects(NewText("Placed"), CRect(ListBodyAt(160), CSize(1, 1)), false, 1, true);
    std::vector<AtRepObj*> order = ColumnOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], m_cells[0]);
    EXPECT_EQ(order[1]->GetName(), "Placed");
    EXPECT_EQ(order[2], m_cells[1]);
    EXPECT_EQ(m_undo.steps.size(), 1u);

    // Pasted at the right end of the body: the last column.
    m_pInput->PasteObjectsAt(NewText("Pasted"), CRect(ListBodyAt(590), CSize(1, 1)), true);
    order = ColumnOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.back()->GetName(), "Pasted");
    EXPECT_EQ(m_undo.steps.size(), 2u);
}

TEST_F(PlaceIntoFramesTest, AnObjectPlacedOnAColumnTitleBecomesAColumnBeforeThatColumn) {
    InRepObj* pTitles = ListInstance()->GetTitleBand();
    ASSERT_NE(pTitles, nullptr);
    // A little into the first title: it goes before the first column.
    const CPoint at = CRect(pTitles->GetPageRect()).TopLeft() + CPoint(10, 5);
    m_pInput->PlaceObjects(NewText("Titled"), CRect(at, CSize(1, 1)), false, 1, true);
    const std::vector<AtRepObj*> order = ColumnOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0]->GetName(), "Titled");
    EXPECT_EQ(order[1], m_cells[0]);
}

TEST_F(PlaceIntoFramesTest, AChartTakesNothingPlacedPastedOrDroppedAndNothingChanges) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    const size_t nBody = BodyCount();
    m_pInput->PlaceObjects(NewText("Refused"), CRect(InsideChart(), CSize(1, 1)), false, 1, true);
    m_pInput->PasteObjectsAt(NewText("Refused"), CRect(InsideChart(), CSize(1, 1)), true);
    // A copy dropped from another program's data.
    AtTextFr outside(SIZE{150, 40}, CString("dropped"));
    outside.SetName("Refused");
    const ClipboardData data = ReportObjectData({&outside});
    const CPoint device = m_pInput->ToDevice(InsideChart());
    m_pDragDrop->OnDrop(data, kDropEffectCopy, device);
    ASSERT_EQ(presenter.Boxes().size(), 3u);
    for (const auto& box : presenter.Boxes()) {
        EXPECT_NE(box.text.find("Refused"), std::string::npos);
        EXPECT_EQ(box.text, presenter.Boxes()[0].text);
    }
    EXPECT_EQ(BodyCount(), nBody);
    EXPECT_EQ(ColumnOrder().size(), 3u);
    EXPECT_TRUE(m_undo.steps.empty());
}

// A box (no text) drawn on the list: beside its columns it goes into the
// body where and as large as it was drawn, the list's columns unchanged;
// over its rows it is refused by name (it would hide their values); on the
// column titles it becomes a column. Text dropped on the rows still makes a
// column (the first test).
TEST_F(PlaceIntoFramesTest, ABoxDrawnOnTheListGoesBesideItsColumnsIsRefusedOverItsRowsAndIsAColumnOnItsTitles) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    auto newBox = [](const char* lpszName) {
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.emplace_back(insttest::BorderedBox(50, 50, RGB(0x80, 0x20, 0x20)));
        objects.back()->SetName(lpszName);
        return objects;
    };
    const CRect list(InstanceOf(m_pList)->GetPageRect());
    const size_t nBody = BodyCount();

    // Right of the three columns (450 wide), inside the list's 600.
    const CRect beside(CPoint(list.left + 480, list.top + 100), CSize(100, 120));
    m_pInput->PlaceObjects(newBox("Beside"), beside, true, 1, true);
    EXPECT_EQ(ColumnOrder().size(), 3u);
    ASSERT_EQ(BodyCount(), nBody + 1);
    CObList children;
    Body()->GetChildren(children);
    auto* pPlaced = static_cast<AtRepObj*>(children.GetTail());
    EXPECT_EQ(pPlaced->GetName(), "Beside");
    m_pView->OnUpdate(kHintRebuild);
    ASSERT_NE(InstanceOf(pPlaced), nullptr);
    EXPECT_EQ(CRect(InstanceOf(pPlaced)->GetPageRect()), beside);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(m_undo.steps.size(), 1u);

    // Over the second column's rows, and reaching from beside onto them.
    m_pInput->PlaceObjects(newBox("Over"), CRect(ListBodyAt(200), CSize(80, 80)), true, 1, true);
    m_pInput->PlaceObjects(newBox("Reaching"), CRect(CPoint(list.left + 400, list.top + 100), CSize(150, 80)), true, 1,
                           true);
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_NE(presenter.Boxes()[0].text.find("\"Over\""), std::string::npos) << presenter.Boxes()[0].text;
    EXPECT_NE(presenter.Boxes()[0].text.find("hide"), std::string::npos) << presenter.Boxes()[0].text;
    EXPECT_NE(presenter.Boxes()[1].text.find("\"Reaching\""), std::string::npos) << presenter.Boxes()[1].text;
    EXPECT_EQ(BodyCount(), nBody + 1);
    EXPECT_EQ(ColumnOrder().size(), 3u);
    EXPECT_EQ(m_undo.steps.size(), 1u);

    // On the column titles: a column.
    const CPoint title = CRect(ListInstance()->GetTitleBand()->GetPageRect()).TopLeft() + CPoint(10, 5);
    m_pInput->PlaceObjects(newBox("Titled"), CRect(title, CSize(1, 1)), false, 1, true);
    const std::vector<AtRepObj*> order = ColumnOrder();
    EXPECT_EQ(presenter.Boxes().size(), 2u) << presenter.Boxes().back().text;
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0]->GetName(), "Titled");
    EXPECT_EQ(BodyCount(), nBody + 1);
}

TEST_F(PlaceIntoFramesTest, ABoxMovedOntoTheListLeavesTheBodyForAColumnInOneStep) {
    const size_t nBody = BodyCount();
    const CPoint drop = m_pInput->ToDevice(ListBodyAt(10));
    m_host.play = [this, drop](const ClipboardData& data) {
        const DWORD dwEffect = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, drop);
        if (dwEffect != 0) m_pDragDrop->OnDrop(data, kDropEffectMove, drop);
        return dwEffect;
    };
    const CPoint inside = m_pInput->ToDevice(CRect(InstanceOf(m_pBox)->GetPageRect()).CenterPoint());
    m_pDragDrop->DragInstances({InstanceOf(m_pBox)}, inside);
    const std::vector<AtRepObj*> order = ColumnOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], m_pBox);
    EXPECT_EQ(m_pBox->GetParent(), m_pList);
    EXPECT_EQ(BodyCount(), nBody - 1);
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

TEST_F(PlaceIntoFramesTest, ANewListWithItsOwnQueryHasItDefinedUnderItsParentAndACancelPlacesNothing) {
    for (const BOOL bOk : {FALSE, TRUE}) {
        m_dialogs.bQueryOk = bOk;
        auto pList = std::make_unique<AtListFr>(SIZE{200, 100});
        pList->GetOwnQueryMediator().CreatePowerQuery(FALSE);
        AtRepObj* pPlaced = pList.get();
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.push_back(std::move(pList));
        const size_t nSteps = m_undo.steps.size();
        m_pInput->PlaceObjects(std::move(objects), EmptyBodyPoint(), false, 1, true);
        ASSERT_FALSE(m_dialogs.queryParents.empty());
        EXPECT_EQ(m_dialogs.queryParents.back(), Body());
        if (bOk) {
            EXPECT_TRUE(BodyHolds(pPlaced));
            EXPECT_EQ(m_undo.steps.size(), nSteps + 1);
        } else {
            // Cancelled: nothing placed, no step.
            EXPECT_EQ(m_undo.steps.size(), nSteps);
        }
    }
    EXPECT_TRUE(m_dialogs.sheetPages.empty());
}

TEST_F(PlaceIntoFramesTest, ANewPictureOrChartOpensItsSheetOnItsPageAndACancelPlacesNothing) {
    struct Case {
        bool bChart;
        BOOL bOk;
        int nPage;
    };
    for (const Case& c : {Case{false, FALSE, kPictureSheetSourcePage}, Case{false, TRUE, kPictureSheetSourcePage},
                          Case{true, FALSE, kGraphSheetDataPage}, Case{true, TRUE, kGraphSheetDataPage}}) {
        m_dialogs.bSheetOk = c.bOk;
        std::unique_ptr<AtRepObj> pObject;
        if (c.bChart) {
            pObject = std::make_unique<AtGraph>();
            pObject->SetSize(SIZE{100, 100});
        } else {
            pObject = std::make_unique<AtRepBMP>(SIZE{100, 100});
        }
        AtRepObj* pPlaced = pObject.get();
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.push_back(std::move(pObject));
        const size_t nSteps = m_undo.steps.size();
        m_pInput->PlaceObjects(std::move(objects), EmptyBodyPoint(), false, 1, true);
        ASSERT_FALSE(m_dialogs.sheetPages.empty());
        EXPECT_EQ(m_dialogs.sheetPages.back(), c.nPage);
        EXPECT_EQ(m_dialogs.sheetParents.back(), Body());
        EXPECT_EQ(m_undo.steps.size(), nSteps + (c.bOk ? 1 : 0));
        if (c.bOk) {
            EXPECT_TRUE(BodyHolds(pPlaced));
        }
    }
    // Neither had a query of its own to define.
    EXPECT_TRUE(m_dialogs.queryParents.empty());
}

// Insert > Calculation, a click on the page: the expression editor asks over
// the selection's query; OK adds the calculation as a column of the query and
// places a frame showing it, in one step that Undo takes back with the
// column; a cancel changes nothing.
TEST_F(PlaceIntoFramesTest, ACalculationBecomesAQueryColumnAndAFrameInOneStepAndACancelChangesNothing) {
    struct NoOther : IInsertOtherDialog {
        void Run(ReportViewInput&) override {}
    } other;
    AtQuery* pQuery = m_pList->FindQueryMediator()->GetQuery();
    const INT_PTR nColumns = pQuery->GetColumnList().GetCount();
    const size_t nBody = BodyCount();
    auto clickEmptyBody = [&] {
        // The list selected: its query is the one the calculation joins.
        m_pInput->Selection().SelectAllOf(m_pList);
        RunInsertCommand(*m_pInput, *FindInsertCommand(40027), false, other);
        ASSERT_NE(dynamic_cast<CalcHdlr*>(&m_pInput->Handler()), nullptr);
        const CPoint at = m_pInput->ToDevice(EmptyBodyPoint().TopLeft());
        m_pInput->OnMouseMove(0, at);
        m_pInput->OnLButtonDown(kMouseLeft, at);
        m_pInput->OnLButtonUp(0, at);
    };
    m_dialogs.calculation = "";
    clickEmptyBody();
    ASSERT_EQ(m_dialogs.calculationQueries.size(), 1u);
    EXPECT_EQ(m_dialogs.calculationQueries.back(), pQuery);
    EXPECT_EQ(pQuery->GetColumnList().GetCount(), nColumns);
    EXPECT_EQ(BodyCount(), nBody);
    EXPECT_TRUE(m_undo.steps.empty());

    m_dialogs.calculation = "Margin";
    clickEmptyBody();
    ASSERT_EQ(pQuery->GetColumnList().GetCount(), nColumns + 1);
    auto* pAdded = static_cast<AtQCol*>(pQuery->GetColumnList().GetTail());
    ASSERT_EQ(BodyCount(), nBody + 1);
    CObList children;
    Body()->GetChildren(children);
    auto* pFrame = dynamic_cast<AtTextFr*>(children.GetTail());
    ASSERT_NE(pFrame, nullptr);
    QMedList shown;
    pFrame->CollectColumnMediators(shown, FALSE, 0);
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_EQ(shown.MediatorAt(shown.GetHeadPosition())->GetQCol(), pAdded);
    // One step, recorded before the query took the column.
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

// A packed 2 by 2 bitmap of 24 bits as the clipboard holds one.
ClipboardData::Bytes TwoByTwoDib() {
    ClipboardData::Bytes bytes(40 + 16, 0);
    auto put32 = [&](size_t at, DWORD value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    };
    put32(0, 40);  // header size
    put32(4, 2);   // width
    put32(8, 2);   // height
    bytes[12] = 1;  // planes
    bytes[14] = 24;  // bits per pixel
    put32(20, 16);   // image size
    for (size_t i = 40; i < bytes.size(); ++i) bytes[i] = 0x80;
    return bytes;
}

TEST_F(PlaceIntoFramesTest, APastedPictureJoinsTheBitmapLibraryOnlyOnceItIsPlaced) {
    BMPLib* pLibrary = m_pReport->GetBitmapLibrary();
    ASSERT_NE(pLibrary, nullptr);
    const int nEntries = pLibrary->GetEntryCount();
    ClipboardData data;
    data.Set(CF_DIB, TwoByTwoDib());
    // Read but never placed: the library is as it was.
    {
        NewObjects objects;
        ASSERT_TRUE(ReadDroppedObjects(0, data, *m_pReport, objects));
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_TRUE(objects.front()->IsKindOf(RUNTIME_CLASS(AtRepBMP)));
    }
    EXPECT_EQ(pLibrary->GetEntryCount(), nEntries);
    // Placed: one stored entry with the picture's one use.
    NewObjects objects;
    ASSERT_TRUE(ReadDroppedObjects(0, data, *m_pReport, objects));
    auto* pPicture = static_cast<AtRepBMP*>(objects.front().get());
    m_pInput->PasteObjectsAt(std::move(objects), EmptyBodyPoint(), true);
    ASSERT_TRUE(BodyHolds(pPicture));
    ASSERT_EQ(pLibrary->GetEntryCount(), nEntries + 1);
    EXPECT_EQ(pPicture->GetEntry(), pLibrary->GetEntry(nEntries));
    EXPECT_FALSE(pPicture->OwnsEntry());
    EXPECT_EQ(pPicture->GetEntry()->GetUseCount(), 1);
    EXPECT_EQ(pPicture->GetSourceKind(), PICTURE_SOURCE_LIBRARY);
    EXPECT_EQ(m_undo.steps.size(), 1u);
    // A damaged bitmap pastes nothing.
    ClipboardData damaged;
    ClipboardData::Bytes bytes = TwoByTwoDib();
    bytes.resize(20);
    damaged.Set(CF_DIB, std::move(bytes));
    NewObjects none;
    EXPECT_FALSE(ReadDroppedObjects(0, damaged, *m_pReport, none));
    EXPECT_TRUE(none.empty());
}

}  // namespace

TEST_F(PlaceIntoFramesTest, InsertDataPutsTheItemsAddedInTheQueryDialogWhereTheUserClickedInOneStep) {
    AtQuery* pQuery = m_pList->FindQueryMediator()->GetQuery();
    const INT_PTR nColumns = pQuery->GetColumnList().GetCount();
    // Cancelled: nothing placed, the query as it was, no step.
    m_dialogs.nDataItems = 0;
    ClickWith(std::make_unique<DataHdlr>(*m_pInput, kInsertKindData), ListBodyAt(160));
    ASSERT_EQ(m_dialogs.dataTargets.size(), 1u);
    EXPECT_EQ(pQuery->GetColumnList().GetCount(), nColumns);
    EXPECT_EQ(ColumnOrder().size(), 3u);
    EXPECT_TRUE(m_undo.steps.empty());
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());

    // Two items added in the second column's left half: two new columns
    // there, in the query's order, under the dialog's one step.
    m_dialogs.nDataItems = 2;
    ClickWith(std::make_unique<DataHdlr>(*m_pInput, kInsertKindData), ListBodyAt(160));
    ASSERT_EQ(pQuery->GetColumnList().GetCount(), nColumns + 2);
    const std::vector<AtRepObj*> order = ColumnOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], m_cells[0]);
    EXPECT_EQ(order[3], m_cells[1]);
    POSITION pos = pQuery->GetColumnList().FindIndex(nColumns);
    auto* pFirstAdded = static_cast<AtQCol*>(pQuery->GetColumnList().GetAt(pos));
    auto* pSecondAdded = static_cast<AtQCol*>(pQuery->GetColumnList().GetTail());
    EXPECT_EQ(ShownColumns(order[1]), std::vector<AtQCol*>{pFirstAdded});
    EXPECT_EQ(ShownColumns(order[2]), std::vector<AtQCol*>{pSecondAdded});
    EXPECT_EQ(m_undo.steps, std::vector<UINT>{IDS_UNDO_QUERY_EDIT});
}

TEST_F(PlaceIntoFramesTest, InsertDataOverATypedInQueryPlacesTheChosenColumnsUnderThePlacementsStep) {
    // A form of its own typed-in query beside the list.
    auto* pForm = new AtFormFr(SIZE{200, 150});
    Body()->AddChild(pForm, SIZE{700, 600});
    auto* pQuery = new AtTypeInQuery;
    pForm->BindQuery(pQuery);
    AtQCol* pColumn = insttest::AddGroupedColumn(*pQuery);
    m_pView->OnUpdate(kHintRebuild);
    const CPoint inside = CRect(InstanceOf(pForm)->GetPageRect()).TopLeft() + CPoint(20, 20);
    // Cancelled: nothing.
    ClickWith(std::make_unique<DataHdlr>(*m_pInput, kInsertKindData), inside);
    ASSERT_EQ(m_dialogs.numbersOnly, std::vector<bool>{false});
    EXPECT_TRUE(m_dialogs.dataTargets.empty());
    CObList children;
    pForm->GetChildren(children);
    EXPECT_TRUE(children.IsEmpty());
    EXPECT_TRUE(m_undo.steps.empty());
    // The column chosen: its frame in the form, the query as it was.
    m_dialogs.chosenColumns = {pColumn};
    ClickWith(std::make_unique<DataHdlr>(*m_pInput, kInsertKindData), inside);
    pForm->GetChildren(children);
    ASSERT_EQ(children.GetCount(), 1);
    EXPECT_EQ(ShownColumns(static_cast<AtRepObj*>(children.GetHead())), std::vector<AtQCol*>{pColumn});
    EXPECT_EQ(pQuery->GetColumnList().GetCount(), 1);
    EXPECT_EQ(m_undo.steps, std::vector<UINT>{IDS_UNDO_PLACE});
}
