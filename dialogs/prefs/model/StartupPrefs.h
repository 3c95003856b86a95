// The Start-up page of the Options dialog without its windows: the start-up
// action with its catalog, the macro run at start-up, and whether the
// start-up choice dialog is shown; the paths typed are made full (with a
// warning when no file is there) before they are stored.
#pragma once

#include "CString.h"
#include "wintypes.h"

class APref;

namespace prefsdlg {

// The start-up actions of the three radio buttons.
enum StartupAction : int { kStartupNothing = 0, kStartupLastCatalog = 1, kStartupCatalog = 2 };

struct PathEntry {
    CString text;
    bool bModified = false;
};

struct StartupPage {
    int nAction = kStartupNothing;
    PathEntry catalog;   // the catalog of action 2
    bool bRunFile = false;
    PathEntry file;      // the macro run at start-up
    bool bShowStartupDialog = false;
};

StartupPage ReadStartupPage(const APref& prefs);
// Marks the page's values pending. Action 2 without a catalog stores 0; a
// modified path is made full first (ResolvePathEntry) and its mark
// cleared; an unmodified catalog is not stored; a run file without a path
// counts as none. Always accepts.
bool StoreStartupPage(APref& prefs, StartupPage& page);

// The entry's full path; when no file is there the warning names it. The
// path is kept either way.
void ResolvePathEntry(PathEntry& entry);

// Whether the catalog and the file entries (with their browse buttons)
// take input.
inline bool CatalogEntryEnabled(const StartupPage& page) { return page.nAction == kStartupCatalog; }
inline bool FileEntryEnabled(const StartupPage& page) { return page.bRunFile; }

// Where a browse button's file dialog starts: the folder of the entry (the
// text before its last separator), else the fallback.
CString BrowseStartFolder(const CString& entry, const CString& fallback);

}  // namespace prefsdlg
