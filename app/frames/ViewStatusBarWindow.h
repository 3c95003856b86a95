// The main window's status bar of the report view (view/ViewStatusBar.h) on
// the toolkit: the program's multi-state bar (StatusBarWindow) as its
// window, with the Cancel button of the activity and progress states, the
// timer that clears timed texts, and the frame's menu prompts. While it
// lives it is the status bar the process controllers drive
// (ZelSetStatusBar), and they pump the toolkit's events through its
// ViewStatusPump (ZelSetMessagePump), so that the windows keep repainting
// and its Cancel button works while the work goes on.
#pragma once

#include <wx/event.h>

#include <map>
#include <memory>
#include <string>

#include "StatusBarWindow.h"
#include "ViewStatusPump.h"
#include "view/ViewStatusBar.h"

class wxButton;
class wxTimer;
class wxTimerEvent;

class ViewStatusBarWindow : public StatusBarWindow, public IViewStatusBarWindow {
public:
    explicit ViewStatusBarWindow(wxWindow* pParent);
    ~ViewStatusBarWindow() override;

    CZelStatusBar& ZelBar() { return *m_pZelBar; }
    wxButton* GetCancelButton() const { return m_pCancel; }

    // IViewStatusBarWindow
    BOOL SetStateCount(int nStates) override { return Bar().SetStateCount(nStates); }
    BOOL SetPaneCount(int nState, int nPanes) override { return Bar().SetPaneCount(nState, nPanes); }
    BOOL SetState(int nState) override;
    int GetState() const override;
    void SetPaneStyle(int nState, int nPane, DWORD dwStyle, int nWidth) override {
        Bar().SetPaneStyle(nState, nPane, dwStyle, nWidth);
    }
    BOOL SetPaneText(int nState, int nPane, const std::string& text, UINT nAlign) override {
        return Bar().SetPaneText(nState, nPane, text, nAlign);
    }
    BOOL SetPanePercent(int nState, int nPane, int nPercent) override {
        return Bar().SetPanePercent(nState, nPane, nPercent);
    }
    BOOL SetPaneMarker(int nState, int nPane, int nPercent, int nKind) override {
        return Bar().SetPaneMarker(nState, nPane, nPercent, nKind);
    }
    BOOL SetPaneImage(int nState, int nPane, UINT nImageId) override;
    int MeasureText(const std::string& text) override;
    void SetTimer(UINT nId, UINT nMilliseconds) override;
    void KillTimer(UINT nId) override;
    HWND CreateCancelButton(int nState, int nPane, UINT nId) override;
    void DestroyCancelButton(HWND hButton) override;

protected:
    // The frame's menu prompts and its idle prompt.
    void DoUpdateStatusText(int nField) override;

private:
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<CZelStatusBar> m_pZelBar;
    std::map<UINT, std::unique_ptr<wxTimer>> m_timers;
    wxButton* m_pCancel = nullptr;
    std::unique_ptr<CFont> m_pMeasureFont;
    ViewStatusPump m_pump;
    IZelMessagePump* m_pPreviousPump = nullptr;
    IZelStatusBar* m_pPreviousBar = nullptr;
};
