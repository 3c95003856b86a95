/*
 * Implements the plain drawn objects of a report layout: rectangles, column spacers and lines.
 * Rectangles and lines both make their instances through CreatePlainInstance and have no children
 * to iterate, while visitors tell the three kinds apart through Accept. A line also stores its own
 * pen data and direction after the base object's part.
 */
#include "layout/model/AtRect.h"

#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/props/ReportObjectVisitor.h"

#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtRect, AtRepObj, 0)
IMPLEMENT_SERIAL(AtColumnSpacer, AtRect, 0)
IMPLEMENT_SERIAL(AtLine, AtRepObj, 0)

AtRect::AtRect(const SIZE& size) {
    SetSize(size);
    SetName(ZelGetString(IDS_RECTANGLE_NAME));
    ReportLayoutServices* pServices = GetReportLayoutServices();
    SetBorder(pServices->GetDefaultRectangleBorder());
    SetPattern(pServices->GetDefaultRectanglePattern());
}

// The room a frame passes is the position in its client area.
InRepObj* AtRect::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    return CreatePlainInstance(pDC, this, POINT{room.cx, room.cy}, pRow, pParent);
}

void AtRect::Accept(ReportObjectVisitor& visitor) { visitor.VisitRect(*this); }

BiDirReportObjectIter* AtRect::CreateChildIterator() { return new NullBiDirReportObjectIter; }

// Asks the layout services again, so a reset takes the default in force now, which may differ from
// the one the constructor applied.
void AtRect::ResetBorder() { SetBorder(GetReportLayoutServices()->GetDefaultRectangleBorder()); }

void AtRect::ResetPattern() { SetPattern(GetReportLayoutServices()->GetDefaultRectanglePattern()); }

// Takes only a size and a name; unlike a new rectangle, it gets no default border or pattern here.
AtColumnSpacer::AtColumnSpacer(const SIZE& size) {
    SetSize(size);
    SetName(ZelGetString(IDS_COLUMN_SPACER_NAME));
}

void AtColumnSpacer::Accept(ReportObjectVisitor& visitor) { visitor.VisitColumnSpacer(*this); }

AtLine::AtLine(const SIZE& size, int nDirection) : m_nDirection(nDirection) {
    SetSize(size);
    m_line.SetStyleAndColour(1, 0xFFFFFF);
}

// Reading must follow the writing order: base part, line, then direction as 16 bits.
void AtLine::Serialize(MFCArchive& ar) {
    AtRepObj::Serialize(ar);
    if (ar.IsStoring()) {
        m_line.Serialize(ar);
        ar.WriteUInt16(static_cast<UINT>(m_nDirection));
        return;
    }
    // Reads into a local first, so m_line and m_nDirection change only once both values have been
    // read.
    CLine line;
    line.Serialize(ar);
    const UINT nDirection = ar.ReadUInt16();
    m_line.Copy(line);
    m_nDirection = static_cast<int>(nDirection);
}

InRepObj* AtLine::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    return CreatePlainInstance(pDC, this, POINT{room.cx, room.cy}, pRow, pParent);
}

void AtLine::Accept(ReportObjectVisitor& visitor) { visitor.VisitLine(*this); }

BiDirReportObjectIter* AtLine::CreateChildIterator() { return new NullBiDirReportObjectIter; }
