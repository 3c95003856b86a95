// Form frames formatted into instances: children laid out at their offsets
// and aligned, repeating cells across and down over the rows of a query
// fake, continuation onto the next page, the page texts, and what fixed
// frames and spacers answer to hit tests and searches.
#include "output/instances/InFormFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"

#include "InstanceTestSupport.h"
#include "PlainLayoutServices.h"
#include "RowsQueryFake.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/FormController.h"
#include "layout/model/ReportRoot.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/AtAlign.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "catalog/model/AtDbCol.h"
#include "QueryRunResource.h"
#include "data/memory/TableBuffer.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"
#include "ZelService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using insttest::AddGroupedColumn;
using insttest::QueryWithRows;
using insttest::QueryWithValues;

// The application's defaults: form frames and objects without a border.
using FormServices = insttest::PlainLayoutServices;

// Nothing in these tests deletes the box: the bare pointer goes straight to a frame, through
// AddChild or InsertObjectsAt.
AtRect* Box(int cx, int cy) {
    auto* pRect = new AtRect;
    pRect->SetSize(SIZE{cx, cy});
    return pRect;
}

// A page frame (which holds the query) with a cell frame of 100 by 50
// holding a box, repeating across by down.
class FormLayoutTest : public ::testing::Test {
protected:
    // On the page the cell covers (20,30) to (120,80) and its box (30,35) to (70,55). The points
    // used in the hit, click and selection tests are chosen from these numbers, so moving or
    // resizing either one changes what those tests mean.
    void SetUp() override {
        InstallInstanceServices();
        m_pDC = CDC::CreateScreenInformation();
        m_page.SetSize(SIZE{1000, 800});
        m_pCell = new AtFormFr(SIZE{100, 50});
        m_pCell->AddChild(Box(40, 20), SIZE{10, 5});
        m_page.AddChild(m_pCell, SIZE{20, 30});
    }
    // This also runs after tests that bound no query, and after the round-trip test, which has
    // deleted its query already, so DeleteQuery has to accept having nothing left to delete.
    void TearDown() override { m_page.GetQueryMediator()->DeleteQuery(); }

    void BindRows(UINT nRows) { m_page.BindQuery(QueryWithRows(nRows)); }
    // The instance starts without children. They come from LayOutChildren, or from a direct call
    // of CreateFormFrameInstance when a test continues one frame on a further page.
    std::unique_ptr<InFormFr> NewPage() {
        return std::make_unique<InFormFr>(m_pDC.get(), &m_page, POINT{0, 0}, 0, nullptr);
    }
    // Lays the page frame's children out on a new page (mode, previous).
    std::unique_ptr<InFormFr> FormatPage(int nMode = FORM_PAGE_FIRST, InRepObj* pPrevious = nullptr) {
        auto pPage = NewPage();
        // A first page needs no previous instance, hence the null default.
        m_page.LayOutChildren(m_pDC.get(), pPage.get(), nMode, pPrevious);
        return pPage;
    }
    // Positions are relative to the parent instance, in child order: the box in the first cell
    // reads (10,5), not (30,35).
    static std::vector<POINT> Positions(const InFormFr& page) {
        std::vector<POINT> positions;
        for (int i = 0; i < page.GetChildCount(); ++i) positions.push_back(page.GetChild(i)->GetPosition());
        return positions;
    }
    // For a data-bound cell the key is the row it shows; cells that are not bound all carry 0.
    static std::vector<DWORD> Keys(const InFormFr& page) {
        std::vector<DWORD> keys;
        for (int i = 0; i < page.GetChildCount(); ++i) keys.push_back(page.GetChild(i)->GetKey());
        return keys;
    }
    // Answers null when the child is not a form instance, so a test that depends on the type can
    // assert on it before going on.
    static InFormFr* Cell(const InFormFr& page, int i) { return dynamic_cast<InFormFr*>(page.GetChild(i)); }

    // Declared ahead of the frames, so the services exist before the page frame is built and are
    // still there when it is destroyed, members being destroyed in reverse order.
    FormServices m_services;
    std::unique_ptr<CDC> m_pDC;
    AtFormFr m_page;
    AtFormFr* m_pCell = nullptr;
};

// Order counts: the same six places listed in another order are not the same, which is how filling
// across first is told from filling down first.
bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Used only in failure messages, since a failed Same says no more than false.
std::string Show(const std::vector<POINT>& points) {
    std::string text;
    for (const POINT& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// The right-hand box is 30 by 10 in a cell of 100 by 50, so its corner lands at 100 - 30 = 70 and
// 50 - 10 = 40.
TEST_F(FormLayoutTest, ChildrenSitAtTheirOffsetsAndAlignedOnesWriteTheirPlaceBack) {
    AtRect* pRight = Box(30, 10);
    AtAlign align;
    align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_FRAME, nullptr, ALIGN_VERT_BOTTOM, ALIGN_REF_FRAME);
    pRight->SetAlign(align);
    m_pCell->AddChild(pRight, SIZE{0, 0});
    AtRect* pHidden = Box(5, 5);
    pHidden->SetHidden(TRUE);
    m_pCell->AddChild(pHidden, SIZE{1, 1});

    const auto pPage = FormatPage();
    ASSERT_EQ(pPage->GetChildCount(), 1);
    InFormFr* pCell = Cell(*pPage, 0);
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->GetPosition().x, 20);
    EXPECT_EQ(pCell->GetPosition().y, 30);
    // The box at its offset, the aligned one in the lower-right corner; the
    // hidden one left out.
    ASSERT_EQ(pCell->GetChildCount(), 2);
    EXPECT_TRUE(Same(Positions(*pCell), {POINT{10, 5}, POINT{70, 40}})) << Show(Positions(*pCell));
    SIZE offset{};
    // The layout is asked here, not the instance: the child was added at (0,0), so finding (70,40)
    // shows that formatting stored the computed place in the layout frame itself.
    ASSERT_TRUE(m_pCell->GetChildOffset(pRight, offset));
    EXPECT_EQ(offset.cx, 70);
    EXPECT_EQ(offset.cy, 40);
}

// Cells are 100 by 50 and start at (20,30), so three across stand at x 20, 120 and 220, and two
// down at y 30 and 80. Both cases hold the same six places and differ only in the order of the
// instances.
TEST_F(FormLayoutTest, RepeatingCellsFillAcrossFirstOrDownFirst) {
    struct Case {
        BOOL downFirst;
        std::vector<POINT> cells;
    };
    const Case cases[] = {
        {FALSE,
         {POINT{20, 30}, POINT{120, 30}, POINT{220, 30}, POINT{20, 80}, POINT{120, 80}, POINT{220, 80}}},
        {TRUE, {POINT{20, 30}, POINT{20, 80}, POINT{120, 30}, POINT{120, 80}, POINT{220, 30}, POINT{220, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downFirst);
        m_pCell->SetRepeat(3, 2, c.downFirst);
        const auto pPage = FormatPage();
        EXPECT_TRUE(Same(Positions(*pPage), c.cells)) << Show(Positions(*pPage));
        // Not data-bound: every cell shows the same row.
        EXPECT_EQ(Keys(*pPage), (std::vector<DWORD>{0, 0, 0, 0, 0, 0}));
        // The last cell is checked because each repeat must get its own instance of the box, not
        // just the first one.
        EXPECT_EQ(Cell(*pPage, 5)->GetChildCount(), 1);
        // The first cell stands for the whole block and never reports more
        // across.
        EXPECT_EQ(Cell(*pPage, 0)->GetWidth(), 300);
        EXPECT_EQ(Cell(*pPage, 0)->GetHeight(), 100);
        Cell(*pPage, 0)->SetMoreAcross();
        EXPECT_FALSE(pPage->IsMoreAcross());
    }
}

// Ten rows in a grid of six: the first page takes rows 0 to 5 and its first cell remembers row 6,
// the second takes 6 to 9 and remembers nothing. The first cell of a page carries the continuation
// for its whole grid.
TEST_F(FormLayoutTest, DataBoundCellsShowOneRowEachAndContinueOnTheNextPage) {
    BindRows(10);
    m_pCell->SetGroupBinding(1, nullptr);  // once per row
    m_pCell->SetRepeat(3, 2, FALSE);
    const auto pFirst = FormatPage();
    EXPECT_EQ(Keys(*pFirst), (std::vector<DWORD>{0, 1, 2, 3, 4, 5}));
    InFormFr* pHead = Cell(*pFirst, 0);
    ASSERT_TRUE(pHead->IsContinuationPending());
    EXPECT_EQ(pHead->GetContinuationKey(), 6u);
    EXPECT_TRUE(pFirst->IsMoreDown());
    EXPECT_TRUE(pFirst->HasMoreDown());

    // The next page down goes on at row 6; the rows end in its fourth cell.
    auto pSecond = NewPage();
    // With a repeating frame the call adds the cells to the page instance itself and answers null;
    // a frame that does not repeat hands its one instance back to the caller. The previous page's
    // first cell is read for the row to start at, so that page must still be alive here.
    InRepObj* pNothing =
        m_pCell->CreateFormFrameInstance(m_pDC.get(), POINT{20, 30}, 0, pSecond.get(), FORM_PAGE_NEXT_DOWN, pHead);
    EXPECT_EQ(pNothing, nullptr);
    EXPECT_EQ(Keys(*pSecond), (std::vector<DWORD>{6, 7, 8, 9}));
    EXPECT_FALSE(Cell(*pSecond, 0)->IsContinuationPending());
    EXPECT_FALSE(pSecond->HasMoreDown());

    // A page after the last has nothing of the frame.
    auto pThird = NewPage();
    // The previous cell has no continuation pending, so there is no row to start from and no cell
    // is made, not even an empty one.
    EXPECT_EQ(m_pCell->CreateFormFrameInstance(m_pDC.get(), POINT{20, 30}, 0, pThird.get(), FORM_PAGE_NEXT_DOWN,
                                               Cell(*pSecond, 0)),
              nullptr);
    EXPECT_EQ(pThird->GetChildCount(), 0);
}

// Rows 0 and 1 fill two of the six cells. The other four are not made at all, and with row 1 being
// the last one there is nothing to continue.
TEST_F(FormLayoutTest, DataEndingInsideTheGridStopsWithoutAContinuation) {
    BindRows(2);
    m_pCell->SetGroupBinding(1, nullptr);
    m_pCell->SetRepeat(3, 2, FALSE);
    const auto pPage = FormatPage();
    EXPECT_EQ(Keys(*pPage), (std::vector<DWORD>{0, 1}));
    EXPECT_FALSE(Cell(*pPage, 0)->IsContinuationPending());
    EXPECT_FALSE(pPage->HasMoreDown());
}

TEST_F(FormLayoutTest, AFormOncePerRowThatDoesNotRepeatContinuesOnTheNextPage) {
    BindRows(3);
    m_pCell->SetGroupBinding(1, nullptr);
    // One instance takes one row, so row 0 is on this page and rows 1 and 2 are left for later
    // ones.
    const auto pFirst = FormatPage();
    ASSERT_EQ(pFirst->GetChildCount(), 1);
    EXPECT_TRUE(Cell(*pFirst, 0)->IsContinuationPending());
    EXPECT_TRUE(pFirst->IsMoreDown());

    // The page below: the frame's instance takes the row it stopped at.
    auto pSecond = NewPage();
    // Without repeats the instance comes back as the result, and the test holds it in a
    // unique_ptr. It shows row 1, and row 2 keeps the continuation pending.
    std::unique_ptr<InRepObj> pNext(m_pCell->CreateFormFrameInstance(m_pDC.get(), POINT{20, 30}, 0, pSecond.get(),
                                                                     FORM_PAGE_NEXT_DOWN, Cell(*pFirst, 0)));
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetKey(), 1u);
    EXPECT_TRUE(dynamic_cast<InFormFr*>(pNext.get())->IsContinuationPending());
}

// The six values make three groups: rows 0 to 2 hold 7, rows 3 and 4 hold 8, and row 5 holds 9.
// Steps to a neighbouring row stay within one group, while nested steps go from the first row of
// one group to the first row of another.
TEST_F(FormLayoutTest, AGroupFrameStepsThroughTheRowsOfOneValueAndRepeatsPerValue) {
    AtPowerQuery* pQuery = QueryWithValues({7, 7, 7, 8, 8, 9});
    m_page.BindQuery(pQuery);
    AtQCol* pRegion = AddGroupedColumn(*pQuery);
    m_pCell->SetGroupBinding(0, pRegion);
    ASSERT_TRUE(m_pCell->IsDataBound());
    DWORD dwRow = 0;
    // Row 1 still holds 7, like row 0, so the step is allowed.
    EXPECT_TRUE(m_pCell->GetRowAfter(0, dwRow));
    EXPECT_EQ(dwRow, 1u);
    EXPECT_FALSE(m_pCell->GetRowAfter(2, dwRow));  // row 3 starts the next value
    // Row 2 holds 7 and row 3 holds 8, so stepping back would leave the group.
    EXPECT_FALSE(m_pCell->GetRowBefore(3, dwRow));
    BOOL bInterrupted = FALSE;
    ASSERT_TRUE(m_pCell->NextNestedRow(0, dwRow, bInterrupted));
    EXPECT_EQ(dwRow, 3u);
    // The last group is the single row 5, so its first row is also the last row of the query.
    ASSERT_TRUE(m_pCell->LastNestedRow(0, dwRow, bInterrupted));
    EXPECT_EQ(dwRow, 5u);
    EXPECT_FALSE(bInterrupted);

    // Formed once per value: the columns grouped below the group column are
    // marked for the query (none here); formed once per row: every column.
    pRegion->SetLayoutMark(7);
    m_pCell->MarkQueryColumns();
    EXPECT_EQ(pRegion->GetLayoutMark(), 7);
    m_pCell->SetGroupBinding(1, nullptr);
    m_pCell->MarkQueryColumns();
    EXPECT_EQ(pRegion->GetLayoutMark(), 1);
    // With neither a row binding nor a group column, marking takes the mark of 1 back to 0 instead
    // of leaving it from the call before.
    m_pCell->SetGroupBinding(0, nullptr);
    m_pCell->MarkQueryColumns();
    EXPECT_EQ(pRegion->GetLayoutMark(), 0);
    // The group binding was replaced twice above and has to be put back before the page is
    // formatted.
    m_pCell->SetGroupBinding(0, pRegion);

    // One cell per value: rows 0, 3 and 5, and nothing more to come.
    m_pCell->SetRepeat(1, 4, FALSE);
    const auto pPage = FormatPage();
    EXPECT_EQ(Keys(*pPage), (std::vector<DWORD>{0, 3, 5}));
    EXPECT_FALSE(pPage->HasMoreDown());
}

// Each of the three cells gets 1000 / 3 = 333 by integer division. The third starts at 2 * 333 =
// 666, so the row begins at 0 and not at the frame's own offset of 20, and the one unit left over
// goes to no cell.
TEST_F(FormLayoutTest, CellsSizedToTheParentShareItsWidth) {
    m_pCell->SetRepeat(3, 1, FALSE);
    m_pCell->SetHorizontalMode(SIZE_MODE_PARENT);
    const auto pPage = FormatPage();
    ASSERT_EQ(pPage->GetChildCount(), 3);
    EXPECT_EQ(Cell(*pPage, 0)->GetSize().cx, 333);  // 1000 / 3
    EXPECT_EQ(Cell(*pPage, 2)->GetPosition().x, 666);
    EXPECT_EQ(Cell(*pPage, 0)->GetWidth(), 999);
}

TEST_F(FormLayoutTest, AFrameOutsideAFormInstanceDoesNotRepeat) {
    m_pCell->SetRepeat(3, 2, TRUE);
    // The null parent is the point here: with no form instance to put further cells in, the frame
    // answers one across and one down afterwards, in spite of the 3 by 2 set above.
    std::unique_ptr<InRepObj> pAlone(m_pCell->CreateInstance(m_pDC.get(), SIZE{0, 0}, nullptr, nullptr, 0, 0));
    ASSERT_NE(pAlone, nullptr);
    EXPECT_EQ(m_pCell->GetAcrossCount(), 1);
    EXPECT_EQ(m_pCell->GetDownCount(), 1);
    EXPECT_FALSE(m_pCell->IsDownFirst());
}

// Centring halves the room left over: (100 - 40) / 2 = 30 across and (50 - 20) / 2 = 15 down.
// Right and bottom take all of it, 60 and 30. An axis without a reference keeps the child's own
// coordinate, even when an alignment is set for it.
TEST_F(FormLayoutTest, ChildrenAlignInTheRoom) {
    struct Case {
        int horizontal, horizontalRef, vertical, verticalRef;
        POINT expected;
    };
    // A 40 by 20 child at (10, 5) in a room of 100 by 50.
    const Case cases[] = {
        {ALIGN_HORZ_LEFT, ALIGN_REF_FRAME, 0, 0, POINT{0, 5}},
        {ALIGN_HORZ_CENTRE, ALIGN_REF_FRAME, 0, 0, POINT{30, 5}},
        {ALIGN_HORZ_RIGHT, ALIGN_REF_FRAME, 0, 0, POINT{60, 5}},
        {0, 0, ALIGN_VERT_TOP, ALIGN_REF_FRAME, POINT{10, 0}},
        {0, 0, ALIGN_VERT_MIDDLE, ALIGN_REF_FRAME, POINT{10, 15}},
        {0, 0, ALIGN_VERT_BOTTOM, ALIGN_REF_FRAME, POINT{10, 30}},
        {ALIGN_HORZ_RIGHT, ALIGN_REF_NONE, ALIGN_VERT_BOTTOM, ALIGN_REF_NONE, POINT{10, 5}},  // kept
        {ALIGN_HORZ_RIGHT, ALIGN_REF_FRAME, ALIGN_VERT_BOTTOM, ALIGN_REF_FRAME, POINT{60, 30}},
    };
    InFormFr cell(m_pDC.get(), m_pCell, POINT{0, 0}, 0, nullptr);
    for (const Case& c : cases) {
        // Declared before its instance in the loop body, so the instance, which points at the box,
        // is destroyed first.
        AtRect box;
        box.SetSize(SIZE{40, 20});
        AtAlign align;
        align.Set(c.horizontal, c.horizontalRef, nullptr, c.vertical, c.verticalRef);
        box.SetAlign(align);
        InRepObj child(m_pDC.get(), &box, POINT{10, 5}, 0, nullptr);
        // The alignment is read from the child's layout object and the position is changed in the
        // instance. The answer is true even for the case that moves nothing, so it does not tell
        // whether the child moved.
        EXPECT_TRUE(cell.AlignChild(&child, SIZE{100, 50}));
        EXPECT_EQ(child.GetPosition().x, c.expected.x) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(child.GetPosition().y, c.expected.y) << c.horizontal << "/" << c.vertical;
    }
}

TEST_F(FormLayoutTest, HitsInsideAFrameButOutsideItsChildrenAnswerTheFrame) {
    const auto pPage = FormatPage();
    InFormFr* pCell = Cell(*pPage, 0);
    // The cell at (20, 30), its box at (10, 5) inside it.
    EXPECT_EQ(pPage->HitTest(POINT{35, 40}), pCell->GetChild(0));
    // The point is inside the cell, which ends at (120,80), but beyond its box, which ends at
    // (70,55).
    EXPECT_EQ(pPage->HitTest(POINT{100, 70}), pCell);
    EXPECT_EQ(pPage->HitTest(POINT{900, 700}), pPage.get());
    EXPECT_EQ(pPage->HitTest(POINT{1200, 10}), nullptr);
    EXPECT_TRUE(pPage->ContainsPoint(POINT{35, 40}));
    // This differs from the hit test: at the same point HitTest names the cell, while the cell's
    // own ContainsPoint answers no.
    EXPECT_FALSE(pCell->ContainsPoint(POINT{100, 70}));
}

TEST_F(FormLayoutTest, InsertedObjectsStackBelowTheDropPoint) {
    auto pPage = FormatPage();
    InFormFr* pCell = Cell(*pPage, 0);
    CObList objects;
    AtRect* pA = Box(30, 12);
    AtRect* pB = Box(30, 20);
    objects.AddTail(pA);
    objects.AddTail(pB);
    // The drop point less the grip inside the object gives the first corner: (50,30) less (5,10)
    // is (45,20). The second object starts at 20 + 12 + 1 = 33, so the order of the list decides
    // what lies above what.
    EXPECT_TRUE(pCell->InsertObjectsAt(m_pDC.get(), objects, POINT{50, 30}, SIZE{5, 10}));
    SIZE offset{};
    ASSERT_TRUE(m_pCell->GetChildOffset(pA, offset));
    EXPECT_EQ(offset.cx, 45);
    EXPECT_EQ(offset.cy, 20);
    ASSERT_TRUE(m_pCell->GetChildOffset(pB, offset));
    EXPECT_EQ(offset.cy, 33);  // below the first, one unit apart
    EXPECT_EQ(pB->GetParent(), m_pCell);
}

TEST_F(FormLayoutTest, DroppingMovesObjectsAndPatchesThePageOrReportsAStructuralChange) {
    // No instance exists yet, so the box from SetUp is reached through the layout: the head of the
    // entries is the first child added, wrapped in an AtFormObj.
    AtRect* pBox = static_cast<AtRect*>(static_cast<AtFormObj*>(m_pCell->GetEntries().GetHead())->GetObject());
    AtRect* pOther = Box(10, 10);
    // A second child is needed to see the drawing order change: with the box alone, its index
    // would be 0 before and after the move.
    m_pCell->AddChild(pOther, SIZE{60, 5});
    auto pPage = FormatPage();
    InFormFr* pCell = Cell(*pPage, 0);
    ASSERT_EQ(pCell->GetChild(0)->GetLayoutObject(), pBox);

    // Inside the same form: the box moves by (30, 10) and its instance with
    // it, drawn last.
    CObList moved;
    moved.AddTail(pBox);
    SIZE delta{};
    // The new corner is (45,20) less the grip (5,5), which is (40,15); less the old corner (10,5)
    // that leaves a delta of (30,10). False means the page can be patched with this delta instead
    // of being formatted again.
    EXPECT_FALSE(pCell->DropObjects(moved, POINT{45, 20}, SIZE{5, 5}, POINT{10, 5}, delta));
    EXPECT_EQ(delta.cx, 30);
    EXPECT_EQ(delta.cy, 10);
    SIZE offset{};
    ASSERT_TRUE(m_pCell->GetChildOffset(pBox, offset));
    EXPECT_EQ(offset.cx, 40);
    EXPECT_EQ(offset.cy, 15);
    // The delta is applied to the instance once, taking x from 10 to 40. The box also moves behind
    // the other child in the list, from index 0 to 1.
    InFormFr::ShiftMovedInstances(*pPage, moved, delta);
    EXPECT_EQ(pCell->GetChild(1)->GetLayoutObject(), pBox);
    EXPECT_EQ(pCell->GetChild(1)->GetPosition().x, 40);

    // Into the page's form: a structural change; the page frame owns it now.
    EXPECT_TRUE(pPage->DropObjects(moved, POINT{500, 500}, SIZE{0, 0}, POINT{40, 15}, delta));
    EXPECT_EQ(pBox->GetParent(), &m_page);
    EXPECT_FALSE(m_pCell->GetChildOffset(pBox, offset));
    ASSERT_TRUE(m_page.GetChildOffset(pBox, offset));
    EXPECT_EQ(offset.cx, 40 + 460);

    // An object its parent does not hold is left where it is.
    AtRect stray;
    CObList strays;
    strays.AddTail(&stray);
    AtFormFr elsewhere(SIZE{10, 10});
    // The stray names this frame as its parent, but the frame was never given it as a child.
    stray.SetParent(&elsewhere);
    EXPECT_TRUE(pPage->DropObjects(strays, POINT{0, 0}, SIZE{0, 0}, POINT{0, 0}, delta));
    EXPECT_FALSE(m_page.GetChildOffset(&stray, offset));
    // The other frame is declared later and so destroyed first; clearing the parent keeps the
    // stray from pointing at a destroyed frame when its own turn comes.
    stray.SetParent(nullptr);
}

// The selection as a list of (object, key) picks.
class PickList : public IInstanceSelection {
public:
    // A pick of an object as a whole has no row. It is stored with the key DWORD(-1), so that it
    // cannot be taken for a pick of row 0.
    void AddObject(AtRepObj* pObject) override { picks.push_back({pObject, DWORD(-1)}); }
    void AddInstance(AtRepObj* pObject, DWORD dwKey) override { picks.push_back({pObject, dwKey}); }
    bool IsEmpty() const override { return picks.empty(); }
    void MarkRowSelection() override {}
    std::vector<std::pair<AtRepObj*, DWORD>> picks;
};

TEST_F(FormLayoutTest, AClickSelectsTheChildUnderItElseTheFrame) {
    const auto pPage = FormatPage();
    InFormFr* pCell = Cell(*pPage, 0);
    PickList selection;
    // Nothing clears the selection between clicks, so the picks add up: the box, then the cell,
    // and none for the point beyond the page's width of 1000.
    EXPECT_TRUE(pPage->OnLButtonDown(selection, POINT{35, 40}));   // on the box
    EXPECT_TRUE(pPage->OnLButtonDown(selection, POINT{100, 70}));  // in the cell beside it
    EXPECT_FALSE(pPage->OnLButtonDown(selection, POINT{2000, 70}));
    ASSERT_EQ(selection.picks.size(), 2u);
    EXPECT_EQ(selection.picks[0].first, pCell->GetChild(0)->GetLayoutObject());
    EXPECT_EQ(selection.picks[1].first, m_pCell);

    // A band across the cell's edge picks the cell; one inside it, the box
    // it crosses.
    PickList band;
    // The band starts outside the cell, whose corner is (20,30), and ends inside it. The cell
    // itself is picked, and the box is not, although the band covers part of it too.
    EXPECT_TRUE(pPage->OnSelect(band, RECT{0, 0, 60, 60}));
    ASSERT_EQ(band.picks.size(), 1u);
    EXPECT_EQ(band.picks[0].first, m_pCell);
    PickList inner;
    // This band lies wholly within the cell and reaches past (30,35), the corner of the box, so
    // the search goes on to the children.
    EXPECT_TRUE(pPage->OnSelect(inner, RECT{25, 32, 45, 40}));
    ASSERT_EQ(inner.picks.size(), 1u);
    EXPECT_EQ(inner.picks[0].first, pCell->GetChild(0)->GetLayoutObject());
}

TEST_F(FormLayoutTest, SpacersAreNeverFoundOrHit) {
    auto pPage = NewPage();
    AtRect column;
    // The spacer gets the same object and key that the searches below ask for, so only its being a
    // spacer can explain that they find nothing.
    auto* pSpacer = new InSpacer(&column, POINT{10, 10}, 200, 4, pPage.get());
    pPage->AddChild(pSpacer);
    EXPECT_EQ(pSpacer->GetHeight(), 0);
    EXPECT_EQ(pSpacer->GetBorder(), nullptr);
    EXPECT_EQ(pPage->FindInstance(&column, 4), nullptr);
    std::vector<InRepObj*> found;
    pPage->CollectInstancesOf(&column, found);
    EXPECT_TRUE(found.empty());
    // The point is on the spacer's own line, y 10 and x between 10 and 210, yet the page behind it
    // answers.
    EXPECT_EQ(pPage->HitTest(POINT{20, 10}), pPage.get());
}

// The number down is counted from 0 and shown from 1, so 11 gives 12. 65535, the highest WORD,
// gives 65536: the one must be added in a wider type, or the text would wrap to 0. Panel 0 across
// adds no letter.
TEST(PageText, PanelsAcrossGetLetters) {
    struct Case {
        WORD down, across;
        const char* text;
    };
    const Case cases[] = {{0, 0, "1"},   {0, 1, "1b"},  {0, 25, "1z"},  {0, 26, "1a"},
                          {0, 27, "1bb"}, {0, 52, "1ca"}, {11, 0, "12"}, {65535, 2, "65536c"}};
    for (const Case& c : cases) {
        CString text;
        InRepFr::FormatPageNumber(text, c.down, c.across);
        EXPECT_EQ(text, c.text) << c.down << "/" << c.across;
    }
}

// ---- a page: its stored form and its look ----

TEST_F(FormLayoutTest, APageRoundTripsAfterItsLayoutByteForByte) {
    BindRows(10);
    m_pCell->SetGroupBinding(1, nullptr);
    // Four cells for ten rows, so the stored page has a pending continuation at row 4 as well as
    // its keys 0 to 3.
    m_pCell->SetRepeat(2, 2, FALSE);
    InRepFr page(m_pDC.get(), &m_page, POINT{0, 0}, 0);
    page.SetPageNumbers(3, 27);
    m_page.LayOutChildren(m_pDC.get(), &page, FORM_PAGE_FIRST, nullptr);
    ASSERT_EQ(page.GetChildCount(), 4);
    // From here on there is no query to ask, so the keys and the continuation checked after
    // loading can only come from the stored page.
    m_page.GetQueryMediator()->DeleteQuery();

    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&m_page);
        ar.WriteObject(&page);
    });
    AtFormFr* pLayout = nullptr;
    InRepFr* pRead = nullptr;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        // Objects must be read in the order they were written, the layout before the page laid out
        // from it.
        pLayout = ReadTypedObject<AtFormFr>(ar);
        pRead = ReadTypedObject<InRepFr>(ar);
    });
    // The layout is declared first so that the page, which was formatted from it, is destroyed
    // before it.
    std::unique_ptr<AtFormFr> layout(pLayout);
    std::unique_ptr<InRepFr> read(pRead);
    ASSERT_NE(read, nullptr);
    WORD wDown = 0, wAcross = 0;
    read->GetPageNumbers(wDown, wAcross);
    EXPECT_EQ(wDown, 3);
    EXPECT_EQ(wAcross, 27);
    CString text;
    read->GetPageText(text);
    // Number 3 down is shown as 4, and 27 across as bb.
    EXPECT_EQ(text, "4bb");
    ASSERT_EQ(read->GetChildCount(), 4);
    EXPECT_EQ(Keys(*read), (std::vector<DWORD>{0, 1, 2, 3}));
    InFormFr* pHead = Cell(*read, 0);
    ASSERT_NE(pHead, nullptr);
    // Parents are checked at both levels, page to cell and cell to box, because a loaded tree must
    // be linked upwards as well as downwards.
    EXPECT_EQ(pHead->GetParent(), read.get());
    EXPECT_TRUE(pHead->IsContinuationPending());
    EXPECT_EQ(pHead->GetContinuationKey(), 4u);
    EXPECT_EQ(pHead->GetChild(0)->GetParent(), pHead);
    DWORD dwHighest = 0;
    // The highest key is that of the cells present, 3, and not the pending row 4.
    EXPECT_TRUE(read->GetHighestKey(dwHighest));
    EXPECT_EQ(dwHighest, 3u);

    const zeltest::Bytes again = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(layout.get());
        ar.WriteObject(read.get());
    });
    // Storing the loaded pair again must give equal bytes, which also catches stored fields that
    // the checks above do not name.
    EXPECT_EQ(again, bytes);
}

// A box with a border and a pattern, for the page's layout to own.
AtRect* Filled(int cx, int cy, int nLineStyle, COLORREF line, int nPattern, COLORREF foreground,
               COLORREF background = RGB(0xFF, 0xFF, 0xFF)) {
    return insttest::Rect(cx, cy, nLineStyle, line, nPattern, foreground, background).release();
}

class FormDrawingTest : public insttest::DrawingTest {};

// A page with a header band, a grid of cells whose boxes stick out of the
// cells (clipped at each cell's client edge) and a box aligned to the
// page's lower-right corner.
TEST_F(FormDrawingTest, AFormPageDrawsItsCellsClippedToThem) {
    InstallInstanceServices();
    FormServices services;
    // The border is changed before the first frame is built, so no frame here is made under the
    // plain default.
    services.border.SetAll(3, RGB(0, 0, 0x80));
    auto pDC = insttest::TenthMmImage(340, 230, 100);
    AtFormFr page(SIZE{880, 600});
    page.AddChild(Filled(840, 60, 7, RGB(0, 0x60, 0), 1, RGB(0xD0, 0xF0, 0xD0)), SIZE{20, 20});
    auto* pCell = new AtFormFr(SIZE{200, 120});
    AtPattrn cellPattern;
    cellPattern.Set(5, RGB(0xC0, 0xC0, 0xE0), RGB(0xFF, 0xFF, 0xFF));
    pCell->SetPattern(cellPattern);
    pCell->AddChild(Filled(120, 50, 1, RGB(0xC0, 0, 0), 1, RGB(0xFF, 0xE0, 0x80)), SIZE{20, 20});
    // At (140,80) with a size of 100 by 60 this box would reach (240,140) in a cell of 200 by 120.
    // The 40 units to the right and 20 below are what the clipping has to cut off.
    pCell->AddChild(Filled(100, 60, 10, RGB(0, 0, 0), 11, RGB(0x60, 0x60, 0xC0)), SIZE{140, 80});
    pCell->SetRepeat(3, 2, FALSE);
    page.AddChild(pCell, SIZE{60, 120});
    AtRect* pCorner = Filled(150, 80, 8, RGB(0x80, 0, 0x80), 2, 0, RGB(0xF0, 0xE0, 0xF0));
    AtAlign align;
    align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_FRAME, nullptr, ALIGN_VERT_BOTTOM, ALIGN_REF_FRAME);
    pCorner->SetAlign(align);
    // The offset given here is only a start: the alignment puts the corner at 880 - 150 = 730 and
    // 600 - 80 = 520.
    page.AddChild(pCorner, SIZE{0, 0});

    InRepFr instance(pDC.get(), &page, POINT{0, 0}, 0);
    page.LayOutChildren(pDC.get(), &instance, FORM_PAGE_FIRST, nullptr);
    ASSERT_EQ(instance.GetChildCount(), 8);  // the band, six cells, the corner box
    EXPECT_TRUE(instance.Draw(pDC.get()));
    gditest::ExpectMatchesGolden(*pDC, "form-page", 0, 0);
}

// ---- the record navigator of screen layout ----

struct NavigatorLog {
    // The log is kept outside the navigator, so that a test can still count a deletion once the
    // navigator is gone.
    std::vector<DWORD> rows;
    std::vector<POINT> moves;
    int made = 0;
    int deleted = 0;
};

class FakeNavigator : public IFormController {
public:
    explicit FakeNavigator(NavigatorLog& log) : m_log(log) { ++m_log.made; }
    ~FakeNavigator() override { ++m_log.deleted; }
    // Until the first SetRow there is no current row: the answer is FALSE and the caller's
    // variable stays as it was.
    BOOL GetCurrentRow(DWORD& rdwRow) override {
        if (!bHasRow) return FALSE;
        rdwRow = dwCurrent;
        return TRUE;
    }
    void SetRow(DWORD dwRow) override {
        m_log.rows.push_back(dwRow);
        dwCurrent = dwRow;
        bHasRow = TRUE;
    }
    // Asking does not clear the flag; that takes a separate ClearRestart, so a test can see
    // whether formatting really made that call.
    BOOL IsRestartPending() override { return bRestart; }
    void ClearRestart() override { bRestart = FALSE; }
    BOOL IsDetached() override { return FALSE; }
    void Attach(AtFormFr&) override {}
    BOOL HasWindow() override { return TRUE; }
    void MoveWindowTo(const POINT& corner) override { m_log.moves.push_back(corner); }
    void SerializeState(MFCArchive&) override {}
    DWORD dwCurrent = 0;
    BOOL bHasRow = FALSE;
    BOOL bRestart = FALSE;

private:
    NavigatorLog& m_log;
};

class FakeNavigatorFactory : public IFormControllerFactory {
public:
    // The form frame takes the navigator over and deletes it, as the page-layout test counts. All
    // navigators of one factory write to its one log.
    IFormController* CreateFormController(AtFormFr&) override { return new FakeNavigator(log); }
    NavigatorLog log;
};

// The report frame at the root, in screen or page layout, with its view.
class ScreenReport : public AtFormFr, public IReportRoot, public IReportViewState {
public:
    BOOL IsScreenLayout() override { return bScreen; }
    // One object plays the frame, the root and the view, so switching bScreen is enough to change
    // the layout mode that the forms below it see.
    IReportViewState* GetReportView() override { return this; }
    AtRepObj* FindNamedObject(const CString&) override { return nullptr; }
    void AddObjectName(const CString&, AtRepObj*) override {}
    void RemoveObjectName(const CString&, AtRepObj*) override {}
    BOOL IsExcludedByPagePosition(WORD, WORD) override { return FALSE; }
    BOOL IsPageBand(const AtRepObj*) override { return FALSE; }
    BOOL IsShowingGuides() override { return FALSE; }
    BOOL IsPrinting() override { return FALSE; }
    BOOL bScreen = TRUE;
};

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_pDC = CDC::CreateScreenInformation();
        m_report.SetSize(SIZE{1000, 800});
        // Three levels are needed: the report at the root, a body of the same size that holds the
        // query, and within it the form that shows one row at a time.
        m_pBody = new AtFormFr(SIZE{1000, 800});
        m_report.AddChild(m_pBody, SIZE{0, 0});
        m_pForm = new AtFormFr(SIZE{300, 100});
        m_pForm->AddChild(Box(40, 20), SIZE{0, 0});
        m_pBody->AddChild(m_pForm, SIZE{10, 10});
        m_pBody->BindQuery(QueryWithRows(6));
        m_pForm->SetGroupBinding(1, nullptr);
    }
    void TearDown() override { m_pBody->GetQueryMediator()->DeleteQuery(); }
    // The body formatted again from its previous instance (the same page:
    // its children get the mode and their previous instances).
    std::unique_ptr<InFormFr> Format(int nMode = FORM_PAGE_FIRST, InFormFr* pPrevious = nullptr) {
        // The body is formatted on its own, without an instance of the report frame. The layout
        // still reaches the report through the body's parent in the layout tree.
        auto pBody = std::make_unique<InFormFr>(m_pDC.get(), m_pBody, POINT{0, 0}, 0, nullptr);
        m_pBody->LayOutChildren(m_pDC.get(), pBody.get(), nMode, pPrevious);
        return pBody;
    }
    // There is no check for null, so call it only after a Format in screen layout has made the
    // navigator. The cast holds because the fixture's factory makes nothing but FakeNavigator.
    FakeNavigator& Navigator() { return *static_cast<FakeNavigator*>(m_pForm->FindFormController()); }

    FormServices m_services;
    // Declared before the report, so it is destroyed after it: a navigator deleted along with the
    // report's frames still finds the log it counts in.
    FakeNavigatorFactory m_factory;
    ZelServiceScope<IFormControllerFactory> m_factoryScope{&m_factory};
    std::unique_ptr<CDC> m_pDC;
    ScreenReport m_report;
    AtFormFr* m_pBody = nullptr;
    AtFormFr* m_pForm = nullptr;
};

TEST_F(NavigatorTest, ADataBoundFormInScreenLayoutGetsANavigatorThatFollowsItsRow) {
    ASSERT_TRUE(m_pForm->NeedsFormController());
    EXPECT_FALSE(m_pBody->NeedsFormController());  // not data-bound
    const auto pBody = Format();
    ASSERT_EQ(pBody->GetChildCount(), 1);
    auto* pForm = dynamic_cast<InFormFr*>(pBody->GetChild(0));
    ASSERT_NE(pForm, nullptr);
    EXPECT_TRUE(pForm->HasNavigator());
    EXPECT_EQ(m_factory.log.made, 1);
    // A new navigator has no row of its own, so formatting gives it row 0, and does so once.
    EXPECT_EQ(m_factory.log.rows, (std::vector<DWORD>{0}));
    // Screen layout gives no continuation: the navigator steps the rows.
    EXPECT_FALSE(pForm->IsContinuationPending());

    // The same page again shows the row the user moved to.
    Navigator().dwCurrent = 4;
    const auto pAgain = Format(FORM_PAGE_SAME, pBody.get());
    EXPECT_EQ(pAgain->GetChild(0)->GetKey(), 4u);
    // The second formatting reuses the navigator, so its row survives from one page instance to
    // the next.
    EXPECT_EQ(m_factory.log.made, 1);

    // Drawing puts the navigator window at the form's lower-right corner.
    pAgain->Draw(m_pDC.get());
    EXPECT_EQ(m_factory.log.moves.size(), 1u);

    // A form in a repeating frame has none.
    m_pBody->SetRepeat(2, 1, FALSE);
    EXPECT_FALSE(m_pForm->NeedsFormController());
}

TEST_F(NavigatorTest, ARestartIsTakenOnceAndFormatsAfreshAtTheNavigatorsRow) {
    const auto pFirst = Format();
    Navigator().dwCurrent = 3;
    Navigator().bRestart = TRUE;
    const auto pBody = Format(FORM_PAGE_SAME, pFirst.get());
    // The flag is cleared by formatting, not by the test, so a further formatting would not
    // restart again.
    EXPECT_FALSE(Navigator().bRestart);
    auto* pForm = dynamic_cast<InFormFr*>(pBody->GetChild(0));
    // A fresh start still begins at the navigator's row 3, not at row 0.
    EXPECT_EQ(pForm->GetKey(), 3u);
    EXPECT_TRUE(pForm->HasNavigator());
}

TEST_F(NavigatorTest, PageLayoutDropsTheNavigator) {
    // The page instance is dropped at once, yet the next line finds the navigator: it belongs to
    // the layout frame, not to the instance.
    Format();
    ASSERT_NE(m_pForm->FindFormController(), nullptr);
    m_report.bScreen = FALSE;
    // Formatting is what removes the navigator; switching the mode above does not touch it.
    const auto pBody = Format();
    EXPECT_EQ(m_pForm->FindFormController(), nullptr);
    EXPECT_EQ(m_factory.log.deleted, 1);
    // Page layout continues the rows on the next page instead.
    EXPECT_TRUE(dynamic_cast<InFormFr*>(pBody->GetChild(0))->IsContinuationPending());
}

TEST_F(NavigatorTest, TheReportBodysGroupBindingIsTheReportFrames) {
    m_pBody->SetGroupBinding(2, nullptr);
    // A binding set on the body is stored in the report frame. The body's own mode stays 0, so
    // GetGroupMode reads the frame itself, while GetGroupBinding on the body answers with the
    // report's 2.
    EXPECT_EQ(m_report.GetGroupMode(), 2);
    EXPECT_EQ(m_pBody->GetGroupMode(), 0);
    AtQCol* pColumn = nullptr;
    EXPECT_EQ(m_pBody->GetGroupBinding(pColumn), 2);
}

TEST_F(NavigatorTest, WithoutTheDialogControlsAScreenFormIsNotBuilt) {
    // The inner scope puts no factory in place of the fixture's one while this test runs.
    ZelServiceScope<IFormControllerFactory> none(nullptr);
    // A data-bound form in screen layout needs a navigator to step through its rows, so formatting
    // throws instead of giving a form stuck on one row. TearDown still deletes the query
    // afterwards.
    EXPECT_ANY_THROW(Format());
}

}  // namespace
