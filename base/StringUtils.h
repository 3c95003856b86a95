// Small operations on texts (CString, UTF-8 bytes of the system's code page)
// that every part of the program shares: white space, case-insensitive
// prefixes, quoting, replacing, and numbers written with the user's decimal
// separator.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <iosfwd>

class CFile;

// TRUE for tab, LF, VT, FF, CR (codes 9 to 13) and the blank.
BOOL IsWhiteSpace(int ch);
// TRUE for "0" to "9".
BOOL IsDigit(int ch);

// A copy without leading and trailing white space (IsWhiteSpace).
CString TrimWhiteSpace(const CString& text);

// TRUE when the prefix, both taken in upper case, is the start of the text
// (equal texts included).
BOOL IsPrefixNoCase(const char* lpszPrefix, const char* lpszText);

// Equality; ignoring case (multi-byte aware) when bCaseSensitive is FALSE.
BOOL StringsMatch(const CString& text, const CString& other, BOOL bCaseSensitive);

// Every double quote doubled, the whole enclosed in double quotes.
CString QuoteText(const CString& text);

// The text for an HTML page: "&", "<", ">", double and single quote as
// character references; everything else unchanged.
CString EscapeHtmlText(const CString& text);

// The text as one component of a URL: every byte outside the unreserved
// characters (letters, digits, "-", ".", "_", "~") as "%" and two upper-case
// hexadecimal digits, so UTF-8 text becomes its escaped bytes and a blank
// "%20".
CString PercentEncodeText(const CString& text);

// Replaces every occurrence of the search text, from left to right and
// without overlap; an empty search text leaves the text unchanged.
void ReplaceAll(CString& rText, const char* lpszSearch, const char* lpszReplacement);

// Removes the first occurrence; TRUE when one was removed (FALSE for an
// empty text or an empty search text).
BOOL RemoveFirst(CString& rText, const char* lpszSearch);

// TRUE when the text holds only digits and at most one decimal separator of
// the user's locale (PrefGetDecimalSeparator); the empty text is TRUE.
BOOL IsDecimalNumberText(const CString& text);

// When the user's decimal separator is not ".", every "." inside a run of
// digits and points that began with a digit becomes the separator.
void LocalizeDecimalPoints(CString& rText);

// The number at the start of the text, written with the user's decimal
// separator (leading white space skipped; 0 when there is no number). The
// process locale is not touched.
double StringToDouble(const char* lpszText);

// Writes the bytes of the text.
void WriteStringToStream(std::ostream& stream, const CString& text);
void WriteStringToStream(CFile& file, const CString& text);
