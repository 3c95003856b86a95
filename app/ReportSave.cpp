// New reports, saving, Save As and closing.
#include "ReportDocument.h"

#include "CatalogSession.h"
#include "NativePath.h"
#include "NotBuilt.h"
#include "PrefFolders.h"
#include "ReportDocumentUi.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "ReportExportSave.h"
#include "Storage.h"
#include "SummaryHolders.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "layout/model/AtRepFr.h"
#include "output/publish/PdfPublisher.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cstdio>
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

BOOL CanReadAndWrite(const CString& path) {
    return !path.IsEmpty() && access(ZelNativePath(path.GetString()).c_str(), R_OK | W_OK) == 0;
}

constexpr DWORD TEMP_MODE = STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE |
                            STGM_READWRITE;


}  // namespace

BOOL CZelDoc::OnNewDocument(const OpenContext& context) {
    m_bNeverSaved = TRUE;
    m_bFirstActivation = TRUE;
    // A new report lives in a temporary file deleted when it is released.
    const CString tempPath = PrefClaimTempFilePath();
    IStorage* pStorage = nullptr;
    if (tempPath.IsEmpty() || FAILED(StgCreateDocfile(tempPath.GetString(), TEMP_MODE, 0, &pStorage)) ||
        pStorage == nullptr) {
        PrefDiscardClaimedTempFile(tempPath);
        Show(context, IDS_REPORT_NO_TEMP_FILE, MB_ICONSTOP,
             std::filesystem::path(tempPath.GetString()).parent_path().string(),
             ZelGetString(IsTemplate() ? IDS_TEMPLATE_NEW_FAILED : IDS_REPORT_NEW_FAILED));
        return FALSE;
    }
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

BOOL CZelDoc::SaveSnapshotData() {
    ReportQueryMediator* pMediator = GetQueryFrame();
    const BOOL bRemote = pMediator != nullptr && pMediator->GetQuery() != nullptr && pMediator->HasRemoteSnapshot();
    const BOOL bWithData = m_bSaveWithData ||
                           (pMediator != nullptr && pMediator->GetQuery() != nullptr && !bRemote &&
                            pMediator->GetDataSourceKind() == 1);
    // The rows of a report saved with its data go into the report's own
    // storage as a local snapshot table; that writer takes no report
    // storage yet.
    if (bWithData) ZEL_NOT_BUILT();
    m_header.wSnapshot = bRemote || bWithData ? 1 : 0;
    return TRUE;
}

BOOL CZelDoc::SaveToStorage(const char* lpszPath) {
    if (m_pRootStorage == nullptr) return FALSE;
    if (!SaveSnapshotData()) return FALSE;
    BOOL bResult = TRUE;
    try {
        ReportFileContents borrowed;
        borrowed.pReport = m_pReport;
        borrowed.pHtmlOptions = m_pHtmlOptions;
        borrowed.links.AddTail(&m_links);
        if (m_styleSource) borrowed.styles.AddTail(const_cast<CObList*>(&m_styleSource()));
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

BOOL CZelDoc::SaveDocument(const CString& path, const OpenContext& context) {
    if (m_pReport != nullptr) {
        // The start macro the report keeps goes into the header (the
        // report object holds none yet).
    }
    const BOOL bNewFile = path.CompareNoCase(m_strPathName) != 0 || m_pRootStorage == nullptr;
    const CString oldPath = m_strPathName;
    IStorage* pOld = nullptr;
    BOOL bCreatedFile = FALSE;
    if (bNewFile) {
        IStorage* pNew = nullptr;
        const DWORD dwMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
        if (FAILED(StgCreateDocfile(path.GetString(), dwMode, 0, &pNew)) || pNew == nullptr) {
            Show(context, IsTemplate() ? IDS_TEMPLATE_CANNOT_SAVE : IDS_REPORT_CANNOT_CREATE, 0,
                 std::string(path.GetString()));
            return DoSaveAs(nullptr, context);
        }
        bCreatedFile = TRUE;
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
        if (bCreatedFile) std::remove(ZelNativePath(path.GetString()).c_str());
    };
    BOOL bStored = FALSE;
    try {
        bStored = SaveToStorage(path.GetString());
    } catch (...) {
        restore();
        throw;
    }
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
    if (bNewFile) {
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

BOOL CZelDoc::DoSaveAs(const CString* pPath, const OpenContext& context) {
    m_bSaveWithData = FALSE;
    int nKind = IsTemplate() ? REPORT_SAVE_TEMPLATE : REPORT_SAVE_REPORT;
    ReportSaveAsRequest request;
    CString path = pPath != nullptr ? *pPath : CString();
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
        if (IsTemplate()) {
            request.kinds = {REPORT_SAVE_TEMPLATE};
        } else {
            request.kinds = {REPORT_SAVE_HOT_FILE, REPORT_SAVE_SPREADSHEET, REPORT_SAVE_PDF};
            const ReportQueryMediator* pMediator = GetQueryFrame();
            AddExportFilterTypes(request, pMediator != nullptr && pMediator->GetDataSourceKind() == 1);
            if (!CZelDoc::MaySaveReports()) {
                request.proposedName = std::filesystem::path(request.proposedName.GetString())
                                           .replace_extension(".pdf").string().c_str();
            } else {
                request.kinds.insert(request.kinds.begin(), {REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE});
            }
        }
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
            m_bSaveWithData = answer.bWithData;
            if (!m_strCopyOfPath.IsEmpty()) m_strCopyOfPath.Empty();
            break;
        }
    }
    // The class's right to save reports holds whoever names the path.
    if ((nKind == REPORT_SAVE_REPORT || nKind == REPORT_SAVE_TEMPLATE) && !CZelDoc::MaySaveReports()) {
        Show(context, IDS_REPORT_CLASS_CANNOT_SAVE, MB_ICONSTOP);
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (IsExportFilterSaveKind(nKind)) return SaveThroughExportFilter(*this, path, request, nKind, context);
    switch (nKind) {
    case REPORT_SAVE_REPORT: bResult = OnSaveDocument(path, context); break;
    case REPORT_SAVE_TEMPLATE:
        if (!IsTemplate()) {
            m_header.wTemplate = 1;
            m_header.strLinkTarget.Empty();
            m_header.strLinkRelative.Empty();
            m_header.dwCatalogStamp = 0;
        }
        bResult = OnSaveDocument(path, context);
        break;
    case REPORT_SAVE_PDF: bResult = PublishPdf(path, context); break;
    default:
        // Hot files and spreadsheets from the Save As dialog are not
        // written from a document yet.
        ZEL_NOT_BUILT();
    }
    // The report now lives in the file it was saved as.
    if (bResult && (nKind == REPORT_SAVE_REPORT || nKind == REPORT_SAVE_TEMPLATE))
        SetTitle(std::filesystem::path(path.GetString()).filename().string().c_str());
    return bResult;
}

BOOL CZelDoc::PublishPdf(const CString& path, const OpenContext& context) {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pReport);
    if (pReport == nullptr) return FALSE;
    RunReportQueries();
    PageLayoutScope pageLayout(*this);
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(*pReport, factory);
    publisher.Reset();
    PdfPublishOptions options;
    options.title = m_strInfoTexts[0].IsEmpty() ? m_strTitle : m_strInfoTexts[0];
    options.author = m_strInfoTexts[1];
    CString error;
    if (!publisher.Publish(std::string(path.GetString()), options, error)) {
        Show(context, IDS_REPORT_CANNOT_CREATE, MB_ICONSTOP, std::string(path.GetString()), std::string(error.GetString()));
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
    m_bOpenedByAutomation = FALSE;
    // The storage goes; a temporary file goes with it.
    ReleaseRootStorage();
}
