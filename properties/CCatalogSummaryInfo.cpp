/*
 * Keeps a catalog's versions, link paths, time stamps and last-saved path as numbered properties
 * in one section of a property set. The constructor adds that section, and every accessor, load
 * and save then passes it to the base class, which does the typed storage. Values set here reach a
 * storage only through WriteToStorage.
 */
#include "CCatalogSummaryInfo.h"

#include "CPropertySection.h"
#include "CPropertySet.h"

const GUID CCatalogSummaryInfo::FormatId = {0x0002B202, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// These numbers are the keys the values are stored under: changing one would leave that value
// unfound in sets already written.
enum : DWORD {
    // OLE property sets reserve id 1 for the code page of the section's strings.
    PID_CAT_CODEPAGE = 1,
    PID_CAT_APPVERSION = 2,
    PID_CAT_VERSION = 3,
    PID_CAT_LINKOWNER = 16,
    PID_CAT_LINKABSOLUTE = 17,
    PID_CAT_LINKRELATIVE = 18,
    PID_CAT_CREATED = 19,
    PID_CAT_MODIFIED = 20,
    PID_CAT_UPDATED = 21,
    PID_CAT_LASTSAVEDAS = 67,
};

// Filled by position, so the order must match the members of CatalogLinkIds.
constexpr CHeaderInfoStream::CatalogLinkIds kLinkIds{PID_CAT_LINKOWNER, PID_CAT_LINKABSOLUTE,
                                                     PID_CAT_LINKRELATIVE};

}  // namespace

CCatalogSummaryInfo::CCatalogSummaryInfo() : CHeaderInfoStream(FormatId) {
    // The section must exist before SetWord, which is given it as the place to store the code
    // page.
    m_pSection = GetPropertySet()->AddSection(FormatId);
    SetWord(PID_CAT_CODEPAGE, AnsiCodePage(), nullptr, m_pSection);
}

BOOL CCatalogSummaryInfo::WriteToStorage(IStorage* storage) {
    return CHeaderInfoStream::WriteToStorage(storage, m_pSection, FALSE);
}
BOOL CCatalogSummaryInfo::ReadFromStorage(IStorage* storage) {
    return CHeaderInfoStream::ReadFromStorage(storage, m_pSection, FALSE);
}
BOOL CCatalogSummaryInfo::ReadFromStorage(const char* path) {
    return CHeaderInfoStream::ReadFromStorage(path, m_pSection, FALSE);
}

// The setters of single values pass a name with the id; the getters pass nullptr there and look up
// by id alone.
BOOL CCatalogSummaryInfo::SetAppVersion(const char* text) {
    return SetString(PID_CAT_APPVERSION, text, "AppVersion", m_pSection);
}
const char* CCatalogSummaryInfo::GetAppVersion() { return GetString(PID_CAT_APPVERSION, nullptr, m_pSection); }
BOOL CCatalogSummaryInfo::SetCatalogVersion(DWORD version) {
    return SetDWord(PID_CAT_VERSION, version, "CatalogVersion", m_pSection);
}
DWORD CCatalogSummaryInfo::GetCatalogVersion() { return GetDWord(PID_CAT_VERSION, nullptr, m_pSection); }

// Setter and getter share kLinkIds, so the three paths are read back under the ids they were
// written with.
BOOL CCatalogSummaryInfo::SetCatalogLink(const char* owner, const char* absolute, const char* relative) {
    return SetCatalogLinkPaths(kLinkIds, owner, absolute, relative, m_pSection);
}

void CCatalogSummaryInfo::GetCatalogLink(char** owner, char** absolute, char** relative) {
    GetCatalogLinkPaths(kLinkIds, owner, absolute, relative, m_pSection);
}

// Each stamp has its own id and none is derived from another here, so a caller sets each one it
// wants changed.
BOOL CCatalogSummaryInfo::SetCatCreateTimeStamp(FILETIME* time) {
    return SetFileTime(PID_CAT_CREATED, time, "CatalogCreateTimeStamp", m_pSection);
}
BOOL CCatalogSummaryInfo::SetCatModifiedTimeStamp(FILETIME* time) {
    return SetFileTime(PID_CAT_MODIFIED, time, "CatalogModifiedTimeStamp", m_pSection);
}
BOOL CCatalogSummaryInfo::SetCatUpdatedTimeStamp(FILETIME* time) {
    return SetFileTime(PID_CAT_UPDATED, time, "CatalogUpdatedTimeStamp", m_pSection);
}
FILETIME* CCatalogSummaryInfo::GetCatCreateTimeStamp() { return GetFileTime(PID_CAT_CREATED, nullptr, m_pSection); }
FILETIME* CCatalogSummaryInfo::GetCatModifiedTimeStamp() { return GetFileTime(PID_CAT_MODIFIED, nullptr, m_pSection); }
FILETIME* CCatalogSummaryInfo::GetCatUpdatedTimeStamp() { return GetFileTime(PID_CAT_UPDATED, nullptr, m_pSection); }

BOOL CCatalogSummaryInfo::SetLastSavedAsPath(const char* path) {
    return SetString(PID_CAT_LASTSAVEDAS, path, "LastSavedAsPath", m_pSection);
}
const char* CCatalogSummaryInfo::GetLastSavedAsPath() { return GetString(PID_CAT_LASTSAVEDAS, nullptr, m_pSection); }
