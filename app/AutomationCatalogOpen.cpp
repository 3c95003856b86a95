// Opening a catalog and changing its user class with the logon given as
// arguments (automation clients and the opening of a report): the user is
// asked only when the session is interactive; otherwise every decision that
// needs him is an automation error.
//
// Unlike the open that asks, nothing here makes a class active before its
// logon is complete and verified, and a logon or completion that fails
// closes the catalog again.
#include "CatalogSession.h"

#include <filesystem>

#include "CatalogDocuments.h"
#include "CatalogSessionUi.h"
#include "CopyPathCheck.h"
#include "ZelAppContext.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "ZelAudit.h"
#include "ZelMessageBox.h"
#include "ZelSecurityService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/model/AtMeta.h"
#include "services/monitor/UsageMonitor.h"

namespace {

CString FormatText(UINT nId, const CString& insert) {
    CString text = ZelGetString(nId);
    text.Replace("%1", insert);
    return text;
}

// Never returns. Id 0 raises an error without a text, as the opening does when a distributed copy
// fails; any other id has its %1 replaced by the insert.
[[noreturn]] void Raise(UINT nId, const CString& insert) {
    if (nId == 0) ThrowAutomationError(0, "");
    ThrowAutomationError(nId, FormatText(nId, insert));
}

// A null and an empty argument both count as left out, so a client that passes "" as the user
// class opens the catalog as the creator.
bool GivenText(const char* lpszText) { return lpszText != nullptr && *lpszText != '\0'; }

// The copy path of a VARIANT argument; false when it was left out.
bool CopyPathOf(const VARIANT& copyPath, CString& path) {
    // A left-out argument leaves path untouched.
    if (copyPath.IsMissing()) return false;
    VARIANT text;
    // A value that cannot become text still counts as given, with an empty path. The callers then
    // set their copy flag and let CheckCopyPath judge the path, instead of going on as if no copy
    // was wanted.
    if (FAILED(VariantChangeType(text, copyPath, VT_BSTR))) {
        path.Empty();
        return true;
    }
    path = text.GetBstr();
    return true;
}

}  // namespace

// Compares the name alone, in any letter case, and tells nothing about a logon.
// OpenCatalogWithLogon therefore also checks that the request needs no more input before it treats
// the class as the creator.
BOOL CatalogSession::IsCreatorClassName(const CString& name) const {
    return !name.IsEmpty() && name.CompareNoCase(AtCatalogAdmin::CreatorName()) == 0;
}

// A cancelled dialog closes the catalog here, so the caller has only its request and its failure
// mark left to settle. After OK, the dialog's choice of connecting replaces the one the client
// gave.
BOOL CatalogSession::AskCatalogLogon(CatalogLogonInfo& request, BOOL& bConnect) {
    const LogonDialogAnswer answer = AskLogonDialog(request, LOGON_DIALOG_AT_OPEN);
    if (!answer.ok) {
        CloseCatalog(FALSE);
        return FALSE;
    }
    ApplyDialogAnswer(request, answer);
    bConnect = answer.connect;
    return TRUE;
}

// Takes the request by reference because it is replaced: its texts are saved, it is dropped before
// the copy is made, and a new one is built from the texts for the copy. After a failure the caller
// holds a blank request, never null.
BOOL CatalogSession::SwitchToDistributedCopy(std::unique_ptr<CatalogLogonInfo>& pRequest) {
    const LogonTexts texts = TextsOf(*pRequest);
    pRequest.reset();
    if (CreateDistributedCatalog()) {
        pRequest = RequestFromTexts(texts);
        return pRequest->ActivateUserClass();
    }
    DetachAttached();
    pRequest = NewRequest();
    return FALSE;
}

// An empty path means that the user is asked for one, without a look at m_bInteractive, so only
// callers in an interactive session may pass it empty. bCancelled separates a user who declined
// from a copy that failed; both return FALSE.
BOOL CatalogSession::CreateDistributedCatalogAt(CString path, BOOL& bCancelled) {
    bCancelled = FALSE;
    CString description = m_pCatalog->GetDescription();
    if (path.IsEmpty()) {
        m_ui.Message(IDS_DISTRIBUTED_COPY_INFO, MB_ICONINFORMATION, std::string(m_pCatalog->GetPathName()), "");
        const NewCatalogAnswer answer = m_ui.AskNewCatalog(NEW_CATALOG_FORM_COPY, "", std::string(description));
        if (!answer.ok) {
            bCancelled = TRUE;
            return FALSE;
        }
        path = answer.path.c_str();
        description = answer.description.c_str();
    }
    if (MakeCopyAt(path, description)) return TRUE;
    if (m_bInteractive) m_ui.Message(IDS_DISTRIBUTED_COPY_FAILED, MB_ICONSTOP, std::string(path), "");
    return FALSE;
}

// Makes the copy, then changes to the class of texts inside it. The path and the logon texts of
// the previous class are taken first, because the copying may close the catalog they come from.
BOOL CatalogSession::SwitchToDistributedCopyAt(CatalogLogonInfo& previous, const LogonTexts& texts,
                                               const CString& path, BOOL bConnect) {
    const CString previousPath = m_pCatalog->GetPathName();
    const LogonTexts kept = TextsOf(previous);
    BOOL bCancelled = FALSE;
    if (CreateDistributedCatalogAt(path, bCancelled)) {
        auto pRequest = RequestFromTexts(texts);
        return ChangeUserProfile(*pRequest, bConnect);
    }
    // The copy failed or was declined: the former catalog is opened again if it was closed, and
    // its former class is made active.
    if (!IsCatalogOpen()) m_pCatalog->OpenFile(previousPath, TRUE);
    if (IsCatalogOpen()) {
        ShowCatalogName();
        RequestFromTexts(kept)->ActivateUserClass();
    }
    // Comes last because Raise does not return, and the former catalog must be back by then. A
    // cancelled dialog is no error, and an interactive user has already seen the message.
    if (!bCancelled && !m_bInteractive) Raise(IDS_DISTRIBUTED_COPY_FAILED, path);
    return FALSE;
}

// Loads the file, gathers a logon from the arguments or the security service, lets a set of flags
// decide about dialogs and copies, and only then activates the class, connects and completes the
// opening. It fails in two ways: FALSE without an error, or an automation error. Both set
// m_bLastAutomationOpenFailed.
BOOL CatalogSession::OpenCatalogWithLogon(const CString& path, BOOL bKeepCurrent, const char* lpszUserClass,
                                          const char* lpszUserClassPassword, const char* lpszDatabaseUserId,
                                          const char* lpszDatabasePassword, const int* pnConnect,
                                          const VARIANT& copyPath) {
    BOOL bContinue = TRUE;
    UINT nMessageId = 0;
    if (!LoadCatalogFile(path, bContinue, nMessageId, bKeepCurrent)) {
        m_bLastAutomationOpenFailed = true;
        return FALSE;
    }
    // The load succeeded but asks for no further steps, so neither the logon nor the failure mark
    // is touched.
    if (!bContinue) return TRUE;

    // The pointer tells a left-out argument (null: the preference decides) from an explicit 0,
    // which means no connection.
    BOOL bConnect = pnConnect != nullptr ? *pnConnect : PrefGetLogonOption();
    auto pRequest = NewRequest();
    const CString cls = GivenText(lpszUserClass) ? CString(lpszUserClass) : AtCatalogAdmin::CreatorName();
    // For failures that return FALSE: closes the catalog, then drops the request and marks the
    // failure.
    auto fail = [&]() {
        CloseCatalog(FALSE);
        pRequest.reset();
        m_bLastAutomationOpenFailed = true;
        return FALSE;
    };
    // The same clean-up for failures that reach the client as an error. Raise throws, so the
    // breaks after its calls are not reached.
    auto raise = [&](UINT nId, const CString& insert) {
        CloseCatalog(FALSE);
        pRequest.reset();
        m_bLastAutomationOpenFailed = true;
        Raise(nId, insert);
    };

    // The namespace decides where the logon comes from: with one, the security service logs the
    // user on first; without one, the four arguments are used as they are.
    const CString ns = m_pCatalog->GetNameSpace();
    m_security.SetNamespace(ns);
    if (!ns.IsEmpty()) {
        if (m_security.Init() != 0) return fail();
        // A refused or cancelled logon closes the catalog: it never stays
        // open without a class.
        if (m_security.LogonWithoutSelection() != 0) return fail();
        CString chosen;
        if (m_security.IsUserClassChosen()) m_security.GetUserClassName(m_security.GetUserClassId(), chosen);
        AtCatalogAdmin* pAdmin = m_pCatalog->GetCatalogAdmin();
        // The service's class counts only when the catalog has a profile of that name. Otherwise
        // the class and password of the arguments are used.
        if (!chosen.IsEmpty() && pAdmin != nullptr && pAdmin->FindUserProfile(chosen) != nullptr) {
            // The service chose the class for the user it logged on.
            pRequest->GrantUserClassBySecurity(chosen);
        } else {
            pRequest->SetValues(cls, lpszUserClassPassword, nullptr, nullptr);
        }
        // The stored sign-on is looked up only when a connection is wanted and both the user id
        // and the password are still missing. If none is found, the request stays incomplete and
        // the flags below deal with it.
        if (bConnect && pRequest->AsksDatabaseUser() && pRequest->AsksDatabasePassword() &&
            pRequest->GetDatabase() != nullptr) {
            std::string user, password;
            if (ZelFindStoredSignon(m_security.GetSecurityHandle(), std::string(pRequest->GetDatabase()->GetName()),
                                    user, password) == 0)
                pRequest->SetValues(nullptr, nullptr, user.c_str(), password.c_str());
        }
    } else {
        pRequest->SetValues(cls, lpszUserClassPassword, lpszDatabaseUserId, lpszDatabasePassword);
    }

    CString copy;
    const bool bCopyGiven = CopyPathOf(copyPath, copy);
    AtCatalogAdmin* pAdmin = m_pCatalog->GetCatalogAdmin();
    const bool bPrompt = pRequest->NeedsPrompt(bConnect, TRUE) != FALSE;
    // The creator class counts as logged on only when its logon verifies.
    const bool bCreator = IsCreatorClassName(pRequest->GetUserClassName()) && !pRequest->NeedsPrompt(FALSE, TRUE);
    // Each fact is one bit, so every combination has its own case. A distributed catalog, a class
    // other than the creator, a complete logon and a copy path without a user to ask give 16 + 4 =
    // 20, which makes the copy. A namespace clears the last bit: an incomplete logon then gives an
    // error even in an interactive session.
    const int nFlags = (pAdmin != nullptr && pAdmin->IsDistributed() ? 16 : 0) | (bCreator ? 8 : 0) |
                       (bCopyGiven ? 4 : 0) | (bPrompt ? 2 : 0) | (m_bInteractive && ns.IsEmpty() ? 1 : 0);
    bool bCopied = false;
    switch (nFlags) {
    // The logon is complete and no copy is needed. 24 and 25 are the verified creator (16 + 8),
    // who may open a distributed catalog itself; any other class needs a copy of it.
    case 0: case 1: case 8: case 9: case 24: case 25:
        break;
    case 2: case 10: case 18: case 22: case 26: case 30:
        raise(IDS_AUTO_CATALOG_LOGON_INCOMPLETE, path);
        break;
    case 3: case 11: case 19: case 23: case 27: case 31:
        if (!AskCatalogLogon(*pRequest, bConnect)) {
            pRequest.reset();
            m_bLastAutomationOpenFailed = true;
            return FALSE;
        }
        break;
    case 16:
        raise(IDS_AUTO_DISTRIBUTED_NEEDS_COPY, path);
        break;
    case 17:
        if (!SwitchToDistributedCopy(pRequest)) raise(0, "");
        break;
    // A given path makes a copy for the creator too (28 = 16 + 8 + 4). The path is checked before
    // anything is written, and the request is then made anew from the arguments, for the copy.
    case 20: case 21: case 28: case 29: {
        const CopyPathCheck check = CheckCopyPath(std::string(copy), std::string(PrefGetCatalogDirectory()),
                                                  ZelGetString(IDS_CATALOG_EXTENSION));
        if (check.error != 0) raise(check.error, check.insert.c_str());
        if (!MakeCopyAt(check.path.c_str(), m_pCatalog->GetDescription())) {
            DetachAttached();
            raise(0, "");
        }
        pRequest = NewRequest();
        pRequest->SetValues(cls, lpszUserClassPassword, lpszDatabaseUserId, lpszDatabasePassword);
        bCopied = true;
        break;
    }
    default:  // 4-7, 12-15: a copy path for a catalog that is not distributed
        raise(IDS_AUTO_COPY_PATH_NOT_DISTRIBUTED, path);
        break;
    }

    // The class becomes active only now, with its password verified.
    if (!pRequest->ActivateUserClass()) return fail();
    BOOL bAttached = FALSE;
    if (bCopied) {
        bAttached = bConnect;
    } else if (bConnect) {
        int nCode = 0;
        bAttached = pRequest->AttachDatabase(&nCode, nullptr, GetConnectTimePolicy() != CONNECT_MINIMIZE_TIME);
    }
    const BOOL bResult = CompleteCatalogOpen(*pRequest, bAttached, FALSE);
    if (!bResult) return fail();
    pRequest.reset();
    // As the interactive open: the catalog in use, which the reports opened
    // afterwards read their items from, and its path.
    m_strCatalogPath = path;
    // The context gets a plain pointer; the session remains the owner of the catalog.
    if (ZelAppContext* pApp = GetZelApp()) pApp->SetOpenCatalog(m_pCatalog.get());
    m_bLastAutomationOpenFailed = false;
    VerifyHotFileLocations(FALSE);
    return TRUE;
}

// Changes the class of the open catalog. Unlike the opening, an empty class name is not replaced
// by the creator's.
BOOL CatalogSession::ChangeUserClassWithLogon(const char* lpszUserClass, const char* lpszUserClassPassword,
                                              const char* lpszDatabaseUserId, const char* lpszDatabasePassword,
                                              BOOL bConnect, const VARIANT& copyPath) {
    const CString userClass = lpszUserClass != nullptr ? lpszUserClass : "";
    const ZelAuditAttributes attributes = {{AUDIT_ATTR_NEW_USER_PROFILE, std::string(userClass)}};
    WriteAuditEvent(AUDIT_CHANGE_USER_PROFILE, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, 1);
    FeatureMonitor feature(12);  // "Catalog Edit User Class"
    MonitorScope scope(&feature);
    // Must stay ahead of SaveAndDetachEnvironment: the open reports read their remaining rows
    // while their connection is still there.
    m_documents.FetchAllRows();

    // The class active now, kept so that a failed switch to a distributed copy can return to it.
    auto pKept = NewRequest();
    pKept->ResetToActiveProfile();
    auto pWanted = NewRequest();
    pWanted->SetValues(userClass, lpszUserClassPassword, lpszDatabaseUserId, lpszDatabasePassword);
    const LogonTexts texts = TextsOf(*pWanted);

    const SavedEnvironment saved = SaveAndDetachEnvironment();
    CString copy;
    const bool bCopyGiven = CopyPathOf(copyPath, copy);
    // Every refusal puts the connection back before it leaves.
    auto raise = [&](UINT nId, const CString& insert) {
        RestoreEnvironment(saved);
        Raise(nId, insert);
    };
    // A change that fails gives the saved connection back, as a refusal does, but raises no error.
    auto change = [&](CatalogLogonInfo& request, BOOL bWithConnect) {
        if (!ChangeUserProfile(request, bWithConnect)) RestoreEnvironment(saved);
    };

    AtCatalogAdmin* pAdmin = m_pCatalog->GetCatalogAdmin();
    if (pAdmin == nullptr || pAdmin->FindUserProfile(userClass) == nullptr) {
        if (!m_bInteractive) raise(IDS_AUTO_NO_SUCH_USER_CLASS, userClass);
        m_ui.Message(IDS_AUTO_NO_SUCH_USER_CLASS, MB_ICONEXCLAMATION, std::string(userClass), "");
    }
    const bool bPrompt = pWanted->NeedsPrompt(bConnect, TRUE) != FALSE;
    if (pAdmin != nullptr && pAdmin->IsDistributed()) {
        // In a distributed catalog only a logged-on creator may change the class, in an
        // interactive session too.
        if (!pAdmin->IsCreatorLoggedOn()) raise(IDS_AUTO_DISTRIBUTED_NEEDS_CREATOR, userClass);
        // Again one bit for each fact. The creator class with a complete logon gives 4, or 6 when
        // interactive, and changes in place; with a copy path it gives 12 or 14 and moves to a
        // copy. 1, 5, 9 and 13 lack logon texts and have no user to ask, so they end in the
        // default case.
        const int nFlags = (bPrompt ? 1 : 0) | (m_bInteractive ? 2 : 0) | (IsCreatorClassName(userClass) ? 4 : 0) |
                           (bCopyGiven ? 8 : 0);
        switch (nFlags) {
        case 0:
            raise(IDS_AUTO_DISTRIBUTED_CLASS_NEEDS_COPY, m_pCatalog->GetPathName());
            break;
        case 2:
            SwitchToDistributedCopyAt(*pKept, texts, CString(), bConnect);
            break;
        // The dialog's answer decides about the copy here. A path the client gave (11 and 15) is
        // not used: the empty path makes the copying ask for one.
        case 3: case 7: case 11: case 15: {
            const LogonDialogAnswer answer = AskLogonDialog(*pWanted, LOGON_DIALOG_CHANGE_CLASS);
            if (!answer.ok) {
                RestoreEnvironment(saved);
                break;
            }
            ApplyDialogAnswer(*pWanted, answer);
            if (answer.makeDistributedCopy)
                SwitchToDistributedCopyAt(*pKept, TextsOf(*pWanted), CString(), answer.connect);
            else
                change(*pWanted, answer.connect);
            break;
        }
        case 4: case 6:
            change(*pWanted, bConnect);
            break;
        case 8: case 10: case 12: case 14: {
            CopyPathCheck check = CheckCopyPath(std::string(copy), std::string(PrefGetCatalogDirectory()),
                                                ZelGetString(IDS_CATALOG_EXTENSION));
            CString target = check.path.c_str();
            // A bad path is an error for a client, while an interactive user sees the message and
            // may choose another place.
            if (check.error != 0) {
                if (!m_bInteractive) raise(check.error, check.insert.c_str());
                m_ui.Message(check.error, MB_ICONEXCLAMATION, check.insert, "");
                const NewCatalogAnswer answer =
                    m_ui.AskNewCatalog(NEW_CATALOG_FORM_COPY, "", std::string(m_pCatalog->GetDescription()));
                if (!answer.ok) {
                    RestoreEnvironment(saved);
                    break;
                }
                target = answer.path.c_str();
            }
            SwitchToDistributedCopyAt(*pKept, texts, target, bConnect);
            break;
        }
        default:
            raise(IDS_AUTO_USER_CLASS_LOGON_INCOMPLETE, userClass);
            break;
        }
    } else {
        // The copy bit changes no outcome: 5 is treated as 1, and 7 as 3.
        const int nFlags = (bPrompt ? 1 : 0) | (m_bInteractive ? 2 : 0) | (bCopyGiven ? 4 : 0);
        if (nFlags == 1 || nFlags == 5) raise(IDS_AUTO_USER_CLASS_LOGON_INCOMPLETE, userClass);
        if (nFlags == 3 || nFlags == 7) {
            const LogonDialogAnswer answer = AskLogonDialog(*pWanted, LOGON_DIALOG_CHANGE_CLASS);
            if (answer.ok) {
                ApplyDialogAnswer(*pWanted, answer);
                change(*pWanted, answer.connect);
            } else {
                RestoreEnvironment(saved);
            }
        } else {
            change(*pWanted, bConnect);  // a copy path is ignored here
        }
    }
    // Also reached after a cancelled dialog or a failed change, so TRUE means that no error was
    // raised, not that the class changed. A raised error leaves before this second record.
    WriteAuditEvent(AUDIT_CHANGE_USER_PROFILE, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 1, 0);
    return TRUE;
}

// Connects the active class with the given sign-on. FALSE has two meanings: with bIncomplete set,
// texts were missing and nothing was tried; otherwise the attachment failed and nCode holds its
// code.
BOOL CatalogSession::ConnectDatabaseWithLogon(const char* lpszDatabaseUserId, const char* lpszDatabasePassword,
                                              BOOL& bIncomplete, int& nCode) {
    bIncomplete = FALSE;
    nCode = 0;
    auto pRequest = NewRequest();
    pRequest->ResetToActiveProfile();
    pRequest->SetDatabaseUserId(lpszDatabaseUserId != nullptr ? lpszDatabaseUserId : "");
    pRequest->SetDatabasePassword(lpszDatabasePassword != nullptr ? lpszDatabasePassword : "");
    // Texts still missing come from the class's stored sign-on, never from
    // a dialog.
    if (pRequest->NeedsPrompt(TRUE, TRUE)) m_security.Logon(pRequest.get(), m_pCatalog.get(), FALSE);
    // The request wipes its passwords when it goes.
    if (pRequest->NeedsPrompt(TRUE, TRUE)) {
        bIncomplete = TRUE;
        return FALSE;
    }
    // Runs only once the sign-on is complete, so an incomplete call leaves the open reports as
    // they were.
    m_documents.ReleaseQueryResources();
    const BOOL bAttached = pRequest->AttachDatabase(&nCode, nullptr, GetConnectTimePolicy() != CONNECT_MINIMIZE_TIME);
    // Also records a failed attempt, so the session does not go on counting as connected.
    SetDatabaseConnected(bAttached != FALSE);
    if (bAttached) ShowCatalogName();
    return bAttached;
}

// Changes to a class the security service grants to the logged-on user, without a class password.
// An empty name, no logon, no open catalog or a class not granted gives FALSE and changes nothing.
BOOL CatalogSession::ChangeToGrantedUserClass(const CString& name, BOOL bConnect) {
    if (name.IsEmpty() || !m_security.IsLoggedOn() || !IsCatalogOpen()) return FALSE;
    // The service lists at most 32 classes for one user.
    std::vector<int> ids;
    m_security.GetMatchingUserClasses(m_pCatalog->GetCatalogAdmin(), 32, ids);
    CString matched;
    for (int id : ids) {
        CString candidate;
        if (m_security.GetUserClassName(id, candidate) && candidate.CompareNoCase(name) == 0) {
            // Keeps the service's spelling: a request for "sales" goes on as "Sales" if the
            // service lists it so.
            matched = candidate;
            break;
        }
    }
    if (matched.IsEmpty()) return FALSE;
    auto pRequest = NewRequest();
    pRequest->GrantUserClassBySecurity(matched);
    // Fills in the sign-on without a dialog. The result is not looked at; ChangeUserProfile
    // decides whether the change succeeds.
    m_security.Logon(pRequest.get(), m_pCatalog.get(), FALSE);
    return ChangeUserProfile(*pRequest, bConnect);
}
