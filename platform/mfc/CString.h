// CString: the framework's string of bytes in the system's ANSI code page,
// which is UTF-8. Lengths and indices count bytes; the operations that work
// on characters (case changes, case-insensitive comparison, reversal,
// character search) treat one UTF-8 sequence as one character, and a byte
// that does not start a valid sequence as a character of its own (see
// Mbcs.h). No operation changes or depends on the process locale, except
// Collate, which is the C library's strcoll.
//
// Errors: an index outside the string throws CInvalidArgException;
// allocation failure throws CMemoryException (see Exceptions.h).
#pragma once

#include "wintypes.h"

#include <compare>
#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class CArchive;

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* lpsz);                      // null gives an empty string
    CString(const unsigned char* lpsz);
    CString(const char* lpch, int nLength);         // exactly nLength bytes (may hold NULs)
    CString(char ch, int nRepeat = 1);
    explicit CString(std::string_view sv);
    explicit CString(const std::string& s) : m_str(s) {}
    ~CString() = default;

    // Size and content.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    // Bridges to the standard library (not part of the framework's API).
    std::string_view View() const { return m_str; }
    const std::string& Str() const { return m_str; }

    // Assignment and concatenation.
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* lpsz);
    CString& operator=(const unsigned char* lpsz);
    CString& operator=(char ch);
    CString& operator+=(const CString& s);
    CString& operator+=(const char* lpsz);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Comparison. Compare and the operators are byte-wise (strcmp order);
    // CompareNoCase folds ASCII and UTF-8 letters; Collate is strcoll.
    int Compare(const char* lpsz) const;
    int CompareNoCase(const char* lpsz) const;
    int Collate(const char* lpsz) const;
    int CollateNoCase(const char* lpsz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b);
    friend std::strong_ordering operator<=>(const CString& a, const CString& b);
    friend std::strong_ordering operator<=>(const CString& a, const char* b);

    // Extraction. Counts and positions are clamped to the string, as the
    // framework does (Mid(100) of a short string is empty).
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    // The leading bytes that are (SpanIncluding) or are not (SpanExcluding)
    // in the set; the set is matched character by character.
    CString SpanIncluding(const char* lpszCharSet) const;
    CString SpanExcluding(const char* lpszCharSet) const;

    // Changes in place.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();  // reverses characters, keeping each UTF-8 sequence intact
    // Replaces every non-overlapping occurrence; answers the number replaced.
    int Replace(char chOld, char chNew);
    int Replace(const char* lpszOld, const char* lpszNew);
    // Removes every occurrence of the byte; answers the number removed.
    int Remove(char ch);
    // Insert before nIndex (clamped to the length); answers the new length.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    // Deletes nCount bytes from nIndex; answers the new length.
    int Delete(int nIndex, int nCount = 1);
    // Whitespace is space, tab, CR, LF, VT, FF.
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(const char* lpszTargets);   // any character of the set
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(const char* lpszTargets);
    void Trim() { TrimRight(); TrimLeft(); }
    void Trim(char chTarget) { TrimRight(chTarget); TrimLeft(chTarget); }
    void Trim(const char* lpszTargets) { TrimRight(lpszTargets); TrimLeft(lpszTargets); }

    // Searching; results are byte indices, -1 when not found. The
    // character forms never match inside a multi-byte sequence.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(const char* lpszSub) const;
    int Find(const char* lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* lpszCharSet) const;

    // printf formatting; pass CString arguments as (LPCTSTR)s.
    void Format(const char* lpszFormat, ...) __attribute__((format(printf, 2, 3)));
    void Format(UINT nFormatID, ...);   // format text from the string loader
    void FormatV(const char* lpszFormat, va_list argList);

    // Loads a text by number through the loader installed with
    // AfxSetStringLoader; FALSE (string unchanged) when none is installed or
    // the loader does not know the number.
    BOOL LoadString(UINT nID);

    // Direct buffer access: the buffer holds at least nMinBufLength bytes
    // plus a terminator; ReleaseBuffer(-1) takes the length up to the first
    // NUL within the buffer.
    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(0); }
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    char* LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}
    void FreeExtra() { m_str.shrink_to_fit(); }

private:
    std::string m_str;
    // While a buffer handed out by GetBuffer is in use, m_str's size is the
    // buffer's size.
};

// Standard-library bridges: hashing (for unordered containers) and stream
// output (test messages, logs).
template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};
std::ostream& operator<<(std::ostream& os, const CString& s);

// Inserts texts for "%1".."%9": "%n" becomes the n-th text (an empty text
// for a null pointer), or "?" when fewer texts were given.
void AfxFormatStrings(CString& rString, const char* lpszFormat, const char* const* rglpsz, int nString);
void AfxFormatStrings(CString& rString, UINT nIDS, const char* const* rglpsz, int nString);
void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, const char* lpsz1, const char* lpsz2);

// The iSubString-th part (from 0) of a text whose parts are separated by
// chSep; FALSE (and an empty string) when there are fewer parts.
BOOL AfxExtractSubString(CString& rString, const char* lpszFullString, int iSubString, char chSep = '\n');

// The text loader behind CString::LoadString; the support library installs
// it. Null removes it.
using ZelStringLoader = BOOL (*)(UINT nID, CString& rString);
void AfxSetStringLoader(ZelStringLoader pfnLoader);
ZelStringLoader AfxGetStringLoader();

// Archive form: BYTE length below 255; else BYTE 0xFF, WORD length below
// 0xFFFE; else BYTE 0xFF, WORD 0xFFFF, DWORD length; then the bytes without
// terminator. Reading also accepts the wide-character form (BYTE 0xFF,
// WORD 0xFFFE, then a length and UTF-16 units) and converts it to UTF-8.
// A length beyond the bytes left throws CArchiveException endOfFile before
// anything is allocated.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator>>(CArchive& ar, CString& string);
