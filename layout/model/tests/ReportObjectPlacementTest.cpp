// Related selection, adapting size modes to a new parent, nesting in list
// frames and drop acceptance.
#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"

#include "LayoutModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the objects in the order they arrive, so comparing the vector checks the sequence as well
// as the members.
class Selection : public IReportSelection {
public:
    void AddObject(AtRepObj* p) override { added.push_back(p); }
    std::vector<AtRepObj*> added;
};

TEST(RelatedSelection, FirstClickSelectsOneSecondClickTheRoleGroup) {
    laytest::ListFrame frame;
    AtRect* pA = frame.Add(new AtRect);
    AtRect* pB = frame.Add(new AtRect);
    frame.related = {pA, pB};
    // The flag single is the state pA has before the click; relatedSingle and relatedLink are the
    // states expected in pB after it.
    struct Case {
        const char* what;
        BOOL single, ctrl;
        std::vector<AtRepObj*> selected;
        BOOL relatedSingle, relatedLink;
    };
    // Without Ctrl the second click adds pA and pB, and leaves pB linked and out of single
    // selection. With Ctrl the same starting state gives the first click's result again: pA alone,
    // with pB marked single and unlinked.
    const Case cases[] = {
        {"first click", FALSE, FALSE, {pA}, TRUE, FALSE},
        {"second click", TRUE, FALSE, {pA, pB}, FALSE, TRUE},
        {"second click with Ctrl", TRUE, TRUE, {pA}, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only pA is set up for each row. The state of pB carries over, and since rows two and
        // three expect the opposite of the row before, a call that left pB alone would fail there.
        pA->SetSingleSelection(c.single);
        Selection selection;
        pA->SelectRelated(selection, c.ctrl);
        EXPECT_EQ(selection.added, c.selected);
        EXPECT_EQ(pB->IsSingleSelection(), c.relatedSingle);
        EXPECT_EQ(pB->IsDefaultFormatLinked(), c.relatedLink);
    }
    // Alone in its group: the second click selects the object itself.
    frame.related.clear();
    pA->SetSingleSelection(TRUE);
    Selection alone;
    pA->SelectRelated(alone, FALSE);
    EXPECT_EQ(alone.added, std::vector<AtRepObj*>{pA});
    // One related object: the first click links this object's formats.
    frame.related = {pB};
    pA->SetSingleSelection(FALSE);
    // The link is cleared first, so the TRUE expected below can come only from the call.
    pA->SetDefaultFormatLink(FALSE);
    Selection one;
    pA->SelectRelated(one, FALSE);
    EXPECT_TRUE(pA->IsDefaultFormatLinked());
}

TEST(Placement, AdaptToParentAndAllowedModes) {
    struct Case {
        int columns;
        int h, v;
    };
    // Both modes start at 1 in each row. With no columns the horizontal mode stays 1, with 1 or 3
    // columns it falls to 0, and the vertical mode falls to 0 in all three rows.
    const Case cases[] = {{0, 1, 0}, {1, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        laytest::FakeListFrame list;
        list.nColumns = c.columns;
        AtRect rect;
        rect.SetHorizontalMode(1);
        rect.SetVerticalMode(1);
        rect.AdaptToParent(nullptr, &list);
        EXPECT_EQ(rect.GetHorizontalMode(), c.h) << c.columns;
        EXPECT_EQ(rect.GetVerticalMode(), c.v) << c.columns;
    }
    // A plain frame changes nothing.
    laytest::ListFrame plain;
    AtRect rect;
    rect.SetHorizontalMode(1);
    rect.SetVerticalMode(1);
    rect.AdaptToParent(nullptr, &plain);
    EXPECT_EQ(rect.GetHorizontalMode(), 1);
    EXPECT_EQ(rect.GetVerticalMode(), 1);

    // Inside a list's repeating area mode 1 needs exactly one column; mode
    // 1 vertically never under a list frame.
    for (int columns : {0, 1, 2}) {
        laytest::FakeListFrame list;
        list.nColumns = columns;
        AtRect* pChild = list.Add(new AtRect);
        // Two columns refuse the mode just as none does. The message prints the column count, as
        // the loop has no other trace.
        EXPECT_EQ(pChild->IsHorizontalModeAllowed(1), columns == 1) << columns;
        EXPECT_FALSE(pChild->IsVerticalModeAllowed(1));
        EXPECT_TRUE(pChild->IsVerticalModeAllowed(0));
    }
}

TEST(Placement, NestedElsewhere) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    AtRect* pOnReport = report.Add(new AtRect);
    laytest::ListFrame* pForm = report.Add(new laytest::ListFrame);
    AtRect* pInForm = pForm->Add(new AtRect);
    laytest::FakeListFrame* pList = report.Add(new laytest::FakeListFrame);
    AtRect* pHeader = pList->Add(new AtRect);
    AtRect* pBody = pList->Add(new AtRect);
    // Both rectangles have the same list as parent. Being named as its header is the one
    // difference between them, and it alone turns the answer for pHeader to FALSE.
    pList->pHeader = pHeader;
    AtRect alone;
    EXPECT_FALSE(alone.IsNestedElsewhere());
    EXPECT_FALSE(pOnReport->IsNestedElsewhere());
    EXPECT_TRUE(pInForm->IsNestedElsewhere());  // no list frame answers
    EXPECT_FALSE(pHeader->IsNestedElsewhere());
    EXPECT_TRUE(pBody->IsNestedElsewhere());
}

TEST(Placement, DropAcceptance) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    laytest::ListFrame* pTarget = report.Add(new laytest::ListFrame);
    laytest::FakeListFrame* pList = report.Add(new laytest::FakeListFrame);
    AtRect* pInList = pList->Add(new AtRect);
    AtRect* pFree = report.Add(new AtRect);
    // Without an own query everything is accepted.
    EXPECT_TRUE(pTarget->CanAcceptDrop(pInList));
    // The same object, accepted just before, is refused once the target has a query of its own.
    // pInList lies in another frame of the report, while pFree lies directly on the report and is
    // still accepted.
    pTarget->GetQueryMediator()->CreatePowerQuery(FALSE);
    EXPECT_FALSE(pTarget->CanAcceptDrop(pInList));
    EXPECT_TRUE(pTarget->CanAcceptDrop(pFree));
}

}  // namespace
