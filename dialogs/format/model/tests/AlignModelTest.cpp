// The alignment page: the words gathered from mixed objects, what OK stores,
// the lists a selection offers, the choosing rules and the one-time
// placement.
#include "dialogs/format/model/AlignModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include <gtest/gtest.h>

using namespace fmtdlg;
using fmtdlgtest::BoxFrame;

namespace {

// Builds a stored alignment from its raw codes. The cases below pair 1 with left, 2 with centre, 4
// with top, 5 with middle and 6 with bottom; a reference of 1 is the frame, 2 another object and 0
// neither.
AtAlign Align(int nHorz, int nHorzRef, ZelObject* pRef, int nVert, int nVertRef) {
    AtAlign align;
    align.Set(nHorz, nHorzRef, pRef, nVert, nVertRef);
    return align;
}

// Two objects are merged into one set of words. In the third case both have horizontal alignment
// 1, yet it is expected mixed, because their references 1 and 0 differ: an alignment counts as
// shared only together with what it is relative to.
TEST(AlignModelTest, GatheringMakesTheDifferingPartMixed) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 0, 0, 10, 10);
    AtRepObj* pB = frame.Add("B", 0, 0, 10, 10);
    AtRepObj* pRef = frame.Add("Ref", 0, 0, 10, 10);
    struct Case {
        AtAlign a, b;
        AlignWords expected;
    };
    // Align takes the alignment before its reference, but the expected words list the relative-to
    // first and the alignment second, with the reference object between the two axes.
    const Case cases[] = {
        // The same: the words of the first.
        {Align(1, 1, nullptr, 5, 1), Align(1, 1, nullptr, 5, 1),
         {kAlignHorzToFrame, kAlignHorzLeft, nullptr, kAlignVertToFrame, kAlignVertMiddle}},
        // Alignments differ: mixed, the relative-to stays.
        {Align(1, 1, nullptr, 4, 1), Align(3, 1, nullptr, 6, 1),
         {kAlignHorzToFrame, kAlignHorzMixed, nullptr, kAlignVertToFrame, kAlignVertMixed}},
        // Relative-to differs: both mixed.
        {Align(1, 1, nullptr, 4, 1), Align(1, 0, nullptr, 4, 0),
         {kAlignHorzNone, kAlignHorzMixed, nullptr, kAlignVertNone, kAlignVertMixed}},
        // Reference objects differ: mixed, no reference.
        {Align(2, 2, pRef, 0, 1), Align(2, 2, nullptr, 0, 1),
         {kAlignHorzNone, kAlignHorzMixed, nullptr, kAlignVertToFrame, kAlignVertNone}},
        // Relative to the selection is stored as nothing: alignment none.
        {Align(3, 0, nullptr, 6, 0), Align(3, 0, nullptr, 6, 0),
         {kAlignHorzToSelection, kAlignHorzNone, nullptr, kAlignVertToSelection, kAlignVertNone}},
    };
    for (const Case& c : cases) {
        // Both boxes are reused, so each case overwrites both alignments and nothing carries over
        // from the case before.
        pA->SetAlign(c.a);
        pB->SetAlign(c.b);
        const AlignWords words = GatherAlignWords({pA, pB});
        EXPECT_EQ(words.nHorz, c.expected.nHorz);
        EXPECT_EQ(words.nHorzRelative, c.expected.nHorzRelative);
        EXPECT_EQ(words.pReference, c.expected.pReference);
        EXPECT_EQ(words.nVert, c.expected.nVert);
        EXPECT_EQ(words.nVertRelative, c.expected.nVertRelative);
    }
}

TEST(AlignModelTest, OkStoresTheWordsAndLeavesMixedPartsAsEachObjectHasThem) {
    BoxFrame frame;
    AtRepObj* pRef = frame.Add("Ref", 0, 0, 10, 10);
    // All four codes are non-zero, so a part that was kept can be told from a part that was
    // cleared to 0.
    const AtAlign own = Align(3, 1, nullptr, 6, 1);
    struct Case {
        AlignWords words;
        int nHorz, nHorzRef;
        bool bRef;
        int nVert, nVertRef;
    };
    // Alignment none clears the reference along with it: the third case names the frame vertically
    // and still expects 0 and 0. The first case changes nothing and returns 3, 1, 6, 1.
    const Case cases[] = {
        {{kAlignHorzNone, kAlignHorzMixed, nullptr, kAlignVertNone, kAlignVertMixed}, 3, 1, false, 6, 1},
        {{kAlignHorzToFrame, kAlignHorzCentre, nullptr, kAlignVertToFrame, kAlignVertTop}, 2, 1, false, 4, 1},
        {{kAlignHorzToObject, kAlignHorzLeft, pRef, kAlignVertToFrame, kAlignVertNone}, 1, 2, true, 0, 0},
        // Distribute is a one-time move: nothing is stored.
        {{kAlignHorzToSelection, kAlignHorzDistribute, nullptr, kAlignVertToSelection, kAlignVertDistribute}, 0, 0, false, 0, 0},
        // A mixed relative-to keeps the object's own kind.
        {{kAlignHorzNone, kAlignHorzLeft, nullptr, kAlignVertNone, kAlignVertBottom}, 1, 1, false, 6, 1},
    };
    for (const Case& c : cases) {
        // The result is a new value and own stays unchanged, so each case starts from the same
        // alignment.
        const AtAlign stored = WriteAlign(own, c.words);
        EXPECT_EQ(stored.GetHorizontalAlignment(), c.nHorz);
        EXPECT_EQ(stored.GetHorizontalReference(), c.nHorzRef);
        EXPECT_EQ(stored.GetReferenceObject(), c.bRef ? pRef : nullptr);
        EXPECT_EQ(stored.GetVerticalAlignment(), c.nVert);
        EXPECT_EQ(stored.GetVerticalReference(), c.nVertRef);
    }
}

TEST(AlignModelTest, OneObjectIsOfferedNeitherMixedNorDistributeNorTheSelection) {
    auto words = [](const std::vector<AlignEntry>& entries) {
        std::vector<int> list;
        for (const AlignEntry& entry : entries) list.push_back(entry.nWord);
        return list;
    };
    // The literal ids pin the order of the list as well as its content. The list for several
    // objects is the one for a single object with 10036 added in front and 10041 at the end.
    EXPECT_EQ(words(HorizontalAlignEntries(false)), (std::vector<int>{10037, 10038, 10039, 10040}));
    EXPECT_EQ(words(HorizontalAlignEntries(true)), (std::vector<int>{10036, 10037, 10038, 10039, 10040, 10041}));
    EXPECT_EQ(words(VerticalRelativeEntries(false)), (std::vector<int>{kAlignVertToFrame}));
    EXPECT_EQ(words(VerticalRelativeEntries(true)), (std::vector<int>{kAlignVertToSelection, kAlignVertToFrame}));
    BoxFrame frame;
    AtRepObj* pRef = frame.Add("Ref", 0, 0, 10, 10);
    const auto relative = HorizontalRelativeEntries(true, {pRef});
    // Two fixed entries come before the candidates, so the only reference object sits at index 2.
    // The assertion ends the test before a shorter list could be indexed.
    ASSERT_EQ(relative.size(), 3u);
    EXPECT_EQ(relative[2].pReference, pRef);
    EXPECT_EQ(relative[2].text, CString("Object: Ref"));
    EXPECT_EQ(HorizontalAlignEntries(true)[3].text, AlignWordText(kAlignHorzCentre));
}

TEST(AlignModelTest, DistributeAndAReferenceObjectExcludeEachOther) {
    BoxFrame frame;
    AtRepObj* pRef = frame.Add("Ref", 0, 0, 10, 10);
    const auto relative = HorizontalRelativeEntries(true, {pRef});
    AlignWords words{kAlignHorzToObject, kAlignHorzLeft, pRef, kAlignVertToFrame, kAlignVertNone};
    // Choosing distribute while an object is the reference keeps the new choice and gives up the
    // old one: the relative-to falls back to the selection and the object is cleared.
    ChooseHorizontalAlign(words, kAlignHorzDistribute, relative);
    EXPECT_EQ(words.nHorzRelative, kAlignHorzToSelection);
    EXPECT_EQ(words.pReference, nullptr);
    // The opposite direction, starting from the words the first choice left: taking the object as
    // reference resets distribute to none instead of refusing the object.
    ChooseHorizontalRelative(words, relative[2]);
    EXPECT_EQ(words.nHorz, kAlignHorzNone);
    EXPECT_EQ(words.nHorzRelative, kAlignHorzToObject);
    EXPECT_EQ(words.pReference, pRef);
}

TEST(AlignModelTest, ThreeObjectsDistributedOverASpanOfHundredLeaveGapsOfTwenty) {
    BoxFrame frame;
    // Given out of order: the placement sorts by position.
    AtRepObj* pC = frame.Add("C", 100, 5, 30, 10);
    AtRepObj* pA = frame.Add("A", 20, 0, 10, 10);
    AtRepObj* pB = frame.Add("B", 60, 9, 20, 10);
    const AlignWords words{kAlignHorzToSelection, kAlignHorzDistribute, nullptr, kAlignVertToFrame, kAlignVertNone};
    // The widths 10, 20 and 30 fill 60 of the 100 units, leaving 40 for two gaps of 20. A starts
    // at 200, B at 200 + 10 + 20 = 230 and C at 230 + 20 + 20 = 270, which ends exactly at 300.
    EXPECT_TRUE(ApplyPlacement(words, frame.Instances(), CRect(200, 0, 300, 50)));
    EXPECT_EQ(frame.OffsetOf(pA).cx, 200 + 0);
    EXPECT_EQ(frame.OffsetOf(pB).cx, 200 + 30);
    EXPECT_EQ(frame.OffsetOf(pC).cx, 200 + 70);
    EXPECT_EQ(frame.OffsetOf(pC).cy, 5);  // no vertical move
    // Relative to the frame: the parent's span [0, 1000].
    const AlignWords toFrame{kAlignHorzToFrame, kAlignHorzDistribute, nullptr, kAlignVertToFrame, kAlignVertNone};
    // The empty selection rectangle shows that the span comes from elsewhere. The gaps are (1000 -
    // 60) / 2 = 470, so B starts at 480 and C at 480 + 20 + 470 = 970.
    EXPECT_TRUE(ApplyPlacement(toFrame, frame.Instances(), CRect()));
    EXPECT_EQ(frame.OffsetOf(pA).cx, 0);
    EXPECT_EQ(frame.OffsetOf(pB).cx, 10 + 470);
    EXPECT_EQ(frame.OffsetOf(pC).cx, 1000 - 30);
}

TEST(AlignModelTest, MovingToTheSelectionsEdgesIsOnceAndOnlyRelativeToTheSelection) {
    BoxFrame frame;
    AtRepObj* pA = frame.Add("A", 10, 10, 20, 10);
    AtRepObj* pB = frame.Add("B", 50, 40, 31, 21);
    // This is the rectangle enclosing both boxes, 71 wide and 51 high. B already touches its right
    // and bottom edges, so aligning right leaves B where it is.
    const CRect selection(10, 10, 81, 61);
    // Alignment to the frame is not a one-time move, so the call reports false and no box changes
    // place.
    EXPECT_FALSE(ApplyPlacement({kAlignHorzToFrame, kAlignHorzRight, nullptr, kAlignVertToFrame, kAlignVertTop},
                                frame.Instances(), selection));
    EXPECT_EQ(frame.OffsetOf(pB).cx, 50);
    EXPECT_TRUE(ApplyPlacement({kAlignHorzToSelection, kAlignHorzRight, nullptr, kAlignVertToSelection, kAlignVertMiddle},
                               frame.Instances(), selection));
    // The selection's right edge less the box's width: 81 - 20 = 61 for A and 81 - 31 = 50 for B.
    EXPECT_EQ(frame.OffsetOf(pA).cx, 61);
    EXPECT_EQ(frame.OffsetOf(pB).cx, 50);
    // Middle: half the selection's height from its top, less half the height
    // (halves truncated).
    EXPECT_EQ(frame.OffsetOf(pA).cy, 25 + 10 - 5);
    EXPECT_EQ(frame.OffsetOf(pB).cy, 25 + 10 - 10);
    // Nothing is stored for the selection: reopening shows none.
    for (AtRepObj* pBox : {pA, pB})
        pBox->SetAlign(WriteAlign(pBox->GetAlign(), {kAlignHorzToSelection, kAlignHorzRight, nullptr,
                                                     kAlignVertToSelection, kAlignVertMiddle}));
    // Gathering reads the stored alignments, not the positions, so boxes that still line up after
    // the move show none.
    const AlignWords reopened = GatherAlignWords({pA, pB});
    EXPECT_EQ(reopened.nHorz, kAlignHorzNone);
    EXPECT_EQ(reopened.nVert, kAlignVertNone);
}

}  // namespace
