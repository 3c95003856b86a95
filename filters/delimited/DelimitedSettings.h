// The settings of the delimited-text export: what the options dialog edits
// and what automation sets. They live as long as the filter is loaded.
#pragma once

#include <cstdint>
#include <string>

enum class LineEnd : int32_t { CrLf = 0, LfCr = 1, Cr = 2, Lf = 3 };

struct DelimitedSettings {
    bool includeHeadings = true;
    bool quoteStrings = false;
    // A character code from 1 to 255; codes from 128 up are written as their
    // UTF-8 sequence, so that the file stays valid UTF-8. NUL is never a
    // delimiter: a file whose fields run together cannot be read back.
    uint8_t delimiter = ',';
    uint8_t defaultDelimiter = ',';
    LineEnd lineEnd = LineEnd::CrLf;
};

// The settings of a freshly loaded filter: headings on, quoting off, CR LF,
// and the first character of the user's list separator (section "intl", key
// "sList" of the user's profile, "," when absent or unusable) as delimiter.
DelimitedSettings LoadedDelimitedSettings();

// The code of the first character of a UTF-8 text when it is a usable
// delimiter (1 to 255), else 0.
uint8_t DelimiterCodeOfText(const char* text);

// The bytes written for a delimiter code (one byte below 128, the two-byte
// UTF-8 sequence from 128 up).
std::string DelimiterBytes(uint8_t code);

// The bytes of a line end; codes outside 0 to 3 are refused by every setter.
const char* LineEndBytes(LineEnd lineEnd);
bool IsValidLineEndCode(int32_t code);
