// Equality with the unset-time wildcard, ordering, text and stored forms of
// the catalog list identifier.
#include <gtest/gtest.h>

#include <map>

#include "CatListID.h"
#include "NodeTestSupport.h"

namespace {

// Takes plain seconds, so that the cases can write 0 for an unset time.
CatListID Id(time_t t, DWORD s) { return CatListID(CTime(t), s); }

// Because of the wildcard, equality does not carry over: (1000, 7) and (2000, 7) both equal (0, 7)
// but not each other. The serials have to match in every case.
TEST(CatListIDTest, EqualityTreatsAnUnsetTimeAsWildcard) {
    struct Case {
        CatListID a, b;
        bool equal;
    };
    const Case cases[] = {
        {Id(0, 7), Id(1000, 7), true},     {Id(1000, 7), Id(0, 7), true},
        {Id(1000, 7), Id(2000, 7), false}, {Id(1000, 7), Id(1000, 8), false},
        {Id(0, 0), Id(0, 0), true},        {Id(0, 7), Id(0, 8), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString().GetString() << " " << c.b.ToString().GetString();
        // != is always the negation of ==, also across the wildcard.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(CatListIDTest, ValidityNeedsBothParts) {
    EXPECT_TRUE(Id(5, 1).IsValid());
    EXPECT_FALSE(Id(0, 1).IsValid());
    EXPECT_FALSE(Id(5, 0).IsValid());
    EXPECT_TRUE(CatListID::Null().IsNull());
    CatListID id(Id(5, 9));
    // Setting the time keeps the serial, here 9.
    id.SetTime(CTime(77));
    EXPECT_EQ(id.GetTime().GetTime(), 77);
    EXPECT_EQ(id.GetSerial(), 9u);
}

// The entries go in backwards and their values number the expected order. Ordering knows no
// wildcard: the unset time 0 sorts before 1000 even though its serial 9 is the largest.
TEST(CatListIDTest, OrdersByTimeThenSerial) {
    std::map<CatListID, int> map;
    map[Id(1000, 2)] = 3;
    map[Id(1000, 1)] = 2;
    map[Id(0, 9)] = 1;
    int expected = 1;
    for (const auto& [key, value] : map) EXPECT_EQ(value, expected++);
    // Serials compare unsigned.
    EXPECT_TRUE(Id(1, 1) < Id(1, 0x80000000u));
}

// Eight digits, a comma and eight digits, each number filled up with leading zeros.
TEST(CatListIDTest, TextFormIsSeventeenHexCharacters) {
    EXPECT_STREQ(Id(0x5A0B1C2D, 0x1F).ToString(), "5A0B1C2D,0000001F");
    CatListID id;
    ASSERT_TRUE(id.Parse("5A0B1C2D,0000001F"));
    EXPECT_TRUE(id == Id(0x5A0B1C2D, 0x1F));
    // The comparison above would also hold if the time had stayed unset, so the time is checked by
    // itself.
    EXPECT_EQ(id.GetTime().GetTime(), 0x5A0B1C2D);
}

// A catalog that only supplies its creation time, the value a parse falls back on when the text
// holds just one number.
class TestCatalog : public IZelCatalogInUse, public IZelCatalogTimeStamp {
public:
    WORD GetStoredVersion() const override { return 15972; }
    CTime GetCreationTime() const override { return CTime(0x1234); }
};

TEST(CatListIDTest, ParseOfOneNumberTakesTheCatalogTime) {
    CatListID id;
    ASSERT_TRUE(id.Parse("2A"));
    // The lone number is the serial, read as hexadecimal with or without the 0x prefix.
    EXPECT_EQ(id.GetTime().GetTime(), 0);  // no catalog in use
    EXPECT_EQ(id.GetSerial(), 0x2Au);

    TestCatalog catalog;
    CatalogBeingReadScope scope(&catalog);
    ASSERT_TRUE(id.Parse("0x2B"));
    EXPECT_EQ(id.GetTime().GetTime(), 0x1234);
    EXPECT_EQ(id.GetSerial(), 0x2Bu);
}

TEST(CatListIDTest, ParseWithoutNumberLeavesTheIdentifier) {
    // The last text has nine digits, one more than a 32-bit number can need, and is refused
    // instead of being cut.
    const char* const texts[] = {"", "xyz", ",5", "   ", "123456789"};
    for (const char* text : texts) {
        CatListID id(Id(9, 9));
        EXPECT_FALSE(id.Parse(text)) << text;
        EXPECT_TRUE(id == Id(9, 9));
        // Equality alone would accept a time that had been reset to 0.
        EXPECT_EQ(id.GetTime().GetTime(), 9);
    }
    CatListID id(Id(9, 9));
    EXPECT_FALSE(id.Parse(nullptr));
}

TEST(CatListIDTest, StoredFormIsEightBytes) {
    // The top bit of the time is set, so a signed reading would show as a negative time when it
    // comes back.
    const CatListID id = Id(0xA1B2C3D4, 0x00000105);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { id.Write(ar); });
    EXPECT_EQ(bytes, Cat({DWord(0xA1B2C3D4), DWord(0x105)}));
    CatListID back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Read(ar); }), 0u);
    // The time reads back unsigned (no sign extension of the 32-bit value).
    EXPECT_EQ(back.GetTime().GetTime(), static_cast<time_t>(0xA1B2C3D4));
    EXPECT_EQ(back.GetSerial(), 0x105u);
}

TEST(CatListIDTest, HashesAsTheFrameworkMapsDo) {
    // Time 0x1234 gives 0x34 in the upper half and serial 0x5678 gives 0x78 in the lower one,
    // together 0x340078.
    EXPECT_EQ(HashKey<const CatListID&>(Id(0x1234, 0x5678)), (0x34u << 16) + 0x78u);
}

}  // namespace
