/*
 * Tests how a CProperty holds a single value in memory and hands it out. Values go in as raw
 * pointers with a type, are copied into a block whose layout depends on that type, and come back
 * through Get without the leading count or through GetRawValue with it. Refused types and null
 * values leave the property without a value while its id stays. The last test checks the record
 * made by FillPropVariant, which has to be called before GetPropVariant is read.
 */
#include "CProperty.h"
#include "ZelArchiveTestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using zeltest::DWordAt;

TEST(CProperty, NullValueOrEmptyTypeHoldsNoValue) {
    CProperty p;
    EXPECT_EQ(p.GetType(), VT_EMPTY);
    EXPECT_EQ(p.Get(), nullptr);

    int v = 5;
    CProperty q(7, &v, VT_I4);
    // Setting null drops the value but keeps the id, so the property can be filled again later.
    EXPECT_TRUE(q.Set(nullptr));
    EXPECT_EQ(q.Get(), nullptr);
    EXPECT_EQ(q.GetID(), 7u);
    EXPECT_TRUE(q.Set(&v, VT_EMPTY));
    EXPECT_EQ(q.Get(), nullptr);
}

TEST(CProperty, HoldsEachScalarTypeInItsForm) {
    struct Case {
        DWORD type;
        DWORD width;
    };
    // Pairs each type with its width in bytes. The source bytes are all different, so a value
    // copied from the wrong place would not compare equal.
    const Case cases[] = {{VT_I2, 2},   {VT_BOOL, 2},  {VT_I4, 4}, {VT_R4, 4},       {VT_UI4, 4},  {VT_R8, 8},
                          {VT_CY, 8},   {VT_DATE, 8},  {VT_I8, 8}, {VT_FILETIME, 8}, {VT_CLSID, 16}};
    std::uint8_t value[16];
    for (int i = 0; i < 16; ++i) value[i] = static_cast<std::uint8_t>(i + 1);
    for (const Case& c : cases) {
        CProperty p(3, value, c.type);
        DWORD size = 0;
        void* got = p.Get(&size);
        ASSERT_NE(got, nullptr) << c.type;
        EXPECT_EQ(size, c.width) << c.type;
        EXPECT_EQ(p.GetSize(), c.width) << c.type;
        EXPECT_EQ(p.GetCount(), 1u);
        EXPECT_EQ(std::memcmp(got, value, c.width), 0) << c.type;
        EXPECT_NE(got, static_cast<void*>(value)) << "the value is copied";
    }
}

TEST(CProperty, CountsStrings) {
    char abc[] = "abc";
    CProperty p(2, abc, VT_LPSTR);
    DWORD size = 0;
    const char* got = static_cast<const char*>(p.Get(&size));
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, "abc");
    // Get counts the NUL, so "abc" gives 4, and the block adds a four-byte count to make 8. Wide
    // text is counted in bytes and not characters: (4 + 1) * 2 = 10, or 14 with the count.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(p.GetSize(), 8u);
    EXPECT_EQ(DWordAt(p.GetRawValue()), 4u);

    WCHAR wide[] = u"wide";
    CProperty w(2, wide, VT_LPWSTR);
    const WCHAR* wgot = static_cast<const WCHAR*>(w.Get(&size));
    ASSERT_NE(wgot, nullptr);
    EXPECT_EQ(std::u16string(wgot), u"wide");
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(w.GetSize(), 14u);
}

// The source must start with its own count, since nothing else tells how much to copy: 3 here, so
// 4 + 3 = 7 bytes are held, and Get points past the count.
TEST(CProperty, CopiesCountedBlocks) {
    const std::uint8_t block[] = {3, 0, 0, 0, 'x', 'y', 'z'};
    for (DWORD type : {DWORD{VT_BLOB}, DWORD{VT_CF}, DWORD{VT_BLOB_OBJECT}}) {
        CProperty p(2, const_cast<std::uint8_t*>(block), type);
        DWORD size = 0;
        const auto* got = static_cast<const std::uint8_t*>(p.Get(&size));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(size, 3u);
        EXPECT_EQ(std::memcmp(got, "xyz", 3), 0);
        EXPECT_EQ(p.GetSize(), 7u);
    }
}

TEST(CProperty, HoldsVectorsWithoutAScalarValue) {
    const std::uint8_t vector[] = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    CProperty p(2, const_cast<std::uint8_t*>(vector), VT_VECTOR | VT_I4);
    // The size follows from the element type: 4 for the count and 2 * 4 for the elements. Get
    // returns null because there is no single value; the elements are reached through GetRawValue.
    EXPECT_EQ(p.GetSize(), 12u);
    EXPECT_EQ(p.GetCount(), 2u);
    EXPECT_EQ(p.Get(), nullptr);
    EXPECT_EQ(p.GetType(), DWORD{VT_VECTOR | VT_I4});
    EXPECT_EQ(std::memcmp(p.GetRawValue(), vector, 12), 0);
    EXPECT_FALSE(p.FillPropVariant());

    // Counted elements each carry their own count.
    const std::uint8_t strings[] = {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0, 0, 0, 0};
    CProperty s(2, const_cast<std::uint8_t*>(strings), VT_VECTOR | VT_LPSTR);
    EXPECT_EQ(s.GetSize(), sizeof strings);
}

TEST(CProperty, RefusesTypesWithoutAForm) {
    int v = 1;
    CProperty p(4, &v, VT_UI1);
    EXPECT_EQ(p.GetID(), 4u);
    EXPECT_EQ(p.GetType(), DWORD{VT_UI1});
    EXPECT_EQ(p.Get(), nullptr);
    EXPECT_FALSE(p.Set(&v, VT_ERROR));
    EXPECT_FALSE(p.Set(&v, VT_VECTOR | VT_UI8));
    // The type keeps only its low 16 bits.
    p.SetType(0x10003);
    EXPECT_EQ(p.GetType(), DWORD{VT_I4});
}

TEST(CProperty, FillsTheValueRecordForWriting) {
    char text[] = "hello";
    CProperty s(2, text, VT_LPSTR);
    ASSERT_TRUE(s.FillPropVariant());
    EXPECT_STREQ(s.GetPropVariant()->pszVal, "hello");

    const std::uint8_t blob[] = {2, 0, 0, 0, 7, 9};
    CProperty b(2, const_cast<std::uint8_t*>(blob), VT_BLOB);
    ASSERT_TRUE(b.FillPropVariant());
    // The record gives the count its own field, so pBlobData starts after it and index 1 is the 9.
    EXPECT_EQ(b.GetPropVariant()->blob.cbSize, 2u);
    EXPECT_EQ(b.GetPropVariant()->blob.pBlobData[1], 9);

    // A clipboard value is written whole, its own count first.
    CProperty c(2, const_cast<std::uint8_t*>(blob), VT_CF);
    ASSERT_TRUE(c.FillPropVariant());
    const CLIPDATA* clip = c.GetPropVariant()->pclipdata;
    ASSERT_NE(clip, nullptr);
    // 2 data bytes, 4 for their count and 4 for the format tag, which cbSize includes.
    EXPECT_EQ(clip->cbSize, 2u + 8u);
    EXPECT_EQ(clip->ulClipFmt, -1);
    // The record points into the block of the property and makes no copy, so it is valid only
    // while the property keeps that value.
    EXPECT_EQ(clip->pClipData, c.GetRawValue());

    short i2 = -3;
    CProperty n(2, &i2, VT_I2);
    ASSERT_TRUE(n.FillPropVariant());
    EXPECT_EQ(n.GetPropVariant()->iVal, -3);

    CProperty empty;
    // A type alone is not enough: without a value there is nothing to write, and the caller must
    // check the result.
    empty.SetType(VT_I4);
    EXPECT_FALSE(empty.FillPropVariant());
}
