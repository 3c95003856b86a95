// Clipboard formats: the standard ones by their fixed numbers, and formats
// of a program's own registered by name. A name gets one number for the
// life of the process, the same for every caller that registers it (names
// are matched without regard to case); registered numbers start at 0xC000
// so that they never meet a standard one.
//
// The registry is process-wide because a format number means the same to
// every window, document and editor that puts or takes data; it is guarded,
// so registering from several threads is safe.
#pragma once

#include "wintypes.h"

#include <string>

// Standard formats.
inline constexpr UINT CF_TEXT = 1;          // bytes of the ANSI code page ended by one NUL
inline constexpr UINT CF_BITMAP = 2;        // a device bitmap (carried as a packed DIB here)
inline constexpr UINT CF_METAFILEPICT = 3;  // a recorded picture
inline constexpr UINT CF_DIB = 8;           // a packed device-independent bitmap

// The number of a named format, registered on first use; 0 for an empty
// name.
UINT ZelRegisterClipboardFormat(const char* lpszName);
// The name a format was registered under; empty for standard and unknown
// numbers.
std::string ZelGetClipboardFormatName(UINT nFormat);
// TRUE for the numbers of registered formats.
BOOL IsRegisteredClipboardFormat(UINT nFormat);

// The names of the program's own formats (the texts other programs see).
inline constexpr const char* kReportObjectClipboardFormat = "Zelvorant Report Object";
inline constexpr const char* kTextSegClipboardFormat = "Zelvorant Text Seg";
inline constexpr const char* kExpressionClipboardFormat = "Zelvorant Expression";
