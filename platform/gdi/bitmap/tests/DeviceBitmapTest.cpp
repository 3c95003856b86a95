// DIBs on image surfaces: painting, conversion both ways, copies and
// scaled copies. Pixels are read back from the surfaces.
#include <gtest/gtest.h>

#include "platform/gdi/bitmap/DeviceBitmap.h"
#include "DibFixtures.h"
#include "platform/gdi/bitmap/DibPixels.h"

using namespace dibtest;

namespace {

// Flushing first makes cairo finish pending drawing before the memory is read directly. Rows lie
// stride bytes apart, which may be more than width * 4, so y is scaled in bytes before the cast to
// 32-bit pixels. The mask clears the top byte, which an RGB24 surface leaves undefined; the rest
// compares directly with 0x00RRGGBB values.
uint32_t PixelAt(cairo_surface_t* p, int x, int y) {
    cairo_surface_flush(p);
    const unsigned char* pData = cairo_image_surface_get_data(p);
    const int stride = cairo_image_surface_get_stride(p);
    return reinterpret_cast<const uint32_t*>(pData + static_cast<size_t>(y) * stride)[x] & 0x00FFFFFF;
}

// A white canvas of the size, and a context on it.
struct Canvas {
    Canvas(int width, int height) : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        dc = cairo_create(surface.get());
        cairo_set_source_rgb(dc, 1, 1, 1);
        cairo_paint(dc);
    }
    // The context goes first, in the destructor's body; the surface member is released after it.
    ~Canvas() { cairo_destroy(dc); }
    // Collects the pixels row by row from the top, so an expected vector can be laid out in the
    // source like the picture itself.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> v;
        for (int y = 0; y < cairo_image_surface_get_height(surface.get()); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(surface.get()); ++x) v.push_back(PixelAt(surface.get(), x, y));
        return v;
    }
    DeviceBitmap surface;
    cairo_t* dc = nullptr;
};

// 2 x 2: red green / blue black, stored bottom-up as the 24-bit fixture does.
const ColorRows kQuad = {{kRed, kGreen}, {kBlue, kBlack}};

// Cairo takes colour parts from 0 to 1, hence the division: 255 becomes 1.0 and fills the byte
// again. The context is destroyed before the surface is handed to the caller.
DeviceBitmap SolidBitmap(int width, int height, DibColor c) {
    DeviceBitmap p(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* dc = cairo_create(p.get());
    cairo_set_source_rgb(dc, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    cairo_paint(dc);
    cairo_destroy(dc);
    return p;
}

}  // namespace

TEST(DeviceBitmapTest, PaintStretchesWholePixels) {
    const DibBlock dib(RgbDib(HeaderSpec{}, kQuad));
    const uint32_t R = Rgb(kRed), G = Rgb(kGreen), B = Rgb(kBlue), K = 0, W = Rgb(kWhite);

    Canvas canvas(6, 5);
    // Two source pixels spread over four canvas pixels each way, so each becomes a 2 x 2 block.
    // The target starts at 1, 1 and ends before 5, which leaves white columns at 0 and 5 and a
    // white row at the top, but none below. The answer is 2, as many as the source rows, not the 4
    // rows covered.
    EXPECT_EQ(PaintDib(canvas.dc, RECT{1, 1, 5, 5}, &dib, RECT{0, 0, 2, 2}, nullptr), 2);
    EXPECT_EQ(canvas.Pixels(), (std::vector<uint32_t>{W, W, W, W, W, W,  //
                                                      W, R, R, G, G, W,  //
                                                      W, R, R, G, G, W,  //
                                                      W, B, B, K, K, W,  //
                                                      W, B, B, K, K, W}));

    // A source rectangle of the right column, mirrored left to right.
    Canvas part(2, 2);
    // A left edge of 2 and a right edge of 0 ask for mirroring. The source is one column wide, so
    // the mirrored picture looks like the plain one; the check is that the reversed rectangle
    // still fills both columns, and from column 1 alone.
    EXPECT_EQ(PaintDib(part.dc, RECT{2, 0, 0, 2}, &dib, RECT{1, 0, 2, 2}, nullptr), 2);
    EXPECT_EQ(part.Pixels(), (std::vector<uint32_t>{G, G, K, K}));

    // Nothing to paint.
    Canvas none(2, 2);
    // Four ways to have nothing to paint: no DIB, an empty source rectangle, a source wholly
    // outside the 2 x 2 picture, and a block one byte short of its 16 bytes of pixels. Each
    // answers 0, and the canvas must still be white after them all.
    EXPECT_EQ(PaintDib(none.dc, RECT{0, 0, 2, 2}, nullptr, RECT{0, 0, 2, 2}, nullptr), 0);
    EXPECT_EQ(PaintDib(none.dc, RECT{0, 0, 2, 2}, &dib, RECT{0, 0, 0, 2}, nullptr), 0);
    EXPECT_EQ(PaintDib(none.dc, RECT{0, 0, 2, 2}, &dib, RECT{5, 5, 7, 7}, nullptr), 0);
    const DibBlock damaged(Bytes(dib.GetBytes().begin(), dib.GetBytes().end() - 1));
    EXPECT_EQ(PaintDib(none.dc, RECT{0, 0, 2, 2}, &damaged, RECT{0, 0, 2, 2}, nullptr), 0);
    EXPECT_EQ(none.Pixels(), (std::vector<uint32_t>(4, W)));
}

TEST(DeviceBitmapTest, PaintedIndexedFixturesShowTheirColours) {
    const IndexRows rows = {{0, 1, 2}, {3, 2, 1}};
    const std::vector<DibColor> table = {kBlack, kRed, kGreen, kBlue};
    for (WORD bits : {WORD{1}, WORD{4}, WORD{8}}) {
        for (bool core : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << (core ? "core" : "information") << " header");
            HeaderSpec s;
            s.core = core;
            s.bits = bits;
            // One bit can hold just the indexes 0 and 1, so this bit count gets rows of its own.
            const IndexRows use = bits == 1 ? IndexRows{{0, 1, 0}, {1, 1, 0}} : rows;
            std::vector<DibColor> full = table;
            // With no colour-used count the table must have 2^bits entries: this cuts the four
            // colours to black and red for 1 bit and pads them with white to 16 or 256 for the
            // others.
            full.resize(size_t{1} << bits, kWhite);
            const DibBlock dib(IndexedDib(s, full, use));
            Canvas canvas(3, 2);
            EXPECT_EQ(PaintDib(canvas.dc, RECT{0, 0, 3, 2}, &dib, RECT{0, 0, 3, 2}, nullptr), 2);
            EXPECT_EQ(canvas.Pixels(), Expected(full, use));
        }
    }
}

TEST(DeviceBitmapTest, ConversionsRoundTrip) {
    HeaderSpec s;
    s.imageSize = 16;  // two rows of 8 bytes, as the conversion stores it
    const DibBlock dib(RgbDib(s, kQuad));
    DeviceBitmap bitmap = ConvertDibToBitmap(dib);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelAt(bitmap.get(), 0, 0), Rgb(kRed));
    EXPECT_EQ(PixelAt(bitmap.get(), 0, 1), Rgb(kBlue));
    // Twelve zero bytes give a header size of 0, which is neither 12 nor 40, so there is nothing
    // to convert.
    EXPECT_EQ(ConvertDibToBitmap(DibBlock(Bytes(12, 0))), nullptr);

    // 0 bits per pixel: the bitmap's own, which is more than 8, so 24.
    DibBlockPtr back = ConvertBitmapToDib(bitmap.get(), kDibCompressRgb, 0, nullptr);
    ASSERT_NE(back, nullptr);
    DibLayout layout;
    ASSERT_EQ(CheckDib(*back, &layout), DibCheck::ok);
    EXPECT_EQ(layout.bitCount, 24);
    EXPECT_EQ(back->GetBytes(), dib.GetBytes());  // the fixture's header form exactly, image size included
}

TEST(DeviceBitmapTest, IndexedConversionsUseThePaletteOrTheDefault) {
    DeviceBitmap bitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5, 2));
    {
        cairo_t* dc = cairo_create(bitmap.get());
        cairo_set_source_rgb(dc, 1, 0, 0);
        cairo_paint(dc);
        // A blue of 0.9 comes to about 230, which is in none of the tables used below, so the
        // conversions have to search for the nearest colour instead of an equal one.
        cairo_set_source_rgb(dc, 0, 0, 0.9);
        cairo_rectangle(dc, 3, 0, 2, 2);
        cairo_fill(dc);
        cairo_destroy(dc);
    }
    DibPalette palette;
    // Red 255 is 5 away from the entry 250, and blue 230 is 20 away from its entry, while black is
    // far from both.
    palette.entries = {{0, 0, 0, 0}, {250, 0, 0, 0}, {0, 0, 250, 0}};
    for (DWORD compression : {kDibCompressRgb, kDibCompressRle8}) {
        DibBlockPtr dib = ConvertBitmapToDib(bitmap.get(), compression, 8, &palette);
        ASSERT_NE(dib, nullptr);
        // The three palette colours are padded to the full 256, since the new DIB gets a table of
        // 2^8 entries.
        EXPECT_EQ(GetDibColorCount(*dib), 256u);
        DibPixels pixels;
        ASSERT_TRUE(DecodeDib(*dib, pixels));
        const uint32_t R = PackRgb(250, 0, 0), B = PackRgb(0, 0, 250);
        // The decoded values are the table's 250, not the bitmap's 255 or 230: an indexed DIB
        // keeps the index and loses the original colour.
        EXPECT_EQ(pixels.rgb, (std::vector<uint32_t>{R, R, R, B, B, R, R, R, B, B}));
    }

    DibBlockPtr mono = ConvertBitmapToDib(bitmap.get(), kDibCompressRgb, 1, nullptr);
    ASSERT_NE(mono, nullptr);
    DibPixels pixels;
    ASSERT_TRUE(DecodeDib(*mono, pixels));
    EXPECT_EQ(pixels.At(0, 0), 0u);  // red is nearer black than white
    DibBlockPtr four = ConvertBitmapToDib(bitmap.get(), kDibCompressRle4, 4, nullptr);
    ASSERT_NE(four, nullptr);
    ASSERT_TRUE(DecodeDib(*four, pixels));
    EXPECT_EQ(pixels.At(0, 0), PackRgb(255, 0, 0));
    // Without a palette the 16 standard colours apply; the blue of about 230 goes to 255, some 25
    // away.
    EXPECT_EQ(pixels.At(4, 1), PackRgb(0, 0, 255));

    // Run-length 8 needs 8 bits, 2 is no bit count the encoder takes, and there is no bitmap in
    // the last call.
    EXPECT_EQ(ConvertBitmapToDib(bitmap.get(), kDibCompressRle8, 4, nullptr), nullptr);
    EXPECT_EQ(ConvertBitmapToDib(bitmap.get(), kDibCompressRgb, 2, nullptr), nullptr);
    EXPECT_EQ(ConvertBitmapToDib(nullptr, kDibCompressRgb, 24, nullptr), nullptr);
}

TEST(DeviceBitmapTest, CopiesKeepThePixelsAndScaledCopiesFitTheMaxima) {
    DeviceBitmap bitmap = SolidBitmap(100, 50, kGreen);
    DeviceBitmap copy = DuplicateBitmap(bitmap.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(copy.get()), 100);
    EXPECT_EQ(PixelAt(copy.get(), 99, 49), Rgb(kGreen));

    struct Case {
        int maxWidth, maxHeight, width, height;
    };
    // Each side is limited by itself, and the proportions are not kept: 100 x 50 within 80 x 80
    // becomes 80 x 50, not 80 x 40. Within 200 x 20 it becomes 100 x 20, so a maximum above the
    // size does not enlarge.
    for (const Case& c : {Case{80, 80, 80, 50}, Case{200, 20, 100, 20}, Case{10, 10, 10, 10}, Case{100, 50, 100, 50}}) {
        DeviceBitmap scaled = DuplicateBitmapScaled(bitmap.get(), c.maxWidth, c.maxHeight);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(scaled.get()), c.width);
        EXPECT_EQ(cairo_image_surface_get_height(scaled.get()), c.height);
        // The last pixel of the last row shows that the scaled picture reaches the far corner.
        EXPECT_EQ(PixelAt(scaled.get(), c.width - 1, c.height - 1), Rgb(kGreen));
    }
    EXPECT_EQ(DuplicateBitmapScaled(bitmap.get(), 0, 10), nullptr);
    EXPECT_EQ(DuplicateBitmap(nullptr), nullptr);
}
