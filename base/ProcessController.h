// Process controllers: long operations on the user-interface thread call
// ContinueProcess at every unit of work. It pumps the waiting messages through
// a filter (painting and timers go on; commands, menus and mouse input that
// could start other work are dropped), moves the status display at most every
// 200 ms and answers whether the operation may go on.
//
// One controller at a time: SetProcessController installs the one of the
// settings' kind (ending the status display of the one before); the
// operation installs the default one again when it ends. Once cancelled,
// ContinueProcess answers FALSE until another controller is installed.
//
// The pumping may run other work that installs a controller of its own (a
// report view's update while a page count runs). A controller replaced while
// its Continue is running is kept until that Continue returns, and a
// ProcessControllerScope puts the controller it found back when it ends.
//
// User-interface thread only.
#pragma once

#include "ZelMessagePump.h"
#include "wintypes.h"

#include <memory>

struct ProcessControllerInfo {
    int kind = 0;                 // 0 default (no display), 1 activity, 2 progress
    BOOL pumpMessages = FALSE;    // pump waiting messages at every ContinueProcess
    BOOL allowCancel = FALSE;     // Escape, the cancel button or the cancel window may cancel
    BOOL showCancelButton = FALSE;  // a cancel button in the status bar (with allowCancel)
    HWND cancelWindow = nullptr;  // a window of the caller that may cancel, with its children
    UINT cancelMessage = 0;       // the message by which that window cancels

    ProcessControllerInfo() = default;
    ProcessControllerInfo(int nKind, BOOL bPump, BOOL bAllowCancel, BOOL bShowCancelButton, HWND hCancelWindow,
                          UINT nCancelMessage)
        : kind(nKind), pumpMessages(bPump), allowCancel(bAllowCancel), showCancelButton(bShowCancelButton),
          cancelWindow(hCancelWindow), cancelMessage(nCancelMessage) {}
};

class ProcessController {
public:
    explicit ProcessController(const ProcessControllerInfo& info);
    virtual ~ProcessController() = default;
    ProcessController(const ProcessController&) = delete;
    ProcessController& operator=(const ProcessController&) = delete;

    virtual void ShowStatus(const char* lpszText) = 0;
    virtual void SetProgress(int nValue) = 0;
    virtual BOOL IsCancelRequested() = 0;
    virtual void OnTick() = 0;
    virtual BOOL IsBusy() const { return FALSE; }

    // Pumps (when asked to), ticks, and answers whether to go on.
    BOOL Continue();

    int GetKind() const { return m_kind; }
    BOOL IsCancelAllowed() const { return m_bCancelAllowed; }
    BOOL IsContinuing() const { return m_bContinuing; }

    // The status display comes and goes with the controller; a nested scope
    // hides the outer one's while its own shows.
    void BeginDisplay();
    void EndDisplay();

protected:
    virtual void OnBeginDisplay() {}
    virtual void OnEndDisplay() {}

    void PumpPendingMessages();
    // TRUE when the message belonged to the cancel window (and was handled).
    BOOL FilterCancelWindow(const ZelMsg& msg);
    void DispatchMessageOnce(const ZelMsg& msg);

    int m_kind;
    BOOL m_bPumpMessages;
    BOOL m_bCancelAllowed;
    BOOL m_bContinuing = TRUE;
    DWORD m_lastTick;
    HWND m_hCancelWindow;
    UINT m_nCancelMessage;
    bool m_bShowing = false;
};

class DefaultProcessController : public ProcessController {
public:
    explicit DefaultProcessController(const ProcessControllerInfo& info);
    void ShowStatus(const char*) override {}
    void SetProgress(int) override {}
    BOOL IsCancelRequested() override { return FALSE; }
    void OnTick() override {}
};

class ActivityProcessController final : public ProcessController {
public:
    explicit ActivityProcessController(const ProcessControllerInfo& info);
    ~ActivityProcessController() override;
    void ShowStatus(const char* lpszText) override;
    void SetProgress(int) override {}
    BOOL IsCancelRequested() override;
    void OnTick() override;
    BOOL IsBusy() const override { return TRUE; }

private:
    void OnBeginDisplay() override;
    void OnEndDisplay() override;
    BOOL m_bCancelButton;
    BOOL m_bTitled;
};

class ProgressProcessController final : public ProcessController {
public:
    explicit ProgressProcessController(const ProcessControllerInfo& info);
    ~ProgressProcessController() override;
    void ShowStatus(const char* lpszText) override;
    void SetProgress(int nValue) override;
    BOOL IsCancelRequested() override;
    void OnTick() override {}
    BOOL IsBusy() const override { return TRUE; }

private:
    void OnBeginDisplay() override;
    void OnEndDisplay() override;
    BOOL m_bCancelButton;
};

// Replaces the current controller by a new one of the settings' kind.
void SetProcessController(const ProcessControllerInfo& info);
// Continue of the current controller (the default one is made when none is).
BOOL ContinueProcess();
void ShowProcessStatus(const char* lpszText);
void ShowProcessStatusId(UINT nStringId);
void SetProcessProgress(int nValue);
// TRUE when the current controller is of the settings' kind.
BOOL IsProcessControllerKind(const ProcessControllerInfo& info);
// IsBusy of the current controller: TRUE while an operation shows its status.
BOOL IsProcessBusy();

// Installs an activity or progress controller for one operation and, when
// the scope ends however it ends, the controller it found (the default one
// when none was). When an outer operation already installed a controller of
// the same kind, that one stays and nothing is reset.
class ProcessControllerScope {
public:
    explicit ProcessControllerScope(const ProcessControllerInfo& info);
    ~ProcessControllerScope();
    ProcessControllerScope(const ProcessControllerScope&) = delete;
    ProcessControllerScope& operator=(const ProcessControllerScope&) = delete;

private:
    bool m_bInstalled;
    std::unique_ptr<ProcessController> m_pOuter;
};

// Milliseconds of a running clock, wrapping at 2^32 (GetTickCount). Tests
// install their own clock (null: the system's); answers the one before.
using ZelTickSource = DWORD (*)();
DWORD ZelGetTickCount();
ZelTickSource ZelSetTickSource(ZelTickSource pfnSource);
