/*
 * Builds the brushes and fonts that device contexts select. The brush factories start from a
 * default brush and set its kind, plus the rows or colour that kind needs. A font resolves its
 * LOGFONT's face to a family through the alias table, then keeps family, weight and slant in a
 * Pango description that it owns and frees.
 */
#include "GdiObjects.h"

#include <pango/pango.h>

#include <cstring>
#include <strings.h>

CBrush CBrush::Hollow() {
    CBrush brush;
    brush.m_kind = Kind::hollow;
    return brush;
}

CBrush CBrush::Pattern(const std::array<BYTE, 8>& rows) {
    CBrush brush;
    brush.m_kind = Kind::pattern;
    brush.m_rows = rows;
    return brush;
}

CBrush CBrush::Hatch(int nStyle, COLORREF color) {
    // Indexed by the HS_ values 0 to 5, so the rows must stay in the order of those constants.
    static constexpr std::array<BYTE, 8> kHatches[] = {
        {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal (down to the right)
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
        {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
    };
    CBrush brush;
    brush.m_kind = Kind::hatch;
    brush.m_color = color;
    // Both ends are tested before indexing: style 3 reads the backward diagonal, while -1 or 9
    // reads entry 5.
    brush.m_rows = kHatches[nStyle >= HS_HORIZONTAL && nStyle <= HS_DIAGCROSS ? nStyle : HS_DIAGCROSS];
    return brush;
}

namespace {

// Faces that stored reports name and the free faces with their metrics.
struct FaceAlias {
    const char* face;
    const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// The pitch-and-family byte's family in its high nibble.
constexpr BYTE kFamilyRoman = 0x10;
constexpr BYTE kFamilyModern = 0x30;

std::string FaceOf(const LOGFONT& logFont) {
    // The face may fill all 32 bytes without a terminator.
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

}  // namespace

std::string MapFaceToFamily(const LOGFONT& logFont) {
    const std::string face = FaceOf(logFont);
    for (const FaceAlias& alias : kFaceAliases) {
        // The whole name must match, in any case: "ARIAL" becomes Liberation Sans, but "Arial
        // Narrow" matches no alias and is returned as it stands.
        if (strcasecmp(face.c_str(), alias.face) == 0) {
            return alias.family;
        }
    }
    if (!face.empty()) {
        return face;
    }
    // Reached only with an empty face. The mask drops the low nibble, so 0x12 counts as 0x10 and
    // gives the serif family.
    switch (logFont.lfPitchAndFamily & 0xF0) {
    case kFamilyRoman:
        return "Liberation Serif";
    case kFamilyModern:
        return "Liberation Mono";
    default:
        return "Liberation Sans";
    }
}

CFont::CFont(const LOGFONT& logFont) : m_logFont(logFont), m_description(pango_font_description_new()) {
    // Pango copies the name, so the temporary string may end with this statement.
    pango_font_description_set_family(m_description, MapFaceToFamily(logFont).c_str());
    // Weights 1..1000 as they stand; 0 is the default (normal).
    const LONG weight = logFont.lfWeight <= 0 ? FW_NORMAL : (logFont.lfWeight > 1000 ? 1000 : logFont.lfWeight);
    // Pango's weights use the LOGFONT's numeric scale, so the clamped number is cast directly: 700
    // stays bold, 1200 becomes 1000, -5 becomes 400.
    pango_font_description_set_weight(m_description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(m_description, logFont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

CFont::~CFont() {
    pango_font_description_free(m_description);
}
