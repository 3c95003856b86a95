/*
 * Holds a font's face, style, point size and colour, and converts them to and from a LOGFONT, a
 * comma-separated text and an archive record. Copy is the one place where a whole font is taken
 * over: the copy constructor, assignment and the reading half of Serialize all end in it. The text
 * and the archive list the fields in different orders, and each writer must stay in step with its
 * own reader. FromText changes the font field by field, while Serialize changes it only after the
 * whole record has been read.
 */
#include "layout/props/AtFont.h"

#include "layout/props/FontDeviceCaps.h"
#include "layout/props/PropertyText.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "Mbcs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

IMPLEMENT_SERIAL(AtFont, ZelObject, 0)

namespace {

// A field after the face this long or longer does not belong to a font text
// (the text form was read through fixed buffers of 255 characters).
constexpr size_t kMaxFieldLength = 254;
// The largest point size a font can have (the font dialogs offer no more);
// text drawn larger than that has no face to draw it with.
constexpr SHORT kMaxPointSize = 1638;

// The first nMaxChars characters of a text (whole UTF-8 sequences).
std::string FirstCharacters(const std::string& text, size_t nMaxChars) {
    // Counts characters, not bytes: one character of "éa" gives the two bytes of "é". A shorter
    // text comes back whole, since the walk stops at its terminator.
    const char* p = text.c_str();
    for (size_t n = 0; n < nMaxChars && *p != '\0'; ++n) p = _mbsinc(p);
    return std::string(text.c_str(), static_cast<size_t>(p - text.c_str()));
}

// The longest start of a text of at most nMaxBytes bytes that ends on a
// character boundary.
size_t PrefixBytes(const std::string& text, size_t nMaxBytes) {
    const char* start = text.c_str();
    const char* p = start;
    // With a limit of 4, "abcé" gives 3: "é" would end at byte 5, so it is left out whole rather
    // than cut in half.
    while (*p != '\0') {
        const char* next = _mbsinc(p);
        if (static_cast<size_t>(next - start) > nMaxBytes) break;
        p = next;
    }
    return static_cast<size_t>(p - start);
}

BYTE AsFlag(int n) { return n != 0 ? 1 : 0; }

// A number outside a byte becomes 0 instead of wrapping: 300 gives 0, where a plain cast would
// give 44.
BYTE AsByteOrZero(int n) { return n >= 0 && n <= 255 ? static_cast<BYTE>(n) : 0; }

}  // namespace

AtFont::AtFont() = default;

AtFont::AtFont(const AtFont& other) : ZelObject(other) { Copy(other); }

AtFont& AtFont::operator=(const AtFont& other) {
    if (this != &other) Copy(other);
    return *this;
}

AtFont::~AtFont() = default;

// A field added to the font must be added here as well, or copies and fonts read from an archive
// lose it; IsSameFont keeps a list of its own.
void AtFont::Copy(const AtFont& other) {
    m_face = other.m_face;
    m_nWeight = other.m_nWeight;
    m_nItalic = other.m_nItalic;
    m_nUnderline = other.m_nUnderline;
    m_nStrikeOut = other.m_nStrikeOut;
    m_nCharSet = other.m_nCharSet;
    m_nOutPrecision = other.m_nOutPrecision;
    m_nClipPrecision = other.m_nClipPrecision;
    m_nQuality = other.m_nQuality;
    m_nPitchAndFamily = other.m_nPitchAndFamily;
    m_colour = other.m_colour;
    m_nPointSize = other.m_nPointSize;
}

void AtFont::SetFromLogFont(const IFontDeviceCaps* pDC, const LOGFONT& logFont, int nPointSize, COLORREF colour) {
    (void)pDC;
    // A face name that fills the whole array has no terminator, so the length is bounded by the
    // array size.
    m_face = CString(std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE)));
    m_nWeight = static_cast<WORD>(logFont.lfWeight);
    // The flags are kept as they come, any nonzero value included; GetLogFont turns them into 0 or
    // 1.
    m_nItalic = logFont.lfItalic;
    m_nUnderline = logFont.lfUnderline;
    m_nStrikeOut = logFont.lfStrikeOut;
    m_nCharSet = logFont.lfCharSet;
    m_nOutPrecision = logFont.lfOutPrecision;
    m_nClipPrecision = logFont.lfClipPrecision;
    m_nQuality = logFont.lfQuality;
    m_nPitchAndFamily = logFont.lfPitchAndFamily;
    m_nPointSize = static_cast<SHORT>(nPointSize);
    m_colour = colour;
}

void AtFont::GetLogFont(const IFontDeviceCaps* pDC, LOGFONT* pLogFont, int* pPointSize, COLORREF* pColour) const {
    // Each output is optional, and the colour and point size are answered even when no LOGFONT is
    // asked for.
    if (pColour != nullptr) *pColour = m_colour;
    if (pPointSize != nullptr) *pPointSize = m_nPointSize;
    if (pLogFont == nullptr) return;
    LOGFONT& lf = *pLogFont;
    // The zeroing also ends the face name, as the memcpy below copies no terminator, and leaves
    // width, escapement and orientation at 0.
    std::memset(&lf, 0, sizeof lf);
    const std::string face = m_face.Str();
    std::memcpy(lf.lfFaceName, face.data(), PrefixBytes(face, nMaxFaceLength));
    lf.lfWeight = m_nWeight;
    lf.lfItalic = AsFlag(m_nItalic);
    lf.lfUnderline = AsFlag(m_nUnderline);
    lf.lfStrikeOut = AsFlag(m_nStrikeOut);
    lf.lfCharSet = m_nCharSet;
    lf.lfOutPrecision = m_nOutPrecision;
    lf.lfClipPrecision = m_nClipPrecision;
    lf.lfQuality = m_nQuality;
    lf.lfPitchAndFamily = m_nPitchAndFamily;
    // Without a device there is no resolution to convert points by; height 0 lets GDI choose its
    // default.
    lf.lfHeight = pDC != nullptr ? PointsToLogicalHeight(*pDC, m_nPointSize) : 0;
}

BOOL AtFont::IsSameFont(const AtFont& other) const {
    return m_face == other.m_face && m_nWeight == other.m_nWeight && m_nPointSize == other.m_nPointSize &&
           m_nItalic == other.m_nItalic && m_nUnderline == other.m_nUnderline &&
           m_nStrikeOut == other.m_nStrikeOut && m_nCharSet == other.m_nCharSet &&
           m_nOutPrecision == other.m_nOutPrecision && m_nClipPrecision == other.m_nClipPrecision &&
           m_nQuality == other.m_nQuality && m_nPitchAndFamily == other.m_nPitchAndFamily &&
           m_colour == other.m_colour;
}

CString AtFont::ToText() const {
    // The 13 numbers need at most 70 characters: 26 for the separators, 5 for the weight, 6 for a
    // negative point size and 3 for each of the 11 byte values.
    char numbers[160];
    // A bold italic 12 point Arial in red, with every other field 0, reads "Arial, 700, 1, 12, 0,
    // 0, 0, 0, 0, 0, 0, 255, 0, 0".
    std::snprintf(numbers, sizeof numbers, ", %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d",
                  static_cast<int>(m_nWeight), static_cast<int>(m_nItalic), static_cast<int>(m_nPointSize),
                  static_cast<int>(m_nUnderline), static_cast<int>(m_nStrikeOut), static_cast<int>(m_nCharSet),
                  static_cast<int>(m_nOutPrecision), static_cast<int>(m_nClipPrecision),
                  static_cast<int>(m_nQuality), static_cast<int>(m_nPitchAndFamily),
                  static_cast<int>(m_colour & 0xFF), static_cast<int>((m_colour >> 8) & 0xFF),
                  static_cast<int>((m_colour >> 16) & 0xFF));
    return CString(FirstCharacters(m_face.Str(), nMaxFaceLength) + numbers);
}

void AtFont::FromText(const CString& text) {
    PropertyTextCursor cursor(text.View());
    std::string_view field;
    BOOL bClosed = FALSE;
    // The face must end at a comma, so a text without one changes nothing.
    if (!cursor.ReadField(field, bClosed) || !bClosed) return;
    const std::string face(field);
    // The limit counts characters, not bytes; a face that reaches it is refused before anything
    // has changed.
    if (_mbslen(face.c_str()) >= static_cast<size_t>(nMaxFaceLength)) return;
    m_face = CString(face);

    // Every field but blue ends at its comma; blue is the rest of the text
    // (read as a number, it ends at a further comma all the same).
    auto next = [&](int& nValue, bool bLast) {
        if (!cursor.ReadField(field, bClosed)) return false;
        if (!bLast && (!bClosed || field.size() >= kMaxFieldLength)) return false;
        nValue = PropertyTextToInt(field);
        return true;
    };
    int n = 0;
    if (!next(n, false)) return;
    // Each value is stored as soon as it is read, so a text that breaks off keeps what came
    // before: "Arial, 700, 1," sets face, weight and italic and leaves the point size and the rest
    // alone.
    m_nWeight = static_cast<WORD>(n);
    if (!next(n, false)) return;
    m_nItalic = AsFlag(n);
    if (!next(n, false)) return;
    m_nPointSize = static_cast<SHORT>(n);
    if (!next(n, false)) return;
    m_nUnderline = AsFlag(n);
    if (!next(n, false)) return;
    m_nStrikeOut = AsFlag(n);
    // The order here is the order in which ToText writes these five.
    BYTE* const bytes[] = {&m_nCharSet, &m_nOutPrecision, &m_nClipPrecision, &m_nQuality, &m_nPitchAndFamily};
    for (BYTE* pByte : bytes) {
        if (!next(n, false)) return;
        *pByte = AsByteOrZero(n);
    }
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    // The colour changes only when all three parts were read, so it is never a mix of old and new.
    if (!next(nRed, false) || !next(nGreen, false) || !next(nBlue, true)) return;
    // Red is the lowest byte: 255, 128, 0 gives 0x0080FF. Parts above 255 keep their low 8 bits
    // here, unlike the byte fields above.
    m_colour = static_cast<COLORREF>(nRed & 0xFF) | (static_cast<COLORREF>(nGreen & 0xFF) << 8) |
               (static_cast<COLORREF>(nBlue & 0xFF) << 16);
}

void AtFont::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_face);
        ar.WriteWord(m_nWeight);
        ar.WriteWord(m_nPointSize);
        // The reading half lists the same seven fields in the same order; a change to one list
        // must be made in both.
        for (BYTE n : {m_nUnderline, m_nStrikeOut, m_nCharSet, m_nOutPrecision, m_nClipPrecision, m_nQuality,
                       m_nPitchAndFamily})
            ar.WriteByte(n);
        ar.WriteDWord(static_cast<DWORD>(m_colour));
        // Italic comes last because a record from an older build ends before it, which lets the
        // reader simply skip it.
        ar.WriteByte(m_nItalic);
        return;
    }
    // Everything is read before the font changes, so that a stream that ends
    // early leaves it as it was.
    AtFont read;
    ar.ReadString(read.m_face);
    ar.ReadWord(read.m_nWeight);
    ar.ReadWord(read.m_nPointSize);
    // Both bounds are allowed: 0 and 1638 load, -1 and 1639 throw, and the throw comes before the
    // Copy that would change this font.
    if (read.m_nPointSize < 0 || read.m_nPointSize > kMaxPointSize)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    for (BYTE* pByte : {&read.m_nUnderline, &read.m_nStrikeOut, &read.m_nCharSet, &read.m_nOutPrecision,
                        &read.m_nClipPrecision, &read.m_nQuality, &read.m_nPitchAndFamily})
        ar.ReadByte(*pByte);
    DWORD colour = 0;
    ar.ReadDWord(colour);
    read.m_colour = colour;
    // The gate reads the report's own build, in the copy modes too.
    if (!IsReportBuildOlderThan(ar, ZEL_BUILD_FONT_ITALIC)) ar.ReadByte(read.m_nItalic);
    // When the gate skipped italic, the value copied is a new font's default, not the one this
    // font had before.
    Copy(read);
}
