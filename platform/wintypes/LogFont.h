// The font description of the framework's drawing interface (LOGFONT), shared
// by the drawing layer (platform/gdi), which turns it into fonts, and the
// object base, which reads the default font from the national-language
// settings.
#pragma once

#include "wintypes.h"

#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

// The font description of the framework (60 bytes).
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps the framework's size");

// Character sets (lfCharSet).
#ifndef ANSI_CHARSET
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#endif
