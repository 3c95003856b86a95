/*
 * Carries the program from its arguments to its exit code. InitInstance runs the start-up steps in
 * a fixed order, and a step that answers FALSE ends the start; as steps succeed they set flags,
 * which ExitInstance reads to decide what there is to save, close or unregister. Catalog,
 * connection and security work goes to the session object, windows and instance locking to the
 * parts given at construction. The App functions at the end reach the running object through the
 * registered application context.
 */
#include "ZelApp.h"

#include "OleFileItem.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "AppAutomation.h"
#include "AppInstance.h"
#include "ApplicationServices.h"
#include "CatalogSession.h"
#include "DatabaseControllerBinding.h"
#include "Exceptions.h"
#include "NotBuilt.h"
#include "PrefFolders.h"
#include "PrefLocale.h"
#include "PrefRecentLists.h"
#include "PrefStore.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"
#include "platform/ordane/DefnEntryManager.h"
#include "platform/security/ZelAudit.h"
#include "query/QueryRunStatistics.h"
#include "services/audit/ApplicationAudit.h"
#include "services/audit/UnhandledExceptionFilter.h"
#include "services/registration/DesktopRegistration.h"

CZelApp::CZelApp(int startMode, const AppParts& parts)
    : m_parts(parts),
      m_pSession(std::make_unique<CatalogSession>(parts.sessionUi, parts.documents)),
      m_nStartMode(startMode) {
    ZelSetStartMode(startMode);
    // The session exists by now, so the App functions can use this object as soon as it is
    // registered. The context before it is kept for the destructor to put back.
    m_pPreviousContext = SetZelApp(this);
}

CZelApp::~CZelApp() {
    // The session ends while this object is still the registered application; the former context
    // returns after that.
    m_pSession.reset();
    SetZelApp(m_pPreviousContext);
}

CatFile& CZelApp::GetCatalog() { return m_pSession->Catalog(); }

void CZelApp::Trace(const std::string& step) {
    // Tracing is optional: without a trace object the steps leave no record.
    if (m_parts.pTrace != nullptr) m_parts.pTrace->Add(step);
}

BOOL CZelApp::IsInteractive() const { return ZelAppContext::IsInteractive(); }

void CZelApp::SetInteractive(BOOL bInteractive) {
    ZelAppContext::SetInteractive(bInteractive);
    // The flag is held twice, in the application context and in the session, and both must change
    // together.
    m_pSession->SetInteractive(bInteractive != FALSE);
}

bool CZelApp::IsDatabaseConnected() const { return m_pSession->IsDatabaseConnected(); }
void CZelApp::SetDatabaseConnected(bool bConnected) { m_pSession->SetDatabaseConnected(bConnected); }

// Counts activations, so in-place objects may overlap; a surplus call with false stops at 0
// instead of going below it.
void CZelApp::SetInPlaceActive(bool bUp) {
    if (bUp)
        ++m_nInPlaceActive;
    else if (m_nInPlaceActive != 0)
        --m_nInPlaceActive;
}

void CZelApp::SetPreviewKind(int nKind) {
    m_previewKinds = 0;
    // Kept as a mask with at most one bit: kind 3 is stored as 8 and GetPreviewKind finds bit 3
    // again. A kind outside 0 to 7 leaves the mask empty, which reads back as -1.
    if (nKind >= 0 && nKind <= 7) m_previewKinds = static_cast<BYTE>(1u << nKind);
}

int CZelApp::GetPreviewKind() const {
    for (int nKind = 0; nKind <= 7; ++nKind)
        if ((m_previewKinds & (1u << nKind)) != 0) return nKind;
    return -1;
}

void CZelApp::SetPendingMacro(const std::string& file, UINT nMissingMessage) {
    m_strPendingFile = file;
    // Emptied so that the report of an earlier start macro does not go along with this one.
    m_strPendingReport.clear();
    m_nPendingAction = nMissingMessage;
    m_bPendingAction = true;
}

void CZelApp::SetPendingStartMacro(const std::string& file, UINT nMissingMessage, const std::string& report) {
    SetPendingMacro(file, nMissingMessage);
    // Set after SetPendingMacro, which empties it.
    m_strPendingReport = report;
}

// Turns an exception from a start-up step into a logged FALSE. The not-built exception is caught
// first and passed on, so that neither handler below can take it.
BOOL CZelApp::InitInstance(const std::vector<std::string>& args) {
    try {
        return RunStartupSteps(args);
    } catch (const ZelNotBuiltException&) {
        // Reaches the entries, which name what is missing.
        throw;
    } catch (const CException& e) {
        ZelSupportLog(("Start-up stopped: " + std::string(e.GetErrorMessageText().GetString())).c_str());
    } catch (const std::exception& e) {
        ZelSupportLog(("Start-up stopped: " + std::string(e.what())).c_str());
    }
    return FALSE;
}

void CZelApp::SaveRecentFiles() {
    CStringArray recent;
    for (const std::string& path : m_recentFiles) {
        // The first empty path ends the list; anything after it is not saved.
        if (path.empty()) break;
        recent.Add(path.c_str());
    }
    // The slots after the list are emptied: a file taken off the list must
    // not come back from an older, longer list at the next start.
    while (static_cast<std::size_t>(recent.GetSize()) < kRecentFileCount) recent.Add("");
    PrefWriteRecentFiles(recent, TRUE);
}

void CZelApp::AddRecentFile(const std::string& path) {
    if (path.empty()) return;
    // Kept absolute: the list must open the same file whatever folder a
    // later start runs in.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // The path is tidied as text, without following links: "/a/b/../c" becomes "/a/c". If no
    // absolute path can be formed, the path is kept as given.
    const std::string entry = error ? path : full.lexically_normal().string();
    // Removed before it is inserted at the front, so a file opened again moves up instead of
    // appearing twice.
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), entry), m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), entry);
    if (m_recentFiles.size() > kRecentFileCount) m_recentFiles.resize(kRecentFileCount);
}

void CZelApp::RemoveRecentFile(const std::string& path) {
    // Compares the exact text, so the path must be in the absolute, tidied form that AddRecentFile
    // stored.
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path), m_recentFiles.end());
}

// The order matters: preferences before the services that read them, the document template before
// the main frame, the audit session before its start event. FALSE means the program is to end,
// either because a step failed or because the command line asked for one task. m_bStartupComplete
// is set just before each TRUE, so a start that stops early skips most of ExitInstance.
BOOL CZelApp::RunStartupSteps(const std::vector<std::string>& args) {
    // The database definitions: read-only runs never write them. A file
    // that cannot be read leaves the registry empty; the start goes on.
    CDefnEntryManager::Get().Initialize(!IsReadOnlyMode(), ZelGetGlobalIniPath().c_str(),
                                        ZelGetProductIniPath().c_str(), ZelGetDocumentationFolder().c_str());
    Trace("configure database definitions");

    m_cmdInfo = CZelCommandLineInfo::Parse(args);
    Trace("parse command line");

    // Registration and the instance setting end the start, whatever else
    // was given.
    if (m_cmdInfo.m_nRegistration != 0) {
        const DesktopRegistrationPaths paths = DefaultDesktopRegistrationPaths();
        // 1 registers and any other value but 0 unregisters; the result becomes the exit code that
        // ExitInstance answers.
        const bool bRegister = m_cmdInfo.m_nRegistration == 1;
        Trace(bRegister ? "register desktop entries" : "unregister desktop entries");
        m_nExitCode = bRegister ? RegisterDesktopEntries(paths) : UnregisterDesktopEntries(paths);
        return FALSE;
    }
    if (m_cmdInfo.m_nInstanceSetting != 0) {
        // 2 allows several instances; any other value but 0 goes back to one.
        const bool bMultiple = m_cmdInfo.m_nInstanceSetting == 2;
        Trace(bMultiple ? "write multiple instances" : "write single instance");
        m_parts.instances.WriteMultipleInstances(bMultiple);
        return FALSE;
    }
    if (!m_parts.instances.AllowsMultipleInstances()) {
        Trace("take instance lock");
        // Failing to get the lock means another instance holds it: that one is given the file
        // name, and this start ends before any window is made.
        if (!m_parts.instances.TryLockFirstInstance()) {
            Trace("hand file to first instance");
            m_parts.instances.HandToFirstInstance(m_cmdInfo.m_strFileName);
            return FALSE;
        }
    }

    if (!m_parts.windows.RegisterWindowClass()) return FALSE;
    // Set after the registration succeeded, so that ExitInstance does not unregister a class that
    // was never registered.
    m_bWindowClassRegistered = true;

    PrefCreate();
    Trace("create preferences");
    PrefLoadLocaleDefaults();
    Trace("load locale settings");
    PrefReload();
    Trace("reload preferences");
    // The services read the preferences; installing them twice changes
    // nothing, so a program that installed them already loses nothing.
    InstallApplicationServices();
    m_bServicesInstalled = true;
    Trace("install services");

    const APref& prefs = *GetPrefs();
    m_bUseDefaultTemplate = prefs.GetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE) != 0;
    // The preference says whether to show the dialog, the session whether to skip it, hence the
    // comparison with 0.
    m_pSession->SetSkipLogonDialog(prefs.GetNumber(IDS_PREF_SHOW_LOGON_DIALOG) == 0);
    m_nDrillThroughMode = prefs.GetInt(IDS_PREF_DRILL_THROUGH_OPTION);
    m_bShowStartupDialog = prefs.GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG) != 0;
    m_bPreferencesLoaded = true;
    Trace("cache preferences");

    if (!m_parts.windows.CreateDocumentTemplate()) return FALSE;
    m_printer = ReadPrinterDefaults(m_parts.printer);
    Trace("read printer defaults");
    const bool bMaximized = prefs.GetNumber(IDS_PREF_START_MAXIMIZED) != 0;
    if (!m_parts.windows.CreateMainFrame(ZelGetProductName(), bMaximized)) return FALSE;
    if (m_cmdInfo.m_bShowSplash) m_parts.windows.ShowSplash();

    m_bClgStart = m_cmdInfo.m_bClg;
    // After "clg" the argument is a number, not a file.
    if (m_bClgStart) m_cmdInfo.m_strFileName.clear();

    // Done here as well as at exit, for files of a run that never got as far as its own clean-up.
    DeleteWorkFiles();

    CStringArray recent;
    PrefReadRecentFiles(recent);
    m_recentFiles.clear();
    // A stored list longer than the limit is cut to its first entries.
    for (INT_PTR i = 0; i < recent.GetSize() && m_recentFiles.size() < kRecentFileCount; ++i)
        m_recentFiles.push_back(recent[i].GetString());
    Trace("read recent files");

    m_tools.CheckAvailability();
    Trace("look for the tool programs");

    if (m_parts.pAutomation != nullptr) {
        m_parts.pAutomation->RegisterClassFactories(*m_pSession, m_parts.windows);
        Trace("register class factories");
    }

    m_bAuditSessionOpen = OpenApplicationAuditSession(ZelGetProductName(), ZelGetVersionText(), "") != FALSE;
    Trace("open audit session");
    if (m_bAuditSessionOpen) {
        // Start-up time in milliseconds, from the construction of this object to the opening of
        // the audit session.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_constructed);
        WriteApplicationStartAudit(static_cast<DWORD>(elapsed.count()));
    } else if (ZelAuditIsAuditingEnabled() && ZelAuditIsExitOnErrorSet()) {
        // Without an audit session the start normally goes on; it ends here when auditing is
        // enabled and set to exit on errors.
        return FALSE;
    }
    InstallUnhandledExceptionFilter();
    Trace("install crash filter");

    // An automated or embedded start leaves the object to its client.
    if (m_parts.pAutomation != nullptr && !IsReadOnlyMode() && !m_cmdInfo.m_bRunAutomated &&
        !m_cmdInfo.m_bRunEmbedded) {
        m_parts.pAutomation->StartApplicationObject();
        Trace("start automation object");
    }

    // A security service that does not start leaves catalogs without
    // secured classes; the start goes on.
    m_pSession->Security().Init();
    Trace("start security session");

    if (m_cmdInfo.m_bRunAutomated || m_bClgStart) {
        // An automated start wins over an embedded one when both were asked for.
        m_cmdInfo.m_bRunEmbedded = false;
        m_bStartupComplete = true;
        // Also reaches the session, which passes its own flag on when it logs on or attaches a
        // database.
        SetInteractive(FALSE);
        Trace("automated start");
        return TRUE;
    }
    if (m_cmdInfo.m_bRunEmbedded) {
        // Unlike the automated start, this one leaves the interactive flag alone; the main frame
        // exists but is not shown.
        m_bStartupComplete = true;
        Trace("embedded start");
        return TRUE;
    }
    m_parts.windows.ShowMainFrame();
    m_parts.windows.PostOpenCommandLineFile();
    m_bStartupComplete = true;
    Trace("interactive start");
    return TRUE;
}

void CZelApp::DeleteWorkFiles() {
    // The copies of embedded files that reports of a run which ended
    // without closing them left.
    RemoveLeftOleFileCopies(GetOleFileOpenFolder());
    // Only the program's own work files: regular files of this user that
    // match the work-file pattern (never a folder, a link or another
    // user's file in a shared temporary folder).
    const CString pattern = PrefGetTempFilePattern();
    // Zeroed so that the globfree below is valid even when glob fails or finds nothing.
    glob_t found{};
    if (glob(pattern.GetString(), GLOB_NOSORT, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat st {};
            // lstat describes a link itself, where stat would describe the file it points to and
            // let the link pass as a regular file.
            if (lstat(found.gl_pathv[i], &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
                std::remove(found.gl_pathv[i]);
        }
    }
    globfree(&found);
    Trace("delete work files");
}

// Undoes the start as far as it got, guided by the flags, and answers the exit code. Flags are
// cleared once their step is undone, so the audit session, window class and services are not ended
// twice.
int CZelApp::ExitInstance() {
    // Revoked first, because the factories were given the session that is taken down below.
    if (m_parts.pAutomation != nullptr) m_parts.pAutomation->Revoke();
    if (m_bAuditSessionOpen) CloseApplicationAuditSession();
    m_bAuditSessionOpen = false;
    Trace("end audit session");
    // A start that stopped early may not have read the recent files yet; saving then would
    // overwrite the stored list with empty slots.
    if (m_bStartupComplete) {
        if (m_bPreferencesLoaded) {
            SaveRecentFiles();
            Trace("save recent files");
        }
        DeleteWorkFiles();
        if (m_bPreferencesLoaded) {
            PurgeReportRunStatistics();
            Trace("purge report statistics");
        }
        m_pSession->Security().End();
        Trace("end security session");
        if (m_pSession->IsCatalogOpen()) {
            m_pSession->Catalog().Close();
            Trace("close catalog");
        }
        if (m_bWindowClassRegistered) m_parts.windows.UnregisterWindowClass();
        m_bWindowClassRegistered = false;
    }
    // The database-controller library, when Catalog > Databases loaded it.
    CQuorvanelerDll::FreeInstance();
    // Last, after the catalog closed: it may still reach the data layer.
    if (m_bServicesInstalled) {
        EndApplicationServices();
        m_bServicesInstalled = false;
        Trace("end services");
    }
    return m_nExitCode;
}

// Null when no application is registered or when the registered context is of another type; the
// functions below then answer null or FALSE, or do nothing.
CZelApp* GetZelApplication() { return dynamic_cast<CZelApp*>(GetZelApp()); }

CatFile* AppGetActiveCatalog() {
    CZelApp* pApp = GetZelApplication();
    // The catalog belongs to the application's session, so the pointer must not be kept beyond the
    // application's life.
    return pApp != nullptr ? &pApp->GetCatalog() : nullptr;
}

BOOL AppIsDatabaseConnected() {
    const CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->IsDatabaseConnected();
}

void AppSetDatabaseConnected(BOOL bConnected) {
    // Without a running application the new state is dropped silently, so a caller that must know
    // has to read it back.
    if (CZelApp* pApp = GetZelApplication()) pApp->SetDatabaseConnected(bConnected != FALSE);
}

BOOL AppIsBackgroundQuery() {
    const CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->IsBackgroundQuery();
}

void AppSetBackgroundQuery(BOOL bOn) {
    if (CZelApp* pApp = GetZelApplication()) pApp->SetBackgroundQuery(bOn != FALSE);
}

BOOL AppIsReadOnlyMode() {
    const CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->IsReadOnlyMode();
}

bool CZelApp::AllowsMultipleInstances() { return m_parts.instances.AllowsMultipleInstances(); }
