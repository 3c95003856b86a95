// Alignment: dropping alignments the user broke by dragging, and the archive
// form with its reference object, the in-memory copy's raw pointer and the
// clipboard's dropped references.
#include "layout/props/AtAlign.h"

#include "PropsTestSupport.h"

#include "ArchiveMode.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace propstest;

// A stand-in of the report-object class (the props library does not link
// the report objects): alignments accept records of the class of this name.
class AtRepObj : public ZelObject {
    DECLARE_SERIAL(AtRepObj)
public:
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring())
            ar.WriteWord(m_nId);
        else
            ar.ReadWord(m_nId);
    }
    WORD m_nId = 0;
};
IMPLEMENT_SERIAL(AtRepObj, ZelObject, 0)

// Not a report object.
class AlignTestOther : public ZelObject {
    DECLARE_SERIAL(AlignTestOther)
};
IMPLEMENT_SERIAL(AlignTestOther, ZelObject, 0)

namespace {

RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

TEST(AlignDrop, AnAlignmentWhoseEdgeMovedIsCleared) {
    const RECT old = Rect(100, 200, 300, 400);
    const struct {
        int nHorizontal, nHorizontalRef, nVertical, nVerticalRef;
        RECT rcNew;
        int nHorizontalAfter, nVerticalAfter;
    } cases[] = {
        // left and top: only their own edge counts
        {1, 1, 4, 1, Rect(100, 200, 350, 450), 1, 4},
        {1, 1, 4, 1, Rect(110, 210, 300, 400), 0, 0},
        // right and bottom
        {3, 1, 6, 1, Rect(110, 210, 300, 400), 3, 6},
        {3, 1, 6, 1, Rect(100, 200, 310, 410), 0, 0},
        // centred on the frame: kept when dragged
        {2, 1, 5, 1, Rect(150, 250, 350, 450), 2, 5},
        // centred on another object or with no reference: lost when an edge moves
        {2, 2, 5, 0, Rect(150, 200, 350, 400), 0, 5},
        {2, 2, 5, 0, Rect(100, 200, 300, 410), 2, 0},
        {2, 0, 5, 0, Rect(100, 200, 300, 400), 2, 5},
    };
    for (const auto& c : cases) {
        AtAlign align;
        align.Set(c.nHorizontal, c.nHorizontalRef, nullptr, c.nVertical, c.nVerticalRef);
        align.DropBrokenAlignment(old, c.rcNew);
        EXPECT_EQ(align.GetHorizontalAlignment(), c.nHorizontalAfter) << c.nHorizontal << "/" << c.nHorizontalRef;
        EXPECT_EQ(align.GetVerticalAlignment(), c.nVerticalAfter) << c.nVertical << "/" << c.nVerticalRef;
        // The references stay.
        EXPECT_EQ(align.GetHorizontalReference(), c.nHorizontalRef);
        EXPECT_EQ(align.GetVerticalReference(), c.nVerticalRef);
    }
}

TEST(AlignParts, ClearAndGet) {
    AtRepObj other;
    AtAlign align;
    align.Set(2, 2, &other, 6, 1);
    AtAlign copy(align);
    int nAlign = 0, nRef = 0;
    ZelObject* pObject = nullptr;
    copy.GetHorizontal(nAlign, nRef, pObject);
    EXPECT_EQ(nAlign, 2);
    EXPECT_EQ(nRef, 2);
    EXPECT_EQ(pObject, &other);
    copy.ClearHorizontal();
    copy.GetHorizontal(nAlign, nRef, pObject);
    EXPECT_EQ(nAlign + nRef, 0);
    EXPECT_EQ(pObject, nullptr);
    copy.GetVertical(nAlign, nRef);
    EXPECT_EQ(nAlign, 6);
    copy.ClearVertical();
    copy.GetVertical(nAlign, nRef);
    EXPECT_EQ(nAlign + nRef, 0);
}

TEST(AlignArchive, ANullReferenceThenFourSixteenBitValues) {
    AtAlign align;
    align.Set(3, 1, nullptr, 5, 1);
    const Bytes fixture = Cat({Word(0), Word(3), Word(1), Word(5), Word(1)});
    EXPECT_EQ(StoreMembers(align), fixture);
    AtAlign read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    EXPECT_EQ(read.GetHorizontalAlignment(), 3);
    EXPECT_EQ(read.GetHorizontalReference(), 1);
    EXPECT_EQ(read.GetVerticalAlignment(), 5);
    EXPECT_EQ(read.GetVerticalReference(), 1);
    EXPECT_EQ(read.GetReferenceObject(), nullptr);
}

TEST(AlignArchive, TheReferenceObjectIsAnObjectRecord) {
    AtRepObj other;
    other.m_nId = 0x4242;
    AtAlign align;
    align.Set(2, 2, &other, 0, 0);
    // The class record (index 1), the object's own data (index 2).
    const Bytes fixture = Cat({zeltest::ClassRecord("AtRepObj", 0), Word(0x4242), Word(2), Word(2), Word(0), Word(0)});
    EXPECT_EQ(StoreMembers(align), fixture);

    AtAlign read;
    EXPECT_EQ(LoadMembers(fixture, read), 0u);
    auto* pRead = static_cast<AtRepObj*>(read.GetReferenceObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_nId, 0x4242);
    // Not the alignment's: its owner (a frame) would delete it.
    delete pRead;

    // Cut anywhere, the read is refused and the object it made is freed
    // (the leak checker watches).
    ExpectTruncationsRefused(fixture, AtAlign(), [](const AtAlign& a, const AtAlign& b) {
        return a.GetReferenceObject() == b.GetReferenceObject() &&
               a.GetHorizontalAlignment() == b.GetHorizontalAlignment();
    });
}

TEST(AlignArchive, AReferenceRecordThatIsNoReportObjectIsRefused) {
    AlignTestOther other;
    AtAlign align;
    align.Set(2, 2, &other, 0, 0);
    AtAlign read;
    try {
        LoadMembers(StoreMembers(align), read);
        FAIL() << "read an alignment against an object of another kind";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    EXPECT_EQ(read.GetReferenceObject(), nullptr);
    EXPECT_EQ(read.GetHorizontalAlignment(), 0);
}

TEST(AlignArchive, AShortStreamIsRefusedAndChangesNothing) {
    AtAlign align;
    align.Set(1, 1, nullptr, 4, 1);
    AtAlign unchanged;
    unchanged.Set(3, 1, nullptr, 6, 1);
    ExpectTruncationsRefused(StoreMembers(align), unchanged, [](const AtAlign& a, const AtAlign& b) {
        return a.GetHorizontalAlignment() == b.GetHorizontalAlignment() &&
               a.GetVerticalAlignment() == b.GetVerticalAlignment();
    });
}

TEST(AlignArchive, TheCopyModeKeepsTheRawPointer) {
    ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
    AtRepObj other;
    AtAlign align;
    align.Set(2, 2, &other, 0, 0);
    const Bytes bytes = StoreMembers(align);
    EXPECT_EQ(bytes.size(), sizeof(void*) + 8);
    AtAlign read;
    LoadMembers(bytes, read);
    EXPECT_EQ(read.GetReferenceObject(), &other);
    EXPECT_EQ(read.GetHorizontalAlignment(), 2);
}

TEST(AlignArchive, AClipboardWriteDropsTheObjectAlignment) {
    AtRepObj other;
    AtAlign align;
    align.Set(2, 2, &other, 6, 1);
    Bytes bytes;
    {
        ReportClipboardWriteScope clipboard;
        EXPECT_TRUE(IsReportClipboardWrite());
        bytes = StoreMembers(align);
    }
    EXPECT_FALSE(IsReportClipboardWrite());
    EXPECT_EQ(bytes, Cat({Word(0), Word(0), Word(0), Word(6), Word(1)}));
    // The alignment itself is not changed.
    EXPECT_EQ(align.GetReferenceObject(), &other);

    // Frame alignments pass unchanged.
    AtAlign onFrame;
    onFrame.Set(2, 1, nullptr, 0, 0);
    ReportClipboardWriteScope clipboard;
    EXPECT_EQ(StoreMembers(onFrame), Cat({Word(0), Word(2), Word(1), Word(0), Word(0)}));
}

// A write that knows what the copy carries keeps the alignments against
// those objects and drops the others; the scope before it comes back.
TEST(AlignArchive, AClipboardWriteKeepsOnlyTheAlignmentsAgainstObjectsItCarries) {
    AtRepObj carried;
    AtRepObj left;
    AtAlign align;
    align.Set(2, 2, &left, 6, 1);
    const std::unordered_set<const ZelObject*> copy{&carried};
    ReportClipboardWriteScope outer;
    {
        ReportClipboardWriteScope clipboard(copy);
        EXPECT_TRUE(IsCarriedByClipboardWrite(&carried));
        EXPECT_FALSE(IsCarriedByClipboardWrite(&left));
        EXPECT_EQ(StoreMembers(align), Cat({Word(0), Word(0), Word(0), Word(6), Word(1)}));
    }
    EXPECT_TRUE(IsReportClipboardWrite());
    EXPECT_FALSE(IsCarriedByClipboardWrite(&carried));
}

}  // namespace
