#include "layout/props/AtPattrn.h"

#include "layout/props/CLine.h"
#include "layout/props/PropertyText.h"
#include "layout/props/ReportObjectVisitor.h"

#include "MFCArchive.h"

#include <string>

IMPLEMENT_SERIAL(AtPattrn, ZelObject, 0)

AtPattrn::AtPattrn() = default;

AtPattrn::AtPattrn(const AtPattrn& other) : ZelObject(other) { Copy(other); }

AtPattrn& AtPattrn::operator=(const AtPattrn& other) {
    if (this != &other) Copy(other);
    return *this;
}

AtPattrn::~AtPattrn() = default;

BOOL AtPattrn::Accept(ReportObjectVisitor& visitor) { return visitor.VisitPattern(*this); }

void AtPattrn::Set(int nStyle, COLORREF foreground, COLORREF background) {
    m_nStyle = nStyle;
    m_foreground = foreground;
    m_background = background;
}

void AtPattrn::Copy(const AtPattrn& other) { Set(other.m_nStyle, other.m_foreground, other.m_background); }

BOOL AtPattrn::IsSamePattern(const AtPattrn& other) const {
    return m_nStyle == other.m_nStyle && m_foreground == other.m_foreground && m_background == other.m_background;
}

void AtPattrn::MergeWith(const AtPattrn& other) {
    if (!IsSamePattern(other)) m_nStyle = PATTERN_STYLE_MIXED;
}

BOOL AtPattrn::FromText(const CString& text) {
    PropertyTextCursor cursor(text.View());
    int values[7] = {};
    for (int& n : values)
        if (!cursor.ReadNumber(n) || n < 0 || n > 255) return FALSE;
    // The mixed style stands only for a selection and is never read back.
    if (values[0] > PATTERN_STYLE_BITMAP_LAST) return FALSE;
    auto colour = [&](int nFirst) {
        return RGB(static_cast<BYTE>(values[nFirst]), static_cast<BYTE>(values[nFirst + 1]),
                   static_cast<BYTE>(values[nFirst + 2]));
    };
    Set(values[0], colour(1), colour(4));
    return TRUE;
}

CString AtPattrn::ToText() const {
    return CString(std::to_string(m_nStyle)) + "," + ColourToText(m_foreground) + "," + ColourToText(m_background);
}

void AtPattrn::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(m_nStyle));
        ar.WriteDWord(static_cast<DWORD>(m_foreground));
        ar.WriteDWord(static_cast<DWORD>(m_background));
        return;
    }
    SHORT nStyle = 0;
    DWORD foreground = 0;
    DWORD background = 0;
    ar.ReadWord(nStyle);
    ar.ReadDWord(foreground);
    ar.ReadDWord(background);
    Set(nStyle, foreground, background);
}
