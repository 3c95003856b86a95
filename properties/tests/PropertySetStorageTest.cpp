/*
 * Drives the property-set storage interfaces over an in-memory IStorage, where tests can look at
 * the stream bytes, plant damaged ones or make writing fail. The fixture wraps a FakeStorage with
 * StgCreatePropSetStg, and the tests create or open sets by format id and pass arrays of PROPSPEC
 * and PROPVARIANT. Changes reach the stream on Commit or on the release of the set, so a test that
 * reads values through a second object commits or releases the first one before. Where the
 * sections themselves matter, the stream is decoded with DecodePropertySet.
 */
#include "PropertySetCodec.h"
#include "PropertySetStorage.h"
#include "FakeStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace metafold;

namespace {

const FMTID kOwnFmtid = {0x0002B220, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

PROPSPEC ById(PROPID id) {
    PROPSPEC s{};
    s.ulKind = PRSPEC_PROPID;
    s.propid = id;
    return s;
}

// Names are plain char strings here. The PROPSPEC only borrows the pointer, so the name has to
// outlive it.
PROPSPEC ByName(const char* name) {
    PROPSPEC s{};
    s.ulKind = PRSPEC_LPWSTR;
    s.lpwstr = name;
    return s;
}

// Borrows the text as well; the cast is there only because pszVal is not const. Such a value must
// not go to PropVariantClear, which would try to free the literal.
PROPVARIANT Text(const char* text) {
    PROPVARIANT v{};
    v.vt = VT_LPSTR;
    v.pszVal = const_cast<char*>(text);
    return v;
}

PROPVARIANT Long(LONG value) {
    PROPVARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

class PropertySetStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StgCreatePropSetStg(&storage_, 0, sets_.Put()), S_OK);
    }

    // The default mode replaces a set that already exists. A caller that ignores the result
    // releases the set again at the end of that statement.
    ZelComPtr<IPropertyStorage> Create(const FMTID& fmtid, DWORD mode = STGM_CREATE) {
        ZelComPtr<IPropertyStorage> set;
        EXPECT_EQ(sets_->Create(fmtid, nullptr, PROPSETFLAG_ANSI, mode | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                set.Put()),
                  S_OK);
        return set;
    }

    ZelComPtr<IPropertyStorage> Open(const FMTID& fmtid, DWORD access = STGM_READ) {
        ZelComPtr<IPropertyStorage> set;
        EXPECT_EQ(sets_->Open(fmtid, STGM_SHARE_EXCLUSIVE | access, set.Put()), S_OK);
        return set;
    }

    // Returns a copy, or nothing when there is no such stream. The lookup goes by stream name, so
    // the document summary and the user-defined properties give the same bytes.
    std::vector<std::uint8_t> StreamBytes(const FMTID& fmtid) {
        auto it = storage_.streams.find(PropertySetStreamName(fmtid));
        return it == storage_.streams.end() ? std::vector<std::uint8_t>{} : *it->second;
    }

    void PutStream(const FMTID& fmtid, const std::vector<std::uint8_t>& bytes) {
        storage_.streams[PropertySetStreamName(fmtid)] = std::make_shared<std::vector<std::uint8_t>>(bytes);
    }

    // Declared before sets_ so that it is destroyed after it: sets_ still has a reference to give
    // back, and the storage must exist until then.
    FakeStorage storage_;
    ZelComPtr<IPropertySetStorage> sets_;
};

}  // namespace

TEST_F(PropertySetStorageTest, WritesAndReadsValuesById) {
    {
        auto set = Create(kOwnFmtid);
        const PROPSPEC specs[] = {ById(2), ById(3), ById(4)};
        FILETIME when{0x11223344, 0x01D00000};
        PROPVARIANT time{};
        time.vt = VT_FILETIME;
        time.filetime = when;
        const PROPVARIANT values[] = {Text("r\xC3\xA9port"), Long(-7), time};
        ASSERT_EQ(set->WriteMultiple(3, specs, values, 3), S_OK);
        ASSERT_EQ(set->Commit(STGC_DEFAULT), S_OK);
    }
    auto set = Open(kOwnFmtid);
    // Id 99 was never written. One missing value among others comes back as VT_EMPTY with S_OK;
    // S_FALSE is for a call that finds none of its values.
    const PROPSPEC specs[] = {ById(2), ById(3), ById(4), ById(99)};
    PROPVARIANT values[4];
    ASSERT_EQ(set->ReadMultiple(4, specs, values), S_OK);
    EXPECT_EQ(values[0].vt, VT_LPSTR);
    EXPECT_STREQ(values[0].pszVal, "r\xC3\xA9port");
    EXPECT_EQ(values[1].lVal, -7);
    EXPECT_EQ(values[2].filetime.dwLowDateTime, 0x11223344u);
    EXPECT_EQ(values[3].vt, VT_EMPTY);
    // The strings read were allocated for the caller, while the values written above only borrowed
    // theirs.
    for (auto& v : values) PropVariantClear(&v);

    // The code page comes first, as every set written here declares it.
    ZelComPtr<IEnumSTATPROPSTG> entries;
    ASSERT_EQ(set->Enum(entries.Put()), S_OK);
    STATPROPSTG stat[8];
    ULONG fetched = 0;
    // Eight entries are asked for and four exist, the code page and three values, so S_FALSE
    // reports the shortfall and fetched the real number.
    EXPECT_EQ(entries->Next(8, stat, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 4u);
    EXPECT_EQ(stat[0].propid, PID_CODEPAGE);
    EXPECT_EQ(stat[1].propid, 2u);
    for (ULONG i = 0; i < fetched; ++i) EXPECT_EQ(stat[i].lpwstrName, nullptr);
    PROPSPEC cp = ById(PID_CODEPAGE);
    PROPVARIANT codePage;
    ASSERT_EQ(set->ReadMultiple(1, &cp, &codePage), S_OK);
    // iVal is signed and holds 65001 as -535; the cast brings back the unsigned number.
    EXPECT_EQ(static_cast<WORD>(codePage.iVal), CP_UTF8);
}

TEST_F(PropertySetStorageTest, GivesNewNamesIdsFromTheFirstNameIdOnIgnoringCase) {
    auto set = Create(FMTID_UserDefinedProperties);
    const PROPSPEC specs[] = {ByName("Owner"), ByName("Status")};
    const PROPVARIANT values[] = {Text("me"), Long(1)};
    // The last argument is the lowest id that a new name may get, so "Owner" becomes 3 and
    // "Status" 4.
    ASSERT_EQ(set->WriteMultiple(2, specs, values, 3), S_OK);
    const PROPSPEC again = ByName("OWNER");
    const PROPVARIANT other = Text("you");
    // "OWNER" matches the existing name, so this call replaces the value under id 3. The first
    // spelling stays, and id 5 remains unused.
    ASSERT_EQ(set->WriteMultiple(1, &again, &other, 3), S_OK);
    ASSERT_EQ(set->Commit(STGC_DEFAULT), S_OK);

    const PROPID ids[] = {3, 4, 5};
    char* names[3];
    ASSERT_EQ(set->ReadPropertyNames(3, ids, names), S_OK);
    EXPECT_STREQ(names[0], "Owner");
    EXPECT_STREQ(names[1], "Status");
    EXPECT_EQ(names[2], nullptr);
    // The names belong to the caller. Freeing the null one is allowed.
    for (char* n : names) CoTaskMemFree(n);

    PROPSPEC byId = ById(3);
    PROPVARIANT v;
    ASSERT_EQ(set->ReadMultiple(1, &byId, &v), S_OK);
    EXPECT_STREQ(v.pszVal, "you");
    PropVariantClear(&v);
}

TEST_F(PropertySetStorageTest, KeepsBothSectionsOfTheSharedStream) {
    {
        auto doc = Create(FMTID_DocSummaryInformation);
        const PROPSPEC propSpec = ById(2);
        const PROPVARIANT value = Text("Category");
        ASSERT_EQ(doc->WriteMultiple(1, &propSpec, &value, 3), S_OK);
        ASSERT_EQ(doc->Commit(STGC_DEFAULT), S_OK);
    }
    {
        auto user = Create(FMTID_UserDefinedProperties);
        const PROPSPEC propSpec = ByName("Custom");
        const PROPVARIANT value = Text("kept");
        ASSERT_EQ(user->WriteMultiple(1, &propSpec, &value, 3), S_OK);
        // Released without a commit: the release writes it.
    }
    // Replacing the first section leaves the user-defined one in place.
    Create(FMTID_DocSummaryInformation);

    // The set just created was dropped at once, and its empty section is already in the stream.
    const auto bytes = StreamBytes(FMTID_DocSummaryInformation);
    StoredPropertySet decoded;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), decoded));
    ASSERT_EQ(decoded.sections.size(), 2u);
    EXPECT_EQ(decoded.sections[0].fmtid, FMTID_DocSummaryInformation);
    EXPECT_EQ(decoded.sections[0].Find(2), nullptr);
    EXPECT_EQ(decoded.sections[1].fmtid, FMTID_UserDefinedProperties);
    // "Custom" was the first new name, so it got id 3.
    ASSERT_NE(decoded.sections[1].Find(3), nullptr);
    EXPECT_EQ(decoded.sections[1].Find(3)->value.text, "kept");
    ASSERT_EQ(decoded.sections[1].dictionary.size(), 1u);

    // Deleting the user-defined properties keeps the document summary.
    ASSERT_EQ(sets_->Delete(FMTID_UserDefinedProperties), S_OK);
    ZelComPtr<IPropertyStorage> gone;
    // The stream still exists for the document summary, but a missing section is reported just
    // like a missing stream.
    EXPECT_EQ(sets_->Open(FMTID_UserDefinedProperties, STGM_SHARE_EXCLUSIVE | STGM_READ, gone.Put()),
              STG_E_FILENOTFOUND);
    Open(FMTID_DocSummaryInformation);
}

TEST_F(PropertySetStorageTest, RefusesWhatItCannotDoAndChangesNothing) {
    auto set = Create(kOwnFmtid);
    const PROPSPEC specs[] = {ById(2), ById(PID_CODEPAGE)};
    PROPVARIANT codePage{};
    codePage.vt = VT_I2;
    codePage.iVal = 1252;
    const PROPVARIANT values[] = {Text("x"), codePage};
    // The code page cannot be changed this way. The text in front of it is acceptable by itself,
    // yet the whole call has to fail without keeping it.
    EXPECT_EQ(set->WriteMultiple(2, specs, values, 3), STG_E_INVALIDPARAMETER);
    PROPVARIANT vector{};
    vector.vt = VT_VECTOR | VT_I4;
    EXPECT_EQ(set->WriteMultiple(1, specs, &vector, 3), STG_E_INVALIDPARAMETER);
    // Id 0 is reserved for the dictionary, so it cannot take a value.
    const PROPSPEC dictionary = ById(PID_DICTIONARY);
    EXPECT_EQ(set->WriteMultiple(1, &dictionary, values, 3), STG_E_INVALIDPARAMETER);
    PROPVARIANT read;
    // S_FALSE shows that id 2 is still missing after the refused calls.
    EXPECT_EQ(set->ReadMultiple(1, specs, &read), S_FALSE);

    ZelComPtr<IPropertyStorage> again;
    // Without STGM_CREATE an existing set is not replaced, and the set counts as existing although
    // it has not been committed.
    EXPECT_EQ(sets_->Create(kOwnFmtid, nullptr, PROPSETFLAG_ANSI, STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                            again.Put()),
              STG_E_FILEALREADYEXISTS);
    // This mode lacks STGM_SHARE_EXCLUSIVE, which is required even when replacing.
    EXPECT_EQ(sets_->Create(kOwnFmtid, nullptr, PROPSETFLAG_ANSI, STGM_CREATE | STGM_READWRITE, again.Put()),
              STG_E_INVALIDFLAG);

    auto readOnly = Open(kOwnFmtid);
    EXPECT_EQ(readOnly->WriteMultiple(1, specs, values, 3), STG_E_ACCESSDENIED);

    ZelComPtr<IPropertyStorage> missing;
    EXPECT_EQ(sets_->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE | STGM_READ, missing.Put()),
              STG_E_FILENOTFOUND);
}

TEST_F(PropertySetStorageTest, RevertDropsUncommittedChanges) {
    auto set = Create(kOwnFmtid);
    const PROPSPEC propSpec = ById(2);
    const PROPVARIANT value = Long(1);
    ASSERT_EQ(set->WriteMultiple(1, &propSpec, &value, 3), S_OK);
    // Nothing was committed, so the set goes back to the empty state in which it was created.
    ASSERT_EQ(set->Revert(), S_OK);
    PROPVARIANT read;
    EXPECT_EQ(set->ReadMultiple(1, &propSpec, &read), S_FALSE);
}

TEST_F(PropertySetStorageTest, ReportsADamagedStream) {
    // The byte order and version are right, but seven bytes are far too few for the header, so
    // opening reports the header as invalid.
    PutStream(kOwnFmtid, {0xFE, 0xFF, 0, 0, 1, 2, 3});
    ZelComPtr<IPropertyStorage> set;
    EXPECT_EQ(sets_->Open(kOwnFmtid, STGM_SHARE_EXCLUSIVE | STGM_READ, set.Put()), STG_E_INVALIDHEADER);
    // Creating over it replaces it.
    Create(kOwnFmtid);
    Open(kOwnFmtid);
}

TEST_F(PropertySetStorageTest, CopiesClipboardValuesWithTheirFormat) {
    auto set = Create(kOwnFmtid);
    BYTE data[] = {1, 2, 3, 4, 5, 6};
    // cbSize counts the four-byte format tag along with the data, 4 + 6 = 10. The tag -1 says that
    // the data begins with a Windows clipboard format number.
    CLIPDATA clip{4 + sizeof data, -1, data};
    PROPVARIANT value{};
    value.vt = VT_CF;
    value.pclipdata = &clip;
    const PROPSPEC propSpec = ById(17);
    ASSERT_EQ(set->WriteMultiple(1, &propSpec, &value, 3), S_OK);
    ASSERT_EQ(set->Commit(STGC_DEFAULT), S_OK);
    PROPVARIANT read;
    // The set opened here is gone after this statement, so the value read must own its data until
    // PropVariantClear frees it.
    ASSERT_EQ(Open(kOwnFmtid)->ReadMultiple(1, &propSpec, &read), S_OK);
    ASSERT_EQ(read.vt, VT_CF);
    EXPECT_EQ(read.pclipdata->cbSize, 4 + sizeof data);
    EXPECT_EQ(read.pclipdata->ulClipFmt, -1);
    EXPECT_EQ(std::memcmp(read.pclipdata->pClipData, data, sizeof data), 0);
    PropVariantClear(&read);
}

TEST_F(PropertySetStorageTest, ReportsAFailedWriteAndReleasesTheStorage) {
    // Set before Create, because a stream takes the flag over when it is made.
    storage_.failWrites = true;
    ZelComPtr<IPropertyStorage> set;
    EXPECT_EQ(sets_->Create(kOwnFmtid, nullptr, PROPSETFLAG_ANSI, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                            set.Put()),
              STG_E_MEDIUMFULL);
    EXPECT_FALSE(set);
    // Drops the fixture's own hold on the storage. The remaining count of 1 belongs to storage_
    // itself, so a reference left behind by the failed Create would make it higher.
    sets_.Reset();
    EXPECT_EQ(storage_.References(), 1u);
}
