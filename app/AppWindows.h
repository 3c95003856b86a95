// What the start-up, the idle work and the shut-down ask of the windows:
// the main window's class, the report template, the main frame, the splash,
// the deferred steps posted to the main frame, and messages to the user.
//
// The program's form is DesktopAppWindows of app/frames, on the toolkit.
// HeadlessAppWindows answers as told and records every call in an AppTrace,
// so that tests see the order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wintypes.h"

class CZelDoc;
class IDrillFilterDialogs;

// The steps of a start or a shut-down, in the order they ran.
struct AppTrace {
    std::vector<std::string> steps;
    void Add(const std::string& step) { steps.push_back(step); }
};

class IAppWindows {
public:
    virtual ~IAppWindows() = default;
    virtual bool RegisterWindowClass() = 0;
    virtual void UnregisterWindowClass() = 0;
    // The report document template, added to the application.
    virtual bool CreateDocumentTemplate() = 0;
    virtual bool CreateMainFrame(const std::string& title, bool bMaximized) = 0;
    virtual void ShowSplash() = 0;
    // Shows the main frame and posts it the deferred opening of the
    // command-line file.
    virtual void ShowMainFrame() = 0;
    virtual void PostOpenCommandLineFile() = 0;
    // The idle work's deferred macro run.
    virtual void PostPendingMacro() = 0;
    virtual int Message(UINT textId, UINT style, const std::string& insert) = 0;

    // The main window as an automation client drives it. Its state: -1
    // hidden (or none), 0 minimised, 1 maximised, 2 normal.
    virtual int GetMainWindowState() const = 0;
    // -1 hides the window, 0 minimises, 1 maximises and 2 restores it (each
    // but -1 shows it).
    virtual void SetMainWindowState(int nState) = 0;
    virtual void BringMainWindowToTop() = 0;
    // The About box (modal), over the main window.
    virtual void ShowAboutBox() = 0;
    // The automation lock: a modeless box over the main window, which it
    // disables, while a client keeps the program from its user. Showing it
    // again while it shows disables the main window again and gives the box
    // the focus (opening a report may have enabled the window).
    virtual void ShowLockDialog() = 0;
    // Takes the box away and enables the main window; nothing when none shows.
    virtual void HideLockDialog() = 0;
    virtual bool IsLockDialogShown() const = 0;
    // Asks the main window to close (later, from the event loop): the
    // program then ends as when the user closes it.
    virtual void CloseMainWindow() = 0;
    // The drill filter dialogs over the main window (the warning about a
    // drill-through's dropped values); none without windows.
    virtual IDrillFilterDialogs* DrillFilterDialogs() { return nullptr; }
    // A modal dialog of the program is open (the automation lock box is
    // modeless and does not count).
    virtual bool IsModalDialogUp() const { return false; }

    // ---- report windows as an automation client drives them ----
    // Without windows (the defaults) a report has none and nothing shows.
    // Shows the document in a report window of its own, as File > Open
    // does, and waits until its first page is drawn; the window takes the
    // document over (pDocument comes back null) and closes it when it goes.
    // False, the document kept, when no window could show it.
    virtual bool ShowReportWindow(std::unique_ptr<CZelDoc>& pDocument);
    // The document's window goes and gives the document back unclosed;
    // null when the document has no window.
    virtual std::unique_ptr<CZelDoc> TakeDocumentFromWindow(CZelDoc& document);
    // The document's window: -1 none, 0 minimised, 1 maximised, 2 normal.
    virtual int GetReportWindowState(const CZelDoc& document) const {
        (void)document;
        return -1;
    }
    // 0 minimises, 1 maximises, 2 restores the window; nothing without one.
    virtual void SetReportWindowState(CZelDoc& document, int nState) { (void)document, (void)nState; }
    // Brings the document's window to the front; nothing without one.
    virtual void ActivateReportWindow(CZelDoc& document) { (void)document; }
    // The document of the active report window (the user's report, or one
    // a client showed); null when none.
    virtual CZelDoc* GetActiveReportDocument() const { return nullptr; }
    // Told of each document a report window closes as it goes (the user
    // closed the window, or its catalog closed).
    virtual void SetReportClosedListener(std::function<void(CZelDoc&)> listener) { (void)listener; }
    // The query dialog on the report's query, over its window (shown first
    // when it has none): the dialog's end code (IDOK, IDCANCEL), -1 when
    // the program has no windows to show it in.
    virtual int EditReportQuery(CZelDoc& document) {
        (void)document;
        return -1;
    }
};

class HeadlessAppWindows : public IAppWindows {
public:
    explicit HeadlessAppWindows(AppTrace& trace) : m_trace(trace) {}

    bool bMainFrameFails = false;
    // The ids of the messages shown, in order.
    std::vector<UINT> messages;

    bool RegisterWindowClass() override;
    void UnregisterWindowClass() override;
    bool CreateDocumentTemplate() override;
    bool CreateMainFrame(const std::string& title, bool bMaximized) override;
    void ShowSplash() override;
    void ShowMainFrame() override;
    void PostOpenCommandLineFile() override;
    void PostPendingMacro() override;
    int Message(UINT textId, UINT style, const std::string& insert) override;
    // No window: always hidden, and nothing to show.
    int GetMainWindowState() const override { return -1; }
    void SetMainWindowState(int nState) override;
    void BringMainWindowToTop() override {}
    void ShowAboutBox() override;
    // Without a main window there is nothing to lock.
    void ShowLockDialog() override {}
    void HideLockDialog() override {}
    bool IsLockDialogShown() const override { return false; }
    void CloseMainWindow() override { m_trace.Add("close main window"); }

private:
    AppTrace& m_trace;
};
