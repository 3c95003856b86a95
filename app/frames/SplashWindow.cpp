#include "SplashWindow.h"

#include <wx/dcclient.h>

#include "GdiDC.h"
#include "GdiDefs.h"
#include "GdiObjects.h"
#include "WindowFonts.h"
#include "ZelProduct.h"
#include "WxPaintBridge.h"


namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 220;

}  // namespace

SplashWindow::SplashWindow(wxWindow* pParent, std::function<void()> onHidden)
    : wxFrame(pParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kWidth, kHeight),
              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT),
      m_timer(this),
      m_onHidden(std::move(onHidden)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SplashWindow::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent&) { Hide(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { Hide(); });
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) { Hide(); });
    CentreOnParent();
    m_timer.StartOnce(kDisplayMilliseconds);
}

SplashWindow::~SplashWindow() { m_timer.Stop(); }

void SplashWindow::Hide() {
    if (m_bHidden) return;
    m_bHidden = true;
    m_timer.Stop();
    Destroy();
    if (m_onHidden) m_onHidden();
}

void SplashWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const CBrush background(RGB(24, 48, 96));
    const CFont title(WindowFont(36, FW_BOLD));
    const CFont version(WindowFont(14, FW_NORMAL));
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    const wxSize size = GetClientSize();
    pDC->FillRect(RECT{0, 0, size.GetWidth(), size.GetHeight()}, background);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    RECT titleRect{0, size.GetHeight() / 3 - 20, size.GetWidth(), size.GetHeight() / 3 + 30};
    pDC->SelectObject(&title);
    pDC->DrawText(ZelGetProductName(), &titleRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    RECT versionRect{0, size.GetHeight() / 2 + 20, size.GetWidth(), size.GetHeight() / 2 + 44};
    pDC->SelectObject(&version);
    pDC->DrawText(ZelGetVersionText(), &versionRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
