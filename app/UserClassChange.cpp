// The user class of the open catalog, the Connect and Disconnect commands and
// the password change.
#include "CatalogSession.h"

#include <vector>

#include "CatalogDocuments.h"
#include "CatalogSessionUi.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelSecurityService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "services/monitor/UsageMonitor.h"

// Takes down the connection and answers what RestoreEnvironment needs to bring it back.
// OnChangeUserClass calls it before asking for a class, so each way out of there that keeps the
// old class has to restore.
CatalogSession::SavedEnvironment CatalogSession::SaveAndDetachEnvironment() {
    SavedEnvironment saved;
    saved.bConnected = m_bDatabaseConnected;
    SqlEnvironmentHandle env = GetSqlEnvironment();
    if (!env.IsEmpty()) {
        saved.bAttached = env->IsDatabaseAttached() || env->IsHotFileAttached();
        // The requests, user and password are read while still attached, before Detach ends that
        // state.
        env->GetLogonState(saved.bDatabaseRequested, saved.bHotFileRequested, saved.user, saved.password);
        env->Detach();
    }
    // Cleared even when there is no environment; the former flag is in saved.bConnected.
    SetDatabaseConnected(false);
    return saved;
}

void CatalogSession::RestoreEnvironment(const SavedEnvironment& saved) {
    // The saved flag stands unless a database attach is tried below, whose result then replaces
    // it.
    bool bConnected = saved.bConnected;
    SqlEnvironmentHandle env = GetSqlEnvironment();
    if (!env.IsEmpty()) {
        // The requests are put back even when nothing was attached, so that a later attach finds
        // them as they were.
        env->SetAttachRequests(saved.bDatabaseRequested, saved.bHotFileRequested, saved.user, saved.password);
        if (saved.bAttached) {
            if (saved.bDatabaseRequested) {
                AtRoot* pRoot = m_pCatalog->GetRoot();
                int nCode = 0;
                // A catalog without a root or a database counts as a failed attach, and the
                // session is then shown as not connected even if it was before.
                bConnected = pRoot != nullptr && pRoot->GetDatabase() != nullptr &&
                             env->AttachDatabase(nullptr, pRoot->GetDatabase(), saved.user, saved.password, &nCode, m_bInteractive);
            } else {
                env->AttachHotFile(FALSE);
            }
        }
    }
    SetDatabaseConnected(bConnected);
}

// Activates the request's class and brings catalog, connection flag and open reports into line
// with it. It asks the user nothing: a request that still needs a prompt gives FALSE, so callers
// run the dialog first. The audit event is written before and after, its last argument 1 and then
// 0, whether or not the class changed.
BOOL CatalogSession::ChangeUserProfile(CatalogLogonInfo& request, BOOL bConnect) {
    const ZelAuditAttributes attributes = {{AUDIT_ATTR_NEW_USER_PROFILE, std::string(request.GetUserClassName())}};
    WriteAuditEvent(AUDIT_CHANGE_USER_PROFILE, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, 1);
    BOOL bOk = FALSE;
    if (IsCatalogOpen() && !request.NeedsPrompt(bConnect, TRUE)) {
        // A class that is refused changes nothing: the one active before
        // stays active.
        bOk = request.ActivateUserClass();
        if (bOk) {
            if (!m_pCatalog->IsOpenedReadOnly()) m_pCatalog->Reopen(TRUE);
            // Connected needs both the caller's wish and a database object; without bConnect the
            // flag is cleared.
            SetDatabaseConnected(bConnect && HasDatabaseObject());
            // The open reports show their rows under the new class's limits.
            m_documents.ReapplyUserClass();
        }
    }
    WriteAuditEvent(AUDIT_CHANGE_USER_PROFILE, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, 0);
    return bOk;
}

void CatalogSession::OnChangeUserClass() {
    // The logon dialog serves an open catalog with no namespace while nobody is logged on to the
    // security service; every other case goes to the secured route.
    if (!(IsCatalogOpen() && !m_security.IsLoggedOn() && m_pCatalog->GetNameSpace().IsEmpty())) {
        ChangeSecuredUserClass();
        return;
    }
    FeatureMonitor feature(12);  // "Catalog Edit User Class"
    MonitorScope scope(&feature);
    // Comes before the detach, while the open reports still have their connection to fetch from.
    m_documents.FetchAllRows();
    const SavedEnvironment saved = SaveAndDetachEnvironment();
    auto pDialogRequest = NewRequest();
    pDialogRequest->ResetToActiveProfile();
    // The profile active before the dialog, copied before the answer is applied; it is needed
    // again if making the distributed copy fails.
    const LogonTexts kept = TextsOf(*pDialogRequest);
    const LogonDialogAnswer answer = AskLogonDialog(*pDialogRequest, LOGON_DIALOG_CHANGE_CLASS);
    if (!answer.ok) {
        RestoreEnvironment(saved);
        return;
    }
    ApplyDialogAnswer(*pDialogRequest, answer);
    if (!answer.makeDistributedCopy) {
        // On success ChangeUserProfile has set the connection flag itself, so the saved state is
        // dropped.
        if (!ChangeUserProfile(*pDialogRequest, answer.connect)) RestoreEnvironment(saved);
        return;
    }
    // The entered texts outlive the request, which is released before the catalog changes; a new
    // request is built from them for the copy.
    const LogonTexts texts = TextsOf(*pDialogRequest);
    // Read now because the catalog may be closed by the time the copy has failed.
    const CString previousPath = m_pCatalog->GetPathName();
    pDialogRequest.reset();
    if (CreateDistributedCatalog()) {
        auto pCopyRequest = RequestFromTexts(texts);
        ChangeUserProfile(*pCopyRequest, answer.connect);
        return;
    }
    // A failed copy can leave no catalog open; the previous one is then opened again by its path.
    if (!IsCatalogOpen()) m_pCatalog->OpenFile(previousPath, FALSE);
    if (IsCatalogOpen()) {
        ShowCatalogName();
        auto pKept = RequestFromTexts(kept);
        // The earlier class is made active first, and the connection is restored under it.
        pKept->ActivateUserClass();
        RestoreEnvironment(saved);
    }
}

void CatalogSession::ChangeSecuredUserClass() {
    if (!m_security.IsLoggedOn()) {
        // Calls itself at most once more: the logon was just confirmed, so the second pass goes
        // past this test.
        if (m_security.Logon(nullptr, nullptr, m_bInteractive) && m_security.IsLoggedOn()) ChangeSecuredUserClass();
        return;
    }
    if (!IsCatalogOpen()) {
        // With no catalog there are no classes to match, so the list is empty and nothing is
        // activated here.
        m_security.SelectUserClass({});
        return;
    }
    AtCatalogAdmin* pAdmin = m_pCatalog->GetCatalogAdmin();
    int nCount = 0;
    VAD_FindUserUserClassCount(m_security.GetSecurityHandle(), m_security.GetNamespaceHandle(), &nCount);
    // At most 256 classes are asked for, however many the service counts.
    if (nCount > 256) nCount = 256;
    std::vector<int> ids;
    const int n = m_security.GetMatchingUserClasses(pAdmin, nCount, ids);
    int nChosen = -1;
    if (n == 1) {
        // A single match is taken without asking; with two or more the user picks, and -1 stays
        // when none matches or the choice is cancelled.
        nChosen = ids.front();
    } else if (n >= 2) {
        if (m_security.SelectUserClass(ids) == 0 && m_security.IsUserClassChosen())
            nChosen = m_security.GetUserClassId();
    }
    CString name;
    if (nChosen < 0 || !m_security.GetUserClassName(nChosen, name)) return;
    // The service vouches for the class: it is granted without its
    // password.
    auto pRequest = NewRequest();
    pRequest->GrantUserClassBySecurity(name);
    // A class that could not be activated does not enter the recent list.
    if (pRequest->ActivateUserClass()) m_ui.RecordRecentCatalog(std::string(m_pCatalog->GetPathName()), std::string(name));
}

void CatalogSession::OnConnectDatabase() {
    FeatureMonitor feature(5);  // "Catalog Database"
    MonitorScope scope(&feature);
    auto pRequest = NewRequest();
    pRequest->ResetToActiveProfile();
    m_security.Logon(pRequest.get(), m_pCatalog.get(), m_bInteractive);
    const CString ns = m_pCatalog->GetNameSpace();
    // Asked after the security logon, which is given the request and may have completed it.
    const BOOL bPrompt = pRequest->NeedsPrompt(TRUE, TRUE);
    // In a catalog with a namespace the logon dialog is not offered: an incomplete request ends
    // the command and leaves the connection flag alone.
    if (!ns.IsEmpty() && bPrompt) return;
    // Without a namespace the dialog appears when something is missing, or when the user has not
    // chosen to skip it.
    if (ns.IsEmpty() && (bPrompt || !m_bSkipLogonDialog)) {
        const LogonDialogAnswer answer = AskLogonDialog(*pRequest, LOGON_DIALOG_AT_OPEN);
        if (!answer.ok) return;
        ApplyDialogAnswer(*pRequest, answer);
    }
    // One more try for an incomplete answer. Giving up here clears the connection flag, whereas
    // cancelling the first dialog leaves it as it was.
    if (pRequest->NeedsPrompt(TRUE, TRUE)) {
        const LogonDialogAnswer again = AskLogonDialog(*pRequest, LOGON_DIALOG_AT_OPEN);
        if (again.ok) ApplyDialogAnswer(*pRequest, again);
        if (!again.ok || pRequest->NeedsPrompt(TRUE, TRUE)) {
            SetDatabaseConnected(false);
            return;
        }
    }
    // Query resources of the open documents are let go before the connection under them is
    // replaced.
    m_documents.ReleaseQueryResources();
    int nCode = 0;
    SetDatabaseConnected(pRequest->AttachDatabase(&nCode, nullptr, GetConnectTimePolicy() != CONNECT_MINIMIZE_TIME) !=
                         FALSE);
}

void CatalogSession::OnDisconnectDatabase() {
    WriteAuditEvent(AUDIT_DATABASE_DISCONNECT, {{"USER CLASS", ""}, {"DATABASE ID", ""}}, ZelAuditLogGetSessionId(),
                    ZelAuditLogGetContextId(), 0, 1);
    FeatureMonitor feature(5);  // "Catalog Database"
    MonitorScope scope(&feature);
    // Released before the detach, while the connection they belong to still exists.
    m_documents.ReleaseQueryResources();
    DetachAttached();
    SetDatabaseConnected(false);
    ShowCatalogName();
}

void CatalogSession::OnChangePassword() {
    // Each refusal shows the service's reason and asks again, until the
    // user succeeds or cancels.
    for (;;) {
        if (!m_security.IsLoggedOn()) {
            // Without the security service (or a namespace of it to log on
            // to) there is no password to change: the user is told, rather
            // than left with nothing happening.
            if (m_security.Init() != 0 || !m_security.LoadNamespace(CString())) {
                m_ui.Message(IDS_SECURITY_SERVICE_UNAVAILABLE, MB_ICONEXCLAMATION, "", "");
                return;
            }
            if (!m_security.Logon(nullptr, nullptr, m_bInteractive) || !m_security.IsLoggedOn()) return;
            // Back to the top, where the logon is tested again before the password is changed.
            continue;
        }
        int nResult = 0;
        {
            // The scope ends with the call, so the prompter is gone before the refusal message is
            // shown.
            SecurityPrompterScope prompter(m_ui);
            nResult = VAD_CommonLogonChangePassword(m_security.GetSecurityHandle());
        }
        // Any result other than a refusal ends the command without a message, success and
        // cancelling alike.
        if (nResult != ZEL_AS_PASSWORD_REFUSED) return;
        std::string reason;
        AS_GetLastErrorMsg(m_security.GetSecurityHandle(), reason);
        m_ui.MessageText(std::string(ZelGetString(IDS_PASSWORD_CHANGE_REFUSED)) + reason, MB_ICONEXCLAMATION);
    }
}
