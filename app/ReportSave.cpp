// New reports, saving, Save As and closing.
#include "ReportDocument.h"

#include "CatalogSession.h"
#include "ContainerItem.h"
#include "NativePath.h"
#include "NotBuilt.h"
#include "OleFileItem.h"
#include "PrefFolders.h"
#include "ReportDocDefinitions.h"
#include "ReportDocumentUi.h"
#include "ReportExportDocument.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "ReportUsageEvents.h"
#include "Storage.h"
#include "SummaryHolders.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "output/export/DocumentExport.h"
#include "output/export/ExportFormatInfo.h"
#include "output/publish/PdfPublisher.h"
#include "output/publish/PublishTitle.h"
#include "output/publish/XlsxPublisher.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

int g_nUntitledTemplates = 0;

int Show(const CZelDoc::OpenContext& context, UINT nId, UINT nStyle, const std::string& a = "",
         const std::string& b = "") {
    return context.pUi != nullptr ? context.pUi->Message(nId, nStyle, a, b) : IDCANCEL;
}

const char* TypeText(const CZelDoc& doc) {
    if (doc.IsTemplate()) return "Template";
    if (doc.IsSnapshot()) return "SnapShot";
    return "Report";
}

// The file could not be made; the reason, when there is one, goes with it.
void ShowCannotCreate(const CZelDoc::OpenContext& context, const CString& path, const CString& reason) {
    Show(context, reason.IsEmpty() ? IDS_REPORT_CANNOT_CREATE : IDS_REPORT_CANNOT_CREATE_BECAUSE, MB_ICONSTOP,
         std::string(path.GetString()), std::string(reason.GetString()));
}

BOOL CanReadAndWrite(const CString& path) {
    return !path.IsEmpty() && access(ZelNativePath(path.GetString()).c_str(), R_OK | W_OK) == 0;
}

constexpr DWORD TEMP_MODE = STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE |
                            STGM_READWRITE;


}  // namespace

IStorage* CZelDoc::CreateTemporaryStorage(const OpenContext& context, BOOL bTemplateText) {
    const CString tempPath = PrefClaimTempFilePath();
    IStorage* pStorage = nullptr;
    if (tempPath.IsEmpty() || FAILED(StgCreateDocfile(tempPath.GetString(), TEMP_MODE, 0, &pStorage)) ||
        pStorage == nullptr) {
        PrefDiscardClaimedTempFile(tempPath);
        Show(context, IDS_REPORT_NO_TEMP_FILE, MB_ICONSTOP,
             std::filesystem::path(tempPath.GetString()).parent_path().string(),
             ZelGetString(bTemplateText ? IDS_TEMPLATE_NEW_FAILED : IDS_REPORT_NEW_FAILED));
        return nullptr;
    }
    return pStorage;
}

BOOL CZelDoc::InitFromDocument(CZelDoc& source, const OpenContext& context) {
    if (&source != this) {
        SetReport(source.TakeReport());
        m_header.rcWindow = source.m_header.rcWindow;
    }
    m_header.wTemplate = 0;
    m_bNeverSaved = TRUE;
    m_strPathName.Empty();
    IStorage* pStorage = CreateTemporaryStorage(context, FALSE);
    if (pStorage == nullptr) return FALSE;
    SetRootStorage(pStorage);
    SetTitle(ZelGetString(IDS_UNTITLED));
    m_header.wScreenReport = 1;
    if (context.pSession != nullptr && context.pSession->IsCatalogOpen()) {
        SetCatalogPath(context.pSession->Catalog().GetPathName());
        m_header.dwCatalogStamp = static_cast<DWORD>(context.pSession->Catalog().GetCreateTime().GetTime());
    }
    if (!WriteHeaderStream(m_pRootStorage) || !WritePreviewStream(m_pRootStorage)) {
        ReleaseRootStorage();
        Show(context, IDS_REPORT_CANNOT_SAVE, MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL CZelDoc::OnNewDocument(const OpenContext& context) {
    m_bNeverSaved = TRUE;
    m_bFirstActivation = TRUE;
    // A new report lives in a temporary file deleted when it is released.
    IStorage* pStorage = CreateTemporaryStorage(context, IsTemplate());
    if (pStorage == nullptr) return FALSE;
    SetRootStorage(pStorage);
    // A report is untitled until its first save; a template is named by its
    // number below.
    SetTitle(ZelGetString(IDS_UNTITLED));
    m_pSummary->SetAuthorFromUser();
    m_pSummary->SetCompanyFromUser();
    m_pSummary->RecordCreateDate();
    m_pSummary->SetNumPages(1);
    m_pSummary->SetAppnameFromApplication();
    if (IsTemplate()) {
        m_header.strLinkBase.Empty();
        m_header.strLinkTarget.Empty();
        m_header.strLinkRelative.Empty();
        m_header.dwCatalogStamp = 0;
        m_strPathName = CString(ZelGetString(IDS_TEMPLATE_UNTITLED)) + CString(std::to_string(++g_nUntitledTemplates).c_str());
        SetTitle(m_strPathName);
        if (ReportQueryMediator* pMediator = GetQueryFrame()) pMediator->SetDataSourceKind(4, FALSE);
    } else if (context.pSession != nullptr && context.pSession->IsCatalogOpen()) {
        SetCatalogPath(context.pSession->Catalog().GetPathName());
        m_header.dwCatalogStamp = static_cast<DWORD>(context.pSession->Catalog().GetCreateTime().GetTime());
    } else {
        m_header.strLinkTarget.Empty();
        m_header.strLinkRelative.Empty();
        m_header.dwCatalogStamp = 0;
    }
    if (!WriteHeaderStream(m_pRootStorage)) {
        ReleaseRootStorage();
        Show(context, IsTemplate() ? IDS_TEMPLATE_NEW_FAILED : IDS_REPORT_NEW_FAILED, MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL CZelDoc::SaveToStorage(const char* lpszPath) {
    if (m_pRootStorage == nullptr) return FALSE;
    if (!SaveSnapshotData(lpszPath != nullptr ? CString(lpszPath) : m_strPathName)) {
        m_pRootStorage->Revert();
        return FALSE;
    }
    BOOL bResult = TRUE;
    try {
        // Objects pasted from another report bring their items along.
        TakeInCopiedOleItems(m_pReport, m_items);
        ReportFileContents borrowed;
        borrowed.pReport = m_pReport;
        borrowed.pHtmlOptions = m_pHtmlOptions;
        borrowed.links.AddTail(&m_links);
        borrowed.items = m_items;
        if (const CObList* pStyles = StylesToWrite()) borrowed.styles.AddTail(const_cast<CObList*>(pStyles));
        struct Release {
            ReportFileContents& c;
            ~Release() {
                c.pReport = nullptr;
                c.pHtmlOptions = nullptr;
                c.links.RemoveAll();
                c.styles.RemoveAll();
            }
        } release{borrowed};
        WriteReportContentsStream(m_pRootStorage, borrowed);
    } catch (const ZelNotBuiltException&) {
        m_pRootStorage->Revert();
        throw;
    } catch (const CException&) {
        bResult = FALSE;
    }
    if (bResult) {
        m_header.wVersion = ReportFileHeader::wNewestAccepted;
        if (!WriteHeaderAndSummary(lpszPath)) bResult = FALSE;
        if (bResult && m_preview.HasBitmap() && !SavePreview(nullptr)) bResult = FALSE;
    }
    if (bResult && FAILED(m_pRootStorage->Commit(STGC_DEFAULT))) bResult = FALSE;
    if (!bResult) m_pRootStorage->Revert();
    return bResult;
}

BOOL CZelDoc::ReplaceWithSavedFile(const CString& savedPath, const CString& path) {
    // The storage lets go of the saved file, which takes the path's place,
    // and is opened again there for the saves to come.
    ReleaseRootStorage();
    const std::string saved = ZelNativePath(savedPath.GetString());
    const std::string target = ZelNativePath(path.GetString());
    // The file keeps the access rights it had.
    std::error_code ec;
    const auto rights = std::filesystem::status(target, ec).permissions();
    if (!ec) std::filesystem::permissions(saved, rights, ec);
    if (std::rename(saved.c_str(), target.c_str()) != 0) return FALSE;
    IStorage* pStorage = nullptr;
    if (FAILED(StgOpenStorage(path.GetString(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                              nullptr, 0, &pStorage)) ||
        pStorage == nullptr)
        return FALSE;
    SetRootStorage(pStorage);
    return TRUE;
}

BOOL CZelDoc::SaveDocument(const CString& path, const OpenContext& context) {
    if (m_pReport != nullptr) {
        // The start macro the report keeps goes into the header (the
        // report object holds none yet).
    }
    // Names are compared letter for letter (two names that differ by case
    // are two files), or by the file system when it knows both as one file.
    const BOOL bSaveAs = !ZelIsSamePath(path.GetString(), m_strPathName.GetString()) || m_pRootStorage == nullptr;
    // A document read from its file without the right to write it (the
    // quiet load of clients and batch runs) is saved as a new file that
    // takes its file's place, like a save under another path.
    const BOOL bNewFile = bSaveAs || m_bOpenedForReading;
    const CString oldPath = m_strPathName;
    IStorage* pOld = nullptr;
    // A file already at the path is replaced only once the whole save is
    // written: the save goes to a new file beside it, renamed over it at
    // the end, so that a failed save leaves the old file byte for byte.
    std::error_code ec;
    const std::string target = ZelNativePath(path.GetString());
    const BOOL bReplacing = bNewFile && std::filesystem::exists(target, ec);
    CString writePath = path;
    if (bReplacing) {
        std::string pattern = target + ".save-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            Show(context, IsTemplate() ? IDS_TEMPLATE_CANNOT_SAVE : IDS_REPORT_CANNOT_CREATE, 0,
                 std::string(path.GetString()));
            return FALSE;
        }
        close(fd);
        writePath = pattern.c_str();
    }
    if (bNewFile) {
        IStorage* pNew = nullptr;
        const DWORD dwMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
        if (FAILED(StgCreateDocfile(writePath.GetString(), dwMode, 0, &pNew)) || pNew == nullptr) {
            if (bReplacing) std::remove(ZelNativePath(writePath.GetString()).c_str());
            Show(context, IsTemplate() ? IDS_TEMPLATE_CANNOT_SAVE : IDS_REPORT_CANNOT_CREATE, 0,
                 std::string(path.GetString()));
            return DoSaveAs(nullptr, context);
        }
        // The summary of the old file goes with the report.
        if (m_pRootStorage != nullptr) CopyReportSummary(m_pRootStorage, pNew);
        pOld = DetachRootStorage();
        SetRootStorage(pNew);
    }
    // A failed save, or one that cannot be done yet, leaves the document in
    // the file it was in and no half-written new file behind.
    const auto restore = [&] {
        if (!bNewFile) return;
        ReleaseRootStorage();
        SetRootStorage(pOld);
        pOld = nullptr;
        std::remove(ZelNativePath(writePath.GetString()).c_str());
    };
    BOOL bStored = FALSE;
    try {
        bStored = SaveToStorage(path.GetString());
    } catch (...) {
        restore();
        throw;
    }
    if (bStored && bReplacing) bStored = ReplaceWithSavedFile(writePath, path);
    if (!bStored) {
        restore();
        Show(context, IsTemplate() ? IDS_TEMPLATE_CANNOT_SAVE : IDS_REPORT_CANNOT_SAVE, MB_ICONSTOP,
             std::string(path.GetString()));
        return FALSE;
    }
    if (pOld != nullptr) pOld->Release();
    SetModifiedFlag(FALSE);
    m_bNeverSaved = FALSE;
    m_bCatalogMoved = FALSE;
    m_bSnapshotChanged = FALSE;
    if (!IsTemplate() || bNewFile) SetPathName(path);
    // The file the document holds now is its own, written and kept open
    // for writing.
    if (bNewFile) m_bOpenedForReading = FALSE;
    if (bSaveAs) {
        WriteAuditEvent("Report Save As",
                        {{"ORIGINAL REPORT NAME", std::string(oldPath.GetString())},
                         {"NEW REPORT NAME", std::string(path.GetString())},
                         {"REPORT TYPE", TypeText(*this)}},
                        ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 0, 0);
    } else {
        WriteAuditEvent("Report Save", {{"REPORT NAME", std::string(path.GetString())}, {"REPORT TYPE", TypeText(*this)}},
                        ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 0, 0);
    }
    return TRUE;
}

BOOL CZelDoc::OnSaveDocument(const CString& path, const OpenContext& context) {
    DWORD dwVersion = m_header.wVersion;
    CString writer = m_header.GetVersionText();
    if (IsSummaryValid()) {
        dwVersion = m_pSummary->GetReportVersion();
        if (m_pSummary->GetAppVersion() != nullptr) writer = m_pSummary->GetAppVersion();
    }
    if (dwVersion > ReportFileHeader::wNewestAccepted &&
        Show(context, IDS_REPORT_NEWER_BUILD, MB_OKCANCEL | MB_ICONEXCLAMATION, std::string(path.GetString()),
             std::string(writer.GetString())) != IDOK)
        return FALSE;
    return SaveDocument(path, context);
}

BOOL CZelDoc::OnFileSave(const OpenContext& context) {
    const BOOL bNeedsSaveAs = m_strPathName.IsEmpty() || !CanReadAndWrite(m_strPathName) || !m_strCopyOfPath.IsEmpty();
    if (!bNeedsSaveAs) return DoSaveAs(&m_strPathName, context);
    const BOOL bSaved = DoSaveAs(nullptr, context);
    if (bSaved) m_strCopyOfPath.Empty();
    return bSaved;
}

namespace {

// Whether the governor fixes the report's data source, so that Save As may
// not change whether the rows go with it.
BOOL IsDataSourceChoiceImposed(AtQuery* pQuery) {
    if (pQuery == nullptr) return FALSE;
    GovernorSetting setting;
    const GovernorContext governed = pQuery->GetGovernorContext();
    GetGovernorSetting(setting, GSE_DATA_SOURCE_KIND, &governed);
    DWORD dwKind = 0;
    return setting.HasValue() && setting.HasLimit() && setting.GetKindValue(dwKind) && dwKind != 0 &&
           IsSettingStateOn(GSE_DATA_SOURCE_KIND);
}

// Some object of the report below its root has a query of its own, other
// than the report's.
BOOL HasFrameWithOwnQuery(AtRepObj* pReport) {
    if (pReport == nullptr) return FALSE;
    const AtQuery* pReportQuery = pReport->GetQueryMediator()->GetBoundQuery();
    PreOrderReportObjectIter objects(pReport);
    for (objects.First(); !objects.IsDone(); objects.Next()) {
        AtRepObj* pObject = objects.CurrentItem();
        const ReportQueryMediator* pMediator = pObject != pReport ? pObject->GetQueryMediator() : nullptr;
        const AtQuery* pQuery = pMediator != nullptr ? pMediator->GetBoundQuery() : nullptr;
        if (pQuery != nullptr && pQuery != pReportQuery) return TRUE;
    }
    return FALSE;
}

}  // namespace

void CZelDoc::FillSaveAsTypes(ReportSaveAsRequest& request) const {
    request.kinds.clear();
    request.exportFilters.clear();
    if (IsTemplate()) {
        request.kinds = {REPORT_SAVE_TEMPLATE};
        return;
    }
    if (CZelDoc::MaySaveReports()) {
        request.kinds = {REPORT_SAVE_REPORT};
        // A template fixes one query's columns: a report with frames of
        // queries of their own makes none.
        if (!HasFrameWithOwnQuery(m_pReport)) request.kinds.push_back(REPORT_SAVE_TEMPLATE);
    }
    ReportQueryMediator* pMediator = GetQueryFrame();
    // A remote result a batch left and no save has kept yet is no hot file.
    if (pMediator == nullptr || pMediator->GetQuery() == nullptr || !pMediator->GetQuery()->IsOpenedBatchedResult())
        request.kinds.push_back(REPORT_SAVE_HOT_FILE);
    // The export filter libraries beside the program, in the order of their
    // filter texts.
    CObList formats;
    ScanExportFilters(formats, IsSnapshot());
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        const auto* pFormat = static_cast<const CefInfo*>(formats.GetNext(pos));
        request.kinds.push_back(REPORT_SAVE_EXPORT_FILTER);
        request.exportFilters.push_back(
            {pFormat->GetFilterText(),
             std::filesystem::path(pFormat->GetLibraryPath() != nullptr ? pFormat->GetLibraryPath() : "")
                 .filename()
                 .string()
                 .c_str(),
             pFormat->HasOptions()});
    }
    DeleteExportFormats(formats);
    request.kinds.push_back(REPORT_SAVE_SPREADSHEET);
    request.kinds.push_back(REPORT_SAVE_PDF);
}

BOOL CZelDoc::DoSaveAs(const CString* pPath, const OpenContext& context) {
    m_bSaveWithData = FALSE;
    int nKind = IsTemplate() ? REPORT_SAVE_TEMPLATE : REPORT_SAVE_REPORT;
    ReportSaveAsRequest request;
    CString path = pPath != nullptr ? *pPath : CString();
    CString filterLibrary;
    // The filter library the dialog loaded for its options, kept loaded
    // through the save.
    std::shared_ptr<void> filterModule;
    if (pPath == nullptr) {
        request.proposedName = m_strPathName;
        if (request.proposedName.IsEmpty()) {
            std::string title(m_strTitle.GetString());
            title = title.substr(0, 8);
            const size_t nStop = title.find_first_of(" #%;/\\");
            if (nStop != std::string::npos) title = title.substr(0, nStop);
            request.proposedName = (title + "." + ZelGetString(IsTemplate() ? IDS_TEMPLATE_EXTENSION
                                                                            : IDS_REPORT_EXTENSION)).c_str();
        }
        FillSaveAsTypes(request);
        if (!IsTemplate() && !CZelDoc::MaySaveReports())
            request.proposedName =
                std::filesystem::path(request.proposedName.GetString()).replace_extension(".zmb").string().c_str();
        ReportQueryMediator* pMediator = GetQueryFrame();
        AtQuery* pQuery = GetQuery();
        request.bWithData = pQuery != nullptr && !pMediator->HasRemoteSnapshot() && pMediator->GetDataSourceKind() == 1;
        request.bDataChoiceImposed = IsDataSourceChoiceImposed(pQuery);
        if (pQuery != nullptr && pQuery->IsOpenedBatchedResult()) request.proposedName.Empty();
        for (;;) {
            const ReportSaveAsAnswer answer =
                context.pUi != nullptr ? context.pUi->AskSaveAs(request) : ReportSaveAsAnswer{};
            if (!answer.bOk) return FALSE;
            if (!m_strCopyOfPath.IsEmpty() && answer.path == m_strCopyOfPath) {
                Show(context, IDS_REPORT_SAVE_OVER_ORIGINAL, MB_ICONSTOP);
                continue;
            }
            path = answer.path;
            nKind = answer.nKind;
            filterLibrary = answer.filterLibrary;
            filterModule = answer.filterModule;
            if (!m_strCopyOfPath.IsEmpty()) m_strCopyOfPath.Empty();
            break;
        }
        // The save-with-data box: a report's rows can go with it while a
        // catalog is open, unless the governor decides.
        BOOL bWithData = request.bWithData;
        if (nKind == REPORT_SAVE_REPORT && pQuery != nullptr && context.pSession != nullptr &&
            context.pSession->IsCatalogOpen() && !request.bDataChoiceImposed && context.pUi != nullptr) {
            ReportSaveWithDataQuestion question;
            question.path = path;
            question.bWithData = request.bWithData;
            const int nAnswer = context.pUi->AskSaveWithData(question);
            if (nAnswer == IDCANCEL) return FALSE;
            bWithData = nAnswer == IDYES;
        }
        if (nKind == REPORT_SAVE_REPORT) {
            m_bSaveWithData = bWithData;
            // Without its rows a snapshot report reads the database again.
            if (!bWithData && pQuery != nullptr && !pMediator->HasRemoteSnapshot() && pMediator->GetDataSourceKind() == 1)
                pMediator->SetDataSourceKind(0, FALSE);
        }
    }
    // The class's right to save reports holds whoever names the path.
    if ((nKind == REPORT_SAVE_REPORT || nKind == REPORT_SAVE_TEMPLATE) && !CZelDoc::MaySaveReports()) {
        Show(context, IDS_REPORT_CLASS_CANNOT_SAVE, MB_ICONSTOP);
        return FALSE;
    }
    // A report's or a template's name holds nothing but a report or a
    // template: an export or a publication never takes it.
    if (nKind != REPORT_SAVE_REPORT && nKind != REPORT_SAVE_TEMPLATE && IsReportFileName(path)) {
        Show(context, IDS_EXPORT_OVER_REPORT, MB_ICONSTOP, std::string(path.GetString()));
        return FALSE;
    }
    // Nor is a report or a template written under another kind's name.
    if ((nKind == REPORT_SAVE_REPORT || nKind == REPORT_SAVE_TEMPLATE) && IsOtherFormatFileName(path)) {
        Show(context, IDS_REPORT_OVER_OTHER_FORMAT, MB_ICONSTOP, std::string(path.GetString()));
        return FALSE;
    }
    const CString oldPath = m_strPathName;
    BOOL bResult = FALSE;
    switch (nKind) {
    case REPORT_SAVE_REPORT:
        bResult = OnSaveDocument(path, context);
        if (bResult) RecordReportUsageEvent(REPORT_USAGE_SAVE_AS, oldPath, path);
        break;
    case REPORT_SAVE_TEMPLATE:
        if (!IsTemplate()) {
            m_header.wTemplate = 1;
            m_header.strLinkTarget.Empty();
            m_header.strLinkRelative.Empty();
            m_header.dwCatalogStamp = 0;
        }
        // A report saved as a template keeps the columns it shows and runs
        // no more: its queries' column lists are fixed (sample rows).
        if (auto* pReport = dynamic_cast<AtRepFr*>(m_pReport);
            pReport != nullptr && (GetQueryFrame() == nullptr || !GetQueryFrame()->IsColumnListFixed())) {
            pReport->FixQueryColumns();
            UpdateAllViews(kHintRebuild);
        }
        bResult = OnSaveDocument(path, context);
        if (bResult) RecordReportUsageEvent(REPORT_USAGE_TEMPLATE_SAVE_AS, oldPath, path);
        break;
    case REPORT_SAVE_HOT_FILE: bResult = SaveAsHotFile(path, context); break;
    case REPORT_SAVE_EXPORT_FILTER:
        bResult = SaveThroughExportFilter(path, filterLibrary, context);
        // A query definition names the catalog's database: the registry
        // keeps the definition the security service agrees with.
        if (bResult && IsQueryDefinitionPath(path)) {
            const CString database = ReportExportDocument(*this, context).GetDatabaseName();
            (void)KeepDatabaseDefinitionForQueryFile(database, FindSecurityServiceDefinition(database).get());
        }
        break;
    case REPORT_SAVE_SPREADSHEET: bResult = PublishSpreadsheet(path, context); break;
    case REPORT_SAVE_PDF: bResult = PublishPdf(path, context); break;
    default: return FALSE;
    }
    if (bResult && nKind >= REPORT_SAVE_HOT_FILE) RecordReportUsageEvent(REPORT_USAGE_EXPORT, path);
    // The report now lives in the file it was saved as.
    if (bResult && (nKind == REPORT_SAVE_REPORT || nKind == REPORT_SAVE_TEMPLATE))
        SetTitle(std::filesystem::path(path.GetString()).filename().string().c_str());
    return bResult;
}

BOOL CZelDoc::SaveAsHotFile(const CString& path, const OpenContext& context) {
    ReportExportDocument exports(*this, context);
    ReportQueryMediator* pMediator = GetQueryFrame();
    if (pMediator == nullptr || pMediator->GetQuery() == nullptr) {
        Show(context, IDS_HOT_FILE_CANNOT_WRITE, MB_ICONSTOP, std::string(path.GetString()));
        return FALSE;
    }
    // Rows that come from the database need it connected, or a hot file in
    // its place when the catalog names no database.
    if (pMediator->GetDataSourceKind() != 1 && !exports.IsDatabaseConnected() &&
        (exports.CatalogHasDatabase() || !exports.HasHotFileAttached())) {
        Show(context, IDS_EXPORT_NO_DATABASE, MB_ICONSTOP);
        return FALSE;
    }
    if (!exports.WriteHotfile(path)) {
        Show(context, IDS_HOT_FILE_CANNOT_WRITE, MB_ICONSTOP, std::string(path.GetString()));
        return FALSE;
    }
    return TRUE;
}

BOOL CZelDoc::SaveThroughExportFilter(const CString& path, const CString& library, const OpenContext& context) {
    ReportExportDocument exports(*this, context);
    BOOL bDone = FALSE;
    try {
        ExportReport(exports, path.GetString(), library.GetString(), &bDone);
    } catch (const CatalogAutomationError& e) {
        ShowCannotCreate(context, path, e.GetDescription());
        return FALSE;
    }
    return bDone;
}

BOOL CZelDoc::PublishSpreadsheet(const CString& path, const OpenContext& context) {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pReport);
    if (pReport == nullptr) return FALSE;
    ReportExportDocument exports(*this, context);
    CString error;
    bool bDone = false;
    AdoptDefaultPaper();
    try {
        RunReportQueries();
        BuiltInSpreadsheetVisitorFactory factory;
        XlsxPublisher publisher(*pReport, exports, factory);
        publisher.Reset();
        bDone = publisher.RenderPages(std::string(path.GetString()), XlsxPublishOptions{}, error);
    } catch (const ZelNotBuiltException&) {
        throw;
    } catch (const CException&) {
        bDone = false;
    }
    if (!bDone) {
        ShowCannotCreate(context, path, error);
        return FALSE;
    }
    return TRUE;
}

CString CZelDoc::GetPublishTitle() const {
    if (auto* pReport = dynamic_cast<AtRepFr*>(m_pReport)) {
        const CString framed = ReportTitleFrameText(*pReport);
        if (!framed.IsEmpty()) return framed;
    }
    if (!m_strInfoTexts[0].IsEmpty()) return m_strInfoTexts[0];
    if (!m_strPathName.IsEmpty()) return std::filesystem::path(m_strPathName.GetString()).stem().string().c_str();
    return m_strTitle;
}

CString CZelDoc::GetCatalogFileTitle() const {
    const CString path = GetCatalogPath();
    const CString& named = path.IsEmpty() ? GetCatalogName() : path;
    if (named.IsEmpty()) return CString();
    // A stored path may come from either system.
    std::string text = named.GetString();
    const auto slash = text.find_last_of("/\\");
    if (slash != std::string::npos) text.erase(0, slash + 1);
    const auto dot = text.rfind('.');
    if (dot != std::string::npos && dot > 0) text.erase(dot);
    return CString(text.c_str());
}

BOOL CZelDoc::PublishPdf(const CString& path, const OpenContext& context) {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pReport);
    if (pReport == nullptr) return FALSE;
    AdoptDefaultPaper();
    RunReportQueries();
    // The run switches the report to page layout and keeps its view from
    // drawing while the pages are formatted.
    ReportExportDocument exports(*this, context);
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(*pReport, factory, &exports);
    publisher.Reset();
    PdfPublishOptions options;
    options.title = GetPublishTitle();
    options.author = m_strInfoTexts[1];
    options.creator = ZelGetProductName();
    CString error;
    if (!publisher.Publish(std::string(path.GetString()), options, error)) {
        ShowCannotCreate(context, path, error);
        return FALSE;
    }
    return TRUE;
}

BOOL CZelDoc::SaveModified(const OpenContext& context) {
    if (m_bCatalogMoved || m_bSnapshotChanged) SetModifiedFlag(TRUE);
    if (!IsModified()) return TRUE;
    // Asked also when the database layer failed: closing without asking
    // would lose the report's changes.
    const int nAnswer = Show(context, IDS_REPORT_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION,
                             std::string(m_strTitle.IsEmpty() ? ZelGetString(IDS_UNTITLED) : m_strTitle.GetString()));
    if (nAnswer == IDCANCEL) return FALSE;
    if (nAnswer == IDNO) return TRUE;
    const BOOL bAsk = m_strPathName.IsEmpty() || !CanReadAndWrite(m_strPathName) || !m_strCopyOfPath.IsEmpty();
    return DoSaveAs(bAsk ? nullptr : &m_strPathName, context);
}

void CZelDoc::OnCloseDocument() {
    WriteAuditEvent("Report Close", {{"REPORT NAME", ""}, {"REPORT TYPE", ""}}, ZelAuditLogGetSessionId(),
                    ZelAuditLogGetContextId(), 0, 1);
    m_bFirstActivation = FALSE;
    if (m_bClosing) return;
    m_bClosing = TRUE;
    RecordReportUsageEvent(IsTemplate() ? REPORT_USAGE_TEMPLATE_CLOSE : REPORT_USAGE_CLOSE, m_strPathName);
    m_bOpenedByAutomation = FALSE;
    // The copies of its embedded files opened go with the report.
    if (m_pOpenedFileCopies != nullptr) m_pOpenedFileCopies->RemoveAll();
    // The storage goes; a temporary file goes with it.
    ReleaseRootStorage();
}
