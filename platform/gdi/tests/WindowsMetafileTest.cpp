// Windows metafiles played onto a device context: the window mapped onto the
// target rectangle, objects from the table, shapes, lines and text; damaged
// pictures are refused before anything is drawn.
#include "GdiTestSupport.h"
#include "MetafileWriter.h"
#include "WindowsMetafile.h"

#include <cstdlib>
#include <fstream>
#include <functional>

using namespace gditest;

namespace {

// Matches exactly, with no tolerance, so a single stray or blended pixel changes the count.
int CountPixels(const CDC& dc, int w, int h, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += PixelAt(dc, x, y) == colour;
    return n;
}

TEST(WindowsMetafile, PlaysItsShapesAndTextIntoTheTargetRectangle) {
    PinFonts();
    for (bool bPlaceable : {false, true}) {
        SCOPED_TRACE(bPlaceable ? "with the placeable header" : "plain");
        const std::vector<BYTE> wmf = SampleMetafile(bPlaceable);
        std::string why;
        ASSERT_TRUE(CheckWindowsMetafile(wmf, &why)) << why;
        auto dc = CDC::CreateImage(200, 100);
        // The picture's 1000 x 1000 units onto the right half of the image.
        ASSERT_TRUE(PlayWindowsMetafile(*dc, wmf, RECT{100, 0, 200, 100}));
        // One pixel covers 10 picture units across, so the red rectangle's 500 units end at x =
        // 100 + 50 = 150. The record holds red as 0x000000FF in BBGGRR order, while PixelAt gives
        // it as 0xFF0000.
        EXPECT_EQ(PixelAt(*dc, 120, 40), 0xFF0000u);   // the red half
        EXPECT_EQ(PixelAt(*dc, 50, 40), 0xFFFFFFu);    // left of the target: untouched
        EXPECT_EQ(PixelAt(*dc, 180, 40), 0xFFFFFFu);   // the picture's right half
        EXPECT_EQ(PixelAt(*dc, 180, 75), 0x0000FFu);   // the blue line, 2 pixels wide
        // The text stands in the picture's upper right quarter, in black.
        int nText = 0;
        // The text starts at unit (550, 100), which is pixel (155, 10), in a font about 12 pixels
        // high. The box begins past the red half, whose low byte of 0 would count as dark too, and
        // ends above the blue line.
        for (int y = 5; y < 30; ++y)
            for (int x = 155; x < 200; ++x) nText += (PixelAt(*dc, x, y) & 0xFF) < 0x80;
        EXPECT_GT(nText, 10);
        // The DC's own objects and state come back.
        EXPECT_EQ(dc->GetBkMode(), OPAQUE);
    }
}

TEST(WindowsMetafile, DamagedPicturesDrawNothing) {
    // The plain form matters: the cases below patch fixed offsets, and a placeable header would
    // shift them by 22 bytes.
    const std::vector<BYTE> good = SampleMetafile();
    struct Case {
        const char* name;
        std::function<std::vector<BYTE>()> make;
    };
    // The last 6 bytes of the good picture are its end record. Cutting 20 also takes 14 of the 16
    // bytes of the text record before it.
    const Case cases[] = {
        {"empty", [] { return std::vector<BYTE>(); }},
        {"cut inside a record", [&] { return std::vector<BYTE>(good.begin(), good.end() - 20); }},
        {"no end record", [&] { return std::vector<BYTE>(good.begin(), good.end() - 6); }},
        {"a record of size zero",
         [&] {
             std::vector<BYTE> b = good;
             // The header is nine words long, so bytes 18 to 21 are the first record's size. A
             // reader that stepped ahead by zero would stay on this record for good.
             for (int i = 18; i < 22; ++i) b[i] = 0;
             return b;
         }},
        {"a record longer than the file",
         [&] {
             std::vector<BYTE> b = good;
             // Changes the high word of the first record's size: 5 words become 0x7FFF0005, whose
             // byte count no longer fits a signed 32-bit integer.
             b[20] = 0xFF;
             b[21] = 0x7F;
             return b;
         }},
        {"an object that is not in the table",
         [] { return MetafileWriter().SolidBrush(0xFF).Select(7).Rectangle(0, 0, 10, 10).Bytes(1); }},
        {"a deleted object selected",
         [] { return MetafileWriter().SolidBrush(0xFF).Delete(0).Select(0).Bytes(1); }},
        {"a polygon with more points than its record",
         [] { return MetafileWriter().Record(0x0324, {50, 0, 0, 10, 10}).Bytes(0); }},
        {"text longer than its record", [] { return MetafileWriter().Record(0x0521, {40, 0x4141, 0, 0}).Bytes(0); }},
        {"a bitmap whose header lies",
         [] { return MetafileWriter().Record(0x0F43, {0x20, 0xCC, 0, 8, 8, 0, 0, 8, 8, 0, 0, 40, 0, 0xFFFF, 0x7FFF}).Bytes(0); }},
        {"not a metafile header", [] { return std::vector<BYTE>(40, 0x11); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = c.make();
        std::string why;
        EXPECT_FALSE(CheckWindowsMetafile(bytes, &why));
        EXPECT_FALSE(why.empty());
        auto dc = CDC::CreateImage(50, 50);
        // The player has to refuse by itself; it is called here although the check has already
        // failed.
        EXPECT_FALSE(PlayWindowsMetafile(*dc, bytes, RECT{0, 0, 50, 50}));
        EXPECT_EQ(CountPixels(*dc, 50, 50, 0xFFFFFFu), 2500);
    }
}

// Writes pictures of every record kind into $ZEL_FUZZ_SEED_DIR: the seed
// corpus of the player's fuzz target (scripts/run-fuzzers.sh).
TEST(WindowsMetafile, MetafileSeedCorpusWrittenWhenAsked) {
    const char* lpszDir = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (lpszDir == nullptr || *lpszDir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    MetafileWriter shapes;
    shapes.WindowOrg(-50, -50).WindowExt(200, -100).Record(0x001E, {});
    // The pen takes slot 0 and the empty brush slot 1, which is why the header written below
    // announces two objects.
    shapes.Pen(0, 3, 0x0000FF00u).Select(0).NullBrush().Select(1);
    shapes.Ellipse(0, 0, 100, 50).Polygon({{0, 0}, {40, 10}, {20, 40}});
    shapes.Record(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30});
    shapes.Record(0x0214, {5, 5}).Record(0x0213, {60, 60}).Record(0x0127, {0xFFFF});
    shapes.Record(0x061C, {10, 10, 40, 90, 10, 10});
    shapes.Record(0x0A32, {20, 20, 3, 0, 0x6241, 0x0063});
    std::vector<WORD> dib = {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 20, 0, 0};
    const WORD header[] = {40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dib.insert(dib.end(), std::begin(header), std::end(header));
    // Two rows of two 24-bit pixels: 6 bytes a row, padded to 8, make the 16 bytes the header
    // announces, or 8 words.
    for (int i = 0; i < 8; ++i) dib.push_back(0x00FF);
    shapes.Record(0x0F43, dib);
    const std::vector<std::vector<BYTE>> seeds = {SampleMetafile(false), SampleMetafile(true), shapes.Bytes(2)};
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(std::string(lpszDir) + "/metafile-" + std::to_string(i) + ".wmf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
    std::string why;
    // The two sample pictures pass the check in the first test; this one is checked here, since a
    // seed refused at once would not reach the playing code.
    EXPECT_TRUE(CheckWindowsMetafile(seeds[2], &why)) << why;
}

}  // namespace
