// A table of an open catalog by its display name, for the catalog dialogs'
// tests (a failure names the table missing).
#pragma once

#include <gtest/gtest.h>

#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

inline AtTable* FindCatalogTable(CatFile& catalog, const char* lpszName) {
    CObList tables;
    catalog.GetRoot()->CollectTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
        CString name;
        pTable->GetDisplayName(name);
        if (name.CompareNoCase(lpszName) == 0) return pTable;
    }
    ADD_FAILURE() << "no table " << lpszName;
    return nullptr;
}
