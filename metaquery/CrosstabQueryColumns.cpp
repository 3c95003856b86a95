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

BOOL SummarizesCell(const AtQCol& summary, const AtQCol* pCellItem) {
    std::vector<AtQCol*> values;
    if (summary.GetExpression() != nullptr) summary.GetExpression()->CollectReferencedValues(values);
    return std::any_of(values.begin(), values.end(),
                       [pCellItem](const AtQCol* pValue) { return pValue->GetAssociatedColumn() == pCellItem; });
}

BOOL IsCrosstabCalculation(const AtQCol& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->GetTokenCount() > 1 && pExpr->GetKind() == AtExpr::KindCalculation &&
           column.GetFlags() == 0;
}
