/*
 * Implements the application's main window, where commands, files and start-up steps come
 * together. Menu and tool bar events reach RunCommand, which asks IsCommandEnabled first and then
 * runs the command or passes it to the module of its group, reporting exceptions through Guarded.
 * Idle time brings the title, status panes, bars and recent-file menus up to date by comparing
 * them with what was last shown. The constructor registers the frame with the shared report
 * windows and the destructor takes this back. Start-up steps are posted or put off by a timer, so
 * that they run from the event loop.
 */
#include "MainFrame.h"

#include "app/AppAutomation.h"

#include <sys/stat.h>

#include <wx/dnd.h>
#include <wx/display.h>
#include <wx/menu.h>

#include <filesystem>

#include "AppCommands.h"
#include "ChildFrame.h"
#include "DesktopReportDocumentUi.h"
#include "FileDialogs.h"
#include "FolderFromReport.h"
#include "FileNewSheet.h"
#include "FindCommandDialog.h"
#include "FrameCommands.h"
#include "MainToolBars.h"
#include "app/frames/ReportTabs.h"
#include "ReportPageView.h"
#include "PrintCommands.h"
#include "ClipInsertCommands.h"
#include "DragDropCommands.h"
#include "EditLinksCommand.h"
#include "FormatCommand.h"
#include "SelectionMenu.h"
#include "FormatViewMenu.h"
#include "QueryCommand.h"
#include "ReportPropertiesCommand.h"
#include "ViewQueryCommands.h"
#include "ToolsMenuCommands.h"
#include "WaitingCommands.h"
#include "RecentFileMenu.h"
#include "CatalogMenu.h"
#include "CommandTexts.h"
#include "app/DatabaseControllerBinding.h"
#include "services/toolbars/ToolBarCustomizer.h"
#include "ReportWindows.h"
#include "SplashWindow.h"
#include "StatusBarWindow.h"
#include "RulerWindows.h"
#include "ViewStatusBarWindow.h"
#include "AboutBox.h"
#include "AppDialogs.h"
#include "Exceptions.h"
#include "MacroRunner.h"
#include "PathUtils.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "PrefStore.h"
#include "ZelProduct.h"
#include "ZelDocumentServices.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AppStartupFile.h"
#include "app/AppToolCommands.h"
#include "app/CatalogSession.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "dialogs/catalog/CatalogPropertiesDialog.h"
#include "DocumentPropertiesSheet.h"
#include "ReportCommands.h"
#include "dialogs/catalog/FoldersEditorDialog.h"
#include "AtExpr.h"
#include "WxModal.h"
#include "catalog/logon/NodeVisitors.h"
#include "dialogs/catalog/JoinsDialog.h"
#include "expreditor/JoinConditionPanel.h"
#include "dialogs/catalog/CatalogTablesDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "GenerateReportsCommand.h"
#include "catalog/report/CatalogContentsReport.h"
#include "UserClassesCommand.h"
#include "app/NewReportChoice.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "data/sql/SqlEnvironment.h"
#include "WxMenus.h"
#include "WxToolkit.h"
#include "catalog/catfile/CatFile.h"

namespace {

// A failed command is reported and leaves the windows as they were.
template <class Fn>
void Guarded(Fn fn) {
    // CException has a catch of its own because its text comes from GetErrorMessageText.
    // Exceptions of other types pass through to the caller.
    try {
        fn();
    } catch (const CException& e) {
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
    } catch (const std::exception& e) {
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.what());
    }
}

// The frame owns its drop target once it is set, so the reference kept here stays good for the
// target's life. Names are converted to UTF-8, the form the frame's path methods take.
class FileDrop : public wxFileDropTarget {
public:
    explicit FileDrop(CMainFrame& frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::string> paths;
        for (const wxString& name : names) paths.push_back(name.utf8_string());
        m_frame.OpenDroppedFiles(paths);
        return true;
    }

private:
    CMainFrame& m_frame;
};

wxPoint PositionOf(const std::optional<RECT>& placement) {
    // Without a stored placement the window system chooses the position.
    return placement ? wxPoint(placement->left, placement->top) : wxDefaultPosition;
}

wxSize SizeOf(const std::optional<RECT>& placement) {
    // Right and bottom are taken as width and height here, not as edges: {100, 50, 800, 600} makes
    // a window of 800 by 600 at (100, 50).
    return placement ? wxSize(placement->right, placement->bottom) : wxSize(800, 600);
}

// The bar layout lives in the file of the bar list's section.
std::string ToolBarLayoutFile() {
    // The preferences may not be there; the programs' ini file then serves for both loading and
    // saving the layout.
    const APref* pPrefs = GetPrefs();
    return pPrefs != nullptr ? std::string(pPrefs->GetIniFileForSection(IDS_SECTION_TOOL_BARS).GetString())
                             : ZelGetProgramsIniPath();
}

std::optional<RECT> StoredPlacement() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return InitialFramePlacement(screen.GetWidth(), screen.GetHeight(), 0);
}

}  // namespace

CMainFrame::CMainFrame(CZelApp& app, IWxModalRunner& runner, ReportWindows& reports, const std::string& title)
    : wxMDIParentFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), PositionOf(StoredPlacement()), SizeOf(StoredPlacement()),
                       wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU, "Zelvorant30Class"),
      m_app(app),
      m_runner(runner),
      m_reports(reports),
      m_frameTitle(title),
      m_deferredChoice(this) {
    // The timer sends its events to this frame, and the id ties this handler to that one timer.
    // Each tick simply tries the start-up choice again.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowInvocationDialog(); }, m_deferredChoice.GetId());
    wxMenuBar* pMenus = ZelBuildMenuBar(MainFrameMenus(false));
    SetMenuBar(pMenus);
    // The four-state bar: while the frame lives, long work shows its
    // activity or progress there with a Cancel button.
    m_pStatusBar = new ViewStatusBarWindow(this);
    SetStatusBar(m_pStatusBar);
    RefreshStatusPanes();
    KeepReportTabsToShownWindows(*GetClientWindow());
    m_pToolBars = std::make_unique<MainToolBars>(*this, *GetClientWindow());
    // The layout is loaded before the View menu asks for its list of bars, so that the menu is
    // made from the bars as they stand.
    m_pToolBars->LoadLayout(ToolBarLayoutFile());
    m_pToolBars->SetModalRunner(&m_runner);
    // The View menu's list of bars, once the bars stand.
    const int nViewMenu = pMenus->FindMenu(wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW)));
    // The test comes before the cast: wxNOT_FOUND is -1 and would turn into a huge index.
    if (nViewMenu != wxNOT_FOUND)
        pMenus->GetMenu(static_cast<size_t>(nViewMenu))
            ->AppendSubMenu(m_pToolBars->NewBarsMenu(), wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW_TOOLBARS)));
    SetMenuPrompts(*pMenus);
    SetDropTarget(new FileDrop(*this));
    // Bound only after the status bar and tool bars exist, because OnUpdateMenu, OnIdle and
    // OnClose use both or one of them without a null test.
    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateMenu, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMove, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    // Taking the focus makes this instance the registered one again (a
    // later instance may have taken the registration); back from another
    // program (which may have changed a file that a report links as an
    // object), the linked objects show their files.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive() && m_app.Automation() != nullptr)
            m_app.Automation()->MainFrameActivated(m_app.AllowsMultipleInstances());
        if (event.GetActive())
            for (ChildFrame* pWindow : m_reports.Windows()) pWindow->Document().RefreshLinkedOleItems();
        // Skipping lets the toolkit's own handling of the activation run as well; the same holds
        // for the other handlers here that skip.
        event.Skip();
    });
    // The desktop's colours changed: every report window draws its page
    // again.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        m_reports.UpdateAllReportViews(kHintRepaint);
        event.Skip();
    });
    m_pDocumentUi = std::make_unique<DesktopReportDocumentUi>(
        m_runner, [this] { return static_cast<wxWindow*>(this); },
        [this](UINT nCommand) { ZelWxPost([this, nCommand] { RunCommand(static_cast<int>(nCommand)); }); },
        m_strLastReportFolder);
    // The context carries plain pointers to the session and to the document user interface owned
    // by this frame. The destructor therefore has to clear it before that object goes.
    CZelDoc::OpenContext context;
    context.pSession = &m_app.Session();
    context.pUi = m_pDocumentUi.get();
    m_reports.SetDocumentContext(context);
    m_reports.SetModalRunner(&m_runner);
    m_reports.SetMainFrame(this);
    m_reports.SetOpenedListener([this](const CZelDoc& document) { RememberRecentFile(document); });
    ShowRecentFilesIn(*pMenus);
}

// Takes back what the constructor handed to the report windows, which live outside the frame. The
// body runs before the members are destroyed, so no listener or pointer is left leading to a frame
// that is gone.
CMainFrame::~CMainFrame() {
    m_reports.SetOpenedListener({});
    m_reports.SetMainFrame(nullptr);
    m_reports.SetModalRunner(nullptr);
    m_reports.SetDocumentContext({});
}

ChildFrame* CMainFrame::GetActiveReportWindow() {
    // A window whose document an automation client took back is going.
    auto* pWindow = dynamic_cast<ChildFrame*>(GetActiveChild());
    // The cast gives null both when no child is active and when the active child is of another
    // kind, so callers need only one null test.
    return pWindow != nullptr && pWindow->HasDocument() ? pWindow : nullptr;
}

// Creates the dialog on first use and returns the same one afterwards, so the window passed in
// matters only the first time. The dialog looks up the active report window through the callback
// at each call and so follows a change of window.
FindCommandDialog& CMainFrame::FindDialogFor(ChildFrame& window) {
    // Its first settings are the view's; later it keeps its own.
    if (m_pFindDialog == nullptr)
        m_pFindDialog = new FindCommandDialog(this, [this] { return GetActiveReportWindow(); },
                                              window.View().FindSettings());
    return *m_pFindDialog;
}

void CMainFrame::UpdateFrameTitle() {
    ChildFrame* pActive = GetActiveReportWindow();
    const std::string title = pActive != nullptr ? pActive->GetDocumentTitle() : std::string();
    // Null tells MainFrameTitle that there is no report, which differs from a report with an empty
    // title.
    SetTitle(wxString::FromUTF8(MainFrameTitle(m_frameTitle, pActive != nullptr ? &title : nullptr)));
}

// Decides both how a menu item looks and whether RunCommand goes ahead. The first group that knows
// the id gives the answer, so the order counts if groups overlap, and the switch sees only ids
// that no group claimed. An id known to nobody is enabled.
bool CMainFrame::IsCommandEnabled(int nCommand) {
    if (IsWaitingCommand(nCommand)) return false;
    if (IsCatalogMenuCommand(nCommand)) return IsCatalogMenuCommandEnabled(nCommand, m_app);
    if (IsAppCommand(nCommand)) return IsAppCommandEnabled(nCommand, {m_app, m_runner, this, GetActiveReportWindow()});
    if (IsPrintCommand(nCommand)) return IsPrintCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsQueryCommand(nCommand)) return IsQueryCommandEnabled(GetActiveReportWindow());
    if (IsFormatCommand(nCommand)) return IsFormatCommandEnabled(GetActiveReportWindow());
    if (IsSelectionMenuCommand(nCommand)) return IsSelectionMenuCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsFormatViewCommand(nCommand)) return IsFormatViewCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsClipInsertCommand(nCommand)) return IsClipInsertCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsReportPropertiesCommand(nCommand)) return IsReportPropertiesCommandEnabled(GetActiveReportWindow());
    if (IsViewQueryCommand(nCommand)) return IsViewQueryCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsDragDropCommand(nCommand)) return IsDragDropCommandEnabled(nCommand, GetActiveReportWindow());
    if (IsEditLinksCommand(nCommand)) return IsEditLinksEnabled(GetActiveReportWindow());
    switch (nCommand) {
        case ID_FILE_CLOSE:
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_VIEW_RULERS:
        case ID_EDIT_UNDO_STEP:
        case ID_EDIT_REDO_STEP:
            return GetActiveReportWindow() != nullptr;
        case ID_FILE_SAVE_BUTTON:
            return GetActiveReportWindow() != nullptr;
        case ID_VIEW_STATUS_BAR:
            return true;
        case ID_NEXT_PANE:
            // A next window to go to.
            return m_reports.Windows().size() > 1;
        case ID_FILE_SEND_MAIL:
            return GetActiveReportWindow() != nullptr &&
                   IsReportCommandEnabled(GetActiveReportWindow()->Document(), REPORT_CMD_SEND_MAIL);
        case ID_FILE_NEW:
            // Both must hold: restricted mode is off, and the session allows new reports.
            return PrefGetRestrictedMode() == 0 && MayCreateNewReports(m_app.Session());
        default:
            if (nCommand >= ID_VIEW_TOOLBAR_FIRST && nCommand <= ID_VIEW_TOOLBAR_LAST)
                return m_pToolBars->BarOfMenuItem(nCommand) != 0;
            return true;
    }
}

// Sets the enabled state for every id, but the mark only behind a test of the id, since calling
// Check makes the toolkit set a mark on that item. Active windows are looked up anew each time
// because the active report can change between two updates.
void CMainFrame::OnUpdateMenu(wxUpdateUIEvent& event) {
    event.Enable(IsCommandEnabled(event.GetId()));
    UpdateCatalogMenuItem(event, m_app);
    UpdateViewQueryMenuItem(event, GetActiveReportWindow());
    if (IsClipInsertCommand(event.GetId())) event.Check(IsClipInsertCommandChecked(event.GetId(), GetActiveReportWindow()));
    if (event.GetId() == ID_VIEW_RULERS) {
        ChildFrame* pActive = GetActiveReportWindow();
        event.Check(pActive != nullptr && pActive->Rulers().AreShown());
    }
    if (IsSelectionMenuCheckItem(event.GetId())) event.Check(IsSelectionMenuCommandChecked(event.GetId(), GetActiveReportWindow()));
    if (event.GetId() == ID_VIEW_STATUS_BAR) event.Check(m_pStatusBar->IsShown());
    if (const UINT nBar = m_pToolBars->BarOfMenuItem(event.GetId())) event.Check(m_pToolBars->IsBarShown(nBar));
}

void CMainFrame::OnMenu(wxCommandEvent& event) { RunCommand(event.GetId()); }

// Runs a command from a menu, a posted request or another method. The enabled test is repeated
// here because posted and direct calls do not pass through a menu item that could be greyed, and a
// state may have changed since a command was posted.
void CMainFrame::RunCommand(int nCommand) {
    // While the tool bars are customised the window ignores its commands.
    if (!IsCommandEnabled(nCommand) || toolbars::IsCustomizingToolBars()) return;
    Guarded([&] {
        switch (nCommand) {
            case ID_FILE_NEW:
                NewReport(true);
                break;
            case ID_FILE_OPEN:
                OnFileOpen();
                break;
            case ID_FILE_CLOSE:
                // Asks the window to close, so its own close handling takes part; it is not
                // destroyed directly.
                if (ChildFrame* pActive = GetActiveReportWindow()) pActive->Close();
                break;
            case ID_FILE_SAVE:
                OnFileSave(false);
                break;
            case ID_FILE_SAVE_AS:
                OnFileSave(true);
                break;
            case ID_FILE_SAVE_BUTTON:
                // Save As with Ctrl held.
                OnFileSave(IsCtrlDown());
                break;
            case ID_VIEW_STATUS_BAR:
                m_pStatusBar->Show(!m_pStatusBar->IsShown());
                // Showing or hiding the bar changes the room left for the child windows, and the
                // size event makes the frame lay them out again.
                PositionStatusBar();
                SendSizeEvent();
                break;
            case ID_FILE_SEND_MAIL:
                if (ChildFrame* pActive = GetActiveReportWindow()) {
                    RunReportCommand(pActive->Document(), REPORT_CMD_SEND_MAIL, m_reports.DocumentContext());
                    pActive->RefreshTitle();
                }
                break;
            case ID_APP_EXIT:
                // Leads to OnClose, so leaving through the menu asks about unsaved reports just as
                // closing the window does.
                Close();
                break;
            case ID_CATALOG_OPEN:
                OnCatalogOpen();
                break;
            case ID_CATALOG_CLOSE:
                m_app.Session().OnCatalogClose();
                break;
            case ID_CATALOG_NEW_DIALOG:
                m_app.Session().OnCatalogNew();
                break;
            case ID_CATALOG_PROPERTIES:
                // The callback writes to the pane without touching m_shownCatalog.
                // RefreshStatusPanes therefore leaves this text alone until the catalog's title
                // differs from the one it last wrote.
                RunCatalogProperties(this, m_runner, m_app.Session().Catalog(), [this](const std::string& text) {
                    StatusBar().ZelBar().SetCatalogName(text);
                });
                break;
            case ID_FILE_PROPERTIES:
                RunDocumentProperties(this, m_runner, GetActiveReportWindow()->Document());
                break;
            case ID_CATALOG_FOLDERS:
                // Not saved: the folder tree may have been read again, so
                // its access states are worked out again.
                if (!RunFoldersEditor(this, m_runner, [this](wxWindow* pParent, const AtExpr* pExisting, int nKind) -> AtExpr* {
                    ExpressionEditorSetup setup;
                    setup.expression = pExisting;
                    setup.kind = nKind;
                    setup.context.hasCatalog = TRUE;
                    // An existing expression gets 0. A new one gets the condition text for kind 3
                    // and the calculation text for any other kind.
                    setup.namingString = pExisting != nullptr ? 0 : (nKind == 3 ? IDS_FOLDERS_NEW_CONDITION : IDS_FOLDERS_NEW_CALCULATION);
                    CNamedExpressionEditorDlg dialog(pParent, m_runner, setup, FALSE);
                    if (m_runner.Run(dialog, "catalog-folders-expression") != wxID_OK) return nullptr;
                    // The caller receives a plain pointer and takes over the expression; release
                    // keeps the dialog's smart pointer from deleting it. A cancelled dialog gives
                    // null instead.
                    return dialog.GetExpression().release();
                }, [this](wxWindow* pParent, catdlg::FolderReportQuery& rQuery) {
                    return OpenReportForFolder(pParent, m_runner, m_app.Session(), rQuery);
                })) {
                    CatFile& catalog = m_app.Session().Catalog();
                    CObject* pList = catalog.GetPart(CATFILE_PART_CATLIST);
                    CObject* pAdmin = catalog.GetPart(CATFILE_PART_ADMIN);
                    // The caches are rebuilt only when the catalog has both parts, since both are
                    // passed on by reference.
                    if (pList != nullptr && pAdmin != nullptr) {
                        RefreshFolderPermissionCache(catalog, *pList, *pAdmin);
                        RefreshFolderSelectValuesCache(catalog, *pList, *pAdmin);
                    }
                }
                break;
            case ID_CATALOG_JOINS:
                RunJoinsDialog(this, m_runner, m_app.Session().Catalog(), MakeJoinConditionEditorFactory(m_runner));
                break;
            case ID_CATALOG_TABLES: {
                BOOL bNeedsJoins = FALSE;
                // The joins dialog follows only when the tables command returned true and also set
                // the flag; the flag alone is not enough.
                if (RunCatalogTablesCommand(this, m_runner, m_app.Session().Catalog(), &bNeedsJoins) && bNeedsJoins)
                    RunJoinsDialog(this, m_runner, m_app.Session().Catalog(), MakeJoinConditionEditorFactory(m_runner));
                break;
            }
            case ID_CATALOG_USER_CLASSES_DIALOG:
                RunUserClassesCommand(m_app, this, m_runner);
                break;
            case ID_CATALOG_GENERATE_REPORTS_DIALOG:
                RunGenerateReportsCommand(m_app, this, m_runner, m_reports.DocumentContext());
                break;
            case ID_CATALOG_DATABASES:
                RunCatalogDatabases(m_app.Session(), GetActiveReportWindow() != nullptr, this);
                break;
            case ID_CATALOG_CONTENTS_REPORT_DIALOG:
                CatalogContentsReport(&m_app.Session().Catalog()).WriteInteractive();
                break;
            case ID_NEXT_PANE:
                ActivateNext();
                break;
            case ID_VIEW_RULERS:
                if (ChildFrame* pActive = GetActiveReportWindow()) ToggleRulers(pActive->Rulers());
                break;
            case ID_APP_ABOUT:
                ShowAboutBox(this, m_runner, AppProgramStarter(), [this] { ShowAnimatedSplash(); });
                break;
            default:
                // Index 0 is the first recent file, so the test is for not negative. This and the
                // next two tests leave the switch on a match, while the group tests after them are
                // independent: an id belonging to two groups would run in both.
                if (const int nRecent = RecentFileIndexOf(nCommand); nRecent >= 0) {
                    OpenRecentFile(static_cast<size_t>(nRecent));
                    break;
                }
                if (RunCatalogSessionCommand(nCommand, m_app)) break;
                if (const UINT nBar = m_pToolBars->BarOfMenuItem(nCommand)) {
                    m_pToolBars->ToggleBar(nBar);
                    break;
                }
                if (IsAppCommand(nCommand)) RunAppCommand(nCommand, {m_app, m_runner, this, GetActiveReportWindow()});
                if (IsToolsMenuCommand(nCommand)) RunToolsMenuCommand(nCommand, *this, m_app, m_runner);
                if (IsPrintCommand(nCommand)) RunPrintCommand(nCommand, GetActiveReportWindow(), m_app, m_runner);
                // Ctrl is read at the moment the command runs, and its state is passed along as an
                // argument, here and for the other groups that take it.
                if (toolbars::IsLaunchCommand(static_cast<UINT>(nCommand)))
                    m_pToolBars->RunLaunchCommand(static_cast<UINT>(nCommand), IsCtrlDown());
                if (IsQueryCommand(nCommand)) RunQueryCommand(GetActiveReportWindow(), this, m_runner);
                if (IsDragDropCommand(nCommand)) RunDragDropCommand(nCommand, GetActiveReportWindow(), this, m_runner);
                if (IsEditLinksCommand(nCommand)) RunEditLinks(GetActiveReportWindow(), this, m_runner);
                if (IsFormatCommand(nCommand)) RunFormatCommand(nCommand, GetActiveReportWindow(), this, m_runner);
                if (IsSelectionMenuCommand(nCommand))
                    RunSelectionMenuCommand(nCommand, GetActiveReportWindow(), this, m_runner, IsCtrlDown());
                if (IsFormatViewCommand(nCommand)) RunFormatViewCommand(nCommand, GetActiveReportWindow(), this, m_runner);
                if (IsClipInsertCommand(nCommand))
                    RunClipInsertCommand(nCommand, GetActiveReportWindow(), this, m_runner, IsCtrlDown());
                if (IsReportPropertiesCommand(nCommand))
                    RunReportPropertiesCommand(GetActiveReportWindow(), this, m_runner);
                if (IsViewQueryCommand(nCommand))
                    RunViewQueryCommand(nCommand, GetActiveReportWindow(), this, m_runner, IsCtrlDown());
                break;
        }
    });
}

// Asks for a report and opens it here or in the companion program. Nothing is opened when the
// question is cancelled.
void CMainFrame::OnFileOpen() {
    // The first open starts in the active report's folder.
    if (ChildFrame* pActive = GetActiveReportWindow(); m_strLastReportFolder.empty() && pActive != nullptr) {
        // Used only while no folder is remembered. For /r/a/b.rpt the folder becomes /r/a; a
        // report without a slash in its path, such as one not yet saved, leaves it empty.
        const std::string active = pActive->Document().GetPathName().GetString();
        const std::size_t slash = active.find_last_of('/');
        if (slash != std::string::npos) m_strLastReportFolder = active.substr(0, slash);
    }
    std::string path;
    OpenReportExtras extras;
    extras.bAlternateOpenAllowed = IsCompanionProgramAvailable();
    bool bAlternateOpen = false;
    if (!AskOpenReportPath(this, m_runner, m_strLastReportFolder, m_bOpenCatalogFilter, path, extras, &bAlternateOpen))
        return;
    // The companion program opens the file instead.
    if (bAlternateOpen) {
        RunCompanionProgram(AppProgramStarter(), (std::string(ZelGetString(IDS_COMPANION_OPEN_ARGUMENT)) + path).c_str());
        return;
    }
    m_reports.OpenReport(path);
}

// Serves Save, Save As and the tool bar button. Only a save that succeeded refreshes the title and
// enters the file in the recent list, so a failed one leaves both as they were.
void CMainFrame::OnFileSave(bool bSaveAs) {
    ChildFrame* pActive = GetActiveReportWindow();
    if (pActive == nullptr) return;
    const CZelDoc::OpenContext& context = m_reports.DocumentContext();
    const BOOL bSaved = bSaveAs ? pActive->Document().DoSaveAs(nullptr, context) : pActive->Document().OnFileSave(context);
    if (bSaved) pActive->RefreshTitle();
    if (bSaved) RememberRecentFile(pActive->Document());
}

void CMainFrame::RememberRecentFile(const CZelDoc& document) {
    // A template has no file of its own yet; a report not saved has none.
    const std::string path = document.GetPathName().GetString();
    // With the error code the test does not throw: a path that cannot be examined counts as no
    // regular file and is not remembered.
    std::error_code error;
    if (document.IsTemplate() || path.empty() || !std::filesystem::is_regular_file(path, error)) return;
    m_app.AddRecentFile(path);
    m_app.SaveRecentFiles();
    ShowRecentFilesEverywhere();
}

void CMainFrame::ShowRecentFilesIn(wxMenuBar& bar) { ShowRecentFiles(bar, m_app.GetRecentFiles()); }

void CMainFrame::ShowRecentFilesEverywhere() {
    // The copy is updated first, because OnIdle compares it with the application's list; otherwise
    // each idle pass would rebuild the menus again. Report windows can have menu bars of their
    // own, so each of them is filled too.
    m_shownRecentFiles = m_app.GetRecentFiles();
    if (wxMenuBar* pBar = GetMenuBar()) ShowRecentFilesIn(*pBar);
    for (ChildFrame* pWindow : m_reports.Windows())
        if (wxMenuBar* pBar = pWindow->GetMenuBar()) ShowRecentFilesIn(*pBar);
}

void CMainFrame::OpenRecentFile(size_t nIndex) {
    const std::vector<std::string>& files = m_app.GetRecentFiles();
    // The menu may show an entry that the list no longer has; such an index is ignored.
    if (nIndex >= files.size()) return;
    // The path is copied out of the list because an open can reach RememberRecentFile through the
    // opened listener and change the list. If the open throws, the lines after it are skipped and
    // the entry stays.
    const std::string path = files[nIndex];
    // A file that does not open (gone, moved, damaged: the open told the
    // user why) leaves the list.
    if (m_reports.OpenReport(path) != nullptr) return;
    m_app.RemoveRecentFile(path);
    m_app.SaveRecentFiles();
    ShowRecentFilesEverywhere();
}

// Serves the catalog command and also the new-report user interface, which gets it as a callback.
void CMainFrame::OnCatalogOpen() {
    std::string path;
    if (!AskCatalogPath(this, m_runner, path)) return;
    m_app.Session().OpenCatalogFile(path.c_str(), FALSE, TRUE);
}

void CMainFrame::OpenDroppedFiles(const std::vector<std::string>& paths) {
    Raise();
    for (const std::string& path : paths) {
        ReportFileHeader header;
        ReportFileContents contents;
        // Only a bad header is turned away here, with a message naming the file. Any other read
        // result goes on to OpenReport, which reads the file for itself.
        if (ReadReportFile(path.c_str(), header, contents) == REPORT_FILE_BAD_HEADER) {
            ZelMessageBoxById(IDS_DROP_NO_REPORT_HEADER, MB_OK, path.c_str());
            continue;
        }
        // Each file has its own guard, so one that fails is reported and the next ones are still
        // opened.
        Guarded([&] { m_reports.OpenReport(path); });
    }
}

// The window is raised first, so an empty path still brings the application to the front. A path
// that cannot be resolved ends here without a message.
void CMainFrame::OpenHandedFile(const std::string& path) {
    Raise();
    if (path.empty()) return;
    const std::string full = ResolveDocumentFile(path);
    if (full.empty()) return;
    Guarded([&] { m_reports.OpenReport(full); });
}

void CMainFrame::StorePlacement() {
    // Size and move events also arrive before the frame is shown, and those must not replace the
    // stored placement. The flag stops a nested call, should storing lead to another such event.
    if (!IsShown() || m_bStoringPlacement) return;
    m_bStoringPlacement = true;
    const wxRect rect = GetRect();
    // Minimized is tested first, so it wins when a window counts as both minimized and maximized.
    const FrameSizeKind kind = IsIconized()   ? FrameSizeKind::Minimized
                               : IsMaximized() ? FrameSizeKind::Maximized
                                               : FrameSizeKind::Restored;
    // GetRight and GetBottom name the last pixel inside the window, while the stored edges lie one
    // beyond: a window at 100 that is 800 wide has right 899 and is stored with 900.
    StoreFramePlacement(kind, RECT{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1});
    m_bStoringPlacement = false;
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    // Lets the MDI frame lay out its bars and client area, which it does in its own size handler.
    event.Skip();
    StorePlacement();
}

void CMainFrame::OnMove(wxMoveEvent& event) {
    event.Skip();
    StorePlacement();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // While the tool bars are customised the window's own close does nothing.
    if (event.CanVeto() && toolbars::IsCustomizingToolBars()) {
        event.Veto();
        return;
    }
    // The report windows go with the frame, each asked to keep its changes
    // first; the shut-down follows the loop.
    for (ChildFrame* pWindow : m_reports.Windows()) {
        // All documents are asked before any window is destroyed, so refusing at the third report
        // leaves the first two open as well. A close that cannot be vetoed skips the questions, as
        // no answer could stop it.
        if (event.CanVeto() && !pWindow->Document().SaveModified(m_reports.DocumentContext())) {
            event.Veto();
            return;
        }
    }
    // Goes over a copy of the list, because destroying windows can change the list itself while
    // the loop runs.
    for (ChildFrame* pWindow : std::vector<ChildFrame*>(m_reports.Windows())) pWindow->Destroy();
    m_pToolBars->SaveLayout(ToolBarLayoutFile());
    // No client finds this instance from here on.
    if (m_app.Automation() != nullptr) m_app.Automation()->MainFrameClosing();
    // Skipping passes the event to the toolkit's default handler, which destroys the frame. The
    // early returns above do not skip, so a vetoed close goes no further.
    event.Skip();
}

// Runs at every idle pass, so a pane is written only when its text differs from the one last
// written.
void CMainFrame::RefreshStatusPanes() {
    CZelStatusBar& bar = m_pStatusBar->ZelBar();
    const std::string catalog =
        m_app.Session().IsCatalogOpen() ? ChildFrame::DocumentTitle(m_app.Session().GetCatalogPath().GetString()) : "";
    if (catalog != m_shownCatalog) {
        m_shownCatalog = catalog;
        bar.SetCatalogName(catalog);
    }
    // Setting the title shows the report state: it waits while a prompt or
    // long work shows.
    ChildFrame* pActive = GetActiveReportWindow();
    const std::string title = pActive != nullptr ? pActive->GetDocumentTitle() : ZelGetString(IDS_STATUS_READY);
    // The title is recorded as shown only when it is really set. One held back by a prompt or long
    // work still differs at the next pass and is tried again.
    if (title != m_shownTitle && bar.GetShownState() == CZelStatusBar::kReportState) {
        m_shownTitle = title;
        bar.SetReportTitle(title);
    }
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_app.HasPendingAction()) {
        // The mark is cleared before the macro is posted, so a later idle pass does not post the
        // same request again.
        m_app.ClearPendingAction();
        m_app.Windows().PostPendingMacro();
    }
    RefreshStatusPanes();
    UpdateFrameTitle();
    m_pToolBars->FollowSelection();
    // The list is read at start-up after this window was made, and the
    // start's own file joins it: the menus follow when it changed.
    if (m_shownRecentFiles != m_app.GetRecentFiles()) ShowRecentFilesEverywhere();
}

// ---- the deferred steps ----

bool CMainFrame::HasSqlEnvironment() { return !GetSqlEnvironment().IsEmpty(); }

void CMainFrame::OpenCommandLineFile() {
    // The host passes the open on as a callback that reports success or failure. The leading
    // colons below pick the free function; without them the name would mean this method.
    DesktopStartupFileHost host(m_app, *this, [this](const std::string& path) { return m_reports.OpenReport(path) != nullptr; });
    ::OpenCommandLineFile(m_app, host, CurrentCommandLineFileFolders());
}

bool CMainFrame::IsCatalogOpen() { return m_app.Session().IsCatalogOpen(); }

void CMainFrame::PostStartupAction() {
    // The guard sits inside the posted step because an exception would arise there, in the event
    // loop, long after this method has returned.
    ZelWxPost([this] { Guarded([this] { RunStartupActionStep(*this); }); });
}

bool CMainFrame::IsCtrlDown() { return ZelWxIsCtrlDown(); }

// Only a regular file counts. A folder gives false, and stat follows a link to the file it names.
bool CMainFrame::FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void CMainFrame::OpenCatalogFile(const std::string& path) { m_app.Session().OpenCatalogFile(path.c_str(), FALSE, FALSE); }

void CMainFrame::ReportPathError(const std::string& path) { ::ReportPathError(path.c_str()); }

void CMainFrame::ShowInvocationDialog() {
    // Never over another dialog: its answer would wait under this one.
    if (WxModalRunner::IsShowing()) {
        // A one-shot timer calls this method again after 200 milliseconds, and it starts the next
        // wait itself as long as a dialog shows. The choice is thus put off, not lost.
        m_deferredChoice.StartOnce(200);
        return;
    }
    ::ShowInvocationDialog(m_app, *this);
}

void CMainFrame::RunMacro(const std::string& path, UINT nMissingMessage) { ::RunMacro(path.c_str(), nMissingMessage); }

bool CMainFrame::ConfirmReportMacro(const std::string& report, const std::string& path) {
    // No is the default: a report from anyone runs nothing unasked.
    return ZelMessageBoxById(IDS_REPORT_START_MACRO_ASK, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, report.c_str(),
                             path.c_str()) == IDYES;
}

StartupChoiceAnswer CMainFrame::AskStartupChoice(const StartupChoiceRequest& request) {
    // The support button runs the support command of the Help menu.
    return RunStartupChoiceDialog(this, m_runner, request, [this] {
        if (IsCommandEnabled(ID_HELP_SUPPORT)) RunCommand(ID_HELP_SUPPORT);
    });
}

void CMainFrame::NewReport(bool bAskForTemplate) {
    Guarded([&] {
        // The File-New sheet (or the preferences) choose the template; the
        // catalog, and its class's right to create reports, are checked
        // before the report is made.
        DesktopNewReportUi ui(m_runner, this, [this] { OnCatalogOpen(); });
        // Filled in by ChooseNewReport; it is used only when that returns true, so a cancelled
        // choice makes no report. The callback given above lets the user open a catalog while the
        // choice is still under way.
        NewReportPlan plan;
        const bool bChosen =
            ChooseNewReport(NewReportSettings::FromPreferences(bAskForTemplate, false), m_app.Session(), ui, plan);
        if (bChosen) {
            // The mode is set before the report is made, so it is already in force during the
            // creation.
            m_app.SetUsesDefaultTemplate(plan.bWizardMode);
            m_reports.NewReport(plan.templatePath);
        }
        // The mode of a File New without the sheet lasts for that one.
        if (!bAskForTemplate) m_app.SetUsesDefaultTemplate(PrefGetNewReportUsesTemplate() != 0);
    });
}

// Goes through RunCommand and not straight to OnFileOpen, so the enabled test, the tool bar
// customising test and the error report apply here too.
void CMainFrame::OpenReportCommand() { RunCommand(ID_FILE_OPEN); }

SplashWindow* CMainFrame::ShowAnimatedSplash() {
    // The start-up choice is not offered again when it goes.
    m_app.SetShowStartupDialog(false);
    // The splash is a child of the frame, which destroys it at the latest with itself, so callers
    // must not delete the pointer returned.
    auto* pSplash = new SplashWindow(this, {});
    pSplash->Show();
    CString user;
    // Without document services the name stays empty and the animation starts all the same.
    if (ZelDocumentServices* pServices = ZelGetDocumentServices()) pServices->GetUserName(user);
    pSplash->StartAnimation(user.GetString());
    return pSplash;
}
