// The report file's own summary section (reports, templates, snapshots):
// the writer's version, the report's format version, what kind of report
// the file is, the link to its catalog, the report window's state and a few
// texts. Written and read by property id.
#pragma once

#include "CHeaderInfoStream.h"
#include "Geometry.h"

class CReportSummaryInfo : public CHeaderInfoStream {
public:
    CReportSummaryInfo();

    BOOL WriteToStorage(IStorage* storage);
    BOOL ReadFromStorage(IStorage* storage);
    BOOL ReadFromStorage(const char* path);

    BOOL SetAppVersion(const char* text);
    const char* GetAppVersion();
    BOOL SetReportVersion(DWORD version);
    DWORD GetReportVersion();

    BOOL SetIsTemplate(int value);
    BOOL SetIsSnapShot(int value);
    BOOL SetIsScreenReport(int value);
    BOOL SetRepWizardCompatible(int value);
    BOOL SetIsMaximized(int value);
    BOOL SetIsMinimized(int value);
    int GetIsTemplate();
    int GetIsSnapShot();
    int GetIsScreenReport();
    int GetReportWizardCompatible();
    int GetIsMaximized();
    int GetIsMinimized();

    BOOL SetCatalogLink(const char* owner, const char* absolute, const char* relative);
    void GetCatalogLink(char** owner, char** absolute, char** relative);
    BOOL SetCatTimeStamp(FILETIME* time);
    FILETIME* GetCatTimeStamp();

    // Left, top, right, bottom as signed 32-bit values; (0, 0, 200, 200)
    // when none (or a shorter one than that) is stored.
    BOOL SetWindowRect(CRect rect);
    CRect GetWindowRect();

    BOOL SetStartMacro(const char* text);
    const char* GetStartMacro();
    BOOL SetLastSavedAsPath(const char* path);
    const char* GetLastSavedAsPath();
    BOOL SetReportColumns(const char* text);
    const char* GetReportColumns();

    // A fixed list of ten "String" entries under "TestVector", and its
    // reading back (into a list that is thrown away).
    BOOL SetTestVector();
    void GetTestVector();

    static const GUID FormatId;

private:
    CPropertySection* m_pSection;
};
