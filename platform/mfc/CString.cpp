// CString over std::string, with UTF-8 character rules from Mbcs.h.
#include "CString.h"

#include "CArchive.h"
#include "Exceptions.h"
#include "Mbcs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <ostream>
#include <vector>

namespace {

// Null until AfxSetStringLoader is called. LoadString, and through it the Format and
// AfxFormatStrings overloads that take an ID, finds its texts only through this pointer.
ZelStringLoader g_pfnStringLoader = nullptr;

// Plain char may be signed, so a byte from 0x80 up could read as negative; the Mbcs.h functions
// get their bytes as unsigned.
inline const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

// Byte length of the character at index i of s.
inline size_t CharLenAt(const std::string& s, size_t i) { return ZelMbCharLen(U(s.data() + i), s.size() - i); }

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, DWORD cp) {
    // Does not check cp. Both callers first keep out surrogates and values above 0x10FFFF, which
    // would otherwise become invalid UTF-8. Example: 0x20AC takes the three-byte branch and gives
    // E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Case mapping of a whole string, character by character. Bytes outside
// valid sequences stay as they are.
std::string MapCase(const std::string& s, DWORD (*map)(DWORD)) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        size_t len = 0;
        DWORD cp = ZelMbDecode(U(s.data() + i), s.size() - i, &len);
        // A valid one-byte character is below 0x80, so length 1 with a larger value marks a stray
        // byte. It is copied raw and never reaches the mapping.
        if (len == 1 && cp >= 0x80) {
            out += s[i];
        } else {
            DWORD m = map(cp);
            // Keep the original bytes when the mapping leaves the range of
            // valid scalar values.
            if (m > 0x10FFFF || (m >= 0xD800 && m <= 0xDFFF))
                out.append(s, i, len);
            else
                AppendUtf8(out, m);
        }
        // Advances by the length in the source, because the mapped character may take a different
        // number of bytes.
        i += len;
    }
    return out;
}

// True when the character c (len bytes) is one of the characters of set.
bool SetHasChar(const char* set, const char* c, size_t len) {
    // A null set has no members. The set also ends at its first zero byte, so a zero byte in the
    // searched text never matches.
    if (set == nullptr) return false;
    size_t n = std::strlen(set);
    size_t i = 0;
    while (i < n) {
        size_t l = ZelMbCharLen(U(set + i), n - i);
        // Lengths must agree before the bytes are compared, so a single byte never matches a part
        // of a longer character in the set.
        if (l == len && std::memcmp(set + i, c, len) == 0) return true;
        i += l;
    }
    return false;
}

// Covers ASCII blanks only, whatever the locale; a no-break space (U+00A0) does not count and is
// not trimmed.
inline bool IsSpaceByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// strcmp and strcoll promise only the sign of their result; this reduces it to -1, 0 or 1.
inline int Sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

}  // namespace

CString::CString(const char* lpsz) {
    // Constructing a std::string from null is undefined, so null is caught here and gives an empty
    // string.
    if (lpsz) m_str = lpsz;
}

CString::CString(const unsigned char* lpsz) {
    if (lpsz) m_str = reinterpret_cast<const char*>(lpsz);
}

CString::CString(const char* lpch, int nLength) {
    // Null is accepted only together with length 0. As the length is explicit, zero bytes inside
    // the range are kept.
    if (nLength < 0 || (lpch == nullptr && nLength > 0)) AfxThrowInvalidArgException();
    if (nLength > 0) m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
    if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString::CString(std::string_view sv) : m_str(sv) {}

char CString::GetAt(int nIndex) const {
    // Indexes count bytes, not characters. An index equal to the length is refused too, so the
    // terminator can not be read this way.
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
    // Replaces a single byte; done inside a multi-byte character, it leaves an invalid sequence
    // there.
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator=(const char* lpsz) {
    if (lpsz == nullptr)
        m_str.clear();
    else
        m_str.assign(lpsz);  // safe even when lpsz points into m_str
    return *this;
}

// The cast keeps a null pointer null, so the char overload clears the string for it.
CString& CString::operator=(const unsigned char* lpsz) { return *this = reinterpret_cast<const char*>(lpsz); }

CString& CString::operator=(char ch) {
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& s) {
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(const char* lpsz) {
    if (lpsz) m_str.append(lpsz);
    return *this;
}

CString& CString::operator+=(char ch) {
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    // Goes through the += for const char*, so a null b adds nothing.
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    // The constructor turns a null a into an empty string.
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

// strcmp stops at the first zero byte, while operator== and operator<=> look at the whole string.
// A string holding 'a', 0, 'b' therefore compares as 0 with "a" here but is not == "a".
int CString::Compare(const char* lpsz) const { return Sign(std::strcmp(m_str.c_str(), lpsz ? lpsz : "")); }

int CString::CompareNoCase(const char* lpsz) const { return _mbsicmp(m_str.c_str(), lpsz ? lpsz : ""); }

// The order follows the LC_COLLATE category of the current C locale, so it can differ from that of
// Compare.
int CString::Collate(const char* lpsz) const { return Sign(std::strcoll(m_str.c_str(), lpsz ? lpsz : "")); }

int CString::CollateNoCase(const char* lpsz) const {
    // Both texts are lowered as whole copies first, because strcoll has no form that ignores case.
    std::string a = MapCase(m_str, ZelMbToLower);
    std::string b = MapCase(lpsz ? lpsz : "", ZelMbToLower);
    return Sign(std::strcoll(a.c_str(), b.c_str()));
}

bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }

std::strong_ordering operator<=>(const CString& a, const CString& b) {
    // Compares all bytes as unsigned values, including those after a zero byte. For valid UTF-8
    // this equals the order of the code points.
    int r = a.m_str.compare(b.m_str);
    return r < 0 ? std::strong_ordering::less : (r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::strong_ordering operator<=>(const CString& a, const char* b) {
    int r = a.m_str.compare(b ? b : "");
    return r < 0 ? std::strong_ordering::less : (r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    int len = GetLength();
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst >= len) return CString();
    // Compares with len - nFirst, since nFirst + nCount could overflow for a huge count. Example:
    // length 5, nFirst 3, nCount 10 gives 2. Positions are bytes, so a cut can fall inside a
    // character.
    if (nCount > len - nFirst) nCount = len - nFirst;
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount >= GetLength()) return *this;
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount >= GetLength()) return *this;
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(nCount)));
}

CString CString::SpanIncluding(const char* lpszCharSet) const {
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        // Stops at the first character outside the set; a null set gives an empty result.
        if (!SetHasChar(lpszCharSet, m_str.data() + i, l)) break;
        i += l;
    }
    return CString(m_str.substr(0, i));
}

CString CString::SpanExcluding(const char* lpszCharSet) const {
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        // A zero byte ends the span explicitly, since SetHasChar never reports one. With a null
        // set the result is everything before the first zero byte.
        if (m_str[i] == '\0' || SetHasChar(lpszCharSet, m_str.data() + i, l)) break;
        i += l;
    }
    return CString(m_str.substr(0, i));
}

void CString::MakeUpper() { m_str = MapCase(m_str, ZelMbToUpper); }

void CString::MakeLower() { m_str = MapCase(m_str, ZelMbToLower); }

void CString::MakeReverse() {
    // Holds the offset and length of each character, so that only their order is reversed and not
    // their bytes: 61 C3 A9 becomes C3 A9 61.
    std::vector<std::pair<size_t, size_t>> chars;
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        chars.emplace_back(i, l);
        i += l;
    }
    std::string out;
    out.reserve(m_str.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out.append(m_str, it->first, it->second);
    m_str.swap(out);
}

int CString::Replace(char chOld, char chNew) {
    int n = 0;
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        // Only one-byte characters are replaced, by one byte, so the length stays the same and i
        // remains valid. A match counts even when chOld equals chNew.
        if (l == 1 && m_str[i] == chOld) {
            m_str[i] = chNew;
            ++n;
        }
        i += l;
    }
    return n;
}

int CString::Replace(const char* lpszOld, const char* lpszNew) {
    // An empty search text would match at every position without moving i, and the loop would
    // never end.
    if (lpszOld == nullptr || *lpszOld == 0) return 0;
    std::string oldText(lpszOld);
    std::string newText(lpszNew ? lpszNew : "");
    std::string out;
    int n = 0;
    size_t i = 0;
    while (i < m_str.size()) {
        // Tested only where a character starts. The search goes on after the match and never looks
        // into inserted text: "aaa" with "aa" replaced by "b" gives "ba" and the count 1.
        if (m_str.compare(i, oldText.size(), oldText) == 0) {
            out += newText;
            i += oldText.size();
            ++n;
        } else {
            size_t l = CharLenAt(m_str, i);
            out.append(m_str, i, l);
            i += l;
        }
    }
    if (n) m_str.swap(out);
    return n;
}

int CString::Remove(char ch) {
    std::string out;
    out.reserve(m_str.size());
    int n = 0;
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        if (l == 1 && m_str[i] == ch)
            ++n;
        else
            out.append(m_str, i, l);
        i += l;
    }
    m_str.swap(out);
    return n;
}

int CString::Insert(int nIndex, char ch) {
    // An index outside the string is not an error: a negative one inserts at the start, one past
    // the end appends.
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
    nIndex = std::clamp(nIndex, 0, GetLength());
    // Inserts from a copy, so psz may point into this string's own text.
    if (psz) m_str.insert(static_cast<size_t>(nIndex), std::string(psz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0) nIndex = 0;
    int len = GetLength();
    if (nCount > 0 && nIndex < len) {
        // Clipped by subtraction, so a very large nCount deletes to the end without overflowing.
        if (nCount > len - nIndex) nCount = len - nIndex;
        m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(nCount));
    }
    return GetLength();
}

void CString::TrimLeft() {
    // Testing single bytes is enough here: the blanks are ASCII, and no byte of a multi-byte
    // character is below 0x80. The same lets TrimRight() walk backwards.
    size_t i = 0;
    while (i < m_str.size() && IsSpaceByte(m_str[i])) ++i;
    m_str.erase(0, i);
}

void CString::TrimLeft(char chTarget) {
    // The length test in the loop keeps a chTarget of 0x80 or more from cutting the first byte off
    // a longer character.
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget && CharLenAt(m_str, i) == 1) ++i;
    m_str.erase(0, i);
}

void CString::TrimLeft(const char* lpszTargets) {
    size_t i = 0;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        if (!SetHasChar(lpszTargets, m_str.data() + i, l)) break;
        i += l;
    }
    m_str.erase(0, i);
}

void CString::TrimRight() {
    size_t end = m_str.size();
    while (end > 0 && IsSpaceByte(m_str[end - 1])) --end;
    m_str.erase(end);
}

void CString::TrimRight(char chTarget) {
    // Walk forward so that a byte inside a multi-byte character never counts.
    size_t i = 0, cut = std::string::npos;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        if (l == 1 && m_str[i] == chTarget) {
            // cut holds the start of the current run of targets, and any other character resets
            // it, so at the end it marks the trailing run only. Example: in "a--b--" with '-', cut
            // is 1, is reset at b, becomes 4, and "a--b" remains.
            if (cut == std::string::npos) cut = i;
        } else {
            cut = std::string::npos;
        }
        i += l;
    }
    if (cut != std::string::npos) m_str.erase(cut);
}

void CString::TrimRight(const char* lpszTargets) {
    size_t i = 0, cut = std::string::npos;
    while (i < m_str.size()) {
        size_t l = CharLenAt(m_str, i);
        // Same method as for a single char, but with whole characters of the set; a null set trims
        // nothing.
        if (SetHasChar(lpszTargets, m_str.data() + i, l)) {
            if (cut == std::string::npos) cut = i;
        } else {
            cut = std::string::npos;
        }
        i += l;
    }
    if (cut != std::string::npos) m_str.erase(cut);
}

int CString::Find(char ch) const { return Find(ch, 0); }

int CString::Find(char ch, int nStart) const {
    if (nStart < 0) nStart = 0;
    size_t i = static_cast<size_t>(nStart);
    while (i < m_str.size()) {
        // The search ends at a zero byte, as in a C string. The test comes before the match, so
        // looking for '\0' always gives -1.
        if (m_str[i] == '\0') return -1;
        size_t l = CharLenAt(m_str, i);
        if (l == 1 && m_str[i] == ch) return static_cast<int>(i);
        i += l;
    }
    return -1;
}

int CString::Find(const char* lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(const char* lpszSub, int nStart) const {
    if (nStart < 0) nStart = 0;
    if (nStart > GetLength() || lpszSub == nullptr) return -1;
    size_t n = std::strlen(lpszSub);
    size_t i = static_cast<size_t>(nStart);
    // An empty text is found at the start position itself, even when that equals the length.
    if (n == 0) return nStart;
    while (i < m_str.size()) {
        if (m_str[i] == '\0') return -1;
        // Tested only at character starts reached from nStart; compare clips at the end of the
        // string, so a longer lpszSub does not read past it.
        if (m_str.compare(i, n, lpszSub) == 0) return static_cast<int>(i);
        i += CharLenAt(m_str, i);
    }
    return -1;
}

int CString::ReverseFind(char ch) const {
    // Scans forward and remembers the last match, since character boundaries are found by walking
    // from the front.
    int found = -1;
    size_t i = 0;
    while (i < m_str.size()) {
        if (m_str[i] == '\0') break;
        size_t l = CharLenAt(m_str, i);
        if (l == 1 && m_str[i] == ch) found = static_cast<int>(i);
        i += l;
    }
    return found;
}

int CString::FindOneOf(const char* lpszCharSet) const {
    size_t i = 0;
    while (i < m_str.size()) {
        if (m_str[i] == '\0') return -1;
        size_t l = CharLenAt(m_str, i);
        if (SetHasChar(lpszCharSet, m_str.data() + i, l)) return static_cast<int>(i);
        i += l;
    }
    return -1;
}

void CString::Format(const char* lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...) {
    CString fmt;
    // Without a text for the ID the string becomes empty and the arguments are never read.
    if (!fmt.LoadString(nFormatID)) {
        Empty();
        return;
    }
    va_list args;
    va_start(args, nFormatID);
    // The loaded text decides which arguments are fetched and with what types, so the caller's
    // arguments must fit it.
    FormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* lpszFormat, va_list argList) {
    if (lpszFormat == nullptr) {
        Empty();
        return;
    }
    va_list copy;
    // vsnprintf uses up the list it is given, and the text is formatted twice. The copy serves the
    // measuring pass, the original the writing pass.
    va_copy(copy, argList);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::vsnprintf(nullptr, 0, lpszFormat, copy);
    va_end(copy);
    if (n < 0) AfxThrowInvalidArgException();
    std::string out(static_cast<size_t>(n), '\0');
    // n excludes the terminator, so the size passed is one more; the final zero lands on the
    // string's own terminator. Example: "%d" with 42 gives n = 2 and a size of 3.
    std::vsnprintf(out.data(), out.size() + 1, lpszFormat, argList);
#pragma GCC diagnostic pop
    // The old text stays intact until here, so arguments may point into this very string.
    m_str.swap(out);
}

BOOL CString::LoadString(UINT nID) {
    ZelStringLoader loader = g_pfnStringLoader;
    if (loader == nullptr) return FALSE;
    // Loads into a local, so that a failing loader leaves this string unchanged.
    CString text;
    if (!loader(nID, text)) return FALSE;
    *this = text;
    return TRUE;
}

char* CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength < 0) AfxThrowInvalidArgException();
    // Never shortens. Growing makes the added zero bytes part of the length until ReleaseBuffer
    // cuts them off, so call it after writing to the buffer.
    if (static_cast<size_t>(nMinBufLength) > m_str.size()) m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength) {
    if (nNewLength < 0) AfxThrowInvalidArgException();
    m_str.resize(static_cast<size_t>(nNewLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte. The search is bounded by the size, so a
    // buffer filled without a zero keeps its whole length.
    if (nNewLength < 0)
        m_str.resize(::strnlen(m_str.data(), m_str.size()));
    else
        m_str.resize(static_cast<size_t>(nNewLength));
}

BOOL AfxExtractSubString(CString& rString, const char* lpszFullString, int iSubString, char chSep) {
    // Cleared before the source is read, so lpszFullString must not point into rString.
    rString.Empty();
    if (lpszFullString == nullptr || iSubString < 0) return FALSE;
    const char* p = lpszFullString;
    // Skips one separator per round and fails when they run out. In "a;b;;c" with ';', index 2
    // gives an empty text and TRUE, index 3 gives "c", and index 4 gives FALSE.
    for (int i = 0; i < iSubString; ++i) {
        p = std::strchr(p, chSep);
        if (p == nullptr) return FALSE;
        ++p;
    }
    const char* end = std::strchr(p, chSep);
    rString = end ? CString(p, static_cast<int>(end - p)) : CString(p);
    return TRUE;
}

// An unformatted write: the stream's width and fill are ignored, and zero bytes are written too.
std::ostream& operator<<(std::ostream& os, const CString& s) { return os.write(s.View().data(), static_cast<std::streamsize>(s.View().size())); }

void AfxSetStringLoader(ZelStringLoader pfnLoader) { g_pfnStringLoader = pfnLoader; }

ZelStringLoader AfxGetStringLoader() { return g_pfnStringLoader; }

void AfxFormatStrings(CString& rString, const char* lpszFormat, const char* const* rglpsz, int nString) {
    std::string out;
    const char* p = lpszFormat ? lpszFormat : "";
    while (*p) {
        // Takes a single digit, so "%10" is argument 1 followed by '0'. A '%' without a digit from
        // 1 to 9 is copied as it is.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A number beyond nString shows as '?', a null argument as nothing. Example: "%1 of
            // %3" with two arguments, the first "5", gives "5 of ?".
            if (i < nString && rglpsz != nullptr) {
                if (rglpsz[i]) out += rglpsz[i];
            } else {
                out += '?';
            }
            p += 2;
        } else {
            out += *p++;
        }
    }
    rString = CString(out);
}

void AfxFormatStrings(CString& rString, UINT nIDS, const char* const* rglpsz, int nString) {
    CString fmt;
    // When the load fails fmt stays empty, and so rString ends up empty.
    fmt.LoadString(nIDS);
    AfxFormatStrings(rString, fmt, rglpsz, nString);
}

void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1) {
    const char* args[1] = {lpsz1};
    AfxFormatStrings(rString, nIDS, args, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, const char* lpsz1, const char* lpsz2) {
    const char* args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, nIDS, args, 2);
}

// ---- archive form ----

CArchive& operator<<(CArchive& ar, const CString& string) {
    size_t len = string.View().size();
    // 255 is the escape byte, so the one-byte form ends at 254. The WORD form ends at 0xFFFD,
    // because 0xFFFE marks wide text and 0xFFFF announces a DWORD. Example: length 300 is stored
    // as FF 2C 01.
    if (len < 255) {
        ar << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(len);
    } else {
        // Checked before the first byte goes out, so a refused string leaves nothing in the
        // archive.
        if (len > 0xFFFFFFFFu) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(0xFFFF);
        ar << static_cast<DWORD>(len);
    }
    ar.Write(string.View().data(), static_cast<UINT>(len));
    return ar;
}

namespace {

// Reads a length in the BYTE / WORD / DWORD escape form. *pWide is set when
// the wide-character marker (0xFF, 0xFFFE) came first.
DWORD ReadStringLength(CArchive& ar, bool* pWide) {
    *pWide = false;
    BYTE bLen = 0;
    ar >> bLen;
    if (bLen < 0xFF) return bLen;
    WORD wLen = 0;
    ar >> wLen;
    if (wLen == 0xFFFE) {
        *pWide = true;
        // After the marker the length starts again in its BYTE form and now counts 16-bit units.
        // Example: FF FE FF 05 means five units, ten bytes.
        ar >> bLen;
        if (bLen < 0xFF) return bLen;
        ar >> wLen;
    }
    // Reached from both paths. After the marker a second 0xFFFE is an ordinary length; only 0xFFFF
    // leads on to the DWORD.
    if (wLen < 0xFFFF) return wLen;
    DWORD dwLen = 0;
    ar >> dwLen;
    return dwLen;
}

}  // namespace

namespace {

// Reads n bytes into out in steps, so that memory grows only with bytes that
// really arrived (the stored length may be damaged).
void ReadBytesChunked(CArchive& ar, std::string& out, ULONGLONG n) {
    out.clear();
    constexpr ULONGLONG kChunk = 64 * 1024;
    while (n > 0) {
        UINT step = static_cast<UINT>(std::min(n, kChunk));
        size_t old = out.size();
        out.resize(old + step);
        // Throws endOfFile when the data runs out, so at most one step of 64 KB is allocated
        // beyond what was read.
        ar.ReadExact(out.data() + old, step);
        n -= step;
    }
}

}  // namespace

CArchive& operator>>(CArchive& ar, CString& string) {
    bool wide = false;
    DWORD len = ReadStringLength(ar, &wide);
    // Widened before doubling: 0x80000000 units would wrap to 0 in 32 bits.
    ULONGLONG bytes = wide ? static_cast<ULONGLONG>(len) * 2 : len;
    // Refuses a length the file can not hold before anything is allocated. Where the file can not
    // tell its size, the stepwise reading is what limits the memory.
    ar.CheckBytesLeft(bytes);
    std::string raw;
    ReadBytesChunked(ar, raw, bytes);
    if (!wide) {
        // Narrow text is taken byte for byte, with zero bytes and without a UTF-8 check.
        string = CString(raw);
        return ar;
    }
    std::string text;
    text.reserve(raw.size());
    auto unitAt = [&raw](size_t i) {
        // Units are stored low byte first. The casts to unsigned char prevent a byte from 0x80 up
        // from being sign-extended into the high bits.
        return static_cast<DWORD>(static_cast<unsigned char>(raw[2 * i]) | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    };
    size_t count = raw.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        DWORD cp = unitAt(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
            // Joins a high and a low surrogate, ten bits from each; the extra ++i skips the low
            // one. Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form and becomes the replacement
            // character.
            cp = 0xFFFD;
        }
        AppendUtf8(text, cp);
    }
    // Assigned only after everything was read and converted, so an exception on the way leaves the
    // caller's string as it was.
    string = CString(text);
    return ar;
}
