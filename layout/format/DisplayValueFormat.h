// A display format as the conversion of database values to text asks for it
// (ISqlValueFormat): the format's flags, the tokens of the section that
// formats a value, and the value formatters of FormatValueText.h. The
// format is held by copy, so the caller's format may go while the
// conversion runs.
#pragma once

#include "CString.h"
#include "data/values/SqlValueToText.h"
#include "layout/format/AtDataFormat.h"

class DisplayValueFormat : public ISqlValueFormat {
public:
    explicit DisplayValueFormat(const AtDataFormat& format) : m_format(format) {}
    // A format of the kind made from a non-localized pattern.
    DisplayValueFormat(int nKind, const CString& pattern) : m_format(nKind, FALSE, pattern) {}

    const AtDataFormat& GetFormat() const { return m_format; }

    BOOL IsValid() const override { return m_format.IsValid(); }
    BOOL IsPlainText() const override { return m_format.IsStringPassThrough(); }
    BOOL IsSqlLiteralFormat() const override { return m_format.IsSqlFormat(); }
    int GetDataType() const override { return m_format.GetDataType(); }
    std::vector<int> GetSectionTokens(int nSection, int nSqlType, int nScale) const override;
    std::vector<CString> GetSectionLiterals(int nSection, int nSqlType, int nScale) const override;
    CString FormatNumberText(const CString& digits, int nExponent, int nSqlType, int nScale) const override;
    CString FormatFloatText(const CString& numberText, int nSqlType, int nScale) const override;
    CString FormatDateTimeText(LONG date, LONG time) const override;
    CString FormatIntervalText(LONG days, LONG time) const override;

private:
    AtDataFormat m_format;
};

// The format that writes values of the data type (2 number to 7 interval)
// as SQL literals: the type's format kind with the pattern "BRN_SQL".
DisplayValueFormat MakeSqlLiteralValueFormat(int nDataType);
// The preferences' default display format of the data type.
DisplayValueFormat MakeDefaultDisplayFormat(int nDataType);
