/*
 * Sets up the SQL environment links, and destroys the environment at the end.
 */
#include "data/sql/DataServices.h"

#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"

void InstallDataServices() { InstallCatalogSqlEnvironments(); }

void EndDataServices() { DestroySqlEnvironment(); }
