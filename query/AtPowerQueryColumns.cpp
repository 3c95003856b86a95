// Columns that the list query makes for others: an expression bound to a
// described column, and the summary columns that the report layout asks
// for when the user adds a summary of a column.
#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "ListHelpers.h"
#include "QColList.h"

namespace {

// Ranking aggregates get one column with a for-list in AddSummaryColumnsAtLevels, where others get
// one per group level.
BOOL IsRankingAggregate(const AtExprToken* pToken) {
    return pToken != nullptr &&
           (pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrRank)) || pToken->IsKindOf(RUNTIME_CLASS(AtExprAggrPercentile)));
}

// A new expression: a copy of the aggregate over a reference to the column,
// grouped by the columns of the for-list when there is one.
AtExpr* MakeAggregateOf(const AtExprToken* pAggregate, AtQCol* pColumn, const std::vector<AtQCol*>* pForList) {
    // Cloned so that the caller's token stays untouched; a failed clone gives null, which
    // putAtHead drops.
    auto* pToken = static_cast<AtExprToken*>(Clone(pAggregate, ZEL_ARCHIVE_DEEP_COPY));
    if (pToken == nullptr) return nullptr;
    auto* pExpr = new AtExpr(pToken, pColumn, pForList);
    pExpr->Parse();
    return pExpr;
}

}  // namespace

// Hands the expression to the first described column that fits, or else makes a new column for it.
// Only a new column is put into pList.
void AtPowerQuery::BindExpressionToColumn(AtExpr* pExpr, CObList* pList, int nIndex, BOOL bOffset) {
    if (pExpr == nullptr) return;
    // With bOffset the index counts from 1 while the walk counts from 0, so index 3 means position
    // 2. An nIndex of -1 accepts any position.
    const int nWanted = bOffset ? nIndex - 1 : nIndex;
    int nPosition = 0;
    AtQCol* pTaker = FindQCol(GetOwnColumns(), [&](AtQCol* c) {
        // Counted before the tests, so that columns passed over still take up a position.
        const int nHere = nPosition++;
        if (!c->IsDescribedColumn()) return false;
        // A described column of type 0 takes an expression of any type; otherwise the types must
        // agree.
        if (c->GetDataType() != 0 && c->GetDataType() != pExpr->GetDataType()) return false;
        return nIndex == -1 || nHere == nWanted;
    });
    if (pTaker != nullptr) {
        pTaker->SetExpression(pExpr, TRUE);
        return;
    }
    auto* pColumn = new AtQCol(pExpr);
    AddColumn(pColumn, nIndex, FALSE, TRUE);
    if (pList != nullptr) InsertAtIndex(*pList, nIndex, pColumn);
}

// Counts and ranks get no pattern, sums, extremes and averages take the layout's first one, and
// the rest, a null aggregate included, are shown as percentages.
CString AtPowerQuery::GetSummaryFormatPattern(IQuerySummaryLayout& layout, const AtExprToken* pAggregate) const {
    if (pAggregate == nullptr) return "0.00%";
    if (pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrCount)) || pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrRank)))
        return CString();
    if (pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrSum)) || pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrMax)) ||
        pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrMin)) || pAggregate->IsKindOf(RUNTIME_CLASS(AtExprAggrAvg)))
        return layout.GetFirstFormatPattern();
    return "0.00%";
}

void AtPowerQuery::AddSummaryColumns(IQuerySummaryLayout& layout, AtQCol* pColumn, const AtExprToken* pAggregate) {
    std::vector<AtQCol*> groups;
    GetGroupColumnsByLevel(groups);
    AddSummaryColumnsAtLevels(layout, pColumn, pAggregate, groups, TRUE);
}

// For a detail column under groups 1 to 3, a plain aggregate gives one expression per group plus
// the report total, held as report, 3, 2, 1. A ranking aggregate gives a single expression.
void AtPowerQuery::AddSummaryColumnsAtLevels(IQuerySummaryLayout& layout, AtQCol* pColumn,
                                             const AtExprToken* pAggregate, const std::vector<AtQCol*>& groupsByLevel,
                                             BOOL bReportLevel) {
    const int nPosition = GetColumnIndex(pColumn);
    if (nPosition == 0 || pAggregate == nullptr) return;
    const int nLevel = pColumn->GetLevel();
    const int nMaxLevel = GetMaxGroupLevel();
    const BOOL bRanking = IsRankingAggregate(pAggregate);

    // New expressions and their levels, newest at the head.
    std::vector<AtExpr*> expressions;
    std::vector<AtQCol*> levels;
    // Both lists grow together so that an expression and its level share an index; a null level
    // stands for the report total or a ranking without a level column.
    auto putAtHead = [&](AtExpr* pExpr, AtQCol* pLevel) {
        if (pExpr == nullptr) return;
        expressions.insert(expressions.begin(), pExpr);
        levels.insert(levels.begin(), pLevel);
    };
    if (nMaxLevel != 0) {
        std::vector<AtQCol*> forList;
        for (size_t i = 0; i < groupsByLevel.size(); ++i) {
            AtQCol* pGroup = groupsByLevel[i];
            if (pGroup == nullptr) continue;
            forList.push_back(pGroup);
            if (!bRanking) {
                // A grouped column is summarized only at levels above its own: at level 2 it gets
                // group 1 and the report total.
                if (nLevel != 0 && pGroup->GetLevel() >= nLevel) break;
                putAtHead(MakeAggregateOf(pAggregate, pColumn, nullptr), pGroup);
            } else if ((nLevel == 0 && pGroup->GetLevel() == nMaxLevel) || nLevel == pGroup->GetLevel() + 1) {
                AtQCol* pLevelColumn = nLevel > 0 && nLevel <= static_cast<int>(groupsByLevel.size())
                                           ? groupsByLevel[nLevel - 1]
                                           : nullptr;
                putAtHead(MakeAggregateOf(pAggregate, pColumn, &forList), pLevelColumn);
                break;
            }
        }
    }
    // A ranking gets here only when no group served, as for a column at level 1, and is then made
    // without a for-list.
    if (bReportLevel && (expressions.empty() || !bRanking)) putAtHead(MakeAggregateOf(pAggregate, pColumn, nullptr), nullptr);

    CObList newColumns;
    for (AtExpr* pExpr : expressions) {
        pExpr->SetName(MakeAggregateColumnName(pAggregate, pColumn));
        auto* pNew = new AtQCol(pExpr);
        pNew->SetFlags(pColumn->GetFlags());
        // A ranking column stands at the level of the column it ranks, not at that of its
        // for-list.
        if (bRanking) {
            if (nLevel != 0)
                AssociateColumn(pNew, nLevel);
            else if (nMaxLevel > 0)
                UngroupColumn(pNew, FALSE);
        }
        AddColumn(pNew, nPosition, FALSE, TRUE);
        newColumns.AddTail(pNew);
    }

    const CString pattern = GetSummaryFormatPattern(layout, pAggregate);
    // Rankings go in as ordinary columns even in a list frame, since they belong beside the values
    // they rank.
    if (layout.IsInListFrame() && !bRanking)
        layout.AddSummaryFrames(newColumns, levels, pattern);
    else
        layout.AddColumnFrames(newColumns, pattern);
}
