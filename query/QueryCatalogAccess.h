// The report document's copies of catalog values, as the query model reaches
// them. The catalog itself a query reaches through its catalog session
// (QueryCatalogSession.h).
#pragma once

class AtValue;

// What the query model needs of the report document: the document keeps
// one copy of each catalog value that its queries use (cloned on first
// request), so that a catalog change does not reach into a report until it
// is bound again. The report document installs its services; without a
// document the catalog value itself is used.
class IQueryDocumentServices {
public:
    virtual ~IQueryDocumentServices() = default;
    // The active (else the current) report document's copy of the value;
    // the value itself when there is no document.
    virtual AtValue* GetCatalogValueCopy(AtValue* pValue) = 0;
};
IQueryDocumentServices& GetQueryDocumentServices();
// Installs pServices (not owned; null restores the built-in ones); answers
// the previous (null for the built-in ones).
IQueryDocumentServices* SetQueryDocumentServices(IQueryDocumentServices* pServices);
