// The name condition and request flags of the retrieval conditions.
#include <gtest/gtest.h>

#include "catalog/testsupport/CatalogTestSupport.h"
#include "catalog/model/RetrConditions.h"

namespace {

// Each row fixes one name condition and whether the name passes. The rows show mode 0 as a prefix
// match, 1 as contains, 2 and 3 as their negations, 4 as strictly greater and 5 as strictly less;
// the unlisted mode 6 rejects even an equal name. An empty pattern passes mode 0 but fails modes 2
// and 3, since any name starts with and contains the empty text. With the condition off, even an
// empty name passes.
TEST(RetrConditionsTest, NameConditionModes) {
    struct Case {
        int on, mode, caseSensitive;
        const char* pattern;
        const char* name;
        bool passes;
    };
    const Case cases[] = {
        {0, 3, 1, "X", "", true},
        {1, 0, 0, "CUST", "CUSTOMER", true},  {1, 0, 0, "CUST", "customers", true},
        {1, 0, 0, "CUST", "ACCOUNT", false},  {1, 0, 0, "CUST", "CUS", false},
        {1, 0, 1, "Cust", "Customer", true},  {1, 0, 1, "Cust", "CUSTOMER", false},
        {1, 0, 1, "", "any", true},
        {1, 1, 1, "ORD", "ORDERS", true},     {1, 1, 1, "ORD", "BACKORDERS", true},
        {1, 1, 1, "ORD", "OR", false},
        {1, 2, 1, "CUST", "CUS", true},       {1, 2, 1, "CUST", "CUSTOMER", false},
        {1, 2, 1, "", "X", false},
        {1, 3, 1, "TMP", "AB", true},         {1, 3, 1, "TMP", "TEMP", true},
        {1, 3, 1, "TMP", "MYTMPTABLE", false}, {1, 3, 1, "", "X", false},
        {1, 4, 1, "M", "N", true},            {1, 4, 1, "M", "A", false},  {1, 4, 1, "M", "M", false},
        {1, 5, 1, "M", "N", false},           {1, 5, 1, "M", "A", true},   {1, 5, 1, "M", "M", false},
        {1, 6, 1, "M", "M", false},
    };
    for (const Case& c : cases) {
        // A new object per row keeps one case's settings from reaching the next.
        RetrConditions conditions;
        conditions.m_nConditionOn = c.on;
        conditions.m_nMode = c.mode;
        conditions.m_nCaseSensitive = c.caseSensitive;
        conditions.m_pattern = c.pattern;
        EXPECT_EQ(conditions.Accepts(c.name) != FALSE, c.passes) << c.mode << " " << c.pattern << " " << c.name;
    }
}

TEST(RetrConditionsTest, RequestFlags) {
    RetrConditions conditions;
    EXPECT_EQ(conditions.GetRequestFlags(7), 0x3Eu);
    EXPECT_EQ(conditions.GetRequestFlags(5), 0x02u);
    EXPECT_EQ(conditions.GetRequestFlags(6), 0x06u);
    // Setting bit 0x01 and clearing bit 0x10 turns the default 0x3E into 0x2F.
    conditions.m_nFlag1 = 1;
    conditions.m_nFlag16 = 0;
    EXPECT_EQ(conditions.GetRequestFlags(7), 0x2Fu);
}

TEST(RetrConditionsTest, StoredFormAndOldCatalogs) {
    RetrConditions conditions;
    conditions.m_nConditionOn = 1;
    conditions.m_nMode = 3;
    conditions.m_pattern = "TMP";
    conditions.m_nCaseSensitive = 0;
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { conditions.Serialize(ar); });
    // The case-sensitivity word comes last, after the pattern, which lets the block below imitate
    // the older form by cutting two bytes off the end.
    EXPECT_EQ(bytes, Cat({Word(1), Word(3), Word(0), Word(1), Word(1), Word(1), Word(1), Str("TMP"), Word(0)}));
    RetrConditions back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(back.m_nCaseSensitive, 0);
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { back.Serialize(ar); }), bytes);

    CatalogReadScope reading(15113);
    RetrConditions old;
    // Preset to 0 so that the final check proves loading itself sets 1 when the stored word is
    // absent.
    old.m_nCaseSensitive = 0;
    Bytes oldBytes(bytes.begin(), bytes.end() - 2);
    EXPECT_EQ(LoadBytes(oldBytes, [&](MFCArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_EQ(old.m_nCaseSensitive, 1);
}

}  // namespace
