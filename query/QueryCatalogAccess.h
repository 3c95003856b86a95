// The report document's copies of catalog values, as the query model reaches
// them. The catalog itself a query reaches through its catalog session
// (QueryCatalogSession.h).
#pragma once

class AtValue;

// What the query model needs of the report document: the document keeps
// one copy of each catalog value that its queries use (cloned on first
// request), so that a catalog change does not reach into a report until it
// is bound again. InstallQueryServices installs the form without report
// documents (CatalogValuesWithoutDocuments: the catalog value itself is
// used); the report documents install theirs over it.
class IQueryDocumentServices {
public:
    virtual ~IQueryDocumentServices() = default;
    // The active (else the current) report document's copy of the value;
    // the value itself when there is no document.
    virtual AtValue* GetCatalogValueCopy(AtValue* pValue) = 0;
};
// The form without report documents: every value is the catalog's own.
IQueryDocumentServices& CatalogValuesWithoutDocuments();

// The installed services (ZelService<IQueryDocumentServices>); raises the
// not-built error when none is.
IQueryDocumentServices& GetQueryDocumentServices();
