#include "CatalogSqlColumns.h"

#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {
AtColumnMetadataAddress* AsAddress(CObject* pObject) { return dynamic_cast<AtColumnMetadataAddress*>(pObject); }
}  // namespace

// The column in the resolver's catalog (the catalog in use when it has none
// of its own), else among the local tables of the query whose SQL is being
// written.
AtColumn* CatalogSqlColumnResolver::ResolveColumn(AtColumnMetadataAddress& address) const {
    AtRoot* pRoot = nullptr;
    if (m_pCatalog != nullptr && !address.IsBound()) {
        pRoot = m_pCatalog->IsOpen() ? m_pCatalog->GetRoot(1) : nullptr;
        if (pRoot == nullptr) return GetColumnItemServices().FindLocalColumn(address);
    }
    if (AtColumn* pColumn = address.Resolve(pRoot)) return pColumn;
    return address.IsBound() ? nullptr : GetColumnItemServices().FindLocalColumn(address);
}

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
