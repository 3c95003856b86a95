#include "CatalogSqlColumns.h"

#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/model/AtTable.h"

BOOL CatalogSqlColumnResolver::WriteColumnSql(CObject* pAddress, CString& rText) {
    auto* pColumnAddress = dynamic_cast<AtColumnMetadataAddress*>(pAddress);
    if (pColumnAddress == nullptr) return FALSE;
    AtColumn* pColumn = pColumnAddress->Resolve(nullptr);
    if (pColumn == nullptr) return FALSE;
    pColumn->GetFullQualifiedName(rText);
    return TRUE;
}

ISqlColumnResolver* InstallCatalogSqlColumnResolver() {
    // Never destroyed: SQL may still be written while static objects go.
    static CatalogSqlColumnResolver* s_pResolver = new CatalogSqlColumnResolver;
    return SetSqlColumnResolver(s_pResolver);
}

