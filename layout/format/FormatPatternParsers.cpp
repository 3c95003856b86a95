/*
 * Turns the text of a display pattern into the tokens of a unit. SplitPatternSections cuts the
 * pattern into up to four texts, and ParseFormatSection picks the grammar for one of them by the
 * unit's kind. A grammar first tries the named formats, then walks a SectionCursor from left to
 * right and adds tokens for what it consumes. It ends with SetValid(TRUE) or, after an error, with
 * MarkInvalid and the section's whole text. Letters and separators of localized patterns come from
 * GetFormatLocale, so the same text can parse differently once those settings change.
 */
#include "layout/format/FormatPatternParsers.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/AtDataFormatUnit.h"
#include "layout/format/FormatLocale.h"

#include "Mbcs.h"
#include "NlsInfo.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

// The section text being parsed, one position at a time. Every step of a
// parser consumes at least one byte, so parsing ends with the text.
class SectionCursor {
public:
    // Holds a view and a pointer into the caller's text, not a copy: the CString must outlive the
    // cursor and stay unchanged while it is in use.
    explicit SectionCursor(const CString& text) : m_text(text.View()), m_z(text.GetString()) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    size_t Left() const { return m_text.size() - m_pos; }
    // The byte n places ahead; 0 beyond the end.
    char Peek(size_t n = 0) const { return m_pos + n < m_text.size() ? m_text[m_pos + n] : '\0'; }
    // An empty s never matches. With an empty locale separator the number parser would otherwise
    // take a match everywhere, skip zero bytes and loop forever.
    bool StartsWith(std::string_view s) const { return !s.empty() && m_text.substr(m_pos).starts_with(s); }
    // A skip past the end stops at the end, which keeps m_pos within the text and Left from
    // wrapping around.
    void Skip(size_t n) { m_pos = n > Left() ? m_text.size() : m_pos + n; }
    // The character (one UTF-8 sequence) at the position, consumed.
    CString TakeCharacter() {
        // _mbclen gets a pointer without the text's length, so a sequence cut short at the end
        // could claim more bytes than are left; the next line limits it.
        size_t n = _mbclen(m_z + m_pos);
        if (n > Left()) n = Left();
        const CString ch(m_text.substr(m_pos, n));
        m_pos += n;
        return ch;
    }
    // The length of the run of the letter (either case) at the position.
    size_t RunOf(char chLetter) const {
        // Ends at the end of the text at the latest, because Peek gives 0 there and IsLetter
        // rejects 0. Case may vary within a run: "Dd" counts as two.
        size_t n = 0;
        while (IsLetter(Peek(n), chLetter)) ++n;
        return n;
    }
    // A chLetter of 0 means that the locale has no such letter (see GetLocaleLetter) and matches
    // nothing, not even the 0 that Peek gives past the end.
    static bool IsLetter(char ch, char chLetter) {
        return chLetter != '\0' && ch != '\0' &&
               std::tolower(static_cast<unsigned char>(ch)) == std::tolower(static_cast<unsigned char>(chLetter));
    }

private:
    std::string_view m_text;
    const char* m_z;
    size_t m_pos = 0;
};

// The three differ in what NumberWriter writes where the number has no digit: "#" nothing, "0" a
// zero, "?" a blank.
bool IsPlaceholder(char ch) { return ch == '#' || ch == '0' || ch == '?'; }

// The quoted and escaped forms that every grammar shares. Answers false when
// the character at the cursor is neither; sets bError for an unterminated
// quote or a trailing backslash.
bool TakeQuotedOrEscaped(SectionCursor& cursor, AtDataFormatUnit& unit, bool& bError) {
    const char ch = cursor.Peek();
    if (ch == '"') {
        cursor.Skip(1);
        // A backslash inside quotes is an ordinary character, so a quoted run cannot contain a
        // double quote. QuotedRunEnd finds the end by the same rule, and the two must agree or
        // sections would split in the wrong place.
        std::string quoted;
        while (!cursor.AtEnd() && cursor.Peek() != '"') quoted += cursor.TakeCharacter().Str();
        if (cursor.AtEnd()) {
            // Errors also answer true: the caller's continue then reaches the loop condition,
            // which tests bError and stops.
            bError = true;
            return true;
        }
        cursor.Skip(1);
        unit.AddToken(FMT_TOKEN_QUOTED, CString(quoted));
        return true;
    }
    if (ch == '\\') {
        cursor.Skip(1);
        if (cursor.AtEnd()) {
            bError = true;
            return true;
        }
        unit.AddToken(FMT_TOKEN_ESCAPED, cursor.TakeCharacter());
        return true;
    }
    return false;
}

// In the positive section a whole text that names a named format is that
// format's single token. bCurrency: the Currency name counts too.
bool TakeNamedFormat(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text, bool bCurrency) {
    // Names count in the positive section alone. In a later number section the text "General" runs
    // through the grammar and becomes seven literals.
    if (unit.GetSectionIndex() != FORMAT_SECTION_POSITIVE || text.IsEmpty()) return false;
    WORD nCode = 0;
    if (text == GetGeneralFormatName(bLocalized))
        nCode = FMT_TOKEN_GENERAL;
    else if (text == GetSqlFormatName())
        nCode = FMT_TOKEN_SQL;
    else if (bCurrency && text == GetCurrencyFormatName(bLocalized))
        nCode = FMT_TOKEN_CURRENCY;
    else
        return false;
    unit.AddToken(nCode);
    unit.SetValid(TRUE);
    return true;
}

void AddLiteral(AtDataFormatUnit& unit, SectionCursor& cursor) { unit.AddToken(FMT_TOKEN_LITERAL, cursor.TakeCharacter()); }

// ---- numbers ----

void ParseNumberSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text) {
    // Example, not localized: "#,##0.00" gives optional, thousands, optional, optional, zero,
    // decimal, zero, zero, with grouping on and the counts 4, 2 and 0.
    if (TakeNamedFormat(unit, bLocalized, text, true)) return;
    const AtFormatLocale& locale = GetFormatLocale();
    const std::string decimal = bLocalized ? locale.decimalSeparator.Str() : std::string(".");
    const std::string thousands = bLocalized ? locale.thousandsSeparator.Str() : std::string(",");
    // Moves forward only, from integer to fraction or exponent and from fraction to exponent. It
    // is also the index into counts, so the order of the names matters.
    enum Phase { kInteger, kFraction, kExponent } phase = kInteger;
    int counts[3] = {0, 0, 0};
    int nPercentScale = 0;
    BOOL bGrouping = FALSE;
    bool bError = false;
    char chPrevious = '\0';  // the byte before the current character
    SectionCursor cursor(text);
    while (!cursor.AtEnd() && !bError) {
        const char ch = cursor.Peek();
        // Taken before chPrevious changes, so that the separator branches can see what came
        // before. After a quoted or escaped run it holds the opening quote or backslash: in "\#,#"
        // the comma does not follow a placeholder and stays a literal.
        const char chBefore = chPrevious;
        chPrevious = ch;
        if (TakeQuotedOrEscaped(cursor, unit, bError)) continue;
        if (IsPlaceholder(ch)) {
            ++counts[phase];
            unit.AddToken(ch == '#' ? FMT_TOKEN_DIGIT_OPTIONAL : ch == '0' ? FMT_TOKEN_DIGIT_ZERO : FMT_TOKEN_DIGIT_BLANK);
            cursor.Skip(1);
        } else if (ch == '%') {
            unit.AddToken(FMT_TOKEN_LITERAL, "%");
            // Two decimal places per percent sign, added to the exponent when the number is
            // written: 0.5 has the exponent -1, becomes 1 under "0%" and shows as "50%".
            nPercentScale += 2;
            cursor.Skip(1);
        } else if ((ch == 'E' || ch == 'e') && cursor.Left() >= 3) {
            // An exponent needs the letter, a sign and a placeholder, as in "E+0". With a sign but
            // no placeholder the two characters become one literal; with no sign the letter alone
            // does.
            const char chSign = cursor.Peek(1);
            if ((chSign == '+' || chSign == '-') && IsPlaceholder(cursor.Peek(2))) {
                const bool bUpper = ch == 'E';
                unit.AddToken(chSign == '+' ? (bUpper ? FMT_TOKEN_EXP_UPPER_PLUS : FMT_TOKEN_EXP_LOWER_PLUS)
                                            : (bUpper ? FMT_TOKEN_EXP_UPPER_MINUS : FMT_TOKEN_EXP_LOWER_MINUS));
                phase = kExponent;
                // Passes the letter and the sign but leaves the placeholder, which the next round
                // counts in the exponent phase.
                cursor.Skip(2);
            } else if (chSign == '+' || chSign == '-') {
                unit.AddToken(FMT_TOKEN_LITERAL, CString(std::string{ch, chSign}));
                cursor.Skip(2);
            } else {
                AddLiteral(unit, cursor);
            }
            chPrevious = '\0';
        } else if (ch == '_') {
            cursor.Skip(1);
            if (cursor.AtEnd()) {
                bError = true;
                break;
            }
            // The character after "_" is kept as the token's text; NumberWriter writes one blank
            // per byte of it, so "_)" leaves the room of a closing bracket.
            unit.AddToken(FMT_TOKEN_BLANK_WIDTH, cursor.TakeCharacter());
        } else if (cursor.StartsWith(thousands)) {
            // A separator between two placeholders turns grouping on for the whole section,
            // however many there are; NumberWriter places the separators by digit count. Anywhere
            // else it is plain text.
            if (IsPlaceholder(chBefore) && IsPlaceholder(cursor.Peek(thousands.size()))) {
                bGrouping = TRUE;
                unit.AddToken(FMT_TOKEN_THOUSANDS);
            } else {
                unit.AddToken(FMT_TOKEN_LITERAL, CString(thousands));
            }
            cursor.Skip(thousands.size());
        } else if (cursor.StartsWith(decimal)) {
            // The first separator with a placeholder on either side is the decimal point, so "0."
            // and ".00" both have one. In "0.0.0" the second is a literal, since the phase is
            // already kFraction.
            if (phase == kInteger && (IsPlaceholder(chBefore) || IsPlaceholder(cursor.Peek(decimal.size())))) {
                phase = kFraction;
                unit.AddToken(FMT_TOKEN_DECIMAL);
            } else {
                unit.AddToken(FMT_TOKEN_LITERAL, CString(decimal));
            }
            cursor.Skip(decimal.size());
        } else {
            AddLiteral(unit, cursor);
        }
    }
    if (bError) {
        unit.MarkInvalid(text);
        return;
    }
    unit.SetGrouping(bGrouping);
    // FormatNumberText rounds by these counts, so they must match the placeholder tokens added
    // above.
    unit.SetPlaceholders(counts[kInteger], counts[kFraction], counts[kExponent], nPercentScale);
    unit.SetValid(TRUE);
}

// ---- strings ----

void ParseStringSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text) {
    // The Currency name is not accepted here: "Currency" goes on to the grammar and fails at its
    // first letter.
    if (TakeNamedFormat(unit, bLocalized, text, false)) return;
    bool bError = false;
    int nRestTokens = 0;  // codes 0, 3 and 4: at most one per section
    SectionCursor cursor(text);
    while (!cursor.AtEnd() && !bError) {
        const char ch = cursor.Peek();
        if (TakeQuotedOrEscaped(cursor, unit, bError)) continue;
        if (ch != '\0' && std::string_view(" $()+-/:").find(ch) != std::string_view::npos) {
            AddLiteral(unit, cursor);
            continue;
        }
        WORD nCode = 0;
        size_t nLength = 1;
        switch (ch) {
        case '*': nCode = FMT_TOKEN_REST; break;
        case '@': nCode = FMT_TOKEN_NEXT_CHAR; break;
        case '|': nCode = FMT_TOKEN_SKIP_CHAR; break;
        case 'A':
            nCode = cursor.Peek(1) == '*' ? FMT_TOKEN_REST_UPPER : FMT_TOKEN_NEXT_UPPER;
            break;
        case 'a':
            nCode = cursor.Peek(1) == '*' ? FMT_TOKEN_REST_LOWER : FMT_TOKEN_NEXT_LOWER;
            break;
        // Other characters have to be quoted or escaped; the number grammar, by contrast, takes
        // them as literals.
        default: bError = true; continue;
        }
        // The star belongs to "A*" and "a*". Left in the text, it would be read again as a rest
        // token of its own and break the limit of one.
        if (nCode == FMT_TOKEN_REST_UPPER || nCode == FMT_TOKEN_REST_LOWER) nLength = 2;
        if (nCode == FMT_TOKEN_REST || nCode == FMT_TOKEN_REST_UPPER || nCode == FMT_TOKEN_REST_LOWER) {
            // "*A*" fails here: the star is the first rest token and "A*" the second.
            if (++nRestTokens > 1) {
                bError = true;
                continue;
            }
        }
        unit.AddToken(nCode);
        cursor.Skip(nLength);
    }
    if (bError) {
        unit.MarkInvalid(text);
        return;
    }
    unit.SetValid(TRUE);
}

// ---- dates and times ----

struct DateLetters {
    char year, month, day, hour, minute, second, era;
};

DateLetters LettersOf(BOOL bLocalized) {
    return DateLetters{GetLocaleLetter(LOCALE_LETTER_YEAR, bLocalized),   GetLocaleLetter(LOCALE_LETTER_MONTH, bLocalized),
                       GetLocaleLetter(LOCALE_LETTER_DAY, bLocalized),    GetLocaleLetter(LOCALE_LETTER_HOUR, bLocalized),
                       GetLocaleLetter(LOCALE_LETTER_MINUTE, bLocalized), GetLocaleLetter(LOCALE_LETTER_SECOND, bLocalized),
                       // the era letter is always the locale's
                       GetLocaleLetter(LOCALE_LETTER_ERA, TRUE)};
}

// Second letters at the cursor: two give 34, one 33; then one character and
// three second letters give that character as a literal and milliseconds.
// The character is one that reads back as itself: a quote, a backslash, a
// blank-width or skip mark would start a quoted or escaped run when the
// format's text is read again, so those take their usual meaning instead.
void TakeSeconds(SectionCursor& cursor, AtDataFormatUnit& unit, char chSecond) {
    // "ss.sss" gives SECOND2, the literal "." and MILLISECONDS. In "ss.ss" too few letters follow
    // the point, so ".ss" is left to the calling grammar.
    const bool bTwo = SectionCursor::IsLetter(cursor.Peek(1), chSecond);
    unit.AddToken(bTwo ? FMT_TOKEN_SECOND2 : FMT_TOKEN_SECOND);
    cursor.Skip(bTwo ? 2 : 1);
    const char chBetween = cursor.Peek();
    const bool bPlain = chBetween != '\0' && std::string_view("\"\\_|").find(chBetween) == std::string_view::npos;
    if (cursor.Left() >= 4 && bPlain && SectionCursor::IsLetter(cursor.Peek(1), chSecond) &&
        SectionCursor::IsLetter(cursor.Peek(2), chSecond) && SectionCursor::IsLetter(cursor.Peek(3), chSecond)) {
        unit.AddToken(FMT_TOKEN_LITERAL, CString(cursor.Peek(), 1));
        unit.AddToken(FMT_TOKEN_MILLISECONDS);
        cursor.Skip(4);
    }
}

// Hour letters at the cursor: two give 32, one 31.
void TakeHours(SectionCursor& cursor, AtDataFormatUnit& unit, char chHour) {
    const bool bTwo = SectionCursor::IsLetter(cursor.Peek(1), chHour);
    unit.AddToken(bTwo ? FMT_TOKEN_HOUR2 : FMT_TOKEN_HOUR);
    cursor.Skip(bTwo ? 2 : 1);
}

void ParseDateSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text) {
    // Cleared before the named formats are tried, so that a unit which returns early does not keep
    // an earlier setting.
    unit.SetTwelveHour(FALSE);
    if (TakeNamedFormat(unit, bLocalized, text, false)) return;
    const DateLetters letters = LettersOf(bLocalized);
    const BOOL bMultiByte = IsMultiByteEnabled();
    const CString& dateSeparator = GetFormatLocale().dateSeparator;
    // Decides between month and minute where both have the same letter. An hour clears it, and the
    // next "m" or "mm" is then minutes; that minute token, a day or a year sets it again. In
    // "m/d/yy h:mm" the first "m" is the month and "mm" the minutes. Seconds do not count: "mm:ss"
    // starts with a month.
    bool bMonthContext = true;
    bool bError = false;
    SectionCursor cursor(text);
    while (!cursor.AtEnd() && !bError) {
        const char ch = cursor.Peek();
        if (TakeQuotedOrEscaped(cursor, unit, bError)) continue;
        if (ch != '\0' && std::string_view(" ,-./:").find(ch) != std::string_view::npos) {
            AddLiteral(unit, cursor);
            continue;
        }
        if (cursor.StartsWith("AM/PM") || cursor.StartsWith("am/pm")) {
            unit.AddToken(FMT_TOKEN_AMPM);
            // The flag belongs to the whole unit and is read when a value is written, so it also
            // governs hours that stand before the marker, as in "h:mm AM/PM".
            unit.SetTwelveHour(TRUE);
            cursor.Skip(5);
            continue;
        }
        if (cursor.StartsWith("A/P") || cursor.StartsWith("a/p")) {
            unit.AddToken(FMT_TOKEN_AMPM);
            unit.SetTwelveHour(TRUE);
            cursor.Skip(3);
            continue;
        }
        if (SectionCursor::IsLetter(ch, letters.day)) {
            const size_t n = cursor.RunOf(letters.day);
            if (n > 4) {
                bError = true;
                continue;
            }
            // Runs of one to four letters map to day, two-digit day, short and long weekday name
            // by adding to the first code; these four codes must stay consecutive.
            unit.AddToken(static_cast<WORD>(FMT_TOKEN_DAY + n - 1));
            bMonthContext = true;
            cursor.Skip(n);
        } else if (SectionCursor::IsLetter(ch, letters.month)) {
            const size_t n = cursor.RunOf(letters.month);
            if (n == 3 || n == 4) {
                unit.AddToken(n == 3 ? FMT_TOKEN_MONTH_SHORT : FMT_TOKEN_MONTH_LONG);
            } else if (n == 1 || n == 2) {
                // Where the locale has separate letters, the month letter means a month even after
                // an hour, and minutes come from their own branch below. With a shared letter that
                // branch is not reached.
                if (!bMonthContext && SectionCursor::IsLetter(letters.month, letters.minute)) {
                    unit.AddToken(n == 1 ? FMT_TOKEN_MINUTE : FMT_TOKEN_MINUTE2);
                    bMonthContext = true;
                } else {
                    unit.AddToken(n == 1 ? FMT_TOKEN_MONTH : FMT_TOKEN_MONTH2);
                }
            } else {
                bError = true;
                continue;
            }
            cursor.Skip(n);
        } else if (SectionCursor::IsLetter(ch, letters.year)) {
            const size_t n = cursor.RunOf(letters.year);
            if (n == 1)
                unit.AddToken(FMT_TOKEN_YEAR_FULL);
            else if (n == 2)
                unit.AddToken(FMT_TOKEN_YEAR2);
            else if (n == 4)
                unit.AddToken(FMT_TOKEN_YEAR4);
            else {
                bError = true;
                continue;
            }
            bMonthContext = true;
            cursor.Skip(n);
        } else if (SectionCursor::IsLetter(ch, letters.hour)) {
            TakeHours(cursor, unit, letters.hour);
            bMonthContext = false;
        } else if (SectionCursor::IsLetter(ch, letters.second)) {
            TakeSeconds(cursor, unit, letters.second);
        } else if (SectionCursor::IsLetter(ch, letters.minute)) {
            const size_t n = cursor.RunOf(letters.minute);
            if (n > 2) {
                bError = true;
                continue;
            }
            unit.AddToken(n == 1 ? FMT_TOKEN_MINUTE : FMT_TOKEN_MINUTE2);
            cursor.Skip(n);
        } else if (!bMultiByte) {
            // Outside multi-byte mode unknown characters are errors; the branches below, the era
            // letter among them, need multi-byte mode.
            bError = true;
        } else if (!dateSeparator.IsEmpty() && ch == dateSeparator[0]) {
            AddLiteral(unit, cursor);
        } else if (SectionCursor::IsLetter(ch, letters.era)) {
            const size_t n = cursor.RunOf(letters.era);
            if (n > 2) {
                bError = true;
                continue;
            }
            unit.AddToken(n == 1 ? FMT_TOKEN_ERA : FMT_TOKEN_ERA2);
            cursor.Skip(n);
        } else {
            // A character of the language (a whole multi-byte sequence) or
            // any other one is shown as it stands.
            unit.AddToken(FMT_TOKEN_QUOTED, cursor.TakeCharacter());
        }
    }
    if (bError) {
        unit.MarkInvalid(text);
        return;
    }
    unit.SetValid(TRUE);
}

// ---- intervals ----

void ParseIntervalSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text) {
    if (TakeNamedFormat(unit, bLocalized, text, false)) return;
    // The month and year letters go unused here, so "m" means minutes without looking at what came
    // before.
    const DateLetters letters = LettersOf(bLocalized);
    bool bError = false;
    SectionCursor cursor(text);
    while (!cursor.AtEnd() && !bError) {
        const char ch = cursor.Peek();
        if (TakeQuotedOrEscaped(cursor, unit, bError)) continue;
        if (ch != '\0' && std::string_view(" ()+-./:").find(ch) != std::string_view::npos) {
            AddLiteral(unit, cursor);
        } else if (SectionCursor::IsLetter(ch, letters.day)) {
            if (SectionCursor::IsLetter(cursor.Peek(1), letters.day)) {
                bError = true;
                continue;
            }
            cursor.Skip(1);
            // "d.ddd": the days with the fraction of a day the old
            // patterns wrote; the fraction shows nothing.
            if (cursor.Left() >= 4 && SectionCursor::IsLetter(cursor.Peek(1), letters.day) &&
                SectionCursor::IsLetter(cursor.Peek(2), letters.day) &&
                SectionCursor::IsLetter(cursor.Peek(3), letters.day))
                cursor.Skip(4);
            unit.AddToken(FMT_TOKEN_DAY);
        } else if (SectionCursor::IsLetter(ch, letters.hour)) {
            TakeHours(cursor, unit, letters.hour);
        } else if (SectionCursor::IsLetter(ch, letters.minute)) {
            const bool bTwo = SectionCursor::IsLetter(cursor.Peek(1), letters.minute);
            unit.AddToken(bTwo ? FMT_TOKEN_MINUTE2 : FMT_TOKEN_MINUTE);
            cursor.Skip(bTwo ? 2 : 1);
        } else if (SectionCursor::IsLetter(ch, letters.second)) {
            TakeSeconds(cursor, unit, letters.second);
        } else {
            bError = true;
        }
    }
    if (bError) {
        unit.MarkInvalid(text);
        return;
    }
    unit.SetValid(TRUE);
}

}  // namespace

size_t QuotedRunEnd(std::string_view text, size_t nQuote) {
    const size_t close = text.find('"', nQuote + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

void SplitPatternSections(const CString& pattern, CString sections[4]) {
    // Sections the pattern does not reach stay empty. "0;-0" fills the first with "0" and the
    // second with "-0".
    for (int i = 0; i < 4; ++i) sections[i].Empty();
    const std::string_view text = pattern.View();
    int nSection = 0;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size() && nSection < 4) {
        const char ch = text[i];
        if (ch == '"') {
            // Jumps over the whole run, so a ";" inside quotes does not split.
            i = QuotedRunEnd(text, i);
        } else if (ch == '\\' || ch == '_' || ch == '|') {
            i += 2;  // the next byte goes with it; no byte of a UTF-8 sequence is ";"
        } else if (ch == ';') {
            sections[nSection++] = CString(text.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    // The last section has no ";" behind it. After a fourth ";" nSection is 4 and nothing more is
    // stored; a pattern that ends in ";" gives an empty section here.
    if (nSection < 4 && start <= text.size()) sections[nSection] = CString(text.substr(start));
    if (sections[0].IsEmpty())
        for (int k = 1; k < 4; ++k) sections[k].Empty();
}

void ParseFormatSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text) {
    // The three date and time kinds share one grammar, so a time pattern may hold date letters as
    // well. The parsers append their tokens to the unit and do not clear it.
    switch (unit.GetKind()) {
    case FORMAT_KIND_NUMBER: ParseNumberSection(unit, bLocalized, text); break;
    case FORMAT_KIND_DATE:
    case FORMAT_KIND_TIME:
    case FORMAT_KIND_DATETIME: ParseDateSection(unit, bLocalized, text); break;
    case FORMAT_KIND_INTERVAL: ParseIntervalSection(unit, bLocalized, text); break;
    default: ParseStringSection(unit, bLocalized, text); break;
    }
}
