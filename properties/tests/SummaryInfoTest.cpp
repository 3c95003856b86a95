#include "CCatalogSummaryInfo.h"
#include "CDocSummaryInfo.h"
#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "CReportSummaryInfo.h"
#include "CSummaryInfo.h"
#include "CTime.h"
#include "FakeStorage.h"
#include "PropertySetCodec.h"
#include "ZelArchiveTestBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace metafold;

namespace {

// Reaches the summary section behind the accessors, to plant values that
// only files or time can give.
class OpenSummary : public CSummaryInfo {
public:
    CPropertySection* Section() { return GetPropertySet()->GetSection(FMTID_SummaryInformation); }
    void SetTime(DWORD id, ULONGLONG value) {
        FILETIME t = ZelULLToFileTime(value);
        Section()->Set(id, &t, VT_FILETIME);
    }
};

// An 8-bit-per-pixel bitmap of 10 by 10 pixels with a 40-byte header and a
// full colour table: 40 + 1024 + 120 bytes.
std::vector<std::uint8_t> SmallDib() {
    std::vector<std::uint8_t> dib(1184);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&dib[at], &v, 2); };
    put32(0, 40);
    put32(4, 10);
    put32(8, 10);
    put16(12, 1);
    put16(14, 8);
    for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 7);
    return dib;
}

using zeltest::DWordAt;

}  // namespace

TEST(CSummaryInfo, NewInfoRoundTripsItsDefaults) {
    FakeStorage storage;
    CSummaryInfo written;
    ASSERT_TRUE(written.WriteToStorage(&storage));
    ASSERT_EQ(storage.streams.count("\005SummaryInformation"), 1u);

    CSummaryInfo read;
    ASSERT_TRUE(read.ReadFromStorage(&storage));
    EXPECT_STREQ(read.GetTitle(), "");
    EXPECT_STREQ(read.GetRevNum(), "0");
    EXPECT_EQ(read.GetSecurity(), 0u);
    EXPECT_EQ(read.GetCreateDate(), CString());
    EXPECT_EQ(read.GetLastSaveDate(), CString());
    EXPECT_EQ(read.GetAuthor(), nullptr);
    EXPECT_EQ(read.GetNumPages(), 0u);

    // The constructor's properties, in its order, with the code page first.
    const auto& bytes = *storage.streams["\005SummaryInformation"];
    StoredPropertySet set;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), set));
    std::vector<PROPID> ids;
    for (const auto& p : set.sections.at(0).properties) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<PROPID>{1, 2, 3, 5, 6, 9, 10, 11, 13, 12, 18, 19}));
}

TEST(CSummaryInfo, ValuesRoundTrip) {
    FakeStorage storage;
    {
        CSummaryInfo s;
        s.SetTitle("Sales by region");
        s.SetSubject("Sales");
        s.SetAuthor("J\xC3\xBCrgen");
        s.SetKeywords("sales, region");
        s.SetComments("Quarterly");
        s.SetTemplate("Plain");
        s.SetLastAuthor("Ann");
        s.SetAppname("Zelvorant");
        s.SetNumPages(3);
        s.SetNumWords(4);
        s.SetNumChars(5);
        s.SetSecurity(2);
        s.RecordCreateDate();
        ASSERT_TRUE(s.WriteToStorage(&storage));
    }
    CSummaryInfo r;
    ASSERT_TRUE(r.ReadFromStorage(&storage));
    EXPECT_STREQ(r.GetTitle(), "Sales by region");
    EXPECT_STREQ(r.GetSubject(), "Sales");
    EXPECT_STREQ(r.GetAuthor(), "J\xC3\xBCrgen");
    EXPECT_STREQ(r.GetKeywords(), "sales, region");
    EXPECT_STREQ(r.GetComments(), "Quarterly");
    EXPECT_STREQ(r.GetTemplate(), "Plain");
    EXPECT_STREQ(r.GetLastAuthor(), "Ann");
    EXPECT_STREQ(r.GetAppname(), "Zelvorant");
    EXPECT_EQ(r.GetNumPages(), 3u);
    EXPECT_EQ(r.GetNumWords(), 4u);
    EXPECT_EQ(r.GetNumChars(), 5u);
    EXPECT_EQ(r.GetSecurity(), 2u);
    EXPECT_NE(r.GetCreateDate(), CString());
}

TEST(CSummaryInfo, RevisionCountsUp) {
    CSummaryInfo s;
    EXPECT_TRUE(s.IncrRevNum());
    EXPECT_STREQ(s.GetRevNum(), "1");
    OpenSummary o;
    char rev[] = "41";
    o.Section()->Set(9, rev, VT_LPSTR);
    o.IncrRevNum();
    EXPECT_STREQ(o.GetRevNum(), "42");
    char odd[] = "v7";
    o.Section()->Set(9, odd, VT_LPSTR);
    o.IncrRevNum();
    EXPECT_STREQ(o.GetRevNum(), "1");
    char last[] = "4294967295";
    o.Section()->Set(9, last, VT_LPSTR);
    o.IncrRevNum();
    EXPECT_STREQ(o.GetRevNum(), "0");
}

TEST(CSummaryInfo, EditTimeAddsStoredAndRunningTime) {
    OpenSummary s;
    s.StartEditTimeCount();
    s.SetTime(10, 90ull * 10000000ull);  // 90 seconds stored
    EXPECT_EQ(s.GetEditTime(), 1u);
    s.SetTime(10, 59ull * 10000000ull);
    EXPECT_EQ(s.GetEditTime(), 0u);
    EXPECT_TRUE(s.AddCountToEditTime());
    const FILETIME* total = static_cast<FILETIME*>(s.Section()->Get(10));
    EXPECT_GE(ZelFileTimeToULL(*total), 59ull * 10000000ull);
}

TEST(CSummaryInfo, DateTextsAreEmptyForNeverAndForAZeroHalf) {
    OpenSummary s;
    EXPECT_EQ(s.GetLastPrintDate(), CString());
    s.SetTime(11, 0x01D0000000000000ull);  // low half 0
    EXPECT_EQ(s.GetLastPrintDate(), CString());
    s.SetTime(11, 0x01D0000000000001ull);
    EXPECT_FALSE(s.GetLastPrintDate().IsEmpty());
    EXPECT_TRUE(s.RecordPrintDate());
    EXPECT_TRUE(s.RecordSaveDate());
    EXPECT_FALSE(s.GetLastSaveDate().IsEmpty());
}

TEST(CSummaryInfo, ThumbnailKeepsTheWholeBitmap) {
    std::vector<std::uint8_t> dib = SmallDib();
    OpenSummary s;
    EXPECT_FALSE(s.SetThumbnail(nullptr));
    EXPECT_EQ(s.GetThumbnail(), nullptr);
    ASSERT_TRUE(s.SetThumbnail(dib.data()));
    EXPECT_EQ(DWordAt(&dib[20]), 120u) << "the size-image field is filled in";
    CProperty* p = s.Section()->GetProperty(17);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetType(), DWORD{VT_CF});
    EXPECT_EQ(DWordAt(p->GetRawValue()), 1188u);
    EXPECT_EQ(DWordAt(static_cast<std::uint8_t*>(p->GetRawValue()) + 4), 8u);

    void* copy = s.GetThumbnail();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, dib.data(), dib.size()), 0);
    std::free(copy);

    // Through storage the bitmap comes back whole, its last bytes included.
    FakeStorage storage;
    ASSERT_TRUE(s.WriteToStorage(&storage));
    CSummaryInfo r;
    ASSERT_TRUE(r.ReadFromStorage(&storage));
    copy = r.GetThumbnail();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, dib.data(), dib.size()), 0);
    std::free(copy);
}

TEST(CSummaryInfo, ThumbnailRefusesBitmapsItCannotMeasure) {
    OpenSummary s;
    std::vector<std::uint8_t> dib = SmallDib();
    const std::uint32_t oddHeader = 20;
    std::memcpy(dib.data(), &oddHeader, 4);
    EXPECT_FALSE(s.SetThumbnail(dib.data()));

    // A top-down bitmap (negative height) takes as many bytes as the other.
    dib = SmallDib();
    const std::int32_t topDown = -10;
    std::memcpy(&dib[8], &topDown, 4);
    ASSERT_TRUE(s.SetThumbnail(dib.data()));
    EXPECT_EQ(DWordAt(s.Section()->GetProperty(17)->GetRawValue()), 1188u);

    // A value too short to hold the clipboard format gives no thumbnail.
    std::uint8_t tiny[] = {2, 0, 0, 0, 8, 0};
    s.Section()->Set(17, tiny, VT_CF);
    EXPECT_EQ(s.GetThumbnail(), nullptr);
}

TEST(CDocSummaryInfo, ValuesAndUserDefinedPropertiesSurviveASave) {
    FakeStorage storage;
    {
        // A file whose user-defined section another program filled.
        StoredPropertySet set;
        StoredSection doc;
        doc.fmtid = FMTID_DocSummaryInformation;
        StoredValue company;
        company.type = VT_LPSTR;
        company.text = "Acme";
        doc.properties.push_back({15, company});
        StoredSection user;
        user.fmtid = FMTID_UserDefinedProperties;
        StoredValue checked;
        checked.type = VT_LPSTR;
        checked.text = "Ann";
        user.properties.push_back({5, checked});
        user.dictionary = {{5, "Checked by"}};
        set.sections = {doc, user};
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        ASSERT_TRUE(EncodePropertySet(set, *bytes));
        storage.streams["\005DocumentSummaryInformation"] = bytes;
    }
    CDocSummaryInfo d;
    ASSERT_TRUE(d.ReadFromStorage(&storage));
    EXPECT_STREQ(d.GetCompany(), "Acme");
    d.SetCategory("Reports");
    d.SetManager("Bea");
    d.SetByteCount(1234);

    FakeStorage saved;
    ASSERT_TRUE(d.WriteToStorage(&saved));
    CDocSummaryInfo r;
    ASSERT_TRUE(r.ReadFromStorage(&saved));
    EXPECT_STREQ(r.GetCategory(), "Reports");
    EXPECT_STREQ(r.GetManager(), "Bea");
    EXPECT_STREQ(r.GetCompany(), "Acme");
    EXPECT_EQ(r.GetByteCount(), 1234u);

    const auto& bytes = *saved.streams["\005DocumentSummaryInformation"];
    StoredPropertySet set;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), set));
    ASSERT_EQ(set.sections.size(), 2u);
    ASSERT_EQ(set.sections[1].dictionary.size(), 1u);
    EXPECT_EQ(set.sections[1].dictionary[0].second, "Checked by");
    const StoredProperty* p = set.sections[1].Find(set.sections[1].dictionary[0].first);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value.text, "Ann");
}

TEST(CDocSummaryInfo, ReadFailsWithoutTheUserDefinedSectionButKeepsTheRest) {
    FakeStorage storage;
    StoredPropertySet set;
    StoredSection doc;
    doc.fmtid = FMTID_DocSummaryInformation;
    StoredValue manager;
    manager.type = VT_LPSTR;
    manager.text = "Bea";
    doc.properties.push_back({14, manager});
    set.sections = {doc};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    ASSERT_TRUE(EncodePropertySet(set, *bytes));
    storage.streams["\005DocumentSummaryInformation"] = bytes;

    CDocSummaryInfo d;
    EXPECT_FALSE(d.ReadFromStorage(&storage));
    EXPECT_STREQ(d.GetManager(), "Bea");
}

TEST(CReportSummaryInfo, NewInfoHasItsDefaults) {
    CReportSummaryInfo r;
    EXPECT_EQ(r.GetWindowRect(), CRect(0, 0, 200, 200));
    EXPECT_EQ(r.GetIsTemplate(), 0);
    EXPECT_EQ(r.GetIsSnapShot(), 0);
    EXPECT_EQ(r.GetIsScreenReport(), 0);
    EXPECT_EQ(r.GetReportWizardCompatible(), 0);
    EXPECT_EQ(r.GetIsMaximized(), 0);
    EXPECT_EQ(r.GetIsMinimized(), 0);
    EXPECT_EQ(r.GetStartMacro(), nullptr);
    EXPECT_EQ(r.GetReportVersion(), 0u);
    EXPECT_EQ(r.GetCatTimeStamp(), nullptr);
}

TEST(CReportSummaryInfo, ValuesRoundTripById) {
    FakeStorage storage;
    FILETIME stamp{0x89ABCDEF, 0x01D12345};
    {
        CReportSummaryInfo r;
        r.SetAppVersion("6.0.15972");
        r.SetReportVersion(15972);
        r.SetIsTemplate(TRUE);
        r.SetIsSnapShot(FALSE);
        r.SetIsScreenReport(TRUE);
        r.SetRepWizardCompatible(TRUE);
        r.SetIsMaximized(TRUE);
        r.SetIsMinimized(FALSE);
        r.SetCatalogLink("C:\\reports\\sales.rep", "C:\\cat\\sales.cat", "..\\cat\\sales.cat");
        r.SetCatTimeStamp(&stamp);
        r.SetWindowRect(CRect(-10, 20, 630, 480));
        r.SetStartMacro("start.mac");
        r.SetLastSavedAsPath("C:\\reports\\sales.rep");
        r.SetReportColumns("a;b");
        ASSERT_TRUE(r.SetTestVector());
        ASSERT_TRUE(r.WriteToStorage(&storage));
    }
    EXPECT_EQ(storage.streams.count("\005ArmfaaaaAaaaaadaAaaaaaaaGc"), 1u);
    CReportSummaryInfo r;
    ASSERT_TRUE(r.ReadFromStorage(&storage));
    EXPECT_STREQ(r.GetAppVersion(), "6.0.15972");
    EXPECT_EQ(r.GetReportVersion(), 15972u);
    EXPECT_EQ(r.GetIsTemplate(), 1);
    EXPECT_EQ(r.GetIsSnapShot(), 0);
    EXPECT_EQ(r.GetIsScreenReport(), 1);
    EXPECT_EQ(r.GetReportWizardCompatible(), 1);
    EXPECT_EQ(r.GetIsMaximized(), 1);
    EXPECT_EQ(r.GetIsMinimized(), 0);
    char *owner = nullptr, *absolute = nullptr, *relative = nullptr;
    r.GetCatalogLink(&owner, &absolute, &relative);
    EXPECT_STREQ(owner, "C:\\reports\\sales.rep");
    EXPECT_STREQ(absolute, "C:\\cat\\sales.cat");
    EXPECT_STREQ(relative, "..\\cat\\sales.cat");
    ASSERT_NE(r.GetCatTimeStamp(), nullptr);
    EXPECT_EQ(r.GetCatTimeStamp()->dwLowDateTime, stamp.dwLowDateTime);
    EXPECT_EQ(r.GetWindowRect(), CRect(-10, 20, 630, 480));
    EXPECT_STREQ(r.GetStartMacro(), "start.mac");
    EXPECT_STREQ(r.GetLastSavedAsPath(), "C:\\reports\\sales.rep");
    EXPECT_STREQ(r.GetReportColumns(), "a;b");
    r.GetTestVector();
}

TEST(CReportSummaryInfo, TestVectorIsTheDocumentedBlob) {
    FakeStorage storage;
    CReportSummaryInfo r;
    ASSERT_TRUE(r.SetTestVector());
    ASSERT_TRUE(r.WriteToStorage(&storage));
    const auto& bytes = *storage.streams["\005ArmfaaaaAaaaaadaAaaaaaaaGc"];
    StoredPropertySet set;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), set));
    const StoredProperty* p = set.sections.at(0).Find(153);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value.type, VT_BLOB);
    ASSERT_EQ(p->value.bytes.size(), 114u);
    EXPECT_EQ(DWordAt(p->value.bytes.data()), 10u);
    EXPECT_EQ(DWordAt(p->value.bytes.data() + 4), 7u);
    EXPECT_EQ(std::memcmp(p->value.bytes.data() + 8, "String", 7), 0);
}

TEST(CReportSummaryInfo, AShortWindowRectReadsAsTheDefault) {
    FakeStorage storage;
    StoredPropertySet set;
    StoredSection s;
    s.fmtid = CReportSummaryInfo::FormatId;
    StoredValue rect;
    rect.type = VT_BLOB;
    rect.bytes = {1, 0, 0, 0, 2, 0, 0, 0};
    s.properties.push_back({38, rect});
    set.sections = {s};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    ASSERT_TRUE(EncodePropertySet(set, *bytes));
    storage.streams["\005ArmfaaaaAaaaaadaAaaaaaaaGc"] = bytes;
    CReportSummaryInfo r;
    ASSERT_TRUE(r.ReadFromStorage(&storage));
    EXPECT_EQ(r.GetWindowRect(), CRect(0, 0, 200, 200));
}

TEST(CCatalogSummaryInfo, ValuesRoundTripAndTheReportSectionIsNotThere) {
    FakeStorage storage;
    FILETIME created{1, 0x01D00000}, modified{2, 0x01D00000}, updated{3, 0x01D00000};
    {
        CCatalogSummaryInfo c;
        c.SetAppVersion("6.0.15972");
        c.SetCatalogVersion(15972);
        EXPECT_TRUE(c.SetCatalogLink("C:\\cat\\local.cat", "C:\\cat\\master.cat", "master.cat"));
        c.SetCatCreateTimeStamp(&created);
        c.SetCatModifiedTimeStamp(&modified);
        c.SetCatUpdatedTimeStamp(&updated);
        c.SetLastSavedAsPath("C:\\cat\\local.cat");
        ASSERT_TRUE(c.WriteToStorage(&storage));
    }
    EXPECT_EQ(storage.streams.count("\005CqmfaaaaAaaaaadaAaaaaaaaGc"), 1u);
    CCatalogSummaryInfo c;
    ASSERT_TRUE(c.ReadFromStorage(&storage));
    EXPECT_STREQ(c.GetAppVersion(), "6.0.15972");
    EXPECT_EQ(c.GetCatalogVersion(), 15972u);
    char *owner = nullptr, *absolute = nullptr, *relative = nullptr;
    c.GetCatalogLink(&owner, &absolute, &relative);
    EXPECT_STREQ(owner, "C:\\cat\\local.cat");
    EXPECT_STREQ(absolute, "C:\\cat\\master.cat");
    EXPECT_STREQ(relative, "master.cat");
    EXPECT_EQ(c.GetCatCreateTimeStamp()->dwLowDateTime, 1u);
    EXPECT_EQ(c.GetCatModifiedTimeStamp()->dwLowDateTime, 2u);
    EXPECT_EQ(c.GetCatUpdatedTimeStamp()->dwLowDateTime, 3u);
    EXPECT_STREQ(c.GetLastSavedAsPath(), "C:\\cat\\local.cat");

    CReportSummaryInfo r;
    EXPECT_FALSE(r.ReadFromStorage(&storage));
    CCatalogSummaryInfo missing;
    char* none = reinterpret_cast<char*>(1);
    missing.GetCatalogLink(&none, nullptr, nullptr);
    EXPECT_EQ(none, nullptr);
}

TEST(SummaryStreams, WritesSeedCorpusWhenAsked) {
    // The fuzzing script sets this variable to collect starting inputs.
    const char* dir = std::getenv("METAFOLD_SEED_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "METAFOLD_SEED_DIR not set";
    FakeStorage storage;
    std::vector<std::uint8_t> dib = SmallDib();
    CSummaryInfo summary;
    summary.SetTitle("Title");
    summary.SetAuthor("Author");
    summary.RecordCreateDate();
    summary.SetThumbnail(dib.data());
    summary.WriteToStorage(&storage);
    CDocSummaryInfo doc;
    doc.SetCompany("Company");
    doc.WriteToStorage(&storage);
    CReportSummaryInfo report;
    report.SetWindowRect(CRect(1, 2, 3, 4));
    report.SetTestVector();
    report.SetCatalogLink("a", "b", "c");
    report.WriteToStorage(&storage);
    CCatalogSummaryInfo catalog;
    catalog.SetCatalogVersion(15972);
    catalog.WriteToStorage(&storage);
    int n = 0;
    for (const auto& [name, bytes] : storage.streams) {
        const std::string file = std::string(dir) + "/summary-" + std::to_string(n++) + ".bin";
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr) << file;
        std::fwrite(bytes->data(), 1, bytes->size(), f);
        std::fclose(f);
    }
}
