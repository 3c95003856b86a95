/*
 * Gives the report-specific properties typed accessors over one section of the property set. The
 * constructor creates that section and keeps a pointer to it; the accessors pair a property id
 * with it and leave storing and converting to the CHeaderInfoStream helpers. Transfers go by id,
 * so the ids below tie the values in a file to the accessors.
 */
#include "CReportSummaryInfo.h"

#include "CPropertySection.h"
#include "CPropertySet.h"

#include <cstring>

// Keys the section both in memory and in the storage. With another value, sections already written
// under this one would not be found.
const GUID CReportSummaryInfo::FormatId = {0x0002B220, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// These numbers identify the values in stored files, so changing one cuts the accessor off from
// data already written.
enum : DWORD {
    PID_REP_CODEPAGE = 1,
    PID_REP_APPVERSION = 2,
    PID_REP_VERSION = 3,
    PID_REP_ISTEMPLATE = 4,
    PID_REP_ISSNAPSHOT = 5,
    PID_REP_ISSCREENREPORT = 6,
    PID_REP_WIZARDCOMPATIBLE = 7,
    PID_REP_LINKOWNER = 16,
    PID_REP_LINKABSOLUTE = 17,
    PID_REP_LINKRELATIVE = 18,
    PID_REP_CATALOGTIMESTAMP = 19,
    PID_REP_ISMAXIMIZED = 32,
    PID_REP_ISMINIMIZED = 33,
    PID_REP_WINDOWRECT = 38,
    PID_REP_STARTMACRO = 48,
    PID_REP_LASTSAVEDAS = 67,
    PID_REP_REPORTCOLUMNS = 68,
    PID_REP_TESTVECTOR = 153,
};

// Owner, absolute path and relative path, in the order the struct takes them. SetCatalogLink and
// GetCatalogLink share this set, so both address the same three properties.
constexpr CHeaderInfoStream::CatalogLinkIds kLinkIds{PID_REP_LINKOWNER, PID_REP_LINKABSOLUTE,
                                                     PID_REP_LINKRELATIVE};

constexpr int kTestVectorEntries = 10;

}  // namespace

// The property set owns the section and m_pSection only borrows it, so the pointer is valid as
// long as the section stays in the set. It has to be assigned before the first value is set.
CReportSummaryInfo::CReportSummaryInfo() : CHeaderInfoStream(FormatId) {
    m_pSection = GetPropertySet()->AddSection(FormatId);
    SetWord(PID_REP_CODEPAGE, AnsiCodePage(), nullptr, m_pSection);
}

// FALSE selects transfer by id in this method and in both readers. The three must agree, or values
// would be looked up by another key than they were written with.
BOOL CReportSummaryInfo::WriteToStorage(IStorage* storage) {
    return CHeaderInfoStream::WriteToStorage(storage, m_pSection, FALSE);
}
BOOL CReportSummaryInfo::ReadFromStorage(IStorage* storage) {
    return CHeaderInfoStream::ReadFromStorage(storage, m_pSection, FALSE);
}
BOOL CReportSummaryInfo::ReadFromStorage(const char* path) {
    return CHeaderInfoStream::ReadFromStorage(path, m_pSection, FALSE);
}

// The setters pass a property name along with the id, while the getters pass null for it and rely
// on the id alone.
BOOL CReportSummaryInfo::SetAppVersion(const char* text) {
    return SetString(PID_REP_APPVERSION, text, "AppVersion", m_pSection);
}
const char* CReportSummaryInfo::GetAppVersion() { return GetString(PID_REP_APPVERSION, nullptr, m_pSection); }
BOOL CReportSummaryInfo::SetReportVersion(DWORD version) {
    return SetDWord(PID_REP_VERSION, version, "ReportVersion", m_pSection);
}
DWORD CReportSummaryInfo::GetReportVersion() { return GetDWord(PID_REP_VERSION, nullptr, m_pSection); }

BOOL CReportSummaryInfo::SetIsTemplate(int value) { return SetBool(PID_REP_ISTEMPLATE, value, "IsTemplate", m_pSection); }
BOOL CReportSummaryInfo::SetIsSnapShot(int value) { return SetBool(PID_REP_ISSNAPSHOT, value, "IsSnapShot", m_pSection); }
BOOL CReportSummaryInfo::SetIsScreenReport(int value) {
    return SetBool(PID_REP_ISSCREENREPORT, value, "IsScreenReport", m_pSection);
}
BOOL CReportSummaryInfo::SetRepWizardCompatible(int value) {
    return SetBool(PID_REP_WIZARDCOMPATIBLE, value, "ReportWizardCompatible", m_pSection);
}
BOOL CReportSummaryInfo::SetIsMaximized(int value) { return SetBool(PID_REP_ISMAXIMIZED, value, "IsMaximized", m_pSection); }
BOOL CReportSummaryInfo::SetIsMinimized(int value) { return SetBool(PID_REP_ISMINIMIZED, value, "IsMinimized", m_pSection); }
int CReportSummaryInfo::GetIsTemplate() { return GetBool(PID_REP_ISTEMPLATE, nullptr, m_pSection); }
int CReportSummaryInfo::GetIsSnapShot() { return GetBool(PID_REP_ISSNAPSHOT, nullptr, m_pSection); }
int CReportSummaryInfo::GetIsScreenReport() { return GetBool(PID_REP_ISSCREENREPORT, nullptr, m_pSection); }
int CReportSummaryInfo::GetReportWizardCompatible() { return GetBool(PID_REP_WIZARDCOMPATIBLE, nullptr, m_pSection); }
int CReportSummaryInfo::GetIsMaximized() { return GetBool(PID_REP_ISMAXIMIZED, nullptr, m_pSection); }
int CReportSummaryInfo::GetIsMinimized() { return GetBool(PID_REP_ISMINIMIZED, nullptr, m_pSection); }

BOOL CReportSummaryInfo::SetCatalogLink(const char* owner, const char* absolute, const char* relative) {
    return SetCatalogLinkPaths(kLinkIds, owner, absolute, relative, m_pSection);
}

void CReportSummaryInfo::GetCatalogLink(char** owner, char** absolute, char** relative) {
    GetCatalogLinkPaths(kLinkIds, owner, absolute, relative, m_pSection);
}

BOOL CReportSummaryInfo::SetCatTimeStamp(FILETIME* time) {
    return SetFileTime(PID_REP_CATALOGTIMESTAMP, time, "CatalogTimeStamp", m_pSection);
}
FILETIME* CReportSummaryInfo::GetCatTimeStamp() { return GetFileTime(PID_REP_CATALOGTIMESTAMP, nullptr, m_pSection); }

BOOL CReportSummaryInfo::SetWindowRect(CRect rect) {
    // GetWindowRect unpacks the values in this same order, so the two must change together. The
    // blob is four 32-bit values, 16 bytes.
    LONG values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    return SetBlob(PID_REP_WINDOWRECT, values, sizeof values, "WindowRect", m_pSection);
}

CRect CReportSummaryInfo::GetWindowRect() {
    DWORD size = 0;
    const void* blob = GetBlob(PID_REP_WINDOWRECT, &size, m_pSection);
    LONG values[4];
    // Refusing a short blob keeps the copy below from reading past its end. Of a longer one, only
    // the first 16 bytes are used.
    if (blob == nullptr || size < sizeof values) return CRect(0, 0, 200, 200);
    std::memcpy(values, blob, sizeof values);
    return CRect(values[0], values[1], values[2], values[3]);
}

BOOL CReportSummaryInfo::SetStartMacro(const char* text) {
    return SetString(PID_REP_STARTMACRO, text, "StartMacro", m_pSection);
}
const char* CReportSummaryInfo::GetStartMacro() { return GetString(PID_REP_STARTMACRO, nullptr, m_pSection); }
BOOL CReportSummaryInfo::SetLastSavedAsPath(const char* path) {
    return SetString(PID_REP_LASTSAVEDAS, path, "LastSavedAsPath", m_pSection);
}
const char* CReportSummaryInfo::GetLastSavedAsPath() { return GetString(PID_REP_LASTSAVEDAS, nullptr, m_pSection); }
BOOL CReportSummaryInfo::SetReportColumns(const char* text) {
    return SetString(PID_REP_REPORTCOLUMNS, text, "ReportColumns", m_pSection);
}
const char* CReportSummaryInfo::GetReportColumns() { return GetString(PID_REP_REPORTCOLUMNS, nullptr, m_pSection); }

// Building the list allocates memory and may throw; that ends in FALSE here instead of reaching
// the caller.
BOOL CReportSummaryInfo::SetTestVector() {
    try {
        CStringList list;
        for (int i = 0; i < kTestVectorEntries; ++i) list.AddTail(CString("String"));
        return SetStringList(PID_REP_TESTVECTOR, list, "TestVector", m_pSection);
    } catch (...) {
        return FALSE;
    }
}

// Nothing is reported back: the list dies with the scope and exceptions are swallowed, so a caller
// cannot tell whether the vector was present.
void CReportSummaryInfo::GetTestVector() {
    try {
        CStringList list;
        GetStringList(PID_REP_TESTVECTOR, list, m_pSection);
    } catch (...) {
    }
}
