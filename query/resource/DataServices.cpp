/*
 * Installs the catalog's SQL environments and the factory for query run resources, and later
 * destroys the environments.
 */
#include "query/resource/DataServices.h"

#include "query/resource/QueryResource.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"

void InstallDataServices() {
    InstallCatalogSqlEnvironments();
    SetQueryRunResourceFactory(&CreateQueryResource);
}

void EndDataServices() { DestroySqlEnvironment(); }
