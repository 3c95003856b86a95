#include "AppAutoStartup.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "AutoCatalog.h"

SessionBusCallGate MakeSessionBusCallGate(IAutomationHost& host) {
    IAutomationHost* pHost = &host;
    return {[pHost] { return pHost->IsLongOperationRunning() != FALSE; },
            [pHost] { return pHost->IsModalDialogUp() != FALSE; }};
}

ProgramAutomation::ProgramAutomation() = default;

ProgramAutomation::~ProgramAutomation() { Revoke(); }

void ProgramAutomation::RegisterClassFactories(CatalogSession& session, IAppWindows& windows) {
    if (m_bRegistered) return;
    // Dying metadata and a closing catalog cut the clients' wrappers off
    // through the automation layer's links.
    InstallAutomationServices();
    m_pHost = std::make_unique<HeadlessAutomationHost>(session, &windows);
    RegisterAppAutoClassFactory(m_pHost.get());
    m_bRegistered = true;
    // A bus call that comes while the program works for another client (or
    // its user) waits for its turn; under a modal dialog it is refused.
    m_bus.SetCallGate(MakeSessionBusCallGate(*m_pHost));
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

void ProgramAutomation::Revoke() {
    if (!m_bRegistered) return;
    m_bRegistered = false;
    // A client that still holds the object keeps it (and its host, which
    // lives as long as this); it loses its registrations and the lock.
    m_bus.Stop();
    if (CAppAuto* pApp = GetAppAuto()) pApp->RevokeRunning();
    RevokeAppAutoClassFactory();
}
