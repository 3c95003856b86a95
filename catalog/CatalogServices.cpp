/*
 * Installs the expression environment on each call, the column resolver only when none is set.
 */
#include "CatalogServices.h"

#include "CatalogExprEnvironment.h"
#include "CatalogSqlColumns.h"

void InstallCatalogServices() {
    InstallCatalogExprEnvironment();
    if (GetSqlColumnResolver() == nullptr) InstallCatalogSqlColumnResolver();
}
