// Columns of the local tables a list query reads besides the database (its
// item root): a local data file's table and its columns are found by name
// or made, and the report wizard adds query columns over them.
#include "AtPowerQuery.h"

#include "AtExpr.h"
#include "QuerySnapshotTable.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtTable.h"

AtColumn* FindOrCreateLocalTableColumn(AtParent& root, const CString& tableName, const CString& columnName,
                                       WORD wSqlType) {
    for (POSITION pos = root.GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pTable = dynamic_cast<AtTable*>(root.GetChildList().GetNext(pos));
        if (pTable == nullptr || pTable->GetName() != tableName) continue;
        for (POSITION col = pTable->GetChildList().GetHeadPosition(); col != nullptr;) {
            auto* pColumn = dynamic_cast<AtColumn*>(pTable->GetChildList().GetNext(col));
            if (pColumn != nullptr && pColumn->GetName() == columnName) return pColumn;
        }
        return new AtColumn(columnName, pTable, wSqlType);
    }
    // The local data file's table joins the root the first time one of its
    // columns is needed.
    auto* pTable = dynamic_cast<AtTable*>(GetQuerySnapshotFactory().CreateHotFileTable(tableName, &root));
    return pTable != nullptr ? new AtColumn(columnName, pTable, wSqlType) : nullptr;
}

AtColumn* AtPowerQuery::FindOrCreateItemColumn(const CString& tableName, const CString& columnName, WORD wSqlType) {
    return FindOrCreateLocalTableColumn(m_itemRoot, tableName, columnName, wSqlType);
}

BOOL AtPowerQuery::AddItemColumn(const CString& tableName, const CString& columnName, WORD wSqlType,
                                 CObList* pList) {
    AtColumn* pColumn = FindOrCreateItemColumn(tableName, columnName, wSqlType);
    if (pColumn == nullptr) return FALSE;
    CString name(columnName);
    MakeFriendlyName(name);
    // The item finds its column again by its address under the item root
    // when the query is generated (it is no private item).
    auto* pExpr = new AtExpr(new AtDbCol(pColumn, nullptr, name, 0, FALSE, FALSE, TRUE), nullptr, name, 0);
    pExpr->SetDataType(ColumnTypeToExprType(wSqlType));
    pExpr->Parse();
    BindExpressionToColumn(pExpr, pList, -1, FALSE);
    return TRUE;
}
