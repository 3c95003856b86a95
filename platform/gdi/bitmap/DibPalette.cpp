/*
 * Turns DIB colour tables into colour lists and logical palettes, and finds the palette entry
 * closest to a colour. ReadDibColorTable is the single place that touches block bytes; both
 * palette builders go through it, so a block that fails CheckDib reaches them as an empty list.
 * The builders write to the caller's palette only once they know there is a colour to put in it.
 */
#include "DibPalette.h"

#include <algorithm>

namespace {

constexpr size_t kMergedColorLimit = 8191;
constexpr size_t kPaletteLimit = 256;

// A gathered colour and how often it has been met; the count ranks it in the merged palette.
struct CountedColor {
    DibColor color;
    size_t count = 0;
};

}  // namespace

std::vector<DibColor> ReadDibColorTable(const DibBlock& dib) {
    DibLayout layout;
    std::vector<DibColor> colors;
    if (CheckDib(dib, &layout) != DibCheck::ok) return colors;
    colors.reserve(layout.colorCount);
    const BYTE* p = dib.GetData() + layout.colorTableOffset;
    for (DWORD i = 0; i < layout.colorCount; ++i, p += layout.colorEntrySize)
        colors.push_back(DibColor{p[2], p[1], p[0]});
    return colors;
}

bool BuildDibPalette(const DibBlock& dib, DibPalette& palette) {
    const std::vector<DibColor> colors = ReadDibColorTable(dib);
    if (colors.empty()) return false;
    palette.version = 0x300;
    palette.entries.clear();
    for (const DibColor& c : colors) palette.entries.push_back(DibPaletteEntry{c.red, c.green, c.blue, 0});
    return true;
}

bool BuildMergedPalette(std::span<const DibBlock* const> dibs, DibPalette& palette) {
    std::vector<CountedColor> table;
    size_t nMaxCount = 0;
    bool bFull = false;
    for (const DibBlock* pDib : dibs) {
        // Once full, the remaining DIBs are skipped whole, so they no longer raise the counts of
        // colours already gathered.
        if (pDib == nullptr || bFull) continue;
        // Only the colours gathered from the earlier DIBs are matched, so a
        // colour that one DIB repeats is another entry.
        const size_t nEarlier = table.size();
        for (const DibColor& c : ReadDibColorTable(*pDib)) {
            // The range is rebuilt from begin() for each colour because push_back below may move
            // the table.
            auto it = std::find_if(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(nEarlier),
                                   [&](const CountedColor& e) { return e.color == c; });
            if (it != table.begin() + static_cast<std::ptrdiff_t>(nEarlier)) {
                nMaxCount = std::max(nMaxCount, ++it->count);
                continue;
            }
            if (table.size() == kMergedColorLimit) {
                bFull = true;
                break;
            }
            table.push_back(CountedColor{c, 1});
            nMaxCount = std::max<size_t>(nMaxCount, 1);
        }
    }
    if (table.empty()) return false;

    palette.version = 0x300;
    palette.entries.clear();
    // One pass per count, highest first, keeps colours of equal count in gathering order: counts
    // 1, 3, 1 come out as second, first, third.
    for (size_t nCount = nMaxCount; nCount >= 1 && palette.entries.size() < kPaletteLimit; --nCount) {
        for (const CountedColor& e : table) {
            if (e.count != nCount) continue;
            palette.entries.push_back(DibPaletteEntry{e.color.red, e.color.green, e.color.blue, kPaletteNoCollapse});
            if (palette.entries.size() == kPaletteLimit) break;
        }
    }
    return true;
}

size_t NearestPaletteIndex(const std::vector<DibColor>& palette, DibColor color) {
    size_t nBest = 0;
    // -1 means nothing compared yet, so the first entry is taken whatever its distance.
    long nBestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = static_cast<long>(palette[i].red) - color.red;
        const long dg = static_cast<long>(palette[i].green) - color.green;
        const long db = static_cast<long>(palette[i].blue) - color.blue;
        const long nDistance = dr * dr + dg * dg + db * db;
        if (nBestDistance < 0 || nDistance < nBestDistance) {
            nBest = i;
            nBestDistance = nDistance;
            if (nDistance == 0) break;
        }
    }
    return nBest;
}
