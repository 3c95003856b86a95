// The program's side of the application's automation start-up: the class
// factory of the application object registered at start-up, the object
// made and locked for a user's start, both revoked at shut-down.
#pragma once

#include <memory>

#include "AppAuto.h"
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

private:
    // The program's host: the session and the program's windows.
    std::unique_ptr<HeadlessAutomationHost> m_pHost;
    bool m_bRegistered = false;
};
