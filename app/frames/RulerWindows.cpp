/*
 * Draws the two rulers beside a report view and keeps them in step with it. RulerWindow adapts one
 * ruler to a toolkit window: it answers the ruler's questions about size and coordinates, and
 * passes paint and mouse events to it. ViewRulers places two of these and a corner piece around
 * the view, and forwards the view's DC and mouse position to both. Positions travel between the
 * windows in screen coordinates, because each window has its own client origin.
 */
#include "RulerWindows.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "GdiDC.h"
#include "PrefAccessors.h"
#include "WxPaintBridge.h"

namespace {

// The labels' face: the sans face the program's windows draw with.
constexpr const char* kLabelFace = "Arial";

COLORREF ColourOf(wxSystemColour nIndex) {
    const wxColour c = wxSystemSettings::GetColour(nIndex);
    return RGB(c.Red(), c.Green(), c.Blue());
}

}  // namespace

RulerWindow::RulerWindow(wxWindow* pParent, bool bTop, int nThickness)
    : wxWindow(pParent, wxID_ANY, wxDefaultPosition, bTop ? wxSize(-1, nThickness) : wxSize(nThickness, -1),
               wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE) {
    // The ruler keeps a reference to this window as its surface, so it must not outlive it;
    // holding it in a member ensures that.
    if (bTop)
        m_pRuler = std::make_unique<CTopRuler>(*this, nThickness);
    else
        m_pRuler = std::make_unique<CLeftRuler>(*this, nThickness);
    m_pRuler->SetLabelFont(kLabelFace);
    // Leaves the background to OnPaint instead of having it erased first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Only the thickness is fixed; -1 leaves the length to the sizer. With a thickness of 23 the
    // top ruler asks for 23 in height and any width.
    if (bTop)
        SetMinSize(wxSize(-1, nThickness));
    else
        SetMinSize(wxSize(nThickness, -1));
    Bind(wxEVT_PAINT, &RulerWindow::OnPaint, this);
    Bind(wxEVT_MOTION, &RulerWindow::OnMouseMove, this);
}

RulerWindow::~RulerWindow() = default;

RECT RulerWindow::GetClientRect() const {
    const wxSize size = GetClientSize();
    return RECT{0, 0, size.GetWidth(), size.GetHeight()};
}

POINT RulerWindow::ScreenToClient(POINT point) const {
    // The qualified name is needed: the POINT overload hides the toolkit's own method of the same
    // name.
    const wxPoint p = wxWindow::ScreenToClient(wxPoint(point.x, point.y));
    return POINT{p.x, p.y};
}

POINT RulerWindow::ClientToScreen(POINT point) const {
    const wxPoint p = wxWindow::ClientToScreen(wxPoint(point.x, point.y));
    return POINT{p.x, p.y};
}

void RulerWindow::Invalidate(const RECT* pRect) {
    // Null means the whole window. Otherwise edges become an extent: left 5 and right 15 repaint
    // 10 pixels across.
    if (pRect == nullptr)
        Refresh();
    else
        RefreshRect(wxRect(wxPoint(pRect->left, pRect->top), wxSize(pRect->right - pRect->left, pRect->bottom - pRect->top)));
}

void RulerWindow::Update() {
    // While deferred, nothing is lost: the areas already invalidated stay pending and are painted
    // from the event loop.
    if (!m_bDeferUpdates) wxWindow::Update();
}

void RulerWindow::OnPaint(wxPaintEvent&) {
    // Created before anything can return, because the toolkit requires a paint DC in each paint
    // handler, even one that draws nothing.
    wxPaintDC paint(this);
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    // Read from the system at each paint, so a changed colour scheme shows at the next repaint.
    RulerColours colours;
    colours.face = ColourOf(wxSYS_COLOUR_BTNFACE);
    colours.highlight = ColourOf(wxSYS_COLOUR_BTNHIGHLIGHT);
    colours.shadow = ColourOf(wxSYS_COLOUR_BTNSHADOW);
    colours.text = ColourOf(wxSYS_COLOUR_BTNTEXT);
    m_pRuler->DoPaint(*pDC, colours);
}

void RulerWindow::OnMouseMove(wxMouseEvent& event) {
    // Lets the event go on to the toolkit's default handling as well.
    event.Skip();
    m_pRuler->OnRulerMouse(0, event.GetX(), event.GetY());
}

// ---- ViewRulers ----

ViewRulers::ViewRulers(wxWindow* pFrame, wxWindow* pView, bool bShow, bool bInches)
    : m_pFrame(pFrame),
      m_pView(pView),
      m_pTop(new RulerWindow(pFrame, true, kThickness)),
      m_pLeft(new RulerWindow(pFrame, false, kThickness)),
      m_pCorner(new wxWindow(pFrame, wxID_ANY, wxDefaultPosition, wxSize(kThickness, kThickness))),
      m_bShown(bShow) {
    m_pCorner->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The cells fill row by row: corner and top ruler, then left ruler and view. Only column 1 and
    // row 1 grow, so extra space goes to the view and to the length of each ruler, never to their
    // thickness.
    auto* pGrid = new wxFlexGridSizer(2, 2, 0, 0);
    pGrid->AddGrowableCol(1);
    pGrid->AddGrowableRow(1);
    pGrid->Add(m_pCorner, 0);
    pGrid->Add(m_pTop, 1, wxEXPAND);
    pGrid->Add(m_pLeft, 1, wxEXPAND);
    pGrid->Add(pView, 1, wxEXPAND);
    pFrame->SetSizer(pGrid);
    SetUnitInches(bInches);
    for (wxWindow* pWindow : {static_cast<wxWindow*>(m_pTop), static_cast<wxWindow*>(m_pLeft), m_pCorner}) pWindow->Show(bShow);
    pFrame->Layout();
    pView->Bind(wxEVT_MOTION, &ViewRulers::OnViewMouse, this);
}

// The view outlives this object, and the toolkit does not drop the binding by itself as ViewRulers
// is no event handler; a mouse move would call a dead object. The three windows belong to the
// frame and are not deleted here.
ViewRulers::~ViewRulers() { m_pView->Unbind(wxEVT_MOTION, &ViewRulers::OnViewMouse, this); }

bool ViewRulers::ShowRulers(bool bShow) {
    const bool bWas = m_bShown;
    m_bShown = bShow;
    for (wxWindow* pWindow : {static_cast<wxWindow*>(m_pTop), static_cast<wxWindow*>(m_pLeft), m_pCorner}) pWindow->Show(bShow);
    // Hidden windows take no room in a sizer, but the view gets that room only when the layout
    // runs again.
    m_pFrame->Layout();
    return bWas;
}

void ViewRulers::SetUnitInches(bool bInches) {
    m_pTop->Ruler().SetUnitInches(bInches);
    m_pLeft->Ruler().SetUnitInches(bInches);
}

void ViewRulers::UpdateFromDC(const CDC& dc, POINT pageOrigin) {
    const wxPoint origin = m_pView->ClientToScreen(wxPoint(0, 0));
    // Called inside the view's own steps: the rulers paint afterwards.
    m_pTop->DeferUpdates(true);
    m_pLeft->DeferUpdates(true);
    UpdateRulersFromDC(m_pTop->Ruler(), m_pLeft->Ruler(), dc, pageOrigin, POINT{origin.x, origin.y});
    m_pTop->DeferUpdates(false);
    m_pLeft->DeferUpdates(false);
}

void ViewRulers::OnViewMouse(wxMouseEvent& event) {
    event.Skip();
    // With the view's client origin at screen 100, 200, a mouse at 10, 20 in the view is passed on
    // as 110, 220, which each ruler can convert to its own coordinates.
    const wxPoint screen = m_pView->ClientToScreen(event.GetPosition());
    TrackRulerCursor(m_pTop->Ruler(), m_pLeft->Ruler(), POINT{screen.x, screen.y});
}

void ToggleRulers(ViewRulers& rulers) {
    const bool bShow = !rulers.AreShown();
    rulers.ShowRulers(bShow);
    PrefSetShowRulers(bShow ? 1 : 0, TRUE);
}
