#include "CatalogSqlColumns.h"

#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtTable.h"

namespace {
AtColumnMetadataAddress* AsAddress(CObject* pObject) { return dynamic_cast<AtColumnMetadataAddress*>(pObject); }

// The column in the catalog in use, else among the local tables of the
// query whose SQL is being written.
AtColumn* ResolveColumn(AtColumnMetadataAddress& address) {
    if (AtColumn* pColumn = address.Resolve(nullptr)) return pColumn;
    return address.IsBound() ? nullptr : GetColumnItemServices().FindLocalColumn(address);
}
}  // namespace

BOOL CatalogSqlColumnResolver::WriteColumnSql(CObject* pAddress, CString& rText) {
    AtColumnMetadataAddress* pColumnAddress = AsAddress(pAddress);
    if (pColumnAddress == nullptr) return FALSE;
    AtColumn* pColumn = ResolveColumn(*pColumnAddress);
    if (pColumn == nullptr) return FALSE;
    pColumn->GetFullQualifiedName(rText);
    return TRUE;
}

int CatalogSqlColumnResolver::GetColumnDataType(CObject* pAddress) {
    const AtColumnMetadataAddress* pColumnAddress = AsAddress(pAddress);
    return pColumnAddress != nullptr ? pColumnAddress->GetValueType() : 0;
}

BOOL CatalogSqlColumnResolver::IsSameColumn(CObject* pAddress, CObject* pOther) {
    const AtColumnMetadataAddress* a = AsAddress(pAddress);
    const AtColumnMetadataAddress* b = AsAddress(pOther);
    return a != nullptr && b != nullptr && *a == *b;
}

CObject* CatalogSqlColumnResolver::GetColumnTable(CObject* pAddress) {
    AtColumnMetadataAddress* pColumnAddress = AsAddress(pAddress);
    AtColumn* pColumn = pColumnAddress != nullptr ? ResolveColumn(*pColumnAddress) : nullptr;
    return pColumn != nullptr ? pColumn->GetTable() : nullptr;
}

ISqlColumnResolver* InstallCatalogSqlColumnResolver() {
    // Never destroyed: SQL may still be written while static objects go.
    static CatalogSqlColumnResolver* s_pResolver = new CatalogSqlColumnResolver;
    return SetSqlColumnResolver(s_pResolver);
}
