// The value record of a result column: its order (null below every value,
// answers only -1, 0 and 1), equality, deep copy and stored form.
#include "data/snapfile/TypedValue.h"

#include "BrnTypes.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TypedValue Owned(int nSqlType, const void* pBytes, WORD wLength) {
    BYTE* pData = new BYTE[wLength];
    std::memcpy(pData, pBytes, wLength);
    TypedValue value;
    value.Set(pData, wLength, FALSE, nSqlType, TRUE);
    return value;
}

TypedValue Int(LONG n) { return Owned(BRN_TYPE_INTEGER, &n, 4); }
TypedValue Text(const char* lpsz) { return Owned(BRN_TYPE_CHAR, lpsz, static_cast<WORD>(std::strlen(lpsz))); }
TypedValue Null(int nSqlType) {
    TypedValue value;
    value.Set(nullptr, 0, TRUE, nSqlType, FALSE);
    return value;
}

TEST(TypedValueTest, NullSortsBelowEveryValue) {
    EXPECT_EQ(Null(BRN_TYPE_INTEGER).Compare(Int(-5)), -1);
    EXPECT_EQ(Int(-5).Compare(Null(BRN_TYPE_INTEGER)), 1);
    EXPECT_EQ(Null(BRN_TYPE_INTEGER).Compare(Null(BRN_TYPE_INTEGER)), 0);
}

TEST(TypedValueTest, CompareAnswersOnlyTheSign) {
    // Texts far apart in the code page still give -1 and 1.
    EXPECT_EQ(Text("aaaa").Compare(Text("zzzz")), -1);
    EXPECT_EQ(Text("zzzz").Compare(Text("aaaa")), 1);
    EXPECT_EQ(Int(2000).Compare(Int(2001)), -1);
    EXPECT_EQ(Int(100000).Compare(Int(-100000)), 1);
    EXPECT_EQ(Int(7).Compare(Int(7)), 0);
    // Blank-padded texts order as the layer orders them.
    EXPECT_EQ(Text("ab  ").Compare(Text("ab\0\0")), 0);
}

TEST(TypedValueTest, EqualsByTypeLengthAndBytes) {
    EXPECT_TRUE(Null(1).Equals(Null(5)));
    EXPECT_FALSE(Null(5).Equals(Int(0)));
    EXPECT_FALSE(Int(1).Equals(Owned(BRN_TYPE_SMALLINT, "\x01\x00\x00\x00", 4)));
    EXPECT_TRUE(Int(9).Equals(Int(9)));
    EXPECT_FALSE(Text("abc").Equals(Text("abcd")));
}

TEST(TypedValueTest, VariableTextComparesItsCountBoundedByItsLength) {
    // Equal counts, equal bytes within the count; the rest does not matter.
    const BYTE a[] = {2, 0, 'h', 'i', 'x', 'y'};
    const BYTE b[] = {2, 0, 'h', 'i', 'p', 'q'};
    EXPECT_TRUE(Owned(BRN_TYPE_VARCHAR, a, 6).Equals(Owned(BRN_TYPE_VARCHAR, b, 6)));
    // A count larger than the value is bounded by it: nothing is read past
    // the four bytes (the sanitizers watch).
    const BYTE c[] = {0xFF, 0xFF, 'h', 'i'};
    const BYTE d[] = {0xF0, 0xFF, 'h', 'i'};
    EXPECT_TRUE(Owned(BRN_TYPE_VARCHAR, c, 4).Equals(Owned(BRN_TYPE_VARCHAR, d, 4)));
}

TEST(TypedValueTest, CopyIsDeepAndFillsMissingDataWithBlanks) {
    TypedValue source = Int(42);
    TypedValue copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_TRUE(copy.OwnsData());

    TypedValue empty;
    empty.Set(nullptr, 3, FALSE, BRN_TYPE_CHAR, FALSE);
    TypedValue filled;
    filled.CopyFrom(empty);
    ASSERT_NE(filled.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(filled.GetData(), "   ", 3), 0);
}

TEST(TypedValueTest, StoredFormRoundTrips) {
    TypedValue value = Text("East");
    TypedValue none;
    none.Set(nullptr, 5, FALSE, BRN_TYPE_CHAR, FALSE);
    TypedValue null = Null(BRN_TYPE_DATE);
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        value.Write(ar);
        none.Write(ar);
        null.Write(ar);
    });
    // Length, type * 2 + null, owns data, the bytes.
    const std::vector<BYTE> first = {4, 0, 2, 0, 1, 0, 'E', 'a', 's', 't'};
    ASSERT_GE(bytes.size(), first.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 10), first);
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        TypedValue read = TypedValue::Read(ar);
        EXPECT_TRUE(read.Equals(value));
        TypedValue blanks = TypedValue::Read(ar);
        ASSERT_EQ(blanks.GetLength(), 5);
        EXPECT_EQ(std::memcmp(blanks.GetData(), "     ", 5), 0);
        TypedValue readNull = TypedValue::Read(ar);
        EXPECT_TRUE(readNull.IsNull());
        EXPECT_EQ(readNull.GetSqlType(), BRN_TYPE_DATE);
    });
}

}  // namespace
