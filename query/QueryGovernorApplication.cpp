/*
 * Answers the settings-state table's questions by passing them to a catalog session, except the
 * preference, which comes from the application's settings. Without an open catalog, path and
 * creation time are default values.
 */
#include "QueryGovernorApplication.h"

#include "PrefAccessors.h"
#include "QueryCatalogSession.h"
#include "catalog/catfile/CatFile.h"

// Looked up anew at each call, so without a fixed session the answers change when a
// CatalogSessionScope opens or closes on the calling thread.
QueryCatalogSession& QueryGovernorApplication::Session() const {
    return m_pSession != nullptr ? *m_pSession : GetCurrentCatalogSession();
}

AtCatalogAdmin* QueryGovernorApplication::GetOpenCatalogAdmin() { return Session().GetCatalogAdmin(); }

BOOL QueryGovernorApplication::HasOpenCatalog() const { return Session().GetCatFile() != nullptr; }

CString QueryGovernorApplication::GetOpenCatalogPath() const {
    CatFile* pCatalog = Session().GetCatFile();
    return pCatalog != nullptr ? pCatalog->GetPathName() : CString();
}

CTime QueryGovernorApplication::GetOpenCatalogCreateTime() const {
    CatFile* pCatalog = Session().GetCatFile();
    return pCatalog != nullptr ? pCatalog->GetCreateTime() : CTime();
}

BOOL QueryGovernorApplication::OpenCatalogHasOtherDatabaseCode() const { return Session().HasOtherDatabaseCode(); }

BOOL QueryGovernorApplication::IsDatabaseAttached() const {
    SqlEnvironmentHandle env = Session().GetSqlEnvironment();
    // The handle is empty when the main environment is unusable, so it is tested before it is
    // followed.
    return !env.IsEmpty() && env->IsDatabaseAttached();
}

BOOL QueryGovernorApplication::GetPreference37030() const {
    return PrefGetNewQueryOptionB() != 0;
}
