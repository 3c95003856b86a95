#include "ReportPageView.h"

#include "ViewDrillSpots.h"
#include "ViewListScrolling.h"

#include "ClipInsertCommands.h"
#include "FormatViewMenu.h"
#include "FormatCommand.h"
#include "FindCommandDialog.h"
#include "InPlaceTextEditor.h"
#include "QueryCommand.h"
#include "ReportPropertiesCommand.h"

#include "DragDropCommands.h"
#include "EditLinksCommand.h"
#include "ReportViewDragDrop.h"
#include "ReportViewMouse.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include <algorithm>

#include "Exceptions.h"
#include "ProcessController.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "QueryReferenceScope.h"
#include "app/ReportDocument.h"
#include "app/ReportStartMacro.h"
#include "app/ZelApp.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "query/mediators/ReportQueryMediator.h"
#include "services/monitor/UsageMonitor.h"
#include "AtQuery.h"
#include "WxPaintBridge.h"
#include "ZelAudit.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

// The report document as its view sees it.
class ReportPageView::Document : public IReportViewDocument {
public:
    Document(CZelDoc& document, ReportPageView& view) : m_document(document), m_view(view) {}

    BOOL GetScreenMode() const override { return m_document.GetScreenMode(); }
    void SetScreenReport(BOOL bScreen) override { m_document.SetScreenReport(bScreen); }
    BOOL RunReportQueries() override {
        AtQuery* pQuery = QueryWithColumns();
        if (pQuery == nullptr) return TRUE;
        // Nested report references resolve against this report's query.
        ReportReferenceScope scope(pQuery);
        try {
            return m_document.RunReportQueries() == 1 ? TRUE : FALSE;
        } catch (const CException& e) {
            // Told; the pages show the layout without the rows.
            ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
        }
        return FALSE;
    }
    BOOL HasPendingQuery() const override {
        const ReportQueryMediator* pMediator = m_document.GetQueryFrame();
        return QueryWithColumns() != nullptr && pMediator->NeedsRun() ? TRUE : FALSE;
    }
    BOOL IsLayoutEditAllowed() const override { return CZelDoc::IsLayoutEditAllowed(); }
    void SetModifiedFlag(BOOL bModified) override { m_document.SetModifiedFlag(bModified); }
    // A report has one view, its window's.
    void UpdateAllViews(int nHint) override { m_view.UpdateView(nHint); }

private:
    // A report whose query has no columns yet has no data to fetch.
    AtQuery* QueryWithColumns() const {
        AtQuery* pQuery = m_document.GetQuery();
        return pQuery != nullptr && !pQuery->GetColumnList().IsEmpty() ? pQuery : nullptr;
    }

    CZelDoc& m_document;
    ReportPageView& m_view;
};

// The undo stack's document: the report window's document, whose report an
// undo step replaces. The view and its input are over the report, so they
// go before the report does and are made again over the restored one.
class ReportPageView::UndoDocument : public IUndoDocument, public IReportViewUndo {
public:
    UndoDocument(CZelDoc& document, ReportPageView& view) : m_document(document), m_view(view) {}

    BOOL GetScreenMode() const override { return m_document.GetScreenMode(); }
    void SetScreenReport(BOOL bScreen) override { m_document.SetScreenReport(bScreen); }
    AtRepFr* GetReport() override { return dynamic_cast<AtRepFr*>(m_document.GetReport()); }
    void SetReport(AtRepFr* pReport) override {
        m_view.UnbindView();
        m_document.SetReport(pReport);
    }
    void SetModifiedFlag(BOOL bModified) override { m_document.SetModifiedFlag(bModified); }
    BOOL HasPathName() const override { return m_document.GetPathName().IsEmpty() ? FALSE : TRUE; }
    BOOL IsLayoutEditAllowed() const override { return CZelDoc::IsLayoutEditAllowed(); }
    void ViewsAfterRestore(bool, int) override {
        // A new view has no pages: it formats from the first.
        if (m_view.m_pView == nullptr) m_view.BindView();
        m_view.UpdateView(kHintRebuild);
    }
    void DeleteContents() override {
        m_view.UnbindView();
        m_document.DeleteContents();
        m_view.Refresh();
    }

    // IReportViewUndo
    void PushUndo(UINT nTextId, BOOL bClearRedo) override { m_view.m_undo.PushEvent(nTextId, bClearRedo); }

private:
    CZelDoc& m_document;
    ReportPageView& m_view;
};

namespace {

std::function<void()>& FirstUpdateHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetFirstUpdateHook(std::function<void()> hook) { FirstUpdateHook() = std::move(hook); }

namespace {

// The usage monitor's features of the view.
constexpr int kFeatureReportScroll = 77;
constexpr int kFeatureReportUndoRedo = 81;
constexpr int kFeatureReportView = 82;
constexpr int kFeatureWindowsMessage = 89;

ViewPrinterDefaults ApplicationPrinterDefaults() {
    ViewPrinterDefaults defaults;
    if (const CZelApp* pApp = GetZelApplication(); pApp != nullptr) {
        const AppPrinterDefaults& printer = pApp->GetPrinterDefaults();
        defaults.hasDefaultPrinter = printer.bHasPrinter;
        defaults.pixelsPerCmX = printer.nPixelsPerUnitX;
        defaults.pixelsPerCmY = printer.nPixelsPerUnitY;
        defaults.defaultPaper = CSize(printer.nWidth, printer.nLength);
    }
    return defaults;
}

}  // namespace

ReportPageView::ReportPageView(wxWindow* pParent, CZelDoc& document, ViewPrinterCache& printers)
    : wxWindow(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_document(document),
      m_printers(printers),
      m_pReport(dynamic_cast<AtRepFr*>(document.GetReport())) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (pParent != nullptr) pParent->Bind(wxEVT_ACTIVATE, &ReportPageView::OnFrameActivate, this);
    Bind(wxEVT_PAINT, &ReportPageView::OnPaint, this);
    Bind(wxEVT_SIZE, &ReportPageView::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &ReportPageView::OnKey, this);
    Bind(wxEVT_KEY_UP, &ReportPageView::OnKeyUp, this);
    Bind(wxEVT_MOUSEWHEEL, &ReportPageView::OnWheel, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        if (m_pListScrolling) m_pListScrolling->NoteClick(event.GetPosition());
        event.Skip();
    });
    m_pListScrolling = std::make_unique<ViewListScrolling>(this);
    m_pDrillSpots = std::make_unique<ViewDrillSpots>(*this);
    if (m_pReport == nullptr) return;
    m_pDocument = std::make_unique<Document>(document, *this);
    m_pUndoDocument = std::make_unique<UndoDocument>(document, *this);
    m_undo.SetDocument(m_pUndoDocument.get());
    BindView();
    // The report's start macro runs from the next idle pass, once the user
    // agrees.
    if (CZelApp* pApp = GetZelApplication(); pApp != nullptr) OfferReportStartMacro(*pApp, m_document);
    // The document updates its views once they are shown (the first page
    // is formatted then, not while the window is made).
    CallAfter([this] {
        if (m_bUpdated) return;
        // Activity with a Cancel button, pumping the toolkit's events (the
        // view's own steps keep this controller).
        ProcessControllerScope scope(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
        if (FirstUpdateHook()) FirstUpdateHook()();
        UpdateView(kHintRebuild);
    });
}

ReportPageView::~ReportPageView() {
    // The view goes before its bars and buttons (children of this window),
    // its input before the view; the undo steps before the document's
    // report.
    UnbindView();
    m_undo.Clear();
}

void ReportPageView::BindView() {
    m_pReport = dynamic_cast<AtRepFr*>(m_document.GetReport());
    if (m_pReport == nullptr) return;
    const int nWidth = ScrollBarWidth();
    m_pView = std::make_unique<ReportView>(*m_pReport, *m_pDocument, static_cast<IReportViewHost&>(*this), m_printers,
                                           ApplicationPrinterDefaults(), CSize(nWidth, nWidth));
    const wxSize client = GetClientSize();
    m_pView->SetClientRect(CRect(0, 0, client.GetWidth(), client.GetHeight()), nWidth);
    m_pView->SetUndo(m_pUndoDocument.get());
    m_pView->SetUndoSteps(&m_undo);
    m_pView->SetPlacementDialogs(m_pPlacement);
    if (m_preparedDCHook) m_pView->SetPreparedDCHook(m_preparedDCHook);
    m_pView->OnInitialUpdate();
    m_document.SetFirstView(m_pView.get(), [this](int nHint) { UpdateView(nHint); });
    m_pMouse = std::make_unique<ReportViewMouse>(*this, *m_pView, *m_pDocument, [this](const std::function<void()>& step) {
        Guarded([&] {
            step();
            return true;
        });
    });
    m_pMouse->Input().SetUndo(m_pUndoDocument.get());
    m_document.SetSelectionSource([this](std::vector<AtRepObj*>& list) {
        if (ReportViewInput* pInput = Input()) pInput->Selection().GetSelectedObjects(list);
    });
    m_pTextEditor = std::make_unique<InPlaceTextEditor>(*this);
    m_pMouse->Input().SetTextEditor(m_pTextEditor.get());
    InstallFormatViewShortcuts(*this);
    // The selection, the tracker and a drag's band over the page.
    m_pDragDrop = std::make_unique<ReportViewDragDrop>(*this, m_pMouse->Input());
    // The scrolled lists hold on to the page's list instances: they let
    // go before the instances go.
    m_pView->SetPagesChangingHook([this] { m_pListScrolling->Drop(); });
    m_pView->SetFeedbackHook([this](CDC& dc) {
        m_pMouse->Input().DrawFeedback(dc);
        if (m_pDragDrop) m_pDragDrop->Core().DrawFeedback(dc);
    });
}

int ReportPageView::ReplaceReport(const std::function<int()>& change) {
    UnbindView();
    int nHint = 0;
    try {
        nHint = change();
    } catch (...) {
        // The window shows whatever report the document kept.
        BindView();
        UpdateView(kHintRebuild);
        throw;
    }
    BindView();
    UpdateView(nHint != 0 ? nHint : kHintRebuild);
    return nHint;
}

void ReportPageView::UnbindView() {
    if (m_pListScrolling) m_pListScrolling->Drop();
    if (m_pView) m_pView->SetPagesChangingHook(nullptr);
    m_pDragDrop.reset();
    m_pMouse.reset();
    m_pTextEditor.reset();
    if (m_document.GetFirstView() == m_pView.get()) m_document.SetFirstView(nullptr);
    m_pView.reset();
    m_pReport = nullptr;
}

int ReportPageView::ScrollBarWidth() const {
    const int nWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // Overlay scroll bars of the theme answer nothing useful.
    return nWidth >= 12 ? nWidth : 16;
}

bool ReportPageView::HasPage() const { return m_pView && m_pView->GetCurrentPageInstance() != nullptr; }

template <class Step>
bool ReportPageView::Guarded(Step step) {
    // A step that fails (its data cannot be had, or a kind of object that
    // cannot be shown yet) is told and leaves what stands; the report
    // stays open.
    try {
        return step();
    } catch (const CException& e) {
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
    } catch (const std::exception& e) {
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.what());
    }
    return false;
}

void ReportPageView::SetPreparedDCHook(std::function<void(const CDC&, POINT)> hook) {
    m_preparedDCHook = std::move(hook);
    if (m_pView) m_pView->SetPreparedDCHook(m_preparedDCHook);
}

void ReportPageView::UpdateView(int nHint) {
    if (!m_pView) return;
    m_bUpdated = true;
    m_bDrawFailed = false;
    Guarded([&] {
        m_pView->OnUpdate(nHint);
        return true;
    });
    // The update's own invalidation may have been painted while it was
    // still under way (the toolkit's events are pumped while pages are
    // formatted, to the end of the update): the window was left blank
    // until something else made it paint.
    if (m_bPaintedWhileUpdating) {
        m_bPaintedWhileUpdating = false;
        Refresh();
    }
    FollowView();
    // What waited for the update runs from the queue, off this update's
    // stack (an update within another one's pumped events leaves them to
    // the outer one).
    if (!IsUpdating()) {
        std::vector<std::function<void()>> steps = std::move(m_afterUpdate);
        m_afterUpdate.clear();
        for (auto& step : steps) CallAfter([this, step = std::move(step)]() mutable { WhenNotUpdating(std::move(step)); });
    }
}

bool ReportPageView::IsUpdating() const { return m_pView && m_pView->IsUpdating(); }

void ReportPageView::WhenNotUpdating(std::function<void()> step) {
    if (IsUpdating()) {
        m_afterUpdate.push_back(std::move(step));
        return;
    }
    step();
}

bool ReportPageView::RunPageButton(int nId) {
    FeatureScope feature(kFeatureReportScroll);
    bool bChanged = false;
    if (m_pView) {
        bChanged = Guarded([&] {
            switch (nId) {
            case ID_VIEW_PREVIOUS_PAGE: return m_pView->PreviousPage();
            case ID_VIEW_NEXT_PAGE: return m_pView->NextPage();
            case ID_VIEW_PREVIOUS_PANEL: return m_pView->PreviousPanel();
            case ID_VIEW_NEXT_PANEL: return m_pView->NextPanel();
            default: return false;
            }
        });
    }
    if (bChanged) {
        FollowView();
        Refresh();
        wxWindow::Update();
    }
    SetFocus();
    return bChanged;
}

void ReportPageView::ZoomTo(int nPercent) {
    if (!m_pView) return;
    Guarded([&] {
        m_pView->SetZoom(ReportZoom{kZoomPercent, nPercent});
        return true;
    });
    FollowView();
}

// ---- the View menu ----

wxMenu* BuildReportViewMenu() {
    auto* pMenu = new wxMenu;
    auto text = [](UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); };
    pMenu->AppendCheckItem(ID_VIEW_SCREEN_LAYOUT, text(IDS_MENU_VIEW_SCREEN_LAYOUT));
    pMenu->AppendCheckItem(ID_VIEW_PAGE_LAYOUT, text(IDS_MENU_VIEW_PAGE_LAYOUT));
    pMenu->AppendSeparator();
    pMenu->Append(ID_VIEW_FIRST_PAGE, text(IDS_MENU_VIEW_FIRST_PAGE));
    pMenu->Append(ID_VIEW_PREVIOUS_PAGE_COMMAND, text(IDS_MENU_VIEW_PREVIOUS_PAGE));
    pMenu->Append(ID_VIEW_NEXT_PAGE_COMMAND, text(IDS_MENU_VIEW_NEXT_PAGE));
    pMenu->Append(ID_VIEW_LAST_PAGE, text(IDS_MENU_VIEW_LAST_PAGE));
    pMenu->AppendSeparator();
    pMenu->Append(ID_VIEW_ZOOM_IN, text(IDS_MENU_VIEW_ZOOM_IN));
    pMenu->Append(ID_VIEW_ZOOM_OUT, text(IDS_MENU_VIEW_ZOOM_OUT));
    pMenu->Append(ID_VIEW_ZOOM_100, text(IDS_MENU_VIEW_ZOOM_100));
    return pMenu;
}

wxMenu* BuildReportEditMenu() {
    auto* pMenu = new wxMenu;
    pMenu->Append(ID_EDIT_UNDO_STEP, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_UNDO)));
    pMenu->Append(ID_EDIT_REDO_STEP, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_REDO)));
    pMenu->AppendSeparator();
    pMenu->Append(ID_QUERY_EDIT, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_QUERY)));
    pMenu->Append(ID_OBJECT_PROPERTIES, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_OBJECT_PROPERTIES)));
    pMenu->Append(ID_FORMAT_OBJECTS, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_FORMAT)));
    pMenu->Append(ID_REPORT_PROPERTIES, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_REPORT_PROPERTIES)));
    AppendClipboardMenuItems(pMenu);
    AppendDragDropMenuItems(pMenu);
    AppendEditLinksMenuItem(pMenu);
    return pMenu;
}

bool ReportPageView::GetCommandState(int nId, bool& rbEnabled, bool& rbChecked) const {
    const bool bView = m_pView != nullptr;
    const bool bPage = bView && m_pView->IsPageLayout();
    rbChecked = false;
    switch (nId) {
    case ID_EDIT_UNDO_STEP:
        rbEnabled = m_undo.CanUndo() && CZelDoc::IsLayoutEditAllowed();
        return true;
    case ID_EDIT_REDO_STEP:
        rbEnabled = m_undo.CanRedo() && CZelDoc::IsLayoutEditAllowed();
        return true;
    case ID_VIEW_SCREEN_LAYOUT:
        rbEnabled = bView;
        rbChecked = bView && !bPage;
        return true;
    case ID_VIEW_PAGE_LAYOUT:
        // Page layout needs a default printer.
        rbEnabled = bView && m_pView->CanChoosePageLayout();
        rbChecked = bPage;
        return true;
    case ID_VIEW_FIRST_PAGE:
    case ID_VIEW_PREVIOUS_PAGE_COMMAND:
        rbEnabled = bView && m_pView->GetPageRow() > 0;
        return true;
    case ID_VIEW_NEXT_PAGE_COMMAND:
    case ID_VIEW_LAST_PAGE:
        rbEnabled = HasPage() && m_pView->GetCurrentPageInstance()->HasMoreDown() != FALSE;
        // A row formatted already below the one shown.
        if (bView && m_pView->GetPageRow() + 1 < m_pView->GetPageRowCount()) rbEnabled = true;
        return true;
    case ID_VIEW_ZOOM_IN:
        rbEnabled = bView && m_pView->GetZoom().percent < 200;
        return true;
    case ID_VIEW_ZOOM_OUT:
        rbEnabled = bView && m_pView->GetZoom().percent > 20;
        return true;
    case ID_SELECT_TOOL: {
        ReportViewInput* pInput = const_cast<ReportPageView*>(this)->Input();
        rbEnabled = pInput != nullptr && pInput->IsSelectToolEnabled();
        rbChecked = pInput != nullptr && pInput->IsSelectToolChecked();
        return true;
    }
    case ID_VIEW_ZOOM_100:
        // Only a view at another size has an actual size to go back to.
        rbEnabled = bView && !(m_pView->GetZoom().percent == 100 &&
                               (m_pView->GetZoom().mode == 0 || m_pView->GetZoom().mode == kZoomPercent));
        return true;
    default: return false;
    }
}

bool ReportPageView::RunCommand(int nId) {
    bool bEnabled = false, bChecked = false;
    if (!GetCommandState(nId, bEnabled, bChecked)) return false;
    if (!bEnabled) return true;
    auto step = [&](bool bLast) {
        FeatureScope feature(kFeatureReportScroll);
        if (Guarded([&] { return bLast ? m_pView->LastPage() : m_pView->FirstPage(); })) {
            FollowView();
            Refresh();
        }
    };
    switch (nId) {
    case ID_EDIT_UNDO_STEP:
    case ID_EDIT_REDO_STEP: {
        FeatureScope feature(kFeatureReportUndoRedo);
        Guarded([&] {
            if (nId == ID_EDIT_UNDO_STEP) m_undo.UndoLastStep();
            else m_undo.RedoLastStep();
            return true;
        });
        Refresh();
        return true;
    }
    case ID_VIEW_SCREEN_LAYOUT:
    case ID_VIEW_PAGE_LAYOUT: {
        FeatureScope feature(kFeatureReportView);
        Guarded([&] {
            nId == ID_VIEW_PAGE_LAYOUT ? m_pView->OnPageLayout() : m_pView->OnScreenLayout();
            return true;
        });
        PlaceParts();
        Refresh();
        break;
    }
    case ID_VIEW_FIRST_PAGE: step(false); break;
    case ID_VIEW_LAST_PAGE: step(true); break;
    case ID_VIEW_PREVIOUS_PAGE_COMMAND: RunPageButton(ID_VIEW_PREVIOUS_PAGE); break;
    case ID_VIEW_NEXT_PAGE_COMMAND: RunPageButton(ID_VIEW_NEXT_PAGE); break;
    case ID_VIEW_ZOOM_IN: ZoomTo(m_pView->GetZoom().percent + 10); break;
    case ID_VIEW_ZOOM_OUT: ZoomTo(m_pView->GetZoom().percent - 10); break;
    case ID_VIEW_ZOOM_100: ZoomTo(100); break;
    case ID_SELECT_TOOL:
        if (ReportViewInput* pInput = Input()) pInput->OnSelectTool();
        break;
    default: break;
    }
    return true;
}

// ---- IReportViewHost ----

void ReportPageView::InvalidateView() {
    Refresh();
    FollowViewLater();
}

void ReportPageView::InvalidateRect(const CRect& rect) {
    const wxRect area(rect.left, rect.top, rect.Width(), rect.Height());
    RefreshRect(area);
}

void ReportPageView::EnablePageButtons(bool bOn) {
    if (!bOn) {
        for (TavBitmapButton*& pButton : m_buttons) {
            if (pButton != nullptr) pButton->Destroy();
            pButton = nullptr;
        }
        if (m_pHBar != nullptr) m_pHBar->Destroy();
        if (m_pVBar != nullptr) m_pVBar->Destroy();
        m_pHBar = m_pVBar = nullptr;
        return;
    }
    if (m_pHBar != nullptr) return;  // already on
    // Placed by the next layout; hidden until then.
    m_pHBar = new wxScrollBar(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxSB_HORIZONTAL);
    m_pVBar = new wxScrollBar(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxSB_VERTICAL);
    m_pHBar->Hide();
    m_pVBar->Hide();
    // Measured once: what the toolkit asks of a bar does not change while
    // it lives.
    m_barLeast = {m_pHBar->GetBestSize(), m_pVBar->GetBestSize()};
    for (wxScrollBar* pBar : {m_pHBar, m_pVBar}) {
        // A bar is enabled as the view's scrolling says, not as a command
        // of its window's id would be: its update-UI event ends here, short
        // of the frames' command handlers.
        pBar->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
        for (const auto type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP,
                                wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBRELEASE})
            pBar->Bind(type, &ReportPageView::OnScroll, this);
    }
    // The page buttons at the bars' ends: an arrow the way each steps, sunk
    // while pressed; a release over the button runs its step. They have no
    // face of their own for the focus or for being disabled.
    struct PageButtonFace {
        int nId;
        ButtonGlyph glyph;
        wxSize size;
    };
    const PageButtonFace faces[4] = {{ID_VIEW_PREVIOUS_PAGE, ButtonGlyph::ArrowUp, wxSize(16, 17)},
                                     {ID_VIEW_NEXT_PAGE, ButtonGlyph::ArrowDown, wxSize(16, 17)},
                                     {ID_VIEW_PREVIOUS_PANEL, ButtonGlyph::ArrowLeft, wxSize(17, 16)},
                                     {ID_VIEW_NEXT_PANEL, ButtonGlyph::ArrowRight, wxSize(17, 16)}};
    ButtonCells cells;
    cells.up = 0;
    cells.down = 1;
    cells.focus = cells.disabled = -1;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* pButton = new TavBitmapButton(this, faces[i].nId);
        pButton->LoadBitmaps(ZelPushStrip(faces[i].glyph, faces[i].size.x, faces[i].size.y), faces[i].size.x, cells);
        pButton->SizeToContent();
        pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { RunPageButton(event.GetId()); });
        m_buttons[i] = pButton;
    }
}

// ---- the window ----

void ReportPageView::OnFrameActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive()) return;
    const CString name = m_document.GetPathName().IsEmpty() ? m_document.GetTitle() : m_document.GetPathName();
    const char* lpszType = m_document.IsTemplate() ? "Template" : m_document.IsSnapshot() ? "SnapShot" : "Report";
    WriteAuditEvent(AUDIT_REPORT_ACTIVATE,
                    {{AUDIT_ATTR_REPORT_NAME, std::string(name.GetString())}, {AUDIT_ATTR_REPORT_TYPE, lpszType}},
                    ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 0, 1);
}

void ReportPageView::PlaceParts() {
    if (!m_pView) return;
    const wxSize client = GetClientSize();
    m_pView->SetClientRect(CRect(0, 0, client.GetWidth(), client.GetHeight()), ScrollBarWidth());
    FollowView();
}

void ReportPageView::FollowView() {
    if (!m_pView || m_pView->IsUpdating()) return;
    // A page that failed to draw is not tried again before the next update.
    if (!m_bDrawFailed) {
        m_bDrawFailed = !Guarded([&] {
            m_pView->MeasureForPaint();
            // The lists of a page shown for the first time take their
            // windows of bands before they are drawn: a page drawn before
            // that is drawn again.
            const bool bAttached = m_pListScrolling->Attach(*m_pView);
            m_pListScrolling->SizeSelectionZones(*m_pView);
            if (bAttached) Refresh();
            return true;
        });
    }
    SyncBars();
}

void ReportPageView::FollowViewLater() {
    if (m_bFollowQueued) return;
    m_bFollowQueued = true;
    CallAfter([this] {
        m_bFollowQueued = false;
        FollowView();
    });
}

void ReportPageView::SyncBars() {
    if (!m_pView || m_pHBar == nullptr) return;
    const ViewScrollModel& scroll = m_pView->Scroll();
    const PageLayoutPlacement& place = m_pView->Placement();
    auto apply = [](wxScrollBar& bar, const wxSize& least, const ScrollBarState& state, bool bNeeded, int nPage,
                    const CRect& rect) {
        // A window too small for the toolkit's bar (across or along it)
        // hides it.
        const bool bRoom = rect.Width() >= least.GetWidth() && rect.Height() >= least.GetHeight();
        if (bar.IsShown() != bRoom) bar.Show(bRoom);
        if (!bRoom) return;
        const wxRect target(rect.left, rect.top, rect.Width(), rect.Height());
        if (bar.GetRect() != target) bar.SetSize(target);
        // Positions 0 ... max, as the view keeps them; a bar not needed
        // has the one position, and is disabled.
        nPage = std::max(nPage, 1);
        const int nPos = bNeeded ? state.pos : 0;
        const int nThumb = bNeeded ? nPage : 1;
        const int nRange = bNeeded ? state.max + nPage : 1;
        const int nStep = bNeeded ? nPage : 1;
        if (bar.GetThumbPosition() != nPos || bar.GetThumbSize() != nThumb || bar.GetRange() != nRange ||
            bar.GetPageSize() != nStep)
            bar.SetScrollbar(nPos, nThumb, nRange, nStep);
        const bool bEnabled = state.enabled && bNeeded;
        if (bar.IsThisEnabled() != bEnabled) bar.Enable(bEnabled);
    };
    apply(*m_pHBar, m_barLeast[0], scroll.Horizontal(), scroll.HorizontalNeeded(), scroll.PageStep().cx,
          place.Bars().horizontal);
    apply(*m_pVBar, m_barLeast[1], scroll.Vertical(), scroll.VerticalNeeded(), scroll.PageStep().cy,
          place.Bars().vertical);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const CRect& rect = place.Buttons()[i];
        const wxRect target(rect.left, rect.top, rect.Width(), rect.Height());
        if (m_buttons[i] != nullptr && m_buttons[i]->GetRect() != target) m_buttons[i]->SetSize(target);
    }
}

void ReportPageView::OnSize(wxSizeEvent& event) {
    FeatureScope feature(kFeatureWindowsMessage);
    event.Skip();
    PlaceParts();
    // Screen layout formats the page shown again for the new size, once the
    // toolkit has laid the whole window out: the formatting shows its
    // activity in the status bar, which paints at once, and laying the
    // window out from inside this pass would give a bar just shown, not yet
    // placed, the size of nothing.
    if (m_pView && !m_pView->IsPageLayout() && m_bUpdated && HasPage() && !m_bResizeFormatPending) {
        m_bResizeFormatPending = true;
        // From the queue, and never inside another update of the view.
        CallAfter([this] {
            WhenNotUpdating([this] {
                m_bResizeFormatPending = false;
                if (m_pView && !m_pView->IsPageLayout() && m_bUpdated && HasPage()) UpdateView(kHintResized);
            });
        });
    }
    Refresh();
}

void ReportPageView::OnPaint(wxPaintEvent&) {
    FeatureScope feature(kFeatureWindowsMessage);
    wxPaintDC paint(this);
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
    if (!pDC) return;
    const wxSize client = GetClientSize();
    // The window's own background; page layout paints its workspace over it.
    pDC->FillRect(RECT{0, 0, client.GetWidth(), client.GetHeight()}, CBrush(RGB(255, 255, 255)));
    // An update formatting the pages (its messages pumped) paints again when
    // it is done (UpdateView).
    if (m_pView && m_pView->IsUpdating()) m_bPaintedWhileUpdating = true;
    if (!m_pView || m_pView->IsUpdating() || m_bDrawFailed) return;
    // A page that cannot be drawn is told once, not at every paint; the
    // next update tries again. The paint only draws: the bars, the rulers
    // and the lists' windows followed the view before (FollowView).
    m_bDrawFailed = !Guarded([&] {
        m_pView->Draw(*pDC);
        return true;
    });
}

void ReportPageView::OnScroll(wxScrollEvent& event) {
    FeatureScope feature(kFeatureWindowsMessage);
    if (!m_pView) return;
    const bool bHorizontal = event.GetEventObject() == m_pHBar;
    int nCode = SB_ENDSCROLL;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP) nCode = SB_LINEUP;
    else if (type == wxEVT_SCROLL_LINEDOWN) nCode = SB_LINEDOWN;
    else if (type == wxEVT_SCROLL_PAGEUP) nCode = SB_PAGEUP;
    else if (type == wxEVT_SCROLL_PAGEDOWN) nCode = SB_PAGEDOWN;
    else if (type == wxEVT_SCROLL_TOP) nCode = SB_TOP;
    else if (type == wxEVT_SCROLL_BOTTOM) nCode = SB_BOTTOM;
    else if (type == wxEVT_SCROLL_THUMBRELEASE) nCode = SB_THUMBPOSITION;  // the page moves when the thumb is let go
    const bool bMoved = bHorizontal ? m_pView->OnHScroll(nCode, event.GetPosition())
                                    : m_pView->OnVScroll(nCode, event.GetPosition());
    m_pView->Scroll().TakeScrolled();
    FollowView();
    if (bMoved) Refresh();
    SetFocus();
}

void ReportPageView::OnKey(wxKeyEvent& event) {
    FeatureScope feature(kFeatureWindowsMessage);
    if (!m_pView) {
        event.Skip();
        return;
    }
    const bool bCtrl = event.ControlDown();
    // In screen layout the keys scroll the list that was clicked last (or
    // the page's first scrolling list).
    if (!m_pView->IsPageLayout() && !bCtrl && m_pListScrolling->Count() > 0) {
        int nCode = -1;
        bool bVertical = true;
        switch (event.GetKeyCode()) {
        case WXK_DOWN: nCode = SB_LINEDOWN; break;
        case WXK_UP: nCode = SB_LINEUP; break;
        case WXK_PAGEDOWN: nCode = SB_PAGEDOWN; break;
        case WXK_PAGEUP: nCode = SB_PAGEUP; break;
        case WXK_HOME: nCode = SB_TOP; break;
        case WXK_END: nCode = SB_BOTTOM; break;
        case WXK_RIGHT: nCode = SB_LINEDOWN; bVertical = false; break;
        case WXK_LEFT: nCode = SB_LINEUP; bVertical = false; break;
        default: break;
        }
        if (nCode >= 0) {
            Guarded([&] { return m_pListScrolling->ScrollActiveList(*m_pView, bVertical, nCode); });
            return;
        }
    }
    auto scroll = [&](bool bHorizontal, int nCode) {
        const bool bMoved = bHorizontal ? m_pView->OnHScroll(nCode, 0) : m_pView->OnVScroll(nCode, 0);
        m_pView->Scroll().TakeScrolled();
        FollowView();
        if (bMoved) Refresh();
    };
    switch (event.GetKeyCode()) {
    case WXK_PAGEDOWN: bCtrl ? (void)RunCommand(ID_VIEW_NEXT_PAGE_COMMAND) : scroll(false, SB_PAGEDOWN); break;
    case WXK_PAGEUP: bCtrl ? (void)RunCommand(ID_VIEW_PREVIOUS_PAGE_COMMAND) : scroll(false, SB_PAGEUP); break;
    case WXK_HOME: bCtrl ? (void)RunCommand(ID_VIEW_FIRST_PAGE) : scroll(false, SB_TOP); break;
    case WXK_END: bCtrl ? (void)RunCommand(ID_VIEW_LAST_PAGE) : scroll(false, SB_BOTTOM); break;
    case WXK_DOWN: scroll(false, SB_LINEDOWN); break;
    case WXK_UP: scroll(false, SB_LINEUP); break;
    case WXK_RIGHT: bCtrl ? (void)RunPageButton(ID_VIEW_NEXT_PANEL) : scroll(true, SB_LINEDOWN); break;
    case WXK_LEFT: bCtrl ? (void)RunPageButton(ID_VIEW_PREVIOUS_PANEL) : scroll(true, SB_LINEUP); break;
    case '+':
    case '=':
    case WXK_NUMPAD_ADD: bCtrl ? (void)RunCommand(ID_VIEW_ZOOM_IN) : event.Skip(); break;
    case '-':
    case WXK_NUMPAD_SUBTRACT: bCtrl ? (void)RunCommand(ID_VIEW_ZOOM_OUT) : event.Skip(); break;
    case '0': bCtrl ? (void)RunCommand(ID_VIEW_ZOOM_100) : event.Skip(); break;
    // A resize or a band in progress is abandoned.
    case WXK_ESCAPE: Guarded([&] { m_pMouse->Input().OnKeyDown(kVkEscape, bCtrl); return true; }); break;
    case WXK_F3: Guarded([&] { return FindAgainFromKey(*this); }); break;
    case WXK_CONTROL: m_pMouse->Input().OnKeyDown(kVkControl, true); break;
    default: event.Skip(); break;
    }
}

void ReportPageView::OnKeyUp(wxKeyEvent& event) {
    if (m_pMouse && event.GetKeyCode() == WXK_CONTROL) m_pMouse->Input().OnKeyUp(kVkControl);
    event.Skip();
}

ReportViewInput* ReportPageView::Input() { return m_pMouse ? &m_pMouse->Input() : nullptr; }

UINT ReportPageView::ShownCursorId() const { return m_pMouse != nullptr ? m_pMouse->CursorId() : kCursorArrow; }

std::optional<ViewCommandTarget> ReportPageView::CommandTarget(bool bCtrlDown) {
    ReportViewInput* pInput = Input();
    if (!m_pView || pInput == nullptr) return std::nullopt;
    return ViewCommandTarget(*m_pView, pInput->Selection(), m_undo, *m_pDocument, bCtrlDown);
}

void ReportPageView::OnWheel(wxMouseEvent& event) {
    FeatureScope feature(kFeatureWindowsMessage);
    if (!m_pView || event.GetWheelDelta() == 0) return;
    const int nLines = std::abs(event.GetWheelRotation()) / event.GetWheelDelta() * std::max(event.GetLinesPerAction(), 1);
    const bool bHorizontal = event.ShiftDown() || event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    const int nCode = event.GetWheelRotation() > 0 ? SB_LINEUP : SB_LINEDOWN;
    // Over a list that scrolls itself, the list moves.
    if (!m_pView->IsPageLayout() && m_pListScrolling->Count() > 0) {
        bool bOverList = false;
        for (size_t n = 0; n < m_pListScrolling->Count(); ++n)
            bOverList = bOverList || m_pListScrolling->ListRect(n).Contains(event.GetPosition());
        if (bOverList) {
            Guarded([&] { return m_pListScrolling->ScrollListAt(*m_pView, event.GetPosition(), !bHorizontal, nCode, nLines); });
            return;
        }
    }
    bool bMoved = false;
    for (int i = 0; i < nLines; ++i)
        bMoved = (bHorizontal ? m_pView->OnHScroll(nCode, 0) : m_pView->OnVScroll(nCode, 0)) || bMoved;
    m_pView->Scroll().TakeScrolled();
    FollowView();
    if (bMoved) Refresh();
}

void ReportPageView::SetPlacementDialogs(IPlacementDialogs* pDialogs) {
    m_pPlacement = pDialogs;
    if (m_pView) m_pView->SetPlacementDialogs(pDialogs);
}
