// The program's windows as the application object asks for them
// (IAppWindows): the toolkit started for the main window's class, the main
// frame with its report windows, the splash, the deferred steps of the
// start as posted work, message boxes and the prompt dialogs as the
// toolkit's dialogs; and the ear
// for later starts, which hand their report file to this one.
//
// Every modal dialog runs through one runner: the program's shows it; a
// test installs its own (SetModalRunner) and answers the dialogs.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "app/AppInstance.h"
#include "app/AppWindows.h"
#include "WxClipboard.h"
#include "WxModal.h"

#include "ReportWindows.h"
#include "prompts/dialogs/DesktopPromptDialogs.h"

class CMainFrame;
class CcrSaveDialogScope;
class IImpactWarning;
class IQueryRunPresenter;
class CZelApp;
class IDialogHelp;
class IFormControllerFactory;
class wxWindow;

class DesktopAppWindows : public IAppWindows, public IWxModalRunner {
public:
    DesktopAppWindows();
    ~DesktopAppWindows() override;
    DesktopAppWindows(const DesktopAppWindows&) = delete;
    DesktopAppWindows& operator=(const DesktopAppWindows&) = delete;

    // IAppWindows
    bool RegisterWindowClass() override;
    // The toolkit could not open the display: the start ended without a
    // window, which the program's exit status tells.
    bool IsDisplayUnavailable() const { return m_bDisplayUnavailable; }
    void UnregisterWindowClass() override;
    bool CreateDocumentTemplate() override;
    bool CreateMainFrame(const std::string& title, bool bMaximized) override;
    void ShowSplash() override;
    void ShowMainFrame() override;
    int GetMainWindowState() const override;
    void SetMainWindowState(int nState) override;
    void BringMainWindowToTop() override;
    void ShowAboutBox() override;
    void ShowLockDialog() override;
    void HideLockDialog() override;
    bool IsLockDialogShown() const override { return m_pLockDialog.get() != nullptr; }
    void CloseMainWindow() override;
    // The drill filter dialogs over the main window, through the runner.
    IDrillFilterDialogs* DrillFilterDialogs() override;
    bool IsModalDialogUp() const override;
    bool ShowReportWindow(std::unique_ptr<CZelDoc>& pDocument) override;
    std::unique_ptr<CZelDoc> TakeDocumentFromWindow(CZelDoc& document) override;
    int GetReportWindowState(const CZelDoc& document) const override;
    void SetReportWindowState(CZelDoc& document, int nState) override;
    void ActivateReportWindow(CZelDoc& document) override;
    CZelDoc* GetActiveReportDocument() const override;
    void SetReportClosedListener(std::function<void(CZelDoc&)> listener) override;
    int EditReportQuery(CZelDoc& document) override;
    void PostOpenCommandLineFile() override;
    void PostPendingMacro() override;
    int Message(UINT textId, UINT style, const std::string& insert) override;

    // The event loop, after a start that goes on; answers when the main
    // frame is gone.
    int RunMessageLoop();

    // The open reports (the catalog session's documents).
    ReportWindows& Reports() { return m_reports; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    // The main frame as the parent of dialogs (null before it is made).
    wxWindow* GetMainWindow() const;
    // The catalog pane of the main frame's status bar.
    void ShowCatalogText(const std::string& text);
    // Null goes back to showing the dialogs.
    void SetModalRunner(IWxModalRunner* pRunner) { m_pRunner = pRunner; }
    // The requests of later starts are taken every so often; tests take
    // them at once.
    void TakeInstanceRequests();

    // IWxModalRunner: through the runner installed, else shown.
    int Run(wxDialog& dialog, const std::string& name) override;

private:
    ReportWindows m_reports;
    WxModalRunner m_showing;
    IWxModalRunner* m_pRunner = nullptr;
    // The dialogs the runner holds open now.
    int m_nModalRuns = 0;
    // The automation lock box; it goes with the main frame it belongs to.
    wxWeakRef<wxDialog> m_pLockDialog;
    std::unique_ptr<WxMessagePresenter> m_pPresenter;
    IZelMessagePresenter* m_pPreviousPresenter = nullptr;
    bool m_bPresenterInstalled = false;
    // The program's clipboard while the toolkit runs.
    std::unique_ptr<WxClipboard> m_pClipboard;
    IZelClipboard* m_pPreviousClipboard = nullptr;
    // The prompt dialogs, through the same runner, while the toolkit runs.
    std::unique_ptr<DesktopPromptDialogsScope> m_pPromptDialogs;
    // The catalog edits' impact warning as a dialog, through the same runner,
    // while the toolkit runs.
    std::unique_ptr<IImpactWarning> m_pImpactWarning;
    IImpactWarning* m_pPreviousImpactWarning = nullptr;
    // The catalog contents report's save dialog while the toolkit runs.
    std::unique_ptr<CcrSaveDialogScope> m_pCcrSaveDialog;
    // A query run's error window and warning box as the query dialogs' own
    // windows, through the same runner, while the toolkit runs.
    std::unique_ptr<IQueryRunPresenter> m_pQueryRunPresenter;
    IQueryRunPresenter* m_pPreviousQueryRunPresenter = nullptr;
    // The form frames' navigation panels in the report windows' views while
    // the toolkit runs.
    std::unique_ptr<IFormControllerFactory> m_pFormNavigators;
    IFormControllerFactory* m_pPreviousFormNavigators = nullptr;
    std::unique_ptr<IDrillFilterDialogs> m_pDrillFilterDialogs;
    bool m_bDisplayUnavailable = false;
    CMainFrame* m_pMainFrame = nullptr;
    InstanceRequestListener m_listener;
    std::unique_ptr<wxTimer> m_pListenTimer;
};
