// What the format pickers know without a window: the colour table, the
// point sizes a face offers, the font styles with their weights, and how
// each picker finds the entry to select.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

// The 16 colours of the colour pickers, in list order.
constexpr int kPickerColourCount = 16;
extern const COLORREF kPickerColours[kPickerColourCount];
// The table index of a colour, -1 when it is not in the table.
int PickerColourIndex(COLORREF colour);

// The sizes of a scalable face: 6 to 127 points.
std::vector<std::string> ScalableFontSizes();
// A bitmap face's size in points from its metrics.
int BitmapFontPointSize(int height, int internalLeading, int pixelsPerInchY);
// Adds a size in ascending order unless it is listed already.
void InsertFontSize(std::vector<std::string>& rSizes, int points);

// The first entry that begins with prefix (without regard to case when
// asked); -1 when none does.
int FindEntryByPrefix(const std::vector<std::string>& entries, const std::string& prefix, bool ignoreCase);
// The entry whose text equals text exactly, -1 when none does (the
// selection a refill keeps).
int FindEntryExact(const std::vector<std::string>& entries, const std::string& text);

// A font style's item data: the weight in the low 16 bits, italic in bits
// 16 to 23.
constexpr DWORD FontStyleData(int weight, bool italic) {
    return static_cast<DWORD>(weight & 0xFFFF) | (italic ? 0x10000u : 0u);
}
// The first entry with that weight and italic state; entry 0 when none.
int FindFontStyle(const std::vector<DWORD>& styles, int weight, BYTE italic);

// The pattern codes 0 to 12; selecting 13 (none) keeps the selection. The
// last entry with the code wins; no such entry keeps the selection too.
constexpr int kPatternCount = 13;
int PatternEntryToSelect(const std::vector<int>& codes, int code, int current);
