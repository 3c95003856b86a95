// Version tests of the catalog serializers beyond the shared build gates,
// over the catalog that an archive reads (IArchive::GetCatalogRead).
#pragma once

#include "wintypes.h"

class CArchive;

// The stored version of the catalog the archive reads; the current build in
// the in-memory archive modes and when the archive reads no catalog.
WORD GetStoredCatalogVersion(const CArchive& ar);
// TRUE only when the archive reads a catalog's contents from its file
// (archive mode 0) and the catalog's version is below wBuild.
BOOL IsLoadingCatalogOlderThan(const CArchive& ar, WORD wBuild);
// TRUE when the archive reads a catalog's contents.
BOOL IsReadingCatalog(const CArchive& ar);
// TRUE while a catalog's contents are written (the catalog-saving mark).
BOOL IsWritingCatalog();
