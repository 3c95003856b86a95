// Build gates over the file an archive reads.
#include "BuildGates.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

namespace {

// Null for an archive that is not an IArchive; both gates then answer FALSE, which means current
// format.
const IArchive* AsOurArchive(const CArchive& ar) { return dynamic_cast<const IArchive*>(&ar); }

}  // namespace

const IZelLoadingReport* GetArchiveLoadingReport(const CArchive& ar) {
    const IArchive* pArchive = AsOurArchive(ar);
    return pArchive != nullptr ? pArchive->GetLoadingReport() : nullptr;
}

BOOL IsFileBuildOlderThan(const CArchive& ar, WORD nBuild) {
    // In-memory archives are always in the current format.
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return FALSE;
    const IArchive* pArchive = AsOurArchive(ar);
    if (pArchive == nullptr) return FALSE;
    // A report decides alone: with one of build 15900 and a gate of 15890 the answer is FALSE,
    // whatever the catalog's version.
    if (const IZelLoadingReport* pReport = pArchive->GetLoadingReport()) return pReport->GetFileBuild() < nBuild;
    if (const IZelCatalogInUse* pCatalog = pArchive->GetCatalogRead()) return pCatalog->GetStoredVersion() < nBuild;
    return FALSE;
}

// Ignores the archive mode, so a caller that also serves in-memory copies must test it first, as
// AtNode::Serialize does.
BOOL IsReportBuildOlderThan(const CArchive& ar, WORD nBuild) {
    const IZelLoadingReport* pReport = GetArchiveLoadingReport(ar);
    return pReport != nullptr && pReport->GetFileBuild() < nBuild;
}
