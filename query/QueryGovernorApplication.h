// The application as the settings-state table asks it, over one catalog
// session: its catalog (administration, path, creation time and database
// code), whether its database is attached, and the new-query preference the
// table falls back on. InstallQueryServices installs the process's table
// over the current session, so that every run of the program applies the
// active user class's governor; a session over a catalog of its own keeps a
// table over itself.
#pragma once

#include "catalog/admin/GovernedContext.h"

class QueryCatalogSession;

class QueryGovernorApplication : public IGovernorApplication {
public:
    // Over pSession (not owned); null: the current session at each call.
    explicit QueryGovernorApplication(QueryCatalogSession* pSession = nullptr) : m_pSession(pSession) {}

    AtCatalogAdmin* GetOpenCatalogAdmin() override;
    BOOL HasOpenCatalog() const override;
    CString GetOpenCatalogPath() const override;
    CTime GetOpenCatalogCreateTime() const override;
    BOOL OpenCatalogHasOtherDatabaseCode() const override;
    BOOL IsDatabaseAttached() const override;
    BOOL GetPreference37030() const override;

private:
    QueryCatalogSession& Session() const;
    QueryCatalogSession* m_pSession;
};
