/*
 * Answers questions about a crosstab query's own columns by scanning its column list and reading
 * flags, associated columns and expressions. Nothing is stored between calls, and the pointers
 * returned still belong to the query.
 */
#include "CrosstabQueryColumns.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ColumnMap.h"

AtQCol* FindColumnWithObjectId(AtQuery& query, const ObjectID& id) {
    for (AtQCol* q : QueryColumnsOf(query.GetColumnList()))
        if (q->GetObjectID() == id) return q;
    return nullptr;
}

std::vector<AtQCol*> CrosstabSummaryColumns(AtQuery& crosstab) {
    std::vector<AtQCol*> summaries;
    for (AtQCol* q : QueryColumnsOf(crosstab.GetColumnList()))
        if (q->IsAggregate() && q->IsSummary() && q->GetFlags() != 0) summaries.push_back(q);
    return summaries;
}

// A summary without an expression leaves the list empty and so matches no cell. The match compares
// pointers, so pCellItem has to be the very query column the values are associated with.
BOOL SummarizesCell(const AtQCol& summary, const AtQCol* pCellItem) {
    std::vector<AtQCol*> values;
    if (summary.GetExpression() != nullptr) summary.GetExpression()->CollectReferencedValues(values);
    return std::any_of(values.begin(), values.end(),
                       [pCellItem](const AtQCol* pValue) { return pValue->GetAssociatedColumn() == pCellItem; });
}

std::vector<int> PivotSubtotalLevels(AtQuery& crosstab, const AtQCol* pCellItem) {
    std::vector<int> levels;
    for (AtQCol* q : QueryColumnsOf(crosstab.GetColumnList())) {
        if ((q->GetFlags() & QCOL_XTAB_CELL) == 0 || q->GetAssociatedColumn() != pCellItem) continue;
        // The headings of a subtotal's combination: none for the whole
        // edge, else the column edge's items down to the subtotal's level.
        CObList keys;
        // The last key is the innermost heading: keys at levels 1 and 2 give 2. Several pivot
        // columns can share a level, one per heading value, so each level is added once.
        q->GetKeyColumns(keys);
        const int nLevel = keys.IsEmpty() ? 0 : static_cast<const AtQCol*>(keys.GetTail())->GetLevel();
        if (std::find(levels.begin(), levels.end(), nLevel) == levels.end()) levels.push_back(nLevel);
    }
    return levels;
}

// The token count keeps out an expression that is a single token, such as a plain reference to
// another column.
BOOL IsCrosstabCalculation(const AtQCol& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->GetTokenCount() > 1 && pExpr->GetKind() == AtExpr::KindCalculation &&
           column.GetFlags() == 0;
}
