// Catalog > Databases through the database-controller plug-in: the library
// (ZEL_DATABASE_CONTROLLER_LIBRARY, beside the program) is loaded by file
// name on first use, its one entry hands out the controller, and the
// controller edits the machine's database definitions through the program's
// registry. A missing library or entry shows IDS_LIBRARY_NOT_LOADED and the
// command ends; the next use tries the library again.
#pragma once

#include "DynamicDll.h"
#include "platform/support/DatabaseControllerAbi.h"

class CatalogSession;

class CQuorvanelerDll : public CDynamicDll {
public:
    // The process's binding, made on first use.
    static CQuorvanelerDll& Instance();
    // Frees the library at shut-down.
    static void FreeInstance();

    // The library's controller (loading the library and resolving its entry
    // when needed); null when either is missing.
    ZelDatabaseController* GetController();

protected:
    // A binding of another file (the process's own is Instance()).
    explicit CQuorvanelerDll(const char* lpszFileName) : CDynamicDll(lpszFileName) {}
    void ResetEntryPoints() override { m_pfnGetController = nullptr; }

private:
    CQuorvanelerDll() : CDynamicDll(ZEL_DATABASE_CONTROLLER_LIBRARY) {}
    ZelGetDatabaseControllerFn m_pfnGetController = nullptr;
};

// The command: the catalog's database name (when nothing is attached), the
// controller run over the owner window (a connection test offered only while
// no report is active), then finished and destroyed.
void RunCatalogDatabases(CatalogSession& session, bool bReportActive, void* pOwnerWindow);
