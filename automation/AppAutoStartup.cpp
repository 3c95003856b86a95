#include "AppAutoStartup.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AutoCatalog.h"
#include "app/AppWindows.h"

ProgramAutomation::ProgramAutomation() = default;

ProgramAutomation::~ProgramAutomation() { Revoke(); }

void ProgramAutomation::RegisterClassFactories(CatalogSession& session, IAppWindows& windows) {
    if (m_bRegistered) return;
    // Dying metadata and a closing catalog cut the clients' wrappers off
    // through the automation layer's links.
    InstallAutomationServices();
    m_pHost = std::make_unique<HeadlessAutomationHost>(session, &windows);
    RegisterAppAutoClassFactory(m_pHost.get());
    // A report window that closes takes its document from the clients'
    // objects first.
    windows.SetReportClosedListener([](CZelDoc& document) {
        if (CAppAuto* pApp = GetAppAuto()) pApp->ForgetClosedDocument(document);
    });
    m_bRegistered = true;
    // Other programs of the user reach the objects over the session bus; a
    // desktop without one (a run under a bare virtual X server) has only
    // the program's own clients.
    const char* lpszBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string why;
    // The first program of the session also takes the well-known name,
    // which the bus's service file starts a program without a window for
    // when none runs.
    if (lpszBus != nullptr && *lpszBus != '\0' &&
        m_bus.Start("", "org.zelvorant.Zelvorant.Instance" + std::to_string(getpid()), why))
        m_bus.AddName(kSessionBusWellKnownName);
}

void ProgramAutomation::StartApplicationObject() {
    if (!m_bRegistered || GetAppAuto() != nullptr) return;
    IDispatch* pCreated = nullptr;
    if (FAILED(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pCreated)) || pCreated == nullptr) return;
    // The lock holds the object from here; the creation reference goes.
    if (CAppAuto* pApp = GetAppAuto()) pApp->RegisterRunning(TRUE, FALSE);
    pCreated->Release();
}

void ProgramAutomation::MainFrameActivated(bool bMultipleInstances) {
    CAppAuto* pApp = GetAppAuto();
    if (!m_bRegistered || m_bClosing || !bMultipleInstances || (pApp != nullptr && pApp->IsClosing())) return;
    // Takes the registration back from a newer instance.
    if (pApp == nullptr)
        StartApplicationObject();
    else
        pApp->RegisterRunning(TRUE, FALSE);
}

void ProgramAutomation::MainFrameClosing() {
    m_bClosing = true;
    if (CAppAuto* pApp = GetAppAuto()) {
        pApp->RevokeRunning();
        pApp->SetClosing();
    }
}

void ProgramAutomation::ReportWindowOpened(const void* pWindow) {
    if (!m_bRegistered || m_windowHolds.count(pWindow) != 0) return;
    WindowHold hold;
    hold.pApp = GetAppAuto();
    if (hold.pApp != nullptr) {
        hold.pApp->AddRef();
    } else {
        // The first report of a program without the object makes it: the
        // creation reference is the window's, with a lock of its own.
        IDispatch* pCreated = nullptr;
        if (FAILED(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pCreated)) || pCreated == nullptr) return;
        hold.pApp = GetAppAuto();
        if (hold.pApp == nullptr) {
            pCreated->Release();
            return;
        }
        hold.pApp->RegisterRunning(TRUE, TRUE);
        hold.bLocked = true;
    }
    m_windowHolds[pWindow] = hold;
}

void ProgramAutomation::Let(const WindowHold& hold) {
    if (hold.bLocked) hold.pApp->ReleaseExternalLock();
    hold.pApp->Release();
}

void ProgramAutomation::ReportWindowClosed(const void* pWindow) {
    auto found = m_windowHolds.find(pWindow);
    if (found == m_windowHolds.end()) return;
    const WindowHold hold = found->second;
    m_windowHolds.erase(found);
    Let(hold);
}

void ProgramAutomation::Revoke() {
    if (!m_bRegistered) return;
    m_bRegistered = false;
    // Windows still open let the object go with the program.
    const std::map<const void*, WindowHold> holds = std::move(m_windowHolds);
    m_windowHolds.clear();
    for (const auto& [pWindow, hold] : holds) Let(hold);
    // A client that still holds the object keeps it (and its host, which
    // lives as long as this); it loses its registrations and the lock.
    m_bus.Stop();
    if (CAppAuto* pApp = GetAppAuto()) pApp->RevokeRunning();
    RevokeAppAutoClassFactory();
}
