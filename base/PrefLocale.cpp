// Reading the locale settings into the preferences store.
#include "PrefLocale.h"

#include "NlsInfo.h"
#include "PrefStore.h"
#include "ResourceTextOr.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"

#include <cctype>
#include <map>
#include <string>

namespace {

// The language table of the text resource: code, comma, letters. Read once
// per process; a later entry replaces an earlier one of the same code.
const std::map<std::string, CString>& LanguageLetters() {
    static const std::map<std::string, CString> table = [] {
        std::map<std::string, CString> entries;
        for (UINT nId = IDS_DATE_LETTERS_FIRST; nId <= IDS_DATE_LETTERS_LAST; ++nId) {
            const CString entry = ZelLoadTextOr(nId, "");
            const int comma = entry.Find(',');
            if (comma < 0)
                entries[std::string()] = entry;
            else
                entries[std::string(entry.Left(comma))] = entry.Mid(comma + 1);
        }
        return entries;
    }();
    return table;
}

// One value of the international section, cut as the system's 32-byte
// buffer cuts it.
CString ReadText(const APref& prefs, UINT nKey, const CString& defaultText) {
    CString text = prefs.ReadStringById(nKey, defaultText, IDS_SECTION_INTERNATIONAL);
    if (text.GetLength() > kLocaleValueLimit) text = text.Left(kLocaleValueLimit);
    return text;
}

// A separator or pattern left empty in the file would make every pattern
// built from it useless: such a value keeps the default.
CString ReadNonEmpty(const APref& prefs, UINT nKey, const CString& defaultText) {
    const CString text = ReadText(prefs, nKey, defaultText);
    return text.IsEmpty() ? defaultText : text;
}

// A number of a known range; a value out of it keeps the default.
int ReadNumber(const APref& prefs, UINT nKey, int nDefault, int nMin, int nMax) {
    const int n = prefs.ReadIntById(nKey, nDefault, IDS_SECTION_INTERNATIONAL);
    return n < nMin || n > nMax ? nDefault : n;
}

CString UpperCase(CString text) {
    text.MakeUpper();
    return text;
}

}  // namespace

void APref::LoadLocaleDefaults() {
    PrefLocaleSettings locale;
    if (!m_bLocaleLoaded) {
        // In multi-byte mode a date is written with a blank after each date
        // part and a colon after each time part until the INI file says
        // otherwise. (Not in the constructor: the multi-byte switch is read
        // through the store.)
        if (IsMultiByteEnabled())
            for (int i = 0; i < 6; ++i) m_locale.partTexts[i] = i < 3 ? " " : ":";
    }
    for (int i = 0; i < 6; ++i) locale.partTexts[i] = m_locale.partTexts[i];

    locale.language = UpperCase(ReadText(*this, IDS_KEY_LANGUAGE, "ENU"));
    const auto& letters = LanguageLetters();
    const auto found = letters.find(std::string(locale.language));
    // A table entry shorter than the six part letters cannot be indexed.
    locale.localizedLetters =
        found != letters.end() && found->second.GetLength() >= 6 ? found->second : CString(kBaseDatePartLetters);

    locale.amText = ReadText(*this, IDS_KEY_AM_TEXT, "AM");
    locale.pmText = ReadText(*this, IDS_KEY_PM_TEXT, "PM");
    locale.currencySymbol = ReadText(*this, IDS_KEY_CURRENCY_SYMBOL, "$");
    locale.nCurrencyPosition = ReadNumber(*this, IDS_KEY_CURRENCY_POSITION, 0, 0, 3);
    locale.nCurrencyDigits = ReadNumber(*this, IDS_KEY_DECIMAL_DIGITS, 2, 0, 9);
    locale.nNegativeCurrencyForm = ReadNumber(*this, IDS_KEY_NEGATIVE_CURRENCY, 0, 0, 10);
    // The decimal separator defaults to the user's POSIX locale; where it is
    // the comma, the comma cannot also group thousands.
    locale.decimalSeparator = ReadNonEmpty(*this, IDS_KEY_DECIMAL_SEPARATOR, PrefGetDecimalSeparator());
    locale.thousandsSeparator =
        ReadNonEmpty(*this, IDS_KEY_THOUSANDS_SEPARATOR, locale.decimalSeparator == "," ? "." : ",");
    locale.nDateOrder = ReadNumber(*this, IDS_KEY_DATE_ORDER, 0, 0, 2);
    locale.dateSeparator = ReadNonEmpty(*this, IDS_KEY_DATE_SEPARATOR, "-");
    locale.timeSeparator = ReadNonEmpty(*this, IDS_KEY_TIME_SEPARATOR, ":");
    locale.nUse24HourClock = ReadNumber(*this, IDS_KEY_24_HOUR_CLOCK, 1, 0, 1);
    locale.listSeparator = ReadNonEmpty(*this, IDS_KEY_LIST_SEPARATOR, ",");
    locale.nFourDigitYear = ReadNumber(*this, IDS_KEY_FOUR_DIGIT_YEAR, 0, 0, 1);

    CString shortDate = ReadNonEmpty(*this, IDS_KEY_SHORT_DATE, kDefaultDatePattern);
    shortDate.Remove('\'');
    if (IsMultiByteEnabled()) {
        const int at = shortDate.Find('(');
        if (at >= 0) {
            shortDate = shortDate.Left(at);
            shortDate.TrimRight(' ');
        }
    }
    locale.shortDatePattern = shortDate;
    CString longDate = ReadNonEmpty(*this, IDS_KEY_LONG_DATE, kDefaultDatePattern);
    longDate.Replace('\'', '"');
    locale.longDatePattern = longDate;

    m_locale = locale;
    m_bLocaleLoaded = TRUE;
}

void SplitDatePartTexts(const CString& value, CString (&parts)[6]) {
    if (value.IsEmpty() || value[0] == 'E') return;
    std::string rest(value);
    for (int i = 0; i < 5; ++i) {
        const size_t comma = rest.find(',');
        if (comma == std::string::npos) continue;
        parts[i] = CString(rest.substr(0, comma));
        rest.erase(0, comma + 1);
    }
    parts[5] = CString(rest);
}

void APref::LoadNlsDateNames() {
    if (!m_bLocaleLoaded) LoadLocaleDefaults();
    LOGFONT font{};
    GetDefaultLogFont(&font);
    const std::string key = "DATE_" + std::to_string(static_cast<int>(font.lfCharSet));
    char buffer[128];
    ReadProfileStringBuf("NLS INFO", key.c_str(), "E", buffer, sizeof buffer, GetProductIniPath());
    SplitDatePartTexts(CString(buffer), m_locale.partTexts);
}

const PrefLocaleSettings& APref::GetLocale() {
    if (!m_bLocaleLoaded) LoadLocaleDefaults();
    return m_locale;
}

void PrefLoadLocaleDefaults() { PrefCreate().LoadLocaleDefaults(); }

const PrefLocaleSettings& PrefGetLocale() { return PrefCreate().GetLocale(); }

char PrefGetDatePartLetter(int nIndex, int bLocalized, int bUpperCase) {
    const CString& letters = bLocalized ? PrefGetLocale().localizedLetters : CString(kBaseDatePartLetters);
    if (nIndex < 0 || nIndex >= 6 || nIndex >= letters.GetLength()) return 0;
    const unsigned char ch = static_cast<unsigned char>(letters[nIndex]);
    return static_cast<char>(bUpperCase ? std::toupper(ch) : ch);
}
