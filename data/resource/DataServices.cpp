/*
 * Installs the catalog's SQL environments and the query resource factory; ending destroys the SQL
 * environment.
 */
#include "data/resource/DataServices.h"

#include "data/resource/QueryResource.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"

void InstallDataServices() {
    InstallCatalogSqlEnvironments();
    SetQueryRunResourceFactory(&CreateQueryResource);
}

void EndDataServices() { DestroySqlEnvironment(); }
