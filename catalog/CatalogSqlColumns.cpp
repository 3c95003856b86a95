/*
 * Turns a column metadata address into the column's qualified name for SQL text. An object of
 * another type, or an address that does not resolve, gives FALSE and leaves rText untouched.
 */
#include "CatalogSqlColumns.h"

#include "AtColumnMetadataAddress.h"
#include "AtTable.h"

BOOL CatalogSqlColumnResolver::WriteColumnSql(CObject* pAddress, CString& rText) {
    auto* pColumnAddress = dynamic_cast<AtColumnMetadataAddress*>(pAddress);
    if (pColumnAddress == nullptr) return FALSE;
    AtColumn* pColumn = pColumnAddress->Resolve(nullptr);
    if (pColumn == nullptr) return FALSE;
    pColumn->GetFullQualifiedName(rText);
    return TRUE;
}

ISqlColumnResolver* InstallCatalogSqlColumnResolver() {
    // Static, because the installed pointer is used long after this call returns.
    static CatalogSqlColumnResolver s_resolver;
    return SetSqlColumnResolver(&s_resolver);
}
