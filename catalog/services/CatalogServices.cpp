#include "CatalogServices.h"

#include "AtCatFileEnvironment.h"
#include "CatFileModelGlue.h"
#include "CatalogInUse.h"
#include "catalog/joins/CatalogSqlColumns.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/CatalogExprEnvironment.h"
#include "ZelService.h"

void InstallCatalogServices() {
    static const bool s_installed = [] {
        InstallCatFileModelGlue();
        InstallCatFileAdminEnvironment();
        InstallCatalogInUseOverCatFile();
        InstallCatalogExprEnvironment();
        if (GetSqlColumnResolver() == nullptr) InstallCatalogSqlColumnResolver();
        // Column items of the catalog alone report no errors and ask the
        // active user class of the catalog in use; the query layer installs
        // its own over these (InstallQueryServices).
        static IAtColumnItemServices s_catalogColumnItems;
        if (ZelService<IAtColumnItemServices>::Find() == nullptr) SetColumnItemServices(&s_catalogColumnItems);
        return true;
    }();
    (void)s_installed;
}
