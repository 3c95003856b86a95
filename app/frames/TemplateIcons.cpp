/*
 * Draws a page icon with lines and arrow scaled from the requested size, once plain and once with
 * the shortcut box over its lower left corner, and puts both into one image list. The order of the
 * two Add calls fixes their indices as 0 and 1.
 */
#include "TemplateIcons.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <algorithm>

namespace {

// The page: white with a dark outline, its top right corner folded, and
// three lines of text; the shortcut adds its arrow in the lower left.
wxBitmap DrawIcon(int nSize, bool bShortcut) {
    wxBitmap bitmap(nSize, nSize, 32);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255, 0)));
    dc.Clear();
    const int nMargin = nSize / 8;
    const int nFold = nSize / 4;
    const int nLeft = nMargin, nRight = nSize - nMargin - 1, nTop = 0, nBottom = nSize - 1;
    const wxPoint page[] = {{nLeft, nTop},        {nRight - nFold, nTop}, {nRight, nTop + nFold},
                            {nRight, nBottom},    {nLeft, nBottom}};
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawPolygon(5, page);
    dc.DrawLine(nRight - nFold, nTop, nRight - nFold, nTop + nFold);
    dc.DrawLine(nRight - nFold, nTop + nFold, nRight, nTop + nFold);
    dc.SetPen(wxPen(wxColour(40, 90, 170)));
    for (int n = 1; n <= 3; ++n) {
        // At size 32 the fold is 8, and whole-number division puts the lines at y 12, 17 and 22.
        const int y = nTop + nFold + n * (nSize - nFold) / 5;
        dc.DrawLine(nLeft + nMargin, y, nRight - nMargin, y);
    }
    if (bShortcut) {
        const int nBox = nSize / 2;
        dc.SetPen(wxPen(wxColour(0, 0, 0)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, nSize - nBox, nBox, nBox);
        dc.SetPen(wxPen(wxColour(0, 0, 0), std::max(1, nSize / 16)));
        // At size 32 the box is 16 and a is 4, so the shaft runs from (4, 28) up to (12, 20),
        // where both strokes of the head begin.
        const int a = nBox / 4;
        dc.DrawLine(a, nSize - a, nBox - a, nSize - nBox + a);
        dc.DrawLine(nBox - a, nSize - nBox + a, nBox / 2, nSize - nBox + a);
        dc.DrawLine(nBox - a, nSize - nBox + a, nBox - a, nSize - nBox / 2);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

wxImageList* MakeTemplateIcons(int nSize) {
    auto* pList = new wxImageList(nSize, nSize, true, 2);
    pList->Add(DrawIcon(nSize, false));
    pList->Add(DrawIcon(nSize, true));
    return pList;
}
