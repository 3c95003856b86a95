/*
 * Joins strings from the locale record into number patterns and keeps no state. DecimalsPattern
 * yields the core, GroupedPattern goes in front of it, and the currency forms set symbol, sign and
 * brackets around the finished amount. A currency setting outside the known values falls into a
 * default branch instead of failing.
 */
#include "layout/format/LocaleNumberPatterns.h"

#include "NlsInfo.h"

namespace {

// The currency symbol as pattern text: in multi-byte mode a lone backslash
// (the yen sign of some code pages) is escaped.
CString SymbolText(const AtFormatLocale& locale) {
    if (IsMultiByteEnabled() && locale.currencySymbol == "\\") return CString("\\\\");
    return locale.currencySymbol;
}

}  // namespace

CString DecimalsPattern(const AtFormatLocale& locale, BOOL bLocalized, BOOL bWithDecimals) {
    CString pattern("0");
    if (bWithDecimals && locale.nDecimalDigits > 0) {
        pattern += bLocalized ? locale.decimalSeparator : CString(".");
        pattern += CString('0', locale.nDecimalDigits);
    }
    return pattern;
}

CString GroupedPattern(const AtFormatLocale& locale, BOOL bLocalized, const CString& pattern) {
    // With "0.00" as the pattern, the result without localization is "#,##0.00".
    return "#" + (bLocalized ? locale.thousandsSeparator : CString(",")) + "##" + pattern;
}

CString CurrencyPositionForm(const AtFormatLocale& locale, const CString& pattern) {
    const CString symbol = SymbolText(locale);
    switch (locale.nCurrencyPosition) {
    case 1: return pattern + symbol;
    case 2: return symbol + " " + pattern;
    case 3: return pattern + " " + symbol;
    // Position 0 and unknown values put the symbol directly in front.
    default: return symbol + pattern;
    }
}

CString NegativeCurrencyForm(const AtFormatLocale& locale, const CString& pattern) {
    const CString s = SymbolText(locale);
    const CString& x = pattern;
    switch (locale.nNegativeCurrency) {
    case 0: return "(" + s + x + ")";
    case 1: return "-" + s + x;
    case 2: return s + "-" + x;
    case 3: return s + x + "-";
    case 4: return "(" + x + s + ")";
    case 5: return "-" + x + s;
    case 6: return x + "-" + s;
    case 7: return x + s + "-";
    case 8: return "-" + x + " " + s;
    case 9: return "-" + s + " " + x;
    case 10: return x + " " + s + "-";
    default: return "(" + CurrencyPositionForm(locale, pattern) + ")";
    }
}

CString CurrencyPad(const AtFormatLocale& locale) {
    // These are the values NegativeCurrencyForm brackets: 0, 4 and its default branch. A change to
    // the cases there needs the same change here.
    const int n = locale.nNegativeCurrency;
    return (n == 0 || n == 4 || n < 0 || n > 10) ? CString("_)") : CString();
}
