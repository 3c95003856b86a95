/*
 * Answers version questions from two separate facts, the current archive mode and the catalog that
 * the given archive reads; an archive that is no IArchive counts as reading none.
 */
#include "CatalogVersion.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

namespace {

const IZelCatalogInUse* CatalogRead(const CArchive& ar) {
    const auto* pArchive = dynamic_cast<const IArchive*>(&ar);
    return pArchive != nullptr ? pArchive->GetCatalogRead() : nullptr;
}

}  // namespace

WORD GetStoredCatalogVersion(const CArchive& ar) {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return ZEL_CURRENT_BUILD;
    const IZelCatalogInUse* pCatalog = CatalogRead(ar);
    return pCatalog != nullptr ? pCatalog->GetStoredVersion() : ZEL_CURRENT_BUILD;
}

BOOL IsLoadingCatalogOlderThan(const CArchive& ar, WORD wBuild) {
    // Without a catalog the version would come back as the current build, which is below any
    // higher wBuild, so that case is answered first.
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE || CatalogRead(ar) == nullptr) return FALSE;
    return GetStoredCatalogVersion(ar) < wBuild;
}

BOOL IsReadingCatalog(const CArchive& ar) { return CatalogRead(ar) != nullptr; }

BOOL IsWritingCatalog() { return GetZelApp()->IsSavingCatalog(); }
