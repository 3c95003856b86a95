/*
 * Turns raw text into the forms a program shows or stores: it fills message patterns, splits and
 * cleans strings, copies them into fixed fields, writes and reads length-prefixed strings, and
 * formats times. FormatStrings prepares a pattern and hands it to FormatStringList, while both
 * delimiter splitters run on one shared tokenizer. WriteArchiveString and ReadArchiveString are a
 * pair and must agree on the length prefix. Functions that rewrite text build the result in a
 * local string and assign it last, because their views point into the caller's text.
 */
#include "TextUtils.h"

#include "CFile.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "Mbcs.h"
#include "NlsInfo.h"
#include "StringUtils.h"
#include "ZelPreferences.h"
#include "PrefLocale.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Plain range tests keep the answer independent of the locale; bytes above 127 are not letters
// here, so a lead byte ends a run of letters.
bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Treats the delimiters as a set of single bytes and hands over non-empty pieces only: ",a,,b"
// with "," gives "a" and "b". With null or empty delimiters the whole text is one token.
template <class Add>
void ForEachToken(const char* lpszText, const char* lpszDelimiters, Add add) {
    if (lpszText == nullptr) return;
    const std::string_view text(lpszText);
    const std::string_view delimiters(lpszDelimiters != nullptr ? lpszDelimiters : "");
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.find(text[i]) != std::string_view::npos) ++i;
        size_t start = i;
        while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
        if (i > start) add(CString(text.substr(start, i - start)));
    }
}

}  // namespace

// An unknown nID leaves rOut as it was.
void FormatStrings(CString& rOut, UINT nID, const CStringList& inserts) {
    if (!ZelHasString(nID)) return;
    CString text(ZelGetString(nID));
    // Date markers are replaced before the inserts go in, so a "y", "m" or "d" inside an insert is
    // not mistaken for a marker.
    if (nID >= IDS_FIRST_DATE_PATTERN && nID <= IDS_LAST_DATE_PATTERN && IsMultiByteEnabled()) {
        ReplaceDateMarker(text, "y", PrefGetYearText());
        ReplaceDateMarker(text, "m", PrefGetMonthText());
        ReplaceDateMarker(text, "d", PrefGetDayText());
    }
    FormatStringList(rOut, text, inserts);
}

// A null format counts as empty. The array holds pointers rather than copies, so the inserts must
// stay unchanged until formatting is done.
void FormatStringList(CString& rOut, const char* lpszFormat, const CStringList& inserts) {
    std::vector<const char*> texts;
    texts.reserve(static_cast<size_t>(inserts.GetCount()));
    for (POSITION pos = inserts.GetHeadPosition(); pos != nullptr;) texts.push_back(inserts.GetNext(pos));
    CString result;
    AfxFormatStrings(result, lpszFormat != nullptr ? lpszFormat : "", texts.data(), static_cast<int>(texts.size()));
    rOut = result;
}

// Replaces the first occurrence only, together with all ASCII letters that follow it: marker "y"
// with replacement "JJJJ" turns "yyyy/mm/dd" into "JJJJ/mm/dd". A null replacement removes the
// run.
void ReplaceDateMarker(CString& rText, const char* lpszMarker, const char* lpszReplacement) {
    if (lpszMarker == nullptr || lpszMarker[0] == '\0') return;
    const std::string_view text = rText.View();
    const size_t at = text.find(lpszMarker);
    if (at == std::string_view::npos) return;
    // After a lead byte the match is the second half of a double-byte character, and replacing it
    // would split that character.
    if (at > 0 && _ismbblead(static_cast<unsigned char>(text[at - 1]))) return;
    size_t end = at + 1;
    while (end < text.size() && IsAsciiAlpha(text[end])) ++end;
    std::string out(text.substr(0, at));
    out.append(lpszReplacement != nullptr ? lpszReplacement : "");
    out.append(text.substr(end));
    rText = CString(out);
}

// Appends to whatever the list already holds, unlike SplitToStringArray, which starts from an
// empty array.
void SplitToStringList(const char* lpszText, CStringList& rList, const char* lpszDelimiters) {
    ForEachToken(lpszText, lpszDelimiters, [&](const CString& token) { rList.AddTail(token); });
}

void SplitToStringArray(const char* lpszText, CStringArray& rArray, const char* lpszDelimiters) {
    // The array is emptied before the text is read, so lpszText must not point into one of its
    // elements. Null text leaves it empty.
    rArray.RemoveAll();
    ForEachToken(lpszText, lpszDelimiters, [&](const CString& token) { rArray.Add(token); });
}

// Splits at the whole separator string and keeps empty pieces, so empty text still adds one empty
// entry. With backslash as the escape character and ";" as separator, "a\;b;c" gives "a;b" and
// "c".
void SplitAtUnescapedSeparator(const CString& text, CStringList& rList, const char* lpszSeparator) {
    const char escape = PrefGetEscapeCharacter();
    const std::string_view separator(lpszSeparator != nullptr ? lpszSeparator : "");
    std::string_view rest = text.View();
    std::string piece;
    if (separator.empty()) {
        rList.AddTail(text);
        return;
    }
    for (;;) {
        size_t p = rest.find(separator);
        if (p == std::string_view::npos) {
            piece.append(rest);
            rList.AddTail(CString(piece));
            return;
        }
        // An escaped separator loses its escape character and joins the piece, which keeps growing
        // until an unescaped separator or the end of the text.
        if (p > 0 && rest[p - 1] == escape) {
            piece.append(rest.substr(0, p - 1));
            piece.append(separator);
        } else {
            piece.append(rest.substr(0, p));
            rList.AddTail(CString(piece));
            piece.clear();
        }
        rest.remove_prefix(p + separator.size());
    }
}

// Takes the text between the first and the last ch, so "a|b|c|d" gives "b|c". With fewer than two
// delimiters the whole text comes back; two adjacent ones give an empty string.
CString TextBetweenDelimiters(const CString& text, char ch) {
    const std::string_view v = text.View();
    const size_t first = v.find(ch);
    const size_t last = v.rfind(ch);
    if (first == std::string_view::npos || first == last) return text;
    return CString(v.substr(first + 1, last - first - 1));
}

// Differs from TextBetweenDelimiters in two cases: a single delimiter gives an empty string, and
// two adjacent delimiters as the outermost pair give the whole text back.
CString ExtractBetween(const CString& text, char ch) {
    const std::string_view v = text.View();
    const size_t first = v.find(ch);
    if (first == std::string_view::npos) return text;
    const size_t last = v.rfind(ch);
    if (first == last) return CString();
    if (last == first + 1) return text;
    return CString(v.substr(first + 1, last - first - 1));
}

// Replaces each backslash followed by "n" with a carriage return and line feed. A doubled
// backslash gives no protection: its second half still pairs with the "n".
void ExpandNewlineEscapes(CString& rText) {
    const std::string_view v = rText.View();
    if (v.find("\\n") == std::string_view::npos) return;
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
            out.append("\r\n");
            ++i;
        } else {
            out.push_back(v[i]);
        }
    }
    rText = CString(out);
}

void NormalizeLineBreaks(const CString& text, CString& rOut) {
    const std::string_view v = text.View();
    std::string out;
    out.reserve(v.size() + 8);
    for (size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\r') {
            out.append("\r\n");
            // Skipping the line feed of an existing pair keeps it one break; a carriage return,
            // carriage return, line feed sequence becomes two.
            if (i + 1 < v.size() && v[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.push_back(c);
        }
    }
    rOut = CString(out);
}

CString TrimTrailingWhiteSpace(const CString& text) {
    std::string_view v = text.View();
    while (!v.empty() && IsWhiteSpace(v.back())) v.remove_suffix(1);
    return CString(v);
}

CString TrimLeadingWhiteSpace(const CString& text) {
    std::string_view v = text.View();
    while (!v.empty() && IsWhiteSpace(v.front())) v.remove_prefix(1);
    return CString(v);
}

void RemoveControlCharacters(const CString& text, CString& rOut) {
    std::string out;
    for (char c : text.View()) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Drops the codes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return);
        // other control codes stay.
        if (u < 9 || u > 13) out.push_back(c);
    }
    rOut = CString(out);
}

// Reads one comma-separated number and moves the cursor past it: "12,7" gives 12, then 7 with the
// cursor now null, then -1. A negative number also gives -1, so the cursor tells the end apart. A
// piece without digits gives 0.
int ParseNextInteger(const char** pCursor) {
    if (pCursor == nullptr || *pCursor == nullptr) return -1;
    const char* start = *pCursor;
    const char* comma = std::strchr(start, ',');
    std::string piece = comma != nullptr ? std::string(start, static_cast<size_t>(comma - start)) : std::string(start);
    *pCursor = comma != nullptr ? comma + 1 : nullptr;
    // atoi's reading, without its undefined behaviour on overflow.
    errno = 0;
    long value = std::strtol(piece.c_str(), nullptr, 10);
    // Where long is wider than int, a large value would change in the cast below.
    if (value > INT_MAX) value = INT_MAX;
    if (value < 0) return -1;
    return static_cast<int>(value);
}

// Tells whether the first n bytes end exactly with a complete multi-byte character. It walks from
// the start, since a trail byte cannot be recognised by its value alone. For a double-byte
// character followed by "a", n = 2 gives TRUE and n = 3 gives FALSE.
BOOL EndsWithTrailByte(const char* lpszText, int n) {
    if (lpszText == nullptr || n < 2) return FALSE;
    const size_t length = std::strlen(lpszText);
    const size_t limit = static_cast<size_t>(n);
    if (limit > length) return FALSE;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText);
    size_t i = 0;
    while (i < limit) {
        const size_t len = ZelMbCharLen(p + i, length - i);
        if (i + len == limit) return len >= 2;
        // The limit falls inside a character.
        if (i + len > limit) return FALSE;
        i += len;
    }
    return FALSE;
}

void CopyTextToField(char* pField, size_t nField, const char* lpszText) {
    if (pField == nullptr || nField == 0) return;
    // Clearing the whole field supplies the terminator and leaves no old bytes behind the text.
    std::memset(pField, 0, nField);
    if (lpszText == nullptr) return;
    size_t n = 0;
    while (lpszText[n] != '\0') {
        size_t len = _mbclen(lpszText + n);
        if (len == 0) len = 1;
        // A lead byte without its trail byte ends the text.
        for (size_t i = 1; i < len; ++i) {
            if (lpszText[n + i] == '\0') return;
        }
        // One byte stays reserved for the terminator, and a character that does not fit is left
        // out whole: two double-byte characters in a field of 4 leave just the first, since 2 + 2
        // exceeds 3.
        if (n + len > nField - 1) break;
        std::memcpy(pField + n, lpszText + n, len);
        n += len;
    }
}

// The prefix is 1, 3 or 7 bytes, low byte first: length 300 is written as FF 2C 01. Length 255
// needs the 3-byte form because FF in the first byte announces a longer one.
BOOL WriteArchiveString(CFile& file, const CString& text) {
    const size_t n = text.View().size();
    BYTE header[7];
    UINT headerSize = 0;
    if (n < 255) {
        header[headerSize++] = static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        // 0xFFFE is the marker of the wide-character form, so a length of
        // 0xFFFE already takes the long form.
        header[headerSize++] = 0xFF;
        header[headerSize++] = static_cast<BYTE>(n & 0xFF);
        header[headerSize++] = static_cast<BYTE>(n >> 8);
    } else {
        header[headerSize++] = 0xFF;
        header[headerSize++] = 0xFF;
        header[headerSize++] = 0xFF;
        const DWORD len = static_cast<DWORD>(n);
        for (int i = 0; i < 4; ++i) header[headerSize++] = static_cast<BYTE>(len >> (8 * i));
    }
    file.Write(header, headerSize);
    if (n > 0) file.Write(text.View().data(), static_cast<UINT>(n));
    return TRUE;
}

namespace {

// A short read counts as failure.
bool ReadExactly(CFile& file, void* buf, UINT n) { return file.Read(buf, n) == n; }

}  // namespace

// The text is emptied first and set last, so it is empty whenever the answer is FALSE.
BOOL ReadArchiveString(CFile& file, CString& rText) {
    rText.Empty();
    BYTE b = 0;
    if (!ReadExactly(file, &b, 1)) return FALSE;
    ULONGLONG length = b;
    if (b == 0xFF) {
        BYTE w[2];
        if (!ReadExactly(file, w, 2)) return FALSE;
        length = static_cast<ULONGLONG>(w[0]) | (static_cast<ULONGLONG>(w[1]) << 8);
        if (length == 0xFFFE) return FALSE;  // the wide-character form is not written here
        if (length == 0xFFFF) {
            BYTE d[4];
            if (!ReadExactly(file, d, 4)) return FALSE;
            length = 0;
            for (int i = 0; i < 4; ++i) length |= static_cast<ULONGLONG>(d[i]) << (8 * i);
        }
    }
    if (length == 0) return TRUE;
    const ULONGLONG position = file.GetPosition();
    const ULONGLONG size = file.GetLength();
    // Checks the stored length against the bytes left in the file before allocating, so a damaged
    // prefix cannot ask for a huge buffer.
    if (position > size || length > size - position) return FALSE;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!ReadExactly(file, bytes.data(), static_cast<UINT>(length))) return FALSE;
    rText = CString(bytes);
    return TRUE;
}

void FormatTimeSpanText(const CTimeSpan& span, CString& rOut) {
    UINT nFormat = IDS_SPAN_SECONDS;
    CTimeSpan rounded = span;
    if (span.GetDays() >= 1) {
        nFormat = IDS_SPAN_DAYS;
        // Half an hour is added so that cutting off the minutes rounds to the nearest hour: 1 day
        // 2:40 becomes 1 day 3:10. The hours case does the same with 30 seconds for minutes.
        rounded += CTimeSpan(1800);
    } else if (span.GetHours() >= 1) {
        nFormat = IDS_SPAN_HOURS;
        rounded += CTimeSpan(30);
    } else if (span.GetMinutes() >= 1) {
        nFormat = IDS_SPAN_MINUTES;
    }
    rOut = rounded.Format(ZelGetString(nFormat));
}

// Gives time 0 when the current time cannot be broken down into local time.
CTime GetCurrentTimeOrEpoch() {
    CTime now = CTime::GetCurrentTime();
    struct tm broken;
    if (now.GetLocalTm(&broken) == nullptr) return CTime(0);
    return now;
}

CString FormatCurrentTime(const char* lpszFormat) {
    if (lpszFormat == nullptr) return CString();
    CTime now = GetCurrentTimeOrEpoch();
    struct tm broken;
    if (now.GetLocalTm(&broken) == nullptr) return CString();
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, lpszFormat, &broken);
    // strftime answers 0 when the result does not fit in the 128 bytes, terminator included, and
    // also when it is empty; both give an empty string.
    if (n == 0) return CString();
    return CString(buf, static_cast<int>(n));
}
