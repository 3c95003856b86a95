/*
 * Answers the catalog session's requests for the reports that automation clients hold open, by
 * handing their documents to the ReportWalks functions. No list is kept here: each request gathers
 * the documents anew from the application object's wrappers. Closing goes the other way, from a
 * document back to its wrapper.
 */
#include "AutomationDocuments.h"

#include <vector>

#include "AppAuto.h"
#include "AutoReport.h"
#include "app/ReportTemplate.h"

namespace {

// The open documents of the application object's reports, as they are now.
std::vector<CZelDoc*> OpenDocuments() {
    // A wrapper whose report is already closed has a null document and is left out; without an
    // application object the list is empty.
    std::vector<CZelDoc*> docs;
    if (CAppAuto* pApp = GetAppAuto())
        for (CBaseAutoObject* pObject : pApp->GetReportDocuments())
            if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject))
                if (pReport->GetDocument() != nullptr) docs.push_back(pReport->GetDocument());
    return docs;
}

// Closes through the wrapper that holds the document, not the document directly; a document no
// wrapper holds is left alone.
void CloseOpenDocument(CZelDoc* pDoc) {
    CAppAuto* pApp = GetAppAuto();
    if (pApp == nullptr) return;
    // A copy: closing takes the object off the list.
    const std::vector<CBaseAutoObject*> objects = pApp->GetReportDocuments();
    for (CBaseAutoObject* pObject : objects)
        if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject); pReport != nullptr && pReport->GetDocument() == pDoc)
            pReport->CloseDocument();
}

}  // namespace

bool AutomationReportDocuments::HasDocuments() const { return !OpenDocuments().empty(); }

bool AutomationReportDocuments::HasCatalogDocuments() const { return ReportWalks::HasCatalogDocuments(OpenDocuments()); }

bool AutomationReportDocuments::CloseCatalogDocuments(bool bNoAsk) {
    // Nobody answers a save question for a client's report: closing its
    // catalog closes it as it stands.
    (void)bNoAsk;
    // The walk has its own list of documents, so wrappers leaving the application's list during
    // the closing do not disturb it.
    return ReportWalks::CloseCatalogDocuments(OpenDocuments(), true, CZelDoc::OpenContext(), &CloseOpenDocument);
}

void AutomationReportDocuments::FetchAllRows() { ReportWalks::FetchAllRows(OpenDocuments()); }
void AutomationReportDocuments::ReleaseQueryResources() { ReportWalks::ReleaseQueryResources(OpenDocuments()); }
void AutomationReportDocuments::DetachDocumentsFromCatalog() {
    ReportWalks::DetachDocumentsFromCatalog(OpenDocuments());
}
// Gathered again, not remembered from the detach: a report closed in between is not touched.
void AutomationReportDocuments::ReattachDocumentsToCatalog(CatFile& catalog) {
    ReportWalks::ReattachDocumentsToCatalog(OpenDocuments(), catalog);
}
void AutomationReportDocuments::ReapplyUserClass() { ReportWalks::ReapplyUserClass(OpenDocuments()); }
void AutomationReportDocuments::RequeryCatalogDocuments() { ReportWalks::RequeryCatalogDocuments(OpenDocuments()); }
void AutomationReportDocuments::UpdateAllReportViews(int nHint) {
    ReportWalks::UpdateAllReportViews(OpenDocuments(), nHint);
}
