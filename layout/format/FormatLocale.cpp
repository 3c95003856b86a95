#include "layout/format/FormatLocale.h"

#include "NlsInfo.h"
#include "ResourceTextOr.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

struct LoadedLocale {
    bool loaded = false;
    AtFormatLocale settings;
};

LoadedLocale& TheLocale() {
    static LoadedLocale locale;
    return locale;
}

// A text setting; the default when the key is absent or empty (an empty
// separator or picture would make every pattern built from it useless).
CString ReadIntlText(UINT nKey, const char* lpszDefault) {
    const CString text = PrefReadNumbered(IDS_SECTION_INTERNATIONAL, nKey, lpszDefault);
    return text.IsEmpty() ? CString(lpszDefault) : text;
}

// A number setting; the default when the text is not a number in range.
int ReadIntlNumber(UINT nKey, int nDefault, int nMin, int nMax) {
    const CString text = ReadIntlText(nKey, "");
    if (text.IsEmpty()) return nDefault;
    char* end = nullptr;
    const long n = std::strtol(text.GetString(), &end, 10);
    if (end == text.GetString() || *end != '\0' || n < nMin || n > nMax) return nDefault;
    return static_cast<int>(n);
}

// The short date picture as the formats take it: single quotes removed and,
// in multi-byte mode, cut before the first "(" with the blanks before it.
CString CleanShortDatePicture(CString picture, BOOL bMultiByte) {
    picture.Remove('\'');
    if (bMultiByte) {
        const int at = picture.Find('(');
        if (at >= 0) picture = picture.Left(at);
        picture.TrimRight(' ');
    }
    return picture;
}

// The letters of the language: the first text of the letter table whose
// code is the language, else the default letters. A text with fewer than
// six letters is not used.
CString LettersForLanguage(const CString& language) {
    for (UINT nId = IDS_DATE_LETTERS_FIRST; nId <= IDS_DATE_LETTERS_LAST; ++nId) {
        const CString entry = ZelLoadTextOr(nId, "");
        const int comma = entry.Find(',');
        if (comma <= 0 || entry.Left(comma).CompareNoCase(language) != 0) continue;
        const CString letters = entry.Mid(comma + 1);
        if (letters.GetLength() >= 6) return letters;
    }
    return CString(kDefaultDateLetters);
}

// "DATE_<character set>" of the national-language section: six texts
// separated by commas; missing ones keep their defaults.
void ReadDateParts(AtFormatLocale& locale) {
    LOGFONT font{};
    GetDefaultLogFont(&font);
    const std::string key = "DATE_" + std::to_string(static_cast<int>(font.lfCharSet));
    CString text;
    PrefReadProfileString(text, "NLS INFO", key.c_str(), "", ZelGetProductIniPath().c_str());
    if (text.IsEmpty()) return;
    const std::string_view all = text.View();
    size_t start = 0;
    for (CString& part : locale.dateParts) {
        if (start > all.size()) break;
        const size_t comma = all.find(',', start);
        const size_t end = comma == std::string_view::npos ? all.size() : comma;
        part = CString(all.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

AtFormatLocale ReadFormatLocale() {
    AtFormatLocale locale;
    const BOOL bMultiByte = IsMultiByteEnabled();
    locale.amText = ReadIntlText(IDS_KEY_AM_TEXT, "AM");
    locale.pmText = ReadIntlText(IDS_KEY_PM_TEXT, "PM");
    locale.currencySymbol = ReadIntlText(IDS_KEY_CURRENCY_SYMBOL, "$");
    locale.nCurrencyPosition = ReadIntlNumber(IDS_KEY_CURRENCY_POSITION, 0, 0, 3);
    locale.nDecimalDigits = ReadIntlNumber(IDS_KEY_DECIMAL_DIGITS, 2, 0, 9);
    locale.nNegativeCurrency = ReadIntlNumber(IDS_KEY_NEGATIVE_CURRENCY, 0, 0, 10);
    locale.decimalSeparator = PrefGetDecimalSeparator();
    // Where the number locale's decimal separator is the comma, the comma
    // cannot also group thousands.
    locale.thousandsSeparator =
        ReadIntlText(IDS_KEY_THOUSANDS_SEPARATOR, locale.decimalSeparator == "," ? "." : ",");
    locale.nDateOrder = ReadIntlNumber(IDS_KEY_DATE_ORDER, 0, 0, 2);
    locale.dateSeparator = ReadIntlText(IDS_KEY_DATE_SEPARATOR, "-");
    locale.timeSeparator = ReadIntlText(IDS_KEY_TIME_SEPARATOR, ":");
    locale.b24HourClock = ReadIntlNumber(IDS_KEY_24_HOUR_CLOCK, 1, 0, 1) != 0;
    locale.shortDatePicture = CleanShortDatePicture(ReadIntlText(IDS_KEY_SHORT_DATE, "mm/dd/yy"), bMultiByte);
    CString longDate = ReadIntlText(IDS_KEY_LONG_DATE, "mm/dd/yy");
    longDate.Replace('\'', '"');
    locale.longDatePicture = longDate;
    locale.letters = LettersForLanguage(ReadIntlText(IDS_KEY_LANGUAGE, "ENU"));
    if (bMultiByte) ReadDateParts(locale);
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
    locale.settings = settings;
    locale.loaded = true;
}

char GetLocaleLetter(int nIndex, BOOL bLocalized, BOOL bUpperCase) {
    const CString& letters = bLocalized ? GetFormatLocale().letters : CString(kDefaultDateLetters);
    if (nIndex < 0 || nIndex >= letters.GetLength()) return 0;
    const char ch = letters[nIndex];
    const unsigned char uch = static_cast<unsigned char>(ch);
    return static_cast<char>(bUpperCase ? std::toupper(uch) : std::tolower(uch));
}
