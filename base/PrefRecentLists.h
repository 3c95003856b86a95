// The recent lists kept in the programs INI file beside the preferences: the
// last ten catalogs with the user class last used with each, and the last
// four report files. The store holds no copy; every call reads the file.
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "wintypes.h"

constexpr int kRecentCatalogSlots = 10;
constexpr int kRecentFileCount = 4;

// Notes a use of the catalog with the user class: rewrites the catalog's own
// entry, else the first empty or unreadable slot, else the least recently
// used one.
void PrefRecordRecentCatalog(const CString& catalogPath, const CString& userClass);
// The user class last used with the catalog (paths compared without case),
// "" when it has no entry. The scan stops at the first empty or unreadable
// slot.
CString PrefFindRecentCatalog(const CString& catalogPath);

// Appends up to four recent report paths, most recent first, stopping at
// the first missing or empty key.
void PrefReadRecentFiles(CStringArray& names);
// Writes one key per name (nothing when bWrite is 0).
void PrefWriteRecentFiles(const CStringArray& names, int bWrite);

// One parsed recent-catalog value "time|path|class"; FALSE for a value with
// fewer than two "|".
struct RecentCatalogEntry {
    long nTime = 0;
    CString path;
    CString userClass;
};
BOOL ParseRecentCatalogEntry(const CString& value, RecentCatalogEntry& rEntry);
