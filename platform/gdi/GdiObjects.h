// The objects a device context draws with: pens, brushes and fonts. Each is
// a plain value made once and selected into any number of device contexts;
// selecting never copies it, so an object must outlive its selection.
#pragma once

#include "GdiDefs.h"

#include <array>
#include <memory>
#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

// A pen: solid (width in logical units, 0 for one device pixel), dotted (one
// device pixel, every other pixel set) or null.
class CPen {
public:
    CPen() = default;
    CPen(int nStyle, int nWidth, COLORREF color) : m_style(nStyle), m_width(nWidth < 0 ? 0 : nWidth), m_color(color) {}
    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = RGB(0, 0, 0);
};

// Hatch styles.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// A brush: solid, hollow (fills nothing), an 8x8 two-colour pattern whose
// set bits take the DC's text colour and whose clear bits its background
// colour when it fills (row 0 first, the leftmost pixel in a row's top bit),
// or a hatch: lines of the brush's colour every 8 pixels, on the DC's
// background colour in the opaque background mode and over what is there in
// the transparent one.
class CBrush {
public:
    enum class Kind { solid, hollow, pattern, hatch };

    CBrush() = default;
    explicit CBrush(COLORREF color) : m_kind(Kind::solid), m_color(color) {}
    static CBrush Hollow();
    static CBrush Pattern(const std::array<BYTE, 8>& rows);
    // An unknown style gives the diagonal cross.
    static CBrush Hatch(int nStyle, COLORREF color);

    Kind GetKind() const { return m_kind; }
    COLORREF GetColor() const { return m_color; }
    const std::array<BYTE, 8>& GetPatternRows() const { return m_rows; }

private:
    Kind m_kind = Kind::solid;
    COLORREF m_color = RGB(255, 255, 255);
    std::array<BYTE, 8> m_rows{};
};

// A font made from a LOGFONT. Its face goes to a free face with the same
// metrics where the stored face is one the free fonts stand in for (Arial,
// Times New Roman, Courier New and their relatives), else to fontconfig as
// named; its size is the DC's business (the LOGFONT height is in the logical
// units of the DC it is selected into).
class CFont {
public:
    explicit CFont(const LOGFONT& logFont);
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    const LOGFONT& GetLogFont() const { return m_logFont; }
    // The Pango description without a size (owned by the font).
    const PangoFontDescription* GetDescription() const { return m_description; }

private:
    LOGFONT m_logFont;
    PangoFontDescription* m_description;
};

// The family a stored face is drawn with (a metric-compatible free face for
// the faces the free fonts replace; the face itself otherwise; a family of
// the LOGFONT's pitch-and-family byte when the face is empty).
std::string MapFaceToFamily(const LOGFONT& logFont);
