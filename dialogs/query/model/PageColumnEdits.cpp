/*
 * Both edits over an id list skip ids the meta-query does not hold, and all three set the modified
 * flag before they look at their input, so an empty list or a null expression still sets it.
 */
#include "dialogs/query/model/PageColumnEdits.h"

#include "AtExpr.h"
#include "ListMetaQuery.h"

namespace querydlg {

void ToggleColumnMarks(ListMetaQuery& metaQuery, const std::vector<LONG>& ids) {
    metaQuery.SetModified(TRUE);
    for (LONG nId : ids) {
        if (!metaQuery.HasColumn(nId)) continue;
        if (metaQuery.IsMarked(nId))
            metaQuery.UnmarkColumn(nId);
        else
            metaQuery.MarkColumn(nId);
    }
}

ColumnChangeSet DeleteColumns(ListMetaQuery& metaQuery, const std::vector<LONG>& ids) {
    metaQuery.SetModified(TRUE);
    ColumnChangeSet changes;
    for (LONG nId : ids) {
        if (!metaQuery.HasColumn(nId)) continue;
        // Recorded before the delete, while the id still finds the column.
        changes.removed.push_back(metaQuery.GetColumn(nId));
        metaQuery.DeleteColumn(nId);
    }
    return changes;
}

ColumnChangeSet AddCalculatedColumn(ListMetaQuery& metaQuery, std::unique_ptr<AtExpr> pExpression, const CString& name) {
    metaQuery.SetModified(TRUE);
    if (!pExpression) return ColumnChangeSet();
    pExpression->UpdateKind();
    // The kind is settled while the pointer is still owned here; release then hands the expression
    // to the column.
    const Column column(pExpression.release(), name, TRUE);
    metaQuery.InsertColumn(column, ColumnIds::Null);
    return ColumnChangeSet::Added(column);
}

}  // namespace querydlg
