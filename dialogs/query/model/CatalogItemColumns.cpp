#include "CatalogItemColumns.h"

#include "AtExpr.h"
#include "AtQRef.h"
#include "ColumnMaking.h"
#include "catalog/model/AtDbCol.h"

namespace querydlg {

bool CanMakeColumnOfItem(const AtNode& item) {
    if (dynamic_cast<const AtDbCol*>(&item) != nullptr) return true;
    const auto* pExpr = dynamic_cast<const AtExpr*>(&item);
    return pExpr != nullptr && (pExpr->GetKind() == AtExpr::KindSingleValue || pExpr->GetKind() == AtExpr::KindCalculation);
}

Column CatalogItemColumn(AtExpr& item) {
    auto* pExpr = new AtExpr(new AtQCatRef(&item), nullptr, item.GetName(), 0);
    pExpr->Parse();
    return Column(pExpr, "", FALSE);
}

Column ColumnOfCatalogItem(AtNode& item, AtMeta* pLocalRoot) {
    if (!CanMakeColumnOfItem(item)) return GetNullColumn();
    // A file's column is read through the file's table, which the query
    // keeps among its local tables; the tree's node only names it.
    if (auto* pFileColumn = dynamic_cast<AtDbCol*>(&item)) return MakeColumnForValue(pFileColumn, pLocalRoot);
    return CatalogItemColumn(static_cast<AtExpr&>(item));
}

}  // namespace querydlg
