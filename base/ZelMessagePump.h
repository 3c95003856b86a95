// The thread's window messages as the model code sees them while it works on
// the user-interface thread: take the next waiting message without blocking,
// hand it on to the application, and a few window questions the message
// filters ask. A process-wide service (ZelService<IZelMessagePump>): the GUI
// installs its pump with ZelSetMessagePump; runs without windows install the
// headless pump (InstallBaseServices, BaseServices.h): no message is ever
// waiting, and waiting for a file descriptor blocks on that descriptor
// alone. With nothing installed the getter raises the not-installed error.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

// Messages and keys the filters tell apart (the framework's numbers).
#ifndef WM_NULL
#define WM_NULL 0x0000
#define WM_QUIT 0x0012
#define WM_SETTINGCHANGE 0x001A
#define WM_PARENTNOTIFY 0x0210
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_DROPFILES 0x0233
#define WM_PAINT 0x000F
#endif
#ifndef VK_TAB
#define VK_TAB 0x09
#define VK_ESCAPE 0x1B
#endif

struct ZelMsg {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT pt{0, 0};
};

class IZelMessagePump {
public:
    virtual ~IZelMessagePump() = default;

    // Removes the next waiting message of the thread into rMsg; FALSE when
    // none is waiting. Never blocks.
    virtual BOOL PeekMessage(ZelMsg& rMsg) = 0;
    // The application's PreTranslateMessage, and when that does not take the
    // message, translation and dispatch to its window.
    virtual void DispatchMessage(const ZelMsg& msg) = 0;
    // Blocks until a message may be waiting, the descriptor is readable, or
    // nTimeoutMs ms have passed (-1: no limit). TRUE when the descriptor is
    // readable.
    virtual BOOL WaitForMessageOrDescriptor(int fd, int nTimeoutMs) = 0;

    // The application's idle processing; TRUE when it wants more.
    virtual BOOL OnIdle(LONG lCount) = 0;
    // Posts a quit message for the application's own loop.
    virtual void PostQuitMessage(int nExitCode) = 0;

    // Window questions of the filters.
    virtual HWND GetMainWindow() const = 0;
    virtual BOOL IsWindow(HWND hWnd) const = 0;
    virtual HWND GetParent(HWND hWnd) const = 0;
    virtual HWND WindowFromPoint(POINT pt) const = 0;

    // The mouse cursor (an opaque handle), to put back after pumping.
    virtual void* GetCursor() const = 0;
    virtual void SetCursor(void* hCursor) = 0;

    // The support library's simple beep.
    virtual void Beep() = 0;
};

// The pump of runs without a user interface.
class ZelHeadlessMessagePump : public IZelMessagePump {
public:
    BOOL PeekMessage(ZelMsg&) override { return FALSE; }
    void DispatchMessage(const ZelMsg&) override {}
    BOOL WaitForMessageOrDescriptor(int fd, int nTimeoutMs) override;
    BOOL OnIdle(LONG) override { return FALSE; }
    void PostQuitMessage(int) override {}
    HWND GetMainWindow() const override { return nullptr; }
    BOOL IsWindow(HWND) const override { return FALSE; }
    HWND GetParent(HWND) const override { return nullptr; }
    HWND WindowFromPoint(POINT) const override { return nullptr; }
    void* GetCursor() const override { return nullptr; }
    void SetCursor(void*) override {}
    void Beep() override;
};

// The installed pump; raises the not-installed error naming the service
// when none is. Never null.
IZelMessagePump* ZelGetMessagePump();
// Installs pPump (not owned; null uninstalls); answers the one before.
IZelMessagePump* ZelSetMessagePump(IZelMessagePump* pPump);

class ZelMessagePumpScope {
public:
    explicit ZelMessagePumpScope(IZelMessagePump* pPump) : m_pPrevious(ZelSetMessagePump(pPump)) {}
    ~ZelMessagePumpScope() { ZelSetMessagePump(m_pPrevious); }
    ZelMessagePumpScope(const ZelMessagePumpScope&) = delete;
    ZelMessagePumpScope& operator=(const ZelMessagePumpScope&) = delete;

private:
    IZelMessagePump* m_pPrevious;
};

// The number of a registered window message (0xC000 to 0xFFFF): the same name
// (compared ignoring case) gives the same number for the life of the process;
// 0 for an empty name or when the numbers are used up.
UINT ZelRegisterWindowMessage(const char* lpszName);
