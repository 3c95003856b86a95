// The program as automation drives it without windows: the batch road
// (zelvorant --script) and a program started for an automation client on
// the session bus. One catalog session that asks nobody (not interactive),
// whose open reports include those the clients opened, the application
// object over it, made through its class factory, and the messages the
// session would show written to a stream instead.
//
// The caller installs the product's services first
// (InstallApplicationServices).
#pragma once

#include <iosfwd>
#include <map>
#include <memory>

#include "AppAuto.h"
#include "AutomationDocuments.h"
#include "CString.h"
#include "ZelAppContext.h"
#include "app/CatalogSessionUi.h"

class CatalogSession;

// The session's messages as lines on a stream (nobody can answer them: a
// question takes its default).
class StreamCatalogSessionUi : public HeadlessCatalogSessionUi {
public:
    explicit StreamCatalogSessionUi(std::ostream& out) : m_out(out) {}
    int Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) override;
    int MessageText(const std::string& text, UINT style) override;

private:
    std::ostream& m_out;
};

class WindowlessAutomation {
public:
    explicit WindowlessAutomation(std::ostream& messages);
    // Closes the clients' reports and the catalog (nothing is saved that a
    // client did not save) and lets the application object go.
    ~WindowlessAutomation();
    WindowlessAutomation(const WindowlessAutomation&) = delete;
    WindowlessAutomation& operator=(const WindowlessAutomation&) = delete;

    // The application object; no reference added. Null when it could not be
    // made.
    IDispatch* Application() const { return m_pApplication; }
    CatalogSession& Session() { return *m_pSession; }
    HeadlessAutomationHost& Host() { return *m_pHost; }
    // Quit was called.
    bool QuitAsked() const { return m_pHost->quitAsked != FALSE; }

private:
    ZelAppContext m_context;
    ZelAppScope m_scope{&m_context};
    StreamCatalogSessionUi m_ui;
    AutomationReportDocuments m_documents;
    std::unique_ptr<CatalogSession> m_pSession;
    std::unique_ptr<HeadlessAutomationHost> m_pHost;
    IDispatch* m_pApplication = nullptr;
};
