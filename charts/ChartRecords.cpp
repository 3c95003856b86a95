/*
 * Packs chart settings into fixed-size records, with values scaled or clamped to fit their fields.
 */
#include "ChartRecords.h"

#include <algorithm>
#include <cstring>

std::array<WORD, 3> ChartColorRecord(COLORREF color) {
    // Each 8-bit channel moves to the high byte of its word, red first: 0xFF becomes 0xFF00.
    return {static_cast<WORD>((color & 0xFF) << 8), static_cast<WORD>(((color >> 8) & 0xFF) << 8),
            static_cast<WORD>(((color >> 16) & 0xFF) << 8)};
}

std::array<BYTE, 36> ChartFontRecord(const std::string& face, BYTE pitchAndFamily) {
    std::array<BYTE, 36> record{};
    // Copying at most 31 bytes into the zeroed record leaves byte 31 as terminator for longer
    // names.
    std::memcpy(record.data(), face.data(), std::min<size_t>(face.size(), 31));
    record[32] = pitchAndFamily;
    record[33] = 1;
    return record;
}

SHORT ChartWord(int value) {
    return static_cast<SHORT>(std::clamp(value, -32768, 32767));
}

std::array<SHORT, 7> ChartScaleRecord(bool logarithmic, bool grid, bool automatic, int divisions) {
    return {static_cast<SHORT>(logarithmic ? 1 : 0), static_cast<SHORT>(automatic ? 0 : 1), 0,
            static_cast<SHORT>(grid ? 1 : 5), static_cast<SHORT>(grid && logarithmic ? 1 : 0),
            static_cast<SHORT>(automatic ? 0 : std::clamp(divisions, 0, 32767)), 0};
}

std::array<BYTE, 18> ChartRangeRecord(double upper, double lower) {
    std::array<BYTE, 18> record{};
    record[0] = 1;
    // Offsets 2 and 10 are not aligned for a double, so the bytes are copied.
    std::memcpy(record.data() + 2, &upper, 8);
    std::memcpy(record.data() + 10, &lower, 8);
    return record;
}
