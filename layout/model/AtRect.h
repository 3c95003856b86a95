// Report objects without children: the rectangle (a box with a border and a
// fill that the user places), the column spacer (the empty body of a list
// column that keeps a gap between columns) and the line (a line object that
// report files can hold). Their instances are plain report-object
// instances; none draws anything of its own. Iterating their children
// yields nothing.
//
// Stored forms: rectangles and column spacers exactly the report-object
// form; lines that form, then the line (CLine) and the direction (16 bits).
#pragma once

#include "layout/model/AtRepObj.h"
#include "layout/props/CLine.h"

class AtRect : public AtRepObj {
    DECLARE_SERIAL(AtRect)
public:
    // The report-object defaults (files).
    AtRect() = default;
    // Placed by the user: the size, the rectangle's default name and the
    // preferences' rectangle border and pattern.
    explicit AtRect(const SIZE& size);

    void AdjustInstance(CDC*, const POINT&, const SIZE&, DWORD) override {}
    // A plain instance, through the installed instance factory.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override;
};

class AtColumnSpacer : public AtRect {
    DECLARE_SERIAL(AtColumnSpacer)
public:
    AtColumnSpacer() = default;
    // Placed by the user: the size and the spacer's default name; the border
    // and pattern stay the report-object defaults.
    explicit AtColumnSpacer(const SIZE& size);

    void Accept(ReportObjectVisitor& visitor) override;
};

class AtLine : public AtRepObj {
    DECLARE_SERIAL(AtLine)
public:
    AtLine() = default;
    // The size, the direction word, and a line of style 1 in colour
    // 0xFFFFFF.
    AtLine(const SIZE& size, int nDirection);

    void Serialize(MFCArchive& ar) override;
    // A plain instance, through the installed instance factory.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void SetOrientation(int nDirection) override { m_nDirection = nDirection; }

    const CLine& GetLine() const { return m_line; }
    CLine& GetLine() { return m_line; }
    int GetDirection() const { return m_nDirection; }

private:
    CLine m_line;
    int m_nDirection = 0;
};
