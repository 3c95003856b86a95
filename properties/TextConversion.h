// Conversions between the text forms a property set can hold and the UTF-8
// that the rest of the system works in. Malformed input never fails: bytes
// that do not decode become U+FFFD, so a damaged name still reads as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace metafold {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Text stored in the given code page, turned into UTF-8. UTF-8 itself and
// UTF-16 (code page 1200) are decoded here; other code pages go through
// iconv, and when iconv does not know one the bytes are kept as they are.
std::string CodePageToUtf8(std::uint16_t codePage, const std::uint8_t* bytes, std::size_t size);

}  // namespace metafold
