// Build gates over the application's loading marks.
#include "BuildGates.h"

#include "ArchiveMode.h"
#include "ZelAppContext.h"

BOOL IsFileBuildOlderThan(WORD nBuild) {
    // In-memory archives are always in the current format.
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return FALSE;
    const ZelAppContext* pApp = GetZelApp();
    if (const IZelLoadingReport* pReport = pApp->GetLoadingReport()) return pReport->GetFileBuild() < nBuild;
    if (pApp->IsLoadingCatalog()) {
        const IZelCatalogInUse* pCatalog = pApp->GetCatalogInUse();
        // A catalog is read without a catalog in use only by a caller's
        // mistake; nothing older can be assumed then.
        return pCatalog != nullptr && pCatalog->GetStoredVersion() < nBuild;
    }
    return FALSE;
}

BOOL IsReportBuildOlderThan(WORD nBuild) {
    const IZelLoadingReport* pReport = GetZelApp()->GetLoadingReport();
    return pReport != nullptr && pReport->GetFileBuild() < nBuild;
}
