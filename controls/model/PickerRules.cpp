/*
 * Answers the lookup and size questions of the format pickers from plain lists and numbers,
 * without touching a window. The functions share no state besides the constant colour table, and
 * the searches return list indexes, with -1, 0 or the current selection standing for no match.
 */
#include "controls/model/PickerRules.h"

#include <cstdlib>
#include <strings.h>

// A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
const COLORREF kPickerColours[kPickerColourCount] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

int PickerColourIndex(COLORREF colour) {
    for (int i = 0; i < kPickerColourCount; ++i)
        if (kPickerColours[i] == colour) return i;
    return -1;
}

std::vector<std::string> ScalableFontSizes() {
    std::vector<std::string> sizes;
    for (int points = 6; points <= 127; ++points) sizes.push_back(std::to_string(points));
    return sizes;
}

int BitmapFontPointSize(int height, int internalLeading, int pixelsPerInchY) {
    if (pixelsPerInchY <= 0) return 0;
    // Works in tenths of a point and rounds to the nearest whole one. Height 16, leading 3 and 96
    // pixels per inch give 13 * 720 / 96 = 97, and (97 + 5) / 10 = 10 points.
    return ((height - internalLeading) * 720 / pixelsPerInchY + 5) / 10;
}

void InsertFontSize(std::vector<std::string>& rSizes, int points) {
    const std::string text = std::to_string(points);
    for (const std::string& size : rSizes)
        if (size == text) return;
    // Stops at the first larger size, which keeps the list ascending only if it was so before.
    auto at = rSizes.begin();
    while (at != rSizes.end() && std::atoi(at->c_str()) <= points) ++at;
    rSizes.insert(at, text);
}

int FindEntryByPrefix(const std::vector<std::string>& entries, const std::string& prefix, bool ignoreCase) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry shorter than the prefix cannot match; an empty prefix matches the first entry.
        if (entries[i].size() < prefix.size()) continue;
        const bool match = ignoreCase ? strncasecmp(entries[i].c_str(), prefix.c_str(), prefix.size()) == 0
                                      : entries[i].compare(0, prefix.size(), prefix) == 0;
        if (match) return static_cast<int>(i);
    }
    return -1;
}

int FindEntryExact(const std::vector<std::string>& entries, const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int>(i);
    return -1;
}

int FindFontStyle(const std::vector<DWORD>& styles, int weight, BYTE italic) {
    for (size_t i = 0; i < styles.size(); ++i) {
        const bool italicBits = (styles[i] & 0xFF0000u) != 0;
        if (static_cast<int>(styles[i] & 0xFFFF) == weight && (italicBits == (italic != 0)))
            return static_cast<int>(i);
    }
    // An empty list gives 0 too, so the result alone does not prove that an entry exists.
    return 0;
}

int PatternEntryToSelect(const std::vector<int>& codes, int code, int current) {
    if (code == kPatternCount) return current;
    int found = current;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) found = static_cast<int>(i);
    return found;
}
