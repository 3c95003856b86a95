// Values of fetched rows as plain text, the same in every locale: texts as
// they stand (trailing blanks of fixed-width texts dropped), numbers in
// decimal with a point, dates "yyyy-mm-dd", times "hh:mm:ss" (milliseconds
// when there are any), date-times both, intervals "d hh:mm:ss". For the
// values that prompts take back from output parameters and for exports of
// data, where the report's display formats do not apply.
#pragma once

#include "CString.h"
#include "data/values/SqlValueToText.h"

class AtQCol;

class QueryPlainValueFormat : public ISqlValueFormat {
public:
    BOOL IsValid() const override { return TRUE; }
    BOOL IsPlainText() const override { return TRUE; }
    BOOL IsSqlLiteralFormat() const override { return FALSE; }
    int GetDataType() const override { return 1; }
    std::vector<int> GetSectionTokens(int, int, int) const override { return {}; }
    std::vector<CString> GetSectionLiterals(int, int, int) const override { return {}; }
    CString FormatNumberText(const CString& digits, int nExponent, int nSqlType, int nScale) const override;
    CString FormatFloatText(const CString& numberText, int nSqlType, int nScale) const override;
    CString FormatDateTimeText(LONG date, LONG time) const override;
    CString FormatIntervalText(LONG first, LONG second) const override;
};

// The column's value in the row as plain text; empty for a missing value.
CString PlainValueText(const AtQCol& column, DWORD dwRow);
