#include "QueryCatalogAccess.h"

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
