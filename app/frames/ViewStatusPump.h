// The message pump of long operations on the toolkit: at each
// ContinueProcess the controller (base/ProcessController.h) lets the toolkit
// handle what waits (painting, sizes and timers go on, so the windows keep
// repainting), while input that could start other work is held back: a
// press of the left button and the Escape key are handed to the controller,
// which cancels on the status bar's Cancel button or Escape and beeps
// otherwise; other input is dropped. The program installs it with
// ZelSetMessagePump while its windows live.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <deque>

#include "ZelMessagePump.h"

class ViewStatusPump : public IZelMessagePump, private wxEventFilter {
public:
    ViewStatusPump();
    ~ViewStatusPump() override;

    BOOL PeekMessage(ZelMsg& rMsg) override;
    void DispatchMessage(const ZelMsg&) override {}
    BOOL WaitForMessageOrDescriptor(int fd, int nTimeoutMs) override;
    BOOL OnIdle(LONG) override { return FALSE; }
    void PostQuitMessage(int nExitCode) override;
    HWND GetMainWindow() const override;
    BOOL IsWindow(HWND hWnd) const override { return hWnd != nullptr; }
    HWND GetParent(HWND hWnd) const override;
    HWND WindowFromPoint(POINT pt) const override;
    void* GetCursor() const override { return nullptr; }
    void SetCursor(void*) override {}
    void Beep() override;

private:
    int FilterEvent(wxEvent& event) override;

    std::deque<ZelMsg> m_held;  // input handed to the controller
    bool m_bInPass = false;     // a pass of PeekMessage calls has yielded
    bool m_bFiltering = false;
};
