// The document template of reports and its walks over the open reports.
#include "ReportTemplate.h"

#include "NativePath.h"

#include "ReportDocumentUi.h"
#include "ReportOpen.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Kinds of a query's data source.
constexpr int SOURCE_SNAPSHOT = 1;
constexpr int SOURCE_TEMPLATE = 4;

}  // namespace

// Gives -1 when there is no report, query frame or query. Walks that pick reports by excluding
// kinds must also test for a negative result, since -1 differs from every excluded kind.
int ReportDataSourceKind(const CZelDoc& doc) {
    if (doc.GetReport() == nullptr) return -1;
    ReportQueryMediator* pMediator = doc.GetQueryFrame();
    return pMediator != nullptr && pMediator->GetQuery() != nullptr ? pMediator->GetDataSourceKind() : -1;
}

// Each document gets its closing call while all of them still exist; the vector deletes them
// afterwards.
CZelDocTemplate::~CZelDocTemplate() {
    for (auto& pDoc : m_documents) pDoc->OnCloseDocument();
}

// Unrelated to snapshot reports. The pointers are not owned, and one goes stale as soon as its
// document is closed, so a walk must not return to a document it has closed.
std::vector<CZelDoc*> CZelDocTemplate::Snapshot() const {
    std::vector<CZelDoc*> docs;
    for (const auto& pDoc : m_documents) docs.push_back(pDoc.get());
    return docs;
}

int CZelDocTemplate::MatchDocType(const CString& path, CZelDoc*& pMatch) {
    pMatch = nullptr;
    for (const auto& pDoc : m_documents) {
        // A document without a path, such as one not yet saved, never matches.
        if (!pDoc->GetPathName().IsEmpty() && ZelIsSamePath(pDoc->GetPathName().GetString(), path.GetString())) {
            pMatch = pDoc.get();
            return REPORT_MATCH_ALREADY_OPEN;
        }
    }
    // Reached only when no open report has the path. Only a file without a header is turned away
    // here; every other kind goes on to OnOpenDocument, which can still fail.
    if (GetReportFileKind(path) != REPORT_FILE_KIND_NO_HEADER) return REPORT_MATCH_ATTEMPT;
    if (m_context.pUi != nullptr) m_context.pUi->Message(IDS_REPORT_NOT_A_REPORT, MB_ICONSTOP, std::string(path), "");
    return REPORT_MATCH_NO;
}

CZelDoc* CZelDocTemplate::OpenDocumentFile(const CString& path) {
    CZelDoc* pMatch = nullptr;
    switch (MatchDocType(path, pMatch)) {
    case REPORT_MATCH_ALREADY_OPEN: return pMatch;
    case REPORT_MATCH_ATTEMPT: break;
    default: return nullptr;
    }
    auto pDoc = std::make_unique<CZelDoc>();
    // The document joins the list only after a successful open; a failed one is deleted here.
    if (!pDoc->OnOpenDocument(path, m_context)) return nullptr;
    return AddDocument(std::move(pDoc));
}

CZelDoc* CZelDocTemplate::AddDocument(std::unique_ptr<CZelDoc> pDoc) {
    m_documents.push_back(std::move(pDoc));
    return m_documents.back().get();
}

// A pointer that is not in the list is ignored. The document leaves the list before
// OnCloseDocument runs, so code called during the close no longer finds it among the open reports,
// and it is deleted on return.
void CZelDocTemplate::CloseDocument(CZelDoc* pDoc) {
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [pDoc](const auto& p) { return p.get() == pDoc; });
    if (it == m_documents.end()) return;
    std::unique_ptr<CZelDoc> pClosing = std::move(*it);
    m_documents.erase(it);
    pClosing->OnCloseDocument();
}

// ---- the walks ----------------------------------------------------------------------------

namespace ReportWalks {

bool HasCatalogDocuments(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) {
        const int nKind = ReportDataSourceKind(*pDoc);
        // The kinds are named one by one here, whereas CloseCatalogDocuments excludes kinds, so a
        // new kind has to be considered in both places.
        if (nKind == 0 || nKind == 2 || nKind == 3) return true;
    }
    return false;
}

bool CloseCatalogDocuments(const std::vector<CZelDoc*>& docs, bool bNoAsk, const CZelDoc::OpenContext& context,
                           const std::function<void(CZelDoc*)>& close) {
    for (CZelDoc* pDoc : docs) {
        const int nKind = ReportDataSourceKind(*pDoc);
        if (nKind < 0 || nKind == SOURCE_SNAPSHOT || nKind == SOURCE_TEMPLATE) continue;
        // A refusal does not undo earlier closes: if the second of three reports refuses, the
        // first is already closed and the other two stay open.
        if (!bNoAsk && !pDoc->SaveModified(context)) return false;
        close(pDoc);
    }
    return true;
}

void FetchAllRows(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) {
        ReportQueryMediator* pMediator = pDoc->GetQueryFrame();
        AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
        if (pQuery == nullptr || pQuery->GetColumnCount() == 0) continue;
        DWORD dwLast = 0;
        pMediator->FetchAllRows(dwLast);
    }
}

void ReleaseQueryResources(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) pDoc->ReleaseQueryResources();
}

void DetachDocumentsFromCatalog(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) {
        if (ReportDataSourceKind(*pDoc) != SOURCE_SNAPSHOT) continue;
        // The flag is set first, so the refresh runs on a report already marked as detached.
        pDoc->SetDetachedFromCatalog(TRUE);
        pDoc->RefreshCatalogReferences();
    }
}

void ReattachDocumentsToCatalog(const std::vector<CZelDoc*>& docs, CatFile& catalog) {
    for (CZelDoc* pDoc : docs) {
        if (ReportDataSourceKind(*pDoc) != SOURCE_SNAPSHOT) continue;
        // Either test is enough. A catalog created at second 1000 takes back a snapshot whose list
        // id is 1000, even when IsOtherCatalog says it is a different one. Only the flag is
        // cleared; references are not refreshed here.
        if (!catalog.IsOtherCatalog(pDoc->GetCatalogPath()) ||
            pDoc->GetCatalogListId() == static_cast<DWORD>(catalog.GetCreateTime().GetTime()))
            pDoc->SetDetachedFromCatalog(FALSE);
    }
}

void ReapplyUserClass(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) pDoc->ReapplyUserClass();
}

void RequeryCatalogDocuments(const std::vector<CZelDoc*>& docs) {
    for (CZelDoc* pDoc : docs) {
        const int nKind = ReportDataSourceKind(*pDoc);
        // Snapshots are refreshed too, unlike in HasCatalogDocuments; only templates and reports
        // without a query are passed over.
        if (nKind >= 0 && nKind != SOURCE_TEMPLATE) pDoc->RefreshCatalogReferences();
    }
}

void UpdateAllReportViews(const std::vector<CZelDoc*>& docs, int nHint) {
    for (CZelDoc* pDoc : docs) pDoc->UpdateAllViews(nHint);
}

}  // namespace ReportWalks

bool CZelDocTemplate::HasCatalogDocuments() const { return ReportWalks::HasCatalogDocuments(Snapshot()); }

bool CZelDocTemplate::CloseCatalogDocuments(bool bNoAsk) {
    // CloseDocument erases from m_documents during the walk, which works because the walk runs
    // over the copied list.
    return ReportWalks::CloseCatalogDocuments(Snapshot(), bNoAsk, m_context, [this](CZelDoc* pDoc) { CloseDocument(pDoc); });
}

void CZelDocTemplate::FetchAllRows() { ReportWalks::FetchAllRows(Snapshot()); }
void CZelDocTemplate::ReleaseQueryResources() { ReportWalks::ReleaseQueryResources(Snapshot()); }
void CZelDocTemplate::DetachDocumentsFromCatalog() { ReportWalks::DetachDocumentsFromCatalog(Snapshot()); }
void CZelDocTemplate::ReattachDocumentsToCatalog(CatFile& catalog) {
    ReportWalks::ReattachDocumentsToCatalog(Snapshot(), catalog);
}
void CZelDocTemplate::ReapplyUserClass() { ReportWalks::ReapplyUserClass(Snapshot()); }
void CZelDocTemplate::RequeryCatalogDocuments() { ReportWalks::RequeryCatalogDocuments(Snapshot()); }
void CZelDocTemplate::UpdateAllReportViews(int nHint) { ReportWalks::UpdateAllReportViews(Snapshot(), nHint); }
