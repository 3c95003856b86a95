/*
 * Keeps two lists in INI files: catalogs with their user class in numbered slots, and report files
 * under keys of growing length. Nothing is cached, so each operation goes through the preferences
 * store's profile calls. A catalog slot is one text of time, path and class;
 * PrefRecordRecentCatalog composes it and ParseRecentCatalogEntry takes it apart, so the two must
 * change together. Slots are filled from 0 upward, which is why a lookup can stop at the first
 * empty one.
 */
#include "PrefRecentLists.h"

#include "PrefStore.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The keys run from "Cat0" to "Cat9".
std::string SlotKey(int nSlot) { return "Cat" + std::to_string(nSlot); }

CString ReadSlot(int nSlot) {
    APref& prefs = PrefCreate();
    return prefs.ReadProfileString(ZelGetString(IDS_SECTION_RECENT_CATALOGS), SlotKey(nSlot).c_str(), "",
                                   prefs.GetIniFileForSection(IDS_SECTION_RECENT_CATALOGS));
}

// The keys of the recent files: the key text followed by "1", "12", "123", "1234".
std::string RecentFileKey(int nIndex) {
    std::string key = ZelGetString(IDS_KEY_RECENT_FILE);
    for (int i = 1; i <= nIndex + 1; ++i) key += std::to_string(i);
    return key;
}

}  // namespace

// For example, "1700|/data/a.cat|Sales|x" gives time 1700, path "/data/a.cat" and class "Sales"; a
// third bar ends the class and the rest is ignored. With fewer than two bars rEntry is left
// untouched.
BOOL ParseRecentCatalogEntry(const CString& value, RecentCatalogEntry& rEntry) {
    const std::string text(value);
    const size_t first = text.find('|');
    if (first == std::string::npos) return FALSE;
    const size_t second = text.find('|', first + 1);
    if (second == std::string::npos) return FALSE;
    const size_t third = text.find('|', second + 1);
    rEntry.nTime = std::atol(text.substr(0, first).c_str());
    rEntry.path = CString(text.substr(first + 1, second - first - 1));
    rEntry.userClass =
        CString(third == std::string::npos ? text.substr(second + 1) : text.substr(second + 1, third - second - 1));
    return TRUE;
}

void PrefRecordRecentCatalog(const CString& catalogPath, const CString& userClass) {
    int nTarget = -1;
    long nOldest = 0;
    int nOldestSlot = 0;
    for (int nSlot = 0; nSlot < kRecentCatalogSlots; ++nSlot) {
        RecentCatalogEntry entry;
        const CString value = ReadSlot(nSlot);
        // The match on the path is what keeps a catalog from taking a second slot: its old entry
        // is overwritten with the new time and class.
        if (value.IsEmpty() || !ParseRecentCatalogEntry(value, entry) || entry.path == catalogPath) {
            nTarget = nSlot;
            break;
        }
        // Tracks the smallest time seen; 0 in nOldest means no entry has been compared yet. Times
        // 300, 100, 200 leave slot 1 as the oldest, and on equal times the lower slot stays.
        if (nOldest == 0 || entry.nTime < nOldest) {
            nOldest = entry.nTime;
            nOldestSlot = nSlot;
        }
    }
    // Reached with -1 only when all slots hold other catalogs, so the oldest one gives way.
    if (nTarget < 0) nTarget = nOldestSlot;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%ld", static_cast<long>(std::time(nullptr)));
    // The parser splits at the first bars, so the path must not contain "|" itself.
    const std::string value = std::string(stamp) + "|" + std::string(catalogPath) + "|" + std::string(userClass);
    APref& prefs = PrefCreate();
    prefs.WriteProfileString(ZelGetString(IDS_SECTION_RECENT_CATALOGS), SlotKey(nTarget).c_str(), value.c_str(),
                             prefs.GetIniFileForSection(IDS_SECTION_RECENT_CATALOGS));
}

CString PrefFindRecentCatalog(const CString& catalogPath) {
    for (int nSlot = 0; nSlot < kRecentCatalogSlots; ++nSlot) {
        RecentCatalogEntry entry;
        const CString value = ReadSlot(nSlot);
        if (value.IsEmpty() || !ParseRecentCatalogEntry(value, entry)) break;
        if (entry.path == catalogPath) return entry.userClass;
    }
    // An entry stored with an empty class gives the same result as no entry.
    return CString();
}

void PrefReadRecentFiles(CStringArray& names) {
    APref& prefs = PrefCreate();
    const CString file = prefs.GetIniFileForSection(IDS_SECTION_RECENT_FILES);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const CString path =
            prefs.ReadProfileString(ZelGetString(IDS_SECTION_RECENT_FILES), RecentFileKey(i).c_str(), "", file);
        if (path.IsEmpty()) break;
        names.Add(path);
    }
}

void PrefWriteRecentFiles(const CStringArray& names, int bWrite) {
    if (!bWrite) return;
    APref& prefs = PrefCreate();
    const CString file = prefs.GetIniFileForSection(IDS_SECTION_RECENT_FILES);
    // Names are written in the order given, so the caller puts the most recent first.
    // kRecentFileCount is not applied here: a fifth name would get a key ending in "12345", which
    // PrefReadRecentFiles does not read.
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        prefs.WriteProfileString(ZelGetString(IDS_SECTION_RECENT_FILES), RecentFileKey(static_cast<int>(i)).c_str(),
                                 names[i], file);
    }
}
