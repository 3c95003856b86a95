/*
 * Turns a pattern into four parsed sections and back, and picks the section that formats a given
 * value. SetPattern splits the text and derives the sections left out, and GetPatternText uses the
 * absent flags to leave those derived texts out again. Every path that changes the sections or the
 * kind ends in RefreshFlags, which works out the validity, named-format and pass-through flags
 * from them. GetEffectiveUnit relies on those flags to send a named format to the shared built-in
 * table, while any other format answers from its own sections. The free functions at the end
 * supply format names, kinds and literal texts.
 */
#include "layout/format/AtDataFormat.h"

#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatArchive.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatPatternParsers.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

#include <string>

IMPLEMENT_SERIAL(AtDataFormat, ZelObject, 0)

namespace {

// These spellings are also the stored form: RefreshFlags recognises a named format by comparing
// the positive section's non-localized text with them. With another spelling here, patterns
// already stored under the old name would be parsed as ordinary text.
constexpr const char* kGeneralName = "General";
constexpr const char* kCurrencyName = "Currency";
constexpr const char* kSqlName = "BRN_SQL";

}  // namespace

AtDataFormat::AtDataFormat() {
    for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) m_sections[i] = AtDataFormatUnit(i);
    RefreshFlags();
}

AtDataFormat::AtDataFormat(const AtDataFormat& other) : ZelObject(other) {
    for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) m_sections[i] = AtDataFormatUnit(i);
    Copy(other);
}

// Delegating to the default constructor gives the sections their indexes before SetPattern parses
// text into them.
AtDataFormat::AtDataFormat(int nKind, BOOL bLocalized, const CString& pattern) : AtDataFormat() {
    SetPattern(nKind, bLocalized, pattern);
}

AtDataFormat& AtDataFormat::operator=(const AtDataFormat& other) {
    Copy(other);
    return *this;
}

AtDataFormat::~AtDataFormat() = default;

// Copying onto itself skips the assignments and only recomputes the flags, which gives the same
// values again.
void AtDataFormat::Copy(const AtDataFormat& other) {
    if (this != &other) {
        m_nKind = other.m_nKind;
        for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) m_sections[i] = other.m_sections[i];
        m_bNegativeAbsent = other.m_bNegativeAbsent;
        m_bZeroAbsent = other.m_bZeroAbsent;
        m_bMissingAbsent = other.m_bMissingAbsent;
    }
    RefreshFlags();
}

const AtDataFormatUnit& AtDataFormat::GetSection(int nSection) const {
    if (nSection < 0 || nSection >= FORMAT_SECTION_COUNT) return m_sections[FORMAT_SECTION_POSITIVE];
    return m_sections[nSection];
}

// The kind is set first because RefreshFlags reads it at the end. The positive section decides
// everything else: when it is a name, whatever texts follow it in the pattern are dropped.
void AtDataFormat::SetPattern(int nKind, BOOL bLocalized, const CString& pattern) {
    m_nKind = nKind;
    CString parts[FORMAT_SECTION_COUNT];
    SplitPatternSections(pattern, parts);
    const CString& positive = parts[FORMAT_SECTION_POSITIVE];
    m_sections[FORMAT_SECTION_POSITIVE].SetText(nKind, bLocalized, positive);
    if (positive == GetGeneralFormatName(bLocalized) || positive == GetSqlFormatName() ||
        positive == GetCurrencyFormatName(bLocalized)) {
        for (int i = FORMAT_SECTION_NEGATIVE; i < FORMAT_SECTION_COUNT; ++i)
            m_sections[i].SetText(nKind, bLocalized, CString());
        // Not absent, although empty: nothing was derived here, and GetPatternText returns a name
        // alone without looking at these flags.
        m_bNegativeAbsent = m_bZeroAbsent = m_bMissingAbsent = FALSE;
    } else {
        const CString& negative = parts[FORMAT_SECTION_NEGATIVE];
        const CString& zero = parts[FORMAT_SECTION_ZERO];
        const CString& missing = parts[FORMAT_SECTION_MISSING];
        // The flag has to be known before the text is chosen. For "0.00;(0.00)" the negative
        // section is given, so it parses "(0.00)"; zero is left out, so it parses "0.00" and is
        // marked absent. For "0.00" alone the negative section parses "-0.00".
        m_bNegativeAbsent = negative.IsEmpty();
        m_sections[FORMAT_SECTION_NEGATIVE].SetText(nKind, bLocalized, m_bNegativeAbsent ? "-" + positive : negative);
        m_bZeroAbsent = zero.IsEmpty();
        m_sections[FORMAT_SECTION_ZERO].SetText(nKind, bLocalized, m_bZeroAbsent ? positive : zero);
        m_bMissingAbsent = missing.IsEmpty();
        m_sections[FORMAT_SECTION_MISSING].SetText(nKind, bLocalized, missing);
    }
    RefreshFlags();
}

// The text is parsed with the kind set earlier, so the kind has to be right before this call. A
// section set here counts as given even when the text is empty.
void AtDataFormat::SetSection(int nSection, BOOL bLocalized, const CString& text) {
    if (nSection >= 0 && nSection < FORMAT_SECTION_COUNT) {
        m_sections[nSection].SetText(m_nKind, bLocalized, text);
        if (nSection == FORMAT_SECTION_NEGATIVE) m_bNegativeAbsent = FALSE;
        if (nSection == FORMAT_SECTION_ZERO) m_bZeroAbsent = FALSE;
        if (nSection == FORMAT_SECTION_MISSING) m_bMissingAbsent = FALSE;
    }
    RefreshFlags();
}

// The names are compared in the same form, localized or not, in which the positive text was
// fetched; mixing the two forms would miss a localized name.
CString AtDataFormat::GetPatternText(BOOL bLocalized) const {
    const CString positive = m_sections[FORMAT_SECTION_POSITIVE].GetPatternText(bLocalized);
    if (positive == GetGeneralFormatName(bLocalized) || positive == GetSqlFormatName() ||
        positive == GetCurrencyFormatName(bLocalized))
        return positive;
    auto sectionText = [&](int nSection, BOOL bAbsent) {
        return bAbsent ? CString() : m_sections[nSection].GetPatternText(bLocalized);
    };
    // The three separators are written even when nothing follows them, so each section keeps its
    // place: "0.00;(0.00)" comes back as "0.00;(0.00);;".
    return positive + ";" + sectionText(FORMAT_SECTION_NEGATIVE, m_bNegativeAbsent) + ";" +
           sectionText(FORMAT_SECTION_ZERO, m_bZeroAbsent) + ";" +
           sectionText(FORMAT_SECTION_MISSING, m_bMissingAbsent);
}

// One invalid section makes the whole format invalid. The names are tested on the non-localized
// text, so the result does not depend on the locale.
void AtDataFormat::RefreshFlags() {
    m_bAllValid = TRUE;
    for (const AtDataFormatUnit& section : m_sections)
        if (!section.IsValid()) m_bAllValid = FALSE;
    const AtDataFormatUnit& positive = m_sections[FORMAT_SECTION_POSITIVE];
    const CString text = positive.GetPatternText(FALSE);
    m_bGeneral = text == kGeneralName;
    m_bCurrency = text == kCurrencyName;
    m_bSql = text == kSqlName;
    // Pass-through applies to the string kind only: "General" sets it for a string format but not
    // for a number format. Otherwise the positive section must be exactly one FMT_TOKEN_REST token
    // with no literal text around it.
    m_bStringPassThrough = FALSE;
    if (m_nKind == FORMAT_KIND_STRING) {
        m_bStringPassThrough = m_bGeneral || m_bSql ||
                               (positive.GetTokenCount() == 1 && positive.GetTokenCode(0) == FMT_TOKEN_REST &&
                                positive.GetTokenTexts().IsEmpty());
    }
}

// The reference returned points into this format or into the shared built-in table, so it must not
// be kept beyond a change to either.
const AtDataFormatUnit& AtDataFormat::GetEffectiveUnit(int nSection, int nDatabaseType, int nScale) const {
    if (nSection < 0 || nSection >= FORMAT_SECTION_COUNT) return m_sections[FORMAT_SECTION_POSITIVE];
    int nBuiltin = -1;
    if (m_bGeneral)
        nBuiltin = GetGeneralBuiltinIndex(m_nKind, nDatabaseType, nScale);
    else if (m_bSql)
        nBuiltin = GetSqlBuiltinIndex(m_nKind, nDatabaseType, nScale);
    else if (m_bCurrency)
        nBuiltin = kBuiltinCurrency;
    // Still -1 for a format without a name; a negative index from the lookups also falls back to
    // this format's own section.
    if (nBuiltin < 0) return m_sections[nSection];
    const AtDataFormat* pBuiltin = GetBuiltinFormat(nBuiltin);
    if (pBuiltin == nullptr) {
        // Used before start-up filled the table (a tool or test that formats
        // without the application): fill it now rather than fail.
        InitBuiltinFormats();
        pBuiltin = GetBuiltinFormat(nBuiltin);
    }
    // Reads the built-in format's section directly rather than calling GetEffectiveUnit on it, so
    // the lookup is never more than one step deep.
    return pBuiltin->m_sections[nSection];
}

// The sections come first in the stream, then the kind and the negative, zero and missing flags.
// Writing and reading must keep this same order. The flags RefreshFlags derives are not stored.
void AtDataFormat::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    for (AtDataFormatUnit& section : m_sections) section.Serialize(ar);
    if (ar.IsStoring()) {
        for (int n : {m_nKind, static_cast<int>(m_bNegativeAbsent), static_cast<int>(m_bZeroAbsent),
                      static_cast<int>(m_bMissingAbsent)})
            WriteFormatValue(ar, n);
        return;
    }
    // Older reports hold the whole pattern and the kind after the sections. The sections still
    // have to be read to reach them, and SetPattern then replaces what they held.
    if (IsReportBuildOlderThan(ar, ZEL_BUILD_FORMAT_GROUPING_FLAG)) {
        // Read into locals in separate statements because the order in which call arguments are
        // evaluated is not fixed, and the string precedes the kind in the stream.
        const CString pattern = ar.ReadString();
        const int nKind = ReadFormatValue(ar);
        SetPattern(nKind, FALSE, pattern);
        return;
    }
    m_nKind = ReadFormatValue(ar);
    m_bNegativeAbsent = ReadFormatValue(ar) != 0;
    m_bZeroAbsent = ReadFormatValue(ar) != 0;
    m_bMissingAbsent = ReadFormatValue(ar) != 0;
    RefreshFlags();
}

size_t AtDataFormat::GetMemorySize() const {
    size_t n = ZelObject::GetMemorySize();
    for (const AtDataFormatUnit& section : m_sections) n += section.GetMemorySize();
    return n;
}

CString GetGeneralFormatName(BOOL bLocalized) {
    return bLocalized ? GetFormatLocale().generalName : CString(kGeneralName);
}

CString GetCurrencyFormatName(BOOL bLocalized) {
    return bLocalized ? GetFormatLocale().currencyName : CString(kCurrencyName);
}

CString GetSqlFormatName() { return CString(kSqlName); }

int DataTypeToFormatType(int nValueType) {
    switch (nValueType) {
    case 2: return FORMAT_KIND_NUMBER;
    case 3:
    case 8: return FORMAT_KIND_STRING;
    case 4: return FORMAT_KIND_DATE;
    case 5: return FORMAT_KIND_TIME;
    case 6: return FORMAT_KIND_DATETIME;
    case 7: return FORMAT_KIND_INTERVAL;
    default: return FORMAT_KIND_OTHER;
    }
}

CString GetPercentPatternText() { return CString("0.00%"); }

// Walks the text once, copying quoted runs and escaped pairs whole so that a ";" inside them is
// not escaped again: a;b becomes a\;b, while "a;b" in quotes stays as it is.
CString QuoteLiteralSection(const CString& text) {
    const std::string_view in = text.View();
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const char ch = in[i];
        if (ch == '"') {
            const size_t close = in.find('"', i + 1);
            // A quote that is never closed takes the rest of the text and gets a closing quote, so
            // that it cannot swallow whatever is joined on after this section.
            if (close == std::string_view::npos) {
                out.append(in.substr(i));
                out.push_back('"');
                break;
            }
            out.append(in.substr(i, close - i + 1));
            i = close + 1;
        } else if (ch == ';') {
            out += "\\;";
            ++i;
        } else if (ch == '\\' || ch == '_' || ch == '|') {
            // The escape character and the one after it are copied as a pair, so an escaped quote
            // does not open a run. At the end of the text there is nothing to pair with, so 5_
            // becomes 5\_.
            if (i + 1 < in.size()) {
                out.append(in.substr(i, 2));
                i += 2;
            } else {
                out.push_back('\\');
                out.push_back(ch);
                ++i;
            }
        } else {
            out.push_back(ch);
            ++i;
        }
    }
    return CString(out);
}
