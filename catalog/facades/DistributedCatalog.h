// Distributed catalogs: a master catalog hands out client catalogs, and a
// client takes in later changes of its master.
//
// A client keeps a link to its master in its administration, marks the
// folder-tree items and user classes that came from the master (they stay
// read-only in the client) and accepts reports made against the master
// through the master's creation time among its compatible stamps. The
// client's header records as its update time the master's modification time
// it last took in; comparing the two is the whole up-to-date test.
//
// The master file is only read. The client file changes only through a
// successful commit; an update that fails after it began to change the
// client reads the client again from its file, so nothing half-merged stays
// in memory either.
#pragma once

#include "CString.h"
#include "wintypes.h"

class CatFile;

// Results of UpdateFromMaster.
enum CatalogUpdateResult : int {
    CATALOG_UPDATE_DONE = 0,            // up to date, or updated
    CATALOG_UPDATE_FAILED = 1,
    CATALOG_UPDATE_ADMIN_NOT_MERGED = 2,
    CATALOG_UPDATE_BAD_MASTER_HEADER = 3,
    CATALOG_UPDATE_CANNOT_OPEN_MASTER = 4,
    CATALOG_UPDATE_BAD_MASTER_VERSION = 5,  // outside ZEL_BUILD_FIRST_CATALOG..ZEL_CURRENT_BUILD
};

// Fills a catalog just made by CatFile::Create with the open master's
// contents under its own header and saves it as a client of the master
// (the master's objects are copied, never taken). FALSE when a part of the
// master is missing or a save fails.
BOOL CreateDistributedCopy(CatFile& client, CatFile& master, const char* lpszDescription);

// Brings the open client up to date with the master file (bForce: even
// when the master has not changed since the last update). A CatalogUpdateResult;
// a path that names the client itself fails (1) without touching anything.
int UpdateFromMaster(CatFile& client, const CString& masterPath, BOOL bForce);
