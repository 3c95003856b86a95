#include "QueryGovernorApplication.h"

#include "QueryCatalogAccess.h"
#include "PrefAccessors.h"
#include "QuerySqlText.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "data/sql/SqlEnvironment.h"

AtCatalogAdmin* QueryGovernorApplication::GetOpenCatalogAdmin() {
    CatFile* pCatalog = GetOpenCatFile();
    return pCatalog != nullptr ? pCatalog->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING) : nullptr;
}

BOOL QueryGovernorApplication::HasOpenCatalog() const { return GetOpenCatFile() != nullptr; }

CString QueryGovernorApplication::GetOpenCatalogPath() const {
    CatFile* pCatalog = GetOpenCatFile();
    return pCatalog != nullptr ? pCatalog->GetPathName() : CString();
}

CTime QueryGovernorApplication::GetOpenCatalogCreateTime() const {
    CatFile* pCatalog = GetOpenCatFile();
    return pCatalog != nullptr ? pCatalog->GetCreateTime() : CTime();
}

BOOL QueryGovernorApplication::OpenCatalogHasOtherDatabaseCode() const {
    CatFile* pCatalog = GetOpenCatFile();
    if (pCatalog == nullptr) return FALSE;
    return !IsLocalFileDatabaseCode(pCatalog->GetDatabaseCode());
}

BOOL QueryGovernorApplication::IsDatabaseAttached() const {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    return !env.IsEmpty() && env->IsDatabaseAttached();
}

BOOL QueryGovernorApplication::GetPreference37030() const {
    return PrefGetNewQueryOptionB() != 0;
}
