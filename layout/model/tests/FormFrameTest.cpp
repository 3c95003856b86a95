// Form frames: their stored form through the build gates (byte for byte
// today, 16-bit child offsets and no repeat-on-new-page in older files, a
// damaged repeat count), and the editing operations on child entries.
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"

#include "ZelArchiveTestSupport.h"

#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "PrefAccessors.h"
#include "ZelAppContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using zeltest::Bytes;

namespace {

// The caller gets a bare pointer, and the frame or list that takes the object becomes its owner. A
// test that takes a child out again has to delete it itself.
AtRect* Box(const char* lpszName, int cx, int cy) {
    auto* pRect = new AtRect;
    pRect->SetName(lpszName);
    pRect->SetSize(SIZE{cx, cy});
    return pRect;
}

// A frame with two children, the first at a negative offset, repeating 3 by
// 2 down first and printed again on new pages.
std::unique_ptr<AtFormFr> SampleFrame() {
    auto pFrame = std::make_unique<AtFormFr>(SIZE{800, 400});
    pFrame->AddChild(Box("Left", 100, 50), SIZE{-7, 300});
    // 70000 needs more than 16 bits and the -7 above needs its sign, so a round trip that narrowed
    // either offset would not give the same frame.
    pFrame->AddChild(Box("Right", 120, 60), SIZE{70000, 12});
    pFrame->SetRepeat(3, 2, TRUE);
    pFrame->SetRepeatOnNewPage(TRUE);
    pFrame->SetGroupBinding(2, nullptr);
    return pFrame;
}

// Swaps the first match only, so the pattern has to be long enough not to turn up earlier in the
// stream. The two sequences may differ in length, and the bytes behind them then move. A pattern
// that is not found fails the test but hands the bytes back as they were.
Bytes Replace(Bytes bytes, const Bytes& from, const Bytes& to) {
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end());
    // EXPECT_NE does not stop the function, and erasing from end() would be undefined.
    if (at == bytes.end()) return bytes;
    // The erase invalidates the old iterator, so its result is kept as the place to insert at.
    at = bytes.erase(at, at + static_cast<long>(from.size()));
    bytes.insert(at, to.begin(), to.end());
    return bytes;
}

// The index counts from 0 and has to be below the child count, because the position goes to GetAt
// unchecked. Tests that read a frame back assert the count or the pointer first where a wrong one
// would make this crash.
SIZE OffsetOf(const AtFormFr& frame, int nIndex) {
    POSITION pos = frame.GetEntries().FindIndex(nIndex);
    return static_cast<AtFormObj*>(frame.GetEntries().GetAt(pos))->GetOffset();
}

// Gives the child object held by the entry, not the entry itself. The frame keeps ownership.
AtRepObj* ChildAt(const AtFormFr& frame, int nIndex) {
    POSITION pos = frame.GetEntries().FindIndex(nIndex);
    return static_cast<AtFormObj*>(frame.GetEntries().GetAt(pos))->GetObject();
}

class FormFrameTest : public ::testing::Test {
protected:
    // The fake registers itself through its scope member for as long as it lives. As a fixture
    // member it is built before each test body and outlives the frames made there.
    laytest::FakeServices services;
};

TEST_F(FormFrameTest, TodaysFormReadsBackAndIsWrittenAgainByteForByte) {
    const auto pFrame = SampleFrame();
    const Bytes bytes = zeltest::StoreObject(pFrame.get());
    const auto pRead = laytest::ReadReportObject<AtFormFr>(bytes, ZEL_CURRENT_BUILD);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetChildCount(), 2);
    EXPECT_EQ(OffsetOf(*pRead, 0).cx, -7);
    EXPECT_EQ(OffsetOf(*pRead, 0).cy, 300);
    EXPECT_EQ(OffsetOf(*pRead, 1).cx, 70000);  // beyond 16 bits
    EXPECT_EQ(ChildAt(*pRead, 1)->GetName(), "Right");
    // Reading has to link the child to the new frame; a link to the stored frame or to none would
    // fail here.
    EXPECT_EQ(ChildAt(*pRead, 0)->GetParent(), pRead.get());
    EXPECT_EQ(pRead->GetAcrossCount(), 3);
    EXPECT_EQ(pRead->GetDownCount(), 2);
    EXPECT_TRUE(pRead->IsDownFirst());
    EXPECT_TRUE(pRead->RepeatsOnNewPage());
    EXPECT_EQ(pRead->GetGroupMode(), 2);
    EXPECT_TRUE(pRead->IsDataBound());
    // Storing once more also covers fields that have no check above: a value lost or altered in
    // reading changes the bytes.
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
}

TEST_F(FormFrameTest, OlderFilesHold16BitOffsetsAndNoRepeatOnNewPage) {
    auto pFrame = std::make_unique<AtFormFr>(SIZE{800, 400});
    pFrame->AddChild(Box("Left", 100, 50), SIZE{-7, 300});
    // TRUE differs from what a file without the word reads as, so the two older forms below can be
    // told apart.
    pFrame->SetRepeatOnNewPage(TRUE);
    const Bytes today = zeltest::StoreObject(pFrame.get());
    // cx -7, cy 300 as two 32-bit values, then as two 16-bit values.
    const Bytes wide{0xF9, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x00};
    // The low byte comes first: -7 is 0xFFF9 in 16 bits, written F9 FF, and 300 is 0x012C, written
    // 2C 01. Each value loses its upper two bytes, so the stream shrinks by four.
    const Bytes narrow{0xF9, 0xFF, 0x2C, 0x01};
    const Bytes before15928 = Replace(today, wide, narrow);

    // One below the gate is the newest build with short offsets. 15927 is already past the gate of
    // the repeat-on-new-page word, so the reader still expects that word at the end.
    const auto p15927 = laytest::ReadReportObject<AtFormFr>(before15928, ZEL_BUILD_FORM_32BIT_OFFSETS - 1);
    ASSERT_NE(p15927, nullptr);
    EXPECT_EQ(OffsetOf(*p15927, 0).cx, -7);  // sign-extended
    EXPECT_EQ(OffsetOf(*p15927, 0).cy, 300);
    EXPECT_TRUE(p15927->RepeatsOnNewPage());

    // Before 15925 the last word is not there.
    const Bytes before15925(before15928.begin(), before15928.end() - 2);
    // 15924 lies below both gates, so the short offsets stay and only the last two bytes are cut.
    const auto p15924 = laytest::ReadReportObject<AtFormFr>(before15925, ZEL_BUILD_FORM_REPEAT_ON_NEW_PAGE - 1);
    ASSERT_NE(p15924, nullptr);
    EXPECT_EQ(OffsetOf(*p15924, 0).cy, 300);
    EXPECT_FALSE(p15924->RepeatsOnNewPage());

    // Today's reader refuses the short offsets: the stream ends early.
    EXPECT_ANY_THROW(laytest::ReadReportObject<AtFormFr>(before15928, ZEL_CURRENT_BUILD));
}

TEST_F(FormFrameTest, ADamagedRepeatCountOfZeroReadsAsOneCell) {
    auto pFrame = std::make_unique<AtFormFr>(SIZE{800, 400});
    // Across 1 beside down 4 lets the test damage one count and see that the other is left alone.
    // The patch below replaces eight bytes by eight, so nothing behind them moves.
    pFrame->SetRepeat(1, 4, FALSE);
    Bytes bytes = zeltest::StoreObject(pFrame.get());
    // Group mode 0, across 1, down 4, down-first 0.
    bytes = Replace(bytes, Bytes{0, 0, 1, 0, 4, 0, 0, 0}, Bytes{0, 0, 0, 0, 4, 0, 0, 0});
    const auto pRead = laytest::ReadReportObject<AtFormFr>(bytes, ZEL_CURRENT_BUILD);
    ASSERT_NE(pRead, nullptr);
    // The stored 0 is raised to 1 on reading, while down keeps its 4.
    EXPECT_EQ(pRead->GetAcrossCount(), 1);
    EXPECT_EQ(pRead->GetDownCount(), 4);
}

TEST_F(FormFrameTest, InsertedObjectsStackDownTheFrame) {
    // The offsets expected below are exact sums of heights, so snapping is turned off before
    // anything is inserted.
    PrefSetSnapToGrid(0, FALSE);
    AtFormFr frame(SIZE{500, 500});
    CObList objects;
    objects.AddTail(Box("A", 100, 30));
    objects.AddTail(Box("B", 100, 45));
    objects.AddTail(Box("C", 100, 10));
    EXPECT_TRUE(frame.InsertObjects(objects, FALSE));
    // Each object starts where the heights above it end: B at 30, C at 30 + 45 = 75.
    EXPECT_EQ(OffsetOf(frame, 1).cy, 30);
    EXPECT_EQ(OffsetOf(frame, 2).cy, 75);
    EXPECT_EQ(OffsetOf(frame, 2).cx, 0);

    // Aligned insertion starts at 5 and goes below the children of the same
    // anchor (all three, unaligned, share the frame's).
    CObList more;
    AtRect* pD = Box("D", 50, 20);
    more.AddTail(pD);
    frame.InsertAligned(more);
    SIZE offset{};
    // The offset is looked up by the object's pointer, and the assertion stops the test before an
    // offset that was not found is compared.
    ASSERT_TRUE(frame.GetChildOffset(pD, offset));
    EXPECT_EQ(offset.cx, 5);
    EXPECT_EQ(offset.cy, 90);  // 5 + 30, then max(35, 30) + 45, then max(80, 75) + 10
}

TEST_F(FormFrameTest, GroupingMovesObjectsIntoANewFrameAndUngroupingBack) {
    laytest::FakeReportFrame report;
    // The report's list deletes what was added to it, so the page and everything below it need no
    // owner here.
    auto* pPage = report.Add(new AtFormFr(SIZE{1000, 1000}));
    AtRect* pA = Box("A", 100, 30);
    AtRect* pB = Box("B", 100, 30);
    AtRect* pC = Box("C", 100, 30);
    pPage->AddChild(pA, SIZE{200, 100});
    pPage->AddChild(pB, SIZE{10, 10});
    pPage->AddChild(pC, SIZE{250, 180});
    CObList grouped;
    grouped.AddTail(pA);
    grouped.AddTail(pC);
    // One rectangle for each object, in the order of the list and in page coordinates: A at
    // 200,100 with size 100 by 30 ends at 300,130. Together they span 200 to 350 and 100 to 210,
    // which gives the new frame its offset 200,100 and its size 150 by 110.
    AtFormFr* pGroup = pPage->MoveObjectsToFrame(grouped, {RECT{200, 100, 300, 130}, RECT{250, 180, 350, 210}});
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(ChildAt(*pPage, 0), pGroup);  // at the start
    EXPECT_EQ(OffsetOf(*pPage, 0).cx, 200);
    EXPECT_EQ(OffsetOf(*pPage, 0).cy, 100);
    EXPECT_EQ(pGroup->GetWidth(), 150);
    EXPECT_EQ(pGroup->GetHeight(), 110);
    EXPECT_EQ(pGroup->GetChildCount(), 2);
    // Inside the group, offsets count from its corner: C is at 250 - 200 = 50 and 180 - 100 = 80.
    EXPECT_EQ(OffsetOf(*pGroup, 1).cx, 50);
    EXPECT_EQ(OffsetOf(*pGroup, 1).cy, 80);
    EXPECT_EQ(pA->GetParent(), pGroup);
    EXPECT_EQ(pPage->GetChildCount(), 2);

    CObList moved;
    // The group's children take its place in the page's order, so A and C come before B. Their
    // offsets get the group's added back, 200 + 50 and 100 + 80 for C. The group is no longer a
    // child of the page afterwards and is not used again.
    pPage->MoveObjectOut(pGroup, moved);
    EXPECT_EQ(moved.GetCount(), 2);
    ASSERT_EQ(pPage->GetChildCount(), 3);
    EXPECT_EQ(ChildAt(*pPage, 0), pA);
    EXPECT_EQ(ChildAt(*pPage, 1), pC);
    EXPECT_EQ(OffsetOf(*pPage, 1).cx, 250);
    EXPECT_EQ(OffsetOf(*pPage, 1).cy, 180);
    EXPECT_EQ(pC->GetParent(), pPage);
}

TEST_F(FormFrameTest, ReorderingKeepsTheEndsWhereTheyAre) {
    struct Case {
        int child;
        int how;
        const char* order;
    };
    // The child is an index into the starting order ABC. Moving the last child later or the first
    // one earlier has to leave ABC as it was.
    const Case cases[] = {
        {0, FORM_REORDER_TO_END, "BCA"},  {2, FORM_REORDER_TO_START, "CAB"}, {0, FORM_REORDER_LATER, "BAC"},
        {2, FORM_REORDER_LATER, "ABC"},   {2, FORM_REORDER_EARLIER, "ACB"},  {0, FORM_REORDER_EARLIER, "ABC"},
    };
    for (const Case& c : cases) {
        // Each case gets its own frame and children, so no order carries over from the case
        // before.
        AtFormFr frame(SIZE{100, 100});
        AtRepObj* children[] = {Box("A", 1, 1), Box("B", 1, 1), Box("C", 1, 1)};
        for (AtRepObj* p : children) frame.AddChild(p, SIZE{0, 0});
        frame.ReorderChild(children[c.child], c.how);
        CString order;
        for (int i = 0; i < 3; ++i) order += ChildAt(frame, i)->GetName();
        EXPECT_EQ(order, c.order) << c.child << " " << c.how;
    }
}

TEST_F(FormFrameTest, SizeModesDependOnTheParent) {
    laytest::FakeReportFrame report;
    auto* pBody = report.Add(new AtFormFr(SIZE{1000, 1000}));
    auto* pInner = new AtFormFr(SIZE{100, 100});
    // The body hangs directly under the report frame and the inner frame under another form frame,
    // which is the difference the modes are judged by.
    pBody->AddChild(pInner, SIZE{0, 0});
    struct Case {
        AtFormFr* frame;
        int mode;
        bool horizontal, vertical;
    };
    const Case cases[] = {
        {pBody, 0, false, true},  {pBody, 1, true, false},  {pBody, 2, false, false},
        {pInner, 0, true, true},  {pInner, 1, true, true},  {pInner, 2, false, false},
        {pInner, 3, false, false}, {pInner, 4, false, false},
    };
    for (const Case& c : cases) {
        // Comparing with FALSE turns the BOOL into a bool, so any nonzero answer counts as
        // allowed.
        EXPECT_EQ(c.frame->IsHorizontalModeAllowed(c.mode) != FALSE, c.horizontal) << c.mode;
        EXPECT_EQ(c.frame->IsVerticalModeAllowed(c.mode) != FALSE, c.vertical) << c.mode;
    }
    // The report body of screen layout has no fixed height.
    report.bScreen = TRUE;
    // The same question was answered with yes above, in page layout. The inner frame keeps mode 0,
    // since its parent is not the report.
    EXPECT_FALSE(pBody->IsVerticalModeAllowed(0));
    EXPECT_TRUE(pInner->IsVerticalModeAllowed(0));
}

TEST_F(FormFrameTest, GroupBindingMakesAFrameDataBoundAndLiftsPageSuppression) {
    laytest::FakeReportFrame report;
    auto* pBody = report.Add(new AtFormFr(SIZE{1000, 1000}));
    auto* pInner = new AtFormFr(SIZE{100, 100});
    pBody->AddChild(pInner, SIZE{0, 0});
    // Suppression is set before the binding so that the binding has something to clear.
    pInner->SetDownSuppression(SUPPRESS_FIRST);
    pInner->SetGroupBinding(3, nullptr);
    EXPECT_EQ(pInner->GetGroupMode(), 3);
    EXPECT_TRUE(pInner->IsDataBound());
    EXPECT_EQ(pInner->GetDownSuppression(), 0);  // data-bound frames are not suppressed by page
    AtQCol* pColumn = nullptr;
    EXPECT_EQ(pInner->GetGroupBinding(pColumn), 3);
}

TEST_F(FormFrameTest, ANewFrameBelongsToNoReportUntilItIsPutIntoOne) {
    // A frame being made asks no "active" report for its name; the report it
    // is put into gives it a free name there.
    laytest::FakeReportFrame report;
    // The name only has to be taken; the object it is filed under plays no part, so the report
    // itself serves.
    report.names["Form"] = &report;
    auto* pFrame = new AtFormFr(SIZE{10, 10});
    EXPECT_EQ(pFrame->GetName(), "Form");
    EXPECT_EQ(pFrame->GetReportFrame(), nullptr);
    report.Add(pFrame);
    EXPECT_EQ(pFrame->GetReportFrame(), &report);
    // "Form" is taken in this report, so the name gets a number, and the new name is entered in
    // the report's index.
    pFrame->SetUniqueName(CString("Form"), CString());
    EXPECT_EQ(pFrame->GetName(), "Form 1");
    EXPECT_EQ(report.names.count("Form 1"), 1u);
}

TEST_F(FormFrameTest, RemovingAChildGivesItUpWithoutDeletingIt) {
    AtFormFr frame(SIZE{100, 100});
    AtRect* pA = Box("A", 1, 1);
    frame.AddChild(pA, SIZE{3, 4});
    ASSERT_TRUE(frame.RemoveChild(pA));
    // Ownership passes to the test only after the removal is known to have worked. Taken earlier,
    // a failed removal would leave both the frame and this pointer deleting the object.
    std::unique_ptr<AtRect> owned(pA);
    EXPECT_EQ(pA->GetParent(), nullptr);
    EXPECT_EQ(frame.GetChildCount(), 0);
    // The object is still alive here, so this asks about a valid object that is simply no longer a
    // child.
    EXPECT_FALSE(frame.RemoveChild(pA));
}

}  // namespace
