// The stored forms of report objects, frames and lines: what the program
// writes equals the bytes laid out by hand, reads back equal, older builds
// read through their gates into today's defaults, and damaged streams are
// refused with the archive's error.
#include "layout/model/AtFrame.h"
#include "layout/model/AtRect.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQueryMediator.h"

#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using zeltest::Byte;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

// ---- the pieces of the stored forms, by hand ----

// An alignment without a reference object: null record, four 16-bit values.
Bytes AlignBytes(WORD h = 0, WORD hRef = 0, WORD v = 0, WORD vRef = 0) {
    return Cat({Word(0), Word(h), Word(hRef), Word(v), Word(vRef)});
}
Bytes PatternBody(WORD style = 0, DWORD fg = 0, DWORD bg = 0xFFFFFF) {
    return Cat({Word(style), DWord(fg), DWord(bg)});
}
Bytes LineBody(WORD style = 0, WORD width = 0, DWORD colour = 0, WORD dbl = 0) {
    return Cat({Word(style), Word(width), DWord(colour), Word(dbl)});
}
Bytes BorderBody() { return Cat({LineBody(), LineBody(), LineBody(), LineBody()}); }

// The fields after the name, in today's form.
struct Fields {
    LONG width = 0, height = 0;
    SHORT hMode = 0, vMode = 0, kind = 0;
    WORD group = 0, hiddenScreen = 0, hiddenPage = 0;
    LONG sampleRows = 20;
    WORD down = 0, across = 0;
    BYTE role = 0;
};

// Today's form of an object whose class record is the first of the stream
// (class index 1, object index 2; the pattern's class 3 and object 4, the
// border's class 5 and object 6), without conditions, with an unbound
// mediator that names the object.
Bytes CurrentObject(const char* lpszClass, const char* lpszName, const Fields& f) {
    return Cat({ClassRecord(lpszClass, 0), AlignBytes(), Word(0),  // no conditional formats
                ClassRecord("AtPattrn", 0), PatternBody(), ClassRecord("AtBorder", 0), BorderBody(), Str(lpszName),
                DWord(static_cast<DWORD>(f.width)), DWord(static_cast<DWORD>(f.height)),
                Word(static_cast<WORD>(f.hMode)), Word(static_cast<WORD>(f.vMode)), Word(static_cast<WORD>(f.kind)),
                Word(f.group), Word(f.hiddenScreen), Word(f.hiddenPage), DWord(static_cast<DWORD>(f.sampleRows)),
                Word(f.down), Word(f.across), Byte(f.role),
                // The mediator: no query, the object (index 2), no conditions.
                Word(0), Word(2), Word(0)});
}

Fields SampleFields() {
    Fields f;
    f.width = 70000;  // does not fit 16 bits
    f.height = 120;
    f.hMode = 0;
    f.vMode = 1;
    f.kind = -2;
    f.group = 1;
    f.hiddenScreen = 1;
    f.sampleRows = 7;
    f.down = 5;
    f.across = 2;
    f.role = 3;
    return f;
}

void Configure(AtRepObj& object, const Fields& f) {
    object.SetName("Box");
    object.SetSize(SIZE{f.width, f.height});
    object.SetVerticalMode(f.vMode);
    object.SetHeightOnly(f.height);
    object.SetKindCode(f.kind);
    object.SetGroupFlag(f.group);
    object.SetHidden(FALSE);
    object.SetSampleRows(f.sampleRows);
    object.SetDownSuppression(f.down);
    object.SetAcrossSuppression(f.across);
    object.SetFormatRole(f.role);
}

void ExpectFields(AtRepObj& object, const Fields& f) {
    EXPECT_EQ(object.GetWidth(), f.width);
    EXPECT_EQ(object.GetHeight(), f.height);
    EXPECT_EQ(object.GetHorizontalMode(), f.hMode);
    EXPECT_EQ(object.GetVerticalMode(), f.vMode);
    EXPECT_EQ(object.GetKindCode(), f.kind);
    EXPECT_EQ(object.GetGroupFlag(), f.group);
    EXPECT_EQ(object.IsHiddenOnScreen(), f.hiddenScreen);
    EXPECT_EQ(object.IsHiddenOnPage(), f.hiddenPage);
    EXPECT_EQ(object.GetSampleRows(), f.sampleRows);
    EXPECT_EQ(object.GetDownSuppression(), f.down);
    EXPECT_EQ(object.GetAcrossSuppression(), f.across);
    EXPECT_EQ(object.GetFormatRole(), f.role);
}

template <class T>
std::unique_ptr<T> Read(const Bytes& bytes, WORD wBuild = ZEL_CURRENT_BUILD) {
    zeltest::TestReport report(wBuild);
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<T> pObject;
    const ULONGLONG nLeft = zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) {
        pObject.reset(ReadTypedOwnedObject<T>(ar));
    });
    EXPECT_EQ(nLeft, 0u);
    return pObject;
}

TEST(ReportObjectArchive, RectangleIsWrittenInTodaysFormAndReadsBack) {
    const Fields f = SampleFields();
    AtRect rect;
    Configure(rect, f);
    rect.SetHidden(TRUE);
    Fields expected = f;
    expected.hiddenScreen = 1;
    expected.hiddenPage = 1;
    const Bytes bytes = zeltest::StoreObject(&rect);
    EXPECT_EQ(bytes, CurrentObject("AtRect", "Box", expected));

    auto pRead = Read<AtRect>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetName(), CString("Box"));
    ExpectFields(*pRead, expected);
    EXPECT_EQ(pRead->GetQueryMediator()->GetReportObject(), pRead.get());
    EXPECT_EQ(pRead->GetParent(), nullptr);
    // Written again, the same bytes.
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
}

TEST(ReportObjectArchive, ColumnSpacerAndFrameForms) {
    AtColumnSpacer spacer;
    spacer.SetName("Gap");
    Fields plain;
    EXPECT_EQ(zeltest::StoreObject(&spacer), CurrentObject("AtColumnSpacer", "Gap", plain));

    // A frame appends its default-format table: a count, then the entries.
    AtFrame frame;
    frame.SetName("F");
    EXPECT_EQ(zeltest::StoreObject(&frame), Cat({CurrentObject("AtFrame", "F", plain), Word(0)}));
}

TEST(ReportObjectArchive, LineAppendsItsLineAndDirection) {
    AtLine line(SIZE{300, 0}, 2);
    line.SetName("L");
    Fields f;
    f.width = 300;
    const Bytes bytes = zeltest::StoreObject(&line);
    EXPECT_EQ(bytes, Cat({CurrentObject("AtLine", "L", f), LineBody(1, 3, 0xFFFFFF, 0), Word(2)}));
    auto pRead = Read<AtLine>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetLine().GetStyle(), 1);
    EXPECT_EQ(pRead->GetLine().GetColour(), 0xFFFFFFu);
    EXPECT_EQ(pRead->GetDirection(), 2);
}

// ---- older builds ----

// A build-15130 object: pattern and border inline before the alignment, no
// object records for them, 16-bit size, the flag word, no kind code, group
// flag, format role or mediator.
Bytes OldestObject(WORD wFlags, SHORT w, SHORT h) {
    return Cat({ClassRecord("AtRect", 0), PatternBody(1, 0x10, 0x20), BorderBody(), AlignBytes(), Word(0),
                Str("Old"), Word(static_cast<WORD>(w)), Word(static_cast<WORD>(h)), Word(wFlags), Word(0), Word(1),
                DWord(9), Word(0), Word(0)});
}

TEST(ReportObjectArchive, OldestObjectReadsIntoTodaysDefaults) {
    auto pRead = Read<AtRect>(OldestObject(0x0000, 200, 100), ZEL_BUILD_OBJECT_SIZE_MODES - 1);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetName(), CString("Old"));
    EXPECT_EQ(pRead->GetPattern(nullptr, FALSE).GetStyle(), 1);
    EXPECT_EQ(pRead->GetPattern(nullptr, FALSE).GetForeground(), 0x10u);
    EXPECT_EQ(pRead->GetWidth(), 200);
    EXPECT_EQ(pRead->GetHeight(), 100);
    EXPECT_EQ(pRead->GetKindCode(), 0);
    EXPECT_EQ(pRead->GetGroupFlag(), 0);
    EXPECT_EQ(pRead->GetFormatRole(), 0);
    EXPECT_TRUE(pRead->IsHiddenOnPage());
    EXPECT_EQ(pRead->GetSampleRows(), 9);
    EXPECT_FALSE(pRead->GetQueryMediator()->IsQuery(nullptr));
    EXPECT_EQ(pRead->GetQueryMediator()->GetReportObject(), pRead.get());
    // Written again it takes today's form.
    Fields f;
    f.width = 200;
    f.height = 100;
    f.hiddenPage = 1;
    f.sampleRows = 9;
    Bytes expected = CurrentObject("AtRect", "Old", f);
    // The pattern read keeps its values.
    const Bytes pattern = Cat({ClassRecord("AtPattrn", 0), PatternBody()});
    const Bytes oldPattern = Cat({ClassRecord("AtPattrn", 0), PatternBody(1, 0x10, 0x20)});
    auto at = std::search(expected.begin(), expected.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, expected.end());
    std::copy(oldPattern.begin(), oldPattern.end(), at);
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), expected);
}

// The flag word: the first set bit of a direction gives its mode; a moded
// direction loses its size.
TEST(ReportObjectArchive, FlagWordOfOldFilesDecodesTheSizeModes) {
    struct Case {
        WORD flags;
        int h, v, width, height;
    };
    const Case cases[] = {
        {0x0011, 1, 0, 0, 100}, {0x0018, 2, 0, 0, 100}, {0x0010, 3, 0, 0, 100}, {0x0022, 0, 1, 200, 0},
        {0x0024, 0, 2, 200, 0}, {0x0020, 0, 3, 200, 0}, {0x003F, 1, 1, 0, 0},   {0x0000, 0, 0, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto pRead = Read<AtRect>(OldestObject(c.flags, 200, 100), ZEL_BUILD_OBJECT_SIZE_MODES - 1);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetHorizontalMode(), c.h);
        EXPECT_EQ(pRead->GetVerticalMode(), c.v);
        EXPECT_EQ(pRead->GetWidth(), c.width);
        EXPECT_EQ(pRead->GetHeight(), c.height);
    }
}

// One object laid out for the build just below and at each gate.
Bytes ObjectAtBuild(WORD wBuild, const char* lpszClass = "AtRect") {
    const bool bInline = wBuild < ZEL_BUILD_OBJECT_FORMAT_REFERENCES;
    Bytes out = ClassRecord(lpszClass, 0);
    if (bInline) out = Cat({out, PatternBody(2), BorderBody()});
    out = Cat({out, AlignBytes(1, 1, 4, 1), Word(0)});
    // After the inline formats there are no pattern or border records, so
    // the class indices of later records shift; none follow here.
    if (!bInline) out = Cat({out, ClassRecord("AtPattrn", 0), PatternBody(2), ClassRecord("AtBorder", 0), BorderBody()});
    out = Cat({out, Str("N")});
    if (wBuild < ZEL_BUILD_OBJECT_32BIT_SIZE)
        out = Cat({out, Word(40), Word(30)});
    else
        out = Cat({out, DWord(40), DWord(30)});
    out = Cat({out, Word(0), Word(0)});  // size modes (from 15131)
    if (wBuild >= ZEL_BUILD_OBJECT_KIND_CODE) out = Cat({out, Word(7), Word(1)});
    out = Cat({out, Word(0), Word(0), DWord(20), Word(1), Word(4)});
    if (wBuild >= ZEL_BUILD_OBJECT_FORMAT_ROLE) out = Cat({out, Byte(5)});
    if (wBuild >= ZEL_BUILD_OBJECT_QUERY_MEDIATOR) {
        out = Cat({out, Word(0)});  // no query
        // The mediator names its object from build 15883, and keeps
        // conditions from 15891.
        if (wBuild >= 15883) out = Cat({out, Word(2)});
        if (wBuild >= 15891) out = Cat({out, Word(0)});
    }
    return out;
}

TEST(ReportObjectArchive, EachGateReadsItsForm) {
    const WORD gates[] = {ZEL_BUILD_OBJECT_SIZE_MODES,     ZEL_BUILD_OBJECT_FORMAT_REFERENCES,
                          ZEL_BUILD_OBJECT_QUERY_MEDIATOR, ZEL_BUILD_OBJECT_KIND_CODE,
                          ZEL_BUILD_OBJECT_FORMAT_ROLE,    ZEL_BUILD_OBJECT_32BIT_SIZE};
    for (WORD gate : gates) {
        for (WORD wBuild : {static_cast<WORD>(gate - 1), gate}) {
            if (wBuild < ZEL_BUILD_OBJECT_SIZE_MODES) continue;  // the flag word has its own test
            SCOPED_TRACE(wBuild);
            auto pRead = Read<AtRect>(ObjectAtBuild(wBuild), wBuild);
            ASSERT_NE(pRead, nullptr);
            EXPECT_EQ(pRead->GetPattern(nullptr, FALSE).GetStyle(), 2);
            EXPECT_EQ(pRead->GetWidth(), 40);
            EXPECT_EQ(pRead->GetHeight(), 30);
            int nAlign = 0, nRef = 0;
            pRead->GetAlign().GetVertical(nAlign, nRef);
            EXPECT_EQ(nAlign, 4);
            EXPECT_EQ(pRead->GetKindCode(), wBuild >= ZEL_BUILD_OBJECT_KIND_CODE ? 7 : 0);
            EXPECT_EQ(pRead->GetGroupFlag(), wBuild >= ZEL_BUILD_OBJECT_KIND_CODE ? 1 : 0);
            EXPECT_EQ(pRead->GetFormatRole(), wBuild >= ZEL_BUILD_OBJECT_FORMAT_ROLE ? 5 : 0);
            EXPECT_EQ(pRead->GetDownSuppression(), 1);
            EXPECT_EQ(pRead->GetAcrossSuppression(), 4);
        }
    }
}

TEST(ReportObjectArchive, FrameTableIsReadFromItsGate) {
    AtFrame frame;
    auto* pEntry = new XtabDefaultFormat;
    pEntry->SetRole(4);
    // The entry is written through the frame's table.
    const_cast<CObList&>(frame.GetDefaultFormats()).AddTail(pEntry);
    const Bytes bytes = zeltest::StoreObject(&frame);
    auto pRead = Read<AtFrame>(bytes);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetDefaultFormats().GetCount(), 1);
    EXPECT_EQ(pRead->FindDefaultFormat(4, 0), pRead->GetDefaultFormats().GetHead());

    // Before build 15886 no table follows the object; from it the count.
    const WORD wBefore = ZEL_BUILD_FRAME_DEFAULT_FORMATS - 1;
    auto pOld = Read<AtFrame>(ObjectAtBuild(wBefore, "AtFrame"), wBefore);
    ASSERT_NE(pOld, nullptr);
    EXPECT_TRUE(pOld->GetDefaultFormats().IsEmpty());
    const WORD wGate = ZEL_BUILD_FRAME_DEFAULT_FORMATS;
    auto pAtGate = Read<AtFrame>(Cat({ObjectAtBuild(wGate, "AtFrame"), Word(0)}), wGate);
    ASSERT_NE(pAtGate, nullptr);
    EXPECT_TRUE(pAtGate->GetDefaultFormats().IsEmpty());
}

// ---- damaged streams ----

TEST(ReportObjectArchive, DamagedStreamsAreRefused) {
    AtRect rect;
    Configure(rect, SampleFields());
    const Bytes bytes = zeltest::StoreObject(&rect);
    auto refused = [](const Bytes& damaged) {
        EXPECT_THROW(Read<AtRect>(damaged), CArchiveException);
    };
    // Every cut ends in an archive error.
    for (size_t n = 0; n < bytes.size(); n += 5) refused(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    // A count of conditional formats past the stream (after the class
    // record and the alignment).
    const size_t nCountAt = ClassRecord("AtRect", 0).size() + AlignBytes().size();
    Bytes huge = bytes;
    huge[nCountAt] = 0xFE;
    huge[nCountAt + 1] = 0x7F;
    refused(huge);
    // An unknown class where the pattern stands.
    Bytes unknown = bytes;
    const Bytes pattern = ClassRecord("AtPattrn", 0);
    auto at = std::search(unknown.begin(), unknown.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, unknown.end());
    *(at + 8) = 'X';  // "AtPXttrn"
    refused(unknown);
    // A negative size.
    Fields negative = SampleFields();
    negative.width = -5;
    refused(CurrentObject("AtRect", "Box", negative));
    negative = SampleFields();
    negative.sampleRows = -1;
    refused(CurrentObject("AtRect", "Box", negative));
    // A conditional format that is no conditional format: the pattern's
    // class as a list element.
    Bytes wrongElement = Cat({ClassRecord("AtRect", 0), AlignBytes(), Word(1), ClassRecord("AtPattrn", 0),
                              PatternBody()});
    refused(wrongElement);
}

// A damaged read into an existing object leaves it as it was.
TEST(ReportObjectArchive, FailedReadLeavesTheObjectAsItWas) {
    AtRect rect;
    Configure(rect, SampleFields());
    const Bytes bytes = zeltest::StoreObject(&rect);
    AtRect target;
    target.SetName("Kept");
    target.SetSize(SIZE{11, 12});
    const Bytes cut(bytes.begin(), bytes.end() - 3);
    EXPECT_THROW(zeltest::LoadBytes(cut, [&](MFCArchive& ar) { ReadTypedObjectInto<AtRect>(ar, &target); }),
                 CArchiveException);
    EXPECT_EQ(target.GetName(), CString("Kept"));
    EXPECT_EQ(target.GetWidth(), 11);
    EXPECT_EQ(target.GetHeight(), 12);
    EXPECT_EQ(target.GetSampleRows(), 20);
}

}  // namespace

namespace {

// An object aligned against another one carries that object's record in its
// alignment; a failed read frees it (no frame is left to own it), and a
// good read leaves it to the frame that lists it.
TEST(ReportObjectArchive, AlignmentReferenceOfAFailedReadIsFreed) {
    AtRect anchor;
    anchor.SetName("Anchor");
    AtRect aligned;
    aligned.SetName("Aligned");
    AtAlign align;
    align.Set(ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, &anchor, ALIGN_VERT_NONE, ALIGN_REF_NONE);
    aligned.SetAlign(align);
    const Bytes bytes = zeltest::StoreObject(&aligned);
    for (size_t nCut : {3u, 20u}) {
        const Bytes cut(bytes.begin(), bytes.end() - static_cast<long>(nCut));
        EXPECT_THROW(Read<AtRect>(cut), CArchiveException) << nCut;
    }
    auto pRead = Read<AtRect>(bytes);
    ASSERT_NE(pRead, nullptr);
    int nAlignment = 0, nReference = 0;
    ZelObject* pReference = nullptr;
    pRead->GetAlign().GetHorizontal(nAlignment, nReference, pReference);
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(static_cast<AtRect*>(pReference)->GetName(), CString("Anchor"));
    delete pReference;  // the test plays the frame that owns it
}

}  // namespace
