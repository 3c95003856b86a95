// The program's side of the application's automation start-up: the class
// factory of the application object registered at start-up (in the
// process, and on the user's session bus under a name of this program's
// own, "org.zelvorant.Zelvorant.Instance<pid>", when the desktop has a
// session bus), the object made and locked for a user's start, all revoked
// at shut-down.
#pragma once

#include <map>
#include <memory>

#include "AppAuto.h"
#include "SessionBusAutomation.h"
#include "app/AppAutomation.h"

class ProgramAutomation : public IAppAutomation {
public:
    ProgramAutomation();
    ~ProgramAutomation() override;
    ProgramAutomation(const ProgramAutomation&) = delete;
    ProgramAutomation& operator=(const ProgramAutomation&) = delete;

    void RegisterClassFactories(CatalogSession& session, IAppWindows& windows) override;
    void StartApplicationObject() override;
    void Revoke() override;
    void MainFrameActivated(bool bMultipleInstances) override;
    void MainFrameClosing() override;
    void ReportWindowOpened(const void* pWindow) override;
    void ReportWindowClosed(const void* pWindow) override;

private:
    // The application object each report window holds a reference of, and
    // whether the window made it (and holds a lock of its own).
    struct WindowHold {
        CAppAuto* pApp = nullptr;
        bool bLocked = false;
    };
    static void Let(const WindowHold& hold);
    std::map<const void*, WindowHold> m_windowHolds;
    bool m_bClosing = false;
    // The program's host: the session and the program's windows.
    std::unique_ptr<HeadlessAutomationHost> m_pHost;
    SessionBusAutomation m_bus;
    bool m_bRegistered = false;
};
