// The standard SummaryInformation set of a file: title, subject, author,
// keywords, comments, template, last author, revision, edit time, dates,
// counts, thumbnail, application name and security level. Written and read
// by property id.
#pragma once

#include "CHeaderInfoStream.h"
#include "CString.h"

class CSummaryInfo : public CHeaderInfoStream {
public:
    CSummaryInfo();

    BOOL WriteToStorage(IStorage* storage);
    BOOL ReadFromStorage(IStorage* storage);
    BOOL ReadFromStorage(const char* path);

    BOOL SetTitle(const char* text);
    BOOL SetSubject(const char* text);
    BOOL SetAuthor(const char* text);
    BOOL SetKeywords(const char* text);
    BOOL SetComments(const char* text);
    BOOL SetTemplate(const char* text);
    BOOL SetLastAuthor(const char* text);
    BOOL SetAppname(const char* text);
    const char* GetTitle();
    const char* GetSubject();
    const char* GetAuthor();
    const char* GetKeywords();
    const char* GetComments();
    const char* GetTemplate();
    const char* GetLastAuthor();
    const char* GetAppname();
    const char* GetRevNum();
    // The revision text as a decimal number plus one (a text that does not
    // start with a number counts as 0).
    BOOL IncrRevNum();

    // Edit time: counted from StartEditTimeCount (or from construction).
    void StartEditTimeCount();
    BOOL AddCountToEditTime();
    // Stored plus running edit time, in whole minutes.
    DWORD GetEditTime();

    BOOL RecordPrintDate();
    BOOL RecordCreateDate();
    BOOL RecordSaveDate();
    // Local-time texts of the dates, empty for "never".
    CString GetLastPrintDate();
    CString GetCreateDate();
    CString GetLastSaveDate();

    BOOL SetNumPages(DWORD count);
    BOOL SetNumWords(DWORD count);
    BOOL SetNumChars(DWORD count);
    DWORD GetNumPages();
    DWORD GetNumWords();
    DWORD GetNumChars();
    BOOL SetSecurity(DWORD level);
    DWORD GetSecurity();

    // The thumbnail is a packed device-independent bitmap (header, colour
    // table, pixel bits) in a block from the C library allocator, which
    // stands in for a global-memory handle. SetThumbnail copies it (and
    // fills in its size-image field); GetThumbnail returns a new block that
    // the caller frees with std::free, or NULL; pnBytes (when given)
    // receives the block's size.
    BOOL SetThumbnail(void* dib);
    void* GetThumbnail(DWORD* pnBytes = nullptr);

private:
    CString DateText(DWORD id);
    BOOL RecordNow(DWORD id);
    ULONGLONG StoredEditTime();
    ULONGLONG RunningEditTime();

    CPropertySection* m_pSection;
    FILETIME m_editStart{};
};
