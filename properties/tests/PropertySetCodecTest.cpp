/*
 * Checks the codec that turns a StoredPropertySet into the bytes of a property-set stream and
 * back, and a few text conversions. Some tests compare bytes at fixed offsets, some decode what
 * was just encoded, and some damage a good stream to see what the decoder makes of it. The same
 * offsets keep coming back: the section count is at 24 and the first section's offset at 44. With
 * one section, that section starts at 48 with its size and property count, followed at 56 by pairs
 * of id and offset. EveryTypeSet is the sample that the round trip and the damage tests share.
 */
#include "PropertySetCodec.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace metafold;

namespace {

// The two ids differ only in the low byte of the first field, 02 against 20. Neither has a fixed
// stream name, so their names must be worked out from the id.
const FMTID kCatalogFmtid = {0x0002B202, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const FMTID kReportFmtid = {0x0002B220, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A value given as its raw little-endian bytes, without padding. The number of bytes must match
// the type, or the encoder refuses the set.
StoredValue Fixed(VARTYPE type, std::initializer_list<std::uint8_t> bytes) {
    StoredValue v;
    v.type = type;
    v.bytes = bytes;
    return v;
}

// The text goes in without its NUL, which the encoder adds and counts. Its bytes are in the
// section's code page: UTF-8 unless the section brings a PID_CODEPAGE of its own.
StoredValue Text(const std::string& text) {
    StoredValue v;
    v.type = VT_LPSTR;
    v.text = text;
    return v;
}

// Reads four little-endian bytes; at + 3 must lie inside b. The top byte is cast first because it
// would otherwise be shifted as an int, and from 0x80 on it would reach the sign bit.
DWORD U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One section of every value type the codec writes, plus a dictionary.
StoredPropertySet EveryTypeSet() {
    // The ids start at 2 because 0 is the dictionary and 1 the code page.
    StoredPropertySet set;
    StoredSection section;
    section.fmtid = kReportFmtid;
    section.properties.push_back({2, Fixed(VT_I2, {0x34, 0x12})});
    section.properties.push_back({3, Fixed(VT_I4, {1, 2, 3, 4})});
    section.properties.push_back({4, Fixed(VT_BOOL, {1, 0})});
    section.properties.push_back({5, Text("r\xC3\xA9sum\xC3\xA9")});
    StoredValue wide;
    wide.type = VT_LPWSTR;
    wide.wideText = u"wide";
    section.properties.push_back({6, wide});
    section.properties.push_back({7, Fixed(VT_FILETIME, {1, 2, 3, 4, 5, 6, 7, 8})});
    StoredValue blob;
    blob.type = VT_BLOB;
    blob.bytes = {9, 8, 7};
    section.properties.push_back({8, blob});
    StoredValue clip;
    clip.type = VT_CF;
    // The bytes are the data alone. The stored size also counts the four-byte format tag, so these
    // 5 bytes are stored with a size of 9 and then padded.
    clip.clipFormat = -1;
    clip.bytes = {1, 2, 3, 4, 5};
    section.properties.push_back({9, clip});
    // Low byte first, the next five values are 1.0 as a float, 1.0 as a double, 10000 currency
    // units (1.0000), a date of 2.0 and the integer -1.
    section.properties.push_back({10, Fixed(VT_R4, {0, 0, 0x80, 0x3F})});
    section.properties.push_back({11, Fixed(VT_R8, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F})});
    section.properties.push_back({12, Fixed(VT_CY, {0x10, 0x27, 0, 0, 0, 0, 0, 0})});
    section.properties.push_back({13, Fixed(VT_DATE, {0, 0, 0, 0, 0, 0, 0, 0x40})});
    section.properties.push_back({14, Fixed(VT_I8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})});
    section.properties.push_back({15, Fixed(VT_CLSID, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})});
    // An empty text and a default-constructed value must come back as entries of their own instead
    // of being dropped.
    section.properties.push_back({16, Text("")});
    section.properties.push_back({17, StoredValue{}});
    section.dictionary = {{5, "Summary"}, {6, "Wide name"}};
    set.sections.push_back(section);
    return set;
}

// Uses EXPECT because a fatal assertion needs a function that returns void. After a failure the
// caller goes on with whatever bytes were produced.
std::vector<std::uint8_t> Encode(const StoredPropertySet& set) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodePropertySet(set, bytes));
    return bytes;
}

}  // namespace

TEST(PropertySetCodec, WritesTheDocumentedByteLayout) {
    StoredPropertySet set;
    StoredSection section;
    section.fmtid = FMTID_SummaryInformation;
    section.properties.push_back({2, Text("abc")});
    set.sections.push_back(section);
    const auto b = Encode(set);

    // Header: byte order, version 0, system id, zero class id, one section.
    ASSERT_EQ(b.size(), 48u + 44u);
    // The 48 bytes are 28 for the fixed header and 20 for one format id with its offset. The 44
    // are 8 for the size and count, 16 for two table entries, 8 for the code page and 12 for the
    // string.
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2] | (b[3] << 8), 0);
    EXPECT_EQ(U32At(b, 24), 1u);
    // The first field of the summary information format id, stored low byte first.
    EXPECT_EQ(U32At(b, 28), 0xF29F85E0u);
    EXPECT_EQ(U32At(b, 44), 48u);
    // Section: size, two properties, the code page first at offset 24.
    EXPECT_EQ(U32At(b, 48), 44u);
    EXPECT_EQ(U32At(b, 52), 2u);
    EXPECT_EQ(U32At(b, 56), 1u);
    // Value offsets count from the start of the section: 8 bytes of size and count and two entries
    // of 8 make 24. The code page takes 8 bytes there, so the string follows at 32.
    EXPECT_EQ(U32At(b, 60), 24u);
    EXPECT_EQ(U32At(b, 64), 2u);
    EXPECT_EQ(U32At(b, 68), 32u);
    const std::vector<std::uint8_t> values(b.begin() + 72, b.end());
    // 65001 is 0xFDE9, which fits VT_I2 only as a bit pattern. The string length of 4 includes the
    // NUL, so "abc" needs no padding.
    const std::vector<std::uint8_t> expected = {0x02, 0, 0, 0, 0xE9, 0xFD, 0, 0,  // VT_I2 65001, padded
                                                0x1E, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0};
    EXPECT_EQ(values, expected);
}

TEST(PropertySetCodec, RoundTripsEveryTypeFourByteAligned) {
    const StoredPropertySet set = EveryTypeSet();
    const auto bytes = Encode(set);
    EXPECT_EQ(bytes.size() % 4, 0u);

    StoredPropertySet back;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.sections.size(), 1u);
    const StoredSection& s = back.sections[0];
    EXPECT_EQ(s.fmtid, kReportFmtid);
    // The code page is added in front of the section's own properties.
    ASSERT_EQ(s.properties.size(), set.sections[0].properties.size() + 1);
    // The set has no code page of its own, so the encoder puts the UTF-8 one first.
    EXPECT_EQ(s.properties[0].id, PID_CODEPAGE);
    EXPECT_EQ(s.properties[0].value.bytes, (std::vector<std::uint8_t>{0xE9, 0xFD}));
    for (const StoredProperty& want : set.sections[0].properties) {
        const StoredProperty* got = s.Find(want.id);
        ASSERT_NE(got, nullptr) << want.id;
        EXPECT_EQ(got->value.type, want.value.type) << want.id;
        EXPECT_EQ(got->value.bytes, want.value.bytes) << want.id;
        EXPECT_EQ(got->value.text, want.value.text) << want.id;
        EXPECT_EQ(got->value.wideText, want.value.wideText) << want.id;
        EXPECT_EQ(got->value.clipFormat, want.value.clipFormat) << want.id;
    }
    // The whole vectors are compared, so the order of the names has to survive as well.
    EXPECT_EQ(s.dictionary, set.sections[0].dictionary);

    // Every value starts on a four-byte boundary.
    const DWORD count = U32At(bytes, 48 + 4);
    // Entry i holds its id at 56 + 8 * i and its offset four bytes later. The section starts at
    // 48, itself a multiple of four, so an offset divisible by four also means an aligned place in
    // the stream.
    for (DWORD i = 0; i < count; ++i) EXPECT_EQ(U32At(bytes, 48 + 12 + 8 * i) % 4, 0u);
}

TEST(PropertySetCodec, HoldsTwoSectionsInOneStream) {
    StoredPropertySet set;
    StoredSection first;
    first.fmtid = FMTID_DocSummaryInformation;
    first.properties.push_back({2, Text("Category")});
    StoredSection second;
    second.fmtid = FMTID_UserDefinedProperties;
    second.properties.push_back({3, Text("custom value")});
    second.dictionary = {{3, "Custom"}};
    set.sections = {first, second};
    const auto bytes = Encode(set);
    EXPECT_EQ(U32At(bytes, 24), 2u);
    // With two sections the header is 28 + 2 * 20 = 68 bytes, and the first section starts there.
    // The second offset, at 64, must equal that start plus the size in the first section's leading
    // field.
    EXPECT_EQ(U32At(bytes, 48 + 16), 68u + U32At(bytes, 68));

    StoredPropertySet back;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.sections.size(), 2u);
    EXPECT_EQ(back.sections[1].fmtid, FMTID_UserDefinedProperties);
    EXPECT_EQ(back.sections[1].Find(3)->value.text, "custom value");
    ASSERT_EQ(back.sections[1].dictionary.size(), 1u);
    EXPECT_EQ(back.sections[1].dictionary[0].second, "Custom");
    // The names belong to the second section alone and must not turn up in the first.
    EXPECT_TRUE(back.sections[0].dictionary.empty());
}

TEST(PropertySetCodec, NamesStreamsOfStandardAndOwnFormatIds) {
    EXPECT_EQ(PropertySetStreamName(FMTID_SummaryInformation), "\005SummaryInformation");
    EXPECT_EQ(PropertySetStreamName(FMTID_DocSummaryInformation), "\005DocumentSummaryInformation");
    // The user-defined properties share the document summary's stream, where they form another
    // section, so both ids must give the same name.
    EXPECT_EQ(PropertySetStreamName(FMTID_UserDefinedProperties), "\005DocumentSummaryInformation");
    // Other ids are spelled out after the control byte, five bits to a letter with the lowest bits
    // first, which makes 26 letters for 128 bits. The id's first field ends in the bits 10000
    // 00010, read from the right as 2 and 16, so the name starts with c and q.
    EXPECT_EQ(PropertySetStreamName(kCatalogFmtid), "\005CqmfaaaaAaaaaadaAaaaaaaaGc");
    EXPECT_EQ(PropertySetStreamName(kReportFmtid), "\005ArmfaaaaAaaaaadaAaaaaaaaGc");
}

TEST(PropertySetCodec, MarksVersionOneForTypesAndNamesVersionZeroLacks) {
    StoredPropertySet set;
    StoredSection section;
    section.fmtid = kCatalogFmtid;
    section.properties.push_back({2, Fixed(VT_I4, {0, 0, 0, 0})});
    set.sections.push_back(section);
    // Byte 2 is the low byte of the format version.
    EXPECT_EQ(Encode(set)[2], 0);

    set.sections[0].properties.push_back({3, Fixed(VT_UI4, {0, 0, 0, 0})});
    EXPECT_EQ(Encode(set)[2], 1);

    // Removing the unsigned value first leaves the long name as the only possible cause of version
    // 1.
    set.sections[0].properties.pop_back();
    set.sections[0].dictionary = {{2, std::string(200, 'n')}};
    EXPECT_EQ(Encode(set)[2], 1);
}

TEST(PropertySetCodec, RefusesToEncodeValuesWithoutAStoredForm) {
    StoredPropertySet set;
    StoredSection section;
    StoredValue vector;
    vector.type = VT_VECTOR | VT_LPSTR;
    // The state the decoder leaves on a type that it does not take apart: the type is known but
    // there are no contents to write.
    vector.decoded = false;
    section.properties.push_back({2, vector});
    set.sections.push_back(section);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(EncodePropertySet(set, bytes));

    // VT_I4 needs four bytes. The encoder has to refuse two of them instead of filling up the
    // rest.
    set.sections[0].properties[0].value = Fixed(VT_I4, {1, 2});  // wrong width
    EXPECT_FALSE(EncodePropertySet(set, bytes));
}

TEST(PropertySetCodec, ReadsStringsOfOtherCodePagesAsUtf8) {
    StoredPropertySet set;
    StoredSection section;
    section.fmtid = kCatalogFmtid;
    // 1252 is 0x04E4, low byte first. With this entry present the texts are written as they stand,
    // and 0xE9 and 0xFC are single letters in that code page. The decoder turns each into two
    // bytes of UTF-8, in values and in dictionary names alike.
    section.properties.push_back({PID_CODEPAGE, Fixed(VT_I2, {0xE4, 0x04})});  // 1252
    section.properties.push_back({2, Text("caf\xE9")});
    section.dictionary = {{2, "Men\xFC"}};
    set.sections.push_back(section);
    const auto bytes = Encode(set);

    StoredPropertySet back;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.sections[0].Find(2)->value.text, "caf\xC3\xA9");
    EXPECT_EQ(back.sections[0].dictionary[0].second, "Men\xC3\xBC");
}

TEST(PropertySetCodec, ReadsUnicodeCodePageSections) {
    // Hand-built: code page 1200, an 8-bit-typed string held as UTF-16 and a
    // dictionary whose entries are UTF-16 and padded to four bytes each.
    std::vector<std::uint8_t> b(48, 0);
    b[0] = 0xFE, b[1] = 0xFF;
    // One section, which starts right after the 48-byte header. Its format id stays zero.
    PutU32(b, 24, 1);
    PutU32(b, 44, 48);
    // The table says where the parts begin: 8 + 3 * 8 = 32 for the code page, 40 for the
    // dictionary after its 8 bytes, and 60 for the string after the dictionary's 20. The
    // dictionary counts a name in characters, 3 for "Ab" and NUL, while the string counts bytes, 6
    // for "hi" and NUL. Both are followed by two bytes of padding.
    std::vector<std::uint8_t> s = {0, 0, 0, 0, 3, 0, 0, 0,  // size, 3 properties
                                   1, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 60, 0, 0, 0,
                                   // code page 1200
                                   2, 0, 0, 0, 0xB0, 0x04, 0, 0,
                                   // dictionary: one entry, id 2, 3 characters "Ab" + NUL, padded
                                   1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'A', 0, 'b', 0, 0, 0, 0, 0,
                                   // VT_LPSTR of 6 bytes: "hi" + NUL in UTF-16
                                   0x1E, 0, 0, 0, 6, 0, 0, 0, 'h', 0, 'i', 0, 0, 0, 0, 0};
    // The size field was left at zero in the list and is filled in here, once the length is known.
    PutU32(s, 0, static_cast<DWORD>(s.size()));
    b.insert(b.end(), s.begin(), s.end());

    StoredPropertySet back;
    ASSERT_TRUE(DecodePropertySet(b.data(), b.size(), back));
    EXPECT_EQ(back.sections[0].Find(2)->value.text, "hi");
    ASSERT_EQ(back.sections[0].dictionary.size(), 1u);
    EXPECT_EQ(back.sections[0].dictionary[0].second, "Ab");
}

TEST(PropertySetCodec, KeepsUnknownTypesByTypeOnly) {
    auto bytes = Encode(EveryTypeSet());
    // Turn the VT_I2 value of property 2 into a vector of strings.
    const DWORD count = U32At(bytes, 52);
    for (DWORD i = 0; i < count; ++i) {
        if (U32At(bytes, 56 + 8 * i) == 2) {
            // The table's offset is relative to the section, which starts at 48.
            const std::size_t at = 48 + U32At(bytes, 60 + 8 * i);
            // Only the two low bytes of the type field change, to 1E 10, which reads as 0x101E.
            // The old value bytes stay behind it, and the other properties are still found through
            // their own offsets.
            bytes[at] = VT_LPSTR;
            bytes[at + 1] = VT_VECTOR >> 8;
        }
    }
    StoredPropertySet back;
    ASSERT_TRUE(DecodePropertySet(bytes.data(), bytes.size(), back));
    const StoredProperty* p = back.sections[0].Find(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value.type, VT_VECTOR | VT_LPSTR);
    EXPECT_FALSE(p->value.decoded);
}

TEST(PropertySetCodec, RefusesEveryTruncation) {
    const auto bytes = Encode(EveryTypeSet());
    // Runs from no bytes at all to one byte short of the whole stream. With n at 0 the data
    // pointer may be null, so the decoder has to look at the size before it reads.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // A copy of exactly n bytes, so that a read past them is caught.
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + n);
        StoredPropertySet back;
        EXPECT_FALSE(DecodePropertySet(prefix.data(), prefix.size(), back)) << n;
    }
}

TEST(PropertySetCodec, RefusesDamagedCountsAndLengths) {
    const auto good = Encode(EveryTypeSet());
    // Looks up where a property's value starts in the good stream. The cases add 4 to it to step
    // over the type field and reach the length. The dictionary, id 0, has no type: its entry count
    // comes first, and the first name's length follows at 8, after that entry's id.
    auto propertyOffset = [&](PROPID id) -> std::size_t {
        const DWORD count = U32At(good, 52);
        for (DWORD i = 0; i < count; ++i)
            if (U32At(good, 56 + 8 * i) == id) return 48 + U32At(good, 60 + 8 * i);
        // 0 is the start of the header, so the ids asked for here must all be in EveryTypeSet or
        // supplied by the encoder.
        return 0;
    };
    struct Case {
        const char* what;
        std::size_t at;
        DWORD value;
        // Marks the two-byte header fields. Writing four bytes at offset 0 would also change the
        // version, and the case would no longer test one field alone.
        bool word;
    };
    // Several values are picked to wrap in 32-bit arithmetic: 0x20000000 entries of 8 bytes,
    // 0x80000000 wide characters of 2 bytes and 0xFFFFFFFD rounded up to a multiple of four all
    // come to 2^32. A check made in 32 bits would see 0 and let them pass.
    const Case cases[] = {
        {"byte order", 0, 0xFFFF, true},
        {"format version", 2, 2, true},
        {"section count", 24, 0x10000000, false},
        {"section offset", 44, 0xFFFFFFF0, false},
        {"section size", 48, 0xFFFFFFFF, false},
        {"section size below its own header", 48, 4, false},
        {"property count", 52, 0x20000000, false},
        {"property offset", 60, 0x7FFFFFFF, false},
        {"string length", propertyOffset(5) + 4, 0xFFFFFFFF, false},
        {"wide string length", propertyOffset(6) + 4, 0x80000000, false},
        {"blob length", propertyOffset(8) + 4, 0xFFFFFFFD, false},
        {"clipboard size below its format tag", propertyOffset(9) + 4, 3, false},
        {"clipboard size", propertyOffset(9) + 4, 0xFFFFFFFF, false},
        {"dictionary entries", propertyOffset(0), 0x40000000, false},
        {"dictionary name length", propertyOffset(0) + 8, 0x7FFFFFF0, false},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so that a refusal comes from that field alone.
        auto bytes = good;
        if (c.word) {
            bytes[c.at] = static_cast<std::uint8_t>(c.value);
            bytes[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        } else {
            PutU32(bytes, c.at, c.value);
        }
        StoredPropertySet back;
        EXPECT_FALSE(DecodePropertySet(bytes.data(), bytes.size(), back)) << c.what;
    }
}

TEST(PropertySetCodec, SurvivesEverySingleByteChange) {
    // Whatever one damaged byte does, decoding stays within the buffer and,
    // when it accepts the stream, what it read can be written again.
    const auto good = Encode(EveryTypeSet());
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Flips the lowest bit, the highest bit or all eight, so the byte is different each time.
        for (std::uint8_t x : {0x01, 0x80, 0xFF}) {
            auto bytes = good;
            bytes[i] ^= x;
            StoredPropertySet back;
            if (DecodePropertySet(bytes.data(), bytes.size(), back)) {
                std::vector<std::uint8_t> again;
                // The result is not tested, because a changed type byte can yield a value marked
                // as not decoded, which the encoder refuses.
                EncodePropertySet(back, again);
            }
        }
    }
}

TEST(PropertySetCodec, WritesSeedCorpusWhenAsked) {
    // The fuzzing script sets this variable to collect starting inputs.
    const char* dir = std::getenv("METAFOLD_SEED_DIR");
    // An empty variable counts as unset, so a normal run writes no files.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "METAFOLD_SEED_DIR not set";
    std::filesystem::create_directories(dir);
    StoredPropertySet two;
    StoredSection first;
    first.fmtid = FMTID_DocSummaryInformation;
    first.properties.push_back({2, Text("Category")});
    StoredSection second;
    second.fmtid = FMTID_UserDefinedProperties;
    second.properties.push_back({3, Text("v")});
    second.dictionary = {{3, "Name"}};
    two.sections = {first, second};
    int n = 0;
    // codec-0.bin gets the set with every type and codec-1.bin the one with two sections.
    for (const StoredPropertySet& set : {EveryTypeSet(), two}) {
        const auto bytes = Encode(set);
        // The temporary stream closes its file at the end of the statement. Binary mode keeps
        // bytes that look like line ends from being translated.
        std::ofstream(std::filesystem::path(dir) / ("codec-" + std::to_string(n++) + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST(TextConversion, TurnsMalformedInputIntoReplacementCharacters) {
    // Text of one, two and four bytes per character; the last one needs a surrogate pair in
    // UTF-16.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80")), "a\xC3\xA9\xF0\x9F\x98\x80");
    // A lead byte with nothing after it.
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    // These three bytes would spell U+0000, which has a one-byte form. The whole sequence gives
    // one replacement character, not one per byte.
    EXPECT_EQ(Utf8ToUtf16("\xE0\x80\x80"), u"\uFFFD");  // overlong form
    // A high surrogate without its partner becomes U+FFFD, EF BF BD in UTF-8, and the x after it
    // has to survive.
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    // In code page 1252 the byte 0x80 is the euro sign, U+20AC. The array has no NUL, so the
    // length is passed along.
    const std::uint8_t cp1252[] = {'a', 0x80};
    EXPECT_EQ(CodePageToUtf8(1252, cp1252, 2), "a\xE2\x82\xAC");
}
