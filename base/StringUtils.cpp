/*
 * Text helpers that scan the bytes of a CString and, where the text changes, mostly build the
 * result in a std::string first. The character classes are fixed byte ranges, so they do not
 * follow the process locale. The decimal separator is asked from the preferences on each call that
 * needs it; the one thing kept between calls is the numeric locale StringToDouble reads with.
 */
#include "StringUtils.h"

#include "CFile.h"
#include "ZelPreferences.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <ostream>
#include <string>

// The cast keeps the low byte, so a negative char from UTF-8 text becomes 128 to 255 and matches
// nothing here.
BOOL IsWhiteSpace(int ch) {
    const int c = static_cast<unsigned char>(ch);
    return (c >= 9 && c <= 13) || c == 32;
}

BOOL IsDigit(int ch) {
    const int c = static_cast<unsigned char>(ch);
    return c >= '0' && c <= '9';
}

CString TrimWhiteSpace(const CString& text) {
    std::string_view v = text.View();
    size_t first = 0;
    while (first < v.size() && IsWhiteSpace(v[first])) ++first;
    // The bound at first stops a text of blanks alone: both ends meet at its size and the result
    // is empty.
    size_t last = v.size();
    while (last > first && IsWhiteSpace(v[last - 1])) --last;
    return CString(v.substr(first, last - first));
}

BOOL IsPrefixNoCase(const char* lpszPrefix, const char* lpszText) {
    CString prefix(lpszPrefix);
    CString text(lpszText);
    prefix.MakeUpper();
    text.MakeUpper();
    // The length is taken after the conversion, since upper case may change the byte count. A text
    // shorter than the prefix yields a shorter piece and so compares unequal.
    return text.View().substr(0, prefix.View().size()) == prefix.View();
}

BOOL StringsMatch(const CString& text, const CString& other, BOOL bCaseSensitive) {
    if (bCaseSensitive) return text == other;
    return text.CompareNoCase(other) == 0;
}

CString QuoteText(const CString& text) {
    std::string out;
    out.reserve(text.View().size() + 2);
    out.push_back('"');
    for (char c : text.View()) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return CString(out);
}

CString EscapeHtmlText(const CString& text) {
    std::string out;
    out.reserve(text.View().size());
    // One pass over the source, so the "&" of a reference just written is not escaped again.
    for (char c : text.View()) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c); break;
        }
    }
    return CString(out);
}

CString PercentEncodeText(const CString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.View().size());
    for (char c : text.View()) {
        // Unsigned, so that the shift below gives an index of 0 to 15 for bytes above 127 too:
        // 0xC3 becomes "%C3".
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return CString(out);
}

void ReplaceAll(CString& rText, const char* lpszSearch, const char* lpszReplacement) {
    if (lpszSearch == nullptr || lpszSearch[0] == '\0') return;
    const std::string_view search(lpszSearch);
    const std::string_view replacement(lpszReplacement != nullptr ? lpszReplacement : "");
    const std::string_view text = rText.View();
    std::string out;
    // Start of the part not yet copied. It also tells whether anything was found: the search text
    // is not empty, so the first match moves it past 0. Replacing "aa" by "b" in "aaa" copies "b",
    // moves it to 2 and then adds the last "a".
    size_t from = 0;
    for (;;) {
        size_t at = text.find(search, from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + search.size();
    }
    if (from == 0) return;
    out.append(text.substr(from));
    // The view into rText ends its use here; assigning earlier would pull the text from under the
    // scan.
    rText = CString(out);
}

BOOL RemoveFirst(CString& rText, const char* lpszSearch) {
    if (rText.IsEmpty() || lpszSearch == nullptr || lpszSearch[0] == '\0') return FALSE;
    int at = rText.Find(lpszSearch);
    if (at < 0) return FALSE;
    rText.Delete(at, static_cast<int>(std::string_view(lpszSearch).size()));
    return TRUE;
}

BOOL IsDecimalNumberText(const CString& text) {
    const std::string_view separator = PrefGetDecimalSeparator().View();
    const std::string_view v = text.View();
    bool seenSeparator = false;
    size_t i = 0;
    while (i < v.size()) {
        // Digits are tried first, then one whole separator, which may be longer than a byte. With
        // ".", "1.5" passes, "1.2.3" fails at its second point, and a sign or a blank fails at
        // once.
        if (IsDigit(v[i])) {
            ++i;
        } else if (!separator.empty() && v.substr(i, separator.size()) == separator && !seenSeparator) {
            seenSeparator = true;
            i += separator.size();
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

void LocalizeDecimalPoints(CString& rText) {
    const CString& separator = PrefGetDecimalSeparator();
    if (separator == ".") return;
    std::string out;
    // Stays set across points and is cleared by any other character. With ",", "1.2.3 .5" becomes
    // "1,2,3 .5": the blank ends the run, so the last point has no digit before it.
    bool inNumber = false;
    for (char c : rText.View()) {
        if (IsDigit(c)) {
            inNumber = true;
            out.push_back(c);
        } else if (c == '.') {
            if (inNumber) out.append(separator.View());
            else out.push_back(c);
        } else {
            inNumber = false;
            out.push_back(c);
        }
    }
    rText = CString(out);
}

namespace {

// The "C" numeric locale, made once; strtod_l reads with it whatever the
// process locale is.
locale_t CNumericLocale() {
    // Made on the first call and kept for the life of the process; a failed creation stays null
    // and is not tried again.
    static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

double StringToDouble(const char* lpszText) {
    if (lpszText == nullptr) return 0.0;
    const std::string_view separator = PrefGetDecimalSeparator().View();
    // Rewrite the user's separator as "." and stop at a "." that is not the
    // separator, as a conversion in the user's locale would.
    std::string text;
    const std::string_view v(lpszText);
    for (size_t i = 0; i < v.size();) {
        // With "," as separator, "3,5.2" is rewritten to "3.5" and ends at the point, giving 3.5.
        // With "." neither branch applies and the text is copied as it is.
        if (separator != "." && !separator.empty() && v.substr(i, separator.size()) == separator) {
            text.push_back('.');
            i += separator.size();
        } else if (v[i] == '.' && separator != ".") {
            break;
        } else {
            text.push_back(v[i]);
            ++i;
        }
    }
    locale_t loc = CNumericLocale();
    // Without the "C" locale the conversion falls back to the process locale, whose decimal point
    // may differ from the "." written above.
    if (loc == static_cast<locale_t>(nullptr)) return std::strtod(text.c_str(), nullptr);
    return strtod_l(text.c_str(), nullptr, loc);
}

void WriteStringToStream(std::ostream& stream, const CString& text) {
    stream.write(text.View().data(), static_cast<std::streamsize>(text.View().size()));
}

void WriteStringToStream(CFile& file, const CString& text) {
    if (!text.IsEmpty()) file.Write(text.View().data(), static_cast<UINT>(text.View().size()));
}
