// ZVStyle: a named bundle of formatting that users apply to report objects in
// one step: a border, a fill pattern, a font and one data format per value
// kind, each part present or absent (a part counts only when its flag is
// set). The application keeps the known styles in the styles profile (an INI
// file: an index section with one key per style name and one section per
// style); every report document keeps copies of the styles it uses in its own
// archive. Conditional formats name a style; a few reserved names mean
// "hidden".
//
// Style names become section and key names of the profile only when the INI
// form can hold them (IsValidStyleProfileName); the profile calls refuse
// other names with an error text rather than write a damaged profile.
#pragma once

#include "layout/format/AtDataFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <vector>

class MFCArchive;

// The value kinds a style holds a data format for (those of AtDataFormat).
constexpr int STYLE_FORMAT_COUNT = 6;

class ZVStyle : public ZelObject {
    DECLARE_SERIAL(ZVStyle)
public:
    // Every part at its default, every flag clear.
    ZVStyle();
    // Name, flags, formats, border, pattern and font.
    ZVStyle(const ZVStyle& other);
    ZVStyle& operator=(const ZVStyle& other);
    ~ZVStyle() override;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    AtBorder& GetBorder() { return m_border; }
    const AtBorder& GetBorder() const { return m_border; }
    AtPattrn& GetPattern() { return m_pattern; }
    const AtPattrn& GetPattern() const { return m_pattern; }
    AtFont& GetFont() { return m_font; }
    const AtFont& GetFont() const { return m_font; }

    // The format of kind 1 to 5; the number format for any other kind.
    AtDataFormat& GetFormat(int nKind);
    const AtDataFormat& GetFormat(int nKind) const;
    // For kinds 0 to 5: sets the kind's flag and the pattern (not localized);
    // other kinds are ignored. The any-format flag is the caller's to set.
    void SetFormatPattern(int nKind, const CString& pattern);
    // The kind's own flag (FALSE outside 0 to 5).
    BOOL HasFormat(int nKind) const;

    BOOL HasFont() const { return m_bHasFont; }
    void SetHasFont(BOOL b) { m_bHasFont = b; }
    BOOL HasAnyFormat() const { return m_bAnyFormat; }
    void SetHasAnyFormat(BOOL b) { m_bAnyFormat = b; }
    BOOL HasBorder() const { return m_bHasBorder; }
    void SetHasBorder(BOOL b) { m_bHasBorder = b; }
    BOOL HasPattern() const { return m_bHasPattern; }
    void SetHasPattern(BOOL b) { m_bHasPattern = b; }

    // The font part from a logical font (AtFont::SetFromLogFont).
    void SetFontFromLogFont(const LOGFONT& logFont, int nPointSize, COLORREF colour);

    // What the style dialog starts a new style from: pattern style 0 with
    // foreground 0xFFFFFF and background 0; the font part from the default
    // report font with colour 0; the seven format flags clear and the six
    // formats "General" of their kinds; the default style name. The border
    // and the three part flags stay.
    void ResetToDefault(const AtFont& defaultReportFont);

    // The profile: ReadFromProfile takes the name and reads the style's
    // section (parts whose keys are absent or empty stay as they are);
    // WriteToProfile writes the keys of the parts that are set (keys of parts
    // not set are neither written nor removed). Both answer FALSE, with the
    // error text in *pError, when the name cannot be a profile name or the
    // file cannot be written.
    BOOL ReadFromProfile(const CString& name, CString* pError = nullptr);
    BOOL WriteToProfile(CString* pError = nullptr) const;

    // Exactly one of the reserved names of the hiding style ("Hidden" and its
    // translations); case-sensitive.
    static BOOL IsHiddenStyleName(const CString& name);

    // Name, border, pattern, font, the seven flags (32 bits each), the six
    // formats in kind order, has font, has border, has pattern (32 bits
    // each).
    void Serialize(MFCArchive& ar) override;

private:
    CString m_name;
    AtBorder m_border;
    AtPattrn m_pattern;
    AtFont m_font;
    BOOL m_bAnyFormat = FALSE;
    BOOL m_bFormatSet[STYLE_FORMAT_COUNT] = {};
    AtDataFormat m_formats[STYLE_FORMAT_COUNT];
    BOOL m_bHasFont = FALSE;
    BOOL m_bHasBorder = FALSE;
    BOOL m_bHasPattern = FALSE;
};

// A name the INI form holds as a section and as a key: not empty, no leading
// or trailing blank, no control character, none of "[", "]", "=", and not
// starting with ";" or "#".
BOOL IsValidStyleProfileName(const CString& name);

// The file of the styles profile.
CString GetStyleProfilePath();
// The style names of the profile's index section, in file order (at most
// 2048 characters of names, as the application reads them).
std::vector<CString> ReadProfileStyleNames();
// Writes the index key of a style name (empty value); FALSE with the error
// text for a name the profile cannot hold or a file that cannot be written.
BOOL WriteProfileStyleIndex(const CString& name, CString* pError = nullptr);
