// The value records the chart wrappers send to the charting engine, built
// byte for byte: colours, fonts, the category grid, value-axis scales and
// ranges, and pairs of 16-bit values.
#pragma once

#include "wintypes.h"

#include <array>
#include <string>

// Three 16-bit components red, green, blue, each the 8-bit value shifted
// left by 8.
std::array<WORD, 3> ChartColorRecord(COLORREF color);

// 32 bytes of face name (NUL-terminated, at most 31 bytes copied as they
// stand), the pitch-and-family byte, the byte 1 and a 16-bit 0.
std::array<BYTE, 36> ChartFontRecord(const std::string& face, BYTE pitchAndFamily);

// The value-axis scale record: logarithmic, manual, 0, grid (1 or 5), minor
// (grid and logarithmic), divisions (manual only, kept within 0 to 32767),
// 0.
std::array<SHORT, 7> ChartScaleRecord(bool logarithmic, bool grid, bool automatic, int divisions);

// The range record: 16-bit 1, then the upper and lower bounds as doubles,
// 18 bytes without gaps.
std::array<BYTE, 18> ChartRangeRecord(double upper, double lower);

// A 16-bit value from an int, kept within the 16-bit range rather than
// wrapped.
SHORT ChartWord(int value);
