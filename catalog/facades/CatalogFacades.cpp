/*
 * Turns a kind number into a newly allocated facade; the current catalog is only tested for null,
 * not passed on.
 */
#include "CatalogFacades.h"

#include "catalog/catfile/CatFile.h"
#include "EditFoldersFacade.h"
#include "EditJoinsFacade.h"
#include "EditTablesFacade.h"

ICatalogFacade* CatalogFacadeFactory::CreateFacade(int nKind) {
    switch (nKind) {
        case CATALOG_FACADE_TABLES:
            return new CEditTablesFacade;
        case CATALOG_FACADE_FOLDERS:
            return new CEditFoldersFacade;
        case CATALOG_FACADE_JOINS:
            return new CEditJoinsFacade;
        case CATALOG_FACADE_PROFILES:
            return new CEditProfilesFacade;
        default:
            return nullptr;
    }
}

CatalogFacadeFactory* GetCatalogFacadeFactory(CatFile* pFile) {
    // Lives until the program ends, so callers must not delete the pointer they get.
    static CatalogFacadeFactory factory;
    return pFile != nullptr ? &factory : nullptr;
}

ICatalogFacade* CreateCurrentCatalogFacade(int nKind) {
    CatalogFacadeFactory* pFactory = GetCatalogFacadeFactory(GetCurrentCatFile());
    // Null means either no current catalog or an unknown kind, such as 4.
    return pFactory != nullptr ? pFactory->CreateFacade(nKind) : nullptr;
}
