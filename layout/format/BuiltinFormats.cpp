#include "layout/format/BuiltinFormats.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/LocaleNumberPatterns.h"

#include <memory>
#include <vector>

namespace {

// The table: owned formats by index; an index never set holds null.
std::vector<std::unique_ptr<AtDataFormat>>& TheTable() {
    static std::vector<std::unique_ptr<AtDataFormat>> table;
    return table;
}

// «""» as the missing section: a missing value shows an empty text.
constexpr const char* kEmptyMissing = ";;;\"\"";

// The pattern of the General time entry: hours and minutes, AM/PM on the
// 12-hour clock.
CString GeneralTimePattern(const AtFormatLocale& locale) {
    CString pattern = "hh" + locale.timeSeparator + "mm";
    if (!locale.b24HourClock) pattern += "AM/PM";
    return pattern;
}

// Scale 0 or less, 1, 2, 3, 4, more than 4: offset 0 to 5.
int ScaleOffset(int nScale) {
    if (nScale <= 0) return 0;
    return nScale > 4 ? 5 : nScale;
}

// The number entry offset (0 to 6 from the first number entry) for a value
// of the database type code and scale: the exact numeric types by scale,
// the floating types the free form, every other type one decimal.
int NumberOffset(int nDatabaseType, int nScale) {
    switch (nDatabaseType) {
    case 4:
    case 5:
    case 6:
    case 11: return ScaleOffset(nScale);
    case 7:
    case 8: return 6;
    default: return 1;
    }
}

}  // namespace

void SetBuiltinFormat(int nIndex, int nKind, const CString& pattern) {
    if (nIndex < 0) return;
    auto& table = TheTable();
    if (static_cast<size_t>(nIndex) >= table.size()) table.resize(static_cast<size_t>(nIndex) + 1);
    table[static_cast<size_t>(nIndex)] = std::make_unique<AtDataFormat>(nKind, FALSE, pattern);
}

const AtDataFormat* GetBuiltinFormat(int nIndex) {
    const auto& table = TheTable();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= table.size()) return nullptr;
    return table[static_cast<size_t>(nIndex)].get();
}

void FreeBuiltinFormats() { TheTable().clear(); }

void InitBuiltinFormats() {
    SetBuiltinFormat(12, FORMAT_KIND_STRING, "*");
    SetBuiltinFormat(13, FORMAT_KIND_NUMBER, "0;-0;;\"\"");
    SetBuiltinFormat(14, FORMAT_KIND_NUMBER, "0.0;-0.0;;\"\"");
    SetBuiltinFormat(15, FORMAT_KIND_NUMBER, "0.00;-0.00;;\"\"");
    SetBuiltinFormat(16, FORMAT_KIND_NUMBER, "0.000;-0.000;;\"\"");
    SetBuiltinFormat(17, FORMAT_KIND_NUMBER, "0.0000;-0.0000;;\"\"");
    SetBuiltinFormat(18, FORMAT_KIND_NUMBER, "0.0000000000E+0;-0.0000000000E+0;;\"\"");
    SetBuiltinFormat(19, FORMAT_KIND_NUMBER, "");
    SetBuiltinFormat(20, FORMAT_KIND_DATE, CString("yyyy\\-mm\\-dd") + kEmptyMissing);
    SetBuiltinFormat(21, FORMAT_KIND_TIME, CString("hh\\:mm\\:ss.sss") + kEmptyMissing);
    SetBuiltinFormat(22, FORMAT_KIND_DATETIME, CString("yyyy\\-mm\\-dd hh\\:mm\\:ss.sss") + kEmptyMissing);
    // Five sections: the fifth is dropped, as it always was.
    SetBuiltinFormat(23, FORMAT_KIND_INTERVAL, "d hh\\:mm\\:ss.sss;-d hh\\:mm\\:ss.sss;;;\"\"");
    RebuildLocaleFormats();
}

void RebuildLocaleFormats() {
    const AtFormatLocale& locale = GetFormatLocale();
    SetBuiltinFormat(0, FORMAT_KIND_STRING, CString("*") + kEmptyMissing);
    SetBuiltinFormat(1, FORMAT_KIND_NUMBER, CString("0") + kEmptyMissing);
    SetBuiltinFormat(2, FORMAT_KIND_NUMBER, CString("0.0") + kEmptyMissing);
    SetBuiltinFormat(3, FORMAT_KIND_NUMBER, CString("0.00") + kEmptyMissing);
    SetBuiltinFormat(4, FORMAT_KIND_NUMBER, CString("0.000") + kEmptyMissing);
    SetBuiltinFormat(5, FORMAT_KIND_NUMBER, CString("0.0000") + kEmptyMissing);
    SetBuiltinFormat(6, FORMAT_KIND_NUMBER, CString("0.00000E+0") + kEmptyMissing);
    SetBuiltinFormat(7, FORMAT_KIND_NUMBER, "");
    SetBuiltinFormat(8, FORMAT_KIND_DATE, locale.shortDatePicture + kEmptyMissing);
    SetBuiltinFormat(9, FORMAT_KIND_TIME, GeneralTimePattern(locale) + kEmptyMissing);
    SetBuiltinFormat(10, FORMAT_KIND_DATETIME, locale.shortDatePicture + " " + GeneralTimePattern(locale) + kEmptyMissing);
    SetBuiltinFormat(11, FORMAT_KIND_INTERVAL,
                     "d hh" + locale.timeSeparator + "mm" + locale.timeSeparator + "ss.sss" + kEmptyMissing);
    SetBuiltinFormat(kBuiltinCurrency, FORMAT_KIND_NUMBER, BuildCurrencyPattern(FALSE));
}

int GetGeneralBuiltinIndex(int nKind, int nDatabaseType, int nScale) {
    switch (nKind) {
    case FORMAT_KIND_NUMBER: return kBuiltinGeneralFirst + 1 + NumberOffset(nDatabaseType, nScale);
    case FORMAT_KIND_DATE: return kBuiltinGeneralFirst + 8;
    case FORMAT_KIND_TIME: return kBuiltinGeneralFirst + 9;
    case FORMAT_KIND_DATETIME: return kBuiltinGeneralFirst + 10;
    case FORMAT_KIND_INTERVAL: return kBuiltinGeneralFirst + 11;
    default: return kBuiltinGeneralFirst;  // string and every other kind
    }
}

int GetSqlBuiltinIndex(int nKind, int nDatabaseType, int nScale) {
    // The SQL entries stand in the order of the General ones.
    return kBuiltinSqlFirst + GetGeneralBuiltinIndex(nKind, nDatabaseType, nScale) - kBuiltinGeneralFirst;
}

CString BuildCurrencyPattern(BOOL bLocalized) {
    const AtFormatLocale& locale = GetFormatLocale();
    const CString decimals = DecimalsPattern(locale, bLocalized, TRUE);
    const CString grouped = GroupedPattern(locale, bLocalized, decimals);
    const CString pad = CurrencyPad(locale);
    return CurrencyPositionForm(locale, grouped) + pad + ";" + NegativeCurrencyForm(locale, grouped) + ";" +
           CurrencyPositionForm(locale, decimals) + pad + ";";
}
