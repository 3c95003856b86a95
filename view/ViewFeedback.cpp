/*
 * Draws selection and drag marks over a page already painted: two fills that invert what lies
 * beneath, and two dotted outlines. Every function leaves the drawing state as it found it.
 */
#include "ViewFeedback.h"

#include "GdiDC.h"
#include "GdiObjects.h"

#include <cairo.h>

void InvertDeviceRect(CDC& dc, const RECT& device, COLORREF color) {
    cairo_t* cr = dc.GetContext();
    if (cr == nullptr) return;
    CRect rect = device;
    rect.NormalizeRect();
    if (rect.IsRectEmpty()) return;
    // Difference takes |colour - page| per channel: red (255,0,0) over white gives (0,255,255),
    // and a second pass brings white back.
    cairo_save(cr);
    // The difference with the colour is the inversion the pattern gives
    // over the page's white and black.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void InvertLogicalRect(CDC& dc, const RECT& logical, COLORREF color) {
    CRect device = logical;
    // Converted with the mapping now set in the DC; a flipped axis is put right by the normalizing
    // in InvertDeviceRect.
    dc.LPtoDP(&device);
    InvertDeviceRect(dc, device, color);
}

void DrawBand(CDC& dc, const RECT& logical) {
    const CPen pen(PS_DOT, 0, RGB(0, 0, 0xFF));
    const CBrush hollow = CBrush::Hollow();
    const CPen* pOldPen = dc.SelectObject(&pen);
    const CBrush* pOldBrush = dc.SelectObject(&hollow);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(logical);
    dc.SetBkMode(nOldMode);
    // The old objects go back before the local pen and brush are destroyed.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void DrawFocusDeviceRect(CDC& dc, const RECT& device) {
    const int nSaved = dc.SaveDC();
    // With MM_TEXT and zero origins, logical units equal device units.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    const CBrush hollow = CBrush::Hollow();
    dc.SelectObject(&pen);
    dc.SelectObject(&hollow);
    dc.Rectangle(device);
    dc.RestoreDC(nSaved);
}
