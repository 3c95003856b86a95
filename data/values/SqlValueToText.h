// Database values as text: one raw value, as the database-access layer lays
// it out in a fetched row, turned into display text through a display
// format. The single place where the layer's SQL type codes and value
// layouts meet the formatting code.
//
// The display format is the report layout's (AtDataFormat); the conversion
// reaches it through ISqlValueFormat, what it asks of a format and of the
// formatters that go with it.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>
#include <vector>

// What the conversion asks of a display format.
class ISqlValueFormat {
public:
    virtual ~ISqlValueFormat() = default;
    virtual BOOL IsValid() const = 0;
    // The plain-text format: texts pass as they are.
    virtual BOOL IsPlainText() const = 0;
    // The built-in format that writes values as SQL literals.
    virtual BOOL IsSqlLiteralFormat() const = 0;
    // 0 number, 1 text, others as the format defines.
    virtual int GetDataType() const = 0;
    // The tokens and literal texts of a section (0 the first, 3 the missing
    // value) for a value of the SQL type and scale.
    virtual std::vector<int> GetSectionTokens(int nSection, int nSqlType, int nScale) const = 0;
    virtual std::vector<CString> GetSectionLiterals(int nSection, int nSqlType, int nScale) const = 0;

    // The formatters of the format: a digit text with its decimal exponent;
    // a number text; a date (yyyymmdd, 0 none) and time; an interval.
    virtual CString FormatNumberText(const CString& digits, int nExponent, int nSqlType, int nScale) const = 0;
    virtual CString FormatFloatText(const CString& numberText, int nSqlType, int nScale) const = 0;
    // An exact number given as its digit text ("-" before a negative one,
    // no leading zeros, "0" for zero: what PackedDecimalToText and
    // Int64ToText give) with nScale of its digits after the decimal point:
    // FormatFloatText of the number's text (ScaleDigitText, zero as the
    // empty text). A format may reach the same text without writing the
    // number out and reading it back.
    virtual CString FormatScaledDigitText(const CString& digits, int nSqlType, int nScale) const;
    virtual CString FormatDateTimeText(LONG date, LONG time) const = 0;
    virtual CString FormatIntervalText(LONG first, LONG second) const = 0;
};

// The value at pValue (null: missing) of the SQL type, in its layout of
// nLength bytes, as text in the format. The text is emptied first.
void SqlValueToText(CString& text, SHORT nSqlType, WORD nLength, SHORT nScale, SHORT nPrecision, const void* pValue,
                    const ISqlValueFormat& format);

// The supporting conversions.
// A double with that many significant digits, the locale's decimal
// separator in place of ".".
CString FloatToLocaleText(double value, int nDigits);
// Packed decimal (two digits a byte, the last nibble the sign, 0xD
// negative) as a digit text: "-" for a negative value, the digits of the
// precision without leading zeros, "0" when none is left.
CString PackedDecimalToText(const BYTE* pBytes, int nLength, int nPrecision);
// The decimal separator before the last nScale digits; a negative scale
// appends zeros. "12345"/2 gives "123.45", "5"/3 gives "0.005".
CString ScaleDigitText(const CString& digits, int nScale);
// A text through the first section's tokens of a text format.
CString ApplyTextPattern(const CString& value, const ISqlValueFormat& format, int nSqlType, int nScale);
// Divided by 10 n times (multiplied for a negative n).
double ScaleByPowerOfTen(double value, int n);
// Tab, LF, VT, FF, CR and blank at the end.
int CountTrailingWhiteSpace(const char* lpszText, int nLength);
