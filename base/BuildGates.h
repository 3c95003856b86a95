// Build gates: serializers ask whether the file being read was written by a
// build older than the one that introduced a member, and read older content
// accordingly. Catalogs and reports record the build of the program that
// wrote them in their headers; every save writes the current build.
#pragma once

#include "BuildNumbers.h"
#include "wintypes.h"

// FALSE whenever the archive mode is not 0 (in-memory archives are always in
// the current format). In mode 0: while a report document is being loaded,
// TRUE when its stored build is below nBuild; else, while a catalog's
// contents are being read, TRUE when the catalog in use has a stored version
// below nBuild; else FALSE. Builds compare as unsigned 16-bit values.
BOOL IsFileBuildOlderThan(WORD nBuild);

// TRUE only while a report document is being loaded and its stored build is
// below nBuild; the archive mode and the catalog are not consulted.
BOOL IsReportBuildOlderThan(WORD nBuild);
