// List instances without a database: the keep rules at the end of a page,
// a list that holds only its header object, a column-title band that
// belongs to no list, rows split between panels, the stored form of the
// bands, cells and titles following a column move, and the selection
// zones.
#include "output/instances/InListFr.h"
#include "output/instances/InListFrLayout.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/RecordedSelection.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/TextFrameServices.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

#include "ArchiveMode.h"
#include "Cloning.h"
#include "GdiDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ListServices : public ReportLayoutServices {
public:
    ListServices() : m_scope(this) {}
    const AtBorder& GetDefaultFormBorder() override { return border; }
    const AtPattrn& GetDefaultFormPattern() override { return pattern; }
    const AtBorder& GetDefaultListBorder() override { return border; }
    const AtPattrn& GetDefaultListPattern() override { return pattern; }
    AtBorder border;
    AtPattrn pattern;

private:
    ReportLayoutServicesScope m_scope;
};

class ListInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_pDC = CDC::CreateScreenInformation();
    }
    std::unique_ptr<InListFr> NewInstance() {
        return std::make_unique<InListFr>(m_pDC.get(), &m_list, POINT{0, 0}, 0, nullptr);
    }
    // Bands of the kinds named by the letters: H header, R row, F footer.
    void Fill(InListFr& instance, const std::string& kinds) {
        int y = 0;
        for (char c : kinds) {
            if (c == 'R')
                instance.AddBand(new RowInst(static_cast<DWORD>(y), y, 0));
            else
                instance.AddBand(new HFInst(nullptr, y, c == 'H' ? 1 : 0, 1, 0));
            y += 10;
        }
    }
    static std::string Kinds(const InListFr& instance) {
        std::string kinds;
        for (size_t n = 0; n < instance.GetBandCount(); ++n) {
            const ListInst* pBand = instance.GetBand(n);
            kinds += pBand->IsRow() ? 'R' : static_cast<const HFInst*>(pBand)->IsHeader() ? 'H' : 'F';
        }
        return kinds;
    }

    ListServices m_services;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<CDC> m_pDC;
    AtListFr m_list{SIZE{1000, 800}};
};

TEST_F(ListInstanceTest, KeepRulesMoveBandsToTheNextPage) {
    struct Case {
        const char* page;
        const char* afterKeepWithNext;
        const char* afterKeepTogether;  // a footer did not fit after the page
    };
    const Case cases[] = {
        {"HRRHH", "HRR", "HRR"},   // headers go together
        {"HRR", "HRR", "HR"},      // row after a row: the last row goes
        {"HRRF", "HRRF", "HR"},    // row then footer: both go
        {"HRFF", "HRFF", "H"},     // footers after a row: the row goes with them
        {"HRFR", "HRFR", "HRF"},   // footer then row: the row goes
        {"HH", "HH", "HH"},        // never the whole page
        {"R", "R", "R"},
    };
    for (const Case& c : cases) {
        auto pWithNext = NewInstance();
        Fill(*pWithNext, c.page);
        pWithNext->DropTrailingHeaders();
        EXPECT_EQ(Kinds(*pWithNext), c.afterKeepWithNext) << c.page;
        auto pTogether = NewInstance();
        Fill(*pTogether, c.page);
        pTogether->DropOrphanBands();
        EXPECT_EQ(Kinds(*pTogether), c.afterKeepTogether) << c.page;
    }
}

TEST_F(ListInstanceTest, AListWithoutColumnsBandsOrFooterHoldsOnlyItsHeader) {
    m_list.CreateHeaderBand();
    m_list.GetHeaderObject()->AddChild(new AtRect, SIZE{0, 0});
    std::unique_ptr<InRepObj> pInstance(m_list.FormatListInstance(m_pDC.get(), POINT{0, 0}, 0, nullptr, 0, nullptr));
    auto* pList = dynamic_cast<InListFr*>(pInstance.get());
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pList->GetHeaderBand(), nullptr);
    EXPECT_EQ(pList->GetHeaderBand()->GetLayoutObject(), m_list.GetHeaderObject());
    EXPECT_EQ(pList->GetTitleBand(), nullptr);
    EXPECT_EQ(pList->GetBandCount(), 0u);
}

TEST_F(ListInstanceTest, ATitleBandOutsideAListGivesNoInstanceAndDropsItsTitles) {
    AtFormFr form(SIZE{500, 500});
    auto* pBand = new AtColumnTitles(TRUE);
    form.AddChild(pBand, SIZE{0, 0});
    // A column of the list lends the band a title (not the list's band).
    AtDetail* pColumn = m_list.AddColumn(new AtRect, nullptr);
    m_list.GetTitleBand()->SyncWithColumns(m_list, 0, 0);
    ASSERT_EQ(m_list.GetTitleBand()->GetTitles().GetCount(), 1);
    (void)pColumn;
    DWORD dwRow = 0;
    EXPECT_EQ(pBand->CreateInstance(m_pDC.get(), SIZE{0, 0}, &dwRow, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(pBand->GetTitles().IsEmpty());
}

TEST_F(ListInstanceTest, AColumnSizedToItsContentWidensToItsOneLineTitle) {
    auto* pText = new AtTextFr(SIZE{10, 40}, CString("x"));
    pText->SetFont(m_text.font);
    AtDetail* pColumn = m_list.AddColumn(pText, nullptr);
    pText->SetHorizontalMode(SIZE_MODE_CONTENT);
    pText->SetWidthOnly(10);
    pColumn->SetNameAndFixed("A rather long column title", TRUE);
    m_list.PrepareForPage(m_pDC.get(), 0, 0);
    AtTitleFr* pTitle = m_list.GetTitleBand()->FindTitleEntry(pColumn);
    ASSERT_NE(pTitle, nullptr);
    SIZE extent{0, 0};
    pTitle->GetExtent(m_pDC.get(), 0, TRUE, FALSE, extent);
    EXPECT_GT(extent.cx, 10);
    EXPECT_EQ(pText->GetWidth(), extent.cx);
    // A next page down keeps the width as it is.
    pText->SetWidthOnly(10);
    m_list.PrepareForPage(m_pDC.get(), 1, 0);
    EXPECT_EQ(pText->GetWidth(), 10);
}

// Laying out the titles leaves each column's size mode as it was: a column
// sized to its values keeps measuring them on later pages.
TEST_F(ListInstanceTest, TitlesLaidOutLeaveTheirColumnsSizeModes) {
    auto* pContent = new AtTextFr(SIZE{10, 40}, CString("x"));
    pContent->SetFont(m_text.font);
    AtDetail* pContentColumn = m_list.AddColumn(pContent, nullptr);
    pContent->SetHorizontalMode(SIZE_MODE_CONTENT);
    pContent->SetWidthOnly(30);
    auto* pFixed = new AtTextFr(SIZE{70, 40}, CString("y"));
    pFixed->SetFont(m_text.font);
    AtDetail* pFixedColumn = m_list.AddColumn(pFixed, nullptr);
    pFixed->SetWidth(70);
    std::unique_ptr<InRepObj> pInstance(m_list.FormatListInstance(m_pDC.get(), POINT{0, 0}, 0, nullptr, 1, nullptr));
    ASSERT_NE(pInstance, nullptr);
    AtTitleFr* pContentTitle = m_list.GetTitleBand()->FindTitleEntry(pContentColumn);
    AtTitleFr* pFixedTitle = m_list.GetTitleBand()->FindTitleEntry(pFixedColumn);
    ASSERT_NE(pContentTitle, nullptr);
    ASSERT_NE(pFixedTitle, nullptr);
    EXPECT_EQ(pContent->GetHorizontalMode(), SIZE_MODE_CONTENT);
    EXPECT_EQ(pContent->GetWidth(), 30);
    EXPECT_EQ(pContentTitle->GetWidth(), 30);
    EXPECT_EQ(pFixed->GetHorizontalMode(), SIZE_MODE_FIXED);
    EXPECT_EQ(pFixed->GetWidth(), 70);
    EXPECT_EQ(pFixedTitle->GetWidth(), 70);
}

// A row of placeholder cells 100 wide from x 0, one per column body.
RowInst* RowOf(const std::vector<AtRepObj*>& bodies, InRepObj* pList, DWORD dwKey = 0, int nTop = 0) {
    auto* pRow = new RowInst(dwKey, nTop, 0);
    int x = 0;
    for (AtRepObj* pBody : bodies) {
        auto* pCell = new InSpacer(pBody, POINT{x, nTop}, 100, dwKey, pList);
        pCell->SetSize(SIZE{100, 40});
        pRow->AddCell(pCell);
        x += 100;
    }
    pRow->AlignCells();
    return pRow;
}

std::vector<const AtRepObj*> BodiesOf(const RowInst& row) {
    std::vector<const AtRepObj*> bodies;
    for (const InRepObj* pCell : row.GetCells()) bodies.push_back(pCell->GetLayoutObject());
    return bodies;
}

std::vector<int> XsOf(const RowInst& row) {
    std::vector<int> xs;
    for (const InRepObj* pCell : row.GetCells()) xs.push_back(pCell->GetPosition().x);
    return xs;
}

TEST_F(ListInstanceTest, RowsSplitAfterTheLastCellLeftOfThePanelEdge) {
    AtRect a, b, c;
    auto pList = NewInstance();
    std::unique_ptr<RowInst> pRow(RowOf({&a, &b, &c}, pList.get()));
    struct Case {
        int x;
        BOOL bFound;
        int nIndex;
    };
    // Cell 0 always stays; x beyond the last cell finds none.
    for (const Case& c : {Case{50, TRUE, 0}, Case{150, TRUE, 0}, Case{200, TRUE, 1}, Case{299, TRUE, 1},
                          Case{300, FALSE, 2}, Case{1000, FALSE, 2}}) {
        int nIndex = -1;
        EXPECT_EQ(pRow->FindSplitCell(c.x, nIndex), c.bFound) << c.x;
        EXPECT_EQ(nIndex, c.nIndex) << c.x;
    }
    std::vector<std::unique_ptr<ListInst>> carryOver;
    pRow->SplitAt(carryOver, 0);
    HFInst group(nullptr, 40, 1, 2, 0);
    group.SplitAt(carryOver, 0);
    ASSERT_EQ(carryOver.size(), 2u);
    EXPECT_EQ(BodiesOf(*pRow), (std::vector<const AtRepObj*>{&a}));
    auto* pRest = dynamic_cast<RowInst*>(carryOver[0].get());
    ASSERT_NE(pRest, nullptr);
    EXPECT_EQ(BodiesOf(*pRest), (std::vector<const AtRepObj*>{&b, &c}));
    EXPECT_EQ(pRest->GetHeight(), pRow->GetHeight());
    // A group band leaves a placeholder, so that both lists stay parallel.
    auto* pPlaceholder = dynamic_cast<HFInst*>(carryOver[1].get());
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_EQ(pPlaceholder->GetBand(), nullptr);
    EXPECT_EQ(pPlaceholder->GetLevel(), 2);

    // The next panel's copy of the rest starts after the left frame line
    // (the list's frame lines are on), in the new list.
    auto pNext = NewInstance();
    size_t nPosition = 0;
    std::unique_ptr<ListInst> pCopy(pRow->CloneForPanel(m_pDC.get(), *pNext, carryOver, nPosition));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(nPosition, 1u);
    auto& copy = static_cast<RowInst&>(*pCopy);
    const int nGap = pNext->GetLineGap();
    EXPECT_GT(nGap, 0);
    EXPECT_EQ(XsOf(copy), (std::vector<int>{nGap, 100 + nGap}));
    EXPECT_EQ(copy.GetCells().front()->GetParent(), pNext.get());
    EXPECT_EQ(XsOf(*pRest), (std::vector<int>{100, 200}));  // the carry-over itself stays
}

// Tops, gaps and heights beyond 16 bits, keys, kinds and levels read back.
TEST_F(ListInstanceTest, BandsAndTheirListReadBackWithTheirValues) {
    AtRect a, b;
    m_list.AddColumn(new AtRect, nullptr);
    auto pList = NewInstance();
    pList->SetFirstColumn(m_list.GetColumnAt(0));
    pList->AddBand(new HFInst(nullptr, 70000, 1, 3, 40000));
    pList->AddBand(RowOf({&a, &b}, pList.get(), 123456, 140000));
    std::unique_ptr<InListFr> pCopy(CloneAs(pList.get(), ZEL_ARCHIVE_COPY_SHARED_REFS));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetBandCount(), 2u);
    auto* pGroup = dynamic_cast<HFInst*>(pCopy->GetBand(0));
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->GetTop(), 70000);
    EXPECT_EQ(pGroup->GetGap(), 40000);
    EXPECT_EQ(pGroup->GetKind(), 1);
    EXPECT_EQ(pGroup->GetLevel(), 3);
    auto* pRow = dynamic_cast<RowInst*>(pCopy->GetBand(1));
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->GetTop(), 140000);
    EXPECT_EQ(pRow->GetKey(), 123456u);
    EXPECT_EQ(pRow->GetHeight(), 40);
    EXPECT_EQ(BodiesOf(*pRow), (std::vector<const AtRepObj*>{&a, &b}));
    EXPECT_EQ(pRow->GetCells()[1]->GetPosition().y, 140000);
    EXPECT_EQ(pRow->GetCells()[0]->GetParent(), pCopy.get());
    EXPECT_EQ(pCopy->GetFirstColumn(), m_list.GetColumnAt(0));
    EXPECT_EQ(pCopy->GetLayoutObject(), &m_list);
}

// Moving columns in place: the cells of the moved block go before the
// target and are laid out again; the titles follow the same move.
TEST_F(ListInstanceTest, CellsAndTitlesFollowAColumnMove) {
    m_list.CopyGridLine(CLine());
    std::vector<AtDetail*> columns;
    std::vector<AtRepObj*> bodies;
    for (int n = 0; n < 4; ++n) {
        bodies.push_back(new AtRect);
        columns.push_back(m_list.AddColumn(bodies.back(), nullptr));
    }
    AtRepObj *a = bodies[0], *b = bodies[1], *c = bodies[2], *d = bodies[3];
    struct Case {
        std::vector<int> moved;
        int nTarget;  // -1: to the end
        BOOL bRight;
        std::vector<const AtRepObj*> order;
    };
    const Case cases[] = {
        {{1}, 3, TRUE, {a, c, b, d}},
        {{0, 1}, -1, TRUE, {c, d, a, b}},
        {{3}, 1, FALSE, {a, d, b, c}},
        {{2, 3}, 0, FALSE, {c, d, a, b}},
    };
    for (const Case& t : cases) {
        auto pList = NewInstance();
        auto* pRow = RowOf(bodies, pList.get());
        pList->AddBand(pRow);
        std::vector<AtDetail*> moved;
        for (int n : t.moved) moved.push_back(columns[static_cast<size_t>(n)]);
        AtDetail* pTarget = t.nTarget < 0 ? nullptr : columns[static_cast<size_t>(t.nTarget)];
        pList->ApplyColumnMove(moved, pTarget, t.bRight, nullptr, nullptr);
        EXPECT_EQ(BodiesOf(*pRow), t.order) << t.moved.front() << " to " << t.nTarget;
        EXPECT_EQ(XsOf(*pRow), (std::vector<int>{0, 100, 200, 300})) << t.moved.front() << " to " << t.nTarget;
    }

    // The titles: one title instance per column, 80 wide from x 10.
    AtColumnTitles& band = *m_list.GetTitleBand();
    band.SyncWithColumns(m_list, 0, 0);
    auto pList = NewInstance();
    auto* pTitles = new InColumnTitles(m_pDC.get(), &band, POINT{0, 0}, 0, pList.get());
    for (int n = 0; n < 4; ++n) {
        auto* pTitle = new InSpacer(band.GetTitleAt(n), POINT{10 + 80 * n, 0}, 80, 0, pTitles);
        pTitle->SetSize(SIZE{80, 30 + 10 * n});
        pTitles->AddChild(pTitle);
    }
    pList->SetTitleBand(pTitles);
    EXPECT_EQ(pTitles->FindOwningList(), pList.get());
    EXPECT_EQ(pTitles->GetTitleForColumn(0), nullptr);
    EXPECT_EQ(pTitles->GetTitleForColumn(5), nullptr);
    EXPECT_EQ(pTitles->GetTitleForColumn(2)->GetLayoutObject(), band.GetTitleAt(1));
    pList->ApplyColumnMove({columns[0]}, columns[3], TRUE, nullptr, nullptr);
    std::vector<AtTitledEntry*> titled;
    std::vector<int> xs;
    for (int n = 0; n < pTitles->GetChildCount(); ++n) {
        titled.push_back(static_cast<AtTitleFr*>(pTitles->GetChild(n)->GetLayoutObject())->GetTitledEntry());
        xs.push_back(pTitles->GetChild(n)->GetPosition().x);
    }
    EXPECT_EQ(titled, (std::vector<AtTitledEntry*>{columns[1], columns[2], columns[0], columns[3]}));
    EXPECT_EQ(xs, (std::vector<int>{10, 90, 170, 250}));

    // A bordered band's rectangle loses only its top and bottom insets.
    AtBorder border;
    border.SetAll(1, 0x000000);
    band.SetBorder(border);
    band.SetSize(SIZE{500, 60});
    InColumnTitles bordered(m_pDC.get(), &band, POINT{10, 20}, 0, nullptr);
    const RECT& insets = bordered.GetInsets();
    ASSERT_GT(insets.left + insets.top, 0);
    RECT rect{};
    bordered.GetRect(rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 10 + bordered.GetSize().cx);
    EXPECT_EQ(rect.top, 20 + insets.top);
    EXPECT_EQ(rect.bottom, 20 + bordered.GetSize().cy - insets.bottom);
}

// The strip at the top of the column titles selects columns; the strip at
// the left edge selects rows, over a row or beside the titles.
TEST_F(ListInstanceTest, SelectionZonesLieAtTheTopOfTheTitlesAndTheLeftEdge) {
    m_list.CopyGridLine(CLine());
    AtRect body;
    auto pList = NewInstance();
    const SIZE bar{20, 18};
    // No title band and no header: the top third of a bar's height.
    int nZone = -1;
    EXPECT_TRUE(pList->HitSelectionZone(POINT{300, 5}, bar, nZone));
    EXPECT_EQ(nZone, LIST_ZONE_COLUMN);
    EXPECT_FALSE(pList->HitSelectionZone(POINT{300, 6}, bar, nZone));

    auto* pTitles = new InColumnTitles(m_pDC.get(), m_list.GetTitleBand(), POINT{0, 0}, 0, pList.get());
    pTitles->SetSize(SIZE{1000, 60});
    auto* pTitle = new InSpacer(m_list.GetTitleBand(), POINT{0, 0}, 100, 0, pTitles);
    pTitle->SetSize(SIZE{100, 50});
    pTitles->AddChild(pTitle);
    pList->SetTitleBand(pTitles);
    pList->AddBand(RowOf({&body}, pList.get(), 0, 0));  // rows from y 60 in client space
    struct Case {
        POINT at;
        BOOL bZone;
        int nZone;
    };
    const Case cases[] = {
        {{300, 10}, TRUE, LIST_ZONE_COLUMN},  // upper half of the lowest title
        {{300, 24}, TRUE, LIST_ZONE_COLUMN},
        {{300, 25}, FALSE, 0},
        {{5, 40}, TRUE, LIST_ZONE_ROW},       // the left edge beside the titles
        {{5, 70}, TRUE, LIST_ZONE_ROW},       // the left edge over a row
        {{10, 70}, FALSE, 0},                 // half a bar's width and more
        {{5, 200}, FALSE, 0},                 // below the bands
        {{1001, 10}, FALSE, 0},               // right of the list
    };
    for (const Case& c : cases) {
        nZone = -1;
        EXPECT_EQ(pList->HitSelectionZone(c.at, bar, nZone), c.bZone) << c.at.x << "," << c.at.y;
        if (c.bZone) {
            EXPECT_EQ(nZone, c.nZone) << c.at.x << "," << c.at.y;
        }
    }
    EXPECT_EQ(pList->RowAt(POINT{5, 10}), pList->GetBand(0));
    EXPECT_EQ(pList->RowAt(POINT{5, 40}), nullptr);
}

// A press in the row zone takes the row's cells for its key (a selection of
// rows when nothing else was selected) or, beside the titles, every title;
// a press in no zone goes on to the cells. Without the bar's size (page
// layout) there are no zones. Each zone asks for its own cursor.
TEST_F(ListInstanceTest, APressInTheRowZoneSelectsTheRowOrTheTitles) {
    m_list.CopyGridLine(CLine());
    AtRect a, b, title;
    auto pList = NewInstance();
    auto* pTitles = new InColumnTitles(m_pDC.get(), m_list.GetTitleBand(), POINT{0, 0}, 0, pList.get());
    pTitles->SetSize(SIZE{1000, 60});
    auto* pTitle = new InSpacer(&title, POINT{0, 0}, 100, 0, pTitles);
    pTitle->SetSize(SIZE{100, 50});
    pTitles->AddChild(pTitle);
    pList->SetTitleBand(pTitles);
    pList->AddBand(RowOf({&a, &b}, pList.get(), 7, 0));  // rows from y 60 in client space
    // The press is given in the parent's coordinates.
    POINT origin{0, 0};
    pList->ToClientPoint(origin);
    auto parentPoint = [&](POINT client) { return POINT{client.x - origin.x, client.y - origin.y}; };

    RecordedSelection none;
    ASSERT_TRUE(pList->OnLButtonDown(none, parentPoint(POINT{5, 70})));
    // The cell under the press alone.
    EXPECT_FALSE(none.bRows);
    EXPECT_EQ(none.instances.size() + none.objects.size(), 1u);

    pList->SetSelectionZoneBar(SIZE{20, 18});
    RecordedSelection row;
    ASSERT_TRUE(pList->OnLButtonDown(row, parentPoint(POINT{5, 70})));
    using Picked = std::pair<AtRepObj*, DWORD>;
    EXPECT_EQ(row.instances, (std::vector<Picked>{{&a, 7}, {&b, 7}}));
    EXPECT_TRUE(row.bRows);

    RecordedSelection more;
    more.AddObject(&title);
    ASSERT_TRUE(pList->OnLButtonDown(more, parentPoint(POINT{5, 70})));
    EXPECT_EQ(more.instances.size(), 2u);
    EXPECT_FALSE(more.bRows);

    RecordedSelection titles;
    ASSERT_TRUE(pList->OnLButtonDown(titles, parentPoint(POINT{5, 40})));
    EXPECT_EQ(titles.objects, std::vector<AtRepObj*>{&title});
    EXPECT_TRUE(titles.instances.empty());

    // The cursor over each zone, and none of the list's own elsewhere.
    struct CursorCase {
        POINT client;
        UINT nCursor;
    };
    const CursorCase cursors[] = {
        {{5, 70}, kListRowZoneCursor},
        {{5, 40}, kListRowZoneCursor},
        {{300, 10}, kListColumnZoneCursor},
        {{300, 70}, 0},
    };
    for (const CursorCase& c : cursors) {
        UINT nCursor = 0;
        EXPECT_TRUE(pList->GetPointCursor(parentPoint(c.client), nCursor));
        EXPECT_EQ(nCursor, c.nCursor) << c.client.x << "," << c.client.y;
    }
    UINT nOutside = 0;
    EXPECT_FALSE(pList->GetPointCursor(parentPoint(POINT{-5, 70}), nOutside));
}

// Cells by column index and by the name of their object, for a row key.
TEST_F(ListInstanceTest, CellsAreFoundByColumnIndexAndByName) {
    laytest::FakeReportFrame root;
    auto* pList = root.Add(new AtListFr(SIZE{1000, 800}));
    auto* pA = new AtRect;
    auto* pB = new AtRect;
    pList->AddColumn(pA, nullptr);
    pList->AddColumn(pB, nullptr);
    root.AddObjectName("Bee", pB);
    InListFr inst(m_pDC.get(), pList, POINT{0, 0}, 0, nullptr);
    inst.AddBand(RowOf({pA, pB}, &inst, 7));
    // Placeholders are no cells: real instances of the bodies.
    auto* pRow = new RowInst(8, 40, 0);
    for (AtRect* pBody : {pA, pB}) {
        DWORD dwRow = 8;
        pRow->AddCell(pBody->CreateInstance(m_pDC.get(), SIZE{0, 40}, &dwRow, &inst, 0, 0));
    }
    inst.AddBand(pRow);
    EXPECT_EQ(inst.FindCellByColumnIndex(8, 1), pRow->GetCells()[1]);
    EXPECT_EQ(inst.FindCellByColumnIndex(8, 0), pRow->GetCells()[0]);
    EXPECT_EQ(inst.FindCellByColumnIndex(8, 2), nullptr);
    EXPECT_EQ(inst.FindCellByColumnIndex(-1, 0), nullptr);
    EXPECT_EQ(inst.FindCellByColumnIndex(7, 0), nullptr);  // a placeholder
    EXPECT_EQ(inst.FindInstanceByName(8, "Bee"), pRow->GetCells()[1]);
    EXPECT_EQ(inst.FindInstanceByName(8, ""), nullptr);
    EXPECT_EQ(inst.FindInstanceByName(8, "Wasp"), nullptr);
    EXPECT_EQ(inst.FindInstanceByName(-1, "Bee"), nullptr);
}

// A point in a row's frame cell locates that cell; the strip at the top
// locates the list in mode 2; a point beside the cells, the list.
TEST_F(ListInstanceTest, PointsLocateTheCellFrameUnderThemOrTheList) {
    m_list.CopyGridLine(CLine());
    AtRect body;
    auto pList = NewInstance();
    auto* pRow = new RowInst(0, 0, 0);
    auto* pCell = new InFixedFr(m_pDC.get(), &body, POINT{100, 0}, 0, pList.get());
    pCell->SetPosition(POINT{100, 0});
    pCell->SetSize(SIZE{200, 50});
    pRow->AddCell(pCell);
    pRow->AlignCells();
    pList->AddBand(pRow);
    const POINT origin = pList->GetClientOrigin();
    POINT out{};
    EXPECT_EQ(pList->LocateAt(POINT{origin.x + 150, origin.y + 30}, out, 0), pCell);
    EXPECT_EQ(out.x, 50 - pCell->GetInsets().left);
    EXPECT_EQ(pList->LocateAt(POINT{origin.x + 150, origin.y + 10}, out, 2), pList.get());
    EXPECT_EQ(pList->LocateAt(POINT{origin.x + 150, origin.y + 10}, out, 1), pCell);  // not scrolled
    EXPECT_EQ(pList->LocateAt(POINT{origin.x + 50, origin.y + 30}, out, 0), pList.get());
    EXPECT_EQ(out.x, 50);
    EXPECT_EQ(pList->LocateAt(POINT{-5, 30}, out, 0), nullptr);
}

}  // namespace
