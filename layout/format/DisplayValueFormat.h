// Display formats as the conversion of database values to text asks for
// them (ISqlValueFormat): the format's flags, the tokens of the section that
// formats a value, and the value formatters of FormatValueText.h; over the
// caller's format (DisplayValueFormatRef) or a copy of it
// (DisplayValueFormat).
#pragma once

#include "CString.h"
#include "data/values/SqlValueToText.h"
#include "layout/format/AtDataFormat.h"

// A display format as the conversion of database values to text asks for
// it, over a format the caller keeps as it is for the conversion's length:
// nothing is copied, so a value costs no copy of the format's token lists.
class DisplayValueFormatRef : public ISqlValueFormat {
public:
    explicit DisplayValueFormatRef(const AtDataFormat& format) : m_pFormat(&format) {}
    DisplayValueFormatRef(const DisplayValueFormatRef&) = default;
    DisplayValueFormatRef& operator=(const DisplayValueFormatRef&) = default;

    const AtDataFormat& GetFormat() const { return *m_pFormat; }

    BOOL IsValid() const override { return m_pFormat->IsValid(); }
    BOOL IsPlainText() const override { return m_pFormat->IsStringPassThrough(); }
    BOOL IsSqlLiteralFormat() const override { return m_pFormat->IsSqlFormat(); }
    int GetDataType() const override { return m_pFormat->GetDataType(); }
    std::vector<int> GetSectionTokens(int nSection, int nSqlType, int nScale) const override;
    std::vector<CString> GetSectionLiterals(int nSection, int nSqlType, int nScale) const override;
    CString FormatNumberText(const CString& digits, int nExponent, int nSqlType, int nScale) const override;
    CString FormatFloatText(const CString& numberText, int nSqlType, int nScale) const override;
    // The digits and exponent straight from the digit text, where the
    // separators read the number's text back to those very digits.
    CString FormatScaledDigitText(const CString& digits, int nSqlType, int nScale) const override;
    CString FormatDateTimeText(LONG date, LONG time) const override;
    CString FormatIntervalText(LONG days, LONG time) const override;

private:
    const AtDataFormat* m_pFormat;
};

// The same over a copy of its own, so the caller's format may go while the
// conversion runs.
class DisplayValueFormat : public DisplayValueFormatRef {
public:
    explicit DisplayValueFormat(const AtDataFormat& format) : DisplayValueFormatRef(m_format), m_format(format) {}
    // A format of the kind made from a non-localized pattern.
    DisplayValueFormat(int nKind, const CString& pattern)
        : DisplayValueFormatRef(m_format), m_format(nKind, FALSE, pattern) {}
    DisplayValueFormat(const DisplayValueFormat& other) : DisplayValueFormatRef(m_format), m_format(other.m_format) {}
    DisplayValueFormat& operator=(const DisplayValueFormat&) = delete;

private:
    AtDataFormat m_format;
};

// The format that writes values of the data type (2 number to 7 interval)
// as SQL literals: the type's format kind with the pattern "BRN_SQL".
DisplayValueFormat MakeSqlLiteralValueFormat(int nDataType);
// The preferences' default display format of the data type.
DisplayValueFormat MakeDefaultDisplayFormat(int nDataType);
