// The database definition that goes with a query definition written
// through its export filter (a ".zqd" file): the file names the catalog's
// database, and the definition of that name is written to the definition
// registry when the security service's database of the same name agrees
// with it, so that the registry holds the definition the file was made
// against.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <memory>

class ConnectInfo;

// TRUE when the path's last three characters are "ZQD" in any case.
BOOL IsQueryDefinitionPath(const CString& path);

// The security service's definition of the database for the logged-on
// user (the application's second definition source); null when the
// service is not logged on or grants no database of that name. Never logs
// on by itself.
std::unique_ptr<ConnectInfo> FindSecurityServiceDefinition(const char* lpszDatabase);

// Writes the registry's definition of the database through the definition
// writer when pSecond holds the same host, code, physical and security
// strings. FALSE when either is missing, they differ, or the registry
// cannot be written.
BOOL KeepDatabaseDefinitionForQueryFile(const char* lpszDatabase, const ConnectInfo* pSecond);
