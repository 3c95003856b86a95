#include "layout/format/DisplayValueFormat.h"

#include "layout/format/DefaultDataFormats.h"
#include "layout/format/FormatValueText.h"

std::vector<int> DisplayValueFormatRef::GetSectionTokens(int nSection, int nSqlType, int nScale) const {
    const CWordArray& codes = GetFormat().GetEffectiveUnit(nSection, nSqlType, nScale).GetTokenCodes();
    std::vector<int> tokens;
    tokens.reserve(static_cast<size_t>(codes.GetSize()));
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) tokens.push_back(codes[i]);
    return tokens;
}

std::vector<CString> DisplayValueFormatRef::GetSectionLiterals(int nSection, int nSqlType, int nScale) const {
    const CStringArray& texts = GetFormat().GetEffectiveUnit(nSection, nSqlType, nScale).GetTokenTexts();
    std::vector<CString> literals;
    literals.reserve(static_cast<size_t>(texts.GetSize()));
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) literals.push_back(texts[i]);
    return literals;
}

CString DisplayValueFormatRef::FormatNumberText(const CString& digits, int nExponent, int nSqlType, int nScale) const {
    CString text;
    ::FormatNumberText(digits, nExponent, GetFormat(), nSqlType, nScale, text);
    return text;
}

CString DisplayValueFormatRef::FormatFloatText(const CString& numberText, int nSqlType, int nScale) const {
    CString text;
    ::FormatFloatText(numberText, GetFormat(), nSqlType, nScale, text);
    return text;
}

CString DisplayValueFormatRef::FormatDateTimeText(LONG date, LONG time) const {
    CString text;
    ::FormatDateTimeText(date, time, GetFormat(), text);
    return text;
}

CString DisplayValueFormatRef::FormatIntervalText(LONG days, LONG time) const {
    CString text;
    ::FormatIntervalText(days, time, GetFormat(), text);
    return text;
}

DisplayValueFormat MakeSqlLiteralValueFormat(int nDataType) {
    return DisplayValueFormat(DataTypeToFormatType(nDataType), GetSqlFormatName());
}

DisplayValueFormat MakeDefaultDisplayFormat(int nDataType) { return DisplayValueFormat(PrefGetDefaultFormat(nDataType)); }
