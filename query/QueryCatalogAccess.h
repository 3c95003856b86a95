// The open catalog as the query model reaches it: its file, its folder tree
// and its ids map; and the report document's copies of catalog values.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtCatList;
class AtUserProfile;
class AtValue;
class CatFile;
template <class K, class V>
class CIdsMap;

// The application's open catalog, or null when none is open.
CatFile* GetOpenCatFile();
// Its folder tree (loaded when needed), or null.
AtCatList* GetOpenCatList();
// Its map of old identifier texts to new ones, or null.
CIdsMap<CString, CString>* GetOpenIdsMap();
// Its active user class (the built-in class when none is logged on), or
// null without an open catalog.
const AtUserProfile* GetActiveUserProfile();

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
