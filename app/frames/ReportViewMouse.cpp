#include "ReportViewMouse.h"

#include "ChildFrame.h"
#include "ReportContextMenu.h"

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace {

// The toolkit's cursor for a cursor id of the view.
wxStockCursor StockCursor(UINT nId) {
    switch (nId) {
    case kCursorSizeNWSE: return wxCURSOR_SIZENWSE;
    case kCursorSizeNESW: return wxCURSOR_SIZENESW;
    case kCursorSizeNS: return wxCURSOR_SIZENS;
    case kCursorSizeWE: return wxCURSOR_SIZEWE;
    case kCursorTrack:
    case kCursorMove: return wxCURSOR_SIZING;
    case kCursorCannotPlace: return wxCURSOR_NO_ENTRY;
    default: return wxCURSOR_ARROW;
    }
}

// A thick arrow pointing down (the column zone: a press takes the column
// below) or right (the row zone: a press takes the row beside), black with a
// white rim so that it shows on any page, its hot spot at the tip.
wxCursor ZoneArrowCursor(bool bDown) {
    constexpr int kSize = 16;
    wxImage image(kSize, kSize);
    image.SetMaskColour(1, 2, 3);
    image.SetRGB(wxRect(0, 0, kSize, kSize), 1, 2, 3);
    // The arrow pointing down, in (across, along) terms: a shaft 4 wide over
    // rows 0-8, a head narrowing from 13 wide at row 8 to its tip at row 14.
    auto inArrow = [](int across, int along) {
        if (along >= 0 && along <= 8) return across >= 6 && across <= 9;
        if (along > 8 && along <= 14) {
            const int half = 14 - along;
            return across >= 7 - half && across <= 8 + half;
        }
        return false;
    };
    auto put = [&](int across, int along, unsigned char shade) {
        if (bDown) image.SetRGB(across, along, shade, shade, shade);
        else image.SetRGB(along, across, shade, shade, shade);
    };
    for (int along = 0; along < kSize; ++along)
        for (int across = 0; across < kSize; ++across) {
            if (!inArrow(across, along)) continue;
            const bool bRim = !inArrow(across - 1, along) || !inArrow(across + 1, along) ||
                              !inArrow(across, along - 1) || !inArrow(across, along + 1);
            put(across, along, bRim ? 255 : 0);
        }
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, bDown ? 7 : 14);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, bDown ? 14 : 7);
    return wxCursor(image);
}

// The toolkit's cursor for a cursor id of the view.
wxCursor ViewCursor(UINT nId) {
    if (nId == kCursorColumnZone || nId == kCursorRowZone) return ZoneArrowCursor(nId == kCursorColumnZone);
    return wxCursor(StockCursor(nId));
}

const wxEventTypeTag<wxMouseEvent> kMouseEvents[] = {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,  wxEVT_LEFT_DCLICK,
                                                   wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION};

}  // namespace

ReportViewMouse::ReportViewMouse(wxWindow& window, ReportView& view, IReportViewDocument& document,
                                 std::function<void(const std::function<void()>&)> guard)
    : m_window(window), m_guard(std::move(guard)),
      m_pInput(std::make_unique<ReportViewInput>(view, document, *this)), m_timer(&window) {
    for (const auto type : kMouseEvents) m_window.Bind(type, &ReportViewMouse::OnMouse, this);
    m_window.Bind(wxEVT_MOUSE_CAPTURE_LOST, &ReportViewMouse::OnCaptureLost, this);
    m_window.Bind(wxEVT_TIMER, &ReportViewMouse::OnTimer, this);
}

void ReportViewMouse::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_guard([this] { m_pInput->OnCaptureLost(); });
}

void ReportViewMouse::OnTimer(wxTimerEvent& event) {
    if (&event.GetTimer() != &m_timer) {
        event.Skip();
        return;
    }
    const wxPoint cursor = m_window.ScreenToClient(wxGetMousePosition());
    m_guard([&] { m_pInput->OnTimer(kAutoScrollTimer, CPoint(cursor.x, cursor.y)); });
}

ReportViewMouse::~ReportViewMouse() {
    m_timer.Stop();
    // The window outlives this object when its view is made again (a
    // document change rebinds it): its events must not reach it any more.
    for (const auto type : kMouseEvents) m_window.Unbind(type, &ReportViewMouse::OnMouse, this);
    m_window.Unbind(wxEVT_MOUSE_CAPTURE_LOST, &ReportViewMouse::OnCaptureLost, this);
    m_window.Unbind(wxEVT_TIMER, &ReportViewMouse::OnTimer, this);
    // The handlers may still give the capture back.
    m_pInput.reset();
    if (m_window.HasCapture()) m_window.ReleaseMouse();
}

UINT ReportViewMouse::Flags(const wxMouseEvent& event) {
    UINT nFlags = 0;
    if (event.LeftIsDown()) nFlags |= kMouseLeft;
    if (event.RightIsDown()) nFlags |= kMouseRight;
    if (event.MiddleIsDown()) nFlags |= kMouseMiddle;
    if (event.ShiftDown()) nFlags |= kMouseShift;
    if (event.ControlDown()) nFlags |= kMouseCtrl;
    return nFlags;
}

void ReportViewMouse::OnMouse(wxMouseEvent& event) {
    const CPoint point(event.GetX(), event.GetY());
    const UINT nFlags = Flags(event);
    const wxEventType type = event.GetEventType();
    m_guard([&] {
        if (type == wxEVT_LEFT_DOWN) m_pInput->OnLButtonDown(nFlags | kMouseLeft, point);
        else if (type == wxEVT_LEFT_UP) m_pInput->OnLButtonUp(nFlags & ~kMouseLeft, point);
        else if (type == wxEVT_LEFT_DCLICK) m_pInput->OnLButtonDblClk(nFlags, point);
        else if (type == wxEVT_RIGHT_DOWN) m_pInput->OnRButtonDown(nFlags | kMouseRight, point);
        else if (type == wxEVT_RIGHT_UP) m_pInput->OnRButtonUp(nFlags & ~kMouseRight, point);
        else if (type == wxEVT_MOTION) {
            m_pInput->OnMouseMove(nFlags, point);
            m_pInput->OnSetCursor(point);
        }
    });
    // The window takes the focus on a press (its own binding).
    event.Skip();
}

void ReportViewMouse::SetCapture() {
    if (!m_window.HasCapture()) m_window.CaptureMouse();
}

void ReportViewMouse::ReleaseCapture() {
    if (m_window.HasCapture()) m_window.ReleaseMouse();
}

void ReportViewMouse::StartTimer(UINT, UINT nPeriod) { m_timer.Start(static_cast<int>(nPeriod)); }

void ReportViewMouse::KillTimer(UINT) { m_timer.Stop(); }

void ReportViewMouse::SetCursor(UINT nCursorId) {
    if (m_nCursor == nCursorId) return;
    m_nCursor = nCursorId;
    m_window.SetCursor(ViewCursor(nCursorId));
}

CPoint ReportViewMouse::ClientToScreen(CPoint point) const {
    const wxPoint screen = m_window.ClientToScreen(wxPoint(point.x, point.y));
    return CPoint(screen.x, screen.y);
}

CPoint ReportViewMouse::GetCursorPos() const {
    const wxPoint client = m_window.ScreenToClient(wxGetMousePosition());
    return CPoint(client.x, client.y);
}

ReportView::ScreenExtent ReportViewMouse::GetScreenExtent() const {
    ReportView::ScreenExtent extent;
    const wxRect area = wxGetClientDisplayRect();
    extent.cxFullScreen = area.GetWidth();
    extent.cyFullScreen = area.GetHeight();
    extent.cyCaption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, wxGetTopLevelParent(&m_window));
    return extent;
}

void ReportViewMouse::ShowContextMenu(const std::vector<AtRepObj*>&, CPoint screen) {
    // The selection's commands, as the report window offers them.
    auto* pWindow = dynamic_cast<ChildFrame*>(wxGetTopLevelParent(&m_window));
    if (pWindow == nullptr) return;
    ShowReportContextMenu(*pWindow, m_window.ScreenToClient(wxPoint(screen.x, screen.y)));
}
