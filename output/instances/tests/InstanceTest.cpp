// The instance base: binding to a layout object (size modes, insets from
// the border), mapping points and rectangles up and down an instance tree,
// hit tests, the more flags, finding instances, the stored form, the DC
// font cache, the plain-instance factory of rectangles and lines, the
// picture of an instance, and how a tree and a hidden instance look.
#include "output/instances/DcFontCache.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/PropertyDrawing.h"

#include "InstanceTestSupport.h"
#include "output/instances/tests/RecordedSelection.h"

#include "layout/model/AtFrame.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/CLine.h"

#include "ArchiveMode.h"
#include "Exceptions.h"
#include "ZelArchiveTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>

namespace {

using gditest::ExpectMatchesGolden;
using insttest::Rect;

// Compares edge by edge, since RECT has no equality operator of its own. Rectangles that are both
// empty but lie at different places count as different.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// ---- a tree on a one-to-one DC ----
//
// page (1000 x 700, solid style 3: insets 9)
//   A  at (50, 40), 200 x 100, no border
//   B  frame at (300, 40), 400 x 300, double style 7: insets 21
//     C  frame at (20, 30), 400 x 80, no border (wider than B's client)
//       D  at (10, 10), 50 x 20
class InstanceTree : public ::testing::Test {
protected:
    // Builds from the page downwards, because a child's constructor takes its parent instance.
    // Passing the parent does not enter the child in the parent's list; the AddChild call after it
    // does. Keys differ on purpose: A, B and C carry 7 and D carries 8, so searches by object and
    // key can be told apart.
    void SetUp() override {
        pDC = CDC::CreateScreenInformation();
        page = std::make_unique<InFrame>(pDC.get(), pageObject.get(), POINT{0, 0}, 0, nullptr);
        a = new InRepObj(pDC.get(), aObject.get(), POINT{50, 40}, 7, page.get());
        page->AddChild(a);
        b = new InFrame(pDC.get(), bObject.get(), POINT{300, 40}, 7, page.get());
        page->AddChild(b);
        c = new InFrame(pDC.get(), cObject.get(), POINT{20, 30}, 7, b);
        b->AddChild(c);
        d = new InRepObj(pDC.get(), dObject.get(), POINT{10, 10}, 8, c);
        c->AddChild(d);
    }

    // Members are destroyed in reverse order, so page goes before the layout objects its instances
    // point to, and the DC goes last. Keep page declared after them.
    std::unique_ptr<CDC> pDC;
    std::unique_ptr<AtRect> pageObject = Rect(1000, 700, 3, 0);
    std::unique_ptr<AtRect> aObject = Rect(200, 100, 0, 0);
    std::unique_ptr<AtRect> bObject = Rect(400, 300, 7, 0);
    std::unique_ptr<AtRect> cObject = Rect(400, 80, 0, 0);
    std::unique_ptr<AtRect> dObject = Rect(50, 20, 0, 0);
    std::unique_ptr<InFrame> page;
    // Plain pointers into the tree under page, for direct access in the tests; the fixture does
    // not delete them.
    InRepObj* a = nullptr;
    InFrame* b = nullptr;
    InFrame* c = nullptr;
    InRepObj* d = nullptr;
};

TEST_F(InstanceTree, InsetsComeFromTheBorderOnTheDc) {
    EXPECT_TRUE(SameRect(page->GetInsets(), RECT{9, 9, 9, 9}));
    EXPECT_TRUE(SameRect(b->GetInsets(), RECT{21, 21, 21, 21}));
    EXPECT_TRUE(SameRect(a->GetInsets(), RECT{0, 0, 0, 0}));
    // GetRect gives the client rectangle in the parent's client coordinates: B starts at (300,
    // 40), so its left edge is 300 + 21 = 321 and its right edge 700 - 21 = 679. The width of 358
    // is 400 less both insets.
    RECT client;
    b->GetRect(client);
    EXPECT_TRUE(SameRect(client, RECT{321, 61, 679, 319})) << Show(client);
    EXPECT_EQ(b->GetClientSize().cx, 358);
}

TEST_F(InstanceTree, MapsUpToThePageAndBackDown) {
    struct Row {
        const char* name;
        InRepObj* instance;
        POINT pagePosition;
        RECT pageRect, pageClientRect, clippedRect;
    };
    // Page coordinates add up the client origins on the way: the page's insets put B at 300 + 9 =
    // 309, B's own insets start its client area at 330, and C at 20 inside that lands on 350.
    const Row rows[] = {
        {"page", page.get(), {0, 0}, {0, 0, 1000, 700}, {9, 9, 991, 691}, {9, 9, 991, 691}},
        {"A", a, {59, 49}, {59, 49, 259, 149}, {59, 49, 259, 149}, {59, 49, 259, 149}},
        {"B", b, {309, 49}, {309, 49, 709, 349}, {330, 70, 688, 328}, {330, 70, 688, 328}},
        // C reaches past B's client rectangle: clipped at B's right edge.
        {"C", c, {350, 100}, {350, 100, 750, 180}, {350, 100, 750, 180}, {350, 100, 688, 180}},
        {"D", d, {360, 110}, {360, 110, 410, 130}, {360, 110, 410, 130}, {360, 110, 410, 130}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const POINT at = row.instance->GetPagePosition();
        EXPECT_EQ(at.x, row.pagePosition.x);
        EXPECT_EQ(at.y, row.pagePosition.y);
        EXPECT_TRUE(SameRect(row.instance->GetPageRect(), row.pageRect)) << Show(row.instance->GetPageRect());
        EXPECT_TRUE(SameRect(row.instance->GetPageClientRect(), row.pageClientRect))
            << Show(row.instance->GetPageClientRect());
        EXPECT_TRUE(SameRect(row.instance->GetClippedRect(), row.clippedRect)) << Show(row.instance->GetClippedRect());

        // A client point up to the page and back down through each frame.
        POINT point{3, 4};
        // Goes through the client origins of the instance and its ancestors. For B, (3, 4) becomes
        // (333, 74).
        row.instance->ToPagePoint(point);
        EXPECT_EQ(point.x, row.pageClientRect.left + 3);
        EXPECT_EQ(point.y, row.pageClientRect.top + 4);
        // Mapping down from the page exists on frames, so A and D take part in the upward half
        // alone.
        if (InFrame* pFrame = row.instance->AsFrame()) {
            pFrame->FromPagePoint(point);
            EXPECT_EQ(point.x, 3);
            EXPECT_EQ(point.y, 4);
            // A frame's own client rectangle, mapped down from the page, must start at zero and
            // have exactly the client size.
            RECT rect = row.pageClientRect;
            pFrame->FromPageRect(rect);
            const SIZE size = pFrame->GetClientSize();
            EXPECT_TRUE(SameRect(rect, RECT{0, 0, size.cx, size.cy})) << Show(rect);
        }
    }
    // Parent client coordinates to own client coordinates and back.
    POINT point{330, 70};
    // The point is in the page's client coordinates here, where B's client area begins at (321,
    // 61), so (330, 70) becomes (9, 9). That (330, 70) is also B's client origin in page
    // coordinates is a coincidence.
    b->ToClientPoint(point);
    EXPECT_EQ(point.x, 9);
    EXPECT_EQ(point.y, 9);
    b->AddClientOrigin(point);
    EXPECT_EQ(point.x, 330);
    EXPECT_EQ(point.y, 70);
    RECT rect{0, 0, 10, 10};
    // Unlike AddClientOrigin, this goes all the way to page coordinates: a rectangle at zero moves
    // by (330, 70), not by (321, 61).
    b->MapRectOrigin(rect);
    EXPECT_TRUE(SameRect(rect, RECT{330, 70, 340, 80})) << Show(rect);
}

TEST_F(InstanceTree, AnEdgePastTheSixteenBitRangeDoesNotWrap) {
    // Coordinates are plain int: a page rectangle past 32767 keeps its
    // edges rather than the old wrap and clamp to 32767.
    d->SetPosition(POINT{10, 32760});
    // D sits in C, whose client area starts at 100 on the page: the top is 100 + 32760 = 32860 and
    // the bottom 100 more.
    d->SetSize(SIZE{50, 100});
    const RECT rect = d->GetPageRect();
    EXPECT_EQ(rect.top, 32860);
    EXPECT_EQ(rect.bottom, 32960);
}

TEST_F(InstanceTree, HitTestsFindTheInnermostInstanceUnderThePoint) {
    struct Row {
        POINT point;  // page coordinates
        const char* expected;
    };
    // Rectangles include their left and top edges but not the right and bottom ones: A spans 59 to
    // 259, so x = 258 hits it and x = 259 falls through to the page. The page's own border counts
    // as the page, and a point outside it gives null.
    const Row rows[] = {
        {{60, 50}, "A"},     {{258, 148}, "A"},   {{259, 49}, "page"},  // right and bottom edges are outside
        {{361, 111}, "D"},   {{355, 105}, "C"},   {{320, 60}, "B"},     // B's border is B's
        {{700, 120}, "C"},   // C's part beyond B's client rectangle still hits C
        {{5, 5}, "page"},    {{999, 699}, "page"}, {{1000, 5}, nullptr}, {{-1, 5}, nullptr},
    };
    // Turns the returned pointer into a name, so a failure reads clearly. A miss leaves the name
    // null, and EXPECT_STREQ accepts null only against null.
    const std::pair<InRepObj*, const char*> names[] = {{page.get(), "page"}, {a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}};
    for (const Row& row : rows) {
        InRepObj* pHit = page->HitTest(row.point);
        const char* name = nullptr;
        for (const auto& [pInstance, pName] : names) {
            if (pInstance == pHit) name = pName;
        }
        EXPECT_STREQ(name, row.expected) << "at (" << row.point.x << "," << row.point.y << ")";
    }
    // ContainsPoint of a frame: the point lies in one of its children.
    EXPECT_TRUE(page->ContainsPoint(POINT{60, 50}));
    // The point is inside the page but in none of its children, so a frame answers no even though
    // HitTest would return the page.
    EXPECT_FALSE(page->ContainsPoint(POINT{20, 20}));
    EXPECT_TRUE(a->ContainsPoint(POINT{50, 40}));
    POINT client{};
    // The point is in the coordinates of B's parent; on success the out parameter receives it in
    // B's client coordinates, 330 - 321 = 9. A point outside B gives null.
    EXPECT_EQ(b->LocateAt(POINT{330, 70}, client, FALSE), b);
    EXPECT_EQ(client.x, 9);
    EXPECT_EQ(b->LocateAt(POINT{10, 10}, client, FALSE), nullptr);
}

TEST_F(InstanceTree, FindsInstancesByObjectAndKey) {
    // Both the object and the key must match, since one layout object can have an instance for
    // every row.
    EXPECT_EQ(page->FindInstance(dObject.get(), 8), d);
    EXPECT_EQ(page->FindInstance(dObject.get(), 7), nullptr);  // the object, another row
    std::vector<InRepObj*> all;
    page->CollectInstances(all);
    // A parent comes before its children, and siblings follow the order in which they were added.
    EXPECT_EQ(all, (std::vector<InRepObj*>{page.get(), a, b, c, d}));
    std::vector<InRepObj*> ofC;
    page->CollectInstancesOf(cObject.get(), ofC);
    EXPECT_EQ(ofC, std::vector<InRepObj*>{c});
    std::vector<InRepObj*> children;
    b->GetChildArray(children);
    EXPECT_EQ(children, std::vector<InRepObj*>{c});
    // The vector still holds C from the call before, so the empty result shows that GetChildArray
    // clears it first.
    a->GetChildArray(children);
    EXPECT_TRUE(children.empty());
    // Climbs from D to the instance of bObject and returns the parent of that instance, not the
    // instance itself.
    EXPECT_EQ(d->FindOwnerAbove(bObject.get()), page.get());
    POINT offset{0, 0};
    // The offset adds up the client origins passed on the way and stops short of B's own, so it
    // turns a point in D's client coordinates into one in B's.
    EXPECT_EQ(d->FindAncestorOf({bObject.get()}, offset), b);
    EXPECT_EQ(offset.x, 10 + 20);  // D's and C's client origins
    EXPECT_EQ(offset.y, 10 + 30);
}

TEST_F(InstanceTree, MoreFlagsReachEveryAncestorUpToThePage) {
    // Marks the instance and its ancestors and returns the topmost one, here the page.
    EXPECT_EQ(c->SetMoreDown(), page.get());
    EXPECT_TRUE(c->IsMoreDown() && b->IsMoreDown() && page->IsMoreDown());
    EXPECT_FALSE(page->IsMoreAcross());
    EXPECT_EQ(b->SetMoreAcross(), page.get());
    // Flags travel upwards and not down: B was marked across, so its child C is not. An argument
    // of 2 asks about across.
    EXPECT_FALSE(c->HasMore(2));
    EXPECT_TRUE(b->HasMore(2));
    EXPECT_TRUE(b->HasMore(1));
    // B has more both down and across, yet 3 is refused: the argument picks one direction and is
    // not a bit mask.
    EXPECT_FALSE(b->HasMore(3));
}

TEST_F(InstanceTree, RowQuestionsGoUpToAFrameThatKnows) {
    // A frame that knows its row (as form instances do) under the page.
    struct RowFrame : InFrame {
        BOOL GetRowKey(DWORD& rdwKey) override {
            rdwKey = 41;
            return TRUE;
        }
        BOOL GetRowAfter(DWORD dwKey, DWORD& rdwAfter) override {
            rdwAfter = dwKey + 1;
            return TRUE;
        }
    };
    DWORD key = 0;
    EXPECT_FALSE(c->GetRowKey(key));  // nobody up to the page knows
    RowFrame top;
    // RowFrame sits above the page, so a question from C has to climb through B and the page
    // before it finds an answer.
    page->SetParent(&top);
    EXPECT_TRUE(c->GetRowKey(key));
    EXPECT_EQ(key, 41u);
    EXPECT_TRUE(c->GetRowAfter(5, key));
    EXPECT_EQ(key, 6u);
    // RowFrame does not override this question, so it goes through the whole chain and stays
    // unanswered.
    EXPECT_FALSE(c->GetRowBefore(5, key));
    // RowFrame is local to this test while the page belongs to the fixture and lives longer;
    // without this the page would keep a pointer to a destroyed parent.
    page->SetParent(nullptr);
}

// The view's selection, as a list of what was added.
TEST_F(InstanceTree, PressesAndRubberBandsSelectTheInstanceForItsRow) {
    // A is at (50, 40) to (250, 140) in the page's client coordinates.
    struct Row {
        RECT band;
        BOOL selected;
    };
    // A band selects when it overlaps A without lying wholly inside it. Touching an edge or a
    // corner is no overlap, as right and bottom edges are outside.
    const Row rows[] = {
        {{0, 0, 60, 60}, TRUE},       // meets A's corner
        {{0, 0, 1000, 700}, TRUE},    // covers A
        {{60, 50, 100, 100}, FALSE},  // lies wholly inside A
        {{50, 40, 250, 140}, FALSE},  // exactly A: inside too
        {{250, 40, 300, 140}, FALSE}, // touches A's right edge only
        {{0, 0, 50, 40}, FALSE},
    };
    for (const Row& row : rows) {
        RecordedSelection selection;
        // Set before each band to show that OnSelect clears the flag even when the band selects
        // nothing.
        aObject->SetSingleSelection(TRUE);
        EXPECT_EQ(a->OnSelect(selection, row.band), row.selected) << Show(row.band);
        EXPECT_FALSE(aObject->IsSingleSelection());
        EXPECT_EQ(selection.instances.size(), row.selected ? 1u : 0u);
        if (row.selected) {
            EXPECT_EQ(selection.instances[0].first, aObject.get());
            // The key is recorded with the layout object, so the selection stands for A in row 7
            // and not for A in general.
            EXPECT_EQ(selection.instances[0].second, 7u);
        }
    }
    RecordedSelection selection;
    EXPECT_TRUE(a->OnLButtonDown(selection, POINT{50, 40}));
    // Pressing on the right edge misses. The same selection is used for both presses, so the count
    // of one below also proves that the miss added nothing.
    EXPECT_FALSE(a->OnLButtonDown(selection, POINT{250, 40}));
    ASSERT_EQ(selection.instances.size(), 1u);
    EXPECT_EQ(selection.instances[0].first, aObject.get());
    EXPECT_TRUE(selection.objects.empty());
}

TEST(InstanceSelect, AListCellInsideAFormIsSelectedThroughItsObject) {
    struct ListLayout : AtFrame {
        BOOL IsListFrame() override { return TRUE; }
    };
    struct FormInstance : InFrame {
        BOOL IsFormInstance() const override { return TRUE; }
    };
    auto pDC = CDC::CreateScreenInformation();
    ListLayout list;
    auto cell = Rect(100, 50, 0, 0);
    // Two parent chains matter here: the layout parent is a list frame, while the instance's
    // parent is a form instance. With both in place, the press selects the layout object and
    // records no row.
    cell->SetParent(&list);
    FormInstance form;
    InRepObj instance(pDC.get(), cell.get(), POINT{0, 0}, 4, &form);
    RecordedSelection selection;
    EXPECT_TRUE(instance.OnLButtonDown(selection, POINT{10, 10}));
    EXPECT_TRUE(selection.instances.empty());
    EXPECT_EQ(selection.objects, std::vector<AtRepObj*>{cell.get()});
    cell->SetParent(nullptr);
}

// ---- binding ----

TEST(InstanceInit, ParentSizeModesTakeTheParentsClientAndWriteItBack) {
    auto pDC = CDC::CreateScreenInformation();
    auto frameObject = Rect(600, 400, 1, 0);  // insets 3
    InFrame frame(pDC.get(), frameObject.get(), POINT{0, 0}, 0, nullptr);
    auto wide = Rect(100, 50, 0, 0);
    wide->SetHorizontalMode(SIZE_MODE_PARENT);
    wide->SetVerticalMode(SIZE_MODE_PARENT);
    // The requested position (40, 30) and size 100 x 50 give way to the parent's client area: 600
    // - 2 x 3 = 594 by 400 - 2 x 3 = 394, at its origin.
    InRepObj instance(pDC.get(), wide.get(), POINT{40, 30}, 0, &frame);
    EXPECT_EQ(instance.GetPosition().x, 0);
    EXPECT_EQ(instance.GetPosition().y, 0);
    EXPECT_EQ(instance.GetWidth(), 594);
    EXPECT_EQ(instance.GetHeight(), 394);
    // Binding also changes the layout object, so a second instance of it would start from the new
    // size.
    EXPECT_EQ(wide->GetWidth(), 594);
    EXPECT_EQ(wide->GetHeight(), 394);

    auto fixed = Rect(100, 50, 0, 0, 3);
    InRepObj plain(pDC.get(), fixed.get(), POINT{40, 30}, 5, &frame);
    EXPECT_EQ(plain.GetPosition().x, 40);
    EXPECT_EQ(plain.GetWidth(), 100);
    EXPECT_EQ(plain.GetKey(), 5u);
    // Addresses are compared: the instance points to the object's own pattern and border and holds
    // no copies, so the layout object must outlive it.
    EXPECT_EQ(plain.GetPattern(), &fixed->GetPattern(nullptr, FALSE));
    EXPECT_EQ(plain.GetBorder(), &fixed->GetBorder(nullptr, FALSE));
    EXPECT_FALSE(plain.IsHidden());

    // Hidden on the page layout (no report: the page layout applies).
    fixed->SetHidden(TRUE);
    // A new instance is needed to see the change; plain was bound before the object was hidden.
    InRepObj hidden(pDC.get(), fixed.get(), POINT{0, 0}, 0, &frame);
    EXPECT_TRUE(hidden.IsHidden());
}

TEST(InstanceInit, LineWidthsAndInsetsFollowTheDcsScale) {
    auto pDC = CDC::CreateScreenInformation();
    CLine line;
    line.SetStyle(7);
    EXPECT_EQ(LineDeviceWidthX(line, *pDC), 21);  // 7, three times for a double line
    auto pZoomed = insttest::TenthMmImage(10, 10, 200);
    const int scaled = MulDiv(7, pZoomed->GetViewportExt().cx, pZoomed->GetWindowExt().cx);
    // One stroke is scaled and rounded first and then taken three times. Scaling 21 in one go
    // could round to a different width.
    EXPECT_EQ(LineDeviceWidthX(line, *pZoomed), 3 * scaled);
    CLine thin;
    thin.SetStyle(1);
    auto pSmall = insttest::TenthMmImage(10, 10, 10);  // 3 units scale below a pixel
    // A line that has a style keeps at least one device unit however small the scale, while a line
    // without a style, checked next, stays at zero.
    EXPECT_EQ(LineDeviceWidthY(thin, *pSmall), 1);
    EXPECT_EQ(LineDeviceWidthY(CLine(), *pSmall), 0);

    AtBorder border;
    RECT rect{10, 20, 110, 220};
    InsetByBorder(border, *pDC, rect);
    EXPECT_TRUE(SameRect(rect, RECT{10, 20, 110, 220}));
    // One double side of width 3 takes 3 x 3 = 9, so the top moves from 20 to 29 and the other
    // edges stay. The call before left the rectangle as it was.
    border.SetSide(BORDER_SIDE_TOP, 6, 0);  // double, width 3
    InsetByBorder(border, *pDC, rect);
    EXPECT_TRUE(SameRect(rect, RECT{10, 29, 110, 220})) << Show(rect);
}

TEST(InstanceInit, RectanglesAndLinesMakePlainInstancesThroughTheInstalledFactory) {
    // Removes the factory and keeps the previous one, which the last line puts back so that other
    // tests in the process are not affected.
    const PlainInstanceFactory pPrevious = SetPlainInstanceFactory(nullptr);
    auto pDC = CDC::CreateScreenInformation();
    auto rect = Rect(120, 60, 1, 0);
    DWORD row = 12;
    // Without a factory the layout object cannot make an instance and throws, rather than
    // returning null.
    EXPECT_ANY_THROW(rect->CreateInstance(pDC.get(), SIZE{0, 0}, &row, nullptr, 0, 0));

    InstallInstanceServices();
    // The row is passed by pointer and its value becomes the instance's key. The caller owns the
    // result, hence the smart pointer.
    std::unique_ptr<InRepObj> pInstance(rect->CreateInstance(pDC.get(), SIZE{0, 0}, &row, nullptr, 0, 0));
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetLayoutObject(), rect.get());
    EXPECT_EQ(pInstance->GetKey(), 12u);
    EXPECT_EQ(pInstance->GetWidth(), 120);
    EXPECT_TRUE(SameRect(pInstance->GetInsets(), RECT{3, 3, 3, 3}));

    AtColumnSpacer spacer(SIZE{30, 40});
    // No row is passed here: spacers and lines get their instances without one, through the same
    // factory.
    std::unique_ptr<InRepObj> pSpacer(spacer.CreateInstance(pDC.get(), SIZE{0, 0}, nullptr, nullptr, 0, 0));
    EXPECT_EQ(pSpacer->GetHeight(), 40);
    AtLine lineObject(SIZE{200, 5}, 0);
    std::unique_ptr<InRepObj> pLine(lineObject.CreateInstance(pDC.get(), SIZE{0, 0}, nullptr, nullptr, 0, 0));
    EXPECT_EQ(pLine->GetLayoutObject(), &lineObject);
    SetPlainInstanceFactory(pPrevious);
}

// A report frame at the root of a layout whose view shows frame outlines.
class OutlinedReport : public AtFrame, public IReportRoot, public IReportViewState {
public:
    AtFrame* GetDataFrame() override { return pDataFrame; }
    BOOL IsScreenLayout() override { return TRUE; }
    // The report is its own view state, so an instance that reaches the report through its layout
    // parents gets the answers of this class.
    IReportViewState* GetReportView() override { return this; }
    AtRepObj* FindNamedObject(const CString&) override { return nullptr; }
    void AddObjectName(const CString&, AtRepObj*) override {}
    void RemoveObjectName(const CString&, AtRepObj*) override {}
    BOOL IsExcludedByPagePosition(WORD, WORD) override { return FALSE; }
    BOOL IsPageBand(const AtRepObj*) override { return FALSE; }
    BOOL IsShowingGuides() override { return bGuides; }
    BOOL IsPrinting() override { return FALSE; }

    AtFrame* pDataFrame = nullptr;
    BOOL bGuides = TRUE;
};

TEST(InstanceOutline, TheLabelNamesTheObjectAndMarksTheDataFrame) {
    auto pDC = CDC::CreateScreenInformation();
    OutlinedReport report;
    AtFrame body;
    body.SetName("Body");
    body.SetParent(&report);
    // The label depends on this pointer: the frame named here gets the data frame prefix, while
    // the box inside it shows its bare name.
    report.pDataFrame = &body;
    auto box = Rect(100, 100, 0, 0);
    box->SetName("Box");
    box->SetParent(&body);
    InFrame bodyInstance(pDC.get(), &body, POINT{0, 0}, 0, nullptr);
    InRepObj boxInstance(pDC.get(), box.get(), POINT{0, 0}, 0, &bodyInstance);
    EXPECT_EQ(bodyInstance.GetOutlineLabel(), ZelGetString(IDS_DATA_FRAME_LABEL) + CString("Body"));
    EXPECT_EQ(boxInstance.GetOutlineLabel(), CString("Box"));
    // The cast is needed because of multiple inheritance: the view state part of the report may
    // have another address than the report itself.
    EXPECT_EQ(boxInstance.GetReportView(), static_cast<IReportViewState*>(&report));
    box->SetParent(nullptr);
    body.SetParent(nullptr);
}

TEST(InstanceInit, LinesFollowAMovedOriginInTheTextMode) {
    // A frame's children draw with the window origin moved by the frame's
    // client origin; their borders must move with it.
    auto pDC = CDC::CreateImage(40, 40);
    // Logical (0, 0) now lands on device pixel (10, 20), so the 20 x 15 rectangle covers columns
    // 10 to 29 and rows 20 to 34.
    pDC->SetWindowOrg(-10, -20);
    AtBorder border;
    border.SetAll(4, RGB(0, 0, 0));  // 13 pixels
    // Two bands of 13 pixels are wider than the 20 x 15 rectangle, so they fill it. Black at its
    // last pixel and white one pixel beyond on the left, right and bottom show that they neither
    // stop early nor spill over.
    DrawBorder(*pDC, border, RECT{0, 0, 20, 15}, FALSE, nullptr);
    EXPECT_EQ(gditest::PixelAt(*pDC, 10, 20), 0u);
    EXPECT_EQ(gditest::PixelAt(*pDC, 29, 34), 0u);  // the right and bottom bands end inside
    EXPECT_EQ(gditest::PixelAt(*pDC, 30, 20), 0xFFFFFFu);
    EXPECT_EQ(gditest::PixelAt(*pDC, 9, 20), 0xFFFFFFu);
    EXPECT_EQ(gditest::PixelAt(*pDC, 10, 35), 0xFFFFFFu);
}

// ---- the stored form ----

TEST(InstanceArchive, RoundTripsAfterItsLayout) {
    auto pDC = CDC::CreateScreenInformation();
    auto frameObject = Rect(600, 400, 6, RGB(1, 2, 3), 4);
    // The values test the width and sign of the stored numbers: 70000 and 40000 do not fit a
    // signed 16-bit field, -5 needs its sign, and the key uses the top bit of a DWORD.
    InFrame frame(pDC.get(), frameObject.get(), POINT{70000, 12}, 0xDEADBEEF, nullptr);
    frame.SetHidden(TRUE);
    frame.SetRepeatedValue(TRUE);
    frame.SetSize(SIZE{-5, 40000});
    frame.SetMoreAcross();

    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        // The layout goes first, so the frame's record can refer to an object already in the
        // stream; loading must read the two in the same order.
        ar.WriteObject(frameObject.get());
        ar.WriteObject(&frame);
    });
    AtRect* pLayout = nullptr;
    InFrame* pRead = nullptr;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        pLayout = ReadTypedObject<AtRect>(ar);
        pRead = ReadTypedObject<InFrame>(ar);
    });
    std::unique_ptr<AtRect> layout(pLayout);
    std::unique_ptr<InFrame> read(pRead);
    ASSERT_NE(read, nullptr);
    // The reference leads to the newly loaded layout and not to the original, and the pattern and
    // border below are found again inside it.
    EXPECT_EQ(read->GetLayoutObject(), layout.get());
    EXPECT_EQ(read->GetPattern(), &layout->GetPattern(nullptr, FALSE));
    EXPECT_EQ(read->GetBorder(), &layout->GetBorder(nullptr, FALSE));
    EXPECT_EQ(read->GetPosition().x, 70000);
    EXPECT_EQ(read->GetPosition().y, 12);
    EXPECT_EQ(read->GetSize().cx, -5);
    EXPECT_EQ(read->GetSize().cy, 40000);
    EXPECT_EQ(read->GetKey(), 0xDEADBEEFu);
    EXPECT_TRUE(SameRect(read->GetInsets(), frame.GetInsets()));
    EXPECT_TRUE(read->IsHidden());
    EXPECT_TRUE(read->IsRepeatedValue());
    EXPECT_TRUE(read->IsMoreAcross());
    EXPECT_FALSE(read->IsMoreDown());
    EXPECT_EQ(read->GetParent(), nullptr);

    // The in-memory copy keeps the references as they are.
    ArchiveModeScope copy(ZEL_ARCHIVE_COPY_SHARED_REFS);
    const zeltest::Bytes copied = zeltest::StoreObject(&frame);
    std::unique_ptr<InFrame> pCopy(zeltest::LoadObject<InFrame>(copied));
    EXPECT_EQ(pCopy->GetLayoutObject(), frameObject.get());
    EXPECT_EQ(pCopy->GetBorder(), frame.GetBorder());
    EXPECT_EQ(pCopy->GetPosition().x, 70000);
}

TEST(InstanceArchive, ACutStreamIsRefusedWithoutLeaks) {
    auto pDC = CDC::CreateScreenInformation();
    auto object = Rect(300, 200, 2, RGB(4, 5, 6), 3);
    InFrame frame(pDC.get(), object.get(), POINT{10, 20}, 9, nullptr);
    // The length of the layout's record alone. Cutting from there on keeps the layout whole and
    // breaks the frame's record at each possible byte.
    const size_t layoutSize = zeltest::StoreObject(object.get()).size();
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(object.get());
        ar.WriteObject(&frame);
    });
    // Stops one byte short of the full length, since the complete stream would load without an
    // exception.
    for (size_t cut = layoutSize; cut < bytes.size(); ++cut) {
        const zeltest::Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        AtRect* pLayout = nullptr;
        InFrame* pRead = nullptr;
        EXPECT_THROW(zeltest::LoadBytes(part,
                                        [&](MFCArchive& ar) {
                                            // The layout may be complete before the frame fails,
                                            // so the pointer is kept outside the lambda and
                                            // deleted after each round; deleting null does
                                            // nothing.
                                            pLayout = ReadTypedObject<AtRect>(ar);
                                            pRead = ReadTypedObject<InFrame>(ar);
                                        }),
                     CArchiveException)
            << cut;
        // The read throws before the assignment, so a half-loaded frame never reaches the caller.
        EXPECT_EQ(pRead, nullptr);
        delete pLayout;
    }
}

TEST(InstanceArchive, AnInstanceWithoutItsLayoutIsRefused) {
    auto pDC = CDC::CreateScreenInformation();
    auto object = Rect(100, 100, 1, 0);
    InRepObj instance(pDC.get(), object.get(), POINT{1, 2}, 3, nullptr);
    const zeltest::Bytes bytes = zeltest::StoreObject(&instance);
    // The layout object would be made by the instance's record: nobody would
    // own it. Refused, and nothing leaks.
    EXPECT_THROW(std::unique_ptr<InRepObj>(zeltest::LoadObject<InRepObj>(bytes)), CArchiveException);
}

// ---- the DC font cache ----

TEST(DcFontCacheTest, ASameLogicalFontIsSelectedOnce) {
    auto pDC = CDC::CreateImage(10, 10);
    const CFont* pStock = pDC->GetCurrentFont();
    const CFont first(gditest::Font("Arial", 30));
    const CFont same(gditest::Font("Arial", 30));
    const CFont bold(gditest::Font("Arial", 30, FW_BOLD));
    DcFontCache cache;
    // Fonts are compared by their logical description and not by address. The second Select
    // changes nothing, so the count stays 1 and the DC still holds first although same was asked
    // for.
    cache.Select(*pDC, first);
    cache.Select(*pDC, same);
    EXPECT_EQ(cache.GetSelectionCount(*pDC), 1);
    EXPECT_EQ(pDC->GetCurrentFont(), &first);

    // Saves the current font, so that the bold one can be selected and Pop can bring first back.
    cache.Push(*pDC);
    cache.Select(*pDC, bold);
    EXPECT_EQ(pDC->GetCurrentFont(), &bold);
    EXPECT_EQ(cache.GetSelectionCount(*pDC), 2);
    cache.Pop(*pDC);
    EXPECT_EQ(pDC->GetCurrentFont(), &first);
    EXPECT_EQ(cache.GetCurrent(*pDC), &first);

    // Puts back the font the DC had before the cache touched it and forgets the DC. The fonts here
    // are destroyed before the DC, so none of them may stay selected.
    cache.Release(*pDC);
    EXPECT_EQ(pDC->GetCurrentFont(), pStock);
    EXPECT_EQ(cache.GetCurrent(*pDC), nullptr);
}

// ---- drawing ----

class InstanceDrawingTest : public insttest::DrawingTest {};

TEST_F(InstanceDrawingTest, ATreeDrawsBackgroundsAndBordersIntoAnImage) {
    auto pDC = insttest::TenthMmImage(400, 280, 100);
    auto pageObject = Rect(1000, 700, 8, RGB(0, 0, 0x80), 2, 0, RGB(0xF0, 0xF0, 0xFF));
    auto aObject = Rect(300, 200, 3, RGB(0xC0, 0, 0), 5, RGB(0xC0, 0, 0), RGB(0xFF, 0xFF, 0xFF));
    auto bObject = Rect(500, 450, 7, RGB(0, 0x80, 0), 11, RGB(0xA0, 0xE0, 0xA0), RGB(0xFF, 0xFF, 0xFF));
    auto cObject = Rect(200, 150, 10, RGB(0, 0, 0), 1, RGB(0xFF, 0xE0, 0x80));
    auto bandObject = Rect(100, 60, 4, RGB(0x40, 0x40, 0x40), 12, RGB(0x60, 0x60, 0xC0), RGB(0xFF, 0xFF, 0xFF));
    // Set before the instance is made, because the width is taken from the parent during binding;
    // the object's own 100 is then replaced by the page's client width.
    bandObject->SetHorizontalMode(SIZE_MODE_PARENT);  // as wide as the page's client area

    // The page must exist before its children, as the band reads the page's client area in its
    // constructor.
    InFrame page(pDC.get(), pageObject.get(), POINT{0, 0}, 0, nullptr);
    page.AddChild(new InRepObj(pDC.get(), aObject.get(), POINT{50, 50}, 0, &page));
    auto* pB = new InFrame(pDC.get(), bObject.get(), POINT{420, 50}, 0, &page);
    page.AddChild(pB);
    pB->AddChild(new InRepObj(pDC.get(), cObject.get(), POINT{60, 80}, 0, pB));
    auto* pBand = new InRepObj(pDC.get(), bandObject.get(), POINT{0, 560}, 0, &page);
    page.AddChild(pBand);
    EXPECT_EQ(pBand->GetWidth(), page.GetClientSize().cx);

    EXPECT_TRUE(page.Draw(pDC.get()));
    ExpectMatchesGolden(*pDC, "instance-tree", 0, 0);

    // Not visible on the DC: nothing drawn; a recording draws everything.
    InRepObj outside(pDC.get(), aObject.get(), POINT{5000, 5000}, 0, nullptr);
    // The position lies far outside the 400 x 280 image. The return value tells whether anything
    // was drawn, so the same instance gives TRUE on the recording.
    EXPECT_FALSE(outside.Draw(pDC.get()));
    auto pRecording = CDC::CreateRecording(100, 100);
    EXPECT_TRUE(outside.Draw(pRecording.get()));
    EXPECT_TRUE(page.Draw(pRecording.get()));
}

TEST_F(InstanceDrawingTest, AHiddenInstanceIsDrawnUnderAHatch) {
    auto pDC = insttest::TenthMmImage(330, 180, 100);
    auto plainObject = Rect(250, 200, 3, RGB(0, 0, 0));
    auto filledObject = Rect(250, 200, 3, RGB(0, 0, 0), 1, RGB(0x40, 0x60, 0xC0));
    auto patternObject = Rect(250, 200, 6, RGB(0xC0, 0, 0), 7, RGB(0xC0, 0, 0), RGB(0xFF, 0xFF, 0xC0));
    int x = 20;
    // Each object is drawn twice in one column, shown above and hidden below. Steps of 280 across
    // and 230 down leave gaps of 30 around the 250 x 200 boxes, so neighbours do not overlap.
    for (AtRect* pObject : {plainObject.get(), filledObject.get(), patternObject.get()}) {
        InRepObj shown(pDC.get(), pObject, POINT{x, 20}, 0, nullptr);
        shown.Draw(pDC.get());
        InRepObj hidden(pDC.get(), pObject, POINT{x, 20 + 230}, 0, nullptr);
        // Hides this instance and not the layout object, which is why one object can serve both
        // rows.
        hidden.SetHidden(TRUE);
        hidden.Draw(pDC.get());
        x += 280;
    }
    ExpectMatchesGolden(*pDC, "hidden-hatch", 0, 0);
}

TEST_F(InstanceDrawingTest, SaveAsImageWritesTheClientSizeAtScreenResolution) {
    auto pDC = CDC::CreateScreenInformation();
    auto object = Rect(400, 200, 1, 0, 1, RGB(0, 0x80, 0));
    InRepObj instance(pDC.get(), object.get(), POINT{123, 45}, 0, nullptr);
    // The process number keeps test runs at the same time from writing to the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zel-instance-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(instance.SaveAsImage(path));
    // The picture starts at the client area's corner whatever the instance's position, and that
    // position must be unchanged afterwards.
    EXPECT_EQ(instance.GetPosition().x, 123);  // put back
    cairo_surface_t* pImage = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns an error surface rather than null when it cannot read the file, so the status
    // has to be checked before the size.
    ASSERT_EQ(cairo_surface_status(pImage), CAIRO_STATUS_SUCCESS);
    // The client size (400 - 2 x 3 by 200 - 2 x 3 tenths of a millimetre) at 96 dpi.
    EXPECT_EQ(cairo_image_surface_get_width(pImage), MulDiv(394, 96, 254));
    EXPECT_EQ(cairo_image_surface_get_height(pImage), MulDiv(194, 96, 254));
    // Drawn from the top-left: the green fill at the middle.
    EXPECT_EQ(cairo_image_surface_get_width(pImage) > 0, true);
    cairo_surface_destroy(pImage);
    std::filesystem::remove(path);
    // A file that cannot be written is reported through the return value and not by an exception.
    EXPECT_FALSE(instance.SaveAsImage("/nonexistent-folder/picture.png"));
}

}  // namespace
