#include "XlsxPublisher.h"

#include "PublishFailure.h"
#include "PublishRun.h"
#include "PublishTarget.h"
#include "SpreadsheetListRows.h"

#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/PageLayout.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportFetchFailure.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Data source kind of a report whose data come from a snapshot.
constexpr int kSnapshotData = 1;

CString NotWritten(const std::string& path, const std::string& reason = std::string()) {
    return PublishNotWritten(IDS_XLSX_NOT_WRITTEN, path, reason);
}

// The report's full-width flag set for as long as the scope lasts.
class FullWidthScope {
public:
    explicit FullWidthScope(AtRepFr& report) : m_report(report), m_bSaved(report.IsFullWidth()) {
        report.SetFullWidth(TRUE);
    }
    ~FullWidthScope() { m_report.SetFullWidth(m_bSaved); }
    FullWidthScope(const FullWidthScope&) = delete;
    FullWidthScope& operator=(const FullWidthScope&) = delete;

private:
    AtRepFr& m_report;
    BOOL m_bSaved;
};

// The report's pages read for their cells' values alone for as long as the
// scope lasts: the visitor takes a value cell's value from its column, so
// its text is not made.
class CellValuesScope {
public:
    explicit CellValuesScope(AtRepFr& report) : m_report(report) { report.SetCellValuesOnly(TRUE); }
    ~CellValuesScope() { m_report.SetCellValuesOnly(FALSE); }
    CellValuesScope(const CellValuesScope&) = delete;
    CellValuesScope& operator=(const CellValuesScope&) = delete;

private:
    AtRepFr& m_report;
};

// The first page of the report, formatted from its first row.
std::unique_ptr<InRepFr> FormatFirstPage(AtRepFr& report, CDC* pDC) {
    DWORD dwKey = 0;
    if (ReportQueryMediator* pQuery = report.GetQueryMediator()) pQuery->FetchFirstRow(dwKey);
    return std::unique_ptr<InRepFr>(FormatReportPage(report, pDC, dwKey, FORM_PAGE_FIRST, nullptr));
}

// The page row is this one page (no panels across), and more pages follow
// below it: what they hold continues its list.
bool ContinuesOnlyDown(InRepFr& page) {
    WORD wDown = 0;
    WORD wAcross = 0;
    page.GetPageNumbers(wDown, wAcross);
    return wAcross == 0 && !page.HasMoreAcross() && page.HasMoreDown();
}

}  // namespace

// ---------------------------------------------------------------- AtListFrObj

AtListFrObj::AtListFrObj(AtListFr& frame)
    : m_pFrame(&frame),
      m_nWidth(frame.GetWidth()),
      m_nHeight(frame.GetHeight()),
      m_nHorizontalMode(frame.GetHorizontalMode()),
      m_nVerticalMode(frame.GetVerticalMode()) {}

void AtListFrObj::Restore() const {
    if (m_pFrame == nullptr) return;
    // The modes first (setting one clears its size), then the sizes raw:
    // SetSize would leave both modes fixed.
    if (m_pFrame->GetHorizontalMode() != m_nHorizontalMode) m_pFrame->SetHorizontalMode(m_nHorizontalMode);
    if (m_pFrame->GetVerticalMode() != m_nVerticalMode) m_pFrame->SetVerticalMode(m_nVerticalMode);
    m_pFrame->SetWidthOnly(m_nWidth);
    m_pFrame->SetHeightOnly(m_nHeight);
}

// ---------------------------------------------------------------- XlsxPublisher

XlsxPublisher::~XlsxPublisher() { RestoreListFrames(); }

BOOL XlsxPublisher::Reset() {
    m_wFirstPage = 0;
    m_wLastPage = kLastPossiblePage;
    return TRUE;
}

void XlsxPublisher::RestoreListFrames() {
    for (const AtListFrObj& saved : m_saved) saved.Restore();
    m_saved.clear();
}

void XlsxPublisher::WidenListFrame(InRepObj& instance) {
    if (auto* pList = dynamic_cast<InListFr*>(&instance)) {
        AtListFr& frame = pList->GetListFrame();
        BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
        frame.GetGridFlags(bFrame, bGroup, bColumn, bRow);
        int nWidth = bFrame ? pList->GetColumnGap() : 0;
        for (size_t n = 0; n < pList->GetBandCount(); ++n) {
            auto* pRow = dynamic_cast<RowInst*>(pList->GetBand(n));
            if (pRow == nullptr) continue;
            for (InRepObj* pCell : pRow->GetCells()) nWidth += pCell->GetWidth() + pList->GetColumnGap();
            break;  // the first row band
        }
        nWidth += 5;
        if (frame.GetWidth() < nWidth) {
            // A frame met again (a list repeated on the page) keeps the size
            // it had before the run.
            const bool bSaved = std::any_of(m_saved.begin(), m_saved.end(),
                                            [&](const AtListFrObj& s) { return s.GetListFrame() == &frame; });
            if (!bSaved) m_saved.emplace_back(frame);
            frame.SetSize(SIZE{nWidth, frame.GetHeight()});
        }
        return;
    }
    InFrame* pFrame = instance.AsFrame();
    if (pFrame == nullptr) return;
    for (int n = 0; n < pFrame->GetChildCount(); ++n)
        if (InRepObj* pChild = pFrame->GetChild(n)) WidenListFrame(*pChild);
}

void XlsxPublisher::WidenListFrames(CDC* pDC) {
    {
        FullWidthScope fullWidth(m_report);
        std::unique_ptr<InRepFr> pPage = FormatFirstPage(m_report, pDC);
        if (pPage) WidenListFrame(*pPage);
    }
    // Formatting wrote back into the layout at the full width: once more
    // at the report's own.
    FormatFirstPage(m_report, pDC);
}

bool XlsxPublisher::RenderPages(const std::string& path, const XlsxPublishOptions& options, CString& error) {
    const fs::path target(path);
    if (path.empty() || target.filename().empty()) {
        error = NotWritten(path);
        return false;
    }
    bool bDone = false;
    {
        // The view does not draw while the list frames change their sizes
        // and the pages are formatted.
        PublishRunScope run(m_document, true);
        bDone = RenderInPageLayout(target, options, error);
    }
    // The views show the layout as it is again.
    m_document.UpdateAllViews(kPublishUpdateHint);
    return bDone;
}

bool XlsxPublisher::RenderInPageLayout(const fs::path& target, const XlsxPublishOptions& options, CString& error) {
    const std::string path = target.string();
    std::unique_ptr<CDC> pOwnDC;
    CDC* pDC = options.pFormatDC;
    if (pDC == nullptr) {
        const SIZE page = m_report.GetPageSize();
        pOwnDC = CDC::CreateReferencePrinter(page.cx, page.cy);
        pDC = pOwnDC.get();
    }
    if (pDC == nullptr) {
        error = ZelGetString(IDS_PDF_NO_PRINTER_DC);
        return false;
    }
    SetTenthMillimetreMapping(*pDC, 100);

    PublishTarget output(target, "zelxlsx");
    std::string why;
    if (!output.IsUsable(why)) {
        error = NotWritten(path, why);
        return false;
    }
    bool bDone = false;
    try {
        if (!EnsureReportRows(m_report, error)) return false;
        WidenListFrames(pDC);
        bDone = Render(output.GetTemporaryPath(), path, pDC, options.wLastPossiblePage, error);
    } catch (...) {
        error = CurrentPublishFailureText();
        bDone = false;
    }
    // The list frames get their sizes back before anything else happens.
    RestoreListFrames();
    // Rows that stopped early make no workbook of the report.
    if (bDone && ReportFetchFailed(&m_report, error)) bDone = false;
    if (!bDone) return false;
    if (output.Commit(why)) return true;
    error = NotWritten(path, why);
    return false;
}

bool XlsxPublisher::Render(const std::string& path, const std::string& target, CDC* pDC, WORD wLastPossiblePage,
                           CString& error) {
    std::unique_ptr<SpreadsheetVisitor> pVisitor = m_factory.GetExcelRenderingVisitor();
    if (!pVisitor) {
        error = ZelGetString(IDS_PDF_UNKNOWN_EXCEPTION);
        return false;
    }
    pVisitor->SetView(m_document.GetFirstView());
    pVisitor->SetOutputFileName(path);
    bool bFirst = true;
    {
        const CellValuesScope valuesOnly(m_report);
        // Where the pages after one would hold nothing for the sheet but
        // the list's next rows, those rows are read from its query instead
        // (the list looked for once a page has prepared the layout).
        bool bRowListSought = false;
        AtListFr* pRowList = nullptr;
        PageIterMech pages(m_report, pDC, wLastPossiblePage, 0);
        for (pages.First(); !pages.IsDone(); pages.Next()) {
            InRepFr& page = *pages.Current();
            if (bFirst && !pVisitor->Begin(page)) {
                error = NotWritten(target);
                return false;
            }
            bFirst = false;
            pVisitor->SetLastPageRow(!page.HasMoreDown());
            AcceptRenderingVisitor(page, *pVisitor);
            if (!ContinuesOnlyDown(page)) continue;
            if (!bRowListSought) {
                pRowList = FindSpreadsheetRowList(m_report);
                bRowListSought = true;
            }
            if (pRowList != nullptr && pVisitor->ContinueListRows(*pRowList)) break;
        }
        // Rows read from the query end the walk early; pages that stop at
        // the limit would leave the later rows out of the sheet.
        if (pages.StoppedAtLastRow()) {
            error = NotWritten(target, PageLimitReason(wLastPossiblePage));
            return false;
        }
    }
    // A report without pages still gives a workbook (an empty sheet).
    if (bFirst) {
        std::unique_ptr<InRepFr> pPage = FormatFirstPage(m_report, pDC);
        if (!pPage || !pVisitor->Begin(*pPage)) {
            error = NotWritten(target);
            return false;
        }
    }
    if (!pVisitor->EndDocument()) {
        error = NotWritten(target);
        return false;
    }
    return true;
}

BOOL XlsxPublisher::PublishFromAutomation(const char* lpszFileName, const XlsxPublishOptions& options) {
    if (lpszFileName == nullptr || *lpszFileName == 0) ThrowAutomationError(IDS_PUBLISH_NO_FILE_NAME);
    if (m_document.IsReportTemplate()) ThrowAutomationError(IDS_EXPORT_TEMPLATE_REFUSED);
    ReportQueryMediator* pQuery = m_report.GetQueryMediator();
    const bool bSnapshot = pQuery != nullptr && pQuery->GetDataSourceKind() == kSnapshotData;
    if (!bSnapshot && !m_document.IsDatabaseConnected() &&
        (m_document.CatalogHasDatabase() || !m_document.HasHotFileAttached()))
        ThrowAutomationError(IDS_EXPORT_NO_DATABASE);

    // A bare name goes to the default report folder when that exists. The
    // path checked is the path written; the check creates a file of its
    // own beside it and never touches the target.
    fs::path target(lpszFileName);
    if (!target.has_parent_path()) {
        const std::string folder = static_cast<const char*>(m_document.GetDefaultReportFolder());
        std::error_code ec;
        if (!folder.empty() && fs::is_directory(folder, ec)) target = fs::path(folder) / target;
    }
    std::string why;
    if (target.filename().empty() || !PublishTarget(target, "zelxlsx").IsUsable(why))
        ThrowAutomationError(IDS_EXPORT_FILE_NOT_CREATED, why.empty() ? nullptr : why.c_str());

    return PublishForAutomation(m_document,
                                [&](CString& error) { return RenderPages(target.string(), options, error); });
}
