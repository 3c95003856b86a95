// The main frame's status bar as the model code sees it: a timed message in
// the first pane, the activity and progress states with an optional cancel
// button, and the cancel flag that button sets.
//
// A process-wide service (ZelService<IZelStatusBar>): the GUI installs its
// status bar with ZelSetStatusBar and puts back the one before when it goes;
// runs without windows install the empty status bar (InstallBaseServices,
// BaseServices.h), which shows nothing and is never cancelled. With nothing
// installed the getter raises the not-installed error.
#pragma once

#include "CString.h"
#include "wintypes.h"

class IZelStatusBar {
public:
    virtual ~IZelStatusBar() = default;

    // The text in the first pane, cleared after nSeconds when that is not 0.
    virtual void ShowMessage(const char* lpszText, UINT nSeconds) = 0;
    // A string of the resource library in the first pane; 0 clears it.
    virtual void ShowMessageId(UINT nStringId) = 0;

    // Activity (state 1) and progress (state 2); with bCancelButton the cancel
    // flag is cleared and a cancel button shown.
    virtual void BeginActivity(BOOL bCancelButton) = 0;
    virtual void BeginProgress(BOOL bCancelButton) = 0;
    virtual void EndActivity() = 0;
    virtual void EndProgress() = 0;
    virtual void SetActivityText(const char* lpszText) = 0;
    virtual void SetActivityTitle(const char* lpszText) = 0;
    virtual void SetProgressText(const char* lpszText) = 0;
    virtual void SetProgressPosition(int nPosition) = 0;
    // Moves the activity indicator (in the activity state only).
    virtual void StepActivity() = 0;
    // The connection pane: whether the open catalog's database is connected.
    virtual void ShowDatabaseConnected(BOOL bConnected) = 0;

    // TRUE when the window is the status bar's cancel button.
    virtual BOOL IsCancelButton(HWND hWnd) const = 0;
    // The cancel flag, set when the cancel button was pressed.
    virtual BOOL IsCancelPressed() const = 0;
    // A press of the cancel button reported by the message filter (the
    // framework's WM_PARENTNOTIFY with WM_LBUTTONDOWN).
    virtual void OnCancelButtonPressed() = 0;
};

// The status bar that answers every call and shows nothing.
class ZelEmptyStatusBar : public IZelStatusBar {
public:
    void ShowMessage(const char*, UINT) override {}
    void ShowMessageId(UINT) override {}
    void BeginActivity(BOOL) override {}
    void BeginProgress(BOOL) override {}
    void EndActivity() override {}
    void EndProgress() override {}
    void SetActivityText(const char*) override {}
    void SetActivityTitle(const char*) override {}
    void SetProgressText(const char*) override {}
    void SetProgressPosition(int) override {}
    void StepActivity() override {}
    void ShowDatabaseConnected(BOOL) override {}
    BOOL IsCancelButton(HWND) const override { return FALSE; }
    BOOL IsCancelPressed() const override { return FALSE; }
    void OnCancelButtonPressed() override {}
};

// The installed status bar; raises the not-installed error naming the
// service when none is. Never null.
IZelStatusBar* ZelGetStatusBar();
// Installs pBar (not owned; null uninstalls); answers the one before (null
// when none was).
IZelStatusBar* ZelSetStatusBar(IZelStatusBar* pBar);

class ZelStatusBarScope {
public:
    explicit ZelStatusBarScope(IZelStatusBar* pBar) : m_pPrevious(ZelSetStatusBar(pBar)) {}
    ~ZelStatusBarScope() { ZelSetStatusBar(m_pPrevious); }
    ZelStatusBarScope(const ZelStatusBarScope&) = delete;
    ZelStatusBarScope& operator=(const ZelStatusBarScope&) = delete;

private:
    IZelStatusBar* m_pPrevious;
};
