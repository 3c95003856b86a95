// Pieces of number patterns built from the locale settings, shared by the
// built-in currency format and the predefined pattern lists. bLocalized
// selects the locale's separators, else "." and ",".
#pragma once

#include "layout/format/FormatLocale.h"

#include "CString.h"
#include "wintypes.h"

// «0», followed, when bWithDecimals and the locale's digit count is above 0,
// by the decimal separator and that many «0».
CString DecimalsPattern(const AtFormatLocale& locale, BOOL bLocalized, BOOL bWithDecimals);
// «#», the thousands separator, «##», then the pattern («0» gives «#,##0»).
CString GroupedPattern(const AtFormatLocale& locale, BOOL bLocalized, const CString& pattern);
// The pattern with the currency symbol placed as the locale's currency
// position says.
CString CurrencyPositionForm(const AtFormatLocale& locale, const CString& pattern);
// The pattern in the locale's negative currency form.
CString NegativeCurrencyForm(const AtFormatLocale& locale, const CString& pattern);
// «_)» when the negative currency form stands in parentheses (so positive
// amounts line up with negative ones), else empty.
CString CurrencyPad(const AtFormatLocale& locale);
