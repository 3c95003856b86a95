// Opening report files: the interactive open with its decisions, the quiet
// load, the search for the report's catalog and the inspection of report
// files without a document.
#include "ReportOpen.h"

#include "CatalogSession.h"
#include "CatalogSessionUi.h"
#include "Exceptions.h"
#include "InternalLink.h"
#include "NativePath.h"
#include "NotBuilt.h"
#include "OpenStorage.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "ReportDocumentUi.h"
#include "ReportFile.h"
#include "ReportFileDialogRules.h"
#include "ReportUsageEvents.h"
#include "Storage.h"
#include "SummaryHolders.h"
#include "ZelAppContext.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "BuildNumbers.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatFileHeader.h"
#include "catalog/catfile/CatStreamFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "data/sql/SqlEnvironment.h"

#include <filesystem>
#include <string>

#include <strings.h>
#include <unistd.h>

namespace {

constexpr UINT ID_FILE_SAVE = 57603;
constexpr const char* AUDIT_REPORT_OPEN = "Report Open";
constexpr const char* AUDIT_ATTR_REPORT_NAME = "REPORT NAME";
constexpr const char* AUDIT_ATTR_REPORT_TYPE = "REPORT TYPE";

// One mark for the whole program, set by OnOpenDocument alone. The quiet OpenDocument neither
// tests nor sets it, so IsReportOpenRunning stays FALSE during a quiet load.
BOOL g_bOpening = FALSE;

// Clears the opening mark however the open ends.
struct OpeningMark {
    // Marks do not nest: the destructor writes FALSE and not the earlier value, so a mark may be
    // made only after g_bOpening was found FALSE.
    OpeningMark() { g_bOpening = TRUE; }
    ~OpeningMark() { g_bOpening = FALSE; }
};

// bEnd is 0 for the event at the start of an open and again for one that failed; 1 goes with
// success, the one case that also names the report type.
void AuditOpen(const CString& path, BYTE bEnd, const char* lpszType = nullptr) {
    ZelAuditAttributes attributes{{AUDIT_ATTR_REPORT_NAME, std::string(path.GetString())}};
    if (lpszType != nullptr) attributes[AUDIT_ATTR_REPORT_TYPE] = lpszType;
    WriteAuditEvent(AUDIT_REPORT_OPEN, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, bEnd);
}

const char* ReportTypeText(const CZelDoc& doc) {
    if (doc.IsTemplate()) return "Template";
    if (doc.IsSnapshot()) return "SnapShot";
    return "Report";
}

// Without a user interface nothing is shown and the answer is IDCANCEL, so a caller that asks a
// question gets no consent by default.
int Show(const CZelDoc::OpenContext& context, UINT nId, UINT nStyle, const std::string& a = "",
         const std::string& b = "") {
    return context.pUi != nullptr ? context.pUi->Message(nId, nStyle, a, b) : IDCANCEL;
}

BOOL IsInteractive() {
    ZelAppContext* pApp = GetZelApp();
    return pApp != nullptr && pApp->IsInteractive();
}


// What the compound-file layer answers for a file that holds no report at
// all (empty, text, another program's file: its "file already exists" says
// nothing to a user) or a damaged one.
bool IsNotAReportFile(HRESULT hr) {
    return hr == STG_E_FILEALREADYEXISTS || hr == STG_E_INVALIDHEADER || hr == STG_E_DOCFILECORRUPT;
}

// Asks the file system for the real user's right to write at this moment; it says nothing about
// another program holding the file.
BOOL CanWrite(const CString& path) { return access(ZelNativePath(path.GetString()).c_str(), W_OK) == 0; }

// Transacted, so changes stay out of the file until they are committed; others may read the file
// meanwhile but not write it.
HRESULT OpenForReadWrite(const CString& path, IStorage** ppStorage, ZelErrorInfo& error) {
    return OpenStorageFile(path.GetString(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                           nullptr, 0, ppStorage, &error);
}

HRESULT OpenForReading(const CString& path, IStorage** ppStorage, ZelErrorInfo& error) {
    return OpenStorageWithRetry(path.GetString(), nullptr, nullptr, 0, ppStorage, &error);
}

// The link the header keeps, based at the report's own path.
void HeaderLink(const ReportFileHeader& header, const CString& reportPath, InternalLink& link) {
    link.SetTargetPathAsIs(header.strLinkTarget.GetString());
    if (!reportPath.IsEmpty()) link.SetBasePath(reportPath.GetString());
}

}  // namespace

BOOL IsReportOpenRunning() { return g_bOpening; }

CString CZelDoc::SummaryAppVersion() const {
    const char* lpszVersion = IsSummaryValid() ? m_pSummary->GetAppVersion() : nullptr;
    return lpszVersion != nullptr ? CString(lpszVersion) : CString();
}

// ---- the catalog ----

BOOL CZelDoc::LocateCatalog(CatalogSession& session, CString& catalogPath, BOOL& bMoved) {
    bMoved = FALSE;
    const CString target = m_header.strLinkTarget;
    // Without a target there is nothing to search for, so the answer is FALSE and no question is
    // asked.
    if (target.IsEmpty()) {
        catalogPath.Empty();
        return FALSE;
    }
    const CTime stamp(static_cast<time_t>(m_header.dwCatalogStamp));
    // The open catalog the report was made on (its stamp is that catalog's
    // creation time) is used as it is.
    if (session.IsCatalogOpen() && m_header.dwCatalogStamp != 0 && session.Catalog().GetCreateTime() == stamp) {
        // Returns before the search, so bMoved stays FALSE and the document is not marked changed.
        // A stamp of 0, as a new header has, does not get here even if the times would agree.
        catalogPath = session.Catalog().GetPathName();
        return TRUE;
    }
    InternalLink link;
    HeaderLink(m_header, m_strPathName, link);
    // Asking needs someone to answer: a quiet or non-interactive open, or a snapshot, takes what
    // the search finds by itself.
    const BOOL bAsk = !IsSnapshot() && IsInteractive() && !m_bQuietOpen;
    BOOL bStampDiffers = FALSE;
    if (!session.ResolveReportCatalog(link, stamp, IsSnapshot(), catalogPath, bStampDiffers, bAsk)) {
        catalogPath.Empty();
        return FALSE;
    }
    // The open catalog that accepts the stamp is used as it is.
    if (session.IsCatalogOpen() && catalogPath == session.Catalog().GetPathName() && !bStampDiffers) return TRUE;
    bMoved = bStampDiffers;
    // This mark does not outlast a successful open: OpenDocument and OnOpenDocument both set the
    // flag anew once the contents are loaded.
    SetModifiedFlag(TRUE);
    return TRUE;
}

namespace {

// 2 when the administration record of the catalog file at path accepts the
// stamp, 12 when it does not; 22 when the file does not open as a compound
// file or (below build 15360) its record does not read; from build 15360 24,
// 25 or 26 when its contents storage, its administration stream or the
// record does not open or read. The file is only read.
int CheckOtherCatalogAdmin(const CString& path, const CatFileHeader& header, const CTime& stamp) {
    // This probe opens one level after the other merely to tell 22, 24 and 25 apart; the record
    // itself is read further down. Catalogs below the contents-storage build skip it.
    if (header.GetVersion() >= ZEL_BUILD_CONTENTS_STORAGE) {
        IStorage* pStorage = nullptr;
        if (FAILED(StgOpenStorage(path.GetString(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READ,
                                  nullptr, 0, &pStorage)) ||
            pStorage == nullptr)
            return 22;
        IStorage* pContents = nullptr;
        const BOOL bContents =
            SUCCEEDED(pStorage->OpenStorage(ZelGetString(IDS_CATFILE_CONTENTS_STORAGE), nullptr,
                                            STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &pContents)) &&
            pContents != nullptr;
        IStream* pAdmin = nullptr;
        const BOOL bAdmin = bContents &&
                            SUCCEEDED(pContents->OpenStream(ZelGetString(IDS_CATFILE_ADMIN_STREAM), nullptr,
                                                            STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pAdmin)) &&
                            pAdmin != nullptr;
        // Released from the inside out, and all before CatFile opens the same path. The codes 24
        // and 25 are returned after this, so no early return keeps a storage open.
        if (pAdmin != nullptr) pAdmin->Release();
        if (pContents != nullptr) pContents->Release();
        pStorage->Release();
        if (!bContents) return 24;
        if (!bAdmin) return 25;
    }
    // The catalog's own reader reads the record with its build's layout.
    // The candidate is the catalog in use while its record is read and
    // asked, so that the record answers for itself and not for the open
    // catalog; the open catalog is in use again afterwards.
    CatFile catalog;
    // 22 stands when Open fails, as neither of the tests below then replaces it.
    int nCode = 22;
    {
        // catalog is declared outside this block so that it outlives the scope that names it as
        // the catalog in use; the block ends the scope before the function returns.
        OpenCatalogScope inUse(&catalog);
        const BOOL bOpened = catalog.Open(path, CATFILE_MODE_SHARED_READ, TRUE) == CATFILE_OPEN_OK;
        // Evaluated left to right: the contents are read only from an opened file, and the record
        // is asked for only after the contents were read. A null record after a successful open is
        // what gives 26, or 22 for an older build.
        AtCatalogAdmin* pAdmin =
            bOpened && catalog.ReadContents() ? catalog.GetCatalogAdmin(CATFILE_LOAD_NEVER) : nullptr;
        if (bOpened && pAdmin == nullptr) nCode = header.GetVersion() >= ZEL_BUILD_CONTENTS_STORAGE ? 26 : 22;
        if (pAdmin != nullptr) nCode = pAdmin->IsCompatibleCatalogStamp(stamp) ? 2 : 12;
        catalog.Close();
    }
    return nCode;
}

}  // namespace

int CZelDoc::CheckCatalogFile(CatalogSession& session, const CString& catalogPath, const CatFileHeader* pHeader) {
    // Works down from the path to the contents: 10 without a path, 23 without an open catalog's
    // header to compare with, then one code for each way the candidate's header can fail, and last
    // the comparison of the two catalogs.
    if (catalogPath.IsEmpty()) return 10;
    if (pHeader == nullptr) return 23;
    CatFileHeader candidate;
    switch (CatalogSession::ReadCatalogFileHeader(catalogPath, &candidate)) {
    case CATALOG_HEADER_OK: break;
    case CATALOG_HEADER_FILE_NOT_FOUND: return 3;
    case CATALOG_HEADER_ACCESS_DENIED: return 4;
    case CATALOG_HEADER_NOT_COMPOUND: return 5;
    case CATALOG_HEADER_PATH_NOT_FOUND: return 6;
    case CATALOG_HEADER_NO_STREAM: return 7;
    case CATALOG_HEADER_EXCEPTION: return 8;
    case CATALOG_HEADER_BAD_VERSION: return 9;
    case CATALOG_HEADER_TOO_MANY_FILES: return 17;
    case CATALOG_HEADER_NO_MEMORY: return 18;
    case CATALOG_HEADER_OLD_FORMAT: return 19;
    case CATALOG_HEADER_OLD_LIBRARY: return 20;
    case CATALOG_HEADER_LOCKED: return 21;
    case CATALOG_HEADER_NO_RECORD: return 23;
    default: return 22;
    }
    (void)session;
    // Equal creation times mean the same catalog, and the first later time that differs decides. A
    // candidate modified at 10:05 against 10:00 gives 13, the reverse 14; with equal modification
    // times a newer update time gives 15, an older one 16; if all agree the answer is 1.
    if (candidate.GetCreateTime() == pHeader->GetCreateTime()) {
        if (candidate.GetModificationTime() != pHeader->GetModificationTime())
            return candidate.GetModificationTime() > pHeader->GetModificationTime() ? 13 : 14;
        if (candidate.GetUpdateTime() != pHeader->GetUpdateTime())
            return candidate.GetUpdateTime() > pHeader->GetUpdateTime() ? 15 : 16;
        return 1;
    }
    // Another catalog: its administration record, read from the file
    // alone, says whether it accepts the open catalog's creation time.
    return CheckOtherCatalogAdmin(catalogPath, candidate, pHeader->GetCreateTime());
}

// ---- loading ----

void CZelDoc::LoadFromStorage() {
    // Read into a local first, so the document adopts contents only after the whole stream was
    // read without an exception.
    ReportFileContents contents;
    ReadReportContentsStream(m_pRootStorage, m_header, contents);
    AdoptContents(contents);
}

BOOL CZelDoc::TryLoadFromStorage(UINT* pnMessage) {
    if (pnMessage != nullptr) *pnMessage = 0;
    try {
        LoadFromStorage();
    } catch (const ZelNotBuiltException&) {
        // This handler stands before the one for CException because handlers are tried in order.
        // The exception goes on to the caller instead of turning into FALSE and a message, but the
        // storage is released either way.
        ReleaseRootStorage();
        throw;
    } catch (const CException&) {
        ReleaseRootStorage();
        if (pnMessage != nullptr) *pnMessage = IDS_REPORT_CANNOT_OPEN;
        return FALSE;
    }
    return TRUE;
}

BOOL CZelDoc::OpenDocument(const CString& path, const OpenContext& context, int* pnOpenCatalog) {
    // 1.-2. The file, shared and read only.
    ReleaseRootStorage();
    // Set at the start and cleared after the contents are in, so a load that fails leaves the
    // document marked as changed.
    SetModifiedFlag(TRUE);
    IStorage* pStorage = nullptr;
    ZelErrorInfo error;
    if (FAILED(OpenStorageFile(path.GetString(), nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE, nullptr,
                               0, &pStorage, &error)) ||
        pStorage == nullptr) {
        if (pnOpenCatalog != nullptr) *pnOpenCatalog = 0;
        return FALSE;
    }
    // From here on the document holds the storage, and each failure lets go of it through
    // ReleaseRootStorage.
    SetRootStorage(pStorage);
    m_bOpenedForReading = TRUE;
    // 3. The header, and the catalog when asked.
    const int nKind = ReadHeaderStream();
    // A negative kind means the header could not be read; a refused one covers both a version out
    // of range and an unreadable link. The quiet load treats them alike and shows no message.
    if (nKind < 0 || nKind == REPORT_KIND_REFUSED) {
        ReleaseRootStorage();
        if (pnOpenCatalog != nullptr) *pnOpenCatalog = 0;
        return FALSE;
    }
    if (!IsTemplate()) {
        m_header.strLinkBase = path;
        if (pnOpenCatalog != nullptr && *pnOpenCatalog != 0) {
            *pnOpenCatalog = 0;
            // The request was reset to 0 just before, so a missing session, a failed search or a
            // failed open all report 0. None of them ends the load: the contents are read even
            // without a catalog, unlike in OnOpenDocument.
            CString catalogPath;
            BOOL bMoved = FALSE;
            if (context.pSession != nullptr && LocateCatalog(*context.pSession, catalogPath, bMoved))
                *pnOpenCatalog = context.pSession->OpenCatalogFile(catalogPath, IsSnapshot(), FALSE) ? 1 : 0;
        }
    }
    // 4. The contents.
    UINT nMessage = 0;
    if (!TryLoadFromStorage(&nMessage)) {
        if (IsInteractive()) Show(context, nMessage, MB_ICONSTOP, std::string(path.GetString()));
        return FALSE;
    }
    ConvertLegacySnapshot();
    // Cleared after the conversion, so converting an old snapshot does not by itself count as a
    // change.
    SetModifiedFlag(FALSE);
    LoadPreview();
    RecordReportUsageEvent(IsTemplate() ? REPORT_USAGE_TEMPLATE_OPEN : REPORT_USAGE_OPEN, path, SummaryAppVersion());
    // The document knows where it came from, but the file stays the
    // caller's: a quiet load never writes it.
    m_strPathName = path;
    return TRUE;
}

std::unique_ptr<CZelDoc> OpenReportFile(const CString& path, CatalogSession& session, BOOL bOpenCatalog,
                                        BOOL* pbCatalogOpened) {
    auto pDoc = std::make_unique<CZelDoc>();
    // Keeps LocateCatalog from asking the user. No handler resets it when the open throws, since
    // the document is destroyed with pDoc then; OpenForBatch works on the caller's document and
    // has to reset it itself.
    pDoc->m_bQuietOpen = TRUE;
    CZelDoc::OpenContext context;
    context.pSession = &session;
    int nCatalog = bOpenCatalog ? 1 : 0;
    const BOOL bOpened = pDoc->OpenDocument(path, context, &nCatalog);
    pDoc->m_bQuietOpen = FALSE;
    // Set before the test below, so the caller learns about the catalog even when it gets a null
    // document.
    if (pbCatalogOpened != nullptr) *pbCatalogOpened = nCatalog != 0;
    if (!bOpened) return nullptr;
    return pDoc;
}

BOOL CZelDoc::OpenForBatch(const CString& path, const OpenContext& context, BOOL& bCatalogOpened,
                           BOOL& bDatabaseReady) {
    bCatalogOpened = FALSE;
    bDatabaseReady = FALSE;
    m_bQuietOpen = TRUE;
    int nCatalog = 1;
    BOOL bOpened = FALSE;
    try {
        bOpened = OpenDocument(path, context, &nCatalog);
    } catch (...) {
        m_bQuietOpen = FALSE;
        throw;
    }
    m_bQuietOpen = FALSE;
    bCatalogOpened = nCatalog != 0;
    // A snapshot may go without a catalog and gives no message. The missing catalog does not
    // change the answer, which tells only whether the report opened.
    if (!bCatalogOpened && !IsSnapshot()) Show(context, IDS_BATCH_NO_CATALOG, MB_ICONSTOP, std::string(path.GetString()));
    if (bOpened && bCatalogOpened && context.pSession != nullptr) {
        SqlEnvironmentHandle env = GetSqlEnvironment();
        // The handle can be empty when there is no environment, so it is tested before it is used.
        bDatabaseReady = !env.IsEmpty() && env->IsDatabaseAttached();
        if (!bDatabaseReady) {
            context.pSession->OnConnectDatabase();
            // Fetched again after connecting, so the test does not rest on the handle taken
            // before. A hot file counts as ready here, but does not spare the connection attempt
            // above.
            env = GetSqlEnvironment();
            bDatabaseReady = !env.IsEmpty() && (env->IsDatabaseAttached() || env->IsHotFileAttached());
        }
    }
    return bOpened;
}

// ---- the interactive open ----

BOOL CZelDoc::OnOpenDocument(const CString& path, const OpenContext& context) {
    // 1. A nested open fails at once and shows nothing.
    if (g_bOpening) return FALSE;
    // Made after the test for a nested open: made before it, the nested call's return would clear
    // the outer open's mark.
    OpeningMark mark;
    // 2.-3. The audit event; the format bar has no view (no windows here).
    AuditOpen(path, 0);
    // 5. Nothing from before stays.
    ReleaseRootStorage();
    SetModifiedFlag(TRUE);
    // 6. The file: read-write, else read only as a copy.
    IStorage* pStorage = nullptr;
    ZelErrorInfo error;
    HRESULT hr = E_FAIL;
    const BOOL bReadOnlyPreference = PrefGetOpenReportsReadOnly() != 0;
    if (bReadOnlyPreference) {
        hr = OpenForReading(path, &pStorage, error);
        // From here on a non-empty m_strCopyOfPath is the sign for a copy: step 14 then leaves the
        // version alone, and step 22 moves the document into a temporary file.
        if (SUCCEEDED(hr)) m_strCopyOfPath = path;
    } else {
        hr = OpenForReadWrite(path, &pStorage, error);
    }
    if (FAILED(hr) || pStorage == nullptr) {
        pStorage = nullptr;
        // A missing file is not tried again. Any other failure, such as a file that may not be
        // written, gets a second attempt for reading; the error is cleared first so that the
        // messages below speak of that attempt.
        if (error.code != STG_E_FILENOTFOUND && error.code != STG_E_PATHNOTFOUND) {
            error.Clear();
            hr = OpenForReading(path, &pStorage, error);
        }
        // For a missing file hr still holds the first failure, so the copy is not prepared and the
        // open ends in the messages below.
        if (SUCCEEDED(hr) && pStorage != nullptr) {
            m_strCopyOfPath = path;
            // The notice is for a user who expected to edit the file: one who prefers read-only
            // opens has chosen this, and embedded or pending files go without it too.
            if (!context.bEmbedded && !context.bPendingFile && PrefGetWarnReadOnlyOpen() != 0 && !bReadOnlyPreference)
                Show(context, IDS_REPORT_OPENED_READ_ONLY, MB_ICONINFORMATION, std::string(path.GetString()));
        }
    }
    if (pStorage == nullptr) {
        // The most telling message comes first: not a report at all, then the text the error
        // itself names, then the general one for a file that was not found.
        if (IsNotAReportFile(error.code))
            Show(context, IDS_REPORT_NOT_A_REPORT, MB_ICONSTOP, std::string(path.GetString()));
        else if (error.IsSet() && error.messageId != 0)
            Show(context, error.messageId, MB_ICONEXCLAMATION, std::string(path.GetString()));
        else
            Show(context, IDS_REPORT_FILE_NOT_FOUND, MB_ICONSTOP, std::string(path.GetString()));
        AuditOpen(path, 0);
        return FALSE;
    }
    SetRootStorage(pStorage);
    // 7. The header.
    const int nKind = ReadHeaderStream();
    // For a refused header the version tells the causes apart: one outside 15135 to 15972 goes on
    // to step 8 and its own message, while an accepted one means that a link length was negative.
    if (nKind < 0 || (nKind == REPORT_KIND_REFUSED && ReportFileHeader::IsAcceptedVersion(m_header.wVersion))) {
        Show(context, IDS_REPORT_CANNOT_OPEN, MB_ICONSTOP, std::string(path.GetString()));
        ReleaseRootStorage();
        AuditOpen(path, 0);
        return FALSE;
    }
    // 8. A version this program does not read.
    if (!ReportFileHeader::IsAcceptedVersion(m_header.wVersion)) {
        // The version text is at hand although the header was refused, because the read gives back
        // the first 20 bytes in that case.
        const std::string version = ZelInsertTexts(ZelGetString(IDS_CCR_VERSION_LINE), m_header.GetVersionText());
        Show(context, IDS_REPORT_BAD_VERSION, MB_ICONINFORMATION, std::string(path.GetString()), version);
        ReleaseRootStorage();
        AuditOpen(path, 0);
        return FALSE;
    }
    // 9. Where the file was saved last and where it is now: the catalog
    // search looks where the report moved to.
    BOOL bMoved = FALSE;
    if (IsSummaryValid() && !path.IsEmpty()) {
        const char* lpszSavedAs = m_pSummary->GetLastSavedAsPath();
        if (lpszSavedAs != nullptr && *lpszSavedAs != '\0') {
            m_fileLocation.Set(lpszSavedAs, path);
            m_fileLocation.Locate();
        }
    }
    m_header.strLinkBase = path;
    // 10. The catalog (templates have none).
    if (!IsTemplate()) {
        CString catalogPath;
        BOOL bOpened = FALSE;
        if (context.pSession != nullptr && LocateCatalog(*context.pSession, catalogPath, bMoved)) {
            bOpened = context.pSession->OpenCatalogFile(catalogPath, IsSnapshot(), FALSE);
            if (bOpened) {
                // The stamp follows the catalog that was really opened. After a save,
                // LocateCatalog finds it by its creation time at once while that catalog is open,
                // without a search.
                SetCatalogPath(catalogPath);
                if (context.pSession->IsCatalogOpen())
                    m_header.dwCatalogStamp =
                        static_cast<DWORD>(context.pSession->Catalog().GetCreateTime().GetTime());
            }
        }
        if (!bOpened) {
            // A plain report cannot go on without its catalog and the open ends here. A snapshot
            // goes on detached, and the notice of a moved catalog below is then left out.
            if (!IsSnapshot()) {
                ReleaseRootStorage();
                AuditOpen(path, 0);
                return FALSE;
            }
            m_bDetachedFromCatalog = TRUE;
            Show(context, IDS_REPORT_OPEN_DETACHED, MB_ICONINFORMATION);
        }
        if (bMoved && !m_bDetachedFromCatalog) {
            Show(context, IDS_REPORT_CATALOG_MOVED, MB_ICONINFORMATION, std::string(catalogPath.GetString()));
            // Just noted here; NotifyCatalogMoved has to wait until the contents are loaded, in
            // step 19.
            m_bCatalogMoved = TRUE;
        }
    }
    // 11. The contents.
    UINT nLoadMessage = 0;
    if (!TryLoadFromStorage(&nLoadMessage)) {
        // 20. A failed load: nothing stays, the user is told (a report with
        // OLE items is told apart from a damaged one), the audit says it
        // failed.
        Show(context, nLoadMessage, MB_ICONSTOP, std::string(path.GetString()));
        // TryLoadFromStorage has already released the storage, so only the message and the audit
        // event are left to do.
        AuditOpen(path, 0);
        return FALSE;
    }
    // 12.-13. Older builds; classes that may not save reports.
    const BOOL bOlder = ReportFileHeader::IsOlderVersion(m_header.wVersion);
    // Stands before step 14 on purpose: a user who may not save reports gets a copy, and a copy is
    // kept out of the upgrade.
    if (context.pSession != nullptr && context.pSession->IsCatalogOpen() && !MaySaveReports())
        m_strCopyOfPath = path;
    // 14. Stamp, upgrade or copy.
    BOOL bMarkModified = FALSE;
    // An older version lies strictly between the bounds: 15500 comes in here, 15135 and 15972 do
    // not. A file that cannot be written or is already to be a copy is left out.
    if (bOlder && CanWrite(path) && !m_bOpenedForReading && m_strCopyOfPath.IsEmpty()) {
        const int nOption = PrefGetReportUpgradeOption();
        // Option 1 means ask. With the preference for upgrading unasked the report is always
        // upgraded; with option 1 but nobody to ask, or an open by automation, it becomes a copy;
        // with another option the stored choice decides, 0 for upgrading and anything else for a
        // copy.
        if (PrefGetUpgradeWithoutAsking() == 0 && IsInteractive() && !context.bAutomationReportOpen && nOption == 1) {
            const std::string fileName = std::filesystem::path(path.GetString()).filename().string();
            std::string text = ZelGetString(IDS_REPORT_UPGRADE_QUESTION);
            ZelReplaceProductPlaceholders(text);
            const ReportUpgradeAnswer answer =
                context.pUi != nullptr ? context.pUi->AskUpgrade(text, fileName) : ReportUpgradeAnswer{};
            if (answer.nChoice == REPORT_UPGRADE_COPY) {
                m_strCopyOfPath = path;
                // Remembers whether the next older report brings the question again: 1 keeps it, 0
                // ends it.
                PrefSetReportUpgradeOption(answer.bAskAgain ? 1 : 0, TRUE);
            } else if (answer.nChoice == REPORT_UPGRADE_UPGRADE) {
                PrefSetReportUpgradeOption(answer.bAskAgain ? 1 : 0, TRUE);
                // Changes the version in memory only; the mark makes the document count as
                // modified, and the file keeps its old version until it is saved.
                m_header.wVersion = ReportFileHeader::wNewestAccepted;
                bMarkModified = TRUE;
            } else {
                // Any other answer gives up the open. The contents are loaded by now, so they have
                // to go along with the storage.
                DeleteContents();
                ReleaseRootStorage();
                AuditOpen(path, 0);
                return FALSE;
            }
        } else if (PrefGetUpgradeWithoutAsking() != 0 || (nOption != 1 && PrefGetReportUpgradeChoice() == 0)) {
            m_header.wVersion = ReportFileHeader::wNewestAccepted;
            // The save is handed to the user interface as a command and not done here, where the
            // open is not finished. Without a user interface the new version stays in memory.
            if (context.pUi != nullptr) context.pUi->PostCommand(ID_FILE_SAVE);
        } else {
            m_strCopyOfPath = path;
        }
    }
    // 16. The rows of a report saved with its data.
    ConvertLegacySnapshot();
    // 17.-18. The open has succeeded.
    SetModifiedFlag(bMarkModified);
    LoadPreview();
    RecordReportUsageEvent(REPORT_USAGE_OPEN, path, SummaryAppVersion());
    // A template does not give its path to the document, so a later save is not aimed at the
    // template by way of that path.
    if (!IsTemplate()) SetPathName(path);
    SetTitle(std::filesystem::path(path.GetString()).filename().string().c_str());
    // 19. A catalog found elsewhere: the references resolve there.
    if (m_bCatalogMoved) NotifyCatalogMoved();
    // 22. A copy lives in a temporary file of its own.
    if (!m_strCopyOfPath.IsEmpty() && !MoveIntoTemporaryCopy(context)) {
        // The contents were already loaded and shown as open in title and path; a copy that cannot
        // be made drops them and counts as a failed open.
        DeleteContents();
        ReleaseRootStorage();
        AuditOpen(path, 0);
        return FALSE;
    }
    // 23.
    AuditOpen(path, 1, ReportTypeText(*this));
    return TRUE;
}

BOOL CZelDoc::MoveIntoTemporaryCopy(const OpenContext& context) {
    IStorage* pTemp = CreateTemporaryStorage(context, IsTemplate());
    if (pTemp == nullptr) return FALSE;
    // Both storages are needed here: the summary is copied out of the file's storage before
    // SetRootStorage puts the temporary one in its place.
    CopyReportSummary(m_pRootStorage, pTemp);
    // The header as the file holds it: a copy undoes what this open changed.
    ReportFileHeader original = m_header;
    // original starts as a copy of m_header, so if the file's header cannot be read the version
    // simply stays as it is.
    try {
        ReadReportHeaderStream(m_pRootStorage, original);
    } catch (const CException&) {
    }
    // Only the version goes back to the file's value. The other fields keep what this open gave
    // them, such as the link base and the catalog stamp.
    m_header.wVersion = original.wVersion;
    if (!WriteHeaderStream(pTemp)) {
        // Until SetRootStorage takes it over, the temporary storage belongs to this function and
        // is released here; the failure further down leaves that to the document.
        pTemp->Release();
        Show(context, IDS_REPORT_CANNOT_SAVE, MB_ICONSTOP, std::string(m_strCopyOfPath.GetString()));
        return FALSE;
    }
    SetRootStorage(pTemp);
    // Has to follow SetRootStorage, so that the root storage is the temporary one when the preview
    // is saved.
    if (m_preview.HasBitmap() && !SavePreview(nullptr)) {
        Show(context, IDS_REPORT_CANNOT_SAVE, MB_ICONSTOP, std::string(m_strCopyOfPath.GetString()));
        return FALSE;
    }
    // The copy has no file of its own yet: the first save asks for a name.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CZelDoc::DeleteContents() {
    SetReport(nullptr);
    // The list holds owning pointers. GetNext moves pos on before the link is deleted, and
    // RemoveAll then drops the entries, which point at deleted objects by that time.
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) delete m_links.GetNext(pos);
    m_links.RemoveAll();
    SetHTMLOptions(nullptr);
}

// ---- report files without a document ----

int ReadReportHeaderFromFile(const CString& path, ReportFileHeader& header, ZelErrorInfo* pError) {
    // An error object is needed even when the caller wants none, because the test below also asks
    // whether an error was recorded.
    ZelErrorInfo own;
    ZelErrorInfo& error = pError != nullptr ? *pError : own;
    IStorage* pStorage = nullptr;
    if (path.IsEmpty() || FAILED(OpenStorageWithRetry(path.GetString(), nullptr, nullptr, 0, &pStorage, &error)) ||
        pStorage == nullptr || error.IsSet()) {
        // Reached with a storage too, when the open succeeded but recorded an error; that storage
        // must be released and is not read.
        if (pStorage != nullptr) pStorage->Release();
        return REPORT_FILE_KIND_CANNOT_OPEN;
    }
    int nKind = REPORT_FILE_KIND_NO_HEADER;
    // Catching here turns an unreadable header into a kind and makes sure the storage is released
    // below.
    try {
        nKind = ReadReportHeaderStream(pStorage, header);
    } catch (const CException&) {
        nKind = REPORT_FILE_KIND_NO_HEADER;
    }
    pStorage->Release();
    return nKind;
}

int GetReportFileKind(const CString& path, ZelErrorInfo* pError) {
    // Compared with S_OK and not tested by SUCCEEDED, because StgIsStorageFile answers S_FALSE, a
    // success code, for a file that is no compound file.
    if (path.IsEmpty() || StgIsStorageFile(path.GetString()) != S_OK) return REPORT_FILE_KIND_NO_HEADER;
    ReportFileHeader header;
    return ReadReportHeaderFromFile(path, header, pError);
}

BOOL IsReportFileName(const CString& path) {
    const std::string name = std::filesystem::path(ZelNativePath(path.GetString())).filename().string();
    const std::size_t dot = name.rfind('.');
    // The extension alone is enough, even if no such file exists. A dot in first place is a hidden
    // file's name and no extension: for ".profile" the contents decide.
    if (dot != std::string::npos && dot > 0) {
        const std::string extension = name.substr(dot + 1);
        for (UINT nId : {IDS_REPORT_EXTENSION, IDS_TEMPLATE_EXTENSION})
            if (strcasecmp(extension.c_str(), ZelGetString(nId)) == 0) return TRUE;
    }
    std::error_code ec;
    // Called with an error code, so a missing or unreachable path gives FALSE instead of an
    // exception; folders end here as well.
    if (!std::filesystem::is_regular_file(ZelNativePath(path.GetString()), ec)) return FALSE;
    const int nKind = GetReportFileKind(path);
    // A refused kind counts too: the file is a report, even if its version or its link cannot be
    // read.
    return nKind >= REPORT_FILE_KIND_PLAIN && nKind <= REPORT_FILE_KIND_REFUSED ? TRUE : FALSE;
}

BOOL IsOtherFormatFileName(const CString& path) {
    const std::string name = std::filesystem::path(ZelNativePath(path.GetString())).filename().string();
    const std::size_t dot = name.rfind('.');
    // Goes by the name alone and does not look at the file: "data.CSV" is TRUE since case does not
    // matter, "data" and ".csv" are FALSE.
    if (dot == std::string::npos || dot == 0) return FALSE;
    const std::string extension = name.substr(dot + 1);
    // The kinds Save As and the publishers write besides reports, and the
    // catalog: the HTML pages, the delimited exports' texts.
    for (UINT nFilter : {IDS_FILTER_LOCAL_DATA, IDS_FILTER_SPREADSHEET, IDS_FILTER_PDF})
        for (const FileDialogType& type : ParseFileDialogFilter(ZelGetString(nFilter)))
            if (!type.Extension().empty() && strcasecmp(extension.c_str(), type.Extension().c_str()) == 0) return TRUE;
    for (const char* pOther : {ZelGetString(IDS_CATALOG_EXTENSION), "htm", "html", "csv", "txt"})
        if (strcasecmp(extension.c_str(), pOther) == 0) return TRUE;
    return FALSE;
}

BOOL IsTemplateFile(const CString& path) {
    ReportFileHeader header;
    return ReadReportHeaderFromFile(path, header, nullptr) == REPORT_FILE_KIND_TEMPLATE;
}

BOOL ReadReportPreviewFromFile(const CString& path, PreviewPicture& picture) {
    IStorage* pStorage = nullptr;
    ZelErrorInfo error;
    if (FAILED(OpenStorageWithRetry(path.GetString(), nullptr, nullptr, 0, &pStorage, &error)) || pStorage == nullptr)
        return FALSE;
    BOOL bRead = FALSE;
    IStream* pStream = OpenReportStreamForReading(pStorage, ReportPreviewStreamName());
    if (pStream != nullptr) {
        ReportFileHeader header;
        ZelErrorInfo headerError;
        // Opens the file a second time while pStorage is still open. The header is needed for its
        // version, which ReadPreviewPicture takes along, and for its kind, as a refused report
        // gives no preview.
        const int nKind = ReadReportHeaderFromFile(path, header, &headerError);
        try {
            CatStreamFile file(pStream, ReportPreviewStreamName());
            pStream = nullptr;
            if (nKind >= REPORT_FILE_KIND_PLAIN && nKind <= REPORT_FILE_KIND_SNAPSHOT && !headerError.IsSet())
                bRead = ReadPreviewPicture(file, header.wVersion, picture);
            // Closed before the storage that the stream comes from is released.
            file.Close();
        } catch (const CException&) {
            bRead = FALSE;
        }
    }
    pStorage->Release();
    return bRead;
}

int GetReportCatalogNameFromFile(const CString& path, CString& catalogName) {
    ReportSummary summary;
    if (summary.ReadFromFile(path.GetString()) && summary.IsReadOk()) return summary.GetFileKind();
    ReportFileHeader header;
    const int nKind = ReadReportHeaderFromFile(path, header, nullptr);
    if (nKind >= REPORT_FILE_KIND_PLAIN && nKind <= REPORT_FILE_KIND_SNAPSHOT) catalogName = header.strCatalogName;
    return nKind;
}

CString GetReportStartMacroFromFile(const CString& path) {
    ReportSummary summary;
    // The summary comes first. One that reads well but has no macro text at all still leads to the
    // header, and a file that is unreadable or refused there gives an empty text.
    if (summary.ReadFromFile(path.GetString()) && summary.IsReadOk() && summary.GetStartMacro() != nullptr)
        return CString(summary.GetStartMacro());
    ReportFileHeader header;
    const int nKind = ReadReportHeaderFromFile(path, header, nullptr);
    return nKind >= REPORT_FILE_KIND_PLAIN && nKind <= REPORT_FILE_KIND_SNAPSHOT ? header.strStartMacro : CString();
}
