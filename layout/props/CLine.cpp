#include "layout/props/CLine.h"

#include "layout/props/PropertyText.h"

#include "MFCArchive.h"

#include <cstdio>

IMPLEMENT_SERIAL(CLine, ZelObject, 0)

namespace {

struct LineStyleShape {
    int nWidth;
    BOOL bDouble;
};

// Width and double flag of each style.
constexpr LineStyleShape kStyleShapes[LINE_STYLE_COUNT] = {
    {0, FALSE},  {3, FALSE},  {5, FALSE}, {9, FALSE}, {13, FALSE}, {17, FALSE},
    {3, TRUE},   {7, TRUE},   {11, TRUE}, {6, FALSE}, {6, FALSE},  {15, FALSE},
};

// The last style a text form brings back: the mixed style stands only for a
// selection and is never read from the profile.
constexpr int kLastReadableStyle = LINE_STYLE_DASHED;

BOOL ReadColourByte(PropertyTextCursor& cursor, int& nByte) {
    return cursor.ReadNumber(nByte) && nByte >= 0 && nByte <= 255;
}

}  // namespace

CLine::CLine() = default;

CLine::CLine(const CLine& other) : ZelObject(other) { Copy(other); }

CLine& CLine::operator=(const CLine& other) {
    if (this != &other) Copy(other);
    return *this;
}

CLine::~CLine() = default;

void CLine::SetStyle(int nStyle) {
    if (nStyle < 0 || nStyle >= LINE_STYLE_COUNT) return;
    m_nStyle = nStyle;
    m_nWidth = kStyleShapes[nStyle].nWidth;
    m_bDouble = kStyleShapes[nStyle].bDouble;
}

void CLine::SetStyleAndColour(int nStyle, COLORREF colour) {
    SetStyle(nStyle);
    m_colour = colour;
}

void CLine::Copy(const CLine& other) {
    m_nStyle = other.m_nStyle;
    m_nWidth = other.m_nWidth;
    m_colour = other.m_colour;
    m_bDouble = other.m_bDouble;
}

BOOL CLine::IsSameLine(const CLine& other) const {
    return m_nStyle == other.m_nStyle && m_colour == other.m_colour;
}

void CLine::MergeWith(const CLine& other) {
    if (!IsSameLine(other)) SetStyleAndColour(LINE_STYLE_MIXED, 0);
}

BOOL CLine::FromText(PropertyTextCursor& cursor) {
    int nStyle = 0;
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    if (!cursor.ReadNumber(nStyle) || nStyle < 0 || nStyle > kLastReadableStyle) return FALSE;
    if (!ReadColourByte(cursor, nRed) || !ReadColourByte(cursor, nGreen) || !ReadColourByte(cursor, nBlue))
        return FALSE;
    SetStyleAndColour(nStyle, RGB(static_cast<BYTE>(nRed), static_cast<BYTE>(nGreen), static_cast<BYTE>(nBlue)));
    return TRUE;
}

CString CLine::ToText() const { return CString(std::to_string(m_nStyle)) + "," + ColourToText(m_colour); }

void CLine::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(m_nStyle));
        ar.WriteWord(static_cast<SHORT>(m_nWidth));
        ar.WriteDWord(static_cast<DWORD>(m_colour));
        ar.WriteWord(static_cast<SHORT>(m_bDouble));
        return;
    }
    // All four fields first, so that a stream that ends early leaves the
    // line as it was.
    SHORT nStyle = 0;
    SHORT nWidth = 0;
    DWORD colour = 0;
    SHORT nDouble = 0;
    ar.ReadWord(nStyle);
    ar.ReadWord(nWidth);
    ar.ReadDWord(colour);
    ar.ReadWord(nDouble);
    m_nStyle = nStyle;
    m_nWidth = nWidth;
    m_colour = colour;
    m_bDouble = nDouble;
}

CString ColourToText(COLORREF colour) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u,%u,%u", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return CString(buffer);
}
