// The preferences that file location and the compound-file opener read:
// the default catalog folder, the base directory and the retry settings of
// the opener. Preferences are named by string numbers (their INI section and
// key are texts of the resource library) and live in the product INI file.
//
// The other preferences of the object base (report folder, macro extension,
// working folder) are in ZelPreferences.h.
#pragma once

#include "CString.h"
#include "wintypes.h"

// The default catalog folder (key IDS_KEY_CATALOG_DIRECTORY of section IDS_SECTION_DIRECTORIES); empty when
// unset.
CString PrefGetCatalogDirectory();

// The base directory of the installation: set once at start-up from the
// global INI by the application (empty when that was not readable and
// writable); empty until then.
CString PrefGetBaseDirectory();
void PrefSetBaseDirectory(const char* lpszFolder);

// How often a compound file that another program is replacing is tried again
// (key IDS_KEY_STORAGE_RETRY_COUNT of section IDS_SECTION_OPTIONS, default 20; a negative value counts as 0)
// and the pause before each try in milliseconds (key IDS_KEY_STORAGE_RETRY_DELAY, default 100; a negative
// value counts as 0). Read afresh on every call.
int PrefGetStorageRetryCount();
DWORD PrefGetStorageRetryDelay();
