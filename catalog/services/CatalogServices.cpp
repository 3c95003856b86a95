#include "CatalogServices.h"

#include "AtCatFileEnvironment.h"
#include "CatFileModelGlue.h"
#include "CatalogInUse.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/joins/CatalogSqlColumns.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/CatalogExprEnvironment.h"
#include "catalog/report/CatalogContentsReport.h"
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
        // The contents report's save dialog: no window asks for the file
        // yet, so the report goes beside the catalog.
        static HeadlessCcrSaveDialog s_ccrSaveDialog;
        if (ZelService<ICcrSaveDialog>::Find() == nullptr) SetCcrSaveDialog(&s_ccrSaveDialog);
        // The impact warning of the catalog's edits asks through a message
        // box until the catalog dialogs install their own.
        static MessageBoxImpactWarning s_impactWarning;
        if (ZelService<IImpactWarning>::Find() == nullptr) SetImpactWarning(&s_impactWarning);
        // No local result files yet: no file is a local table.
        static IMetaLocalData s_noLocalData;
        if (ZelService<IMetaLocalData>::Find() == nullptr) SetMetaLocalData(&s_noLocalData);
        return true;
    }();
    (void)s_installed;
}
