#include "ViewStatusBarWindow.h"

#include <wx/button.h>
#include <wx/timer.h>

#include "GdiDC.h"
#include "GdiObjects.h"
#include "WindowFonts.h"
#include "ZelService.h"

namespace {

HWND HandleOf(wxWindow* pWindow) { return reinterpret_cast<HWND>(pWindow); }

}  // namespace

ViewStatusBarWindow::ViewStatusBarWindow(wxWindow* pParent)
    : StatusBarWindow(pParent), m_pMeasureFont(std::make_unique<CFont>(WindowFont(12, FW_NORMAL))) {
    m_pZelBar = std::make_unique<CZelStatusBar>(*this);
    m_pZelBar->Create();
    m_pPreviousBar = ZelSetStatusBar(m_pZelBar.get());
    m_pPreviousPump = ZelSetMessagePump(&m_pump);
}

ViewStatusBarWindow::~ViewStatusBarWindow() {
    if (ZelService<IZelStatusBar>::Find() == m_pZelBar.get()) ZelSetStatusBar(m_pPreviousBar);
    if (ZelService<IZelMessagePump>::Find() == &m_pump) ZelSetMessagePump(m_pPreviousPump);
    for (auto& [nId, pTimer] : m_timers) pTimer->Stop();
    m_pZelBar.reset();
}

BOOL ViewStatusBarWindow::SetState(int nState) {
    const BOOL bSet = Bar().SetState(nState);
    // The Cancel button belongs to the state it was made for: a prompt
    // shown over it hides it until that state returns.
    if (m_pCancel != nullptr) {
        const bool bBusyState = nState == CZelStatusBar::kActivityState || nState == CZelStatusBar::kProgressState;
        if (bBusyState) {
            const RECT pane = GetPaneRect(0);
            m_pCancel->SetSize(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top);
        }
        m_pCancel->Show(bBusyState);
    }
    return bSet;
}

int ViewStatusBarWindow::GetState() const { return const_cast<ViewStatusBarWindow*>(this)->Bar().GetState(); }

BOOL ViewStatusBarWindow::SetPaneImage(int nState, int nPane, UINT nImageId) {
    // The program draws the pictures (app/StatusPaneImages.h).
    return Bar().SetPaneImage(nState, nPane, nImageId);
}

int ViewStatusBarWindow::MeasureText(const std::string& text) {
    std::unique_ptr<CDC> pDC = CDC::CreateScreenInformation();
    pDC->SelectObject(m_pMeasureFont.get());
    return pDC->GetTextExtent(text).cx;
}

void ViewStatusBarWindow::SetTimer(UINT nId, UINT nMilliseconds) {
    std::unique_ptr<wxTimer>& pTimer = m_timers[nId];
    if (!pTimer) {
        pTimer = std::make_unique<wxTimer>(this, static_cast<int>(nId));
        Bind(wxEVT_TIMER, &ViewStatusBarWindow::OnTimer, this, static_cast<int>(nId));
    }
    pTimer->Start(static_cast<int>(nMilliseconds), wxTIMER_CONTINUOUS);
}

void ViewStatusBarWindow::KillTimer(UINT nId) {
    const auto it = m_timers.find(nId);
    if (it != m_timers.end()) it->second->Stop();
}

void ViewStatusBarWindow::OnTimer(wxTimerEvent& event) { m_pZelBar->OnTimer(static_cast<UINT>(event.GetId())); }

HWND ViewStatusBarWindow::CreateCancelButton(int, int nPane, UINT nId) {
    const RECT pane = GetPaneRect(nPane);
    // The toolkit's ids end below the bar's button id: the window takes one
    // of its own and the bar knows the button by its handle.
    (void)nId;
    m_pCancel = new wxButton(this, wxID_ANY, wxString(), wxPoint(pane.left, pane.top),
                             wxSize(pane.right - pane.left, pane.bottom - pane.top), wxBU_EXACTFIT | wxBORDER_NONE);
    // A click outside the long operation's pump (the controller reads the
    // press itself while it pumps).
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pZelBar->OnParentNotify(WM_LBUTTONDOWN, HandleOf(m_pCancel)); });
    m_pCancel->Show();
    return HandleOf(m_pCancel);
}

void ViewStatusBarWindow::DestroyCancelButton(HWND hButton) {
    if (hButton == nullptr || hButton != HandleOf(m_pCancel)) return;
    m_pCancel->Destroy();
    m_pCancel = nullptr;
}

void ViewStatusBarWindow::DoUpdateStatusText(int nField) {
    if (nField != 0 || !m_pZelBar) return;
    const std::string text = GetStatusText(0).utf8_string();
    // An empty prompt (a menu closed) is the idle prompt.
    m_pZelBar->OnSetText(text.empty() ? nullptr : text.c_str());
}
