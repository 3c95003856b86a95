#include "ChildFrame.h"

#include "FormatViewMenu.h"
#include "CommandTexts.h"
#include "MainFrame.h"
#include "MainToolBars.h"
#include "PlacementDialogs.h"
#include "ClipInsertCommands.h"
#include "FrameCommands.h"
#include "ReportPageView.h"
#include "SelectionMenu.h"
#include "ReportWindows.h"
#include "RulerWindows.h"
#include "PrefAccessors.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "ViewQueryCommands.h"
#include "WxMenus.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "view/UndoStack.h"
#include "ZelMessageBox.h"

#include <wx/menu.h>

std::string ChildFrame::DocumentTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// "Undo <step>" and "Redo <step>" with their keys; "Can't Undo" and
// "Can't Redo" without a step.
std::string UndoMenuText(const Undo& undo, bool bUndo) {
    if (bUndo) {
        const std::string key = ZelGetString(IDS_UNDO_SUFFIX);
        if (!undo.CanUndo()) return ZelGetString(IDS_UNDO_NOTHING) + key;
        return ZelInsertTexts(ZelGetString(IDS_MENU_UNDO_STEP), std::string(ZelGetString(undo.GetUndoTextId())).c_str()) + key;
    }
    const std::string key = ZelGetString(IDS_REDO_SUFFIX);
    if (!undo.CanRedo()) return ZelGetString(IDS_REDO_NOTHING) + key;
    return "&" + std::string(ZelGetString(undo.GetRedoTextId())) + key;
}

std::string TitleOf(const CZelDoc& document) {
    return document.GetTitle().IsEmpty() ? ChildFrame::DocumentTitle(document.GetPathName().GetString())
                                         : std::string(document.GetTitle().GetString());
}

}  // namespace

ChildFrame::ChildFrame(wxMDIParentFrame* pParent, ReportWindows& windows, std::unique_ptr<CZelDoc> pDocument)
    : wxMDIChildFrame(pParent, wxID_ANY, wxString::FromUTF8(TitleOf(*pDocument))),
      m_windows(windows),
      m_pDocument(std::move(pDocument)),
      m_title(TitleOf(*m_pDocument)) {
    Bind(wxEVT_CLOSE_WINDOW, &ChildFrame::OnClose, this);
    // The report commands of the menu bar while a report window is active.
    wxMenuBar* pBar = ZelBuildMenuBar(MainFrameMenus(true));
    // The View menu after File and Catalog.
    pBar->Insert(2, BuildReportQueryMenu(*this), wxString::FromUTF8(ZelGetString(IDS_MENU_VQ_QUERY)));
    wxMenu* pViewMenu = BuildReportViewMenu();
    // The window's parts: rulers, the status bar and the tool bars.
    pViewMenu->AppendSeparator();
    pViewMenu->AppendCheckItem(ID_VIEW_RULERS, wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW_RULERS)));
    pViewMenu->AppendCheckItem(ID_VIEW_STATUS_BAR, wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW_STATUS_BAR)));
    if (auto* pMain = dynamic_cast<CMainFrame*>(pParent))
        pViewMenu->AppendSubMenu(pMain->ToolBars().NewBarsMenu(), wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW_TOOLBARS)));
    pBar->Insert(2, pViewMenu, wxString::FromUTF8(ZelGetString(IDS_MENU_VIEW)));
    pBar->Insert(2, BuildReportEditMenu(), wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT)));
    pBar->Insert(4, BuildSelectionMenu(), wxString::FromUTF8(ZelGetString(IDS_SELECTION_MENU)));
    pBar->Insert(4, BuildFormatViewMenu(), wxString::FromUTF8(ZelGetString(IDS_MENU_FORMAT)));
    pBar->Insert(4, BuildInsertMenu(), wxString::FromUTF8(ZelGetString(IDS_MENU_INSERT)));
    SetMenuPrompts(*pBar);
    if (auto* pMain = dynamic_cast<CMainFrame*>(pParent)) pMain->ShowRecentFilesIn(*pBar);
    SetMenuBar(pBar);
    m_pView = new ReportPageView(this, *m_pDocument, m_windows.Printers());
    m_pPlacement = std::make_unique<DesktopPlacementDialogs>(*this);
    m_pView->SetPlacementDialogs(m_pPlacement.get());
    // The view's commands go to the view; the others on to the main frame.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (m_pView == nullptr || !m_pView->RunCommand(event.GetId())) event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        bool bEnabled = false, bChecked = false;
        if (m_pView == nullptr || !m_pView->GetCommandState(event.GetId(), bEnabled, bChecked)) {
            event.Skip();
            return;
        }
        event.Enable(bEnabled);
        // Undo and Redo name the step they take back or do again.
        if (event.GetId() == ID_EDIT_UNDO_STEP || event.GetId() == ID_EDIT_REDO_STEP)
            event.SetText(wxString::FromUTF8(UndoMenuText(m_pView->UndoStack(), event.GetId() == ID_EDIT_UNDO_STEP)));
        if (event.GetId() == ID_VIEW_SCREEN_LAYOUT || event.GetId() == ID_VIEW_PAGE_LAYOUT || event.GetId() == ID_SELECT_TOOL)
            event.Check(bChecked);
    });
    // The rulers along the view, shown as the preferences say, in inches
    // unless metric units are chosen.
    m_pRulers = std::make_unique<ViewRulers>(this, m_pView, PrefGetShowRulers() != 0, PrefGetMetricUnits() == 0);
    m_pView->SetPreparedDCHook([this](const CDC& dc, POINT pageOrigin) { m_pRulers->UpdateFromDC(dc, pageOrigin); });
}

ChildFrame::~ChildFrame() {
    m_windows.Forget(this);
    // The rulers go before the view, the view before the document closes
    // its report.
    m_pRulers.reset();
    if (m_pView != nullptr) m_pView->Destroy();
    m_pView = nullptr;
    if (m_pDocument == nullptr) return;
    // Whoever refers to the document (an automation client) lets it go
    // before it closes.
    m_windows.TellClosed(*m_pDocument);
    m_pDocument->OnCloseDocument();
}

std::unique_ptr<CZelDoc> ChildFrame::ReleaseDocument() {
    m_windows.Forget(this);
    m_pRulers.reset();
    if (m_pView != nullptr) m_pView->Destroy();
    m_pView = nullptr;
    std::unique_ptr<CZelDoc> pDocument = std::move(m_pDocument);
    Destroy();
    return pDocument;
}

void ChildFrame::RefreshTitle() {
    m_title = TitleOf(*m_pDocument);
    SetTitle(wxString::FromUTF8(m_title));
}

void ChildFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto() && !m_pDocument->SaveModified(m_windows.DocumentContext())) {
        event.Veto();
        return;
    }
    event.Skip();
}
