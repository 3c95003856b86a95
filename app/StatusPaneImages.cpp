#include "StatusPaneImages.h"

#include "GdiDC.h"
#include "GdiObjects.h"

namespace {

constexpr int kSide = 16;

bool IsKnown(UINT nId) { return nId == 123 || nId == 125 || nId == 131 || nId == 132 || nId == 133 || nId == 138; }

// A database: a cylinder of three stacked discs.
void DrawDatabase(CDC& dc, int x, int y, COLORREF fill) {
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&brush);
    dc.SelectObject(&pen);
    dc.Rectangle(x + 3, y + 3, x + 13, y + 14);
    for (int yLine : {3, 7, 10}) {
        dc.MoveTo(x + 3, y + yLine);
        dc.LineTo(x + 13, y + yLine);
    }
    // The pen and brush go with this call.
    dc.RestoreDC(nSaved);
}

// A sheet with a folded corner, a band of the kind's colour at its head
// and lines of text.
void DrawSheet(CDC& dc, int x, int y, COLORREF corner) {
    CBrush paper(RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush fold(corner);
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&paper);
    dc.SelectObject(&pen);
    const POINT outline[5] = {{x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 15}, {x + 3, y + 15}};
    dc.Polygon(outline, 5);
    const POINT dog[3] = {{x + 10, y + 1}, {x + 13, y + 4}, {x + 10, y + 4}};
    dc.Polyline(dog, 3);
    // The kind's colour as a band across the head of the sheet.
    dc.FillRect(RECT{x + 4, y + 2, x + 10, y + 6}, fold);
    for (int yLine : {7, 9, 11, 13}) {
        dc.MoveTo(x + 5, y + yLine);
        dc.LineTo(x + 11, y + yLine);
    }
    dc.RestoreDC(nSaved);
}

}  // namespace

SIZE StatusPaneImageSize(UINT nImageId) { return IsKnown(nImageId) ? SIZE{kSide, kSide} : SIZE{0, 0}; }

void DrawStatusPaneImage(CDC& dc, UINT nImageId, int x, int y) {
    if (!IsKnown(nImageId)) return;
    // Pens and brushes of a case are declared before the state they are
    // selected in is saved, so that they outlive it.
    CPen cross(PS_SOLID, 2, RGB(208, 0, 0));
    CPen stroke(PS_SOLID, 2, RGB(160, 64, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush mark(RGB(0, 96, 208));
    const int nSaved = dc.SaveDC();
    dc.IntersectClipRect(RECT{x, y, x + kSide, y + kSide});
    switch (nImageId) {
    case 125:
        DrawDatabase(dc, x, y, RGB(0, 160, 96));
        break;
    case 123: {
        DrawDatabase(dc, x, y, RGB(192, 192, 192));
        // Crossed out in red.
        dc.SelectObject(&cross);
        dc.MoveTo(x + 1, y + 15);
        dc.LineTo(x + 15, y + 1);
        break;
    }
    case 131:
        DrawSheet(dc, x, y, RGB(255, 208, 0));
        break;
    case 132:
        DrawSheet(dc, x, y, RGB(0, 96, 208));
        break;
    case 133: {
        DrawSheet(dc, x, y, RGB(0, 96, 208));
        // A remote one: a small link mark at its foot.
        dc.SelectObject(&mark);
        dc.SelectObject(&pen);
        dc.Rectangle(x + 1, y + 10, x + 7, y + 16);
        break;
    }
    case 138: {
        // A typed-in statement: a sheet with a pencil stroke.
        DrawSheet(dc, x, y, RGB(255, 255, 255));
        dc.SelectObject(&stroke);
        dc.MoveTo(x + 6, y + 14);
        dc.LineTo(x + 15, y + 5);
        break;
    }
    default:
        break;
    }
    dc.RestoreDC(nSaved);
}
