/*
 * Converts text between UTF-8, UTF-16 and numbered code pages. The UTF-8 and UTF-16 directions
 * work one code point at a time and meet in a char32_t, with surrogate pairs split or joined on
 * the way. Code page text is sent by its number: UTF-16 bytes are gathered into units and use the
 * same encoder, while pages without a decoder here go through iconv under a name built from the
 * number. The functions share no state, so calls may come in any order.
 */
#include "TextConversion.h"

#include <iconv.h>

#include <cstdio>
#include <vector>

namespace metafold {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form for the size of c. U+20AC takes the three-byte branch and becomes E2 82
// AC. Surrogates are not filtered here, so callers pass code points that are already checked.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at text[i], advancing i; malformed input yields
// the replacement character and consumes one byte.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    // Reads text[i] without a check, so the caller must ensure i < text.size().
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // Since i is already past the lead byte, a return here or in the loop leaves the following
    // bytes to be decoded on their own: in E2 41 42 only E2 is replaced and "AB" survives.
    if (text.size() - i < static_cast<std::size_t>(extra)) return kReplacement;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (b & 0x3F);
    }
    i += extra;
    // Overlong forms, surrogates and values past U+10FFFF have well-formed bytes, so the whole
    // sequence is consumed for one replacement. C0 80 gives 0, which is below the minimum 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

std::string Utf16LeBytesToUtf8(const std::uint8_t* bytes, std::size_t size) {
    std::u16string units;
    units.reserve(size / 2);
    // Joins bytes low first, whatever the byte order of the machine. The test on i + 1 drops an
    // odd last byte.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return Utf16ToUtf8(units);
}

std::string IconvName(std::uint16_t codePage) {
    if (codePage == 20127) return "ASCII";
    if (codePage == 10000) return "MACINTOSH";
    // The ISO pages are numbered in sequence, so subtracting 28590 gives the part: 28605 becomes
    // ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == 20866) return "KOI8-R";
    return "CP" + std::to_string(codePage);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: a code point never takes more UTF-16 units than it had UTF-8
    // bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextUtf8(text, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one forms a pair. A lone one falls to
        // the next branch, because it has no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string CodePageToUtf8(std::uint16_t codePage, const std::uint8_t* bytes, std::size_t size) {
    // Returns before bytes is used, so an empty value may come with a null pointer.
    if (size == 0) return {};
    if (codePage == 65001) return std::string(reinterpret_cast<const char*>(bytes), size);
    if (codePage == 1200) return Utf16LeBytesToUtf8(bytes, size);

    const std::string name = IconvName(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(reinterpret_cast<const char*>(bytes), size);

    std::string out;
    std::vector<char> buffer(size * 4 + 16);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        // iconv may stop at a bad byte after converting the good ones before it. Such a pass has
        // output and simply repeats from the bad byte; the next pass yields nothing, and only then
        // is the byte replaced and skipped. Without the skip the loop would not end.
        if (rc == static_cast<std::size_t>(-1) && inLeft > 0 && outLeft == buffer.size()) {
            // An undecodable byte: mark it and go on with the next one.
            AppendUtf8(out, kReplacement);
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace metafold
