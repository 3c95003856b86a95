#include "layout/format/DisplayValueFormat.h"

#include "layout/format/DefaultDataFormats.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatValueText.h"
#include "ZelPreferences.h"

#include <algorithm>
#include <string_view>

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

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Whether the text that ScaleDigitText writes under these separators reads
// back (FormatFloatText) to the number's own digits: a decimal separator
// that no digit or blank starts (and that is there at all when a scale puts
// it in), and a thousands separator that neither a digit nor the decimal
// separator starts, so that it never matches inside the number.
bool SeparatorsReadBack(std::string_view decimal, std::string_view thousands, int nScale) {
    const bool bPoint = nScale > 0;
    if (bPoint && (decimal.empty() || IsDigitChar(decimal[0]) || decimal[0] == ' ')) return false;
    if (thousands.empty()) return true;
    return !IsDigitChar(thousands[0]) && !(bPoint && thousands[0] == decimal[0]);
}

}  // namespace

CString DisplayValueFormatRef::FormatScaledDigitText(const CString& digits, int nSqlType, int nScale) const {
    const std::string_view text = digits.GetString();
    const bool bNegative = !text.empty() && text[0] == '-';
    std::string_view body = bNegative ? text.substr(1) : text;
    const bool bWellFormed = !body.empty() && (body[0] != '0' || body.size() == 1) &&
                             std::all_of(body.begin(), body.end(), IsDigitChar);
    if (!bWellFormed ||
        !SeparatorsReadBack(PrefGetDecimalSeparator().View(), GetFormatLocale().thousandsSeparator.View(), nScale))
        return ISqlValueFormat::FormatScaledDigitText(digits, nSqlType, nScale);
    CString out;
    if (body == "0") {
        // Zero reads back as no digits; a negative zero with a fraction
        // keeps its sign, which picks the negative section.
        ::FormatNumberText(CString(bNegative && nScale > 0 ? "-" : ""), -1, GetFormat(), nSqlType, nScale, out);
        return out;
    }
    const int nDigits = static_cast<int>(body.size());
    while (body.size() > 1 && body.back() == '0') body.remove_suffix(1);
    const std::string_view kept = text.substr(0, body.size() + (bNegative ? 1 : 0));
    ::FormatNumberText(CString(kept), nDigits - 1 - nScale, GetFormat(), nSqlType, nScale, out);
    return out;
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
