// The standard DocumentSummaryInformation set (category, byte count,
// manager, company; written and read by id) together with the user-defined
// properties that share its stream (written and read by name). The
// user-defined section has no accessors: it keeps what a file holds so that
// properties other programs put there survive a save.
#pragma once

#include "CHeaderInfoStream.h"

class CDocSummaryInfo : public CHeaderInfoStream {
public:
    CDocSummaryInfo();

    // Both sections are always attempted; TRUE only when both succeed.
    BOOL WriteToStorage(IStorage* storage);
    BOOL ReadFromStorage(IStorage* storage);
    BOOL ReadFromStorage(const char* path);

    BOOL SetCategory(const char* text);
    BOOL SetManager(const char* text);
    BOOL SetCompany(const char* text);
    const char* GetCategory();
    const char* GetManager();
    const char* GetCompany();
    BOOL SetByteCount(DWORD count);
    DWORD GetByteCount();

private:
    CPropertySection* m_pSection;
    CPropertySection* m_pUserSection;
};
