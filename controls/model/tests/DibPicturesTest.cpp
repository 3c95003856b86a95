// The program's device-independent pictures without a window: packed
// pictures of 1, 4, 8 and 24 bits read bottom row last, the colour table
// as each loader takes it, damaged pictures refused, every colour-table
// entry of the transparent colour left out, and where a picture stands.
#include "controls/model/DibPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A packed picture by hand: the header, the table, the rows as given
// (bottom row first, already padded).
std::vector<uint8_t> Packed(int width, int height, int bits, uint32_t used, const std::vector<DibColour>& table,
                            const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(static_cast<uint16_t>(bits));
    for (int i = 0; i < 4; ++i) put32(0);
    put32(used);
    put32(0);
    for (const DibColour& c : table) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

constexpr DibColour kRed{255, 0, 0};
constexpr DibColour kBlue{0, 0, 255};

}  // namespace

TEST(DibPicturesTest, PicturesReadTopRowFirstWithTheTableEachLoaderTakes) {
    // 3 x 2 of 8 bits as the program makes them.
    ZelRegisterDibResource(700, MakePackedDib8(3, 2, {kRed, kBlue, kDibMagenta}, {0, 1, 2, 2, 1, 0}));
    DibImage image;
    ASSERT_TRUE(LoadDibResource(700, image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.indices, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(image.pixels.front(), kRed);
    // Its table has 3 entries: the full table of 8 bits is 256, so the
    // picture loader refuses it.
    DibPicture picture;
    picture.Load(700);
    EXPECT_TRUE(picture.IsFailed());

    // 4 bits, two pixels a byte (2 x 2, bottom row first). With the full
    // table of 16 entries both loaders take it.
    std::vector<DibColour> sixteen(16, kBlue);
    sixteen[0] = kRed;
    const std::vector<uint8_t> rows{0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
    ZelRegisterDibResource(701, Packed(2, 2, 4, 0, sixteen, rows));
    ASSERT_TRUE(LoadDibResource(701, image));
    EXPECT_EQ(image.indices, (std::vector<int>{1, 0, 0, 1}));
    picture.Load(701);
    ASSERT_FALSE(picture.IsFailed());
    EXPECT_EQ(picture.Image().palette.size(), 16u);
    EXPECT_EQ(picture.Image().indices, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_NE(picture.Resource(), nullptr);
    picture.Free();
    EXPECT_TRUE(picture.IsFailed());
    EXPECT_EQ(picture.Resource(), nullptr);
    // A table of two entries, as biClrUsed says: the resource loader reads
    // it; the picture loader, which looks for all 16, does not.
    ZelRegisterDibResource(704, Packed(2, 2, 4, 2, {kRed, kBlue}, rows));
    ASSERT_TRUE(LoadDibResource(704, image));
    EXPECT_EQ(image.palette.size(), 2u);
    EXPECT_EQ(image.pixels.front(), kBlue);
    picture.Load(704);
    EXPECT_TRUE(picture.IsFailed());

    // 1 bit and 24 bits: the last has no table, and the picture loader
    // refuses it.
    ZelRegisterDibResource(702, Packed(3, 1, 1, 0, {kRed, kBlue}, {0xA0, 0, 0, 0}));
    ASSERT_TRUE(LoadDibResource(702, image));
    EXPECT_EQ(image.indices, (std::vector<int>{1, 0, 1}));
    ZelRegisterDibResource(703, Packed(1, 1, 24, 0, {}, {0x10, 0x20, 0x30, 0}));
    ASSERT_TRUE(LoadDibResource(703, image));
    EXPECT_TRUE(image.palette.empty());
    EXPECT_EQ(image.pixels.front(), (DibColour{0x30, 0x20, 0x10}));
    picture.Load(703);
    EXPECT_TRUE(picture.IsFailed());
}

TEST(DibPicturesTest, DamagedOrUnknownPicturesAreRefused) {
    const std::vector<uint8_t> good = MakePackedDib8(2, 2, {kRed, kBlue}, {0, 1, 1, 0});
    DibImage image;
    ASSERT_TRUE(DecodePackedDib(good.data(), good.size(), image));
    struct Case {
        const char* lpszWhat;
        size_t nAt;
        uint8_t value;
        size_t nSize;
    };
    const Case cases[] = {
        {"rows cut short", 0, good[0], good.size() - 1},
        {"another header size", 0, 12, good.size()},
        {"compressed", 16, 1, good.size()},
        {"a negative height (rows from the top)", 11, 0xFF, good.size()},
        {"an entry past the table", good.size() - 4, 7, good.size()},
        {"a header alone", 0, good[0], 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        std::vector<uint8_t> bad = good;
        bad[c.nAt] = c.value;
        EXPECT_FALSE(DecodePackedDib(bad.data(), c.nSize, image));
    }
    EXPECT_FALSE(LoadDibResource(799, image));  // not in the table
    DibPicture picture;
    picture.Load(799);
    EXPECT_TRUE(picture.IsFailed());
}

TEST(DibPicturesTest, EveryEntryOfTheTransparentColourIsLeftOutAndPicturesStandAsAligned) {
    DibImage image;
    const std::vector<uint8_t> packed = MakePackedDib8(4, 1, {kRed, kDibMagenta, kBlue, kDibMagenta}, {0, 1, 2, 3});
    ASSERT_TRUE(DecodePackedDib(packed.data(), packed.size(), image));
    EXPECT_EQ(DibTransparentPixels(image), (std::vector<bool>{false, true, false, true}));
    // Another key colour leaves the magenta in.
    EXPECT_EQ(DibTransparentPixels(image, kBlue), (std::vector<bool>{false, false, true, false}));

    EXPECT_EQ(DibPicturePosition(20, 4, DibAlign::Centre), 8);
    EXPECT_EQ(DibPicturePosition(20, 4, DibAlign::Right), 16);
    EXPECT_EQ(DibPicturePosition(20, 4, DibAlign::Left), 0);
    // Narrower than the picture: at 0.
    EXPECT_EQ(DibPicturePosition(3, 4, DibAlign::Centre), 0);
    EXPECT_EQ(DibPicturePosition(3, 4, DibAlign::Right), 0);
}
