// Texts built from string numbers, texts split into lists, line breaks and
// control characters, the framework's string length form on raw files,
// multi-byte character checks, and texts for durations and the current time.
#pragma once

#include "CTime.h"
#include "CString.h"
#include "wintypes.h"

class CFile;
class CStringList;
class CStringArray;

// The text of string nID with %1, %2, ... replaced by the inserts in list
// order. In multi-byte mode the date markers of the date patterns IDS_FIRST_DATE_PATTERN to
// IDS_LAST_DATE_PATTERN first become the local year, month and day words. rOut is left as it
// was when the number has no text.
void FormatStrings(CString& rOut, UINT nID, const CStringList& inserts);
// rOut = lpszFormat with %1, %2, ... replaced by the list's texts.
void FormatStringList(CString& rOut, const char* lpszFormat, const CStringList& inserts);
// Replaces the first occurrence of the marker, together with the letters that
// follow it, by the replacement (nothing when the marker is missing or its
// first byte continues a multi-byte character).
void ReplaceDateMarker(CString& rText, const char* lpszMarker, const char* lpszReplacement);

// Appends every non-empty token between any of the delimiter characters.
void SplitToStringList(const char* lpszText, CStringList& rList, const char* lpszDelimiters);
// Empties the array, then adds the tokens as above.
void SplitToStringArray(const char* lpszText, CStringArray& rArray, const char* lpszDelimiters);
// Splits at the separator, except where the escape character
// (PrefGetEscapeCharacter) precedes it; the escape character is dropped there.
// An empty text gives one empty piece.
void SplitAtUnescapedSeparator(const CString& text, CStringList& rList, const char* lpszSeparator);
// The text strictly between the first and the last occurrence of ch when it
// occurs at least twice; the whole text otherwise.
CString TextBetweenDelimiters(const CString& text, char ch);
// The text between the first and the last occurrence of ch; the text
// unchanged when ch does not occur or its first and last occurrences are
// adjacent; empty when it occurs once.
CString ExtractBetween(const CString& text, char ch);

// Every backslash + "n" becomes CR LF.
void ExpandNewlineEscapes(CString& rText);
// A lone LF or a lone CR becomes CR LF; CR LF stays.
void NormalizeLineBreaks(const CString& text, CString& rOut);
// Copies without trailing / leading white space (IsWhiteSpace).
CString TrimTrailingWhiteSpace(const CString& text);
CString TrimLeadingWhiteSpace(const CString& text);
// A copy without the bytes 9 to 13; blanks stay.
void RemoveControlCharacters(const CString& text, CString& rOut);

// The integer from *pCursor up to the next comma; moves *pCursor past that
// comma, or to null when there was none. -1 for a negative number, a null
// cursor, or a cursor at null.
int ParseNextInteger(const char** pCursor);

// TRUE when the first n bytes of the text end with a complete multi-byte
// character; FALSE when n < 2 or n is beyond the text.
BOOL EndsWithTrailByte(const char* lpszText, int n);

// Copies at most nField - 1 bytes of the text into a fixed-width field of a
// file record, never splitting a character of the code page, and fills the
// rest with NULs (so the field is always terminated). A null text gives an
// empty field.
void CopyTextToField(char* pField, size_t nField, const char* lpszText);

// The framework's string length form on a raw file, then the bytes.
BOOL WriteArchiveString(CFile& file, const CString& text);
// Reads that form. FALSE (rText empty) when the file ends early or the length
// is more than the bytes left.
BOOL ReadArchiveString(CFile& file, CString& rText);

// The duration rounded and formatted with strings IDS_SPAN_DAYS to IDS_SPAN_SECONDS.
void FormatTimeSpanText(const CTimeSpan& span, CString& rOut);
// The current time; the epoch when it cannot be broken down in local time.
CTime GetCurrentTimeOrEpoch();
// The current local time by strftime into 128 bytes; empty when it does not fit.
CString FormatCurrentTime(const char* lpszFormat);
