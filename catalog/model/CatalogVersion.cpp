#include "CatalogVersion.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "ZelAppContext.h"

WORD GetStoredCatalogVersion() {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return ZEL_CURRENT_BUILD;
    const IZelCatalogInUse* pCatalog = GetZelApp()->GetCatalogInUse();
    return pCatalog != nullptr ? pCatalog->GetStoredVersion() : ZEL_CURRENT_BUILD;
}

BOOL IsLoadingCatalogOlderThan(WORD wBuild) {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE || !GetZelApp()->IsLoadingCatalog()) return FALSE;
    return GetStoredCatalogVersion() < wBuild;
}

BOOL IsReadingCatalog() { return GetZelApp()->IsLoadingCatalog(); }

BOOL IsWritingCatalog() { return GetZelApp()->IsSavingCatalog(); }
