// The catalog file's own summary section: the writer's version, the
// catalog's format version, the link to a master catalog, time stamps and
// the last save path. Written and read by property id.
#pragma once

#include "CHeaderInfoStream.h"

class CCatalogSummaryInfo : public CHeaderInfoStream {
public:
    CCatalogSummaryInfo();

    BOOL WriteToStorage(IStorage* storage);
    BOOL ReadFromStorage(IStorage* storage);
    BOOL ReadFromStorage(const char* path);

    BOOL SetAppVersion(const char* text);
    const char* GetAppVersion();
    BOOL SetCatalogVersion(DWORD version);
    DWORD GetCatalogVersion();
    // The three paths are always all attempted; TRUE when all are stored.
    BOOL SetCatalogLink(const char* owner, const char* absolute, const char* relative);
    // Pointers into the stored paths, each NULL when missing.
    void GetCatalogLink(char** owner, char** absolute, char** relative);
    BOOL SetCatCreateTimeStamp(FILETIME* time);
    BOOL SetCatModifiedTimeStamp(FILETIME* time);
    BOOL SetCatUpdatedTimeStamp(FILETIME* time);
    FILETIME* GetCatCreateTimeStamp();
    FILETIME* GetCatModifiedTimeStamp();
    FILETIME* GetCatUpdatedTimeStamp();
    BOOL SetLastSavedAsPath(const char* path);
    const char* GetLastSavedAsPath();

    // The section's FMTID.
    static const GUID FormatId;

private:
    CPropertySection* m_pSection;
};
