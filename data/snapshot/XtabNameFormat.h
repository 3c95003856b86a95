// The plain general format the crosstab snapshot writes column-edge values
// with when it names its generated cell columns: texts as they stand,
// numbers as their decimal digits with a point, dates as yyyy-mm-dd, times
// as hh:mm:ss. It stands in for the report layout's general data format,
// which is not built yet.
#pragma once

#include "data/values/SqlValueToText.h"

class XtabNameFormat : public ISqlValueFormat {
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
