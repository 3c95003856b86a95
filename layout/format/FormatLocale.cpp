/*
 * Keeps one shared set of locale settings for the display formats and hands it out by reference.
 * The first GetFormatLocale call fills it: ReloadFormatLocale passes what ReadFormatLocale gathers
 * to SetFormatLocale, which also marks the set as loaded. A SetFormatLocale call made earlier
 * therefore suppresses that first load, until ReloadFormatLocale replaces the settings.
 */
#include "layout/format/FormatLocale.h"

#include "NlsInfo.h"
#include "PrefStore.h"
#include "ResourceTextOr.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"

#include <cctype>

namespace {

struct LoadedLocale {
    bool loaded = false;
    AtFormatLocale settings;
};

LoadedLocale& TheLocale() {
    static LoadedLocale locale;
    return locale;
}

}  // namespace

AtFormatLocale ReadFormatLocale() {
    // The preferences store reads the settings; the formats keep a copy of
    // their own so that a test can install settings without touching files.
    PrefLoadLocaleDefaults();
    const PrefLocaleSettings& settings = PrefGetLocale();
    AtFormatLocale locale;
    locale.amText = settings.amText;
    locale.pmText = settings.pmText;
    locale.currencySymbol = settings.currencySymbol;
    locale.nCurrencyPosition = settings.nCurrencyPosition;
    locale.nDecimalDigits = settings.nCurrencyDigits;
    locale.nNegativeCurrency = settings.nNegativeCurrencyForm;
    locale.thousandsSeparator = settings.thousandsSeparator;
    locale.decimalSeparator = settings.decimalSeparator;
    locale.nDateOrder = settings.nDateOrder;
    locale.dateSeparator = settings.dateSeparator;
    locale.timeSeparator = settings.timeSeparator;
    locale.b24HourClock = settings.nUse24HourClock != 0;
    locale.shortDatePicture = settings.shortDatePattern;
    locale.longDatePicture = settings.longDatePattern;
    locale.letters = settings.localizedLetters;
    if (IsMultiByteEnabled()) {
        // The store leaves the part texts empty outside multi-byte mode.
        PrefCreate().LoadNlsDateNames();
        for (int i = 0; i < 6; ++i) locale.dateParts[i] = settings.partTexts[i];
    }
    locale.generalName = ZelLoadTextOr(IDS_FORMAT_GENERAL_NAME, "General");
    locale.currencyName = ZelLoadTextOr(IDS_FORMAT_CURRENCY_NAME, "Currency");
    return locale;
}

const AtFormatLocale& GetFormatLocale() {
    LoadedLocale& locale = TheLocale();
    if (!locale.loaded) ReloadFormatLocale();
    return locale.settings;
}

void ReloadFormatLocale() { SetFormatLocale(ReadFormatLocale()); }

void SetFormatLocale(const AtFormatLocale& settings) {
    LoadedLocale& locale = TheLocale();
    // Assigned in place: references that GetFormatLocale handed out stay valid but show the new
    // values, and views into the old strings must not be kept across this call.
    locale.settings = settings;
    locale.loaded = true;
}

char GetLocaleLetter(int nIndex, BOOL bLocalized, BOOL bUpperCase) {
    // Both arms give a temporary CString, which the reference keeps alive to the end of the
    // function. Index 6 of "ymdhms" lies past its six letters, so the next test answers 0.
    const CString& letters = bLocalized ? GetFormatLocale().letters : CString(kDefaultDateLetters);
    if (nIndex < 0 || nIndex >= letters.GetLength()) return 0;
    const char ch = letters[nIndex];
    const unsigned char uch = static_cast<unsigned char>(ch);
    return static_cast<char>(bUpperCase ? std::toupper(uch) : std::tolower(uch));
}
