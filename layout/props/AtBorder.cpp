/*
 * Keeps a border as an array of four lines and works on it side by side, leaving what a line is,
 * how it merges and how it reads and writes to CLine. Copying, comparing, merging, the text form
 * and the stream all follow the index order of the array, so that order is part of both stored
 * forms. Text is applied to the border as it is read, while a stream is read in full first.
 */
#include "layout/props/AtBorder.h"

#include "layout/props/PropertyText.h"
#include "layout/props/ReportObjectVisitor.h"

#include "MFCArchive.h"

IMPLEMENT_SERIAL(AtBorder, ZelObject, 0)

AtBorder::AtBorder() = default;

AtBorder::AtBorder(const AtBorder& other) : ZelObject(other) { CopySides(other); }

AtBorder& AtBorder::operator=(const AtBorder& other) {
    if (this != &other) CopySides(other);
    return *this;
}

AtBorder::~AtBorder() = default;

BOOL AtBorder::Accept(ReportObjectVisitor& visitor) { return visitor.VisitBorder(*this); }

void AtBorder::SetAll(int nStyle, COLORREF colour) {
    for (CLine& side : m_sides) side.SetStyleAndColour(nStyle, colour);
}

void AtBorder::SetSide(int nSide, int nStyle, COLORREF colour) {
    // A bad index is ignored here, whereas GetSide answers the top side for it.
    if (nSide < 0 || nSide >= BORDER_SIDE_COUNT) return;
    m_sides[nSide].SetStyleAndColour(nStyle, colour);
}

void AtBorder::CopySides(const AtBorder& other) {
    for (int i = 0; i < BORDER_SIDE_COUNT; ++i) m_sides[i].Copy(other.m_sides[i]);
}

void AtBorder::MergeWith(const AtBorder& other) {
    for (int i = 0; i < BORDER_SIDE_COUNT; ++i) m_sides[i].MergeWith(other.m_sides[i]);
}

BOOL AtBorder::IsEqual(const AtBorder& other) const {
    // Position counts: the same four lines on different sides are not an equal border.
    for (int i = 0; i < BORDER_SIDE_COUNT; ++i)
        if (!m_sides[i].IsSameLine(other.m_sides[i])) return FALSE;
    return TRUE;
}

const CLine& AtBorder::GetSide(int nSide) const {
    return m_sides[nSide >= 0 && nSide < BORDER_SIDE_COUNT ? nSide : BORDER_SIDE_TOP];
}

// The reference is to the stored line, so changes through it reach the border at once.
CLine& AtBorder::GetSide(int nSide) { return m_sides[nSide >= 0 && nSide < BORDER_SIDE_COUNT ? nSide : BORDER_SIDE_TOP]; }

void AtBorder::FromText(const CString& text) {
    // One cursor serves all four sides: each side starts reading where the one before it stopped.
    PropertyTextCursor cursor(text.View());
    for (CLine& side : m_sides)
        if (!side.FromText(cursor)) return;
}

CString AtBorder::ToText() const {
    CString text;
    for (int i = 0; i < BORDER_SIDE_COUNT; ++i) {
        if (i > 0) text += ",";
        text += m_sides[i].ToText();
    }
    return text;
}

void AtBorder::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        for (CLine& side : m_sides) side.Serialize(ar);
        return;
    }
    // Read into a copy: a stream that ends inside a side leaves the border
    // as it was.
    CLine sides[BORDER_SIDE_COUNT];
    for (CLine& side : sides) side.Serialize(ar);
    for (int i = 0; i < BORDER_SIDE_COUNT; ++i) m_sides[i].Copy(sides[i]);
}
