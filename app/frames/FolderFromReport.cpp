/*
 * Turns a report file the user picks into the filters and column expressions a folder is generated
 * from. It passes a row of checks, each leaving early with its own outcome, and rQuery is complete
 * only when Opened is returned.
 */
#include "FolderFromReport.h"

#include <memory>
#include <string>

#include "AtExpr.h"
#include "FileDialogs.h"
#include "query/mediators/QMedList.h"
#include "app/ReportOpen.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

catdlg::FolderReportOutcome OpenReportForFolder(wxWindow* pParent, IWxModalRunner& runner, CatalogSession& session,
                                                catdlg::FolderReportQuery& rQuery) {
    using Outcome = catdlg::FolderReportOutcome;
    std::string path;
    if (!AskReportPath(pParent, runner, path)) return Outcome::Cancelled;
    // The path is stored before the file is checked, so rQuery holds it after NotAReport too.
    rQuery.path = path.c_str();
    const int nKind = GetReportFileKind(rQuery.path);
    if (nKind != REPORT_FILE_KIND_PLAIN && nKind != REPORT_FILE_KIND_TEMPLATE && nKind != REPORT_FILE_KIND_SNAPSHOT)
        return Outcome::NotAReport;
    std::shared_ptr<CZelDoc> pDoc = OpenReportFile(rQuery.path, session, FALSE);
    if (pDoc == nullptr) return Outcome::NotAReport;
    const ReportQueryMediator* pFrame = pDoc->GetQueryFrame();
    if (pFrame == nullptr) return Outcome::NoQuery;
    if (!pFrame->IsPowerQuery()) return Outcome::NotListQuery;
    rQuery.catalogName = pDoc->GetCatalogName();
    rQuery.pDetailFilter = pFrame->GetDetailFilter();
    rQuery.pSummaryFilter = pFrame->GetSummaryFilter();
    QMedList columns;
    pFrame->GetColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        // A column without an expression is skipped, so positions here need not match the query's
        // own column list.
        if (const AtExpr* pExpr = pColumn->GetExpression()) rQuery.columns.push_back(pExpr);
    }
    // The collected expressions are plain pointers reached through the document's query, so the
    // document has to live as long as rQuery uses them.
    rQuery.pKeep = std::move(pDoc);
    return Outcome::Opened;
}
