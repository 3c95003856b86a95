/*
 * Turns the installed export filters into Save As kinds and later runs the one that was picked.
 * The two steps share the request: AddExportFilterTypes numbers each kind by its position in
 * exportTypes, and SaveThroughExportFilter gets the library back from that number, so the list
 * must stay unchanged between them. The export reads the document through a local adapter, which
 * also catches the status text that becomes the reason in the failure message.
 */
#include "ReportExportSave.h"

#include "CatalogSession.h"
#include "ReportDocumentUi.h"
#include "NotBuilt.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "output/export/DocumentExport.h"
#include "output/export/ExportDocument.h"
#include "output/export/ExportFormatInfo.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <filesystem>

namespace {

// The report document as the export sees it.
class ReportExportDocument : public IExportDocument {
public:
    // Both arguments are kept as references, so document and context must outlive the adapter. A
    // global class in ReportExportDocument.h has the same name; the unnamed namespace keeps the
    // two types apart, and including that header here would make the plain name ambiguous.
    ReportExportDocument(CZelDoc& document, const CZelDoc::OpenContext& context)
        : m_doc(document), m_context(context) {}

    AtQuery* GetExportQuery() override { return m_doc.GetQuery(); }
    BOOL IsReportTemplate() const override { return m_doc.IsTemplate(); }
    BOOL IsSnapshotData() const override {
        const ReportQueryMediator* pMediator = m_doc.GetQueryFrame();
        return pMediator != nullptr && pMediator->GetDataSourceKind() == 1;
    }
    // Either source is enough: the session's own connection, or a database attached to the SQL
    // environment. The handle is tested for empty before it is dereferenced.
    BOOL IsDatabaseConnected() const override {
        SqlEnvironmentHandle env = GetSqlEnvironment();
        return (m_context.pSession != nullptr && m_context.pSession->IsDatabaseConnected()) ||
               (!env.IsEmpty() && env->IsDatabaseAttached());
    }
    BOOL CatalogHasDatabase() const override {
        CatFile* pCatalog = Catalog();
        return pCatalog != nullptr && pCatalog->GetRoot() != nullptr && pCatalog->GetRoot()->GetDatabase() != nullptr;
    }
    BOOL HasHotFileAttached() const override {
        SqlEnvironmentHandle env = GetSqlEnvironment();
        return !env.IsEmpty() && env->IsHotFileAttached();
    }
    CString GetDatabaseName() const override {
        CatFile* pCatalog = Catalog();
        return pCatalog != nullptr ? pCatalog->GetDatabaseName() : CString();
    }
    CString GetReportCatalogName() const override { return m_doc.GetCatalogName(); }
    CString GetTitle() const override { return m_doc.GetTitle(); }
    CString GetPathName() const override { return m_doc.GetPathName(); }
    BOOL RunReportQueries() override { return m_doc.RunReportQueries() != 0; }
    // A context without a user interface counts as a run nobody attends.
    BOOL IsInteractive() const override { return m_context.pUi != nullptr; }
    CString GetDefaultReportFolder() const override { return PrefGetReportDirectory(); }
    CString GetDecimalSeparator() const override { return PrefGetDecimalSeparator(); }
    // Save As writes hot files as a save kind of its own.
    BOOL WriteHotfile(const char*) override { ZEL_NOT_BUILT(); }
    // The outcome the filter host reports; Save As tells a failure itself.
    void ShowStatusText(const CString& text, UINT) override { m_status = text; }

    const CString& GetStatus() const { return m_status; }

private:
    // Null unless a session exists and its catalog is open, so callers need just one test before
    // using it.
    CatFile* Catalog() const {
        return m_context.pSession != nullptr && m_context.pSession->IsCatalogOpen() ? &m_context.pSession->Catalog()
                                                                                    : nullptr;
    }

    CZelDoc& m_doc;
    const CZelDoc::OpenContext& m_context;
    CString m_status;
};

}  // namespace

void AddExportFilterTypes(ReportSaveAsRequest& request, BOOL bSnapshotReport, const std::string& folder) {
    CObList formats;
    ScanExportFilters(formats, bSnapshotReport, folder.empty() ? ExportFilterFolder() : folder);
    std::vector<ReportExportType> types;
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        const auto* pFormat = static_cast<const CefInfo*>(formats.GetNext(pos));
        // A format without a library path has nothing to load later, so it is not offered.
        if (pFormat->GetLibraryPath() == nullptr) continue;
        types.push_back({pFormat->GetFilterText().GetString(),
                         std::filesystem::path(pFormat->GetLibraryPath()).filename().string()});
    }
    // The texts and file names were copied into types above, because the CefInfo objects are gone
    // after this call.
    DeleteExportFormats(formats);
    // With kinds report, hot file, spreadsheet, two filters give report, hot file, filter, filter,
    // spreadsheet. Without the hot file they go in front of the spreadsheet, and with neither find
    // returns end(), so they are appended.
    auto at = std::find(request.kinds.begin(), request.kinds.end(), REPORT_SAVE_HOT_FILE);
    if (at != request.kinds.end())
        ++at;
    else
        at = std::find(request.kinds.begin(), request.kinds.end(), REPORT_SAVE_SPREADSHEET);
    // The new kinds are gathered apart and inserted in one go: adding them to request.kinds inside
    // the loop could invalidate the iterator at.
    std::vector<int> kinds;
    for (const ReportExportType& type : types) {
        // The size is read before the push, so the kind's offset is the index of its own entry:
        // into an empty list, the first filter gets offset 0 and the second offset 1.
        kinds.push_back(REPORT_SAVE_EXPORT_FILTER_FIRST + static_cast<int>(request.exportTypes.size()));
        request.exportTypes.push_back(type);
    }
    request.kinds.insert(at, kinds.begin(), kinds.end());
}

BOOL SaveThroughExportFilter(CZelDoc& document, const CString& path, const ReportSaveAsRequest& request, int nKind,
                             const CZelDoc::OpenContext& context) {
    // A kind below the first filter kind wraps to a huge index here; the range tests that follow
    // reject it before exportTypes is indexed.
    const std::size_t nType = static_cast<std::size_t>(nKind - REPORT_SAVE_EXPORT_FILTER_FIRST);
    // A kind the request did not offer names no library (and loads none).
    const std::string library = IsExportFilterSaveKind(nKind) && nType < request.exportTypes.size()
                                    ? request.exportTypes[nType].library
                                    : std::string();
    ReportExportDocument exported(document, context);
    // Starts FALSE so that an export which returns without setting it counts as failed.
    BOOL bDone = FALSE;
    try {
        ExportReport(exported, path.GetString(), library.c_str(), &bDone);
    } catch (CatalogAutomationError& e) {
        // This path gives the error's own description and returns at once, so the user does not
        // get the second message below as well. Exceptions of other types pass to the caller.
        if (context.pUi != nullptr)
            context.pUi->Message(IDS_REPORT_EXPORT_FAILED, MB_ICONSTOP, path.GetString(), e.GetDescription().GetString());
        return FALSE;
    }
    // The reason is the last text the export passed to ShowStatusText, empty if there was none.
    // Without a user interface the failure is told by the return value alone.
    if (!bDone && context.pUi != nullptr)
        context.pUi->Message(IDS_REPORT_EXPORT_FAILED, MB_ICONSTOP, path.GetString(), exported.GetStatus().GetString());
    return bDone;
}
