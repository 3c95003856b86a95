// DIB blocks: the measures of both header forms, the checks that refuse
// damaged headers, and the pixels decoded from every bit count.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gdi/bitmap/DibBlock.h"
#include "DibFixtures.h"
#include "platform/gdi/bitmap/DibPixels.h"

using namespace dibtest;

namespace {

// Green is 255 - i, which differs for every index up to 255, so a pixel decoded through the wrong
// entry shows up. Red and blue wrap around in their bytes: entry 37 has red 259 - 256 = 3.
std::vector<DibColor> Table(size_t n) {
    std::vector<DibColor> t;
    for (size_t i = 0; i < n; ++i) t.push_back(DibColor{static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3)});
    return t;
}

// EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns a
// value. After a failure the caller goes on to compare whatever pixels there are.
std::vector<uint32_t> Decode(const Bytes& bytes) {
    DibPixels pixels;
    EXPECT_TRUE(DecodeDib(DibBlock(bytes), pixels));
    return pixels.rgb;
}

}  // namespace

TEST(DibBlockTest, MeasuresFollowTheHeaderForm) {
    struct Case {
        const char* name;
        bool core;
        WORD bits;
        DWORD colorsUsed;
        DWORD colors;
        DWORD tableSize;
    };
    // A table entry takes 4 bytes after an information header and 3 after a core header, so 16
    // colours make 64 or 48 bytes. The colour-used count, where given, replaces 2^bits; at 24 bits
    // the table is optional and 0 means none.
    const Case cases[] = {
        {"4-bit information header, no colour-used count", false, 4, 0, 16, 64},
        {"4-bit core header", true, 4, 0, 16, 48},
        {"1-bit information header", false, 1, 0, 2, 8},
        {"8-bit core header", true, 8, 0, 256, 768},
        {"8-bit with 5 colours used", false, 8, 5, 5, 20},
        {"24-bit information header", false, 24, 0, 0, 0},
        {"24-bit with an optimising table of 3", false, 24, 3, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderSpec s;
        s.core = c.core;
        s.bits = c.bits;
        s.colorsUsed = c.colorsUsed;
        const IndexRows rows(3, std::vector<int>(5, 0));
        // The 24-bit block is put together by hand, so that it can carry an optional table before
        // its pixels. A row of 5 pixels takes 15 bytes, padded to 16, and there are 3 rows.
        const Bytes bytes = c.bits == 24 ? [&] {
            Bytes b = Header(HeaderSpec{false, 24, 5, 3, false, 0, c.colorsUsed, 0}, Table(c.colorsUsed));
            b.resize(b.size() + 16 * 3, 0);
            return b;
        }()
                                         : IndexedDib(s, Table(c.colorsUsed ? c.colorsUsed : (1u << c.bits)), rows);
        const DibBlock dib(bytes);
        EXPECT_EQ(GetDibWidth(dib), 5);
        EXPECT_EQ(GetDibHeight(dib), 3);
        EXPECT_EQ(GetDibColorCount(dib), c.colors);
        EXPECT_EQ(GetColorTableSize(dib), c.tableSize);
        ASSERT_EQ(CheckDib(dib), DibCheck::ok);
        // The pixels follow the header and the table: a 4-bit core DIB has them at 12 + 48 = 60,
        // an information DIB with 5 colours at 40 + 20 = 60.
        EXPECT_EQ(GetDibPixelBits(dib), dib.GetData() + (c.core ? 12 : 40) + c.tableSize);
    }
}

TEST(DibBlockTest, ByteSizeIsComputedAndStoredForUncompressedBits) {
    HeaderSpec s;
    s.bits = 8;
    Bytes bytes = IndexedDib(s, Table(256), IndexRows(3, std::vector<int>(5, 1)));
    DibBlock dib(bytes);
    // 5 pixels of 8 bits take 8 bytes a row; 3 rows.
    EXPECT_EQ(GetDibByteSize(dib), 40u + 1024u + 24u);
    // Offset 20 is the image size field of the information header. It must hold the 24 bytes of
    // pixels once the size has been asked for, so this check has to come after the call.
    EXPECT_EQ(dib.GetData()[20], 24);

    // A run-length DIB keeps its stored size.
    HeaderSpec r{false, 8, 4, 2, false, kDibCompressRle8, 2, 6};
    Bytes rle = Header(r, {kRed, kBlue});
    rle.insert(rle.end(), {4, 0, 0, 0, 0, 1, 0xEE, 0xEE});  // two bytes of slack beyond the stored size
    DibBlock rleDib(rle);
    EXPECT_EQ(GetDibByteSize(rleDib), 40u + 8u + 6u);
}

TEST(DibBlockTest, DamagedHeadersAreRefused) {
    HeaderSpec s;
    s.bits = 4;
    // The sound block has 40 bytes of header, 64 of table and two rows of 4 bytes, 112 in all.
    // Every damaged case below is a change to a copy of it or a cut from it, except the empty one.
    const Bytes good = IndexedDib(s, Table(16), IndexRows(2, std::vector<int>(3, 0)));
    ASSERT_EQ(CheckDib(good.data(), good.size()), DibCheck::ok);

    // Overwrites one header field in a copy. The bit count at offset 14 is 2 bytes wide; writing 4
    // there would run into the compression field at 16.
    auto with = [&](size_t at, uint32_t v, int width = 4) {
        Bytes b = good;
        if (width == 4) Put32(b, at, v);
        else Put16(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        DibCheck expected;
    };
    // The numbers sit just past a rule or far beyond it: the most negative height has no positive
    // counterpart in 32 bits, the cut table has 60 of its 64 bytes, and 1000 rows would need 4000
    // bytes where 8 are present.
    const Case cases[] = {
        {"no bytes", {}, DibCheck::tooShort},
        {"header cut short", Bytes(good.begin(), good.begin() + 30), DibCheck::tooShort},
        {"unknown header size", with(0, 20), DibCheck::unknownHeader},
        {"width 0", with(4, 0), DibCheck::badDimensions},
        {"negative width", with(4, static_cast<uint32_t>(-3)), DibCheck::badDimensions},
        {"height 0", with(8, 0), DibCheck::badDimensions},
        {"most negative height", with(8, 0x80000000u), DibCheck::badDimensions},
        {"side beyond the limit", with(4, 40000), DibCheck::badDimensions},
        {"bit count 3", with(14, 3, 2), DibCheck::badBitCount},
        {"bit count 0", with(14, 0, 2), DibCheck::badBitCount},
        {"run-length 8 on 4 bits", with(16, kDibCompressRle8), DibCheck::badCompression},
        {"unknown compression", with(16, 4), DibCheck::badCompression},
        {"17 colours used at 4 bits", with(32, 17), DibCheck::badColorCount},
        {"colour table past the block", Bytes(good.begin(), good.begin() + 40 + 60), DibCheck::colorTableTruncated},
        {"pixel bits one byte short", Bytes(good.begin(), good.end() - 1), DibCheck::bitsTruncated},
        {"rows claimed beyond the bits", with(8, 1000), DibCheck::bitsTruncated},
        {"width overflowing the row size", with(4, 0x7FFFFFFF), DibCheck::badDimensions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the first case the data pointer may be null, so the size has to be judged before a
        // byte is read.
        EXPECT_EQ(CheckDib(c.bytes.data(), c.bytes.size()), c.expected);
        const DibBlock dib(c.bytes);
        // Callers that skip CheckDib get a refusal too: no pixel pointer, and no decoding.
        EXPECT_EQ(GetDibPixelBits(dib), nullptr);
        DibPixels pixels;
        EXPECT_FALSE(DecodeDib(dib, pixels));
    }

    // Too many pixels in all, though each side is allowed.
    HeaderSpec big{false, 8, 32000, 32000, false, kDibCompressRle8, 0, 2};
    Bytes huge = Header(big, {kBlack});
    huge.insert(huge.end(), {0, 1});
    EXPECT_EQ(CheckDib(huge.data(), huge.size()), DibCheck::badDimensions);
    // Run-length bits cannot be top-down, nor claim more bytes than present.
    HeaderSpec rle{false, 8, 4, 2, true, kDibCompressRle8, 1, 2};
    Bytes topDown = Header(rle, {kBlack});
    topDown.insert(topDown.end(), {0, 1});
    EXPECT_EQ(CheckDib(topDown.data(), topDown.size()), DibCheck::badCompression);
    rle.topDown = false;
    // The header now claims 50 bytes of bits, and 2 follow the table.
    rle.imageSize = 50;
    Bytes overlong = Header(rle, {kBlack});
    overlong.insert(overlong.end(), {0, 1});
    EXPECT_EQ(CheckDib(overlong.data(), overlong.size()), DibCheck::bitsTruncated);
}

TEST(DibBlockTest, IndexedFixturesDecodeInBothHeaderForms) {
    // Nine pixels of 1 bit spill into a second byte, and five of 4 bits end on half a byte, so
    // these widths test the unpacking as well as the row padding. The indexes 15 and 255 below
    // reach the last table entries.
    const IndexRows rows1 = {{1, 0, 0, 1, 1, 0, 1, 0, 1}, {0, 1, 1, 0, 0, 1, 0, 1, 0}};
    const IndexRows rows4 = {{0, 15, 3, 7, 9}, {12, 1, 2, 14, 5}, {6, 6, 6, 6, 6}};
    const IndexRows rows8 = {{0, 200, 255}, {17, 18, 19}};
    for (bool core : {false, true}) {
        SCOPED_TRACE(core ? "core header" : "information header");
        HeaderSpec s;
        s.core = core;
        s.bits = 1;
        EXPECT_EQ(Decode(IndexedDib(s, {kBlack, kWhite}, rows1)), Expected({kBlack, kWhite}, rows1));
        s.bits = 4;
        EXPECT_EQ(Decode(IndexedDib(s, Table(16), rows4)), Expected(Table(16), rows4));
        s.bits = 8;
        EXPECT_EQ(Decode(IndexedDib(s, Table(256), rows8)), Expected(Table(256), rows8));
    }
    // Top-down rows and a short colour table (indexes beyond it are black).
    HeaderSpec s;
    s.bits = 8;
    // The first row stored is now the top one, so the expected values follow the rows as written.
    // Index 2 lies beyond the two colours and comes out as 0.
    s.topDown = true;
    s.colorsUsed = 2;
    const IndexRows rows = {{0, 1, 2}, {1, 0, 1}};
    const std::vector<uint32_t> expected = {Rgb(kRed), Rgb(kGreen), 0, Rgb(kGreen), Rgb(kRed), Rgb(kGreen)};
    EXPECT_EQ(Decode(IndexedDib(s, {kRed, kGreen}, rows)), expected);
}

TEST(DibBlockTest, TrueColourFixturesDecode) {
    // The colour 1, 2, 3 has three different parts, so swapped channels can't go unnoticed as they
    // would in a grey.
    const ColorRows rows = {{kRed, kGreen, kBlue}, {kWhite, kGrey, DibColor{1, 2, 3}}};
    for (bool core : {false, true}) {
        HeaderSpec s;
        s.core = core;
        EXPECT_EQ(Decode(RgbDib(s, rows)), Expected(rows));
    }

    // 16 bits: 5-5-5 by default, and bit fields 5-6-5.
    HeaderSpec s{false, 16, 2, 1, false, 0, 0, 0};
    Bytes b555 = Header(s, {});
    // Pixels are little-endian words: 00 7C is 0x7C00, the five red bits from 10 to 14, and 1F 00
    // is the five blue bits. A full field of 31 must widen to 255, not to 248.
    b555.insert(b555.end(), {0x00, 0x7C, 0x1F, 0x00});  // pure red, pure blue
    EXPECT_EQ(Decode(b555), (std::vector<uint32_t>{Rgb(kRed), Rgb(kBlue)}));
    s.compression = kDibCompressBitFields;
    Bytes b565 = Header(s, {});
    // With bit fields, three 4-byte masks stand between the header and the pixels, in the order
    // red, green, blue. Green has six bits here, so 0x07E0 is pure green.
    for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) {
        b565.resize(b565.size() + 4);
        Put32(b565, b565.size() - 4, mask);
    }
    b565.insert(b565.end(), {0xE0, 0x07, 0x00, 0xF8});  // pure green, pure red
    EXPECT_EQ(Decode(b565), (std::vector<uint32_t>{Rgb(kGreen), Rgb(kRed)}));

    // 32 bits: blue, green, red and an unused byte.
    HeaderSpec s32{false, 32, 1, 1, false, 0, 0, 0};
    Bytes b32 = Header(s32, {});
    // The fourth byte is set to 0xFF to show that it doesn't reach the result.
    b32.insert(b32.end(), {3, 2, 1, 0xFF});
    EXPECT_EQ(Decode(b32), (std::vector<uint32_t>{0x010203u}));
}

TEST(DibBlockTest, RunLengthBitsDecodeAndStayInBounds) {
    // 8 bits, 6 x 3, bottom row first: a run, an end of row, a literal run
    // of 3 (padded), a move right by 1 and up by 1, a run, the end.
    HeaderSpec s{false, 8, 6, 3, false, kDibCompressRle8, 3, 0};
    Bytes rle8 = Header(s, {kBlack, kRed, kGreen});
    // The literal run ends at x 3 and its padding byte is skipped; the move then leads to x 4 on
    // the next row up, where the run of 2 fills the row. The pixels passed over stay black.
    rle8.insert(rle8.end(), {6, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 2, 1, 1, 2, 2, 0, 1});
    const uint32_t R = Rgb(kRed), G = Rgb(kGreen), K = 0;
    EXPECT_EQ(Decode(rle8), (std::vector<uint32_t>{K, K, K, K, G, G,   // top row: moved to x 4
                                                   G, R, G, K, K, K,   // literal run
                                                   R, R, R, R, R, R}));

    // 4 bits: a run alternates the two nibbles; a literal run of 3 nibbles.
    HeaderSpec s4{false, 4, 5, 1, false, kDibCompressRle4, 3, 0};
    Bytes rle4 = Header(s4, {kBlack, kRed, kGreen});
    // The run gives the indexes 1, 2. The literal run takes the nibbles 2, 1, 1 from two bytes,
    // leaving the last nibble unused; its two bytes are already an even count, so no padding
    // follows.
    rle4.insert(rle4.end(), {2, 0x12, 0, 3, 0x21, 0x10, 0, 1});
    EXPECT_EQ(Decode(rle4), (std::vector<uint32_t>{R, G, G, R, R}));

    // Damaged streams: runs past the row, a move far beyond, a literal run
    // cut off by the end; nothing is written outside the bitmap.
    const std::vector<Bytes> damaged = {
        {255, 1, 255, 2, 0, 0, 255, 1},
        {0, 2, 255, 0, 0, 2, 255, 255, 1, 1},
        {0, 200, 1, 1},
        {0, 2},
        {0},
    };
    for (const Bytes& bits : damaged) {
        Bytes b = Header(HeaderSpec{false, 8, 3, 2, false, kDibCompressRle8, 3, 0}, {kBlack, kRed, kGreen});
        b.insert(b.end(), bits.begin(), bits.end());
        DibPixels pixels;
        // Damage within the run-length stream is no reason to refuse: the header is sound, so
        // decoding answers true and still gives a full 3 x 2 picture.
        EXPECT_TRUE(DecodeDib(DibBlock(b), pixels));
        EXPECT_EQ(pixels.rgb.size(), 6u);
    }
}
