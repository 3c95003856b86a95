// AtDataFormat: the display format of one kind of value (number, string,
// date, time, date-time, interval or other). A pattern of up to four
// sections separated by ";" (positive, negative, zero, missing) is parsed
// once into the sections' token lists. Text segments, crosstab defaults,
// report styles, the preference defaults and the format dialogs hold formats
// by value; the built-in formats behind the named formats "General",
// "Currency" and "BRN_SQL" live in a process-wide table (BuiltinFormats.h).
//
// Patterns are stored in their non-localized form ("." and ",", the letters
// "ymdhms", the names "General" and "Currency"); the dialogs show and accept
// the localized form, selected by the bLocalized arguments.
//
// Pattern texts come from report files and the styles profile: parsing is
// bounded by the text and a pattern that does not parse leaves its section
// invalid (IsValid FALSE), never an error of the call.
#pragma once

#include "AtDataFormatUnit.h"
#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

class AtDataFormat : public ZelObject {
    DECLARE_SERIAL(AtDataFormat)
public:
    // Kind 0, four empty sections of kind 0 (indexes 0 to 3), not valid.
    AtDataFormat();
    AtDataFormat(const AtDataFormat& other);
    // The default, then SetPattern.
    AtDataFormat(int nKind, BOOL bLocalized, const CString& pattern);
    AtDataFormat& operator=(const AtDataFormat& other);
    ~AtDataFormat() override;

    // Parses the whole pattern for the kind. Sections the pattern leaves out
    // are derived: negative "-" followed by the positive text, zero the
    // positive text again, missing empty; their absent flags are set. A named
    // format ("General", "BRN_SQL", "Currency") leaves the other three
    // sections empty and not absent.
    void SetPattern(int nKind, BOOL bLocalized, const CString& pattern);
    // Re-parses one section (0 to 3) with the format's kind and clears that
    // section's absent flag; any other index changes nothing.
    void SetSection(int nSection, BOOL bLocalized, const CString& text);
    // The pattern text: a named format alone, otherwise the four sections
    // joined with ";", an absent section as an empty text ("0.00" gives
    // "0.00;;;").
    CString GetPatternText(BOOL bLocalized) const;
    // Takes the kind, the sections and the absent flags of the other format.
    void Copy(const AtDataFormat& other);

    // The section (0 to 3) that formats a value of the database type code
    // and scale: a named format answers the section of its built-in format
    // for that type and scale, any other format its own section. A section
    // number outside 0 to 3 answers the positive section of this format.
    // The built-in table is filled first when start-up has not filled it.
    const AtDataFormatUnit& GetEffectiveUnit(int nSection, int nDatabaseType, int nScale) const;

    int GetDataType() const { return m_nKind; }
    const AtDataFormatUnit& GetSection(int nSection) const;
    BOOL IsNegativeAbsent() const { return m_bNegativeAbsent; }
    BOOL IsZeroAbsent() const { return m_bZeroAbsent; }
    BOOL IsMissingAbsent() const { return m_bMissingAbsent; }
    BOOL IsValid() const { return m_bAllValid; }
    BOOL IsStringPassThrough() const { return m_bStringPassThrough; }
    BOOL IsGeneral() const { return m_bGeneral; }
    BOOL IsCurrency() const { return m_bCurrency; }
    BOOL IsSqlFormat() const { return m_bSql; }

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

private:
    // Derives the flags that are never stored from the sections.
    void RefreshFlags();
    void ReadOldPattern(MFCArchive& ar);

    int m_nKind = FORMAT_KIND_NUMBER;
    AtDataFormatUnit m_sections[FORMAT_SECTION_COUNT];
    BOOL m_bNegativeAbsent = FALSE;
    BOOL m_bZeroAbsent = FALSE;
    BOOL m_bMissingAbsent = FALSE;
    // Derived by RefreshFlags.
    BOOL m_bAllValid = FALSE;
    BOOL m_bStringPassThrough = FALSE;
    BOOL m_bGeneral = FALSE;
    BOOL m_bCurrency = FALSE;
    BOOL m_bSql = FALSE;
};

// The names of the named formats: "General" and "Currency" or, localized,
// the locale's texts; "BRN_SQL" in both forms.
CString GetGeneralFormatName(BOOL bLocalized);
CString GetCurrencyFormatName(BOOL bLocalized);
CString GetSqlFormatName();
// The format kind of a query column's value type: 2 number, 3 and 8
// string, 4 date, 5 time, 6 date-time, 7 interval; every other type other.
int DataTypeToFormatType(int nValueType);
// "0.00%".
CString GetPercentPatternText();
// A section text that shows the text literally: quoted runs stay, ";" is
// escaped, and a trailing escape character is escaped itself.
CString QuoteLiteralSection(const CString& text);
