// Opening and closing the catalog, the header of a catalog file by path, the
// catalog of a report, and the Open and Close commands.
#include "CatalogSession.h"

#include "NativePath.h"

#include <cerrno>
#include <filesystem>

#include "BuildNumbers.h"
#include "CatalogDocuments.h"
#include "CatalogSessionUi.h"
#include "FileLocationPreferences.h"
#include "InternalLink.h"
#include "PrefAccessors.h"
#include "Storage.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelSecurityService.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFileHeader.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "catalog/metareader/MetaMaintenance.h"
#include "services/monitor/UsageMonitor.h"

// Makes the path absolute and folds "." and ".." by text alone, so that data/../sales.cat is
// recorded as sales.cat under the current folder. If the absolute path can't be formed, the path
// is returned as the catalog holds it.
std::string RecentCatalogPath(const CatFile& catalog) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(catalog.GetPathName().GetString(), ec);
    return ec ? std::string(catalog.GetPathName()) : full.lexically_normal().string();
}

// The CatFile object is made here and reused for one catalog after another. Opening and closing
// change its state, so m_pCatalog can be dereferenced while no catalog is open.
CatalogSession::CatalogSession(ICatalogSessionUi& ui, ICatalogDocuments& documents)
    : m_ui(ui), m_documents(documents), m_pCatalog(std::make_unique<CatFile>()), m_security(ui) {}

// Detaches the database before the catalog closes, as CloseCatalog does, but without asking
// reports to save and without audit or usage events.
CatalogSession::~CatalogSession() {
    if (IsCatalogOpen()) {
        if (ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment()) pEnv->Detach();
        m_pCatalog->Close();
    }
}

std::unique_ptr<CatalogLogonInfo> CatalogSession::NewRequest() {
    return std::make_unique<CatalogLogonInfo>(m_pCatalog.get(), nullptr);
}

// Together with RequestFromTexts this carries a logon from one request to another: the four values
// are taken out here and set there, in the same order, on a new request bound to the session's
// catalog.
CatalogSession::LogonTexts CatalogSession::TextsOf(const CatalogLogonInfo& request) {
    return {request.GetUserClassName(), request.GetUserClassPassword(), request.GetDatabaseUserId(),
            request.GetDatabasePassword()};
}

std::unique_ptr<CatalogLogonInfo> CatalogSession::RequestFromTexts(const LogonTexts& texts) {
    auto pRequest = NewRequest();
    pRequest->SetValues(texts.userClass, texts.password, texts.databaseUserId, texts.databasePassword);
    return pRequest;
}

void CatalogSession::ApplyDialogAnswer(CatalogLogonInfo& request, const LogonDialogAnswer& answer) {
    request.SetValues(answer.userClass.c_str(), answer.password.c_str(), answer.databaseUserId.c_str(),
                      answer.databasePassword.c_str());
    // The member holds the opposite of the dialog's check box: showNextTime true means the dialog
    // isn't skipped. This lasts for the session; the stored preference is written by
    // AskLogonDialog.
    m_bSkipLogonDialog = !answer.showNextTime;
}

LogonDialogAnswer CatalogSession::AskLogonDialog(const CatalogLogonInfo& request, int mode) {
    LogonDialogAnswer answer = m_ui.AskLogonDialog(request, mode);
    // Only a user's own OK changes the preference (scripted answers of a
    // run without windows leave it alone).
    if (answer.okPressed) {
        m_bSkipLogonDialog = !answer.showNextTime;
        PrefSetShowLogonDialog(answer.showNextTime ? 1 : 0, TRUE);
    }
    return answer;
}

// Marks the start (1) or the end (0) of an open. OpenCatalogFile writes the start first and an end
// before each of its returns, so a return added there needs its own end event.
void CatalogSession::WriteOpenEvent(const CString& path, BYTE bStart) {
    WriteAuditEvent(AUDIT_CATALOG_OPEN, {{AUDIT_ATTR_CATALOG_NAME, std::string(path.GetString())}},
                    ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, bStart);
}

namespace {

// The usage-monitor features and events of the catalog session.
constexpr int USAGE_FEATURE_CATALOG = 3;
constexpr int USAGE_FEATURE_CATALOG_NEW = 14;
constexpr int USAGE_EVENT_CATALOG_CLOSE = 1;
constexpr int USAGE_EVENT_DATABASE_CONNECT = 2;
constexpr int USAGE_EVENT_DATABASE_DISCONNECT = 3;
constexpr int USAGE_EVENT_CATALOG_OPEN = 4;

void RecordUsageEvent(int nEvent, const char* lpszText1, const char* lpszText2 = nullptr) {
    EventMonitor event = lpszText2 != nullptr ? EventMonitor(nEvent, lpszText1, lpszText2) : EventMonitor(nEvent, lpszText1);
    MonitorScope scope(&event);
}

}  // namespace

// Sets the mark, the status bar and the usage record together, but attaches and detaches nothing
// itself. Each call records an event even if the value stays the same, so a caller that polls
// should compare first, as ReconcileDatabaseConnected does.
void CatalogSession::SetDatabaseConnected(bool b) {
    m_bDatabaseConnected = b;
    ZelGetStatusBar()->ShowDatabaseConnected(b ? TRUE : FALSE);
    RecordUsageEvent(b ? USAGE_EVENT_DATABASE_CONNECT : USAGE_EVENT_DATABASE_DISCONNECT, "");
}

BOOL CatalogSession::HasDatabaseObject() {
    AtRoot* pRoot = IsCatalogOpen() ? m_pCatalog->GetRoot() : nullptr;
    return pRoot != nullptr && pRoot->GetDatabase() != nullptr;
}

void CatalogSession::ShowCatalogName() {
    CString text = m_pCatalog->GetDescription();
    // A catalog without a description is shown by its file name in lower case: Data/Sales.CAT
    // appears as sales.cat.
    if (text.IsEmpty()) {
        text = std::filesystem::path(m_pCatalog->GetPathName().GetString()).filename().string().c_str();
        text.MakeLower();
    }
    m_ui.ShowCatalogText(std::string(text));
}

// ---- the interactive open ----

BOOL CatalogSession::OpenCatalogFile(const CString& path, BOOL bKeepCurrent, BOOL bAllowUpgrade) {
    WriteOpenEvent(path, 1);
    m_bLogonNeeded = false;
    BOOL bContinue = TRUE;
    UINT nMessageId = 0;
    // A failure with message id 0 is silent here: the current catalog was kept, its close was
    // refused, or the master catalog check failed. Only a bad format version gets a detail line,
    // read again from the file's header.
    if (!LoadCatalogFile(path, bContinue, nMessageId, bKeepCurrent)) {
        if (nMessageId != 0) {
            CString detail;
            if (nMessageId == IDS_CATALOG_BAD_FORMAT_VERSION) {
                CatFileHeader header;
                if (CatFile::ReadHeaderFromFile(path, header)) {
                    detail = ZelGetString(IDS_CCR_VERSION_LINE);
                    detail.Replace("%1", header.GetVersionText());
                } else {
                    detail = ZelGetString(IDS_CATALOG_WRITER_UNKNOWN);
                }
            }
            m_ui.Message(nMessageId, MB_ICONINFORMATION, std::string(path), std::string(detail));
        }
        WriteOpenEvent(path, 0);
        return FALSE;
    }
    // Success without continuing means this very catalog is already open. It stays as it is, with
    // its active class and connection, and no logon is run.
    if (!bContinue) {
        WriteOpenEvent(path, 0);
        return TRUE;
    }

    // Only the starting value: each answer of the logon dialog replaces it.
    BOOL bConnect = PrefGetLogonOption();
    auto pRequest = NewRequest();
    const CString ns = m_pCatalog->GetNameSpace();
    // Common exit for a logon that fails once the file is open. The request points to the catalog,
    // so it is released only after the close, and the end event comes last.
    auto fail = [&]() {
        CloseCatalog(FALSE);
        pRequest.reset();
        WriteOpenEvent(path, 0);
        return FALSE;
    };

    m_security.LoadNamespace(ns);
    const bool bSecured = m_security.Logon(pRequest.get(), m_pCatalog.get(), m_bInteractive);
    // A failed security logon ends the open only for a catalog with a namespace. Without one the
    // user can still log on through the dialog below.
    if (!bSecured && !ns.IsEmpty()) return fail();

    // The logon dialog.
    bool bDialogShown = false;
    LogonDialogAnswer answer;
    const BOOL bPrompt = pRequest->NeedsPrompt(TRUE, TRUE);
    // A namespace's logon must be complete from the security service. If a class or password is
    // still wanted the open fails, because the dialog isn't offered for such catalogs.
    if (!ns.IsEmpty() && bPrompt) return fail();
    // A session without a user at the screen (a program started for its
    // clients) shows no dialog: a logon that needs one fails the open.
    const bool bAsk = ns.IsEmpty() && (bPrompt || !m_bSkipLogonDialog) && m_bInteractive;
    // The mark tells the caller that the open failed for want of a logon rather than because of
    // the file. It was cleared at the start of this open.
    if (ns.IsEmpty() && bPrompt && !m_bInteractive) {
        m_bLogonNeeded = true;
        return fail();
    }
    // The logon is performed here, for every answer of the dialog: the
    // class made active, then the database attached. A sign-on the
    // database refuses is told and asked again, at most kZelLogonAttempts
    // times.
    for (int nTry = 1;; ++nTry) {
        // Without the dialog the loop body runs once, since the only way round again requires
        // bAsk. With it, and a limit of 3, refusals on tries 1 and 2 ask again and a refusal on
        // try 3 fails the open.
        if (bAsk) {
            answer = AskLogonDialog(*pRequest, LOGON_DIALOG_AT_OPEN);
            bDialogShown = true;
            if (!answer.ok) return fail();
            ApplyDialogAnswer(*pRequest, answer);
            bConnect = answer.connect;
        }
        // Whatever the dialog answered, the class becomes active only with
        // its password (or the security service's grant).
        if (!pRequest->ActivateUserClass()) {
            m_bLogonNeeded = !bAsk && !m_bInteractive;
            return fail();
        }
        // Leaving the loop here is a success without a database: the class is active and the
        // catalog can be used, but nothing was attached.
        if (!bConnect) break;
        ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
        // An environment that is already attached is kept, so no second sign-on is made. The
        // connected mark is then set by CompleteCatalogOpen.
        if (pEnv != nullptr && pEnv->IsDatabaseAttached()) break;
        int nCode = 0;
        // The connect policy is read from the active profile, so this has to come after
        // ActivateUserClass. Before that, GetConnectTimePolicy could only report that there is no
        // class, or a class that was active earlier.
        const BOOL bAttached = pRequest->AttachDatabase(&nCode, nullptr, GetConnectTimePolicy() != CONNECT_MINIMIZE_TIME);
        SetDatabaseConnected(bAttached != FALSE);
        // The refused sign-on must not be offered again from the security service, or the next try
        // could repeat it.
        if (nCode == -93) m_security.SetReuseDatabaseSignon(false);
        if (bAttached) break;
        if (bAsk && nCode == -93 && nTry < kZelLogonAttempts) {
            // The record told the refusal; the passwords are typed again.
            pRequest->SetUserClassPassword("");
            pRequest->SetDatabasePassword("");
            continue;
        }
        // The logon record tells a refused sign-on and a missing database
        // itself; any other failure is told here, by its code alone (never
        // with what was typed).
        if (m_bInteractive && nCode != -93 && nCode != -18)
            m_ui.Message(IDS_CATLOGON_ATTACH_FAILED, MB_ICONSTOP, std::to_string(nCode), "");
        return fail();
    }

    // The answer counts only if the dialog was shown; otherwise it holds just its defaults.
    if (bDialogShown && answer.makeDistributedCopy) {
        if (!SwitchToDistributedCopy(pRequest)) {
            // Detached separately because CloseCatalog returns before its own detach when no
            // catalog is open or a report refuses to close.
            DetachAttached();
            CloseCatalog(FALSE);
            WriteOpenEvent(path, 0);
            return FALSE;
        }
    }

    BOOL bResult = CompleteCatalogOpen(*pRequest, bConnect, bAllowUpgrade);
    // The path, the application's open catalog and the recent list change only after the whole
    // open succeeded. The hot file check that follows is quiet and its result is ignored, so a
    // file that can't be found doesn't undo the open.
    if (bResult) {
        m_strCatalogPath = path;
        // The catalog in use: what queries and reports read their items from.
        if (ZelAppContext* pApp = GetZelApp()) pApp->SetOpenCatalog(m_pCatalog.get());
        VerifyHotFileLocations(TRUE);
        // The class the next logon to this catalog starts with.
        m_ui.RecordRecentCatalog(RecentCatalogPath(*m_pCatalog), std::string(pRequest->GetUserClassName()));
    } else if (IsCatalogOpen()) {
        // A completion that failed leaves nothing open under a class.
        CloseCatalog(FALSE);
    }
    pRequest.reset();
    RecordUsageEvent(USAGE_EVENT_CATALOG_OPEN, path, m_pCatalog->GetHeader().GetVersionText());
    WriteOpenEvent(path, 0);
    return bResult;
}

// Opens the file without any logon. TRUE with bContinue TRUE means it was opened now; TRUE with
// bContinue FALSE means it was open already; FALSE means failure, with nMessageId set only when
// the file itself couldn't be opened.
BOOL CatalogSession::LoadCatalogFile(const CString& path, BOOL& bContinue, UINT& nMessageId, BOOL bKeepCurrent) {
    bContinue = TRUE;
    nMessageId = 0;
    BOOL bResult = TRUE;
    bool bOpenedHere = false;
    if (IsCatalogOpen()) {
        if (!m_pCatalog->IsOtherCatalog(path)) {
            bContinue = FALSE;
        } else if (bKeepCurrent || !CloseCatalog(FALSE) || IsCatalogOpen()) {
            // Reached when another catalog is open and either the caller wants to keep it or it
            // couldn't be closed. The new file isn't touched.
            bContinue = FALSE;
            bResult = FALSE;
        }
    }
    if (bContinue) {
        m_documents.FetchAllRows();
        // For writing where the file allows it; else it opens read-only.
        const int nOpen = m_pCatalog->OpenFile(path, TRUE);
        if (nOpen == CATFILE_OPEN_OK) {
            bOpenedHere = true;
        } else {
            nMessageId = nOpen == CATFILE_OPEN_BAD_HEADER    ? IDS_CATALOG_BAD_HEADER
                         : nOpen == CATFILE_OPEN_BAD_VERSION ? IDS_CATALOG_BAD_FORMAT_VERSION
                                                             : IDS_CATALOG_CANNOT_OPEN;
            bContinue = FALSE;
            bResult = FALSE;
        }
    }
    // The master check needs the catalog open, so it follows OpenFile. Its failure leaves
    // nMessageId at 0, and the caller shows no message.
    if (bContinue && !CheckMasterCatalogUpdate(FALSE)) {
        bContinue = FALSE;
        bResult = FALSE;
    }
    // Closes only what this call opened. A catalog that was open before and was kept must survive
    // the failure.
    if (!bResult && bOpenedHere && IsCatalogOpen()) m_pCatalog->Close();
    return bResult;
}

// Reads the policy from the active class's profile. A closed catalog, no admin and no active
// profile all give CONNECT_NO_CLASS, which CompleteCatalogOpen treats as a refusal.
int CatalogSession::GetConnectTimePolicy() {
    AtCatalogAdmin* pAdmin = IsCatalogOpen() ? m_pCatalog->GetCatalogAdmin() : nullptr;
    if (pAdmin == nullptr || !pAdmin->HasActiveProfile()) return CONNECT_NO_CLASS;
    return pAdmin->GetActiveProfile()->GetClientServer().GetMinimizeConnectTime() ? CONNECT_MINIMIZE_TIME
                                                                                  : CONNECT_STAY;
}

BOOL CatalogSession::CompleteCatalogOpen(CatalogLogonInfo& request, BOOL bConnect, BOOL bAllowUpgrade) {
    BOOL bResult = TRUE;
    BOOL bReadOnly = m_pCatalog->IsReadOnly();
    BOOL bNeedsUpgrade = FALSE;
    BOOL bReopened = FALSE;
    // A file that could be written may still end up read-only here, when the upgrade check returns
    // nonzero. It is then reopened for reading below; otherwise it is reopened for writing.
    if (!bReadOnly) bReadOnly = m_pCatalog->CheckUpgrade(bNeedsUpgrade, bAllowUpgrade) != 0;
    if (!bReadOnly) {
        bReopened = m_pCatalog->Reopen(TRUE);
    } else if (!m_pCatalog->IsOpenedReadOnly()) {
        m_pCatalog->Reopen(FALSE);
    }

    switch (GetConnectTimePolicy()) {
    case CONNECT_MINIMIZE_TIME:
        // The connection is made when a query needs it: the environment
        // keeps the logon for then, and nothing stays attached now.
        if (bConnect) {
            SqlEnvironmentHandle env = GetSqlEnvironment();
            if (!env.IsEmpty()) {
                // The logon is handed over before the detach, so that the environment can attach
                // later without asking again.
                env->SetDatabaseRequest(HasDatabaseObject(), request.GetDatabaseUserId(),
                                        request.GetDatabasePassword());
                env->Detach();
            }
        }
        break;
    case CONNECT_STAY:
        break;
    default: {
        // No class was made active: never open a catalog without one. (A
        // failing state query refuses too.)
        ZelAuthHandleInfo info;
        const bool bKnown = m_security.IsInitialised() &&
                            AS_GetAuthHandleInfo(m_security.GetSecurityHandle(), &info) == 0;
        if (bKnown && info.state == ZEL_AUTH_LOGGED_ON)
            m_ui.MessageText(ZelGetString(m_security.IsUserClassChosen() ? IDS_CLASS_CANNOT_OPEN_CATALOG
                                                                         : IDS_CLASS_NEEDED_TO_OPEN_CATALOG),
                             MB_ICONEXCLAMATION);
        // The caller closes the catalog on this result, so no mark is set and no report is
        // attached before this point.
        return FALSE;
    }
    }
    // Under minimized connect time the mark is set although the database was just detached: it
    // then says that the class works with a database, not that a connection is held.
    SetDatabaseConnected(bConnect && HasDatabaseObject());
    m_documents.ReattachDocumentsToCatalog(*m_pCatalog);
    ShowCatalogName();
    PrefSetLastCatalog(m_pCatalog->GetPathName(), TRUE);
    // A new format can be saved only if the file was reopened for writing, so a read-only catalog
    // is used in its old format without a question.
    if (bNeedsUpgrade && bReopened) bResult = UpgradeCatalogFormat(m_pCatalog->GetPathName(), request);
    return bResult;
}

// The stored option is tested first: 0 keeps the old format even if upgrading without asking is
// set. A FALSE result, as from a cancelled question, fails the whole open, and OpenCatalogFile
// then closes the catalog.
BOOL CatalogSession::UpgradeCatalogFormat(const CString& path, CatalogLogonInfo& request) {
    // Keeping the old format means working read-only. A catalog that is read-only already needs
    // nothing; any other is reopened without write access.
    auto keepFormat = [&]() -> BOOL { return m_pCatalog->IsReadOnly() || m_pCatalog->Reopen(FALSE); };
    if (PrefGetCatalogUpgradeOption() == 0) return keepFormat();
    if (PrefGetUpgradeWithoutAsking()) return m_pCatalog->Save();
    AtCatalogAdmin* pAdmin = request.GetCatalogAdmin();
    const UINT nText = pAdmin != nullptr && pAdmin->IsDistributed() ? IDS_CATALOG_UPGRADE_DISTRIBUTED
                                                                    : IDS_CATALOG_UPGRADE;
    const UpgradeAnswer answer =
        m_ui.AskUpgrade(std::filesystem::path(path.GetString()).filename().string(), nText);
    if (!answer.ok) return FALSE;
    if (answer.choice == 1) {
        // The answer becomes the option for later opens. If keepAsking is 0, the next open returns
        // at the first test above and asks nothing.
        PrefSetCatalogUpgradeOption(answer.keepAsking, TRUE);
        return keepFormat();
    }
    if (answer.choice == 2) {
        PrefSetCatalogUpgradeOption(1, TRUE);
        return m_pCatalog->Save();
    }
    return FALSE;
}

// Returns TRUE when there is nothing to check: the check is turned off or the catalog has no root.
// The user is involved only if the session is interactive and the caller didn't ask for quiet.
BOOL CatalogSession::VerifyHotFileLocations(BOOL bQuiet) {
    if (IsHotfileCheckOnOpenDisabled()) return TRUE;
    AtRoot* pRoot = m_pCatalog->GetRoot();
    if (pRoot == nullptr) return TRUE;
    return VerifyAndUpdateHotfileLocations(*pRoot, m_bInteractive && !bQuiet, m_pCatalog.get(),
                                           m_pCatalog->GetFileLocation());
}

// ---- closing ----

BOOL CatalogSession::CloseCatalog(BOOL bNoAsk) {
    if (!IsCatalogOpen()) return TRUE;
    // The one point where a close can be refused. It comes before any other step, so after a
    // refusal the catalog, its connection and the open catalog of the application are unchanged.
    if (m_documents.HasCatalogDocuments() && !m_documents.CloseCatalogDocuments(bNoAsk != FALSE)) return FALSE;
    WriteAuditEvent(AUDIT_CATALOG_CLOSE, {{AUDIT_ATTR_CATALOG_NAME, std::string()}}, ZelAuditLogGetSessionId(),
                    ZelAuditLogGetContextId(), 0, 1);
    RecordUsageEvent(USAGE_EVENT_CATALOG_CLOSE, m_pCatalog->GetPathName());
    // Reports let go of their query resources and then of the catalog before the database is
    // detached and the file closed, so that none still uses either of them afterwards.
    m_documents.ReleaseQueryResources();
    m_documents.DetachDocumentsFromCatalog();
    if (ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment()) {
        pEnv->Detach();
        m_pCatalog->Close();
        m_ui.ShowCatalogText("");
    } else {
        m_pCatalog->Close();
    }
    SetDatabaseConnected(false);
    // Cleared only if it points to this session's catalog, so that one set by another holder
    // stays.
    if (ZelAppContext* pApp = GetZelApp(); pApp != nullptr && pApp->GetOpenCatalog() == m_pCatalog.get())
        pApp->SetOpenCatalog(nullptr);
    return TRUE;
}

void CatalogSession::DetachAttached() {
    if (ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment()) pEnv->Detach();
}

// ---- header by path ----

int CatalogSession::ReadCatalogFileHeader(const CString& path, CatFileHeader* pHeader) {
    // Reads only the header, through a storage of its own and without touching m_pCatalog.
    // Failures come back as CATALOG_HEADER_ codes. The open mode denies nothing to others, so a
    // catalog in use elsewhere can be read.
    if (path.IsEmpty()) return CATALOG_HEADER_EMPTY_PATH;
    if (pHeader == nullptr) return CATALOG_HEADER_NO_RECORD;
    IStorage* pStorage = nullptr;
    const HRESULT hr = StgOpenStorage(path.GetString(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READ,
                                      nullptr, 0, &pStorage);
    if (FAILED(hr) || pStorage == nullptr) {
        switch (hr) {
        case STG_E_FILENOTFOUND: return CATALOG_HEADER_FILE_NOT_FOUND;
        case STG_E_ACCESSDENIED: return CATALOG_HEADER_ACCESS_DENIED;
        // Structured storage gives this result for a file that exists but isn't a compound file,
        // hence the different name.
        case STG_E_FILEALREADYEXISTS: return CATALOG_HEADER_NOT_COMPOUND;
        case STG_E_PATHNOTFOUND: return CATALOG_HEADER_PATH_NOT_FOUND;
        case STG_E_TOOMANYOPENFILES: return CATALOG_HEADER_TOO_MANY_FILES;
        case STG_E_INSUFFICIENTMEMORY: return CATALOG_HEADER_NO_MEMORY;
        case STG_E_OLDFORMAT: return CATALOG_HEADER_OLD_FORMAT;
        case STG_E_OLDDLL: return CATALOG_HEADER_OLD_LIBRARY;
        case STG_E_LOCKVIOLATION: return CATALOG_HEADER_LOCKED;
        default: return CATALOG_HEADER_OTHER_FAILURE;
        }
    }
    IStream* pStream = nullptr;
    if (FAILED(pStorage->OpenStream(ZelGetString(IDS_CATFILE_HEADER_STREAM), nullptr,
                                    STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream)) ||
        pStream == nullptr) {
        pStorage->Release();
        return CATALOG_HEADER_NO_STREAM;
    }
    BOOL bRead = FALSE;
    // A CException counts as a failed read, so that the two releases below still run. The caller
    // gets the same code for it as for a Read that returned FALSE.
    try {
        bRead = pHeader->Read(pStream, FALSE);
    } catch (const CException&) {
        bRead = FALSE;
    }
    pStream->Release();
    pStorage->Release();
    if (!bRead) return CATALOG_HEADER_EXCEPTION;
    const WORD wVersion = pHeader->GetVersion();
    // Both ends of the range are valid: a catalog written by the first catalog build or by the
    // current one passes.
    if (wVersion < ZEL_BUILD_FIRST_CATALOG || wVersion > ZEL_CURRENT_BUILD) return CATALOG_HEADER_BAD_VERSION;
    return CATALOG_HEADER_OK;
}

// ---- the catalog of a report ----

BOOL CatalogSession::ResolveReportCatalog(InternalLink& link, const CTime& reportStamp, BOOL bSnapshot,
                                          CString& catalogPath, BOOL& bStampDiffers, BOOL bAllowSearch) {
    bStampDiffers = FALSE;
    AtCatalogAdmin* pOpenAdmin = IsCatalogOpen() ? m_pCatalog->GetCatalogAdmin() : nullptr;
    // A compatible open catalog is taken at once, whatever path the report's link holds, and no
    // file is searched for.
    if (pOpenAdmin != nullptr && pOpenAdmin->IsCompatibleCatalogStamp(reportStamp)) {
        catalogPath = m_pCatalog->GetPathName();
        return TRUE;
    }
    CString found = link.GetTargetPath();
    // The user's search is allowed only for a report that isn't a snapshot, and only if the caller
    // permits it. From here on found is used as the resolved path.
    if (!link.Resolve(found, !bSnapshot && bAllowSearch, IDS_LOCATE_CATALOG_TITLE, ZEL_LINK_REPORT_CATALOG)) {
        catalogPath.Empty();
        return FALSE;
    }
    if (IsCatalogOpen() && ZelIsSamePath(m_pCatalog->GetPathName().GetString(), found.GetString())) {
        // The link leads to the open catalog, so its stamp is judged from the admin in memory. Any
        // other file has its creation time read and must match exactly. A difference doesn't fail
        // the call; the caller learns of it through bStampDiffers.
        bStampDiffers = pOpenAdmin == nullptr || !pOpenAdmin->IsCompatibleCatalogStamp(reportStamp);
    } else {
        CTime created;
        if (!CatFile::ReadCreateTimeFromFile(found, created)) {
            catalogPath.Empty();
            return FALSE;
        }
        bStampDiffers = created != reportStamp;
    }
    catalogPath = found;
    return TRUE;
}

// ---- commands ----

BOOL CatalogSession::OpenCatalog(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    if (IsCatalogOpen()) OnCatalogClose();
    FeatureMonitor feature(USAGE_FEATURE_CATALOG);
    MonitorScope scope(&feature);
    const BOOL bOpened = OpenCatalogFile(path, FALSE, TRUE);
    if (bOpened) {
        AtRoot* pRoot = m_pCatalog->GetRoot();
        // A catalog whose root has no children goes back to the new catalog dialog under its own
        // path. It must be closed first, because RunNewCatalog refuses while one is open. The
        // result stays TRUE whatever the dialog does.
        if (pRoot != nullptr && pRoot->GetChildList().IsEmpty()) {
            const std::string catalogPath(m_pCatalog->GetPathName());
            m_pCatalog->SetCompactionCheckRequested(1);
            CloseCatalog(FALSE);
            m_pCatalog->SetCompactionCheckRequested(0);
            RunNewCatalog(catalogPath.c_str());
        }
    } else if (IsCatalogOpen()) {
        CloseCatalog(FALSE);
    }
    return bOpened;
}

void CatalogSession::OnCatalogOpen() {
    if (m_strLastCatalogFolder.IsEmpty()) m_strLastCatalogFolder = PrefGetCatalogDirectory();
    // The dialog starts in the folder of the catalog last opened, or else in the last folder
    // chosen or the preferred one. Cancelling changes nothing more; a choice is remembered even if
    // the open then fails.
    CString initial = m_strCatalogPath.IsEmpty()
                          ? m_strLastCatalogFolder
                          : CString(std::filesystem::path(m_strCatalogPath.GetString()).parent_path().string().c_str());
    std::string chosen;
    if (!m_ui.AskCatalogToOpen(std::string(initial), chosen)) return;
    m_strLastCatalogFolder = std::filesystem::path(chosen).parent_path().string().c_str();
    OpenCatalog(chosen.c_str());
}

BOOL CatalogSession::OnCatalogNew() {
    if (IsCatalogOpen()) return FALSE;
    FeatureMonitor feature(USAGE_FEATURE_CATALOG_NEW);
    MonitorScope scope(&feature);
    return RunNewCatalog(CString());
}

BOOL CatalogSession::RunNewCatalog(const CString& presetPath) {
    // The dialog works on the session's own catalog object, so it may run only while that is
    // closed. Its answer alone isn't enough; the object is tested again below.
    if (IsCatalogOpen() || !m_ui.RunNewCatalogDialog(*m_pCatalog, std::string(presetPath))) return FALSE;
    // A dialog that answered so without leaving the catalog open made none.
    if (!IsCatalogOpen()) return FALSE;
    // The dialog made the catalog and left it open with its creator class
    // active and its database attached: the session takes it as it takes a
    // catalog it opened.
    TakeNewCatalog();
    return TRUE;
}

// Does the bookkeeping that OpenCatalogFile and CompleteCatalogOpen do for an opened file. There
// is no logon request here, so the connected mark is taken from the environment itself.
void CatalogSession::TakeNewCatalog() {
    m_strCatalogPath = m_pCatalog->GetPathName();
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    SetDatabaseConnected(pEnv != nullptr && pEnv->IsDatabaseAttached());
    m_documents.ReattachDocumentsToCatalog(*m_pCatalog);
    ShowCatalogName();
    PrefSetLastCatalog(m_strCatalogPath, TRUE);
    if (ZelAppContext* pApp = GetZelApp()) pApp->SetOpenCatalog(m_pCatalog.get());
    RecordUsageEvent(USAGE_EVENT_CATALOG_OPEN, m_strCatalogPath, m_pCatalog->GetHeader().GetVersionText());
}

void CatalogSession::OnCatalogClose() {
    FeatureMonitor feature(USAGE_FEATURE_CATALOG);
    MonitorScope scope(&feature);
    // The compaction check is requested for this close alone. The flag is taken back even if a
    // report refused the close, so that a later close by another path doesn't inherit it.
    m_pCatalog->SetCompactionCheckRequested(1);
    CloseCatalog(FALSE);
    m_pCatalog->SetCompactionCheckRequested(0);
}
