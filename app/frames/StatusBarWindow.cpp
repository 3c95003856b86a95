#include "StatusBarWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>


#include "GdiDC.h"
#include "GdiObjects.h"
#include "WindowFonts.h"
#include "WxPaintBridge.h"

StatusBarWindow::StatusBarWindow(wxWindow* pParent)
    : wxStatusBar(pParent, wxID_ANY, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE), m_pFont(std::make_unique<CFont>(WindowFont(12, FW_NORMAL))) {
    // The program draws every pane; the toolkit's own painting never runs.
    Bind(wxEVT_PAINT, &StatusBarWindow::OnPaint, this);
    m_pBar = std::make_unique<CTavStatusBar>(*this);
    m_pBar->SetState(0);
}

StatusBarWindow::~StatusBarWindow() = default;

namespace {

// A pane's width is that of what it shows (an icon, a text); its rectangle
// is wider by the frame drawn around it and a pixel of room on each side,
// so that a 16-pixel icon in a pane the width of the icon less 2 shows whole.
constexpr int kPaneFrame = 4;

}  // namespace

void StatusBarWindow::ApplyWidths() {
    std::vector<int> widths;
    std::vector<int> styles;
    for (const auto& [dwStyle, nWidth] : m_panes) {
        widths.push_back((dwStyle & SBPS_STRETCH) != 0 ? -1 : nWidth + kPaneFrame);
        styles.push_back((dwStyle & SBPS_NOBORDERS) != 0 ? wxSB_FLAT : wxSB_SUNKEN);
    }
    SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    // The toolkit's field keeps a margin of its own inside the width given:
    // measured on a pane of fixed width, it is added to every such pane.
    for (size_t i = 0; i < widths.size() && m_nFieldMargin < 0; ++i) {
        wxRect rect;
        if (widths[i] > 0 && GetFieldRect(static_cast<int>(i), rect)) m_nFieldMargin = std::max(0, widths[i] - rect.GetWidth());
    }
    if (m_nFieldMargin > 0) {
        for (int& nWidth : widths)
            if (nWidth > 0) nWidth += m_nFieldMargin;
        SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    }
    SetStatusStyles(static_cast<int>(styles.size()), styles.data());
}

bool StatusBarWindow::SetPanes(const std::vector<std::pair<DWORD, int>>& panes) {
    if (panes.empty()) return false;
    m_panes = panes;
    ApplyWidths();
    Refresh();
    return true;
}

void StatusBarWindow::SetPane(int nPane, DWORD dwStyle, int nWidth) {
    if (nPane < 0 || nPane >= static_cast<int>(m_panes.size())) return;
    m_panes[static_cast<size_t>(nPane)] = {dwStyle, nWidth};
    ApplyWidths();
}

RECT StatusBarWindow::GetPaneRect(int nPane) {
    wxRect rect;
    if (!GetFieldRect(nPane, rect)) return RECT{0, 0, 0, 0};
    return RECT{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

void StatusBarWindow::Invalidate(const RECT& rect) {
    RefreshRect(wxRect(wxPoint(rect.left, rect.top), wxSize(rect.right - rect.left, rect.bottom - rect.top)));
}

void StatusBarWindow::Update() {
    // Painting now paints the whole main window, outside the toolkit's own
    // layout pass: a window added or resized since (a report window just
    // opened) is laid out first, else it is drawn at a size it does not
    // have yet (a negative one).
    if (GtkWidget* pTop = gtk_widget_get_toplevel(static_cast<GtkWidget*>(GetHandle())); pTop != nullptr && GTK_IS_CONTAINER(pTop))
        gtk_container_check_resize(GTK_CONTAINER(pTop));
    wxStatusBar::Update();
}

void StatusBarWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const CPen border(PS_SOLID, 1, RGB(160, 160, 160));
    const CBrush hollow = CBrush::Hollow();
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxSize size = GetClientSize();
    pDC->FillRect(RECT{0, 0, size.GetWidth(), size.GetHeight()}, CBrush(RGB(face.Red(), face.Green(), face.Blue())));
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i) {
        const RECT rect = GetPaneRect(i);
        if ((m_panes[static_cast<size_t>(i)].first & SBPS_NOBORDERS) == 0) {
            pDC->SelectObject(&border);
            pDC->SelectObject(&hollow);
            pDC->Rectangle(rect);
        }
        m_pBar->DrawItem(*pDC, i, rect, m_pFont.get());
    }
}
