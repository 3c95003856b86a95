/*
 * Turns a report into a PDF file by formatting its page rows one at a time on a reference context
 * and handing each page to a visitor that draws it. Publish makes the visitor, fills in its public
 * members and holds the run scope while RenderPages walks the pages; the result is committed to
 * the target only after both the drawing and the fetching of rows succeeded. The page range and
 * the overrides are kept in members, so they are set before Publish is called and apply to later
 * runs too.
 */
#include "PdfPublisher.h"

#include "PublishFailure.h"
#include "PublishRun.h"
#include "PublishTarget.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportFetchFailure.h"

#include "GdiDC.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

CString NotWritten(const std::string& path, const std::string& reason = std::string()) {
    return PublishNotWritten(IDS_PDF_NOT_WRITTEN, path, reason);
}

}  // namespace

BOOL PdfPublisher::Reset() {
    m_wFirstPage = 0;
    m_wLastPage = kLastPossiblePage;
    return TRUE;
}

BOOL PdfPublisher::SetDocOverrides(BOOL bFirst, BOOL bSecond, BOOL bThird, short nFirst, short nSecond,
                                   short nThird) {
    // Dividing by 255.0 keeps the fraction: 51 becomes 0.2, where an integer divisor would give 0.
    // Reset leaves these overrides in place.
    m_overrides = PdfVisitorOverrides{bFirst != FALSE, bSecond != FALSE, bThird != FALSE, nFirst / 255.0,
                                      nSecond / 255.0, nThird / 255.0};
    return TRUE;
}

SIZE PdfPublisher::GetPublishedPageSize(const PdfPublishOptions& options) const {
    const SIZE page =
        m_report.FollowsPrinter() && options.printerPageSize ? *options.printerPageSize : m_report.GetPageSize();
    // Both sizes are taken as portrait ones, so a landscape 2100 by 2970 page is returned as 2970
    // by 2100.
    return m_report.IsPortrait() ? page : SIZE{page.cy, page.cx};
}

std::unique_ptr<PdfVisitor> PdfPublisher::MakeVisitor() {
    if (m_overrides)
        return m_factory.GetPDFRenderingVisitor(m_overrides->bFirst, m_overrides->bSecond, m_overrides->bThird,
                                                m_overrides->dFirst, m_overrides->dSecond, m_overrides->dThird);
    return m_factory.GetPDFRenderingVisitorDefault();
}

bool PdfPublisher::Publish(const std::string& path, const PdfPublishOptions& options, CString& error) {
    const fs::path target(path);
    // A path ending in a separator, such as out/, has no file name part and is refused here.
    if (path.empty() || target.filename().empty()) {
        error = NotWritten(path);
        return false;
    }
    std::unique_ptr<PdfVisitor> pVisitor = MakeVisitor();
    if (!pVisitor) {
        error = ZelGetString(IDS_PDF_UNKNOWN_EXCEPTION);
        return false;
    }
    // The target is not touched before the document is complete.
    PublishTarget output(target, "zelpdf");
    std::string why;
    if (!output.IsUsable(why)) {
        error = NotWritten(path, why);
        return false;
    }
    pVisitor->outputFile = output.GetTemporaryPath();
    pVisitor->view = m_document.GetFirstView();
    const bool bScreenLayout = m_document.IsScreenLayout() != FALSE;
    if (bScreenLayout)
        if (IPublishView* pView = m_document.GetPublishView()) pView->SetupReportPageSize();
    pVisitor->title = options.title;
    pVisitor->author = options.author;
    pVisitor->creator = options.creator;

    bool bDone = false;
    try {
        // A report shown in screen layout is not drawn while its pages are
        // formatted in page layout.
        PublishRunScope run(m_document, bScreenLayout);
        if (!EnsureReportRows(m_report, error)) return false;
        bDone = RenderPages(*pVisitor, path, options, error);
    } catch (...) {
        // The run scope has already ended here, as unwinding leaves the try block before the
        // handler is entered.
        error = CurrentPublishFailureText();
    }
    // A failed run can leave the visitor holding its drawing context, and output would be
    // destroyed before it, so the visitor goes first.
    pVisitor.reset();
    // Pages made from rows that stopped early are no document of the report.
    if (bDone && ReportFetchFailed(&m_report, error)) bDone = false;
    if (!bDone) return false;
    if (output.Commit(why)) return true;
    error = NotWritten(path, why);
    return false;
}

bool PdfPublisher::RenderPages(PdfVisitor& visitor, const std::string& path, const PdfPublishOptions& options,
                               CString& error) {
    const SIZE page = GetPublishedPageSize(options);
    std::unique_ptr<CDC> pOwnDC;
    CDC* pDC = options.pFormatDC;
    if (pDC == nullptr) {
        pOwnDC = CDC::CreateReferencePrinter(page.cx, page.cy);
        pDC = pOwnDC.get();
    }
    if (pDC == nullptr) {
        error = ZelGetString(IDS_PDF_NO_PRINTER_DC);
        return false;
    }
    SetTenthMillimetreMapping(*pDC, 100);

    // Copies, so that swapping a reversed range such as 7 to 3 leaves the members alone.
    WORD wFirst = m_wFirstPage, wLast = m_wLastPage;
    if (wLast < wFirst) std::swap(wFirst, wLast);
    const int nTop = m_report.GetMargin(MARGIN_TOP), nLeft = m_report.GetMargin(MARGIN_LEFT);
    const int nBottom = m_report.GetMargin(MARGIN_BOTTOM), nRight = m_report.GetMargin(MARGIN_RIGHT);

    // "Page n of m" needs m before the first page is drawn.
    if (m_report.ShowsPageCount()) m_report.SetPageTotal(CountReportPageRows(m_report, pDC));
    // A range that reaches the limit is every page: a stop there with the
    // report going on would leave its later pages out.
    const bool bToLimit = wLast >= options.wLastPossiblePage;
    // With a limit of 9, a range of 0 to 50 becomes 0 to 9 and is checked after the loop, while 2
    // to 5 may end with pages remaining.
    if (bToLimit) wLast = options.wLastPossiblePage;
    PageIterMech pages(m_report, pDC, wLast, wFirst);
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        if (!visitor.BeginPage(page.cx, page.cy)) {
            error = NotWritten(path);
            return false;
        }
        visitor.SetMargins(nTop, nLeft, nBottom, nRight);
        AcceptRenderingVisitor(*pages.Current(), visitor);
    }
    if (bToLimit && pages.StoppedAtLastRow()) {
        error = NotWritten(path, PageLimitReason(wLast));
        return false;
    }
    // The built-in visitor also returns false here when no page was begun, so a run without pages
    // writes no document.
    if (!visitor.EndDocument()) {
        error = NotWritten(path);
        return false;
    }
    return true;
}

BOOL PdfPublisher::PublishFromAutomation(const char* lpszFileName, const PdfPublishOptions& options) {
    // Checked first because the lambda builds a std::string from the pointer, which must not be
    // null.
    if (lpszFileName == nullptr || *lpszFileName == 0) ThrowAutomationError(IDS_PUBLISH_NO_FILE_NAME);
    return PublishForAutomation(m_document, [&](CString& error) { return Publish(lpszFileName, options, error); });
}
