/*
 * Tests CPropertySection and CPropertySet against a storage held in memory. Sections are written
 * with WriteToStorage, and the resulting stream is decoded with the codec to check its stored
 * form, or read into a fresh section to check the round trip. For input that a section would not
 * write itself, the tests go the other way: they build a StoredPropertySet by hand, encode it into
 * the storage and read it. The last test covers the set that groups sections by format id and
 * needs no storage.
 */
#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "FakeStorage.h"
#include "PropertySetCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace metafold;

namespace {

const FMTID kFmtid = {0x0002B220, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Returns a reference into set, which must outlive it, so callers keep the decoded set in a local
// variable. at() throws when the set has no section.
StoredSection& OnlySection(StoredPropertySet& set) { return set.sections.at(0); }

// Uses EXPECT because the ASSERT macros can only return from a void function. When the stream is
// missing or does not decode, the test is marked as failed and goes on with whatever set holds.
StoredPropertySet Decode(FakeStorage& storage, const FMTID& fmtid) {
    StoredPropertySet set;
    auto it = storage.streams.find(PropertySetStreamName(fmtid));
    EXPECT_NE(it, storage.streams.end());
    if (it != storage.streams.end()) {
        EXPECT_TRUE(DecodePropertySet(it->second->data(), it->second->size(), set));
    }
    return set;
}

// The stream is named after the first section, so the set needs at least one. A failed ASSERT
// leaves only this helper, not the calling test.
void Store(FakeStorage& storage, const StoredPropertySet& set) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    ASSERT_TRUE(EncodePropertySet(set, *bytes));
    storage.streams[PropertySetStreamName(set.sections.at(0).fmtid)] = bytes;
}

// The bytes are the stored form, low byte first: {4, 0, 0, 0} is the VT_I4 value 4. Nothing here
// checks that their number fits the type.
StoredValue Fixed(VARTYPE type, std::vector<std::uint8_t> bytes) {
    StoredValue v;
    v.type = type;
    v.bytes = std::move(bytes);
    return v;
}

// The data excludes the format tag, which is held apart in clipFormat, but includes any count that
// the value itself begins with.
StoredValue Clip(std::vector<std::uint8_t> data) {
    StoredValue v;
    v.type = VT_CF;
    v.clipFormat = -1;
    v.bytes = std::move(data);
    return v;
}

}  // namespace

// The form of Set with a type creates or replaces a property, while the form without one can only
// change the value of a property that already has a type.
TEST(CPropertySection, SetReplacesOrAppends) {
    CPropertySection section(kFmtid);
    int four = 4;
    char text[] = "text";
    EXPECT_TRUE(section.Set(2, &four, VT_I4));
    EXPECT_TRUE(section.Set(3, text, VT_LPSTR));
    EXPECT_EQ(section.GetCount(), 2u);
    // Same id: value and type are replaced in place.
    EXPECT_TRUE(section.Set(2, text, VT_LPSTR));
    EXPECT_EQ(section.GetCount(), 2u);
    EXPECT_EQ(section.GetProperty(2)->GetType(), DWORD{VT_LPSTR});
    EXPECT_STREQ(static_cast<const char*>(section.Get(2)), "text");
    // The two-argument form needs a property with a type.
    EXPECT_FALSE(section.Set(9, &four));
    section.AddProperty(new CProperty());
    // A new property has id 0 until it is given one, which is how it is found here. It still has
    // no type, so the Set below fails although id 8 now exists.
    section.GetProperty(0)->SetID(8);
    EXPECT_FALSE(section.Set(8, &four));
    EXPECT_TRUE(section.Set(3, text));

    section.Remove(2);
    EXPECT_EQ(section.GetProperty(2), nullptr);
    // Ids 2, 3 and 8 were present, so removing 2 leaves two.
    EXPECT_EQ(section.GetCount(), 2u);
    section.RemoveAll();
    EXPECT_EQ(section.GetCount(), 0u);
    EXPECT_EQ(section.GetSize(), 0u);
}

// A name belongs to one id whatever its case, and a second id asking for it is refused.
// GetCustomPropID returns the id of a known name and otherwise assigns one, so asking for a name
// also registers it.
TEST(CPropertySection, NamesIgnoreCaseAndCustomIdsCount) {
    CPropertySection section;
    EXPECT_TRUE(section.SetName(5, "Owner"));
    EXPECT_FALSE(section.SetName(6, "OWNER"));
    DWORD id = 0;
    EXPECT_TRUE(section.GetID("owner", &id));
    EXPECT_EQ(id, 5u);
    EXPECT_TRUE(section.GetID("Owner", &id));
    EXPECT_EQ(id, 5u);
    EXPECT_FALSE(section.GetID("other", &id));

    // New names are numbered from 2. "first" and "owner" are found without using up a number,
    // which is why "Third" gets 4.
    EXPECT_EQ(section.GetCustomPropID("First"), 2u);
    EXPECT_EQ(section.GetCustomPropID("Second"), 3u);
    EXPECT_EQ(section.GetCustomPropID("first"), 2u);
    EXPECT_EQ(section.GetCustomPropID("owner"), 5u);
    EXPECT_EQ(section.GetCustomPropID("Third"), 4u);
}

TEST(CPropertySection, WritesByIdAndReadsBackMerging) {
    FakeStorage storage;
    {
        CPropertySection section(kFmtid);
        // 65001 is too large for a signed 16-bit value; the cast keeps its bits and gives -535,
        // the form in which VT_I2 holds this code page.
        short cp = static_cast<short>(CP_UTF8);
        int number = 15972;
        char text[] = "Report";
        WCHAR wide[] = u"wide";
        FILETIME time{1, 2};
        section.Set(1, &cp, VT_I2);
        section.Set(2, text, VT_LPSTR);
        section.Set(3, &number, VT_I4);
        section.Set(4, wide, VT_LPWSTR);
        section.Set(5, &time, VT_FILETIME);
        EXPECT_TRUE(section.WriteToStorage(&storage, FALSE));
    }
    // The write commits once and gives back the references it took, leaving only the one the
    // storage began with.
    EXPECT_EQ(storage.commits, 1);
    EXPECT_EQ(storage.References(), 1u);

    StoredPropertySet stored = Decode(storage, kFmtid);
    // The code page stands before the other properties, since the text values can't be decoded
    // without it.
    EXPECT_EQ(OnlySection(stored).properties.front().id, PID_CODEPAGE);
    EXPECT_TRUE(OnlySection(stored).dictionary.empty());

    CPropertySection back(kFmtid);
    char keep[] = "kept";
    // Id 40 is not in the file. It shows that reading merges into the section and does not clear
    // it first.
    back.Set(40, keep, VT_LPSTR);
    ASSERT_TRUE(back.ReadFromStorage(&storage, FALSE));
    EXPECT_STREQ(static_cast<const char*>(back.Get(2)), "Report");
    EXPECT_EQ(*static_cast<int*>(back.Get(3)), 15972);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(back.Get(4))), u"wide");
    EXPECT_EQ(static_cast<FILETIME*>(back.Get(5))->dwHighDateTime, 2u);
    EXPECT_STREQ(static_cast<const char*>(back.Get(40)), "kept") << "properties missing from the file stay";
    EXPECT_EQ(back.GetProperty(1), nullptr) << "the code page is not read back";
}

TEST(CPropertySection, ReadsOnlyIdsFromTwoBelowTheReservedRange) {
    FakeStorage storage;
    StoredPropertySet set;
    StoredSection s;
    s.fmtid = kFmtid;
    // The ids lie on both sides of the limit: 2 and 0xFFFE are read, 0xFFFF and 0x80000000 are
    // passed over without making the read fail.
    for (PROPID id : {PROPID{2}, PROPID{0xFFFE}, PROPID{0xFFFF}, PROPID{0x80000000u}})
        s.properties.push_back({id, Fixed(VT_I4, {1, 0, 0, 0})});
    set.sections.push_back(s);
    Store(storage, set);

    CPropertySection section(kFmtid);
    ASSERT_TRUE(section.ReadFromStorage(&storage, FALSE));
    EXPECT_NE(section.GetProperty(2), nullptr);
    EXPECT_NE(section.GetProperty(0xFFFE), nullptr);
    EXPECT_EQ(section.GetProperty(0xFFFF), nullptr);
    EXPECT_EQ(section.GetProperty(0x80000000u), nullptr);
    EXPECT_EQ(section.GetProperty(1), nullptr);
}

// Reading a set that isn't there returns FALSE and leaves the old value in place. A null storage
// is refused in both directions.
TEST(CPropertySection, ReadingAMissingSetFailsAndChangesNothing) {
    FakeStorage storage;
    CPropertySection section(kFmtid);
    int v = 1;
    section.Set(2, &v, VT_I4);
    EXPECT_FALSE(section.ReadFromStorage(&storage, FALSE));
    EXPECT_EQ(section.GetCount(), 1u);
    EXPECT_FALSE(section.ReadFromStorage(nullptr, FALSE));
    EXPECT_FALSE(section.WriteToStorage(nullptr, FALSE));
}

// When reading by name, the ids come from the order of the names and not from the ids used before
// writing: 7 and 9 come back as 2 and 3. "Zeta" precedes "Eta" on purpose, so sorting the names
// would break the test.
TEST(CPropertySection, ByNameGivesIdsInTheOrderNamesAreMet) {
    FakeStorage storage;
    {
        CPropertySection section(FMTID_UserDefinedProperties);
        char a[] = "alpha", b[] = "beta";
        section.Set(7, a, VT_LPSTR);
        section.GetProperty(7)->SetName("Zeta");
        section.Set(9, b, VT_LPSTR);
        section.GetProperty(9)->SetName("Eta");
        ASSERT_TRUE(section.WriteToStorage(&storage, TRUE));
    }
    StoredPropertySet stored = Decode(storage, FMTID_UserDefinedProperties);
    // The section at index 0 belongs to the document summary, which shares the stream, so the
    // names are looked up at index 1.
    ASSERT_EQ(stored.sections.size(), 2u) << "user-defined properties are the second section";
    EXPECT_EQ(stored.sections[1].dictionary.size(), 2u);

    CPropertySection back(FMTID_UserDefinedProperties);
    ASSERT_TRUE(back.ReadFromStorage(&storage, TRUE));
    ASSERT_NE(back.GetProperty(2), nullptr);
    EXPECT_STREQ(back.GetProperty(2)->GetName(), "Zeta");
    EXPECT_STREQ(static_cast<const char*>(back.Get(2)), "alpha");
    EXPECT_STREQ(back.GetProperty(3)->GetName(), "Eta");
    // Finds the name that was read, without regard to case, and does not assign a new id.
    EXPECT_EQ(back.GetCustomPropID("zeta"), 2u);

    // Written again by name, the names and values survive.
    FakeStorage again;
    ASSERT_TRUE(back.WriteToStorage(&again, TRUE));
    CPropertySection third(FMTID_UserDefinedProperties);
    ASSERT_TRUE(third.ReadFromStorage(&again, TRUE));
    EXPECT_STREQ(static_cast<const char*>(third.Get(3)), "beta");
}

TEST(CPropertySection, ClipboardValuesRoundTripWhole) {
    FakeStorage storage;
    // A count of 8 followed by 8 bytes, 12 in all. The second group of four is ordinary data to
    // the section.
    const std::uint8_t counted[] = {8, 0, 0, 0, 8, 0, 0, 0, 'a', 'b', 'c', 'd'};
    {
        CPropertySection section(kFmtid);
        section.Set(17, const_cast<std::uint8_t*>(counted), VT_CF);
        ASSERT_TRUE(section.WriteToStorage(&storage, FALSE));
    }
    // Stored: the whole counted block as data after the format tag.
    StoredPropertySet stored = Decode(storage, kFmtid);
    const StoredProperty* p = OnlySection(stored).Find(17);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value.clipFormat, -1);
    EXPECT_EQ(p->value.bytes, std::vector<std::uint8_t>(counted, counted + sizeof counted));

    CPropertySection back(kFmtid);
    ASSERT_TRUE(back.ReadFromStorage(&storage, FALSE));
    // The size includes the leading count, so it is 12 and not 8.
    ASSERT_EQ(back.GetProperty(17)->GetSize(), sizeof counted);
    EXPECT_EQ(std::memcmp(back.GetProperty(17)->GetRawValue(), counted, sizeof counted), 0);
}

TEST(CPropertySection, ReadsOlderShortClipboardValuesAndRefusesDamagedOnes) {
    // Older files kept n - 4 data bytes for a count of n: the value comes
    // back as 4 + n bytes whose last 8 are zero.
    FakeStorage storage;
    StoredPropertySet set;
    StoredSection s;
    s.fmtid = kFmtid;
    // The 8 kept bytes include the count itself, as 12 - 4 = 8. Reading makes room for 4 + 12 = 16
    // bytes, copies these 8 to the front and leaves the rest zero.
    s.properties.push_back({17, Clip({12, 0, 0, 0, 8, 0, 0, 0})});     // n = 12, 8 bytes kept
    // The count reads as 0x7FFFFFFF with only two bytes after it. Such a value must be refused
    // before the count is used to size or copy anything.
    s.properties.push_back({18, Clip({0xFF, 0xFF, 0xFF, 0x7F, 1, 2})});  // count far past the data
    s.properties.push_back({19, Clip({1, 2})});                         // no room for a count
    set.sections.push_back(s);
    Store(storage, set);

    CPropertySection section(kFmtid);
    // Damage is handled one property at a time: the read succeeds, and 18 and 19 are simply
    // absent.
    ASSERT_TRUE(section.ReadFromStorage(&storage, FALSE));
    CProperty* old = section.GetProperty(17);
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->GetSize(), 16u);
    // The initializer names eight bytes and the language sets the other eight to zero, which is
    // the expected padding.
    const std::uint8_t expected[16] = {12, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(std::memcmp(old->GetRawValue(), expected, 16), 0);
    EXPECT_EQ(section.GetProperty(18), nullptr);
    EXPECT_EQ(section.GetProperty(19), nullptr);
}

// VT_UI1 and VT_ERROR have no form in CProperty. The property keeps its id and type, so a caller
// can see it was in the file, but Get returns null.
TEST(CPropertySection, KeepsRefusedTypesWithoutValueAndDoesNotWriteThem) {
    FakeStorage storage;
    StoredPropertySet set;
    StoredSection s;
    s.fmtid = kFmtid;
    s.properties.push_back({2, Fixed(VT_UI1, {7})});
    s.properties.push_back({3, Fixed(VT_ERROR, {1, 0, 0, 0x80})});
    s.properties.push_back({4, Fixed(VT_I4, {4, 0, 0, 0})});
    set.sections.push_back(s);
    Store(storage, set);

    CPropertySection section(kFmtid);
    ASSERT_TRUE(section.ReadFromStorage(&storage, FALSE));
    ASSERT_NE(section.GetProperty(2), nullptr);
    EXPECT_EQ(section.GetProperty(2)->GetType(), DWORD{VT_UI1});
    EXPECT_EQ(section.Get(2), nullptr);
    EXPECT_EQ(section.GetProperty(3)->GetType(), DWORD{VT_ERROR});

    FakeStorage out;
    // Properties without a value are left out and the write still returns TRUE. This differs from
    // a value that is present but can't be stored, which makes the write return FALSE.
    EXPECT_TRUE(section.WriteToStorage(&out, FALSE));
    StoredPropertySet written = Decode(out, kFmtid);
    EXPECT_EQ(OnlySection(written).Find(2), nullptr);
    EXPECT_NE(OnlySection(written).Find(4), nullptr);
}

// FALSE can mean that nothing was stored or that one property was left out, so a caller can't take
// it as proof that the stream is unchanged.
TEST(CPropertySection, ReportsWritesThatFailOrHaveNoStoredForm) {
    FakeStorage storage;
    CPropertySection section(kFmtid);
    int v = 1;
    section.Set(2, &v, VT_I4);
    storage.failWrites = true;
    EXPECT_FALSE(section.WriteToStorage(&storage, FALSE));
    EXPECT_EQ(storage.commits, 1) << "the storage is committed whatever happened";

    storage.failWrites = false;
    // A vector with one element, 5. CProperty holds it, but it has no value record for writing, so
    // this property alone is dropped.
    const std::uint8_t vector[] = {1, 0, 0, 0, 5, 0, 0, 0};
    section.Set(3, const_cast<std::uint8_t*>(vector), VT_VECTOR | VT_I4);
    EXPECT_FALSE(section.WriteToStorage(&storage, FALSE));
    StoredPropertySet written = Decode(storage, kFmtid);
    EXPECT_NE(OnlySection(written).Find(2), nullptr) << "the other properties are still written";
}

TEST(CPropertySet, KeepsSectionsByFormatId) {
    CPropertySet set;
    EXPECT_EQ(set.GetByteOrder(), 0xFFFE);
    EXPECT_EQ(set.GetFormatVersion(), 0);
    EXPECT_EQ(set.GetOSVersion() >> 16, 2u);
    CPropertySection* section = set.AddSection(kFmtid);
    // Adding a format id that is present returns the existing section, so callers need not look it
    // up first.
    EXPECT_EQ(set.AddSection(kFmtid), section);
    EXPECT_EQ(set.GetCount(), 1u);
    FMTID other = kFmtid;
    // Changes one bit in the last byte, so a comparison that skips the end of the id would fail
    // here.
    other.Data4[7] ^= 1;
    EXPECT_EQ(set.GetSection(other), nullptr);

    int v = 3;
    // Without a type there is nothing to create, so the missing section stays missing. With a
    // type, the next call creates both the section and the property.
    EXPECT_FALSE(set.Set(other, 2, &v));
    EXPECT_TRUE(set.Set(other, 2, &v, VT_I4));
    EXPECT_EQ(set.GetCount(), 2u);
    EXPECT_EQ(*static_cast<int*>(set.Get(other, 2)), 3);
    EXPECT_EQ(set.Get(kFmtid, 2), nullptr);

    // Removing by format id and property id takes out one property; the overload below takes the
    // whole section.
    set.Remove(other, 2);
    EXPECT_EQ(set.GetProperty(other, 2), nullptr);
    set.Remove(other);
    EXPECT_EQ(set.GetCount(), 1u);

    // A property for a missing section stays with the caller.
    auto* orphan = new CProperty();
    set.AddProperty(other, orphan);
    delete orphan;
    set.RemoveAll();
    EXPECT_EQ(set.GetCount(), 0u);
}
