/*
 * Builds the order-lines list report in memory, without a user interface, and saves it to a file
 * through the document's ordinary save path. A catalog session is opened with a prepared logon
 * answer, the new report's query is filled from that catalog, and a list of text cells, one per
 * query column, is placed in the body. The catalog stays open until the document has been saved
 * and destroyed, and each failure after opening closes it before returning false with the reason
 * in why.
 */
#include "RoadReport.h"

#include "SampleQuery.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "app/CatalogDocuments.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportDocumentUi.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"

#include <memory>

bool WriteOrderLinesReport(const std::string& catalogPath, const std::string& reportPath, std::string& why) {
    using G = RoadReportGeometry;
    HeadlessCatalogSessionUi sessionUi;
    NoCatalogDocuments documents;
    CatalogSession session(sessionUi, documents);
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = AtCatalogAdmin::CreatorName();
    logon.connect = true;
    // Answers are queued before the call that may ask for them, here and for the save below, since
    // nobody is there to reply.
    sessionUi.logonAnswers.push_back(logon);
    if (!session.OpenCatalogFile(catalogPath.c_str(), FALSE, TRUE)) {
        why = "the catalog " + catalogPath + " did not open";
        return false;
    }
    auto pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    pReport->SetPageSize(SIZE{G::kPageWidth, G::kPageHeight});
    pReport->SetMargins(RECT{G::kMargin, G::kMargin, G::kMargin, G::kMargin});
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    // A null query skips the build through short-circuiting, so why is filled in just below;
    // otherwise the build has had why to report into.
    if (pQuery == nullptr || !BuildOrderLinesQuery(session.Catalog(), *pQuery, why)) {
        if (pQuery == nullptr) why = "the new report has no list query";
        session.CloseCatalog(TRUE);
        return false;
    }
    // The body takes the whole printable area: no page header or footer.
    const SIZE area{G::kPageWidth - 2 * G::kMargin, G::kPageHeight - 2 * G::kMargin};
    // Zero heights leave the body, sized to the page less both margins, exactly the room there is.
    pReport->GetHeaderFrame()->SetSize(SIZE{area.cx, 0});
    pReport->GetFooterFrame()->SetSize(SIZE{area.cx, 0});
    pReport->GetBodyFrame()->SetSize(area);
    auto* pList = new AtListFr(area);
    pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    CObList cells;
    CObList& columns = pQuery->GetColumnList();
    size_t n = 0;
    // Stops at six cells even if the query has more columns, because n also indexes the column
    // widths.
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr && n < 6; ++n)
        cells.AddTail(new AtTextFr(SIZE{G::kColumnWidths[n], G::kRowHeight},
                                   ReportQColMediator(static_cast<AtQCol*>(columns.GetNext(pos))), FALSE));
    if (!pList->InsertObjects(cells, TRUE)) {
        why = "the list did not take its columns";
        session.CloseCatalog(TRUE);
        return false;
    }

    // Saved as a user saves a new report: File Save, its Save As answered
    // with the path, the rows left out.
    RecordingReportDocumentUi ui;
    ui.saveAsAnswers.push_back({TRUE, reportPath.c_str(), REPORT_SAVE_REPORT, FALSE, CString()});
    ui.saveWithDataAnswers.push_back(IDNO);
    CZelDoc::OpenContext context;
    context.pSession = &session;
    context.pUi = &ui;
    bool bSaved = false;
    {
        CZelDoc document;
        if (document.OnNewDocument(context)) {
            // The unique_ptr gives the report up only here; if OnNewDocument fails, it still owns
            // the report and frees it on return.
            document.SetReport(pReport.release());
            bSaved = document.OnFileSave(context) != FALSE;
            document.OnCloseDocument();
        }
    }
    session.CloseCatalog(TRUE);
    if (!bSaved) {
        why = "the report document did not save " + reportPath;
        // Texts the document showed through its user interface are appended, as they may tell why
        // the save failed.
        for (const std::string& text : ui.texts) why += "; " + text;
    }
    return bSaved;
}
