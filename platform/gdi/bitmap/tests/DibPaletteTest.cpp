// Palettes of one DIB and the merged palette of several.
#include <gtest/gtest.h>

#include "DibFixtures.h"
#include "platform/gdi/bitmap/DibPalette.h"

using namespace dibtest;

namespace {

Bytes Dib(const std::vector<DibColor>& table) {
    HeaderSpec s;
    s.bits = 8;
    s.colorsUsed = static_cast<DWORD>(table.size());
    return IndexedDib(s, table, IndexRows{{0}});
}

DibPaletteEntry Entry(DibColor c, BYTE flags) { return DibPaletteEntry{c.red, c.green, c.blue, flags}; }

}  // namespace

TEST(DibPaletteTest, ADibPaletteHoldsItsColourTable) {
    const DibBlock dib(Dib({kRed, kGreen, kBlue}));
    DibPalette palette;
    ASSERT_TRUE(BuildDibPalette(dib, palette));
    EXPECT_EQ(palette.version, 0x300);
    EXPECT_EQ(palette.entries, (std::vector<DibPaletteEntry>{Entry(kRed, 0), Entry(kGreen, 0), Entry(kBlue, 0)}));

    // No colours (24 bits without a table), or a damaged block: no palette.
    HeaderSpec s;
    const DibBlock rgb(RgbDib(s, ColorRows{{kRed}}));
    palette.entries = {Entry(kWhite, 0)};
    EXPECT_FALSE(BuildDibPalette(rgb, palette));
    EXPECT_FALSE(BuildDibPalette(DibBlock(Bytes(10, 0)), palette));
    EXPECT_EQ(palette.entries.size(), 1u);
}

TEST(DibPaletteTest, MergedPaletteOrdersColoursByHowOftenTheyOccur) {
    // Blue is shared by both DIBs and goes first; the colours seen once
    // follow in the order they were gathered. Grey repeats inside the second
    // DIB and is another entry each time.
    const DibBlock first(Dib({kRed, kBlue}));
    const DibBlock second(Dib({kGreen, kBlue, kGrey, kGrey}));
    const DibBlock* dibs[] = {&first, nullptr, &second};
    DibPalette palette;
    ASSERT_TRUE(BuildMergedPalette(dibs, palette));
    EXPECT_EQ(palette.entries, (std::vector<DibPaletteEntry>{Entry(kBlue, 4), Entry(kRed, 4), Entry(kGreen, 4),
                                                             Entry(kGrey, 4), Entry(kGrey, 4)}));

    // Nothing to merge.
    HeaderSpec s;
    const DibBlock rgb(RgbDib(s, ColorRows{{kRed}}));
    const DibBlock* none[] = {&rgb};
    EXPECT_FALSE(BuildMergedPalette(none, palette));
    EXPECT_FALSE(BuildMergedPalette({}, palette));
}

TEST(DibPaletteTest, MergedPaletteTakesAtMost256Colours) {
    std::vector<DibColor> table;
    for (int i = 0; i < 256; ++i) table.push_back(DibColor{static_cast<BYTE>(i), 0, 0});
    std::vector<DibColor> other;
    for (int i = 0; i < 256; ++i) other.push_back(DibColor{0, static_cast<BYTE>(i), 1});
    other[255] = table[200];  // counted twice: first in the palette
    const DibBlock a(Dib(table));
    const DibBlock b(Dib(other));
    const DibBlock* dibs[] = {&a, &b};
    DibPalette palette;
    ASSERT_TRUE(BuildMergedPalette(dibs, palette));
    ASSERT_EQ(palette.entries.size(), 256u);
    EXPECT_EQ(palette.entries[0], Entry(table[200], 4));
    EXPECT_EQ(palette.entries[1], Entry(table[0], 4));
    EXPECT_EQ(palette.entries[255], Entry(table[255], 4));
}

TEST(DibPaletteTest, NearestColourIsTheFirstOfTheClosest) {
    const std::vector<DibColor> palette = {kBlack, kRed, kGrey, DibColor{255, 0, 0}};
    EXPECT_EQ(NearestPaletteIndex(palette, DibColor{250, 10, 10}), 1u);
    EXPECT_EQ(NearestPaletteIndex(palette, DibColor{100, 120, 140}), 2u);
    EXPECT_EQ(NearestPaletteIndex({}, kRed), 0u);
}
