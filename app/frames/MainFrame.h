// The program's one top-level window: it holds the report windows (child
// frames), the menus and the status bar; keeps its place and maximised
// state in the preferences; opens report files dropped on it; carries out
// the deferred steps of the start; and runs the menu commands.
#pragma once

#include <wx/mdi.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainFrameSteps.h"
#include "app/StartupChoice.h"

class CZelApp;
class ChildFrame;
class CZelDoc;
class wxMenuBar;
class DesktopReportDocumentUi;
class FindCommandDialog;
class IWxModalRunner;
class MainToolBars;
class ReportWindows;
class SplashWindow;
class StatusBarWindow;
class ViewStatusBarWindow;

class CMainFrame : public wxMDIParentFrame, public IDeferredStepHost, public IStartupChoiceHost {
public:
    CMainFrame(CZelApp& app, IWxModalRunner& runner, ReportWindows& reports, const std::string& title);
    ~CMainFrame() override;

    ViewStatusBarWindow& StatusBar() { return *m_pStatusBar; }
    MainToolBars& ToolBars() { return *m_pToolBars; }
    const std::string& GetFrameTitle() const { return m_frameTitle; }
    ChildFrame* GetActiveReportWindow();
    // The program's one find dialog: null until the first Find, then kept
    // (hidden when cancelled) while the frame lives.
    FindCommandDialog* GetFindDialog() { return m_pFindDialog; }
    FindCommandDialog& FindDialogFor(ChildFrame& window);
    // The title of the frame and of the active report window.
    void UpdateFrameTitle();

    // Runs a command as the menu does (tests and the start-up choice).
    void RunCommand(int nCommand);
    // Whether the command is offered now (the menus' enabled state).
    bool IsCommandEnabled(int nCommand);

    // The splash brought back from the About box, with its animation.
    SplashWindow* ShowAnimatedSplash();

    // Files dropped on the window, in drop order.
    void OpenDroppedFiles(const std::vector<std::string>& paths);
    // A report file handed over by a later start.
    void OpenHandedFile(const std::string& path);
    // The File menu's recent reports in the bar (a report window's too).
    void ShowRecentFilesIn(wxMenuBar& bar);

    // IDeferredStepHost
    bool HasSqlEnvironment() override;
    void OpenCommandLineFile() override;
    bool IsCatalogOpen() override;
    void PostStartupAction() override;
    bool IsCtrlDown() override;
    bool FileExists(const std::string& path) override;
    void OpenCatalogFile(const std::string& path) override;
    void ReportPathError(const std::string& path) override;
    void ShowInvocationDialog() override;
    void RunMacro(const std::string& path, UINT nMissingMessage) override;
    bool ConfirmReportMacro(const std::string& report, const std::string& path) override;

    // IStartupChoiceHost
    StartupChoiceAnswer AskStartupChoice(const StartupChoiceRequest& request) override;
    void NewReport(bool bAskForTemplate) override;
    void OpenReportCommand() override;

private:
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void StorePlacement();
    // The report state's title (the active report's, else the idle prompt)
    // and catalog panes.
    void RefreshStatusPanes();
    void OnFileOpen();
    // Save in place (Save As for a report not saved yet, a copy or a file
    // that cannot be written) or Save As; the window takes the new name.
    void OnFileSave(bool bSaveAs);
    void OnCatalogOpen();
    // A report opened or saved goes on top of the recent-file list, kept at
    // once, and every File menu shows the list again.
    void RememberRecentFile(const CZelDoc& document);
    void ShowRecentFilesEverywhere();
    void OpenRecentFile(size_t nIndex);

    CZelApp& m_app;
    IWxModalRunner& m_runner;
    ReportWindows& m_reports;
    std::string m_frameTitle;
    ViewStatusBarWindow* m_pStatusBar = nullptr;
    std::string m_shownCatalog;
    std::string m_shownTitle;
    std::string m_strLastReportFolder;
    std::vector<std::string> m_shownRecentFiles;
    // The open dialog's catalog filter, kept until the program ends.
    bool m_bOpenCatalogFilter = false;
    bool m_bStoringPlacement = false;
    std::unique_ptr<DesktopReportDocumentUi> m_pDocumentUi;
    std::unique_ptr<MainToolBars> m_pToolBars;
    // A child window of the frame, destroyed with it.
    FindCommandDialog* m_pFindDialog = nullptr;
    // The start-up choice asked while another dialog was open (a message
    // about the command line's file): it follows once that one is closed.
    wxTimer m_deferredChoice;
};
