// Build gates: serializers ask whether the file an archive reads was written
// by a build older than the one that introduced a member, and read older
// content accordingly. Catalogs and reports record the build of the program
// that wrote them in their headers; every save writes the current build. The
// archive carries the file it reads (IArchive::SetLoadingReport and
// SetCatalogRead, set by whoever opens it), so two reports or catalogs read
// at once, on one thread or on two, are told apart and nothing process-wide
// is asked.
#pragma once

#include "BuildNumbers.h"
#include "wintypes.h"

class CArchive;
class IZelLoadingReport;

// FALSE whenever the archive mode is not 0 (in-memory archives are always in
// the current format). In mode 0: when the archive reads a report's body,
// TRUE when the report's stored build is below nBuild; else, when it reads a
// catalog's contents, TRUE when the catalog's stored version is below nBuild;
// else FALSE. Builds compare as unsigned 16-bit values.
BOOL IsFileBuildOlderThan(const CArchive& ar, WORD nBuild);

// TRUE only when the archive reads a report's body and the report's stored
// build is below nBuild; the archive mode and the catalog are not consulted.
BOOL IsReportBuildOlderThan(const CArchive& ar, WORD nBuild);

// The report whose body the archive reads, else null (a framework archive
// that is not one of ours reads none).
const IZelLoadingReport* GetArchiveLoadingReport(const CArchive& ar);
