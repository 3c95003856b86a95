// The report document's side of exports and spreadsheet publishing.
#include "ReportExportDocument.h"

#include "CatalogSession.h"
#include "ZelAppContext.h"
#include "ZelPreferences.h"
#include "ZelStatusBar.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "layout/model/AtRepFr.h"
#include "data/sql/SqlEnvironment.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/snapshot/AtLocalSnapShotTable.h"

namespace {

// Null covers a missing session, a closed catalog and a catalog without a root. IsCatalogOpen is
// asked before Catalog() is used; callers turn the null into FALSE or an empty name.
AtDBase* CatalogDatabase(CatalogSession* pSession) {
    if (pSession == nullptr || !pSession->IsCatalogOpen()) return nullptr;
    AtRoot* pRoot = pSession->Catalog().GetRoot<AtRoot>();
    return pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
}

}  // namespace

IReportViewState* ReportExportDocument::GetFirstView() const { return m_doc.GetFirstView(); }

IPublishView* ReportExportDocument::GetPublishView() {
    ReportView* pView = m_doc.GetFirstView();
    if (pView == nullptr) return nullptr;
    // The wrapper is kept between calls and rebuilt when the first view is a different one.
    // emplace destroys the old wrapper, so a pointer from an earlier call must not be used once
    // the view has changed.
    if (pView != m_pPublishedView) {
        m_publishView.emplace(*pView);
        m_pPublishedView = pView;
    }
    return &*m_publishView;
}

// Falls back on the document's own flag when the report is not an AtRepFr. SetScreenLayout does
// nothing for such a report, so a switch there leaves this answer as it was.
BOOL ReportExportDocument::IsScreenLayout() const {
    auto* pFrame = dynamic_cast<AtRepFr*>(m_doc.GetReport());
    return pFrame != nullptr ? pFrame->IsScreenLayout() : m_doc.GetScreenMode();
}

void ReportExportDocument::SetScreenLayout(BOOL bScreen) {
    if (auto* pFrame = dynamic_cast<AtRepFr*>(m_doc.GetReport())) pFrame->SetScreenLayout(bScreen);
}

BOOL ReportExportDocument::IsSnapshotData() const {
    ReportQueryMediator* pMediator = m_doc.GetQueryFrame();
    return pMediator != nullptr && pMediator->GetQuery() != nullptr && pMediator->GetDataSourceKind() == 1;
}

BOOL ReportExportDocument::IsDatabaseConnected() const {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    return !env.IsEmpty() && env->IsDatabaseAttached();
}

BOOL ReportExportDocument::HasHotFileAttached() const {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    return !env.IsEmpty() && env->IsHotFileAttached();
}

BOOL ReportExportDocument::CatalogHasDatabase() const { return CatalogDatabase(m_context.pSession) != nullptr; }

CString ReportExportDocument::GetDatabaseName() const {
    AtDBase* pDatabase = CatalogDatabase(m_context.pSession);
    return pDatabase != nullptr ? pDatabase->GetName() : CString();
}

BOOL ReportExportDocument::IsInteractive() const {
    ZelAppContext* pApp = GetZelApp();
    return pApp != nullptr && pApp->IsInteractive();
}

CString ReportExportDocument::GetDefaultReportFolder() const { return PrefGetReportDirectory(); }

CString ReportExportDocument::GetDecimalSeparator() const { return PrefGetDecimalSeparator(); }

// A null or empty path is refused before any query runs. A query that is executed but has lost its
// run resource counts as not run, and a 0 from RunReportQueries ends the call before writing
// starts.
BOOL ReportExportDocument::WriteHotfile(const char* lpszPath) {
    AtQuery* pQuery = m_doc.GetQuery();
    if (pQuery == nullptr || lpszPath == nullptr || *lpszPath == '\0') return FALSE;
    // The rows must be there to be written: a query that has not run runs.
    if ((!pQuery->IsExecuted() || !pQuery->GetRunResource()) && m_doc.RunReportQueries() == 0) return FALSE;
    AtLocalSnapShotTable table;
    return table.WriteSnapshotWithProgress(lpszPath, m_doc.GetCatalogName(), pQuery, nullptr, FALSE, nullptr, 0, -1,
                                           TRUE);
}

void ReportExportDocument::ShowStatusText(const CString& text, UINT nMilliseconds) {
    // Milliseconds become whole seconds, rounded up so that a short time does not drop to zero: 1
    // and 1000 give 1, 1500 gives 2, and 0 stays 0.
    ZelGetStatusBar()->ShowMessage(text, (nMilliseconds + 999) / 1000);
}
