#include "AppStartupFile.h"

#include "PathUtils.h"

#include <sys/stat.h>

#include <cstdlib>

#include "CatalogSession.h"
#include "CatalogSessionUi.h"
#include "StartupChoice.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "FileLocationPreferences.h"
#include "PrefStore.h"
#include "ZelApp.h"
#include "ZelProduct.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFileHeader.h"

bool DesktopStartupFileHost::FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DesktopStartupFileHost::IsCatalogFile(const std::string& path) {
    CatFileHeader header;
    return CatalogSession::ReadCatalogFileHeader(path.c_str(), &header) == CATALOG_HEADER_OK;
}

bool DesktopStartupFileHost::OpenCatalog(const std::string& path) {
    return m_app.Session().OpenCatalogFile(path.c_str(), FALSE, FALSE) != FALSE;
}

bool DesktopStartupFileHost::IsOpenCatalogEmpty() {
    if (!m_app.Session().IsCatalogOpen()) return false;
    AtCatList* pFolders = m_app.GetCatalog().GetCatList();
    return pFolders == nullptr || pFolders->GetCount() == 0;
}

void DesktopStartupFileHost::OfferNewCatalog(const std::string& path) {
    CatalogSession& session = m_app.Session();
    // The catalog's administration is read before it closes, as the Close
    // command needs it.
    session.Catalog().GetCatalogAdmin<CObject>();
    session.Catalog().SetCompactionCheckRequested(1);
    session.CloseCatalog(TRUE);
    session.Catalog().SetCompactionCheckRequested(0);
    session.RunNewCatalog(path.c_str());
}

void DesktopStartupFileHost::ShowStartupChoice() { ShowInvocationDialog(m_app, m_choice); }

void DesktopStartupFileHost::OpenReport(const std::string& path) {
    if (!m_openReport(path)) return;
    m_app.AddRecentFile(path);
    m_app.SaveRecentFiles();
}

CommandLineFileFolders CurrentCommandLineFileFolders() {
    CommandLineFileFolders folders;
    folders.programFolder = ZelGetProgramFolder();
    folders.catalogFolder = PrefGetCatalogDirectory().GetString();
    const CString variable = ZelGetString(IDS_APP_FILE_SEARCH_VARIABLE);
    if (const char* value = std::getenv(variable.GetString())) folders.searchList = value;
    return folders;
}

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool LocateCommandLineFile(const std::string& name, const CommandLineFileFolders& folders,
                           IStartupFileHost& host, std::string& rPath) {
    rPath = name;
    if (name.find('/') != std::string::npos) return host.FileExists(name);
    if (host.FileExists(name)) return true;
    std::vector<std::string> candidates{Joined(folders.programFolder, name), Joined(folders.catalogFolder, name)};
    std::size_t start = 0;
    while (start <= folders.searchList.size()) {
        const std::size_t colon = folders.searchList.find(':', start);
        const std::string folder = folders.searchList.substr(start, colon == std::string::npos ? colon : colon - start);
        // An empty entry would mean the current folder, already tried.
        if (!folder.empty()) candidates.push_back(Joined(folder, name));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    for (const std::string& candidate : candidates) {
        rPath = candidate;
        if (host.FileExists(candidate)) return true;
    }
    return false;
}

bool ShouldShowStartupChoice(const CZelApp& app) {
    const APref* pPrefs = GetPrefs();
    const CZelCommandLineInfo& cmd = app.GetCommandLine();
    return pPrefs != nullptr && pPrefs->GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG) != 0 && app.ShowsStartupDialog() &&
           !cmd.m_bRunAutomated && !cmd.m_bRunEmbedded && pPrefs->GetNumber(IDS_PREF_RUN_STARTUP_FILE) == 0;
}

CommandLineFileOutcome OpenCommandLineFile(CZelApp& app, IStartupFileHost& host,
                                           const CommandLineFileFolders& folders) {
    const CZelCommandLineInfo& cmd = app.GetCommandLine();
    std::string name = cmd.m_strFileName;
    name.erase(0, name.find_first_not_of(" \t\r\n"));
    if (name.empty()) return CommandLineFileOutcome::None;

    if (cmd.m_bRunMacro) {
        // A macro is code: it runs only from the path given, never from a
        // folder found along a search list. The main frame reports a
        // missing file when it comes to run it.
        if (!app.HasPendingAction()) {
            app.SetPendingMacro(name, IDS_APP_MACRO_FILE_NOT_FOUND);
            app.SetShowStartupDialog(false);
        }
        return CommandLineFileOutcome::MacroPending;
    }
    std::string path;
    if (!LocateCommandLineFile(name, folders, host, path)) {
        app.Windows().Message(IDS_APP_COMMAND_LINE_FILE_NOT_FOUND, MB_ICONINFORMATION, name);
        return CommandLineFileOutcome::NotFound;
    }
    app.SetShowStartupDialog(false);
    if (!host.IsCatalogFile(path)) {
        host.OpenReport(path);
        return CommandLineFileOutcome::ReportOpened;
    }
    const bool bOpened = host.OpenCatalog(path);
    if (bOpened && host.IsOpenCatalogEmpty()) host.OfferNewCatalog(path);
    app.SetShowStartupDialog(true);
    if (ShouldShowStartupChoice(app)) host.ShowStartupChoice();
    app.SetShowStartupDialog(false);
    return bOpened ? CommandLineFileOutcome::CatalogOpened : CommandLineFileOutcome::CatalogFailed;
}

std::string ResolveDocumentFile(const std::string& name) {
    const CString full = GetFullPath(CString(name.c_str()));
    if (!FileExistsAtPath(full.GetString())) {
        ReportPathError(full);
        return std::string();
    }
    return full.GetString();
}
