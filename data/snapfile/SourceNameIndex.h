// The local-data source index: the local data files (hotfiles, reports used
// as tables) the user has met, each with the display name shown for it, in
// an INI section of the file that holds the preference section
// IDS_SECTION_LOCAL_SOURCES_0. An entry's key is the file's full path; its
// value is the file's modification time, the time of registration (both in
// seconds since 1970, each followed by the letter l) and the display name,
// joined by commas.
//
// One index per process; the start-up loads its settings, the end prunes it
// to the most recently registered entries. User-interface thread.
#pragma once

#include "CString.h"

// Loads the section names and the INI file's path (start-up).
void InitSourceIndex();
// The display name of the file (the part of the path after its last
// separator; for a path without one, the base name and the local-data
// extension) and, when the file exists, its entry. TRUE when a name resulted.
BOOL ResolveSourceName(const CString& path, CString& rName);
// Drops entries whose files cannot be opened; when the number of the
// remaining ones reaches the limit (IDS_KEY_LOCAL_SOURCE_LIMIT of section
// IDS_SECTION_OPTIONS, 10 when not set), keeps only that many of the most
// recently registered ones.
void TrimSourceIndex();

// The INI file and the section of registered entries (tests).
CString GetSourceIndexIniFile();
CString GetSourceIndexSection(int nKind);
