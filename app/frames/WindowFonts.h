// The fonts the program's own windows draw with through the drawing layer:
// the sans face (metric-compatible with the one stored layouts name) at a
// pixel height and weight.
#pragma once

#include <cstdio>

#include "LogFont.h"

inline LOGFONT WindowFont(LONG nPixelHeight, LONG nWeight) {
    LOGFONT font{};
    font.lfHeight = -nPixelHeight;
    font.lfWeight = nWeight;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", "Arial");
    return font;
}
