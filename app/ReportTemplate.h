// The one document template of reports: it holds the open report documents
// (headless, in place of the framework's document manager), decides which
// files may open as reports, and walks the open reports when something they
// all depend on changes (the catalog closes or opens, the class or logon
// changes, the database is connected or disconnected). It is the catalog
// session's ICatalogDocuments.
//
// Walks take the next document before acting on the current one, so a
// report closed during a walk does not disturb it.
#pragma once

#include "CatalogDocuments.h"
#include "CString.h"
#include "ReportDocument.h"
#include "wintypes.h"

#include <functional>
#include <memory>
#include <vector>

class CatFile;

// MatchDocType's confidences.
enum ReportMatchConfidence {
    REPORT_MATCH_NO = 0,             // not a report: the file is not opened
    REPORT_MATCH_ATTEMPT = 4,        // open it natively
    REPORT_MATCH_ALREADY_OPEN = 5,   // the open report of that path is handed back
};

class CZelDocTemplate : public ICatalogDocuments {
public:
    // context: what the documents' opens, saves and questions use.
    explicit CZelDocTemplate(const CZelDoc::OpenContext& context) : m_context(context) {}
    ~CZelDocTemplate() override;
    CZelDocTemplate(const CZelDocTemplate&) = delete;
    CZelDocTemplate& operator=(const CZelDocTemplate&) = delete;

    void SetContext(const CZelDoc::OpenContext& context) { m_context = context; }
    const CZelDoc::OpenContext& GetContext() const { return m_context; }

    // The confidence for opening path; pMatch receives the open report of
    // that path (letter case ignored). A file that is no report is told
    // (message 35387) and answers REPORT_MATCH_NO.
    int MatchDocType(const CString& path, CZelDoc*& pMatch);
    // File Open: the open report of that path, or a new document opened
    // from it (null when it does not open).
    CZelDoc* OpenDocumentFile(const CString& path);
    // Takes a document into the list of open reports.
    CZelDoc* AddDocument(std::unique_ptr<CZelDoc> pDoc);
    // Closes and deletes one open report.
    void CloseDocument(CZelDoc* pDoc);
    const std::vector<std::unique_ptr<CZelDoc>>& GetDocuments() const { return m_documents; }

    // ---- ICatalogDocuments ----
    bool HasDocuments() const override { return !m_documents.empty(); }
    // Some open report has a query of data-source kind 0, 2 or 3.
    bool HasCatalogDocuments() const override;
    // Every report whose query is no snapshot (1) and no template (4):
    // asked first unless bNoAsk (a refusal ends the walk with false), then
    // closed.
    bool CloseCatalogDocuments(bool bNoAsk) override;
    void FetchAllRows() override;
    void ReleaseQueryResources() override;
    // Snapshot reports stay open without their catalog.
    void DetachDocumentsFromCatalog() override;
    // A detached snapshot takes the catalog again when it is its catalog
    // (same path or creation time) or carries its creation time as stamp.
    void ReattachDocumentsToCatalog(CatFile& catalog) override;
    void ReapplyUserClass() override;
    void RequeryCatalogDocuments() override;
    void UpdateAllReportViews(int nHint) override;

private:
    // The open reports, copied so that a walk survives a close.
    std::vector<CZelDoc*> Snapshot() const;

    CZelDoc::OpenContext m_context;
    std::vector<std::unique_ptr<CZelDoc>> m_documents;
};

// The walks over open reports, for whoever holds reports (the template, the
// reports automation clients opened). Each takes the documents as a list
// made before it starts, so that a report closed on the way does not
// disturb it.
namespace ReportWalks {
bool HasCatalogDocuments(const std::vector<CZelDoc*>& docs);
// close closes one document (its holder's way).
bool CloseCatalogDocuments(const std::vector<CZelDoc*>& docs, bool bNoAsk, const CZelDoc::OpenContext& context,
                           const std::function<void(CZelDoc*)>& close);
void FetchAllRows(const std::vector<CZelDoc*>& docs);
void ReleaseQueryResources(const std::vector<CZelDoc*>& docs);
void DetachDocumentsFromCatalog(const std::vector<CZelDoc*>& docs);
void ReattachDocumentsToCatalog(const std::vector<CZelDoc*>& docs, CatFile& catalog);
void ReapplyUserClass(const std::vector<CZelDoc*>& docs);
void RequeryCatalogDocuments(const std::vector<CZelDoc*>& docs);
void UpdateAllReportViews(const std::vector<CZelDoc*>& docs, int nHint);
}  // namespace ReportWalks

// The data-source kind of a document's query (-1 without a report or one).
int ReportDataSourceKind(const CZelDoc& doc);
