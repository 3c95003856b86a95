/*
 * Starts the toolkit, installs the window-based services, makes the main frame, and takes all of
 * it down again in a set order. Each installed service remembers the one it replaced, so the
 * teardown can put that back before the object is deleted. The modal dialogs opened here are
 * handed this object as their runner, which counts them and passes them to an installed runner or
 * shows them. Report windows are looked up by their document in m_reports on each call, and
 * m_pMainFrame is null before the frame is made and after it is destroyed, so the methods test it
 * first. Work that must wait for the event loop is posted and checks its conditions again when it
 * runs.
 */
#include "DesktopAppWindows.h"

#include "prompts/dialogs/DrillFilterDialogs.h"

#include "AboutBox.h"
#include "AutomationLockDialog.h"
#include "AppDialogs.h"

#include "ZelService.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>

#include <wx/toplevel.h>

#include <cstdio>

#include "DataSetDialog.h"
#include "AppCommands.h"
#include "FileDialogs.h"
#include "FormNavigatorWindows.h"
#include "ChildFrame.h"
#include "MainFrame.h"
#include "QueryCommand.h"
#include "SplashWindow.h"
#include "ViewStatusBarWindow.h"
#include "Exceptions.h"
#include "PrefAccessors.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AppToolCommands.h"
#include "app/FormRecordNavigator.h"
#include "app/MainFrameSteps.h"
#include "app/ZelApp.h"
#include "app/ReportDocument.h"
#include "view/ReportView.h"
#include "PromptManager.h"
#include "WxToolkit.h"
#include "AtValue.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "dialogs/catalog/ContentsReportSaveDialog.h"
#include "dialogs/catalog/TablesWarningDialogs.h"
#include "dialogs/query/QueryProblemDialogs.h"

namespace {

// The parent of message boxes: the main window once there is one.
wxWindow* MainWindow() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

// The poll interval for files handed over by later starts: 200 ms is five looks a second.
constexpr int kListenMilliseconds = 200;

}  // namespace

DesktopAppWindows::DesktopAppWindows() : m_pRunner(nullptr) {}

// Covers a start that was given up halfway as well: the teardown tests what was really installed.
DesktopAppWindows::~DesktopAppWindows() { UnregisterWindowClass(); }


// Made on first use and kept. The parent is passed as a function, so a main frame made or
// destroyed later is seen each time a dialog asks for it.
IDrillFilterDialogs* DesktopAppWindows::DrillFilterDialogs() {
    if (m_pDrillFilterDialogs == nullptr)
        m_pDrillFilterDialogs = std::make_unique<DesktopDrillFilterDialogs>(*this, [this] { return GetMainWindow(); });
    return m_pDrillFilterDialogs.get();
}

// The count is held by a local object, so it drops again even when the dialog's run throws. It is
// a number and not a flag because dialogs nest: a message over an open dialog makes it 2, and
// closing the message leaves 1, still modal.
int DesktopAppWindows::Run(wxDialog& dialog, const std::string& name) {
    struct Counted {
        int& n;
        explicit Counted(int& r) : n(r) { ++n; }
        ~Counted() { --n; }
    } counted(m_nModalRuns);
    return m_pRunner != nullptr ? m_pRunner->Run(dialog, name) : m_showing.Run(dialog, name);
}

bool DesktopAppWindows::IsModalDialogUp() const {
    if (m_nModalRuns > 0) return true;
    // A dialog shown past the runner (the toolkit's own boxes) counts too;
    // the lock box is modeless.
    for (wxWindow* pWindow : wxTopLevelWindows) {
        // The cast gives null for frames and other top-level windows that are not dialogs.
        auto* pDialog = dynamic_cast<wxDialog*>(pWindow);
        if (pDialog != nullptr && pDialog != m_pLockDialog.get() && pDialog->IsModal()) return true;
    }
    return false;
}

// ---- report windows of automation clients ---------------------------------------------------

namespace {

// How long a shown report may take to draw its first page before the
// client's call returns anyway (a query that runs long keeps running).
constexpr int kFirstPageMilliseconds = 15000;

}  // namespace

// Takes the document only once a main frame exists; on that first refusal the caller's pointer is
// left as it was. True means a window was made, not that the page was drawn: it is also returned
// when the wait runs out after 15 seconds or the window is closed meanwhile.
bool DesktopAppWindows::ShowReportWindow(std::unique_ptr<CZelDoc>& pDocument) {
    if (m_pMainFrame == nullptr || pDocument == nullptr) return false;
    // The plain pointer is taken before the move empties the caller's unique_ptr.
    CZelDoc* pShown = pDocument.get();
    ChildFrame* pWindow = m_reports.ShowDocument(std::move(pDocument));
    if (pWindow == nullptr) return false;
    // The call returns once the view drew the report's first page.
    pWindow->Update();
    ZelWxPumpUntil(
        [this, pShown] {
            // Pumping events lets the user close the window, and the document may go with it. The
            // window is therefore looked up first, and pShown is followed only when the lookup
            // still finds it.
            ChildFrame* p = m_reports.FindByDocument(*pShown);
            return p == nullptr || (pShown->GetFirstView() != nullptr && pShown->GetFirstView()->IsDrawn());
        },
        kFirstPageMilliseconds);
    return true;
}

// Hands ownership back to the caller; null means that no window holds the document.
std::unique_ptr<CZelDoc> DesktopAppWindows::TakeDocumentFromWindow(CZelDoc& document) {
    ChildFrame* pWindow = m_reports.FindByDocument(document);
    return pWindow != nullptr ? pWindow->ReleaseDocument() : nullptr;
}

// Answers -1 for no window or a hidden one, 0 minimized, 1 maximized and 2 normal. Minimized is
// tested before maximized, so a window that counts as both answers 0.
int DesktopAppWindows::GetReportWindowState(const CZelDoc& document) const {
    ChildFrame* pWindow = m_reports.FindByDocument(document);
    if (pWindow == nullptr || !pWindow->IsShown()) return -1;
    if (pWindow->IsIconized()) return 0;
    return pWindow->IsMaximized() ? 1 : 2;
}

// Takes the numbers GetReportWindowState gives, except that -1 falls to the default and changes
// nothing: a report window is not hidden from here.
void DesktopAppWindows::SetReportWindowState(CZelDoc& document, int nState) {
    ChildFrame* pWindow = m_reports.FindByDocument(document);
    if (pWindow == nullptr) return;
    switch (nState) {
        case 0: pWindow->Iconize(true); break;
        case 1: pWindow->Maximize(true); break;
        case 2: pWindow->Restore(); break;
        default: break;
    }
}

void DesktopAppWindows::ActivateReportWindow(CZelDoc& document) {
    ChildFrame* pWindow = m_reports.FindByDocument(document);
    if (pWindow == nullptr) return;
    pWindow->Activate();
    pWindow->Raise();
}

CZelDoc* DesktopAppWindows::GetActiveReportDocument() const {
    ChildFrame* pWindow = m_pMainFrame != nullptr ? m_pMainFrame->GetActiveReportWindow() : nullptr;
    return pWindow != nullptr ? &pWindow->Document() : nullptr;
}

void DesktopAppWindows::SetReportClosedListener(std::function<void(CZelDoc&)> listener) {
    m_reports.SetClosedListener(std::move(listener));
}

// Answers -1 when there is no main frame or no window for the document; otherwise the result is
// the query dialog's own.
int DesktopAppWindows::EditReportQuery(CZelDoc& document) {
    if (m_pMainFrame == nullptr) return -1;
    ChildFrame* pWindow = m_reports.FindByDocument(document);
    if (pWindow == nullptr) return -1;
    CZelApp* pApp = GetZelApplication();
    return RunReportQueryDialog(*pWindow, m_pMainFrame, *this,
                                SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr));
}

// Nothing is installed until the toolkit has started, so a failed start leaves the earlier
// services in place. The message goes to stderr because no window can be shown then.
bool DesktopAppWindows::RegisterWindowClass() {
    std::string why;
    if (!ZelWxStart(why)) {
        std::fprintf(stderr, "zelvorant: %s\n", ZelGetString(IDS_FRAME_DISPLAY_UNAVAILABLE));
        m_bDisplayUnavailable = true;
        return false;
    }
    wxInitAllImageHandlers();
    m_pPresenter = std::make_unique<WxMessagePresenter>(*this, MainWindow);
    m_pPreviousPresenter = ZelSetMessagePresenter(m_pPresenter.get());
    // A separate flag is kept because the previous presenter may itself be null and so cannot tell
    // whether ours was installed.
    m_bPresenterInstalled = true;
    m_pClipboard = std::make_unique<WxClipboard>();
    m_pPreviousClipboard = ZelService<IZelClipboard>::Install(m_pClipboard.get());
    m_pPromptDialogs = std::make_unique<DesktopPromptDialogsScope>(*this, MainWindow);
    m_pPromptDialogs->Dialogs().SetDataSetDialog([this](PromptManager& manager, AtExprPromptToken& token) {
        // MainWindow is called when the prompt is edited, not now: at this point the main frame
        // does not exist yet.
        return RunDataSetDialog(MainWindow(), *this, manager.GetTypeMask(), token);
    });
    m_pPromptDialogs->Dialogs().SetReportChooser(
        [this](wxWindow* pParent, std::string& rPath) { return AskReportPath(pParent, *this, rPath); });
    m_pPromptDialogs->Dialogs().SetCatalogItemChooser([this](wxWindow* pParent, AtNode* pFolders, WORD typeMask) {
        // The dynamic cast turns a node that is not a folder into null before the picker gets it.
        return static_cast<AtNode*>(RunCatalogPicker(pParent, *this, dynamic_cast<AtFolder*>(pFolders), typeMask, 0));
    });
    m_pImpactWarning = std::make_unique<WxImpactWarning>(*this, MainWindow);
    m_pPreviousImpactWarning = ZelService<IImpactWarning>::Install(m_pImpactWarning.get());
    m_pCcrSaveDialog = std::make_unique<CcrSaveDialogScope>(*this, MainWindow);
    m_pQueryRunPresenter = std::make_unique<querydlg::WxQueryRunPresenter>(*this, MainWindow);
    m_pPreviousQueryRunPresenter = ZelService<IQueryRunPresenter>::Install(m_pQueryRunPresenter.get());
    m_pFormNavigators = std::make_unique<DesktopFormNavigators>(m_reports);
    m_pPreviousFormNavigators = ZelService<IFormControllerFactory>::Install(m_pFormNavigators.get());
    return true;
}

// Goes from the users of the services to the services themselves: timer, frame, dialogs, service
// objects, and the toolkit last. Each replaced service is put back before its object is deleted,
// so that no lookup in between finds a deleted one.
void DesktopAppWindows::UnregisterWindowClass() {
    m_pListenTimer.reset();
    if (m_pMainFrame != nullptr) {
        // The frame is still up when the start stopped after it was made.
        wxMDIParentFrame* pFrame = m_pMainFrame;
        // Cleared first, so the destroy handler no longer matches the frame and calls made while
        // it goes find no main window.
        m_pMainFrame = nullptr;
        pFrame->Destroy();
        // wxWidgets deletes a top-level window later, from its event handling; this lets that
        // happen while the services the frame may use are still installed.
        ZelWxPump(0);
    }
    m_pPromptDialogs.reset();
    m_pCcrSaveDialog.reset();
    if (m_pFormNavigators != nullptr) {
        ZelService<IFormControllerFactory>::Install(m_pPreviousFormNavigators);
        // Reports formatted after the windows went keep the navigator of a
        // run without windows.
        InstallFormNavigatorFactory();
        m_pFormNavigators.reset();
    }
    if (m_pQueryRunPresenter != nullptr) {
        ZelService<IQueryRunPresenter>::Install(m_pPreviousQueryRunPresenter);
        m_pQueryRunPresenter.reset();
    }
    if (m_pImpactWarning != nullptr) {
        ZelService<IImpactWarning>::Install(m_pPreviousImpactWarning);
        m_pImpactWarning.reset();
    }
    if (m_bPresenterInstalled) {
        ZelSetMessagePresenter(m_pPreviousPresenter);
        m_bPresenterInstalled = false;
    }
    m_pPresenter.reset();
    if (m_pClipboard != nullptr) {
        ZelService<IZelClipboard>::Install(m_pPreviousClipboard);
        m_pClipboard.reset();
    }
    // Comes last because the objects released above belong to the running toolkit.
    ZelWxEnd();
}

// The report windows are this program's only document template; the text
// frames they format take the product's text services, installed with the
// product's services at start-up.
bool DesktopAppWindows::CreateDocumentTemplate() { return ZelWxIsStarted(); }

bool DesktopAppWindows::CreateMainFrame(const std::string& title, bool bMaximized) {
    // The application asks for its main frame while it starts.
    CZelApp* pApp = GetZelApplication();
    if (!ZelWxIsStarted() || pApp == nullptr) return false;
    // The toolkit owns the frame and deletes it after Destroy, so the pointer is plain and is
    // cleared by the handler below.
    m_pMainFrame = new CMainFrame(*pApp, *this, m_reports, title);
    m_pMainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to the frame as well; without this test the
        // first child to go would clear the pointer and stop the timer.
        if (event.GetEventObject() == m_pMainFrame) {
            m_pMainFrame = nullptr;
            m_pListenTimer.reset();
        }
        event.Skip();
    });
    wxTheApp->SetTopWindow(m_pMainFrame);
    if (bMaximized) m_pMainFrame->Maximize();
    return true;
}

void DesktopAppWindows::ShowSplash() {
    if (m_pMainFrame == nullptr) return;
    CMainFrame* pFrame = m_pMainFrame;
    auto* pSplash = new SplashWindow(pFrame, [pFrame] {
        // The choice follows unless Ctrl is held or a start-up action runs;
        // not over a message or dialog still open (a file on the command
        // line that is missing, say): it waits until that is answered.
        if (ZelWxIsCtrlDown() || PrefGetStartupAction() != 0) return;
        pFrame->ShowInvocationDialog();
    });
    pSplash->Show();
}

void DesktopAppWindows::ShowMainFrame() {
    if (m_pMainFrame == nullptr) return;
    m_pMainFrame->Show();
    m_pMainFrame->Raise();
    // Later starts hand their file to this one.
    if (m_listener.Listen()) {
        m_pListenTimer = std::make_unique<wxTimer>();
        m_pListenTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { TakeInstanceRequests(); });
        m_pListenTimer->Start(kListenMilliseconds);
    }
}

// The frame is tested again for each file, since opening one can run dialogs and events in which
// the frame goes away.
void DesktopAppWindows::TakeInstanceRequests() {
    for (const std::string& file : m_listener.TakeRequests())
        if (m_pMainFrame != nullptr) m_pMainFrame->OpenHandedFile(file);
}

// Posted, so it runs from the event loop and not inside the start. The frame and application are
// looked up then, as either may be gone. A CException is shown as a message here instead of
// leaving through the event loop.
void DesktopAppWindows::PostOpenCommandLineFile() {
    ZelWxPost([this] {
        CZelApp* pApp = GetZelApplication();
        if (m_pMainFrame == nullptr || pApp == nullptr) return;
        try {
            RunCommandLineFileStep(*pApp, *m_pMainFrame);
        } catch (const CException& e) {
            ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
        }
    });
}

// Waits and guards itself as PostOpenCommandLineFile does; the two are posted separately, so a
// failure in one does not keep the other from running.
void DesktopAppWindows::PostPendingMacro() {
    ZelWxPost([this] {
        CZelApp* pApp = GetZelApplication();
        if (m_pMainFrame == nullptr || pApp == nullptr) return;
        try {
            RunPendingMacroStep(*pApp, *m_pMainFrame);
        } catch (const CException& e) {
            ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
        }
    });
}

// An empty insert is passed as null, that is, as no insert at all.
int DesktopAppWindows::Message(UINT textId, UINT style, const std::string& insert) {
    return ZelMessageBoxById(textId, style, insert.empty() ? nullptr : insert.c_str());
}

wxWindow* DesktopAppWindows::GetMainWindow() const { return m_pMainFrame; }

// Uses the report windows' numbers: -1 none or hidden, 0 minimized, 1 maximized, 2 normal.
int DesktopAppWindows::GetMainWindowState() const {
    if (m_pMainFrame == nullptr || !m_pMainFrame->IsShown()) return -1;
    if (m_pMainFrame->IsIconized()) return 0;
    return m_pMainFrame->IsMaximized() ? 1 : 2;
}

// Accepts every number GetMainWindowState returns, so a saved state can be given back. States 0 to
// 2 show the frame first, because it may have been hidden by -1; states 1 and 2 also undo
// minimizing before they set the size.
void DesktopAppWindows::SetMainWindowState(int nState) {
    if (m_pMainFrame == nullptr) return;
    switch (nState) {
        case -1: m_pMainFrame->Hide(); break;
        case 0:
            m_pMainFrame->Show();
            m_pMainFrame->Iconize(true);
            break;
        case 1:
            m_pMainFrame->Show();
            m_pMainFrame->Iconize(false);
            m_pMainFrame->Maximize(true);
            break;
        case 2:
            m_pMainFrame->Show();
            m_pMainFrame->Iconize(false);
            m_pMainFrame->Maximize(false);
            break;
        default: break;
    }
}

void DesktopAppWindows::BringMainWindowToTop() {
    if (m_pMainFrame != nullptr && m_pMainFrame->IsShown()) m_pMainFrame->Raise();
}

// The leading colons reach the free function, which this method's name would otherwise hide.
void DesktopAppWindows::ShowAboutBox() { ::ShowAboutBox(m_pMainFrame, *this, AppProgramStarter()); }

void DesktopAppWindows::ShowLockDialog() {
    if (m_pMainFrame == nullptr) return;
    // The reference is weak and turns null when the box is deleted with its frame, so a box still
    // up is reused and a lost one is made anew.
    if (m_pLockDialog.get() == nullptr) m_pLockDialog = new AutomationLockDialog(m_pMainFrame);
    m_pMainFrame->Enable(false);
    m_pLockDialog->Show();
    m_pLockDialog->Raise();
    m_pLockDialog->SetFocus();
}

void DesktopAppWindows::HideLockDialog() {
    wxDialog* pDialog = m_pLockDialog.get();
    if (pDialog == nullptr) return;
    // Cleared before Destroy, whose deletion may come later, so IsLockDialogShown answers false at
    // once.
    m_pLockDialog = nullptr;
    if (m_pMainFrame != nullptr) m_pMainFrame->Enable(true);
    pDialog->Destroy();
}

// Posted so that the caller, perhaps itself called from the frame, returns before the frame starts
// to close.
void DesktopAppWindows::CloseMainWindow() {
    ZelWxPost([this] {
        if (m_pMainFrame != nullptr) m_pMainFrame->Close();
    });
}

void DesktopAppWindows::ShowCatalogText(const std::string& text) {
    if (m_pMainFrame == nullptr) return;
    m_pMainFrame->StatusBar().ZelBar().SetCatalogName(text);
}

int DesktopAppWindows::RunMessageLoop() {
    if (m_pMainFrame == nullptr) return 0;
    return ZelWxRunLoop();
}
