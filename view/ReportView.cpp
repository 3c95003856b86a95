#include "NotBuilt.h"
#include "ReportView.h"

#include "AtRepFrViewPage.h"
#include "CString.h"
#include "ProcessController.h"
#include "ZelStatusBar.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "UndoStack.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <string>

namespace {

// The queries of the report's frames (the report's own query aside) whose
// automatic retrieval is off, held back while the view formats a page: their
// instances show the rows of the last run, or none. A print formats on the
// printer's context and runs them.
class HeldBackFrameQueries {
public:
    HeldBackFrameQueries(AtRepFr& report, CDC* pDC) {
        if (pDC != nullptr && pDC->IsPrinting()) return;
        const ReportQueryMediator* pReportMediator = report.FindQueryMediator();
        const AtQuery* pReportQuery = pReportMediator != nullptr ? pReportMediator->GetBoundQuery() : nullptr;
        CObList objects;
        report.CollectObjects(objects);
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
            ReportQueryMediator& own = pObject->GetOwnQueryMediator();
            AtQuery* pQuery = own.GetBoundQuery();
            if (pQuery == nullptr || pQuery == pReportQuery || pQuery->IsRunHeldBack() || own.GetRetrievalFlag())
                continue;
            pQuery->SetRunHeldBack(TRUE);
            m_held.push_back(pQuery);
        }
    }
    ~HeldBackFrameQueries() {
        for (AtQuery* pQuery : m_held) pQuery->SetRunHeldBack(FALSE);
    }
    HeldBackFrameQueries(const HeldBackFrameQueries&) = delete;
    HeldBackFrameQueries& operator=(const HeldBackFrameQueries&) = delete;

private:
    std::vector<AtQuery*> m_held;
};

}  // namespace

// The pages the table holds, by the handle the table keeps: each formatted
// through the report frame, remembered with the layout it was formatted in.
class ReportView::Formatter : public IViewPageFormatter {
public:
    explicit Formatter(AtRepFr& report) : m_report(report) {}

    void SetDC(CDC* pDC) { m_pDC = pDC; }

    int FormatFirst() override {
        HeldBackFrameQueries held(m_report, m_pDC);
        // The first page starts at the first row of the report's query.
        DWORD dwKey = 0;
        if (ReportQueryMediator* pMediator = m_report.FindQueryMediator(); pMediator != nullptr)
            pMediator->FetchFirstRow(dwKey);
        return Add(FormatReportPage(m_report, m_pDC, dwKey, FORM_PAGE_FIRST, nullptr));
    }
    int FormatNextDown(int base) override {
        HeldBackFrameQueries held(m_report, m_pDC);
        InRepFr* pBase = Page(base);
        return Add(FormatReportPage(m_report, m_pDC, pBase->GetKey(), FORM_PAGE_NEXT_DOWN, pBase));
    }
    int FormatNextAcross(int base) override {
        HeldBackFrameQueries held(m_report, m_pDC);
        InRepFr* pBase = Page(base);
        return Add(FormatReportPage(m_report, m_pDC, pBase->GetKey(), FORM_PAGE_NEXT_ACROSS, pBase));
    }
    // A page the formatter did not make ends the pages there.
    bool HasMoreDown(int page) const override {
        const InRepFr* pPage = Page(page);
        return pPage != nullptr && pPage->HasMoreDown();
    }
    bool HasMoreAcross(int page) const override {
        const InRepFr* pPage = Page(page);
        return pPage != nullptr && pPage->HasMoreAcross();
    }
    // The long steps (to the last page, to a page far down) stop when the
    // user cancels.
    bool Continue() override { return ContinueProcess() != FALSE; }

    // The page formatted again in place (the same key); the old instance
    // goes.
    void FormatAgain(int page) {
        HeldBackFrameQueries held(m_report, m_pDC);
        InRepFr* pOld = Page(page);
        std::unique_ptr<InRepFr> pNew(FormatReportPage(m_report, m_pDC, pOld->GetKey(), FORM_PAGE_SAME, pOld));
        m_pages[static_cast<size_t>(page)] = Entry{std::move(pNew), m_report.IsScreenLayout() != FALSE};
    }
    bool FormattedInScreenLayout(int page) const {
        return page >= 0 && page < static_cast<int>(m_pages.size()) && m_pages[static_cast<size_t>(page)].bScreen;
    }
    InRepFr* Page(int page) const {
        return page >= 0 && page < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(page)].pPage.get()
                                                                    : nullptr;
    }
    void Clear() { m_pages.clear(); }

private:
    struct Entry {
        std::unique_ptr<InRepFr> pPage;
        bool bScreen = false;
    };
    int Add(InRepFr* pPage) {
        m_pages.push_back(Entry{std::unique_ptr<InRepFr>(pPage), m_report.IsScreenLayout() != FALSE});
        return static_cast<int>(m_pages.size()) - 1;
    }

    AtRepFr& m_report;
    CDC* m_pDC = nullptr;
    std::vector<Entry> m_pages;
};

ReportView::ReportView(AtRepFr& report, IReportViewDocument& document, IReportViewHost& host,
                       ViewPrinterCache& printers, const ViewPrinterDefaults& defaults, CSize scrollBarSize)
    : m_report(report),
      m_document(document),
      m_host(host),
      m_defaults(defaults),
      m_pScreen(CDC::CreateScreenInformation()),
      m_pMeasure(CDC::CreateScreenInformation()),
      m_pPage(std::make_unique<AtRepFrViewPage>(report)),
      m_scroll(scrollBarSize),
      m_dc(*m_pPage, printers, defaults, m_scroll, *m_pScreen),
      m_pFormatter(std::make_unique<Formatter>(report)),
      m_pTable(std::make_unique<ViewPageTable>(*m_pFormatter, false)) {}

ReportView::~ReportView() {
    // The report outlives its view.
    if (m_report.GetView() == this) m_report.SetView(nullptr);
    DeletePages();
}

// ---- binding and layout ----

void ReportView::OnInitialUpdate() {
    m_report.SetView(this);
    ApplyPageLayoutMode();
}

void ReportView::ApplyPageLayoutMode() {
    const bool bPage = m_document.GetScreenMode() == FALSE;
    m_report.SetScreenLayout(bPage ? FALSE : TRUE);
    if (bPage != m_bPageLayout || !m_pTable) {
        // The pages of the other layout are no use: the update that follows
        // formats them anew.
        DeletePages();
        m_pTable = std::make_unique<ViewPageTable>(*m_pFormatter, bPage);
    }
    m_bPageLayout = bPage;
    m_dc.SetPageLayout(bPage);
    m_host.EnablePageButtons(bPage);
    SetClientRect(m_client, m_nVScrollWidth);
    if (bPage) m_dc.UpdatePageScrollSizes();
}

void ReportView::SwitchLayout(BOOL bScreen) {
    if ((m_document.GetScreenMode() != FALSE) == (bScreen != FALSE)) return;
    if (bScreen == FALSE && !CanChoosePageLayout()) return;
    if (m_pUndo != nullptr) m_pUndo->PushUndo(IDS_UNDO_LAYOUT_CHANGE, TRUE);
    // A report whose layout may not be edited keeps its file unchanged.
    m_document.SetModifiedFlag(m_document.IsLayoutEditAllowed());
    m_document.SetScreenReport(bScreen);
    ApplyPageLayoutMode();
    m_document.UpdateAllViews(kHintRebuild);
}

// ---- the window ----

void ReportView::SetClientRect(const CRect& client, int nVScrollWidth) {
    m_client = client;
    m_nVScrollWidth = nVScrollWidth;
    m_viewClient = m_bPageLayout ? InnerClientRect(client, nVScrollWidth) : client;
    m_dc.SetViewClient(m_viewClient);
    if (m_bPageLayout) {
        m_scroll.SetClientSize(m_viewClient.Size());
        m_placement.Place(m_viewClient, nVScrollWidth);
    }
}

bool ReportView::OnHScroll(int nCode, int nPos) { return m_bPageLayout && m_scroll.OnHScroll(nCode, nPos); }

bool ReportView::OnVScroll(int nCode, int nPos) { return m_bPageLayout && m_scroll.OnVScroll(nCode, nPos); }

// ---- the view DC ----

CDC& ReportView::GetViewDC() {
    m_dc.BeginViewDC(*m_pMeasure);
    return *m_pMeasure;
}

void ReportView::ReleaseViewDC() { m_dc.EndViewDC(); }

template <class Step>
bool ReportView::WithFormatDC(CDC* pDC, Step step) {
    if (pDC != nullptr) {
        m_pFormatter->SetDC(pDC);
        return step();
    }
    CDC& dc = GetViewDC();
    m_pFormatter->SetDC(&dc);
    bool bChanged = false;
    try {
        bChanged = step();
    } catch (...) {
        ReleaseViewDC();
        throw;
    }
    ReleaseViewDC();
    return bChanged;
}

// ---- updates ----

namespace {

// While it lives the long steps show an activity indicator, pump the
// waiting messages and may be cancelled; the controller found comes back
// however the scope ends. An update can run inside another operation's
// pumping (a page count), whose controller then stays.
class ActivityScope : public ProcessControllerScope {
public:
    ActivityScope() : ProcessControllerScope(ProcessControllerInfo(1, TRUE, TRUE, FALSE, nullptr, 0)) {}
};

void ShowFormattingPage(int nPage) {
    CString text;
    AfxFormatString1(text, IDS_VIEW_FORMATTING_PAGE_N, std::to_string(nPage).c_str());
    ShowProcessStatus(text.GetString());
}

// The re-query bit an update gives the newest undo step when it fetched
// the rows again.
constexpr DWORD kUndoRowsFetchedAgain = 1;

}  // namespace

void ReportView::OnUpdate(int nHint, const std::vector<AtRepObj*>* pChanged) {
    m_bUpdating = true;
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{m_bUpdating};
    switch (nHint) {
    case kHintObjectsChanged: {
        InRepFr* pPage = GetCurrentPageInstance();
        if (pPage == nullptr || pChanged == nullptr) break;
        std::vector<InRepObj*> instances;
        for (AtRepObj* pObject : *pChanged) pPage->CollectInstancesOf(pObject, instances);
        CDC& dc = GetViewDC();
        for (InRepObj* pInstance : instances) {
            RECT rect = pInstance->GetPageClientRect();
            dc.LPtoDP(&rect);
            m_host.InvalidateRect(CRect(rect));
        }
        ReleaseViewDC();
        break;
    }
    case kHintRebuild:
    case kHintRebuildNoServerItems:
    case kHintRebuildFromStart: {
        m_bDrawn = false;
        bool bKeepPosition = nHint != kHintRebuildFromStart;
        const bool bFetchesAgain = m_document.HasPendingQuery() != FALSE;
        // A query whose retrieval is off is not run: the pages show the
        // layout without its rows until a retrieval runs it.
        const bool bReady = MayRunReportQueries() && m_document.RunReportQueries() != FALSE;
        if (!bReady) bKeepPosition = false;
        // The rows now belong to the state after the newest undo step; the
        // state that step brings back shares the query's fetched rows, so
        // its restore must fetch them again (a step that added or removed
        // columns would otherwise show these rows in the wrong cells).
        if (bReady && bFetchesAgain && m_pUndoSteps != nullptr) m_pUndoSteps->MarkLastStep(kUndoRowsFetchedAgain);
        // Rows that must be fetched again start from the top.
        if (bKeepPosition && m_document.HasPendingQuery()) bKeepPosition = false;
        {
            ActivityScope activity;
            // Data that could not be made ready is not asked for again
            // while the pages are formatted.
            RebuildPages(!bKeepPosition, bReady, bReady);
        }
        ShowHeldBackFrames();
        m_host.InvalidateView();
        m_bDrawn = true;
        break;
    }
    case kHintResized: {
        ActivityScope activity;
        RebuildPages(false, true);
        m_host.InvalidateView();
        break;
    }
    default:  // 0 and above 5
        m_host.InvalidateView();
        m_bDrawn = true;
        break;
    }
}

void ReportView::RebuildPages(bool bFromStart, bool bRetrievePending, bool bMeasureAgain) {
    // Page layout formats at 100 percent; the zoom only scales the drawing.
    const ReportZoom zoom = m_pPage->GetZoom();
    if (m_bPageLayout) m_pPage->SetZoom(ReportZoom{kZoomPercent, 100});
    CDC& dc = GetViewDC();
    if (m_bPageLayout) m_pPage->SetZoom(zoom);
    try {
        dc.SetWindowOrg(0, 0);
        m_pFormatter->SetDC(&dc);
        if (bRetrievePending) PrepareObjectsForFormat();
        MeasureContentSizes(dc, bMeasureAgain);
        if (m_bPageLayout) {
            ReformatPages(bFromStart);
        } else {
            RefreshCurrentPage(bFromStart);
        }
    } catch (...) {
        ReleaseViewDC();
        throw;
    }
    ReleaseViewDC();
}

// Sizes that follow the content (a new list column, say) are measured over
// the first rows before the pages are laid out; left unmeasured, a list
// column would be as wide as its title and cut its values.
void ReportView::MeasureContentSizes(CDC& dc, bool bMeasureAgain) {
    CObList objects;
    m_report.CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        if (bMeasureAgain) pObject->ResetAutoSize();
        if (pObject->NeedsAutoSize()) pObject->ComputeAutoSize(&dc, nullptr);
    }
}

bool ReportView::MayRunReportQueries() const {
    const ReportQueryMediator* pMediator = m_report.FindQueryMediator();
    return pMediator == nullptr || pMediator->GetRetrievalFlag() || !m_document.HasPendingQuery();
}

void ReportView::ShowHeldBackFrames() {
    const ReportQueryMediator* pReportMediator = m_report.FindQueryMediator();
    const AtQuery* pReportQuery = pReportMediator != nullptr ? pReportMediator->GetBoundQuery() : nullptr;
    CString name;
    bool bFound = false;
    CObList objects;
    m_report.CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr && !bFound;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        ReportQueryMediator& own = pObject->GetOwnQueryMediator();
        const AtQuery* pQuery = own.GetBoundQuery();
        if (pQuery == nullptr || pQuery == pReportQuery || own.GetRetrievalFlag() || !own.NeedsRun()) continue;
        bFound = true;
        name = pObject->GetObjectName();
        if (name.IsEmpty()) name = ZelGetString(IDS_VIEW_UNNAMED_FRAME);
    }
    IZelStatusBar* pBar = ZelGetStatusBar();
    if (pBar == nullptr) return;
    if (bFound) {
        CString text;
        AfxFormatString1(text, IDS_VIEW_FRAME_NOT_RETRIEVED, name.GetString());
        pBar->ShowMessage(text.GetString(), 0);
    } else if (m_bHeldBackShown) {
        pBar->ShowMessage("", 0);
    }
    m_bHeldBackShown = bFound;
}

void ReportView::PrepareObjectsForFormat() {
    // Frames whose data is still pending get it before anything is
    // measured.
    if (m_document.HasPendingQuery()) m_document.RunReportQueries();
}

void ReportView::ReformatPages(bool bFromStart) {
    ShowFormattingPage(1);
    const int nRow = m_pTable->Row();
    const int nPanel = m_pTable->Panel();
    DeletePages();
    m_pTable->FormatFirstPage();
    if (bFromStart) return;
    // Formatted again down to the page shown before, which stays shown
    // (the last page when the report became shorter, the page reached when
    // the user cancelled).
    for (int i = 0; i < nRow; ++i) {
        ShowFormattingPage(i + 2);
        if (!m_pTable->NextPage() || !ContinueProcess()) break;
    }
    while (m_pTable->Panel() < nPanel && m_pTable->NextPanel()) {
    }
}

void ReportView::RefreshCurrentPage(bool bFromStart) {
    ShowProcessStatusId(IDS_VIEW_FORMATTING_PAGE);
    const int current = m_pTable->Current();
    if (!bFromStart && current >= 0 && m_pFormatter->Page(current) != nullptr &&
        m_pFormatter->FormattedInScreenLayout(current)) {
        // The page shown, formatted in place for the new window size.
        if (m_pagesChangingHook) m_pagesChangingHook();
        m_pFormatter->FormatAgain(current);
        return;
    }
    DeletePages();
    m_pTable->FormatFirstPage();
}

// ---- pages ----

bool ReportView::PreviousPage() { return m_pTable->PreviousPage(); }

bool ReportView::NextPage(CDC* pDC) {
    return WithFormatDC(pDC, [&] { return m_pTable->NextPage(); });
}

bool ReportView::NextPanel(CDC* pDC) {
    return WithFormatDC(pDC, [&] { return m_pTable->NextPanel(); });
}

bool ReportView::PreviousPanel() { return m_pTable->PreviousPanel(); }

bool ReportView::FirstPage() { return m_pTable->GoToPage(0); }

bool ReportView::LastPage() {
    return WithFormatDC(nullptr, [&] { return m_pTable->LastPage(); });
}

bool ReportView::GoToPage(int nRow) {
    return WithFormatDC(nullptr, [&] { return m_pTable->GoToPage(nRow); });
}

InRepFr* ReportView::GetCurrentPageInstance() const {
    return m_pTable ? m_pFormatter->Page(m_pTable->Current()) : nullptr;
}

InRepFr* ReportView::GetPageInstanceAt(int nRow, int nPanel) const {
    return m_pTable ? m_pFormatter->Page(m_pTable->At(nRow, nPanel)) : nullptr;
}

void ReportView::DeletePages() {
    if (m_pagesChangingHook) m_pagesChangingHook();
    if (m_pTable) m_pTable->DeletePages();
    m_pFormatter->Clear();
}

// ---- zoom ----

ReportZoom ReportView::GetZoom() const { return m_pPage->GetZoom(); }

void ReportView::SetZoom(ReportZoom zoom) {
    m_pPage->SetZoom(zoom);
    if (m_bPageLayout) {
        ScrollToTopAndInvalidate();
    } else {
        UpdateAllViewsRelayout();
    }
}

void ReportView::ScrollToTopAndInvalidate() {
    m_scroll.ScrollToDevicePosition(CPoint(0, 0));
    m_scroll.TakeScrolled();
    m_host.InvalidateView();
}

// ---- auto-scrolling ----

BOOL ReportView::GetAutoScrollCode(CPoint pt, const CRect& view, const ScreenExtent& screen, WORD* pCode) const {
    if (m_document.GetScreenMode()) return FALSE;
    const int nMode = m_pPage->GetZoom().mode;
    int h = kNoScroll, v = kNoScroll;
    if (nMode != kZoomFitWidth && nMode != kZoomFitPage) {
        if (pt.x < view.left || pt.x == 0) h = SB_LINEUP;
        else if (pt.x >= view.right || pt.x == screen.cxFullScreen - 1) h = SB_LINEDOWN;
    }
    if (nMode != kZoomFitPage) {
        if (pt.y < view.top || pt.y == 0) v = SB_LINEUP;
        else if (pt.y >= view.bottom || pt.y == screen.cyFullScreen + screen.cyCaption - 1) v = SB_LINEDOWN;
    }
    if (pCode != nullptr) *pCode = static_cast<WORD>(ScrollCodeWord(h, v));
    return h != kNoScroll || v != kNoScroll ? TRUE : FALSE;
}

// ---- drawing ----

void ReportView::MeasureForPaint() {
    if (m_bSuppressDraw) return;
    // A fresh state, as a paint's DC has: the measuring DC keeps the
    // origins other steps set.
    CDC& dc = *m_pMeasure;
    const int nSaved = dc.SaveDC();
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    try {
        m_dc.PrepareDC(dc, false);
        if (m_preparedDCHook) {
            const CPoint origin = m_bPageLayout ? m_dc.GetPrintOrigin(dc) : CPoint(0, 0);
            m_preparedDCHook(dc, POINT{origin.x, origin.y});
        }
    } catch (...) {
        dc.RestoreDC(nSaved);
        m_dc.EndViewDC();
        throw;
    }
    dc.RestoreDC(nSaved);
    m_dc.EndViewDC();
}

void ReportView::Draw(CDC& dc) {
    if (m_bSuppressDraw) return;
    m_dc.PrepareDC(dc, false);
    if (m_bPageLayout) {
        m_dc.DrawPageLayout(dc, [this](CDC& page) {
            DrawPage(page);
            if (m_feedbackHook) m_feedbackHook(page);
        });
    } else {
        DrawPage(dc);
        if (m_feedbackHook) m_feedbackHook(dc);
    }
    m_bDrawn = true;
}

void ReportView::DrawPage(CDC& dc) {
    if (InRepFr* pPage = GetCurrentPageInstance(); pPage != nullptr) pPage->Draw(&dc);
}

SIZE ReportView::GetClientExtent(CDC* pDC) {
    CSize size = m_viewClient.Size();
    if (pDC != nullptr) pDC->DPtoLP(&size);
    return SIZE{size.cx, size.cy};
}

// ---- placing new objects ----

BOOL ReportView::DefineFrameQuery(AtFrame* pFrame) {
    if (m_pPlacement == nullptr) ZEL_NOT_BUILT();
    return pFrame != nullptr && m_pPlacement->DefineFrameQuery(*pFrame);
}

BOOL ReportView::InsertOleObject(AtOleObject* pObject, const RECT& rect) {
    if (m_pPlacement == nullptr) ZEL_NOT_BUILT();
    return pObject != nullptr && m_pPlacement->InsertOleObject(*pObject, rect);
}

void ReportView::ActivateOleObject(AtOleObject* pObject) {
    if (m_pPlacement == nullptr) ZEL_NOT_BUILT();
    if (pObject != nullptr) m_pPlacement->ActivateOleObject(*pObject);
}

BOOL ReportView::EditNewObject(AtRepObj* pObject, int nPage) {
    if (m_pPlacement == nullptr) ZEL_NOT_BUILT();
    return pObject != nullptr && m_pPlacement->EditNewObject(*pObject, nPage);
}
