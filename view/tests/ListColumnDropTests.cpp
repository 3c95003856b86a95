// Drag and drop onto a list instance without a window: the drop zones of a
// list, its insertion markers, columns moved by dragging their cells, a
// block dropped right after itself, and report objects dropped from
// outside becoming new columns.
#include "view/ViewDragDrop.h"

#include "view/ReportViewInput.h"
#include "view/tests/CommandTestSupport.h"
#include "view/tests/DragDropTestSupport.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "ZelTextIds.h"

#include "AtQCol.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace dndtest;

// Returns a column added by the grouping helper but switched to Detail level, so its values appear
// row by row in the list instead of forming a group.
AtQCol* AddValueColumn(AtQuery& query) {
    AtQCol* pColumn = insttest::AddGroupedColumn(query);
    pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    return pColumn;
}

// The list is 800 wide and holds three 200-wide columns from its left edge, so in its client space
// column 0 spans 0 to 200, column 1 spans 200 to 400 and column 2 spans 400 to 600. The x values
// in the tests below depend on these widths.
class ListColumnDropTest : public ::testing::Test {
protected:
    ListColumnDropTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        AtPowerQuery* pQuery = insttest::QueryWithValues({5, 13, 7});
        m_pList = new AtListFr(SIZE{800, 600});
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        // The list is its own data frame: its columns may be re-ordered.
        m_pList->BindQuery(pQuery);
        for (int i = 0; i < 3; ++i) {
            // A null second argument to AddColumn appends, so m_cells and the list start in the
            // same order.
            m_cells.push_back(new AtTextFr(SIZE{200, 40}, ReportQColMediator(AddValueColumn(*pQuery)), FALSE));
            m_pList->AddColumn(m_cells.back(), nullptr);
        }
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
        m_pInput->SetUndo(&m_undo);
        m_pDragDrop = std::make_unique<ViewDragDrop>(*m_pInput, m_host);
    }
    // Takes the objects down in the reverse of their construction: the drag and drop object was
    // built over the input, and the input over the view. The report is a member and outlives all
    // three.
    ~ListColumnDropTest() override {
        m_pDragDrop.reset();
        m_pInput.reset();
        m_pView.reset();
    }

    // Looks the cell up afresh on the page shown. n is the index in which the column was added, 0
    // to 2, not its present place in the list.
    InRepObj* Cell(int n) { return m_pView->GetCurrentPageInstance()->FindInstance(m_cells[static_cast<size_t>(n)], 0); }
    InListFr* ListInstance() {
        return dynamic_cast<InListFr*>(m_pView->GetCurrentPageInstance()->FindInstance(m_pList, 0));
    }
    CPoint Device(CPoint logical) { return m_pInput->ToDevice(logical); }
    // The point of the list's body at the x of the list's client space.
    CPoint AtListX(int x) {
        // Ten units below the top of the body rectangle keeps the point out of the list's top
        // strip. ToPagePoint changes the point in place, and only then is it turned into device
        // units.
        POINT point{x, ListInstance()->GetBodyRect().top + 10};
        ListInstance()->ToPagePoint(point);
        return Device(CPoint(point));
    }
    // Reads the order from the layout, not from the page shown. A column's body is the very frame
    // given to AddColumn, so the result can be compared with m_cells by pointer.
    std::vector<AtRepObj*> ColumnOrder() {
        std::vector<AtRepObj*> order;
        const CObList& columns = m_pList->GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            order.push_back(static_cast<AtDetail*>(columns.GetNext(pos))->GetBody());
        return order;
    }
    // Plays a whole drag. The callback must be set before DragInstances, which has the host run it
    // with the dragged data. The effect is stored even when it is zero, the case in which no drop
    // follows.
    void DragCellTo(int n, CPoint drop, DWORD* pdwEffect = nullptr) {
        m_host.play = [this, drop, pdwEffect](const ClipboardData& data) {
            const DWORD dwEffect = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, drop);
            if (pdwEffect != nullptr) *pdwEffect = dwEffect;
            if (dwEffect != 0) m_pDragDrop->OnDrop(data, dwEffect, drop);
            return dwEffect;
        };
        m_pDragDrop->DragInstances({Cell(n)}, Device(CRect(Cell(n)->GetPageRect()).CenterPoint()));
    }

    // Members are built before the constructor's body runs, so both services exist before the
    // report does. The objects the view refers to are likewise declared ahead of it and outlive
    // it.
    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    Window m_window;
    UndoSteps m_undo;
    DragHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;
    // Not reordered when columns move: m_cells[0] still names the same column after a drag.
    std::vector<AtRepObj*> m_cells;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
    std::unique_ptr<ViewDragDrop> m_pDragDrop;
};

TEST_F(ListColumnDropTest, ColumnAtFindsTheZoneAndTheColumnADropGoesBefore) {
    InListFr* pList = ListInstance();
    ASSERT_NE(pList, nullptr);
    struct Case {
        POINT client;
        BOOL bMode;
        BOOL bSplit;
        int nZone;
        int nColumn;  // -1: after the last
    };
    // With split halves, x 150 is past column 0's middle at 100, so the drop goes before column 1.
    // x 550 is past column 2's middle at 500 and no column follows, so the answer is null.
    const Case cases[] = {
        {{50, 100}, FALSE, FALSE, InListFr::DROP_AMONG_COLUMNS, 0},
        {{250, 100}, FALSE, FALSE, InListFr::DROP_AMONG_COLUMNS, 1},
        // The right half of a column goes after it with split halves.
        {{150, 100}, FALSE, TRUE, InListFr::DROP_AMONG_COLUMNS, 1},
        {{550, 100}, FALSE, TRUE, InListFr::DROP_AMONG_COLUMNS, -1},
        // The top strip takes query columns only in the drop mode.
        {{50, 10}, TRUE, TRUE, InListFr::DROP_QUERY_COLUMNS, -1},
        {{50, 10}, FALSE, TRUE, InListFr::DROP_AMONG_COLUMNS, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a column found by the case before cannot pass for this
        // one's answer.
        AtDetail* pColumn = nullptr;
        int nInsertX = -1;
        EXPECT_EQ(pList->ColumnAt(c.client, pColumn, c.bMode, c.bSplit, &nInsertX, FALSE, FALSE), c.nZone)
            << c.client.x << "," << c.client.y;
        AtRepObj* pExpected = c.nColumn < 0 ? nullptr : m_cells[static_cast<size_t>(c.nColumn)];
        EXPECT_EQ(pColumn != nullptr ? pColumn->GetBody() : nullptr, pExpected) << c.client.x << "," << c.client.y;
    }
}

// The page formatted before the move is not formatted again: its list
// instance's rows take their cells in the new order, left to right, and the
// views are only repainted.
TEST_F(ListColumnDropTest, DraggingACellBetweenColumnsMovesItsColumnInPlaceOnThePageShown) {
    InRepFr* pPage = m_pView->GetCurrentPageInstance();
    InListFr* pList = ListInstance();
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pList->GetBandCount(), 0u);
    DWORD dwEffect = 0;
    // x 560 lies in the right half of the last column, so column 0 goes to the end: 0, 1, 2
    // becomes 1, 2, 0.
    DragCellTo(0, AtListX(560), &dwEffect);
    EXPECT_EQ(dwEffect, kDropEffectMove | kDropEffectOwnFeedback);
    EXPECT_EQ(ColumnOrder(), (std::vector<AtRepObj*>{m_cells[1], m_cells[2], m_cells[0]}));
    EXPECT_EQ(m_undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRepaint}));
    // An assertion that ends the test, because pList was taken from this page and is read again
    // below.
    ASSERT_EQ(m_pView->GetCurrentPageInstance(), pPage);
    for (size_t n = 0; n < pList->GetBandCount(); ++n) {
        auto* pRow = dynamic_cast<RowInst*>(pList->GetBand(n));
        // Bands that are not rows hold no cells to compare.
        if (pRow == nullptr) continue;
        std::vector<AtRepObj*> order;
        // Starts below zero so that a first cell at x 0 passes the strict comparison.
        int nLastX = -1;
        for (InRepObj* pCell : pRow->GetCells()) {
            order.push_back(pCell->GetLayoutObject());
            EXPECT_GT(pCell->GetPosition().x, nLastX) << "row " << n;
            nLastX = pCell->GetPosition().x;
        }
        EXPECT_EQ(order, (std::vector<AtRepObj*>{m_cells[1], m_cells[2], m_cells[0]})) << "row " << n;
    }
}

TEST_F(ListColumnDropTest, AColumnDroppedRightAfterItselfOrOnItselfChangesNothing) {
    // x 30 is column 0's own left half, 120 its right half, and 230 the left half of column 1. The
    // last two both mean "before column 1", where column 0 already stands.
    for (int x : {30, 120, 230}) {
        DragCellTo(0, AtListX(x));
        EXPECT_EQ(ColumnOrder(), (std::vector<AtRepObj*>{m_cells[0], m_cells[1], m_cells[2]})) << x;
    }
    EXPECT_TRUE(m_undo.steps.empty());
    EXPECT_TRUE(m_document.hints.empty());
}

TEST_F(ListColumnDropTest, TheTopStripAnswersAColumnInsertionForTextFrames) {
    m_host.play = [this](const ClipboardData& data) {
        POINT top{300, 5};
        ListInstance()->ToPagePoint(top);
        const DWORD dwEffect = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, Device(CPoint(top)));
        CRect marker;
        // Asked between enter and leave, while the drag is still over the list; nothing is dropped
        // in this test.
        EXPECT_TRUE(m_pDragDrop->GetFeedbackRect(marker));
        m_pDragDrop->OnDragLeave();
        return dwEffect;
    };
    DWORD dwEffect = 0;
    // The capture copies the first callback before the assignment replaces it, so the wrapper
    // calls the old one and not itself.
    m_host.play = [play = m_host.play, &dwEffect](const ClipboardData& data) { return dwEffect = play(data); };
    m_pDragDrop->DragInstances({Cell(1)}, Device(CRect(Cell(1)->GetPageRect()).CenterPoint()));
    EXPECT_EQ(dwEffect, kDropEffectColumnInsert | kDropEffectMove);
}

TEST_F(ListColumnDropTest, ObjectsFromOutsideBecomeNewColumnsAtThePoint) {
    AtTextFr outside(SIZE{150, 40}, CString("new"));
    const ClipboardData data = ReportObjectData({&outside});
    // x 250 is in the left half of column 1, whose middle is at 300, so the new column lands
    // between columns 0 and 1.
    const CPoint drop = AtListX(250);
    const DWORD dwEffect = m_pDragDrop->OnDragEnter(data, kDragKeyLButton, drop);
    // The same key state gives a move when the list's own cell is dragged; data that no drag of
    // this view supplied is copied.
    EXPECT_EQ(dwEffect, kDropEffectCopy | kDropEffectOwnFeedback);
    m_pDragDrop->OnDrop(data, dwEffect, drop);
    const std::vector<AtRepObj*> order = ColumnOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], m_cells[0]);
    // Checked by class, not by pointer: the column is a new object read from the data, and the
    // local frame stays outside the list.
    EXPECT_TRUE(order[1]->IsKindOf(RUNTIME_CLASS(AtTextFr)));
    EXPECT_EQ(order[2], m_cells[1]);
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

}  // namespace
