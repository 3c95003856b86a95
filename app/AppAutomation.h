// What start-up and shut-down ask of the automation object model, which
// sits above the application: the program hands its form in through
// AppParts::pAutomation (tests and tools without automation leave it null).
#pragma once

class CatalogSession;
class IAppWindows;

// The program id of the application object: its class factory and its
// entry in the running-object table go by it.
inline constexpr const char* kApplicationProgId = "TavrinZelvorant.Application.vxe1";

class IAppAutomation {
public:
    virtual ~IAppAutomation() = default;
    // Makes the program's automation classes creatable by their program ids;
    // the objects made for clients work on this session and drive these
    // windows.
    virtual void RegisterClassFactories(CatalogSession& session, IAppWindows& windows) = 0;
    // For a start by a user: makes the application object when none exists
    // yet and registers it as the running instance, holding its lock.
    virtual void StartApplicationObject() = 0;
    // Shut-down: the running registration and the program's lock go, and
    // the class factories with them.
    virtual void Revoke() = 0;
    // The main frame took the focus: with multiple instances allowed the
    // program registers as the running instance again (a newer instance
    // may have taken the registration), making the object first when none
    // exists; nothing once the main frame is closing.
    virtual void MainFrameActivated(bool bMultipleInstances) = 0;
    // The main frame closes: every registration and external lock goes at
    // once, and the focus registers the program no more.
    virtual void MainFrameClosing() = 0;
    // A report window opened or closed a report: a report in a window
    // holds the application object (making it, with a lock of its own,
    // when none exists) until its window closes.
    virtual void ReportWindowOpened(const void* pWindow) = 0;
    virtual void ReportWindowClosed(const void* pWindow) = 0;
};
