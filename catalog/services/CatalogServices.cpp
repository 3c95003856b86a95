#include "CatalogServices.h"

#include "AtCatFileEnvironment.h"
#include "CatFileModelGlue.h"
#include "CatalogInUse.h"
#include "catalog/joins/CatalogSqlColumns.h"
#include "catalog/model/CatalogExprEnvironment.h"

void InstallCatalogServices() {
    static const bool s_installed = [] {
        InstallCatFileModelGlue();
        InstallCatFileAdminEnvironment();
        InstallCatalogInUseOverCatFile();
        InstallCatalogExprEnvironment();
        if (GetSqlColumnResolver() == nullptr) InstallCatalogSqlColumnResolver();
        return true;
    }();
    (void)s_installed;
}
