/*
 * Moves the start-up settings from the preference store into a plain struct and back, settling
 * contradictory input on the way back. Reading leaves both paths unmarked; storing takes the
 * struct by reference because it also rewrites typed paths, clears their marks and may turn the
 * run file off. Every write passes FALSE and stays pending, so the caller still has to commit or
 * cancel.
 */
#include "dialogs/prefs/model/StartupPrefs.h"

#include "PathUtils.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace prefsdlg {

StartupPage ReadStartupPage(const APref& prefs) {
    StartupPage page;
    page.nAction = prefs.GetInt(IDS_PREF_STARTUP_ACTION);
    page.catalog.text = prefs.GetText(IDS_PREF_STARTUP_CATALOG);
    page.bRunFile = prefs.GetNumber(IDS_PREF_RUN_STARTUP_FILE) != 0;
    page.file.text = prefs.GetText(IDS_PREF_STARTUP_FILE);
    page.bShowStartupDialog = prefs.GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG) != 0;
    return page;
}

void ResolvePathEntry(PathEntry& entry) {
    entry.text = GetFullPath(entry.text);
    if (!FileExistsAtPath(entry.text.GetString()))
        ZelMessageBoxById(IDS_PREFS_FILE_NOT_FOUND, MB_ICONEXCLAMATION, entry.text.GetString());
}

bool StoreStartupPage(APref& prefs, StartupPage& page) {
    int nAction = page.nAction;
    // A number outside 0 to 2, such as 7, is stored as 0; page.nAction itself keeps its value here
    // and in the next step.
    if (nAction != kStartupLastCatalog && nAction != kStartupCatalog) nAction = kStartupNothing;
    if (nAction == kStartupCatalog && page.catalog.text.IsEmpty()) nAction = kStartupNothing;
    prefs.SetNumber(IDS_PREF_STARTUP_ACTION, nAction, FALSE);

    // An empty catalog is stored whatever its mark, so that a path the user removed doesn't stay
    // behind in the store.
    if (page.catalog.text.IsEmpty()) {
        prefs.SetText(IDS_PREF_STARTUP_CATALOG, CString(), FALSE);
    } else if (page.catalog.bModified) {
        ResolvePathEntry(page.catalog);
        prefs.SetText(IDS_PREF_STARTUP_CATALOG, page.catalog.text, FALSE);
        page.catalog.bModified = false;
    }

    if (page.bRunFile && page.file.text.IsEmpty()) page.bRunFile = false;
    if (page.bRunFile) {
        if (page.file.bModified) {
            ResolvePathEntry(page.file);
            page.file.bModified = false;
        }
        prefs.SetNumber(IDS_PREF_RUN_STARTUP_FILE, 1, FALSE);
        prefs.SetText(IDS_PREF_STARTUP_FILE, page.file.text, FALSE);
    } else {
        prefs.SetNumber(IDS_PREF_RUN_STARTUP_FILE, 0, FALSE);
        prefs.SetText(IDS_PREF_STARTUP_FILE, CString(), FALSE);
    }
    // Pending like the rest, so that Cancel takes it back too.
    prefs.SetNumber(IDS_PREF_SHOW_STARTUP_DIALOG, page.bShowStartupDialog, FALSE);
    return true;
}

CString BrowseStartFolder(const CString& entry, const CString& fallback) {
    const std::string text(entry.GetString());
    const size_t last = text.find_last_of("\\/");
    // In C:\CAT\A.ZMC the last separator is at index 6, which gives C:\CAT; a bare file name has
    // none and takes the fallback.
    if (text.empty() || last == std::string::npos) return fallback;
    return CString(text.substr(0, last).c_str());
}

}  // namespace prefsdlg
