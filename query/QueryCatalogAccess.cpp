#include "QueryCatalogAccess.h"

#include "ZelService.h"

namespace {

// Without a report document the catalog's own value is used.
class NoDocumentServices : public IQueryDocumentServices {
public:
    AtValue* GetCatalogValueCopy(AtValue* pValue) override { return pValue; }
};

}  // namespace

IQueryDocumentServices& CatalogValuesWithoutDocuments() {
    static NoDocumentServices s_noDocument;
    return s_noDocument;
}

IQueryDocumentServices& GetQueryDocumentServices() { return ZelService<IQueryDocumentServices>::Get(); }
