// The catalog's summary holder as the catalog file drives it. The holder
// itself (CatalogSummary) belongs to the object base; these functions are
// the few steps of opening, creating and saving, and they do nothing (or
// answer FALSE) when the holder is not part of the build.
#pragma once

#include "CString.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

class CatalogSummary;
class CatFileHeader;

// A new holder with its edit-time count started; null without holders.
CatalogSummary* CatFileNewSummary();
void CatFileDeleteSummary(CatalogSummary* pSummary);
// Reads the summary property sets of the root storage.
BOOL CatFileReadSummary(CatalogSummary* pSummary, IStorage* pStorage);
// Whether the last read succeeded (or values came from a header).
BOOL CatFileSummaryIsReadOk(CatalogSummary* pSummary);
// Fills the holder from the header record (for files without summary).
void CatFileSummaryFromHeader(CatalogSummary* pSummary, const CatFileHeader& header);
// A new file: author and company from the user, creation date now, page
// count 0, application name from the application.
void CatFileSummaryOnCreate(CatalogSummary* pSummary);
// Saving: versions, times, save date, revision, last author, edit time;
// then the property sets are written into the storage.
BOOL CatFileWriteSummary(CatalogSummary* pSummary, const CatFileHeader& header, IStorage* pStorage);
// The format version and writer version text the summary holds.
BOOL CatFileSummaryVersions(CatalogSummary* pSummary, WORD& wVersion, CString& rVersionText);
// The last-saved-as path of the summary; empty when none.
CString CatFileSummaryLastSavedAs(CatalogSummary* pSummary);
