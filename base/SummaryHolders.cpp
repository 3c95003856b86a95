/*
 * Keeps the summary information of a document in parts: two standard ones owned by DocumentSummary
 * and one more owned by CatalogSummary or ReportSummary. Reads and writes go through the parts in
 * turn without stopping at a failure, and the answers are joined at the end. Setters and getters
 * pass to a part, with links and times converted on the way. The derived holders note in m_bReadOk
 * whether their last read succeeded; SetFromHeader sets it too, so header values can replace a
 * failed read. The copy functions use temporary parts instead of a holder.
 */
#include "SummaryHolders.h"

#include <ctime>

#include "CCatalogSummaryInfo.h"
#include "CDocSummaryInfo.h"
#include "CPropertiesDialog.h"
#include "CReportSummaryInfo.h"
#include "CSummaryInfo.h"
#include "InternalLink.h"
#include "OpenStorage.h"
#include "ReportHeader.h"
#include "Storage.h"
#include "ZelDocumentServices.h"
#include "ZelSupport.h"
#include "BuildNumbers.h"

namespace {

// FILETIME counts 100-nanosecond steps from 1601; time_t seconds from 1970.
constexpr long long kSecondsFrom1601To1970 = 11644473600LL;
// Used with unsigned 64-bit values below, so both the product and the division are unsigned.
constexpr long long kTicksPerSecond = 10000000LL;

// Counts S_OK alone as success; another success code, like a null storage, answers FALSE.
BOOL Committed(IStorage* pStorage) { return pStorage != nullptr && pStorage->Commit(STGC_DEFAULT) == S_OK; }

// Turns a null from a part into an empty text before a CString is made of it.
const char* OrEmpty(const char* lpsz) { return lpsz != nullptr ? lpsz : ""; }

// The three stored link paths into the link: the owner as its base, the
// absolute path as its target.
BOOL LinkFromStored(InternalLink* pLink, const char* lpszOwner, const char* lpszAbsolute) {
    if (pLink == nullptr) return FALSE;
    // Only the target's answer is passed on; the base is set first whatever it is.
    pLink->SetBasePath(lpszOwner);
    return pLink->SetTargetPath(lpszAbsolute);
}

// The two holders keep their own part (catalog or report) next to the two
// standard ones; these do the work that is the same for either part.

// The standard parts, then the holder's own part, then a commit; all three
// always attempted, TRUE only when all succeed.
template <typename Part>
BOOL WriteWithPart(DocumentSummary& holder, Part* pPart, IStorage* pStorage) {
    // The qualified name calls the base version directly. A virtual call would lead back to the
    // derived holder's WriteToStorage and from there into this function again, without end. The
    // base version commits on its own, so the standard parts are already committed before the
    // holder's part is written.
    const BOOL bStandard = holder.DocumentSummary::WriteToStorage(pStorage);
    const BOOL bPart = pPart->WriteToStorage(pStorage);
    const BOOL bCommit = Committed(pStorage);
    return bStandard && bPart && bCommit;
}

// The standard parts, then the holder's own part; both always attempted.
template <typename Part>
BOOL ReadWithPart(DocumentSummary& holder, Part* pPart, IStorage* pStorage) {
    // Qualified for the same reason as in WriteWithPart. The result goes into a variable because
    // joining the two calls with && would skip the second part after a failure of the first.
    const BOOL bStandard = holder.DocumentSummary::ReadFromStorage(pStorage);
    const BOOL bPart = pPart->ReadFromStorage(pStorage);
    return bStandard && bPart;
}

template <typename Part>
BOOL StoreLink(Part* pPart, InternalLink* pLink) {
    // A null link is refused before anything is stored, so the part keeps the link it had.
    if (pLink == nullptr) return FALSE;
    return pPart->SetCatalogLink(pLink->GetBasePath(), pLink->GetTargetPath(), pLink->GetRelativePath());
}

template <typename Part>
BOOL LoadLink(Part* pPart, InternalLink* pLink) {
    // Both start as null, so a part that leaves them alone passes null on and not a wild pointer.
    // The relative path is not asked for, as LinkFromStored builds the link from owner and
    // absolute path. Nothing is freed here.
    char* lpszOwner = nullptr;
    char* lpszAbsolute = nullptr;
    pPart->GetCatalogLink(&lpszOwner, &lpszAbsolute, nullptr);
    return LinkFromStored(pLink, lpszOwner, lpszAbsolute);
}

// Stores a time stamp through one of the part's FILETIME setters.
template <typename Part>
BOOL StoreTime(Part* pPart, BOOL (Part::*setter)(FILETIME*), const CTime& time) {
    FILETIME ft{};
    // The order matters: when the time cannot be converted the setter is not called, and the part
    // keeps its earlier stamp. The setter gets the address of a local, which is valid only during
    // the call.
    return CTimeToFileTime(time, &ft) && (pPart->*setter)(&ft);
}

}  // namespace

// Splits the 64-bit tick count into the two halves of a FILETIME. Time 0 gives 11644473600
// seconds, or 116444736000000000 ticks, which is 0x019DB1DE in the high half and 0xD53E8000 in the
// low one. On FALSE the target is left untouched.
BOOL CTimeToFileTime(const CTime& time, FILETIME* pFileTime) {
    if (pFileTime == nullptr) return FALSE;
    // The local calendar time names one instant; the UTC FILETIME of that
    // instant is what the library stores, so a stamp reads back unchanged in
    // every time zone.
    struct tm local {};
    // The calendar fields are not used further; the call only refuses a time that has no local
    // calendar form.
    if (time.GetLocalTm(&local) == nullptr) return FALSE;
    const long long seconds = static_cast<long long>(time.GetTime()) + kSecondsFrom1601To1970;
    // A time before 1601 has no FILETIME, and the cast below would turn a negative count into a
    // huge one.
    if (seconds < 0) return FALSE;
    const unsigned long long ticks = static_cast<unsigned long long>(seconds) * kTicksPerSecond;
    pFileTime->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    pFileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

// The way back from CTimeToFileTime. CTime(0) is the answer for a missing or unusable stamp, so a
// caller cannot tell it from a real stamp of that very second.
CTime FileTimeToCTime(const FILETIME* pFileTime) {
    if (pFileTime == nullptr) return CTime(0);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(pFileTime->dwHighDateTime) << 32) | pFileTime->dwLowDateTime;
    // The division drops parts of a second: 15000000 ticks count as 1 second. The subtraction is
    // signed, so a stamp before 1970 becomes negative here and does not wrap.
    const long long seconds = static_cast<long long>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    // An all-zero FILETIME falls into the year 1601 or so and ends here. The year is the local
    // one, so west of Greenwich the first hours of 1970 UTC still count as 1969 and give CTime(0).
    if (localtime_r(&t, &local) == nullptr || local.tm_year + 1900 < 1970) return CTime(0);
    return CTime(t);
}

// ---- DocumentSummary --------------------------------------------------------

DocumentSummary::DocumentSummary() : m_pSummary(new CSummaryInfo), m_pDocSummary(new CDocSummaryInfo) {}

// Does nothing more for a derived holder, whose destructor has already called DeleteParts.
DocumentSummary::~DocumentSummary() { DeleteParts(); }

// May be called more than once: the pointers are cleared, and deleting null has no effect. After
// it the forwarders give their fallback answers, so the holder can still be asked.
void DocumentSummary::DeleteParts() {
    delete m_pSummary;
    m_pSummary = nullptr;
    delete m_pDocSummary;
    m_pDocSummary = nullptr;
}

// A failure of one part does not keep the other from being written, and the commit is tried even
// then. FALSE can therefore mean that part of the summary was stored.
BOOL DocumentSummary::WriteToStorage(IStorage* pStorage) {
    const BOOL bSummary = m_pSummary != nullptr && m_pSummary->WriteToStorage(pStorage);
    const BOOL bDocSummary = m_pDocSummary != nullptr && m_pDocSummary->WriteToStorage(pStorage);
    const BOOL bCommit = Committed(pStorage);
    return bSummary && bDocSummary && bCommit;
}

// Needs no commit. After FALSE one of the parts may still hold freshly read values.
BOOL DocumentSummary::ReadFromStorage(IStorage* pStorage) {
    const BOOL bSummary = m_pSummary != nullptr && m_pSummary->ReadFromStorage(pStorage);
    const BOOL bDocSummary = m_pDocSummary != nullptr && m_pDocSummary->ReadFromStorage(pStorage);
    return bSummary && bDocSummary;
}

BOOL DocumentSummary::ShowProperties(IDocumentPropertiesSheet& sheet) {
    return CPropertiesDialog::ShowSummaryInfo(m_pSummary, m_pDocSummary, sheet);
}

// The user name is stored as the services leave it; when they leave it alone, the author becomes
// an empty text.
BOOL DocumentSummary::SetAuthorFromUser() {
    CString name;
    ZelGetDocumentServices()->GetUserName(name);
    return m_pSummary != nullptr && m_pSummary->SetAuthor(name);
}

BOOL DocumentSummary::SetLastAuthorFromUser() {
    CString name;
    ZelGetDocumentServices()->GetUserName(name);
    return m_pSummary != nullptr && m_pSummary->SetLastAuthor(name);
}

BOOL DocumentSummary::SetCompanyFromUser() {
    CString company;
    ZelGetDocumentServices()->GetCompany(company);
    return m_pDocSummary != nullptr && m_pDocSummary->SetCompany(company);
}

BOOL DocumentSummary::SetAppnameFromApplication() {
    ZelVersionInfo* pInfo = ZelVersionInfoCreate(nullptr);
    // The text is taken into a CString before the version info is deleted, so that nothing is read
    // through pInfo afterwards.
    const CString name(ZelVersionInfoGetText(pInfo, ZEL_VI_PRODUCT_NAME));
    ZelVersionInfoDelete(pInfo);
    return m_pSummary != nullptr && m_pSummary->SetAppname(name);
}

// The date texts answer an empty CString, not null, when the part is gone.
CString DocumentSummary::GetLastPrintDateText() { return m_pSummary ? m_pSummary->GetLastPrintDate() : CString(); }
CString DocumentSummary::GetCreateDateText() { return m_pSummary ? m_pSummary->GetCreateDate() : CString(); }
CString DocumentSummary::GetLastSaveDateText() { return m_pSummary ? m_pSummary->GetLastSaveDate() : CString(); }

// The forwarders answer FALSE, null or 0 once the parts are deleted.
#define ZEL_SUMMARY_FORWARD(part, fallback, call) return (part) != nullptr ? (part)->call : (fallback)

// The macro puts the call behind the part pointer, so the same name reaches the part's method and
// not this one again. The arguments are evaluated only when the part exists.
BOOL DocumentSummary::SetTitle(const char* t) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetTitle(t)); }
// The text getters hand on the part's pointer without a copy. Null is a possible answer, so a
// caller has to test it before use.
const char* DocumentSummary::GetTitle() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetTitle()); }
BOOL DocumentSummary::SetSubject(const char* t) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetSubject(t)); }
const char* DocumentSummary::GetSubject() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetSubject()); }
const char* DocumentSummary::GetAuthor() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetAuthor()); }
BOOL DocumentSummary::SetKeywords(const char* t) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetKeywords(t)); }
const char* DocumentSummary::GetKeywords() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetKeywords()); }
BOOL DocumentSummary::SetComments(const char* t) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetComments(t)); }
const char* DocumentSummary::GetComments() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetComments()); }
BOOL DocumentSummary::SetTemplate(const char* t) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetTemplate(t)); }
const char* DocumentSummary::GetTemplate() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetTemplate()); }
const char* DocumentSummary::GetLastAuthor() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetLastAuthor()); }
BOOL DocumentSummary::IncrRevNum() { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, IncrRevNum()); }
const char* DocumentSummary::GetRevNum() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetRevNum()); }
// Written out because the macro returns a value and this method has none.
void DocumentSummary::StartEditTimeCount() {
    if (m_pSummary != nullptr) m_pSummary->StartEditTimeCount();
}
BOOL DocumentSummary::AddCountToEditTime() { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, AddCountToEditTime()); }
DWORD DocumentSummary::GetEditTime() { ZEL_SUMMARY_FORWARD(m_pSummary, 0u, GetEditTime()); }
BOOL DocumentSummary::RecordPrintDate() { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, RecordPrintDate()); }
BOOL DocumentSummary::RecordCreateDate() { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, RecordCreateDate()); }
BOOL DocumentSummary::RecordSaveDate() { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, RecordSaveDate()); }
BOOL DocumentSummary::SetNumPages(DWORD n) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetNumPages(n)); }
DWORD DocumentSummary::GetNumPages() { ZEL_SUMMARY_FORWARD(m_pSummary, 0u, GetNumPages()); }
BOOL DocumentSummary::SetNumWords(DWORD n) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetNumWords(n)); }
DWORD DocumentSummary::GetNumWords() { ZEL_SUMMARY_FORWARD(m_pSummary, 0u, GetNumWords()); }
BOOL DocumentSummary::SetNumChars(DWORD n) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetNumChars(n)); }
DWORD DocumentSummary::GetNumChars() { ZEL_SUMMARY_FORWARD(m_pSummary, 0u, GetNumChars()); }
const char* DocumentSummary::GetAppname() { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetAppname()); }
BOOL DocumentSummary::SetSecurity(DWORD n) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetSecurity(n)); }
DWORD DocumentSummary::GetSecurity() { ZEL_SUMMARY_FORWARD(m_pSummary, 0u, GetSecurity()); }
BOOL DocumentSummary::SetThumbnail(void* p) { ZEL_SUMMARY_FORWARD(m_pSummary, FALSE, SetThumbnail(p)); }
// When the part is gone the answer is null and *pnBytes is not written, so the pointer has to be
// tested before the size is used.
void* DocumentSummary::GetThumbnail(DWORD* pnBytes) { ZEL_SUMMARY_FORWARD(m_pSummary, nullptr, GetThumbnail(pnBytes)); }

// From here on the forwarders go to the second standard part, m_pDocSummary.
BOOL DocumentSummary::SetCategory(const char* t) { ZEL_SUMMARY_FORWARD(m_pDocSummary, FALSE, SetCategory(t)); }
const char* DocumentSummary::GetCategory() { ZEL_SUMMARY_FORWARD(m_pDocSummary, nullptr, GetCategory()); }
BOOL DocumentSummary::SetByteCount(DWORD n) { ZEL_SUMMARY_FORWARD(m_pDocSummary, FALSE, SetByteCount(n)); }
DWORD DocumentSummary::GetByteCount() { ZEL_SUMMARY_FORWARD(m_pDocSummary, 0u, GetByteCount()); }
BOOL DocumentSummary::SetManager(const char* t) { ZEL_SUMMARY_FORWARD(m_pDocSummary, FALSE, SetManager(t)); }
const char* DocumentSummary::GetManager() { ZEL_SUMMARY_FORWARD(m_pDocSummary, nullptr, GetManager()); }
const char* DocumentSummary::GetCompany() { ZEL_SUMMARY_FORWARD(m_pDocSummary, nullptr, GetCompany()); }

// ---- CatalogSummary ---------------------------------------------------------

CatalogSummary::CatalogSummary() : m_pCatalog(new CCatalogSummaryInfo) {}

// The holder's own part goes first, then the standard ones; the base destructor that follows finds
// null pointers.
CatalogSummary::~CatalogSummary() {
    delete m_pCatalog;
    m_pCatalog = nullptr;
    DeleteParts();
}

BOOL CatalogSummary::WriteToStorage(IStorage* pStorage) { return WriteWithPart(*this, m_pCatalog, pStorage); }

// Replaces the earlier state: a failed read clears the mark of a good one before it, though the
// parts may keep values from either.
BOOL CatalogSummary::ReadFromStorage(IStorage* pStorage) {
    m_bReadOk = ReadWithPart(*this, m_pCatalog, pStorage);
    return m_bReadOk;
}

// Opens the file itself, reads the parts and gives the storage back, so the holder keeps no hold
// on the file. A file that cannot be opened is reported to the user here; a failure while reading
// the parts shows only in the answer.
BOOL CatalogSummary::ReadFromFile(const char* lpszPath) {
    m_bReadOk = TRUE;
    IStorage* pStorage = nullptr;
    // Others may read the file meanwhile but not write it. Nothing is committed, so the file stays
    // as it was.
    const HRESULT hr =
        StgOpenStorage(lpszPath, nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE, nullptr, 0, &pStorage);
    if (FAILED(hr) || pStorage == nullptr) {
        ZelMessageBoxById(StorageErrorMessageId(hr), MB_OK | MB_ICONEXCLAMATION);
        m_bReadOk = FALSE;
        return m_bReadOk;
    }
    const BOOL bParts = ReadWithPart(*this, m_pCatalog, pStorage);
    m_bReadOk = m_bReadOk && bParts;
    // Reached after a good and a failed read alike, since ReadWithPart answers FALSE and does not
    // return early from here.
    pStorage->Release();
    return m_bReadOk;
}

// Fills in what the header knows and marks the holder as read. The link, the last saved path and
// the standard parts are not touched and keep what they held. The answers of the setters are
// dropped: a time that cannot be converted leaves the earlier stamp, and the result is still TRUE.
BOOL CatalogSummary::SetFromHeader(const CatalogHeaderValues& header) {
    SetAppVersion(header.writerVersion);
    SetCatalogVersion(header.formatVersion);
    SetCreateTime(header.created);
    SetModifiedTime(header.modified);
    SetUpdatedTime(header.updated);
    m_bReadOk = TRUE;
    return TRUE;
}

// These forwarders need no null test: the constructor makes the part, and in this code only the
// destructor deletes it.
BOOL CatalogSummary::SetAppVersion(const char* t) { return m_pCatalog->SetAppVersion(t); }
const char* CatalogSummary::GetAppVersion() { return m_pCatalog->GetAppVersion(); }
BOOL CatalogSummary::SetCatalogVersion(DWORD n) { return m_pCatalog->SetCatalogVersion(n); }
DWORD CatalogSummary::GetCatalogVersion() { return m_pCatalog->GetCatalogVersion(); }
BOOL CatalogSummary::SetLastSavedAsPath(const char* t) { return m_pCatalog->SetLastSavedAsPath(t); }
const char* CatalogSummary::GetLastSavedAsPath() { return m_pCatalog->GetLastSavedAsPath(); }

// Both ends belong to the range: a catalog of ZEL_CURRENT_BUILD itself passes, one of the next
// higher number is refused.
BOOL CatalogSummary::HasSupportedVersion() {
    const DWORD dwVersion = GetCatalogVersion();
    return dwVersion >= ZEL_BUILD_FIRST_CATALOG && dwVersion <= ZEL_CURRENT_BUILD;
}

BOOL CatalogSummary::SetCatalogLink(InternalLink* pLink) {
    return StoreLink(m_pCatalog, pLink);
}

// FALSE for a null link or when the link refuses the stored target.
BOOL CatalogSummary::GetCatalogLink(InternalLink* pLink) { return LoadLink(m_pCatalog, pLink); }

// Through StoreTime, so FALSE can come from the conversion or from the part; the same holds for
// the two setters below.
BOOL CatalogSummary::SetCreateTime(const CTime& time) {
    return StoreTime(m_pCatalog, &CCatalogSummaryInfo::SetCatCreateTimeStamp, time);
}
BOOL CatalogSummary::SetModifiedTime(const CTime& time) {
    return StoreTime(m_pCatalog, &CCatalogSummaryInfo::SetCatModifiedTimeStamp, time);
}
BOOL CatalogSummary::SetUpdatedTime(const CTime& time) {
    return StoreTime(m_pCatalog, &CCatalogSummaryInfo::SetCatUpdatedTimeStamp, time);
}
// A null stamp from the part becomes CTime(0) in FileTimeToCTime, so no test is needed here.
CTime CatalogSummary::GetCreateTime() { return FileTimeToCTime(m_pCatalog->GetCatCreateTimeStamp()); }
CTime CatalogSummary::GetModifiedTime() { return FileTimeToCTime(m_pCatalog->GetCatModifiedTimeStamp()); }
CTime CatalogSummary::GetUpdatedTime() { return FileTimeToCTime(m_pCatalog->GetCatUpdatedTimeStamp()); }

// ---- ReportSummary ----------------------------------------------------------

ReportSummary::ReportSummary() : m_pReport(new CReportSummaryInfo) {}

// Same order as in the catalog holder: own part, standard parts, then the base destructor with
// nothing left to delete.
ReportSummary::~ReportSummary() {
    delete m_pReport;
    m_pReport = nullptr;
    DeleteParts();
}

BOOL ReportSummary::WriteToStorage(IStorage* pStorage) { return WriteWithPart(*this, m_pReport, pStorage); }

BOOL ReportSummary::ReadFromStorage(IStorage* pStorage) {
    m_bReadOk = ReadWithPart(*this, m_pReport, pStorage);
    return m_bReadOk;
}

// Works like the catalog's ReadFromFile but shows no message when the file cannot be opened. The
// caller learns it from the answer, or later from GetFileKind, which then gives
// ZEL_REPORT_FILE_UNREADABLE.
BOOL ReportSummary::ReadFromFile(const char* lpszPath) {
    m_bReadOk = TRUE;
    IStorage* pStorage = nullptr;
    const HRESULT hr = StgOpenStorage(lpszPath, nullptr, STGM_PRIORITY, nullptr, 0, &pStorage);
    if (FAILED(hr) || pStorage == nullptr) {
        m_bReadOk = FALSE;
        return m_bReadOk;
    }
    const BOOL bParts = ReadWithPart(*this, m_pReport, pStorage);
    m_bReadOk = m_bReadOk && bParts;
    pStorage->Release();
    return m_bReadOk;
}

// After this GetFileKind works from the header's values as if the file had been read. The standard
// parts, window state and report columns are not set here and keep what they held. The setters'
// answers are dropped, so the result is TRUE in any case.
BOOL ReportSummary::SetFromHeader(const ReportHeader& header) {
    SetAppVersion(header.SignatureText());
    SetReportVersion(header.version);
    SetIsTemplate(header.templateFlag);
    SetIsSnapShot(header.snapshotFlag);
    SetIsScreenReport(header.screenReportFlag);
    // A copy, because the header is constant and SetCatalogLink takes a pointer to a changeable
    // link.
    InternalLink link(header.catalogLink);
    SetCatalogLink(&link);
    SetCatTimeStamp(header.catalogTime);
    SetStartMacro(header.startMacro);
    // The base of the catalog link is the report's own path, which serves here as the path it was
    // last saved under.
    SetLastSavedAsPath(header.catalogLink.GetBasePath());
    // The meaning is reversed: word 0 gives TRUE, any other value FALSE.
    SetRepWizardCompatible(header.wizardWord == 0 ? TRUE : FALSE);
    m_bReadOk = TRUE;
    return TRUE;
}

BOOL ReportSummary::HasSupportedVersion() {
    const DWORD dwVersion = GetReportVersion();
    return dwVersion >= ZEL_BUILD_FIRST_REPORT && dwVersion <= ZEL_CURRENT_BUILD;
}

// The order of the tests decides. The version and flags mean nothing after a failed read, and the
// flags are not looked at for an unsupported version. A report with both flags set counts as a
// template, because that flag is tested before the snapshot one.
int ReportSummary::GetFileKind() {
    if (!m_bReadOk) return ZEL_REPORT_FILE_UNREADABLE;
    if (!HasSupportedVersion()) return ZEL_REPORT_FILE_UNSUPPORTED_VERSION;
    if (GetIsTemplate()) return ZEL_REPORT_FILE_TEMPLATE;
    if (GetIsSnapShot()) return ZEL_REPORT_FILE_SNAPSHOT;
    return ZEL_REPORT_FILE_REPORT;
}

BOOL ReportSummary::SetCatalogLink(InternalLink* pLink) {
    return StoreLink(m_pReport, pLink);
}

// The answer of LoadLink is dropped; a null pLink is accepted and nothing happens.
void ReportSummary::GetCatalogLink(InternalLink* pLink) { LoadLink(m_pReport, pLink); }

// Asks the part for the absolute path alone and copies it, so the result does not depend on the
// part's later changes. Empty when the part gives no path.
CString ReportSummary::GetCatalogAbsolutePath() {
    char* lpszAbsolute = nullptr;
    m_pReport->GetCatalogLink(nullptr, &lpszAbsolute, nullptr);
    return CString(OrEmpty(lpszAbsolute));
}

BOOL ReportSummary::SetCatTimeStamp(const CTime& time) {
    return StoreTime(m_pReport, &CReportSummaryInfo::SetCatTimeStamp, time);
}
CTime ReportSummary::GetCatTimeStamp() { return FileTimeToCTime(m_pReport->GetCatTimeStamp()); }

// As in the catalog holder, the part lives as long as the holder, so it is used without a test.
// Flags are passed on as plain numbers and texts as bare pointers.
BOOL ReportSummary::SetAppVersion(const char* t) { return m_pReport->SetAppVersion(t); }
const char* ReportSummary::GetAppVersion() { return m_pReport->GetAppVersion(); }
BOOL ReportSummary::SetReportVersion(DWORD n) { return m_pReport->SetReportVersion(n); }
DWORD ReportSummary::GetReportVersion() { return m_pReport->GetReportVersion(); }
BOOL ReportSummary::SetIsTemplate(int n) { return m_pReport->SetIsTemplate(n); }
int ReportSummary::GetIsTemplate() { return m_pReport->GetIsTemplate(); }
BOOL ReportSummary::SetIsSnapShot(int n) { return m_pReport->SetIsSnapShot(n); }
int ReportSummary::GetIsSnapShot() { return m_pReport->GetIsSnapShot(); }
BOOL ReportSummary::SetIsScreenReport(int n) { return m_pReport->SetIsScreenReport(n); }
int ReportSummary::GetIsScreenReport() { return m_pReport->GetIsScreenReport(); }
BOOL ReportSummary::SetRepWizardCompatible(int n) { return m_pReport->SetRepWizardCompatible(n); }
int ReportSummary::GetReportWizardCompatible() { return m_pReport->GetReportWizardCompatible(); }
BOOL ReportSummary::SetWindowRect(const CRect& rect) { return m_pReport->SetWindowRect(rect); }
CRect ReportSummary::GetWindowRect() { return m_pReport->GetWindowRect(); }
BOOL ReportSummary::SetIsMaximized(int n) { return m_pReport->SetIsMaximized(n); }
int ReportSummary::GetIsMaximized() { return m_pReport->GetIsMaximized(); }
BOOL ReportSummary::SetIsMinimized(int n) { return m_pReport->SetIsMinimized(n); }
int ReportSummary::GetIsMinimized() { return m_pReport->GetIsMinimized(); }
BOOL ReportSummary::SetStartMacro(const char* t) { return m_pReport->SetStartMacro(t); }
const char* ReportSummary::GetStartMacro() { return m_pReport->GetStartMacro(); }
BOOL ReportSummary::SetLastSavedAsPath(const char* t) { return m_pReport->SetLastSavedAsPath(t); }
const char* ReportSummary::GetLastSavedAsPath() { return m_pReport->GetLastSavedAsPath(); }
BOOL ReportSummary::SetReportColumns(const char* t) { return m_pReport->SetReportColumns(t); }
const char* ReportSummary::GetReportColumns() { return m_pReport->GetReportColumns(); }
BOOL ReportSummary::SetTestVector() { return m_pReport->SetTestVector(); }
void ReportSummary::GetTestVector() { m_pReport->GetTestVector(); }

// ---- copies -----------------------------------------------------------------

BOOL CopyDocumentSummary(IStorage* pFrom, IStorage* pTo) {
    // Both parts are read before anything is written. The writes follow even after a failed read,
    // so the target then gets whatever the parts hold, and FALSE tells the caller.
    CSummaryInfo summary;
    CDocSummaryInfo docSummary;
    const BOOL bReadSummary = summary.ReadFromStorage(pFrom);
    const BOOL bReadDocSummary = docSummary.ReadFromStorage(pFrom);
    const BOOL bWriteSummary = summary.WriteToStorage(pTo);
    const BOOL bWriteDocSummary = docSummary.WriteToStorage(pTo);
    const BOOL bCommit = Committed(pTo);
    return bReadSummary && bReadDocSummary && bWriteSummary && bWriteDocSummary && bCommit;
}

BOOL CopyCatalogSummary(IStorage* pFrom, IStorage* pTo) {
    // Already commits the standard parts in pTo. A later failure of the catalog part does not take
    // them back, so FALSE may leave a partly copied summary.
    const BOOL bStandard = CopyDocumentSummary(pFrom, pTo);
    CCatalogSummaryInfo catalog;
    const BOOL bRead = catalog.ReadFromStorage(pFrom);
    const BOOL bWrite = catalog.WriteToStorage(pTo);
    const BOOL bCommit = Committed(pTo);
    return bStandard && bRead && bWrite && bCommit;
}

BOOL CopyReportSummary(IStorage* pFrom, IStorage* pTo) {
    // As for a catalog, the standard parts are committed first, and the report's own part follows
    // with a second commit.
    const BOOL bStandard = CopyDocumentSummary(pFrom, pTo);
    CReportSummaryInfo report;
    const BOOL bRead = report.ReadFromStorage(pFrom);
    const BOOL bWrite = report.WriteToStorage(pTo);
    const BOOL bCommit = Committed(pTo);
    return bStandard && bRead && bWrite && bCommit;
}
