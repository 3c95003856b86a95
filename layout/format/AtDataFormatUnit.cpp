/*
 * Keeps one section of a display pattern as two arrays, token codes and the texts that some of the
 * codes own, and turns them back into pattern text, archive data or a memory size. SetText empties
 * the unit and passes it to ParseFormatSection; AddToken, MarkInvalid and the setters are there
 * for the parsers to fill it. No index links the arrays: the first text code owns the first text,
 * the second the second, and so on. Code that changes one array must therefore keep the other in
 * step, and a reader has to walk both from the start.
 */
#include "layout/format/AtDataFormatUnit.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/FormatArchive.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatPatternParsers.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "Mbcs.h"

#include <string>

// Reading an archive creates the object through the default constructor and then calls Serialize.
// The schema number is 0; Serialize tells the older layout apart by the build number of the report
// instead.
IMPLEMENT_SERIAL(AtDataFormatUnit, ZelObject, 0)

BOOL IsTextToken(WORD nCode) {
    // A code added here must also take its text in GetPatternText. Otherwise the text tokens after
    // it would be written with the text of an earlier token.
    return nCode == FMT_TOKEN_LITERAL || nCode == FMT_TOKEN_QUOTED || nCode == FMT_TOKEN_ESCAPED ||
           nCode == FMT_TOKEN_BLANK_WIDTH;
}

AtDataFormatUnit::AtDataFormatUnit() = default;

AtDataFormatUnit::AtDataFormatUnit(int nSection) : m_nSection(nSection) {}

// The initializer copies the base part, because operator= copies only the members of this class.
// Both arrays already exist, empty, when the body assigns to them.
AtDataFormatUnit::AtDataFormatUnit(const AtDataFormatUnit& other) : ZelObject(other) { *this = other; }

AtDataFormatUnit& AtDataFormatUnit::operator=(const AtDataFormatUnit& other) {
    // Without this test a self-assignment would lose all tokens, since RemoveAll would empty the
    // same arrays that the loops then read.
    if (this == &other) return *this;
    // The members are copied one by one, so a new field needs its own line here, and also in Clear
    // and Serialize if it is reset or stored.
    m_nKind = other.m_nKind;
    m_nSection = other.m_nSection;
    m_codes.RemoveAll();
    for (INT_PTR i = 0; i < other.m_codes.GetSize(); ++i) m_codes.Add(other.m_codes[i]);
    m_texts.RemoveAll();
    for (INT_PTR i = 0; i < other.m_texts.GetSize(); ++i) m_texts.Add(other.m_texts[i]);
    m_bGrouping = other.m_bGrouping;
    m_bValid = other.m_bValid;
    m_nIntegerPlaceholders = other.m_nIntegerPlaceholders;
    m_nFractionPlaceholders = other.m_nFractionPlaceholders;
    m_nExponentPlaceholders = other.m_nExponentPlaceholders;
    m_nPercentScale = other.m_nPercentScale;
    m_bTwelveHour = other.m_bTwelveHour;
    return *this;
}

AtDataFormatUnit::~AtDataFormatUnit() = default;

void AtDataFormatUnit::Clear() {
    m_codes.RemoveAll();
    m_texts.RemoveAll();
    m_bGrouping = FALSE;
    m_bValid = FALSE;
    m_nIntegerPlaceholders = 0;
    m_nFractionPlaceholders = 0;
    m_nExponentPlaceholders = 0;
    m_nPercentScale = 0;
    m_bTwelveHour = FALSE;
}

void AtDataFormatUnit::SetText(int nKind, BOOL bLocalized, const CString& text) {
    // ParseFormatSection gets no kind argument, so the kind must be in the unit before the call.
    // Clear leaves it alone.
    m_nKind = nKind;
    // The text must not be a reference to an entry of m_texts, because the entries are dropped
    // here, before the text is parsed.
    Clear();
    ParseFormatSection(*this, bLocalized, text);
}

void AtDataFormatUnit::AddToken(WORD nCode, const CString& text) {
    if (IsTextToken(nCode)) {
        if (text.IsEmpty() && nCode != FMT_TOKEN_QUOTED) return;
        const INT_PTR nLast = m_codes.GetSize() - 1;
        // Adding the literal "a" and then the literal "b" leaves one code with the text "ab". When
        // the last code is a text code, its text is the last entry of m_texts, so no search is
        // needed. The test for an empty m_texts keeps the index from becoming -1 when codes were
        // read from an archive without their texts.
        if (nLast >= 0 && m_codes[nLast] == nCode && !m_texts.IsEmpty()) {
            m_texts[m_texts.GetSize() - 1] += text;
            return;
        }
        m_codes.Add(nCode);
        m_texts.Add(text);
        return;
    }
    // A text passed with any other code is dropped, so that m_texts has entries for text tokens
    // only.
    m_codes.Add(nCode);
}

// GetPatternText gives the whole text back unchanged, because a literal is written without quotes
// or backslashes.
void AtDataFormatUnit::MarkInvalid(const CString& wholeText) {
    Clear();
    // An empty text has nothing to keep (a literal token carries text).
    AddToken(FMT_TOKEN_LITERAL, wholeText);
    m_bValid = FALSE;
}

void AtDataFormatUnit::SetPlaceholders(int nInteger, int nFraction, int nExponent, int nPercentScale) {
    m_nIntegerPlaceholders = nInteger;
    m_nFractionPlaceholders = nFraction;
    m_nExponentPlaceholders = nExponent;
    m_nPercentScale = nPercentScale;
}

namespace {

// Each character of the text preceded by the prefix (a character is one
// UTF-8 sequence).
void AppendEachCharacterAfter(std::string& out, const CString& text, char chPrefix) {
    const char* p = text.GetString();
    const char* end = p + text.GetLength();
    while (p < end) {
        // The length covers all bytes of one character, so the prefix never lands inside a
        // sequence: with '_' the two bytes of "é" become the three bytes of "_é". A sequence cut
        // short at the end of the text is limited to the bytes that are left.
        size_t n = _mbclen(p);
        if (n > static_cast<size_t>(end - p)) n = static_cast<size_t>(end - p);
        out.push_back(chPrefix);
        out.append(p, n);
        p += n;
    }
}

void AppendLetter(std::string& out, int nLetter, BOOL bLocalized, int nTimes) {
    const char ch = GetLocaleLetter(nLetter, bLocalized);
    // A locale without this letter adds nothing; appending the 0 would put null bytes into the
    // pattern.
    if (ch == 0) return;
    out.append(static_cast<size_t>(nTimes), ch);
}

}  // namespace

CString AtDataFormatUnit::GetPatternText(BOOL bLocalized) const {
    const AtFormatLocale& locale = GetFormatLocale();
    std::string out;
    INT_PTR nText = 0;
    // Moves on by one entry for each text token. If an archive held more text codes than texts,
    // the surplus tokens get an empty text instead of a read past the array.
    auto nextText = [&]() -> CString { return nText < m_texts.GetSize() ? m_texts[nText++] : CString(); };
    for (INT_PTR i = 0; i < m_codes.GetSize(); ++i) {
        switch (m_codes[i]) {
        case FMT_TOKEN_REST: out += "*"; break;
        case FMT_TOKEN_NEXT_CHAR: out += "@"; break;
        case FMT_TOKEN_NEXT_LOWER: out += "a"; break;
        case FMT_TOKEN_REST_LOWER: out += "a*"; break;
        case FMT_TOKEN_REST_UPPER: out += "A*"; break;
        case FMT_TOKEN_NEXT_UPPER: out += "A"; break;
        case FMT_TOKEN_SKIP_CHAR: out += "|"; break;
        case FMT_TOKEN_LITERAL: out += nextText().Str(); break;
        case FMT_TOKEN_QUOTED: out += "\"" + nextText().Str() + "\""; break;
        // AddToken may have joined several escaped characters into one text, so each gets its own
        // backslash again: "-:" is written as "\-\:".
        case FMT_TOKEN_ESCAPED: AppendEachCharacterAfter(out, nextText(), '\\'); break;
        case FMT_TOKEN_BLANK_WIDTH: AppendEachCharacterAfter(out, nextText(), '_'); break;
        case FMT_TOKEN_THOUSANDS_CHAR:
        // Both grouping codes have the same text form, so a stored code 10 does not survive
        // writing the pattern and parsing it again.
        case FMT_TOKEN_THOUSANDS: out += bLocalized ? locale.thousandsSeparator.Str() : std::string(","); break;
        case FMT_TOKEN_DECIMAL: out += bLocalized ? locale.decimalSeparator.Str() : std::string("."); break;
        case FMT_TOKEN_EXP_UPPER_PLUS: out += "E+"; break;
        case FMT_TOKEN_EXP_LOWER_PLUS: out += "e+"; break;
        case FMT_TOKEN_EXP_UPPER_MINUS: out += "E-"; break;
        case FMT_TOKEN_EXP_LOWER_MINUS: out += "e-"; break;
        case FMT_TOKEN_DIGIT_OPTIONAL: out += "#"; break;
        case FMT_TOKEN_DIGIT_BLANK: out += "?"; break;
        case FMT_TOKEN_DIGIT_ZERO: out += "0"; break;
        // The repeat count tells the forms of one letter apart: with the letter d, "d" and "dd"
        // are the day of the month, "ddd" and "dddd" the weekday names.
        case FMT_TOKEN_DAY: AppendLetter(out, LOCALE_LETTER_DAY, bLocalized, 1); break;
        case FMT_TOKEN_DAY2: AppendLetter(out, LOCALE_LETTER_DAY, bLocalized, 2); break;
        case FMT_TOKEN_WEEKDAY_SHORT: AppendLetter(out, LOCALE_LETTER_DAY, bLocalized, 3); break;
        case FMT_TOKEN_WEEKDAY_LONG: AppendLetter(out, LOCALE_LETTER_DAY, bLocalized, 4); break;
        case FMT_TOKEN_MINUTE: AppendLetter(out, LOCALE_LETTER_MINUTE, bLocalized, 1); break;
        case FMT_TOKEN_MINUTE2: AppendLetter(out, LOCALE_LETTER_MINUTE, bLocalized, 2); break;
        case FMT_TOKEN_MONTH: AppendLetter(out, LOCALE_LETTER_MONTH, bLocalized, 1); break;
        case FMT_TOKEN_MONTH2: AppendLetter(out, LOCALE_LETTER_MONTH, bLocalized, 2); break;
        case FMT_TOKEN_MONTH_SHORT: AppendLetter(out, LOCALE_LETTER_MONTH, bLocalized, 3); break;
        case FMT_TOKEN_MONTH_LONG: AppendLetter(out, LOCALE_LETTER_MONTH, bLocalized, 4); break;
        case FMT_TOKEN_YEAR2: AppendLetter(out, LOCALE_LETTER_YEAR, bLocalized, 2); break;
        case FMT_TOKEN_YEAR4: AppendLetter(out, LOCALE_LETTER_YEAR, bLocalized, 4); break;
        case FMT_TOKEN_YEAR_FULL: AppendLetter(out, LOCALE_LETTER_YEAR, bLocalized, 1); break;
        case FMT_TOKEN_HOUR: AppendLetter(out, LOCALE_LETTER_HOUR, bLocalized, 1); break;
        case FMT_TOKEN_HOUR2: AppendLetter(out, LOCALE_LETTER_HOUR, bLocalized, 2); break;
        case FMT_TOKEN_SECOND: AppendLetter(out, LOCALE_LETTER_SECOND, bLocalized, 1); break;
        case FMT_TOKEN_SECOND2: AppendLetter(out, LOCALE_LETTER_SECOND, bLocalized, 2); break;
        case FMT_TOKEN_MILLISECONDS: AppendLetter(out, LOCALE_LETTER_SECOND, bLocalized, 3); break;
        case FMT_TOKEN_AMPM: out += "am/pm"; break;
        case FMT_TOKEN_GENERAL: out += GetGeneralFormatName(bLocalized).Str(); break;
        case FMT_TOKEN_SQL: out += GetSqlFormatName().Str(); break;
        case FMT_TOKEN_CURRENCY: out += GetCurrencyFormatName(bLocalized).Str(); break;
        // The era letter exists only in the localized letters.
        case FMT_TOKEN_ERA: AppendLetter(out, LOCALE_LETTER_ERA, TRUE, 1); break;
        case FMT_TOKEN_ERA2: AppendLetter(out, LOCALE_LETTER_ERA, TRUE, 2); break;
        default: break;  // a code no parser makes (a damaged file) has no text
        }
    }
    return CString(out);
}

void AtDataFormatUnit::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_codes.Serialize(ar.GetArchive());
        m_texts.Serialize(ar.GetArchive());
        // The values carry no names in the archive, so this order is the file layout and must
        // match the reads below one for one.
        for (int n : {m_nKind, m_nSection, static_cast<int>(m_bGrouping), static_cast<int>(m_bValid),
                      m_nIntegerPlaceholders, m_nFractionPlaceholders, m_nExponentPlaceholders, m_nPercentScale,
                      static_cast<int>(m_bTwelveHour)}) {
            WriteFormatValue(ar, n);
        }
        return;
    }
    m_codes.Serialize(ar.GetArchive());
    m_texts.Serialize(ar.GetArchive());
    m_nKind = ReadFormatValue(ar);
    m_nSection = ReadFormatValue(ar);
    if (IsReportBuildOlderThan(ar, ZEL_BUILD_FORMAT_GROUPING_FLAG)) {
        // Five texts of the old separator form; the second said whether
        // numbers were grouped.
        CString texts[5];
        // All five texts must be read, although only the second is used, or the next value would
        // be read from the wrong place. A second text of "," sets grouping, an empty one clears
        // it.
        for (CString& text : texts) ar.ReadString(text);
        m_bGrouping = !texts[1].IsEmpty();
    } else {
        m_bGrouping = ReadFormatValue(ar) != 0;
    }
    m_bValid = ReadFormatValue(ar) != 0;
    m_nIntegerPlaceholders = ReadFormatValue(ar);
    m_nFractionPlaceholders = ReadFormatValue(ar);
    m_nExponentPlaceholders = ReadFormatValue(ar);
    m_nPercentScale = ReadFormatValue(ar);
    m_bTwelveHour = ReadFormatValue(ar) != 0;
}

size_t AtDataFormatUnit::GetMemorySize() const {
    // An estimate: two bytes for each code, and for each text the string object plus its
    // characters, without terminators or spare array capacity.
    size_t n = ZelObject::GetMemorySize() + static_cast<size_t>(m_codes.GetSize()) * sizeof(WORD);
    for (INT_PTR i = 0; i < m_texts.GetSize(); ++i) n += sizeof(CString) + static_cast<size_t>(m_texts[i].GetLength());
    return n;
}
