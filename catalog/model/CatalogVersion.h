// Version tests of the catalog serializers beyond the shared build gates.
#pragma once

#include "wintypes.h"

// The stored version of the catalog in use; the current build in the
// in-memory archive modes and when no catalog is in use.
WORD GetStoredCatalogVersion();
// TRUE only while a catalog's contents are read from its file (archive
// mode 0, loading-catalog mark set) and its version is below wBuild.
BOOL IsLoadingCatalogOlderThan(WORD wBuild);
// TRUE while a catalog's contents are read (the loading-catalog mark).
BOOL IsReadingCatalog();
// TRUE while a catalog's contents are written (the catalog-saving mark).
BOOL IsWritingCatalog();
