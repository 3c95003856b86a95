// The stored forms of the text segments, the shared format and the
// report-value proxy: written equal to the bytes laid out by hand, read back
// equal, older builds read through their gates, damaged streams refused with
// the archive's error.
#include "layout/model/AtTextRPT.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/RPTProxy.h"
#include "layout/model/tests/TextFrameTestSupport.h"

#include "ArchiveMode.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTextIds.h"
#include "layout/format/DefaultDataFormats.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

// A display format's own stored form (inline, no record).
Bytes FormatBytes(const AtDataFormat& format) {
    return zeltest::StoreBytes([&](MFCArchive& ar) { const_cast<AtDataFormat&>(format).Serialize(ar); });
}
// An unbound column mediator as an object record (class record, null column).
Bytes UnboundMediator() { return Cat({ClassRecord("ReportQColMediator", 0), Word(0)}); }
Bytes NullId() { return Cat({DWord(0), DWord(0), DWord(0)}); }

template <class T>
std::unique_ptr<T> Read(const Bytes& bytes, WORD wBuild = ZEL_CURRENT_BUILD) {
    return laytest::ReadReportObject<T>(bytes, wBuild);
}

// Every cut of the bytes short of the whole is refused with the archive's
// error, and frees what it read.
template <class T>
void ExpectEveryCutRefused(const Bytes& bytes, WORD wBuild = ZEL_CURRENT_BUILD) {
    for (size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        EXPECT_THROW(Read<T>(cut, wBuild), CArchiveException) << nCut;
    }
}

class TextSegmentArchive : public ::testing::Test {
protected:
    laytest::FakeTextServices services;
};

TEST_F(TextSegmentArchive, EachSegmentClassHasItsForm) {
    laytest::FakeEntry entry("Region");
    AtPromptHolder empty;
    const AtDataFormat stringFormat = PrefGetDefaultFormat(3);
    const AtDataFormat numberFormat = PrefGetDefaultFormat(2);
    auto* pShared = new AtSharedFormat(0, "#,##0.00");
    pShared->AddRef();
    const CString entryClass = laytest::FakeEntry::GetThisClass()->m_lpszClassName;

    struct Case {
        const char* what;
        std::function<AtTextSeg*()> make;
        Bytes bytes;
    };
    const Case cases[] = {
        {"base", [] { return new AtTextSeg; }, ClassRecord("AtTextSeg", 0)},
        {"literal", [] { return new AtTextTxt("Total: "); }, Cat({ClassRecord("AtTextTxt", 0), Str("Total: ")})},
        {"value", [] { return new AtTextVal; },
         Cat({ClassRecord("AtTextVal", 0), UnboundMediator(), FormatBytes(stringFormat)})},
        {"crosstab value", [&] { return new AtTextXVal(ReportQColMediator(), pShared); },
         Cat({ClassRecord("AtTextXVal", 0), UnboundMediator(), FormatBytes(stringFormat),
              ClassRecord("AtSharedFormat", 0), FormatBytes(pShared->GetFormat())})},
        {"report value", [] { return new AtTextRPT; },
         Cat({ClassRecord("AtTextRPT", 0), UnboundMediator(), FormatBytes(numberFormat), NullId(), Str(""),
              Word(0)})},
        {"column title", [&] { return new AtTextColTitle(&entry); },
         Cat({ClassRecord("AtTextColTitle", 0), ClassRecord(entryClass.GetString(), 0), Str("Region")})},
        {"label", [] { return new AtTextLbl; }, Cat({ClassRecord("AtTextLbl", 0), Word(0)})},
        {"system", [] { return new AtTextSys(IDS_SYS_PAGE_NUMBER); },
         Cat({ClassRecord("AtTextSys", 0), Word(33512), Str("")})},
        {"prompt base", [&] { return new AtTextPromptSeg(empty); }, Cat({ClassRecord("AtTextPromptSeg", 0), Word(0)})},
        {"prompt answer", [&] { return new AtTextPrompt(empty); }, Cat({ClassRecord("AtTextPrompt", 0), Word(0)})},
        {"prompt name", [&] { return new AtTextPromptName(empty); },
         Cat({ClassRecord("AtTextPromptName", 0), Word(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<AtTextSeg> pSegment(c.make());
        const Bytes bytes = zeltest::StoreObject(pSegment.get());
        EXPECT_EQ(bytes, c.bytes);
        // Read back, the same bytes again (the entry read is the reader's).
        auto pRead = Read<AtTextSeg>(bytes);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetRuntimeClass(), pSegment->GetRuntimeClass());
        EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
        if (auto* pTitle = dynamic_cast<AtTextColTitle*>(pRead.get())) {
            ASSERT_NE(pTitle->GetEntry(), nullptr);
            EXPECT_EQ(pTitle->GetEntry()->GetTitleText(), CString("Region"));
            delete pTitle->GetEntry();
        }
        ExpectEveryCutRefused<AtTextSeg>(bytes);
    }
    pShared->Release();
}

TEST_F(TextSegmentArchive, SystemSegmentKeepsKindAndPattern) {
    AtTextSys date(IDS_SYS_CURRENT_DATE);
    date.SetText("yyyy-mm-dd");
    const Bytes bytes = zeltest::StoreObject(&date);
    EXPECT_EQ(bytes, Cat({ClassRecord("AtTextSys", 0), Word(33507), Str("yyyy-mm-dd")}));
    auto pRead = Read<AtTextSys>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetKind(), static_cast<UINT>(IDS_SYS_CURRENT_DATE));
    EXPECT_EQ(pRead->GetText(), CString("yyyy-mm-dd"));
    EXPECT_EQ(pRead->GetValueType(), 2);
}

// A value segment of build 15119 holds an AtQCol reference and a pattern
// text; up to build 15882 the reference and the stored format; from 15883
// the mediator and the format.
TEST_F(TextSegmentArchive, ValueSegmentGates) {
    const AtDataFormat format(1, FALSE, "General");
    {
        auto pRead = Read<AtTextVal>(Cat({ClassRecord("AtTextVal", 0), Word(0), Str("@")}),
                                     ZEL_BUILD_TEXT_VALUE_FORMAT - 1);
        ASSERT_NE(pRead, nullptr);
        EXPECT_FALSE(pRead->GetColumnMediator().IsBound());
        EXPECT_EQ(pRead->GetFormat().GetPatternText(FALSE), AtDataFormat(1, FALSE, "@").GetPatternText(FALSE));
        // Written again it takes today's form.
        EXPECT_EQ(zeltest::StoreObject(pRead.get()),
                  Cat({ClassRecord("AtTextVal", 0), UnboundMediator(), FormatBytes(pRead->GetFormat())}));
    }
    {
        auto pRead = Read<AtTextVal>(Cat({ClassRecord("AtTextVal", 0), Word(0), FormatBytes(format)}),
                                     ZEL_BUILD_TEXT_VALUE_MEDIATOR - 1);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetFormat().GetPatternText(FALSE), format.GetPatternText(FALSE));
    }
    {
        auto pRead = Read<AtTextVal>(Cat({ClassRecord("AtTextVal", 0), UnboundMediator(), FormatBytes(format)}),
                                     ZEL_BUILD_TEXT_VALUE_MEDIATOR);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetFormat().GetDataType(), 1);
    }
    // The oldest form cut short is refused too.
    ExpectEveryCutRefused<AtTextVal>(Cat({ClassRecord("AtTextVal", 0), Word(0), Str("@")}),
                                     ZEL_BUILD_TEXT_VALUE_FORMAT - 1);
}

// Before build 15970 a prompt segment held the prompt itself; the record is
// the one a holder writes, so both builds read it.
TEST_F(TextSegmentArchive, PromptSegmentGate) {
    for (WORD wBuild : {static_cast<WORD>(ZEL_BUILD_TEXT_PROMPT_HOLDER - 1), ZEL_BUILD_TEXT_PROMPT_HOLDER}) {
        SCOPED_TRACE(wBuild);
        auto pRead = Read<AtTextPrompt>(Cat({ClassRecord("AtTextPrompt", 0), Word(0)}), wBuild);
        ASSERT_NE(pRead, nullptr);
        EXPECT_TRUE(pRead->GetPromptRef().IsNull());
    }
}

TEST_F(TextSegmentArchive, SharedFormatAndProxyForms) {
    AtSharedFormat shared(0, "0.0");
    const Bytes sharedBytes = zeltest::StoreObject(&shared);
    EXPECT_EQ(sharedBytes, Cat({ClassRecord("AtSharedFormat", 0), FormatBytes(shared.GetFormat())}));
    auto pShared = Read<AtSharedFormat>(sharedBytes);
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(pShared->GetFormat().GetPatternText(FALSE), shared.GetFormat().GetPatternText(FALSE));
    EXPECT_EQ(pShared->GetFlag(), 0);
    ExpectEveryCutRefused<AtSharedFormat>(sharedBytes);

    // A proxy: the column id, the use count; read from a file the count
    // starts again at 0, in a copy it is kept.
    const Bytes proxyBytes = Cat({ClassRecord("RPTProxy", 0), DWord(1700000000), DWord(77), DWord(5), Word(2)});
    auto pFile = Read<RPTProxy>(proxyBytes);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetUseCount(), 0);
    EXPECT_EQ(pFile->GetId().GetOwner(), 77u);
    EXPECT_EQ(pFile->GetId().GetRandomPart(), 5u);
    {
        ArchiveModeScope copy(ZEL_ARCHIVE_DEEP_COPY);
        auto pCopy = Read<RPTProxy>(proxyBytes);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->GetUseCount(), 2);
        pCopy->AddUse();
        EXPECT_EQ(zeltest::StoreObject(pCopy.get()),
                  Cat({ClassRecord("RPTProxy", 0), DWord(1700000000), DWord(77), DWord(5), Word(3)}));
    }
    ExpectEveryCutRefused<RPTProxy>(proxyBytes);
}

// Crosstab cells of one role share one format: read back they share it
// again.
TEST_F(TextSegmentArchive, SharedFormatStaysSharedThroughTheArchive) {
    auto* pShared = new AtSharedFormat(0, "0.00");
    pShared->AddRef();
    AtTextXVal first(ReportQColMediator(), pShared);
    AtTextXVal second(ReportQColMediator(), pShared);
    pShared->Release();
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&first);
        ar.WriteObject(&second);
    });
    std::unique_ptr<AtTextXVal> pFirst, pSecond;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        pFirst.reset(ReadTypedOwnedObject<AtTextXVal>(ar));
        pSecond.reset(ReadTypedOwnedObject<AtTextXVal>(ar));
    });
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pFirst->GetSharedFormat(), pSecond->GetSharedFormat());
    pFirst->SetText("0.000");
    EXPECT_EQ(pSecond->GetText(), AtDataFormat(0, FALSE, "0.000").GetPatternText(FALSE));
}

}  // namespace
