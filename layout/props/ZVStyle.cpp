/*
 * Holds one style's parts with their flags and moves them between memory, the styles profile and a
 * document archive. The profile form is text, one key per part in the style's own section, and a
 * part's flag follows from whether its key has a value. The archive form is a fixed sequence that
 * carries every part whether its flag is set or not. The free functions at the end decide which
 * names the profile can hold and read and write its index section; the profile methods check a
 * name through them before touching the file.
 */
#include "layout/props/ZVStyle.h"

#include "MFCArchive.h"
#include "TextUtils.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "CollLists.h"

#include <array>
#include <cstring>
#include <string>

// Pairs with DECLARE_SERIAL so that an archive can create the object from its class name; 0 is the
// schema number stored with the class.
IMPLEMENT_SERIAL(ZVStyle, ZelObject, 0)

namespace {

// The key names of the format kinds, in kind order.
constexpr std::array<UINT, STYLE_FORMAT_COUNT> kFormatKeyIds = {
    IDS_KEY_DATA_FORMAT_KIND0, IDS_KEY_DATA_FORMAT_KIND1, IDS_KEY_DATA_FORMAT_KIND2,
    IDS_KEY_DATA_FORMAT_KIND3, IDS_KEY_DATA_FORMAT_KIND4, IDS_KEY_DATA_FORMAT_KIND5,
};

// The border, pattern and font keys: their texts after the first blank.
std::string KeyAfterFirstBlank(UINT nId) {
    const std::string text = ZelGetString(nId);
    // "a b c" gives "b c"; a text without a blank is returned whole.
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// Must build the same section name as SectionOf in StyleList.cpp, or deleting a style would miss
// the section written here.
std::string StyleSection(const CString& name) { return std::string(ZelGetString(IDS_SECTION_STYLE_PREFIX)) + name.Str(); }

void SetError(CString* pError, UINT nId, const CString& insert) {
    if (pError == nullptr) return;
    CStringList inserts;
    inserts.AddTail(insert);
    FormatStrings(*pError, nId, inserts);
}

BOOL CheckProfileName(const CString& name, CString* pError) {
    if (IsValidStyleProfileName(name)) return TRUE;
    SetError(pError, IDS_STYLE_NAME_NOT_STORABLE, name);
    return FALSE;
}

BOOL WriteKey(const std::string& file, const std::string& section, const std::string& key, const CString& value,
              CString* pError) {
    if (ZelProfileWrite(file.c_str(), section, key, value.Str())) return TRUE;
    // The error text names the file, not the key that failed.
    SetError(pError, IDS_STYLE_PROFILE_NOT_WRITTEN, CString(file));
    return FALSE;
}

}  // namespace

ZVStyle::ZVStyle() = default;

ZVStyle::ZVStyle(const ZVStyle& other) : ZelObject(other) { *this = other; }

// The copy constructor and the loading half of Serialize both end here, so a new member has to be
// copied here as well or it is lost in both.
ZVStyle& ZVStyle::operator=(const ZVStyle& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_bAnyFormat = other.m_bAnyFormat;
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        m_bFormatSet[i] = other.m_bFormatSet[i];
        m_formats[i].Copy(other.m_formats[i]);
    }
    m_bHasFont = other.m_bHasFont;
    m_bHasBorder = other.m_bHasBorder;
    m_bHasPattern = other.m_bHasPattern;
    m_border.CopySides(other.m_border);
    m_pattern.Copy(other.m_pattern);
    m_font.Copy(other.m_font);
    return *this;
}

ZVStyle::~ZVStyle() = default;

// Kinds such as -1 or 6 fall back to entry 0, so the index stays inside the array; HasFormat
// answers FALSE for those kinds instead.
AtDataFormat& ZVStyle::GetFormat(int nKind) { return m_formats[nKind >= 1 && nKind < STYLE_FORMAT_COUNT ? nKind : 0]; }

const AtDataFormat& ZVStyle::GetFormat(int nKind) const {
    return m_formats[nKind >= 1 && nKind < STYLE_FORMAT_COUNT ? nKind : 0];
}

void ZVStyle::SetFormatPattern(int nKind, const CString& pattern) {
    if (nKind < 0 || nKind >= STYLE_FORMAT_COUNT) return;
    // Only the kind's own flag is set. WriteToProfile skips all formats while m_bAnyFormat is
    // clear, so the caller also has to call SetHasAnyFormat.
    m_bFormatSet[nKind] = TRUE;
    m_formats[nKind].SetPattern(nKind, FALSE, pattern);
}

BOOL ZVStyle::HasFormat(int nKind) const {
    return nKind >= 0 && nKind < STYLE_FORMAT_COUNT ? m_bFormatSet[nKind] : FALSE;
}

void ZVStyle::SetFontFromLogFont(const LOGFONT& logFont, int nPointSize, COLORREF colour) {
    m_font.SetFromLogFont(nullptr, logFont, nPointSize, colour);
}

void ZVStyle::ResetToDefault(const AtFont& defaultReportFont) {
    // Not the constructor's colours: the dialog's new style starts white on
    // black, as it always did.
    m_pattern.Set(PATTERN_STYLE_NONE, 0xFFFFFF, 0);
    LOGFONT logFont;
    int nPointSize = 0;
    defaultReportFont.GetLogFont(nullptr, &logFont, &nPointSize, nullptr);
    m_font.SetFromLogFont(nullptr, logFont, nPointSize, 0);
    m_bAnyFormat = FALSE;
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        m_bFormatSet[i] = FALSE;
        // The flags are clear, yet each format still gets a pattern of its kind, so GetFormat
        // returns the general format rather than one left from before.
        m_formats[i].SetPattern(i, FALSE, GetGeneralFormatName(FALSE));
    }
    m_name = ZelGetString(IDS_STYLE_DEFAULT_NAME);
}

BOOL ZVStyle::ReadFromProfile(const CString& name, CString* pError) {
    // Checked before m_name changes, so a refused name leaves the style as it was.
    if (!CheckProfileName(name, pError)) return FALSE;
    m_name = name;
    const std::string file = GetStyleProfilePath().Str();
    const std::string section = StyleSection(name);
    auto read = [&](const std::string& key) { return ZelProfileReadString(file.c_str(), section, key, ""); };

    const std::string border = read(KeyAfterFirstBlank(IDS_STYLE_KEY_BORDER));
    m_border.FromText(CString(border));
    // An absent key and an empty one both read as "", so either clears the flag. A section with no
    // keys at all still succeeds and gives a style with no part switched on by this read.
    m_bHasBorder = !border.empty();
    const std::string pattern = read(KeyAfterFirstBlank(IDS_STYLE_KEY_PATTERN));
    m_pattern.FromText(CString(pattern));
    m_bHasPattern = !pattern.empty();
    const std::string font = read(KeyAfterFirstBlank(IDS_STYLE_KEY_FONT));
    m_font.FromText(CString(font));
    m_bHasFont = !font.empty();

    BOOL bAnyKind = FALSE;
    for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
        const std::string value = read(ZelGetString(kFormatKeyIds[i]));
        // An empty value skips the kind without clearing its flag, so reading into a style already
        // in use adds to its formats; LoadFromProfile starts from a fresh style.
        if (value.empty()) continue;
        m_formats[i].SetPattern(i, FALSE, CString(value));
        m_bFormatSet[i] = TRUE;
        bAnyKind = TRUE;
    }
    // One stored kind turns formats on for the whole style, so the kinds without a flag get the
    // general pattern. With only kind 2 stored in a fresh style, the other five become general but
    // keep their flags clear, and a later write stores kind 2 alone.
    if (bAnyKind) {
        m_bAnyFormat = TRUE;
        for (int i = 0; i < STYLE_FORMAT_COUNT; ++i)
            if (!m_bFormatSet[i]) m_formats[i].SetPattern(i, FALSE, GetGeneralFormatName(FALSE));
    }
    return TRUE;
}

// Stops at the first key that cannot be written; keys written before it stay in the file.
BOOL ZVStyle::WriteToProfile(CString* pError) const {
    if (!CheckProfileName(m_name, pError)) return FALSE;
    const std::string file = GetStyleProfilePath().Str();
    const std::string section = StyleSection(m_name);
    if (m_bHasBorder && !WriteKey(file, section, KeyAfterFirstBlank(IDS_STYLE_KEY_BORDER), m_border.ToText(), pError))
        return FALSE;
    if (m_bHasPattern &&
        !WriteKey(file, section, KeyAfterFirstBlank(IDS_STYLE_KEY_PATTERN), m_pattern.ToText(), pError))
        return FALSE;
    if (m_bHasFont && !WriteKey(file, section, KeyAfterFirstBlank(IDS_STYLE_KEY_FONT), m_font.ToText(), pError))
        return FALSE;
    if (m_bAnyFormat) {
        for (int i = 0; i < STYLE_FORMAT_COUNT; ++i) {
            // FALSE asks for the pattern text that is not localized, the form ReadFromProfile
            // hands back to SetPattern.
            if (m_bFormatSet[i] &&
                !WriteKey(file, section, ZelGetString(kFormatKeyIds[i]), m_formats[i].GetPatternText(FALSE), pError))
                return FALSE;
        }
    }
    return TRUE;
}

BOOL ZVStyle::IsHiddenStyleName(const CString& name) {
    // The accented letter is spelled as its two UTF-8 bytes, so a name matches only in that
    // encoding.
    static const char* const kHiddenNames[] = {"Dold", "Oculto", "Verborgen", "Masqu\xC3\xA9", "Hidden"};
    for (const char* lpszHidden : kHiddenNames)
        if (name == lpszHidden) return TRUE;
    return FALSE;
}

// Both halves must keep the same order and widths, since the stream has no field names: a field
// moved in one half shifts everything read after it.
void ZVStyle::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        m_border.Serialize(ar);
        m_pattern.Serialize(ar);
        m_font.Serialize(ar);
        ar.WriteDWord(static_cast<DWORD>(m_bAnyFormat));
        for (BOOL b : m_bFormatSet) ar.WriteDWord(static_cast<DWORD>(b));
        for (AtDataFormat& format : m_formats) format.Serialize(ar);
        // The order is font, border, pattern, unlike the parts above, which go border, pattern,
        // font.
        for (BOOL b : {m_bHasFont, m_bHasBorder, m_bHasPattern}) ar.WriteDWord(static_cast<DWORD>(b));
        return;
    }
    // Read whole into a new style first: a stream that ends inside it
    // leaves this one as it was.
    ZVStyle read;
    ar.ReadString(read.m_name);
    read.m_border.Serialize(ar);
    read.m_pattern.Serialize(ar);
    read.m_font.Serialize(ar);
    // BOOL and DWORD are both 32 bits wide, so the flag can be filled in place.
    ar.ReadDWord(reinterpret_cast<DWORD&>(read.m_bAnyFormat));
    for (BOOL& b : read.m_bFormatSet) ar.ReadDWord(reinterpret_cast<DWORD&>(b));
    for (AtDataFormat& format : read.m_formats) format.Serialize(ar);
    for (BOOL* pFlag : {&read.m_bHasFont, &read.m_bHasBorder, &read.m_bHasPattern})
        ar.ReadDWord(reinterpret_cast<DWORD&>(*pFlag));
    *this = read;
}

BOOL IsValidStyleProfileName(const CString& name) {
    const std::string_view text = name.View();
    // Must come first: front and back need at least one character.
    if (text.empty()) return FALSE;
    const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
    if (isBlank(text.front()) || isBlank(text.back())) return FALSE;
    // An INI reader takes a line starting with either character as a comment, so the index key
    // would be lost. Later in the name both are allowed.
    if (text.front() == ';' || text.front() == '#') return FALSE;
    for (char ch : text) {
        // As a signed char, a byte of 0x80 or more would be negative and fall under 0x20;
        // unsigned, accented UTF-8 names pass.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return FALSE;
        if (ch == '[' || ch == ']' || ch == '=') return FALSE;
    }
    return TRUE;
}

CString GetStyleProfilePath() { return PrefGetIniFileForSection(IDS_SECTION_STYLES_INDEX); }

std::vector<CString> ReadProfileStyleNames() {
    // The application reads the names through a buffer of 2048 characters.
    constexpr DWORD kNamesBuffer = 2048;
    char buffer[kNamesBuffer];
    const CString file = GetStyleProfilePath();
    // With a null key the call returns the section's key names, each ended by a NUL, instead of a
    // value.
    const DWORD nCopied =
        ZelGetPrivateProfileString(ZelGetString(IDS_SECTION_STYLES_INDEX), nullptr, "", buffer, kNamesBuffer, file);
    std::vector<CString> names;
    // A list cut short by the buffer ends in a part of a name: that name is
    // left out rather than read as a style that does not exist.
    const bool bCut = nCopied == kNamesBuffer - 2;
    for (DWORD i = 0; i < nCopied;) {
        // The length is bounded because a cut list may have no NUL inside nCopied. For "A" and
        // "BC" with nCopied 5, the names start at 0 and 2 and the loop ends at 5. A name whose NUL
        // lies inside nCopied is whole and is kept even when bCut holds.
        const size_t nLength = strnlen(buffer + i, nCopied - i);
        const bool bLast = i + nLength >= nCopied;
        if (nLength > 0 && !(bLast && bCut)) names.emplace_back(std::string(buffer + i, nLength));
        i += static_cast<DWORD>(nLength) + 1;
    }
    return names;
}

BOOL WriteProfileStyleIndex(const CString& name, CString* pError) {
    if (!CheckProfileName(name, pError)) return FALSE;
    // The name is the key itself; the value stays empty because ReadProfileStyleNames reads key
    // names alone.
    return WriteKey(GetStyleProfilePath().Str(), ZelGetString(IDS_SECTION_STYLES_INDEX), name.Str(), CString(), pError);
}
