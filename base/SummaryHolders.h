// The summary holders of open files: one CatalogSummary per open catalog,
// one ReportSummary per report, template or snapshot. A holder owns the
// property-set library's objects of its file (the standard summary and
// document summary, plus the catalog's or the report's own section),
// remembers whether its last read succeeded, converts between the program's
// types (CTime, InternalLink, header records) and the library's, and fills
// the values that come from the application (user name, company, product
// name).
//
// Holders never throw: library failures come back as FALSE and are combined
// into the results and the read-ok flag. Getters return pointers into the
// stored values (valid until the value is set again or the holder goes).
// User-interface thread only.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "Geometry.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

class CSummaryInfo;
class CDocSummaryInfo;
class CCatalogSummaryInfo;
class CReportSummaryInfo;
class InternalLink;
struct ReportHeader;

// Local calendar time (whole seconds) to the library's UTC FILETIME; FALSE
// for a time that has no FILETIME (before 1601) or cannot be broken down.
BOOL CTimeToFileTime(const CTime& time, FILETIME* pFileTime);
// A stored time stamp back: CTime 0 for none, for one that cannot be
// converted and for one before 1970 in local time.
CTime FileTimeToCTime(const FILETIME* pFileTime);

// The part both holders share. Holders are deleted as what they are (the
// destructor is not virtual, so it is not public here).
class IDocumentPropertiesSheet;

class DocumentSummary {
public:
    DocumentSummary();
    DocumentSummary(const DocumentSummary&) = delete;
    DocumentSummary& operator=(const DocumentSummary&) = delete;

    // Deletes the two standard parts (each only when present).
    void DeleteParts();

    BOOL IsReadOk() const { return m_bReadOk; }

    // The summary, then the document summary, then a commit of the storage;
    // all three always attempted, TRUE only when all succeed.
    BOOL WriteToStorage(IStorage* pStorage);
    // Both parts always attempted; TRUE only when both succeed. Leaves the
    // read-ok flag alone.
    BOOL ReadFromStorage(IStorage* pStorage);

    // The Document Properties sheet on the two parts (CPropertiesDialog.h);
    // TRUE when the user ended it with OK and the parts took the edits.
    BOOL ShowProperties(IDocumentPropertiesSheet& sheet);

    // Author, last author or company from the application's personalisation
    // record; the application name from the product's version information.
    BOOL SetAuthorFromUser();
    BOOL SetLastAuthorFromUser();
    BOOL SetCompanyFromUser();
    BOOL SetAppnameFromApplication();

    // Local-time texts of the dates, empty for "never".
    CString GetLastPrintDateText();
    CString GetCreateDateText();
    CString GetLastSaveDateText();

    // ---- the summary ----
    BOOL SetTitle(const char* lpszText);
    const char* GetTitle();
    BOOL SetSubject(const char* lpszText);
    const char* GetSubject();
    const char* GetAuthor();
    BOOL SetKeywords(const char* lpszText);
    const char* GetKeywords();
    BOOL SetComments(const char* lpszText);
    const char* GetComments();
    BOOL SetTemplate(const char* lpszText);
    const char* GetTemplate();
    const char* GetLastAuthor();
    BOOL IncrRevNum();
    const char* GetRevNum();
    void StartEditTimeCount();
    BOOL AddCountToEditTime();
    DWORD GetEditTime();
    BOOL RecordPrintDate();
    BOOL RecordCreateDate();
    BOOL RecordSaveDate();
    BOOL SetNumPages(DWORD dwCount);
    DWORD GetNumPages();
    BOOL SetNumWords(DWORD dwCount);
    DWORD GetNumWords();
    BOOL SetNumChars(DWORD dwCount);
    DWORD GetNumChars();
    const char* GetAppname();
    BOOL SetSecurity(DWORD dwLevel);
    DWORD GetSecurity();
    // A packed device-independent bitmap; GetThumbnail answers a copy that
    // the caller frees with std::free, or null.
    BOOL SetThumbnail(void* pDib);
    void* GetThumbnail(DWORD* pnBytes = nullptr);

    // ---- the document summary ----
    BOOL SetCategory(const char* lpszText);
    const char* GetCategory();
    BOOL SetByteCount(DWORD dwCount);
    DWORD GetByteCount();
    BOOL SetManager(const char* lpszText);
    const char* GetManager();
    const char* GetCompany();

    CSummaryInfo* GetSummaryInfo() { return m_pSummary; }
    CDocSummaryInfo* GetDocSummaryInfo() { return m_pDocSummary; }

protected:
    ~DocumentSummary();

    BOOL m_bReadOk = FALSE;
    CSummaryInfo* m_pSummary = nullptr;
    CDocSummaryInfo* m_pDocSummary = nullptr;
};

// The catalog header fields the catalog holder takes over when the summary
// streams of a catalog cannot be read.
struct CatalogHeaderValues {
    CString writerVersion;   // the version text of the writing program
    WORD formatVersion = 0;  // the catalog's format version (build number)
    CTime created;
    CTime modified;
    CTime updated;
};

class CatalogSummary : public DocumentSummary {
public:
    CatalogSummary();
    ~CatalogSummary();

    // DocumentSummary::WriteToStorage, the catalog section, one more commit;
    // TRUE only when all succeed.
    BOOL WriteToStorage(IStorage* pStorage);
    // The read-ok flag becomes whether both the standard parts and the
    // catalog section were read; answers it.
    BOOL ReadFromStorage(IStorage* pStorage);
    // Opens the file (transacted, deny write, read access), reads as
    // ReadFromStorage and lets it go. A file that cannot be opened is
    // reported to the user and reads as FALSE.
    BOOL ReadFromFile(const char* lpszPath);
    // Writer version, format version and the three times from the header;
    // the read-ok flag becomes TRUE. Answers TRUE.
    BOOL SetFromHeader(const CatalogHeaderValues& header);

    BOOL SetAppVersion(const char* lpszText);
    const char* GetAppVersion();
    BOOL SetCatalogVersion(DWORD dwVersion);
    DWORD GetCatalogVersion();
    BOOL SetLastSavedAsPath(const char* lpszPath);
    const char* GetLastSavedAsPath();
    // 15116 <= catalog version <= 15972.
    BOOL HasSupportedVersion();

    // The link's base, target and relative path as the stored owner,
    // absolute and relative path.
    BOOL SetCatalogLink(InternalLink* pLink);
    // The stored owner becomes the link's base, then the stored absolute
    // path its target (the link computes its own relative path); answers
    // SetTargetPath's result.
    BOOL GetCatalogLink(InternalLink* pLink);

    BOOL SetCreateTime(const CTime& time);
    BOOL SetModifiedTime(const CTime& time);
    BOOL SetUpdatedTime(const CTime& time);
    CTime GetCreateTime();
    CTime GetModifiedTime();
    CTime GetUpdatedTime();

    CCatalogSummaryInfo* GetCatalogSummaryInfo() { return m_pCatalog; }

private:
    CCatalogSummaryInfo* m_pCatalog = nullptr;
};

// What ReportSummary::GetFileKind answers.
enum ZelReportFileKind : int {
    ZEL_REPORT_FILE_REPORT = 0,
    ZEL_REPORT_FILE_TEMPLATE = 1,
    ZEL_REPORT_FILE_SNAPSHOT = 2,
    ZEL_REPORT_FILE_UNSUPPORTED_VERSION = 3,
    ZEL_REPORT_FILE_UNREADABLE = 4,
};

class ReportSummary : public DocumentSummary {
public:
    ReportSummary();
    ~ReportSummary();

    BOOL WriteToStorage(IStorage* pStorage);
    BOOL ReadFromStorage(IStorage* pStorage);
    // Opens the file in priority mode (a read-only snapshot) and reads as
    // ReadFromStorage; a file that cannot be opened reads as FALSE, without
    // telling the user.
    BOOL ReadFromFile(const char* lpszPath);
    // The header's signature, version, flags, catalog link and time, start
    // macro, the link's base as the last-saved-as path and the wizard word;
    // the read-ok flag becomes TRUE. Answers TRUE.
    BOOL SetFromHeader(const ReportHeader& header);

    // 15135 <= report version <= 15972.
    BOOL HasSupportedVersion();
    // ZEL_REPORT_FILE_UNREADABLE when the last read failed, else
    // ..._UNSUPPORTED_VERSION, else template, snapshot or report.
    int GetFileKind();

    BOOL SetCatalogLink(InternalLink* pLink);
    void GetCatalogLink(InternalLink* pLink);
    // The stored absolute catalog path (empty when there is none).
    CString GetCatalogAbsolutePath();
    BOOL SetCatTimeStamp(const CTime& time);
    CTime GetCatTimeStamp();

    BOOL SetAppVersion(const char* lpszText);
    const char* GetAppVersion();
    BOOL SetReportVersion(DWORD dwVersion);
    DWORD GetReportVersion();
    BOOL SetIsTemplate(int nValue);
    int GetIsTemplate();
    BOOL SetIsSnapShot(int nValue);
    int GetIsSnapShot();
    BOOL SetIsScreenReport(int nValue);
    int GetIsScreenReport();
    BOOL SetRepWizardCompatible(int nValue);
    int GetReportWizardCompatible();
    BOOL SetWindowRect(const CRect& rect);
    CRect GetWindowRect();
    BOOL SetIsMaximized(int nValue);
    int GetIsMaximized();
    BOOL SetIsMinimized(int nValue);
    int GetIsMinimized();
    BOOL SetStartMacro(const char* lpszText);
    const char* GetStartMacro();
    BOOL SetLastSavedAsPath(const char* lpszPath);
    const char* GetLastSavedAsPath();
    BOOL SetReportColumns(const char* lpszText);
    const char* GetReportColumns();
    BOOL SetTestVector();
    void GetTestVector();

    CReportSummaryInfo* GetReportSummaryInfo() { return m_pReport; }

private:
    CReportSummaryInfo* m_pReport = nullptr;
};

// Copies the summary streams of one open file into another: fresh parts are
// read from pFrom, written to pTo and pTo is committed; every step is
// attempted, TRUE only when all succeed. The catalog and report forms copy
// their own section as well and commit once more.
BOOL CopyDocumentSummary(IStorage* pFrom, IStorage* pTo);
BOOL CopyCatalogSummary(IStorage* pFrom, IStorage* pTo);
BOOL CopyReportSummary(IStorage* pFrom, IStorage* pTo);
