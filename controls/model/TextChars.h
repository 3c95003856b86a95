// UTF-8 text as characters and back: the edits of the dialogs count
// positions in characters, the program keeps UTF-8 bytes.
#pragma once

#include <string>

// A byte that does not start a valid sequence counts as one character of
// its own value, so that no text is ever lost on the way.
std::u32string ZelUtf8ToChars(const std::string& text);
std::string ZelCharsToUtf8(const std::u32string& chars);
std::string ZelCharToUtf8(char32_t c);
