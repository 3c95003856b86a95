/*
 * Decides which report files count as local data, for the metadata reader. A file passes only if
 * its header is of an accepted kind, its stamp suits the open catalog and IsHotFile agrees.
 */
#include "LocalDataFiles.h"

#include "ReportFileHeader.h"
#include "ReportOpen.h"

#include "catalog/catfile/CatFile.h"
#include "query/snapshot/HotFileFolders.h"

namespace {

class ReportAndHotFileLocalData : public HotFileLocalData {
public:
    BOOL IsAcceptedReportFile(const char* lpszPath) override {
        if (lpszPath == nullptr) return FALSE;
        const CString path(lpszPath);
        ReportFileHeader header;
        const int nKind = ReadReportHeaderFromFile(path, header, nullptr);
        if (nKind != REPORT_FILE_KIND_PLAIN && nKind != REPORT_FILE_KIND_SNAPSHOT) return FALSE;
        // A report of another catalog would read its rows against tables
        // this catalog does not have.
        CatFile* pCatalog = GetCurrentCatFile();
        if (pCatalog == nullptr || !pCatalog->IsOpen() ||
            !pCatalog->IsCompatibleStamp(CTime(static_cast<time_t>(header.dwCatalogStamp))))
            return FALSE;
        return IsHotFile(path);
    }
};

}  // namespace

void InstallLocalDataFiles() {
    static ReportAndHotFileLocalData s_localData;
    // The reader is given a pointer, so the object is static and outlives this call.
    SetMetaLocalData(&s_localData);
}
