#include "output/instances/HtmlText.h"
#include "output/instances/HtmlOutput.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

void AppendNumericReference(std::string& out, unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "&#%u;", static_cast<unsigned>(c));
    out += buffer;
}

bool IsUnreservedInUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == '#';
}

void AppendTextEscaped(std::string& out, unsigned char c) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += static_cast<char>(c); break;
    }
}

// Breaks every "--" and a trailing "-" (the text is escaped already, so no
// ">" is left to end the comment with).
std::string BreakCommentDashes(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
        out += c;
    }
    if (!out.empty() && out.back() == '-') out += ' ';
    return out;
}

// The bytes that element content escapes, and the line breaks, marked in a
// table: a cell's value is checked byte by byte without a search per byte.
constexpr auto kTextSpecials = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'&', '<', '>', '"', '\r', '\n'}) table[c] = true;
    return table;
}();

}  // namespace

bool HasHtmlTextSpecials(std::string_view text) {
    for (char ch : text)
        if (kTextSpecials[static_cast<unsigned char>(ch)]) return true;
    return false;
}

std::string HtmlEscape(std::string_view text, HtmlContext context) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 8);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (context) {
        case HtmlContext::Text:
        case HtmlContext::Comment:
            AppendTextEscaped(out, c);
            break;
        case HtmlContext::Attribute:
            if (c == '\'' || c < 0x20 || c == 0x7F)
                AppendNumericReference(out, c);
            else
                AppendTextEscaped(out, c);
            break;
        case HtmlContext::Url:
            if (IsUnreservedInUrl(c)) {
                out += ch;
            } else {
                char buffer[4];
                std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(c));
                out += buffer;
            }
            break;
        }
    }
    return context == HtmlContext::Comment ? BreakCommentDashes(out) : out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlContext context) {
    // Cell texts rarely hold a reserved character: checked first, copied whole.
    const bool bPlain = [&] {
        switch (context) {
        case HtmlContext::Text:
            // Line breaks need no escape, but are seldom in a value: such
            // a text takes the longer road to the same bytes.
            return !HasHtmlTextSpecials(text);
        case HtmlContext::Attribute:
            for (char ch : text) {
                const auto c = static_cast<unsigned char>(ch);
                if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c < 0x20 || c == 0x7F) return false;
            }
            return true;
        default:
            return false;
        }
    }();
    if (bPlain)
        out.append(text);
    else
        out += HtmlEscape(text, context);
}

std::string HtmlCommentName(std::string_view name) {
    std::string out;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool bKeep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        out += bKeep ? ch : '_';
    }
    return out.empty() ? std::string("_") : out;
}

void AppendColorHex(std::string& out, COLORREF colour) {
    // Every cell writes its colours: each byte's two digits come from a
    // table of the 256 values rather than a formatted print.
    static const struct HexBytes {
        char digits[256][2];
        HexBytes() {
            const char* const kHex = "0123456789ABCDEF";
            for (int n = 0; n < 256; ++n) {
                digits[n][0] = kHex[n >> 4];
                digits[n][1] = kHex[n & 0xF];
            }
        }
    } table;
    for (int n = 0; n < 3; ++n) {
        const unsigned byte = (colour >> (8 * n)) & 0xFF;
        out.append(table.digits[byte], 2);
    }
}

std::string ColorToHex(COLORREF colour) {
    std::string hex;
    AppendColorHex(hex, colour);
    return hex;
}

void AppendDecimal(std::string& out, long long nValue) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, nValue);
    out.append(digits, result.ptr);
}

std::string ColorToHtml(COLORREF colour) { return "#" + ColorToHex(colour); }

// A division by 2.4 is a multiplication by 5 over 12: in whole numbers it
// truncates toward zero as the division did, without a floating division
// per cell.
int TenthsMmToPixels(int nValue) { return static_cast<int>(static_cast<long long>(nValue) * 5 / 12); }

void WriteSpacerRow(std::ostream& out, int nHeight) {
    const int nPixels = TenthsMmToPixels(nHeight);
    if (nPixels <= 5) return;
    out << "<tr><td height=" << nPixels << ">&nbsp;</td></tr>\n";
    CheckHtmlStream(out);
}
