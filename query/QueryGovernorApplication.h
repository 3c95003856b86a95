// The application as the settings-state table asks it: the open catalog
// (its administration, path, creation time and database code), whether a
// database is attached, and the new-query preference the table falls back
// on. InstallQueryServices installs one table over it, so that every run
// of the program applies the active user class's governor.
#pragma once

#include "catalog/admin/GovernedContext.h"

class QueryGovernorApplication : public IGovernorApplication {
public:
    AtCatalogAdmin* GetOpenCatalogAdmin() override;
    BOOL HasOpenCatalog() const override;
    CString GetOpenCatalogPath() const override;
    CTime GetOpenCatalogCreateTime() const override;
    BOOL OpenCatalogHasOtherDatabaseCode() const override;
    BOOL IsDatabaseAttached() const override;
    BOOL GetPreference37030() const override;
};
