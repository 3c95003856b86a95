/*
 * Translates between the one-byte delimiter code kept in the settings and its UTF-8 text, with
 * code 0 meaning that no usable delimiter was given. The settings at load pass the user's list
 * separator through the same translation.
 */
#include "DelimitedSettings.h"

#include "ZelProfile.h"

// For é, the bytes C3 A9, the result is (3 << 6) | 0x29 = 233. A three-byte character such as €
// gives 0.
uint8_t DelimiterCodeOfText(const char* text) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] == 0) return 0;
    if (p[0] < 0x80) return p[0];
    // Two-byte sequences C2 80 .. C3 BF are the codes 128 to 255; anything
    // longer is outside what one delimiter byte can name.
    if ((p[0] == 0xC2 || p[0] == 0xC3) && (p[1] & 0xC0) == 0x80)
        return static_cast<uint8_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    return 0;
}

std::string DelimiterBytes(uint8_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    std::string bytes;
    // Code 233 gives C3 here and A9 from the next line.
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
    return bytes;
}

const char* LineEndBytes(LineEnd lineEnd) {
    switch (lineEnd) {
        case LineEnd::CrLf: return "\r\n";
        case LineEnd::LfCr: return "\n\r";
        case LineEnd::Cr: return "\r";
        case LineEnd::Lf: return "\n";
    }
    return "\r\n";
}

bool IsValidLineEndCode(int32_t code) { return code >= 0 && code <= 3; }

DelimitedSettings LoadedDelimitedSettings() {
    DelimitedSettings settings;
    const std::string separator = ZelProfileReadString("win.ini", "intl", "sList", ",");
    uint8_t code = DelimiterCodeOfText(separator.c_str());
    if (code == 0) code = ',';
    settings.delimiter = code;
    // Kept apart from the delimiter in use, so that RestoreDefaults can return to it after edits.
    settings.defaultDelimiter = code;
    return settings;
}
