#include "QueryCatalogAccess.h"

#include "catalog/model/AtFolder.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "ZelAppContext.h"

CatFile* GetOpenCatFile() {
    auto* pFile = dynamic_cast<CatFile*>(GetZelApp()->GetOpenCatalog());
    return pFile != nullptr && pFile->IsOpen() ? pFile : nullptr;
}

AtCatList* GetOpenCatList() {
    CatFile* pFile = GetOpenCatFile();
    return pFile != nullptr ? pFile->GetCatList() : nullptr;
}

CIdsMap<CString, CString>* GetOpenIdsMap() {
    CatFile* pFile = GetOpenCatFile();
    return pFile != nullptr ? pFile->GetIdsMap() : nullptr;
}

const AtUserProfile* GetActiveUserProfile() {
    CatFile* pFile = GetOpenCatFile();
    const AtCatalogAdmin* pAdmin = pFile != nullptr ? pFile->GetCatalogAdmin() : nullptr;
    return pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr;
}

namespace {

// Without a report document the catalog's own value is used.
class NoDocumentServices : public IQueryDocumentServices {
public:
    AtValue* GetCatalogValueCopy(AtValue* pValue) override { return pValue; }
};

NoDocumentServices g_noDocument;
IQueryDocumentServices* g_pDocumentServices = nullptr;

}  // namespace

IQueryDocumentServices& GetQueryDocumentServices() {
    return g_pDocumentServices != nullptr ? *g_pDocumentServices : g_noDocument;
}

IQueryDocumentServices* SetQueryDocumentServices(IQueryDocumentServices* pServices) {
    IQueryDocumentServices* previous = g_pDocumentServices;
    g_pDocumentServices = pServices;
    return previous;
}
