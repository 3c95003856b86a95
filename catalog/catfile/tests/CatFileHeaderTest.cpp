// The header record byte by byte, its version gates and the namespace seed.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/catfile/CatFileHeader.h"
#include "Vexil.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

namespace {

constexpr DWORD kSeed = 0x12345678u;

// Reads a little-endian value. The top byte is widened to DWORD before its shift, because a byte
// of 0x80 or more shifted by 24 would not fit a signed int.
DWORD DWordAt(const std::vector<BYTE>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

// Gives the fields recognizable values: two times 100 seconds apart, a zero update time and
// reserved bytes of 0xAB, so that a swapped or shifted field shows up in the checks.
CatFileHeader SampleHeader(WORD wVersion) {
    CatFileHeader h;
    h.Clear();
    h.SetVersionText("6.0.1.2");
    h.SetVersion(wVersion);
    h.SetDescription("Sales catalog");
    h.SetCreateTime(CTime(1000000000));
    h.SetModificationTime(CTime(1000000100));
    h.SetUpdateTime(CTime(0));
    std::memset(h.GetReserved(), 0xAB, CatFileHeader::nReservedSize);
    h.SetLockMark(1);
    h.SetNameSpace("NS_SALES");
    return h;
}

// The offsets follow from the field sizes: 12 bytes of version text, 2 of version and 100 of
// description end at 114, and three 4-byte times end at 126. Reserved bytes run to 641, the lock
// mark is at 642, the namespace length at 643 and its bytes start at 647, so eight characters make
// 655.
TEST(CatFileHeader, CurrentRecordLayoutAndRoundTrip) {
    const CatFileHeader h = SampleHeader(15972);
    const std::vector<BYTE> b = h.ToBytes(kSeed);
    ASSERT_EQ(b.size(), 647u + 8u);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data()), "6.0.1.2");
    EXPECT_EQ(b[12] | (b[13] << 8), 15972);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 14), "Sales catalog");
    EXPECT_EQ(DWordAt(b, 114), 1000000000u);
    EXPECT_EQ(DWordAt(b, 118), 1000000100u);
    EXPECT_EQ(DWordAt(b, 122), 0u);
    EXPECT_EQ(b[126], 0xAB);
    EXPECT_EQ(b[641], 0xAB);
    EXPECT_EQ(b[642], 1);
    EXPECT_EQ(DWordAt(b, 643), 8u);
    // Stored scrambled: not the plain text, restored by the same seed.
    std::vector<BYTE> stored(b.begin() + 647, b.end());
    EXPECT_NE(std::memcmp(stored.data(), "NS_SALES", 8), 0);
    VexilContext context;
    deInitialize(kSeed, &context);
    deTranslate(&context, VEXIL_RESTORE, stored.data(), 8);
    EXPECT_EQ(std::memcmp(stored.data(), "NS_SALES", 8), 0);
    EXPECT_EQ(h.GetNameSpace(), "NS_SALES");  // the text held stays plain

    CatFileHeader back;
    ASSERT_TRUE(back.FromBytes(b.data(), b.size(), kSeed));
    EXPECT_TRUE(back == h);

    // An empty namespace ends the record with four zero bytes.
    CatFileHeader empty = h;
    empty.SetNameSpace("");
    const std::vector<BYTE> e = empty.ToBytes(kSeed);
    ASSERT_EQ(e.size(), 647u);
    EXPECT_EQ(DWordAt(e, 643), 0u);
}

// Each step in the version adds a field at the end: reserved bytes by 15173, the lock mark at
// 15922, the namespace at 15934 and its scrambling at 15969. The cases on both sides of a gate
// catch a comparison that is off by one.
TEST(CatFileHeader, VersionGatesOfOlderRecords) {
    struct Case {
        WORD version;
        size_t recordSize;   // how much an older build wrote
        BOOL scrambled;      // namespace bytes stored scrambled
        BYTE reserved;       // expected first reserved byte
        BYTE lock;
        const char* nameSpace;
    };
    const Case cases[] = {
        {15160, 126, FALSE, 0, 0, ""},
        {15173, 642, FALSE, 0xAB, 0, ""},
        {15921, 642, FALSE, 0xAB, 0, ""},
        {15922, 643, FALSE, 0xAB, 1, ""},
        {15933, 643, FALSE, 0xAB, 1, ""},
        {15934, 655, FALSE, 0xAB, 1, "NS_SALES"},
        {15950, 655, FALSE, 0xAB, 1, "NS_SALES"},
        {15968, 655, FALSE, 0xAB, 1, "NS_SALES"},
        {15969, 655, TRUE, 0xAB, 1, "NS_SALES"},
    };
    for (const Case& c : cases) {
        const CatFileHeader h = SampleHeader(c.version);
        std::vector<BYTE> b = h.ToBytes(kSeed);
        // ToBytes produced scrambled namespace bytes, so for versions that stored plain text they
        // are overwritten at offset 647.
        if (!c.scrambled && b.size() >= 655) std::memcpy(b.data() + 647, "NS_SALES", 8);
        b.resize(c.recordSize);
        // The target starts out filled, with a stale namespace, so fields absent from a short
        // record must be reset by FromBytes and not merely left alone.
        CatFileHeader read = SampleHeader(15972);
        read.SetNameSpace("stale");
        ASSERT_TRUE(read.FromBytes(b.data(), b.size(), kSeed)) << c.version;
        EXPECT_EQ(read.GetVersion(), c.version);
        EXPECT_STREQ(read.GetDescription(), "Sales catalog");
        EXPECT_EQ(read.GetReserved()[0], c.reserved) << c.version;
        EXPECT_EQ(read.GetLockMark(), c.lock) << c.version;
        EXPECT_EQ(read.GetNameSpace(), c.nameSpace) << c.version;
    }
}

// The cuts fall inside different fields: nothing at all, one byte short of the first 126, within
// the reserved bytes, just before the lock mark, within the length, and after three of the eight
// namespace bytes.
TEST(CatFileHeader, DamagedRecordsAreRefused) {
    const std::vector<BYTE> full = SampleHeader(15972).ToBytes(kSeed);
    for (size_t cut : {0u, 125u, 300u, 642u, 645u, 650u}) {
        CatFileHeader read;
        EXPECT_FALSE(read.FromBytes(full.data(), cut, kSeed)) << cut;
    }
    // A namespace length beyond the bytes present.
    std::vector<BYTE> bad = full;
    // The four bytes make the length 0x7FFFFFFF, which is positive even as a signed number. It has
    // to be refused by comparison with the eight bytes that remain.
    bad[643] = 0xFF;
    bad[644] = 0xFF;
    bad[645] = 0xFF;
    bad[646] = 0x7F;
    CatFileHeader read;
    EXPECT_FALSE(read.FromBytes(bad.data(), bad.size(), kSeed));
}

// The limits leave room for the terminator: 99 characters in the 100-byte description and 11 in
// the 12-byte version text.
TEST(CatFileHeader, TextsAreCutAndTerminated) {
    CatFileHeader h;
    h.SetDescription(std::string(150, 'd').c_str());
    EXPECT_EQ(std::strlen(h.GetDescription()), 99u);
    h.SetVersionText("12345678901234");
    EXPECT_STREQ(h.GetVersionText(), "12345678901");
    // A multi-byte character is never split: 98 ASCII bytes and a 2-byte one.
    h.SetDescription((std::string(98, 'x') + "\xC3\xA9").c_str());
    // The two-byte character would need bytes 99 and 100, but the limit is 99, so it is dropped
    // whole and 98 remain.
    EXPECT_EQ(std::strlen(h.GetDescription()), 98u);

    // Stored texts without a NUL are terminated.
    std::vector<BYTE> b = SampleHeader(15160).ToBytes(kSeed);
    b.resize(126);
    // Both text fields are filled to their last byte. Bytes 12 and 13 between them are left alone,
    // since they hold the version that selects the record's layout.
    std::memset(b.data(), 'v', 12);
    std::memset(b.data() + 14, 'd', 100);
    CatFileHeader read;
    ASSERT_TRUE(read.FromBytes(b.data(), b.size(), kSeed));
    EXPECT_EQ(std::strlen(read.GetVersionText()), 11u);
    EXPECT_EQ(std::strlen(read.GetDescription()), 99u);

    // The namespace ends at its first NUL.
    CatFileHeader withNul = SampleHeader(15972);
    // The length 5 is given explicitly, because a plain literal would already end at the embedded
    // NUL and prove nothing.
    withNul.SetNameSpace(CString("AB\0CD", 5));
    const std::vector<BYTE> n = withNul.ToBytes(kSeed);
    ASSERT_TRUE(read.FromBytes(n.data(), n.size(), kSeed));
    EXPECT_EQ(read.GetNameSpace(), "AB");
}

// Base 0 lets the default be written in decimal or hexadecimal. The setting takes effect on the
// next call, so records written before and after a change use different seeds.
TEST(CatFileHeader, SeedComesFromTheSetting) {
    const DWORD dwDefault =
        static_cast<DWORD>(std::strtoul(ZelGetString(IDS_DEFAULT_NAMESPACE_SEED), nullptr, 0));
    EXPECT_EQ(CatFileHeader::GetNameSpaceSeed(), dwDefault);
    const CString ini = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    ASSERT_TRUE(ZelProfileWrite(ini.GetString(), ZelGetString(IDS_SECTION_OPTIONS),
                                ZelGetString(IDS_KEY_NAMESPACE_SEED), std::string("0x00C0FFEE")));
    EXPECT_EQ(CatFileHeader::GetNameSpaceSeed(), 0x00C0FFEEu);
    // The stored bytes follow the configured seed.
    const CatFileHeader h = SampleHeader(15972);
    EXPECT_NE(h.ToBytes(0x00C0FFEEu), h.ToBytes(dwDefault));
    // An unreadable setting falls back to the default.
    ASSERT_TRUE(ZelProfileWrite(ini.GetString(), ZelGetString(IDS_SECTION_OPTIONS),
                                ZelGetString(IDS_KEY_NAMESPACE_SEED), std::string("nonsense")));
    EXPECT_EQ(CatFileHeader::GetNameSpaceSeed(), dwDefault);
}

}  // namespace
