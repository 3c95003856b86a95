// InFixedFr: the frame instance that holds a fixed set of child instances
// (forms, pages, list bands and column titles derive from it). It draws its
// children clipped to its client rectangle, hit-tests them in list order
// and stores them with itself.
//
// Stored form: the frame instance's form, then the children as an object
// list (count, then each object record); a loaded child's parent is this
// frame.
//
// User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"

class InFixedFr : public InFrame {
    DECLARE_SERIAL(InFixedFr)
public:
    InFixedFr() = default;
    InFixedFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InFrame(pDC, pObject, position, dwKey, pParent) {}

    void Serialize(MFCArchive& ar) override;

    // Null outside the own rectangle; else the first child (in list order)
    // that answers a hit, else this frame.
    InRepObj* HitTest(const POINT& point) override;
    InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL bAdjust) override;
    BOOL OnLButtonDown(IInstanceSelection& selection, const POINT& point) override;
    BOOL OnSelect(IInstanceSelection& selection, const RECT& band) override;
    // The point lies in the own rectangle and in one of the children.
    BOOL ContainsPoint(const POINT& point) override;
    // The children clipped to the client rectangle.
    void DrawInterior(CDC* pDC) override;
    // A table of the frame's border, width and background whose rows are
    // the rows of its children (those aligned to a list column left out):
    // an aligned row (up to three children left, centred and right) in
    // percent cells, any other row as cells at the children's x positions,
    // with spacer rows for the room between rows (InFixedFrHtml.cpp).
    void WriteHtml(IHtmlOutput& writer) override;
    // That table inside one cell.
    void WriteHtmlCell(IHtmlOutput& writer) override;

    // Moves the child to the end of the list (drawn last).
    void BringToFront(InRepObj* pChild);
    // Children aligned to a list column (alignment reference 2) go to the
    // first list unless their column's object is hidden and hidden objects
    // are not shown; every other child goes to the second.
    void SplitByAlignMode(std::vector<InRepObj*>& inColumns, std::vector<InRepObj*>& others);
};
