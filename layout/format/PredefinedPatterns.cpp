/*
 * Builds the lists of ready-made patterns offered for a value kind and a format section, written
 * with the locale's own letters and separators. BuildPredefinedPatterns picks a list builder by
 * section, the builder picks its entries by kind, and FillPatternCombo puts the result into a
 * combo box. Entries come from compact templates run through Expand, from resource texts filled by
 * LetterTemplate, and from the locale's date pictures run through LocalizeDateLetters. No list is
 * kept here: each call builds it anew from the current locale settings.
 */
#include "layout/format/PredefinedPatterns.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatPatternParsers.h"
#include "layout/format/LocaleNumberPatterns.h"

#include "CollLists.h"
#include "NlsInfo.h"
#include "ResourceTextOr.h"
#include "TextUtils.h"
#include "ZelTextIds.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

using PatternList = std::vector<CString>;

// Expands a compact template of a pattern in the user's form:
//   y m d h n s g  the localized year, month, day, hour, minute, second and
//                  era letters (n is the minute letter);
//   Y M D H N S    the multi-byte date-part texts after year ... second;
//   ~ the date separator, T the time separator, ^ the decimal separator;
// every other character stands for itself.
CString Expand(std::string_view pattern) {
    // Quotes and backslashes get no special treatment, so the code letters are replaced inside
    // quoted text as well; ZeroList relies on this. Literal text holding one of the code letters
    // has to be joined on after the call.
    const AtFormatLocale& locale = GetFormatLocale();
    std::string out;
    for (const char ch : pattern) {
        int nLetter = -1;
        int nPart = -1;
        switch (ch) {
        case 'y': nLetter = LOCALE_LETTER_YEAR; break;
        case 'm': nLetter = LOCALE_LETTER_MONTH; break;
        case 'd': nLetter = LOCALE_LETTER_DAY; break;
        case 'h': nLetter = LOCALE_LETTER_HOUR; break;
        case 'n': nLetter = LOCALE_LETTER_MINUTE; break;
        case 's': nLetter = LOCALE_LETTER_SECOND; break;
        case 'g': nLetter = LOCALE_LETTER_ERA; break;
        case 'Y': nPart = 0; break;
        case 'M': nPart = 1; break;
        case 'D': nPart = 2; break;
        case 'H': nPart = 3; break;
        case 'N': nPart = 4; break;
        case 'S': nPart = 5; break;
        case '~': out += locale.dateSeparator.Str(); continue;
        case 'T': out += locale.timeSeparator.Str(); continue;
        case '^': out += locale.decimalSeparator.Str(); continue;
        // Separators and literals are finished here; only letter and date-part codes leave the
        // switch and reach the code below.
        default: out.push_back(ch); continue;
        }
        if (nPart >= 0) {
            out += locale.dateParts[nPart].Str();
        } else {
            const char chLetter = GetLocaleLetter(nLetter, TRUE);
            // A letter the locale lacks (0) is dropped, where LocalizeDateLetters would keep the
            // original character.
            if (chLetter != 0) out.push_back(chLetter);
        }
    }
    return CString(out);
}

// " am/pm" on the 12-hour clock.
CString ClockSuffix() { return GetFormatLocale().b24HourClock ? CString() : CString(" am/pm"); }

// The text of the string with the six localized letters as its inserts.
CString LetterTemplate(UINT nId) {
    CStringList inserts;
    // The loop runs over the constants themselves, so their order decides which insert of the
    // resource text each letter fills. The era letter is not among them.
    for (int i = LOCALE_LETTER_YEAR; i <= LOCALE_LETTER_SECOND; ++i)
        inserts.AddTail(CString(GetLocaleLetter(i, TRUE), 1));
    CString text;
    FormatStrings(text, nId, inserts);
    return text;
}

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

// ---- numbers ----

// Adds an entry of the number list: the plain pattern, then the same padded
// to line up with amounts in parentheses; in the negative section "-" before
// the plain one and the padded one in parentheses.
void AddPlainAndPadded(PatternList& list, const CString& pattern, BOOL bNegative) {
    // For "0" the positive section gets "0" and "0_)", the negative section "-0" and "(0)".
    list.push_back(bNegative ? "-" + pattern : pattern);
    list.push_back(bNegative ? "(" + pattern + ")" : pattern + "_)");
}

void AddNumberList(PatternList& list, BOOL bNegative) {
    const AtFormatLocale& locale = GetFormatLocale();
    if (!bNegative) list.push_back(GetCurrencyFormatName(TRUE));
    const CString decimals = DecimalsPattern(locale, TRUE, TRUE);
    // Two currency amounts, without and with decimals. With "$" in front and negative form 0, the
    // first gives "$#,##0_)" in the positive list and "($#,##0)" in the negative one, so the
    // digits line up.
    for (const CString& amount : {GroupedPattern(locale, TRUE, "0"), GroupedPattern(locale, TRUE, decimals)}) {
        list.push_back(bNegative ? NegativeCurrencyForm(locale, amount)
                                 : CurrencyPositionForm(locale, amount) + CurrencyPad(locale));
    }
    AddPlainAndPadded(list, "0", bNegative);
    AddPlainAndPadded(list, GroupedPattern(locale, TRUE, "0"), bNegative);
    AddPlainAndPadded(list, decimals, bNegative);
    AddPlainAndPadded(list, GroupedPattern(locale, TRUE, decimals), bNegative);
    list.push_back(Expand("0^00E+00"));
    const CString prefix = bNegative ? CString("-") : CString();
    list.push_back(prefix + "0%");
    list.push_back(prefix + Expand("0^00%"));
}

// ---- strings, dates and times ----

void AddStringList(PatternList& list) {
    for (const char* lpsz : {"Aa*", "A*", "a*", "*"}) list.push_back(lpsz);
}

void AddDateList(PatternList& list) {
    const AtFormatLocale& locale = GetFormatLocale();
    // System pictures may write the month as "M"; lowering the localized result gives the same
    // letter case as the expanded templates.
    list.push_back(Lower(LocalizeDateLetters(locale.shortDatePicture)));
    // The order setting is 0 for month first, 1 for day first and 2 for year first. Another value
    // simply adds no entry.
    switch (locale.nDateOrder) {
    case 0: list.push_back(Expand("mmm~dd~yy")); break;
    case 1: list.push_back(Expand("dd~mmm~yy")); break;
    case 2: list.push_back(Expand("yy~mmm~dd")); break;
    default: break;
    }
    list.push_back(Expand("mmm-yy"));
    list.push_back(Expand("dd-mmm"));
    if (IsMultiByteEnabled()) {
        for (const char* lpsz : {"yyyyYmmMddD", "yyYmmMddD", "mmMddD", "yyYmmM", "yyyyYmmM", "yyyyYmMdD", "yyYmMdD",
                                 "mMdD", "yyYmM", "yyyyYmM", "gg yyYmmMddD dddd", "gg yyYmmMddD", "g yyYmmMddD",
                                 "gg yy.mm.dd", "g yy.mm.dd"})
            list.push_back(Expand(lpsz));
    }
    list.push_back(Lower(LocalizeDateLetters(locale.longDatePicture)));
}

void AddTimeList(PatternList& list) {
    // The suffix is joined on after Expand, which would take the "m" of "am/pm" for the month
    // code.
    const CString p = ClockSuffix();
    list.push_back(Expand("hhTnn") + p);
    list.push_back(Expand("hhTnnTss") + p);
    // The second letter serves twice: "ss" before the decimal separator and "sss" after it for the
    // fraction. With ":" and "." and the letters h, n and s this gives "hh:nn:ss.sss".
    list.push_back(Expand("hhTnnTss^sss") + p);
    if (IsMultiByteEnabled()) {
        list.push_back(Expand("hHnnNssS") + p);
        list.push_back(Expand("hHnnN") + p);
    }
}

void AddDateTimeList(PatternList& list) {
    const AtFormatLocale& locale = GetFormatLocale();
    const CString shortDate = Lower(LocalizeDateLetters(locale.shortDatePicture));
    // The two leading blanks separate the time from whichever date pattern it is appended to.
    const CString clock = Expand("  hhTnn");
    const CString p = ClockSuffix();
    // Kept apart from the clock so that the am/pm suffix can follow either the minutes or the
    // seconds.
    const CString seconds = Expand("Tss");
    list.push_back(shortDate + clock + p);
    list.push_back(shortDate + clock + seconds + p);
    list.push_back(Expand("dd-mmm"));
    if (IsMultiByteEnabled()) {
        for (const char* lpsz : {"yyyyYmmMddD", "yyYmmMddD", "mmMddD", "yyYmmM", "gg yyYmmMddD dddd", "gg yyYmmMddD",
                                 "g yyYmmMddD", "gg yy.mm.dd", "g yy.mm.dd"})
            list.push_back(Expand(lpsz) + clock + seconds + p);
    }
    const CString iso = LetterTemplate(IDS_FORMAT_DATETIME_ISO);
    list.push_back(iso);
    list.push_back(iso + clock);
    list.push_back(LetterTemplate(IDS_FORMAT_DATETIME_YEAR_MONTH));
    list.push_back(LetterTemplate(IDS_FORMAT_DATETIME_MONTH_DAY));
    list.push_back(LetterTemplate(IDS_FORMAT_DATETIME_SLASHED) + clock + seconds);
}

void AddIntervalList(PatternList& list, BOOL bNegative) {
    const CString prefix = bNegative ? CString("-") : CString();
    // Shared stem of three entries, which add nothing, seconds, or seconds with a fraction. The
    // sign is already in it, so those entries must not add the prefix again.
    const CString minutes = prefix + Expand("d hhTnn");
    list.push_back(prefix + Expand("d"));
    list.push_back(prefix + LetterTemplate(IDS_FORMAT_INTERVAL_DAYS_HOURS));
    list.push_back(minutes);
    list.push_back(minutes + Expand("Tss"));
    list.push_back(minutes + Expand("Tss^sss"));
    list.push_back(prefix + LetterTemplate(IDS_FORMAT_INTERVAL_HOURS_MINUTES));
    list.push_back(prefix + LetterTemplate(IDS_FORMAT_INTERVAL_FULL));
}

// ---- sections ----

PatternList PositiveList(int nKind) {
    // The General name comes first for each kind, and is the only entry for a kind the switch does
    // not know.
    PatternList list{GetGeneralFormatName(TRUE)};
    switch (nKind) {
    case FORMAT_KIND_NUMBER: AddNumberList(list, FALSE); break;
    case FORMAT_KIND_STRING: AddStringList(list); break;
    case FORMAT_KIND_DATE: AddDateList(list); break;
    case FORMAT_KIND_TIME: AddTimeList(list); break;
    case FORMAT_KIND_DATETIME: AddDateTimeList(list); break;
    case FORMAT_KIND_INTERVAL: AddIntervalList(list, FALSE); break;
    default: break;
    }
    return list;
}

PatternList NegativeList(int nKind) {
    // Only numbers and intervals have a negative section; the other kinds get an empty list.
    PatternList list;
    if (nKind == FORMAT_KIND_NUMBER) AddNumberList(list, TRUE);
    if (nKind == FORMAT_KIND_INTERVAL) AddIntervalList(list, TRUE);
    return list;
}

PatternList ZeroList(int nKind) {
    const AtFormatLocale& locale = GetFormatLocale();
    // The quotes make the zeros literal text instead of digit placeholders. With two decimal
    // digits and "." the second entry is "0.00" in quotes.
    if (nKind == FORMAT_KIND_NUMBER) return {CString("\"0\""), "\"" + DecimalsPattern(locale, TRUE, TRUE) + "\""};
    if (nKind == FORMAT_KIND_INTERVAL)
        return {Expand("\"00T00T00\""), ZelLoadTextOr(IDS_FORMAT_ZERO_INTERVAL, "\"0 00:00:00\""),
                Expand("\"0 00T00T00^000\"")};
    return {};
}

PatternList MissingList(int nKind) {
    PatternList list;
    for (UINT nId : {IDS_FORMAT_MISSING_EMPTY, IDS_FORMAT_MISSING_DASH, IDS_FORMAT_MISSING_NULL})
        list.push_back(ZelLoadTextOr(nId, "\"\""));
    // The same two kinds that have a zero section are also offered a zero for a missing value.
    if (nKind == FORMAT_KIND_NUMBER || nKind == FORMAT_KIND_INTERVAL)
        list.push_back(ZelLoadTextOr(IDS_FORMAT_MISSING_ZERO, "\"0\""));
    return list;
}

// Matches the markers in all capitals or all small letters only; "Am/Pm" is not recognized. The
// index must not exceed the text length, or substr throws.
bool IsAmPmAt(std::string_view text, size_t i) {
    const std::string_view rest = text.substr(i);
    return rest.starts_with("AM/PM") || rest.starts_with("am/pm") || rest.starts_with("A/P") ||
           rest.starts_with("a/p");
}

}  // namespace

std::vector<CString> BuildPredefinedPatterns(int nKind, int nSection) {
    switch (nSection) {
    case FORMAT_SECTION_POSITIVE: return PositiveList(nKind);
    case FORMAT_SECTION_NEGATIVE: return NegativeList(nKind);
    case FORMAT_SECTION_ZERO: return ZeroList(nKind);
    case FORMAT_SECTION_MISSING: return MissingList(nKind);
    default: return {};
    }
}

void FillPatternCombo(IPatternCombo& combo, int nKind, int nSection) {
    // An unknown section leaves the combo box as it was, entries included.
    if (nSection < FORMAT_SECTION_POSITIVE || nSection >= FORMAT_SECTION_COUNT) return;
    const std::vector<CString> list = BuildPredefinedPatterns(nKind, nSection);
    // Read before the reset and written back after the refill, so that what the user has typed
    // survives a change of list.
    const CString edit = combo.GetEditText();
    combo.ResetContent();
    for (const CString& pattern : list) combo.AddString(pattern);
    combo.SetEditText(edit);
}

// Walks the text once, copying quoted runs, escaped characters and am/pm markers unchanged and
// replacing only date letters outside them. With t, m and j as day, month and year letters,
// "dd.MM.yyyy" becomes "tt.mm.jjjj". Hour, minute and second letters stay as they are.
CString LocalizeDateLetters(const CString& text) {
    const std::string_view in = text.View();
    const BOOL bMultiByte = IsMultiByteEnabled();
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const char ch = in[i];
        if (ch == '"') {
            const size_t end = QuotedRunEnd(in, i);
            out.append(in.substr(i, end - i));
            i = end;
            continue;
        }
        if (ch == '\\') {
            // Takes the backslash with the character it escapes. At the end of the text substr
            // yields the backslash alone, and the step past the end stops the loop.
            out.append(in.substr(i, 2));
            i += 2;
            continue;
        }
        // Has to come before the letter replacement, or the "m" of "am/pm" would turn into the
        // month letter.
        if (IsAmPmAt(in, i)) {
            const size_t n = in.substr(i).starts_with("A/P") || in.substr(i).starts_with("a/p") ? 3 : 5;
            out.append(in.substr(i, n));
            i += n;
            continue;
        }
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values. The lowered copy serves only the comparison; an unmatched character goes out in
        // its own case.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        char replacement = 0;
        if (lower == kDefaultDateLetters[LOCALE_LETTER_DAY])
            replacement = GetLocaleLetter(LOCALE_LETTER_DAY, TRUE);
        else if (lower == kDefaultDateLetters[LOCALE_LETTER_MONTH])
            replacement = GetLocaleLetter(LOCALE_LETTER_MONTH, TRUE);
        else if (lower == kDefaultDateLetters[LOCALE_LETTER_YEAR])
            replacement = GetLocaleLetter(LOCALE_LETTER_YEAR, TRUE);
        else if (bMultiByte && lower == 'g')
            replacement = GetLocaleLetter(LOCALE_LETTER_ERA, TRUE);
        // A replacement of 0 means no date letter matched or the locale has none for it; the
        // character is then kept.
        out.push_back(replacement != 0 ? replacement : ch);
        ++i;
    }
    return CString(out);
}
