/*
 * Records each window request of a start or shut-down as one text step in the AppTrace given at
 * construction, and shows nothing. The answers are fixed successes, except that creating the main
 * frame fails when bMainFrameFails is set. The two IAppWindows defaults at the end serve every
 * form that has no report windows of its own.
 */
#include "AppWindows.h"

#include "ReportDocument.h"

#include "ZelMessageBox.h"

bool HeadlessAppWindows::RegisterWindowClass() {
    m_trace.Add("register window class");
    return true;
}
void HeadlessAppWindows::UnregisterWindowClass() { m_trace.Add("unregister window class"); }
bool HeadlessAppWindows::CreateDocumentTemplate() {
    m_trace.Add("create document template");
    return true;
}
bool HeadlessAppWindows::CreateMainFrame(const std::string&, bool bMaximized) {
    m_trace.Add(bMaximized ? "create main frame maximized" : "create main frame");
    // The step is recorded before the answer, so a failed creation still shows in the trace.
    return !bMainFrameFails;
}
void HeadlessAppWindows::ShowSplash() { m_trace.Add("show splash"); }
void HeadlessAppWindows::ShowMainFrame() { m_trace.Add("show main frame"); }
void HeadlessAppWindows::PostOpenCommandLineFile() { m_trace.Add("post open command-line file"); }
void HeadlessAppWindows::PostPendingMacro() { m_trace.Add("post pending macro"); }
// Keeps only the text id.
int HeadlessAppWindows::Message(UINT textId, UINT, const std::string&) {
    messages.push_back(textId);
    m_trace.Add("message " + std::to_string(textId));
    return IDOK;
}

void HeadlessAppWindows::SetMainWindowState(int nState) { m_trace.Add("main window state " + std::to_string(nState)); }

void HeadlessAppWindows::ShowAboutBox() { m_trace.Add("about box"); }

// Without windows no report shows.
bool IAppWindows::ShowReportWindow(std::unique_ptr<CZelDoc>&) { return false; }

std::unique_ptr<CZelDoc> IAppWindows::TakeDocumentFromWindow(CZelDoc&) { return nullptr; }
