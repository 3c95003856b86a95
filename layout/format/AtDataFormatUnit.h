// AtDataFormatUnit: one section of a display format (positive, negative, zero
// or missing value), its pattern text parsed once into a list of token codes
// that the value formatters walk for every value. Tokens that carry text
// (literals, quoted and escaped characters, blanks as wide as a character)
// have one entry each in the token-text array, in token order; a formatter
// keeps a running index into it.
//
// Parsing never fails as a call: a section text that does not parse becomes
// one literal token holding the whole text, with valid cleared.
#pragma once

#include "CollArrays.h"
#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

// Kind codes of formats and sections.
enum AtFormatKind : int {
    FORMAT_KIND_NUMBER = 0,
    FORMAT_KIND_STRING = 1,
    FORMAT_KIND_DATE = 2,
    FORMAT_KIND_TIME = 3,
    FORMAT_KIND_DATETIME = 4,
    FORMAT_KIND_INTERVAL = 5,
    FORMAT_KIND_OTHER = 6,
};

// Section indexes, in the order the sections stand in a pattern.
enum AtFormatSection : int {
    FORMAT_SECTION_POSITIVE = 0,
    FORMAT_SECTION_NEGATIVE = 1,
    FORMAT_SECTION_ZERO = 2,
    FORMAT_SECTION_MISSING = 3,
    FORMAT_SECTION_COUNT = 4,
};

// Token codes. They are stored in report files: the numbers never change.
// 0 to 6 occur only in string sections; 10 has a text form but no parser
// produces it.
enum AtFormatTokenCode : WORD {
    FMT_TOKEN_REST = 0,             // "*": the rest of the value unchanged
    FMT_TOKEN_NEXT_CHAR = 1,        // "@": the next character unchanged
    FMT_TOKEN_NEXT_LOWER = 2,       // "a": the next character in lower case
    FMT_TOKEN_REST_LOWER = 3,       // "a*": the rest in lower case
    FMT_TOKEN_REST_UPPER = 4,       // "A*": the rest in upper case
    FMT_TOKEN_NEXT_UPPER = 5,       // "A": the next character in upper case
    FMT_TOKEN_SKIP_CHAR = 6,        // "|": skips one character of the value
    FMT_TOKEN_LITERAL = 7,          // literal text (text form: as stored)
    FMT_TOKEN_QUOTED = 8,           // quoted literal (text form: between double quotes)
    FMT_TOKEN_ESCAPED = 9,          // escaped characters (text form: each after a backslash)
    FMT_TOKEN_THOUSANDS_CHAR = 10,  // grouping character
    FMT_TOKEN_DECIMAL = 11,         // decimal separator
    FMT_TOKEN_EXP_UPPER_PLUS = 12,  // "E+"
    FMT_TOKEN_EXP_LOWER_PLUS = 13,  // "e+"
    FMT_TOKEN_EXP_UPPER_MINUS = 14, // "E-"
    FMT_TOKEN_EXP_LOWER_MINUS = 15, // "e-"
    FMT_TOKEN_DIGIT_OPTIONAL = 16,  // "#": a digit, nothing when there is none
    FMT_TOKEN_DIGIT_BLANK = 17,     // "?": a digit, a blank when there is none
    FMT_TOKEN_DIGIT_ZERO = 18,      // "0": a digit, "0" when there is none
    FMT_TOKEN_DAY = 19,             // day of month (interval: days)
    FMT_TOKEN_DAY2 = 20,            // day, two digits
    FMT_TOKEN_WEEKDAY_SHORT = 21,   // abbreviated weekday name
    FMT_TOKEN_WEEKDAY_LONG = 22,    // full weekday name
    FMT_TOKEN_MINUTE = 23,          // minute
    FMT_TOKEN_MINUTE2 = 24,         // minute, two digits
    FMT_TOKEN_MONTH = 25,           // month number
    FMT_TOKEN_MONTH2 = 26,          // month number, two digits
    FMT_TOKEN_MONTH_SHORT = 27,     // abbreviated month name
    FMT_TOKEN_MONTH_LONG = 28,      // full month name
    FMT_TOKEN_YEAR2 = 29,           // year, two digits
    FMT_TOKEN_YEAR4 = 30,           // year, four digits
    FMT_TOKEN_HOUR = 31,            // hour
    FMT_TOKEN_HOUR2 = 32,           // hour, two digits
    FMT_TOKEN_SECOND = 33,          // second
    FMT_TOKEN_SECOND2 = 34,         // second, two digits
    FMT_TOKEN_MILLISECONDS = 35,    // milliseconds, three digits
    FMT_TOKEN_AMPM = 36,            // the AM or PM text
    FMT_TOKEN_YEAR_FULL = 37,       // full year, all its digits
    FMT_TOKEN_GENERAL = 38,         // named format General (positive section)
    FMT_TOKEN_SQL = 39,             // named format for SQL literals (positive section)
    FMT_TOKEN_CURRENCY = 40,        // named format Currency (positive number section)
    FMT_TOKEN_THOUSANDS = 41,       // grouping between digit placeholders
    FMT_TOKEN_BLANK_WIDTH = 42,     // a blank as wide as each of its characters
    FMT_TOKEN_ERA = 43,             // era name (multi-byte locales)
    FMT_TOKEN_ERA2 = 44,            // era name, long (multi-byte locales)
};

// TRUE for the codes that carry an entry in the token-text array.
BOOL IsTextToken(WORD nCode);

class AtDataFormatUnit : public ZelObject {
    DECLARE_SERIAL(AtDataFormatUnit)
public:
    // Kind 0, section 0, no tokens, every flag and count 0 (not valid).
    AtDataFormatUnit();
    explicit AtDataFormatUnit(int nSection);
    AtDataFormatUnit(const AtDataFormatUnit& other);
    AtDataFormatUnit& operator=(const AtDataFormatUnit& other);
    ~AtDataFormatUnit() override;

    // Sets the kind, empties the tokens and parses the text with the parser
    // of that kind (number 0; date, time and date-time 2 to 4; interval 5;
    // the string parser for every other code). bLocalized selects the user's
    // form of the pattern (locale separators, names and letters).
    void SetText(int nKind, BOOL bLocalized, const CString& text);
    // The section's text form (see the token table).
    CString GetPatternText(BOOL bLocalized) const;

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    int GetKind() const { return m_nKind; }
    int GetSectionIndex() const { return m_nSection; }
    const CWordArray& GetTokenCodes() const { return m_codes; }
    const CStringArray& GetTokenTexts() const { return m_texts; }
    INT_PTR GetTokenCount() const { return m_codes.GetSize(); }
    WORD GetTokenCode(INT_PTR nIndex) const { return m_codes[nIndex]; }
    BOOL HasGrouping() const { return m_bGrouping; }
    BOOL IsValid() const { return m_bValid; }
    int GetIntegerPlaceholders() const { return m_nIntegerPlaceholders; }
    int GetFractionPlaceholders() const { return m_nFractionPlaceholders; }
    int GetExponentPlaceholders() const { return m_nExponentPlaceholders; }
    int GetPercentScale() const { return m_nPercentScale; }
    BOOL IsTwelveHour() const { return m_bTwelveHour; }

    // ---- used by the parsers ----
    // Appends a token. Text tokens (IsTextToken) need text: an empty one adds
    // nothing, except a quoted literal («""» shows an empty text); text of
    // the same code as the last token joins that token's text.
    void AddToken(WORD nCode, const CString& text = CString());
    // Drops every token and keeps the whole text as one literal, not valid.
    void MarkInvalid(const CString& wholeText);
    // Empties tokens, texts, flags and counts (kind and section stay).
    void Clear();
    void SetValid(BOOL bValid) { m_bValid = bValid; }
    void SetGrouping(BOOL bGrouping) { m_bGrouping = bGrouping; }
    void SetPlaceholders(int nInteger, int nFraction, int nExponent, int nPercentScale);
    void SetTwelveHour(BOOL bTwelveHour) { m_bTwelveHour = bTwelveHour; }

private:
    int m_nKind = FORMAT_KIND_NUMBER;
    int m_nSection = FORMAT_SECTION_POSITIVE;
    CWordArray m_codes;
    CStringArray m_texts;
    BOOL m_bGrouping = FALSE;
    BOOL m_bValid = FALSE;
    int m_nIntegerPlaceholders = 0;
    int m_nFractionPlaceholders = 0;
    int m_nExponentPlaceholders = 0;
    int m_nPercentScale = 0;
    BOOL m_bTwelveHour = FALSE;
};
