/*
 * Turns a select with aggregates into grouped SQL. The controller collects the grouping
 * specifications of the select's columns and records in each the expressions its level has to
 * deliver; the transformer takes over these specifications and deletes them at the end. A single
 * specification without recorded uses means that the select is grouped in place. Otherwise
 * Transform builds grouped selects by level, turns the recorded uses into their result columns and
 * lets the original select read a join of them by column name. The recorded uses thus both carry
 * the work and choose the path, so clearing or adding them changes what Transform does.
 */
#include "XformSqlGrp.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "SqlGroupAnalyzer.h"
#include "SqlTransformQuery.h"
#include "TransformerSupport.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

IMPLEMENT_DYNAMIC(CRqtXformerSqlGrp, CRqtTransformer)

namespace {

struct SqlGrpCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Frees the specifications of a candidate that is not queued; the transformer's constructor
    // swaps them out of one that is used.
    ~SqlGrpCandidate() override { DeleteGroupSpecs(specs); }
    SqlGroupSpecList specs;
};

// Wraps a grouping column as a use, so that BuildGroupSelect makes it a result column just as it
// does an aggregate.
CSqlGroupSpec::FoundItem DetailUse(CExpr* pNode) {
    return {TRUE, pNode, FALSE, nullptr};
}

}  // namespace

BOOL PrefMatchNullGroupingValues() {
    // The fallback is "1". Text without a leading number counts as off, because atoi returns 0 for
    // it.
    return std::atoi(PrefReadNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MATCH_NULL_GROUPING_VALUES, "1")) != 0;
}

// ---- the controller ----------------------------------------------------------------------------------

void CRqtXCtlrSqlGrp::AddGroupColumnUses(SqlGroupSpecList& list) {
    // Runs backwards because each use goes in at the head: for columns A, B it adds B and then A,
    // which leaves A, B ahead of the earlier uses.
    for (CSqlGroupSpec* pSpec : list)
        for (int i = pSpec->GetOperandCount() - 1; i >= 0; --i)
            if (CExpr* pColumn = pSpec->GetOperand(i)) pSpec->AddFoundAtHead(DetailUse(pColumn));
}

// Reduces specifications that are prefixes of one another to one per chain. The result borrows the
// pointers; the caller's list still owns them.
SqlGroupSpecList CRqtXCtlrSqlGrp::KeepDeepestOfChains(const SqlGroupSpecList& list) {
    SqlGroupSpecList ordered;
    for (CSqlGroupSpec* pSpec : list) {
        int nPosition = -1;
        CSqlGroupSpec* pOther = MSqlGrpExprAnalyzer::FindPrefixSpec(ordered, *pSpec, nPosition);
        if (pOther == nullptr) {
            ordered.insert(ordered.begin(), pSpec);
            continue;
        }
        const BOOL bDetail = pSpec->GetLevel() == 32767;
        // The detail level 32767 is the largest number but gives way to an ordinary level. In a
        // chain met as 1, 2, 32767, level 2 replaces 1 and then stays; met as 32767, 1, level 1
        // replaces the detail level.
        if ((pSpec->GetLevel() > pOther->GetLevel() && !bDetail) || pOther->GetLevel() == 32767)
            ordered[static_cast<size_t>(nPosition)] = pSpec;
    }
    return ordered;
}

// Makes one specification deliver the grouping columns of the kept chains. The join needs this,
// since BuildColumnJoinCondition yields no condition for a column that either select lacks.
void CRqtXCtlrSqlGrp::EnsureCoverage(SqlGroupSpecList& list) {
    SqlGroupSpecList ordered = KeepDeepestOfChains(list);
    CSqlGroupSpec* pBest = MSqlGrpExprAnalyzer::FindDeepestSpec(list);
    BOOL bAdded = FALSE;
    if (pBest != nullptr && !MSqlGrpExprAnalyzer::IsComputableAtAll(*pBest, ordered)) {
        pBest = new CSqlGroupSpec;
        // Entering the new specification in the list also gives it an owner.
        list.insert(list.begin(), pBest);
        bAdded = TRUE;
    }
    if (pBest == nullptr) return;
    for (CSqlGroupSpec* pSpec : ordered)
        for (int i = 0; i < pSpec->GetOperandCount(); ++i)
            if (CExpr* pColumn = pSpec->GetOperand(i)) pBest->AddFoundAtHead(DetailUse(pColumn));
    if (bAdded) MSqlGrpExprAnalyzer::MergeIntoDeepestSpec(list);
}

// TRUE has two forms: uses left in the list call for separate grouped selects, while one
// specification with its uses cleared calls for grouping in place. On FALSE the list can still
// hold specifications, which the caller has to free.
BOOL CRqtXCtlrSqlGrp::CollectGroupSpecs(CRqtSpecSelect& select, SqlGroupSpecList& list) {
    MSqlGrpExprAnalyzer analyzer;
    analyzer.SetSplitProgramAggregates(TRUE);
    analyzer.SetScalarItemsOnly(TRUE);
    BOOL bLocal = FALSE;
    for (int i = 0; i < ColumnCount(select); ++i) {
        CDerivedColumn* pColumn = ColumnAt(select, i);
        if (pColumn == nullptr || pColumn->GetExpression() == nullptr) continue;
        if (HasProgramOnlyAggregate(pColumn->GetExpression())) bLocal = TRUE;
        analyzer.CollectGroupSpecs(pColumn->GetExpression(), list);
    }
    // A lone group level also takes the nested form when a column holds a program-only aggregate,
    // which keeps that aggregate outside the grouped select.
    if (list.size() > 1 || (bLocal && list.size() == 1 && list.front()->IsGroupLevelSpec())) {
        MSqlGrpExprAnalyzer::MergeIntoDeepestSpec(list);
        AddGroupColumnUses(list);
        EnsureCoverage(list);
        return TRUE;
    }
    if (list.size() != 1) return FALSE;
    const WORD nLevel = list.front()->GetLevel();
    // Detail rows need no grouping, and level 0 is grouped in place only in a flat select.
    if (nLevel == 32767 || (nLevel == 0 && !select.IsFlatSelect())) return FALSE;
    list.front()->ClearFound();
    return TRUE;
}

void CRqtXCtlrSqlGrp::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    // A select that already has a GROUP BY is passed over, so it is not grouped a second time.
    if (pSelect == nullptr || pSelect->GetGroupBy() != nullptr) return;
    SqlGrpCandidate candidate(pNode, this);
    if (!CollectGroupSpecs(*pSelect, candidate.specs)) return;
    // A select made by an earlier transformer answers for the query of the
    // oldest select queued in this batch.
    ISqlTransformQuery* pQuery = TransformQueryOf(*pSelect);
    if (pQuery == nullptr && pContext != nullptr && !pContext->GetPriorityList().IsEmpty())
        if (auto* pOldest = dynamic_cast<CRqtXformerSqlGrp*>(
                static_cast<CObject*>(pContext->GetPriorityList().GetTail())))
            pQuery = TransformQueryOf(*pOldest->GetSelect());
    const BOOL bPlain =
        pQuery != nullptr && pQuery->IsSqlProcessingRestricted() && !pQuery->ReadsSqlSnapshotSource();
    const BOOL bSingle = candidate.specs.size() == 1 && candidate.specs.front()->GetFound().empty();
    // A flat select is queued in either form. Any other one qualifies only for grouping in place,
    // under a restricted query that reads no snapshot source; without a query bPlain is FALSE.
    if (pSelect->IsFlatSelect() || (bSingle && bPlain)) Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrSqlGrp::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerSqlGrp(candidate, GetPriority());
}

// ---- the transformer ----------------------------------------------------------------------------------

CRqtXformerSqlGrp::CRqtXformerSqlGrp(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    auto& found = static_cast<SqlGrpCandidate&>(candidate);
    // The swap leaves the candidate an empty list, so its destructor does not delete the
    // specifications now held here.
    m_specs.swap(found.specs);
}

CRqtXformerSqlGrp::~CRqtXformerSqlGrp() {
    DeleteGroupSpecs(m_specs);
}

// FALSE means either that nothing is left to convert or that a program-only aggregate rules
// conversion out; in the second case the list may be partly filled.
BOOL CRqtXformerSqlGrp::CollectProgramAggregates(const CRqtSpecSelect& select,
                                                 std::vector<CExprAggr*>& list) {
    for (int i = 0; i < ColumnCount(select); ++i) {
        CDerivedColumn* pColumn = ColumnAt(select, i);
        CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        if (HasProgramOnlyAggregate(pExpression)) return FALSE;
        std::vector<CExprAggr*> all;
        CollectAllAggregates(pExpression, all);
        for (CExprAggr* pAggregate : all)
            if (!pAggregate->IsDatabaseComputed()) list.push_back(pAggregate);
    }
    return !list.empty();
}

void CRqtXformerSqlGrp::SettleAggregateForm(CRqtSpecSelect& select) {
    std::vector<CExprAggr*> aggregates;
    if (!CollectProgramAggregates(select, aggregates)) return;
    BOOL bRefused = FALSE;
    // All or nothing: if the second of three aggregates refuses, all three go back to FALSE, the
    // state they were collected in. This keeps one select from mixing database and program
    // aggregates.
    for (CExprAggr* pAggregate : aggregates)
        if (!pAggregate->SetDatabaseComputed(TRUE)) {
            bRefused = TRUE;
            break;
        }
    if (bRefused)
        for (CExprAggr* pAggregate : aggregates) pAggregate->SetDatabaseComputed(FALSE);
    else if (CRqtSpecGroupBy* pGroupBy = select.GetGroupBy())
        pGroupBy->SetOutput(TRUE);
    select.SetSqlGrouped();
}

SqlGroupSpecList CRqtXformerSqlGrp::SortSpecsByLevel(const SqlGroupSpecList& list) {
    SqlGroupSpecList sorted;
    for (CSqlGroupSpec* pSpec : list) {
        // Inserts before the first higher level, so equal levels keep their order: 32767, 0, 2
        // becomes 0, 2, 32767.
        auto it = std::find_if(sorted.begin(), sorted.end(), [&](const CSqlGroupSpec* pOther) {
            return pOther->GetLevel() > pSpec->GetLevel();
        });
        sorted.insert(it, pSpec);
    }
    return sorted;
}

// Returns a position counted from 1, because Transform uses 0 for "build every level".
size_t CRqtXformerSqlGrp::CrosstabSubtotalPosition(const SqlGroupSpecList& sorted) {
    // The subtotals of a crosstab sum the cells of its detail table up per
    // row: theirs is the one grouping level that is neither the detail
    // level (the main table's values, read as they are) nor a grand total
    // (report totals, computed over the crosstab's rows). With the usual
    // grouping levels, [report totals,] subtotals, detail, that is the one
    // before the last; without a detail level it is the last.
    for (size_t p = sorted.size(); p >= 1; --p) {
        // For levels 0, 1, 32767 position 3 is passed over as detail and position 2 is returned.
        const WORD nLevel = sorted[p - 1]->GetLevel();
        if (nLevel != 0 && nLevel != 32767) return p;
    }
    // Reached when the list holds only levels 0 and 32767. The caller asks only with two or more
    // entries, so the result is at least 1.
    return sorted.size() - 1;
}

CRqtSpecSelect* CRqtXformerSqlGrp::BuildGroupSelect(CSqlGroupSpec& group, BOOL bCrosstab,
                                                    const CObList& tables) {
    CRqtSpecSelect& S = *m_pSelect;
    ISqlTransformQuery* pQuery = TransformQueryOf(S);
    CRqtSpecSelect* pGrouped = NewSelect(FALSE);
    try {
        pGrouped->SetQuery(S.GetQuery());
        CObList remaining;
        if (bCrosstab) {
            // The crosstab's snapshot table is first; the grouped select reads
            // the tables after it and groups by the first column of the second.
            POSITION pos = tables.GetHeadPosition();
            if (pos != nullptr) tables.GetNext(pos);
            // Here pSnapshot is the second table, not the first as in Transform. It goes back to
            // the head of the remaining tables below.
            CObject* pSnapshot = pos != nullptr ? tables.GetNext(pos) : nullptr;
            for (POSITION p = pos; p != nullptr;) remaining.AddTail(tables.GetNext(p));
            // The uses of the grouping columns go (they are replaced by the
            // first column below): those made for the select to deliver
            // them, and those that made it deliver them to other levels.
            std::vector<CSqlGroupSpec::FoundItem>& uses = group.GetFound();
            std::vector<const CExpr*> groupColumns;
            for (int i = 0; i < group.GetOperandCount(); ++i) groupColumns.push_back(group.GetOperand(i));
            // Uses are matched by node identity, so this must run before the operands are
            // replaced.
            uses.erase(std::remove_if(uses.begin(), uses.end(),
                                      [&](const CSqlGroupSpec::FoundItem& use) {
                                          return std::find(groupColumns.begin(), groupColumns.end(), use.pNode) !=
                                                 groupColumns.end();
                                      }),
                       uses.end());
            CExprHolder first(pQuery->MakeSqlFirstColumnReference(pSnapshot));
            group.SetOperandCount(1);
            group.SetOperand(0, first->DeepCopy());
            // At the head, this use becomes column 0 of the projection, the column Transform joins
            // the first table on.
            group.AddFoundAtHead(DetailUse(group.GetOperand(0)));
            remaining.AddHead(pSnapshot);
        }
        auto* pGroupBy = new CRqtSpecGroupBy;
        pGrouped->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
        pGroupBy->CopyColumnsFrom(group);
        if (group.HasReportScope()) pGroupBy->SetGrandTotal(TRUE);

        CRqtSpecProject* pProjection = pGrouped->GetProjection();
        for (const CSqlGroupSpec::FoundItem& use : group.GetFound()) {
            if (use.pNode == nullptr) continue;
            BOOL bReused = FALSE;
            CDerivedColumn* pColumn = pProjection->AddColumn(use.pNode, nullptr, FALSE, bReused);
            // Nothing is left to do when the column already holds this very node. An equal but
            // separate node still gets replaced: two SUM(X) nodes share one result column, and
            // both places read its name.
            if (pColumn == nullptr || (bReused && pColumn->GetExpression() == use.pNode)) continue;
            // Outside the grouped select the expression is its result name.
            ReplaceInParentsByNew(use.pNode, pColumn->GetName()->DeepCopy(), pGrouped);
        }
        if (bCrosstab) {
            pGrouped->SetSlot(CRqtSpecSelect::FROM_LIST, pQuery->BuildSqlJoinList(remaining));
        } else {
            // The select's own clauses are handed over, not copied, so Transform must leave them
            // in place until the last grouped select is built.
            pGrouped->SetSlot(CRqtSpecSelect::FROM_LIST, S.GetFromList());
            pGrouped->SetSlot(CRqtSpecSelect::DATA_FILTER, S.GetDataFilter());
            pGrouped->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, S.GetSummaryFilter());
        }
        pGrouped->SetActive(FALSE);
        // Comes last because it reads the finished columns and marks the GROUP BY set above.
        SettleAggregateForm(*pGrouped);
    } catch (...) {
        if (pGrouped->HasNoParents()) delete pGrouped;
        throw;
    }
    return pGrouped;
}

CExpr* CRqtXformerSqlGrp::BuildColumnJoinCondition(const CRqtSpecSelect& first, const CRqtSpecSelect& second,
                                                   const CExpr& column) {
    CDerivedColumn* pFirst = first.GetProjection()->FindColumnByExpression(&column);
    CDerivedColumn* pSecond = second.GetProjection()->FindColumnByExpression(&column);
    if (pFirst == nullptr || pSecond == nullptr) return nullptr;
    CExprHolder equal(MakeComparison(63, pFirst->GetName()->DeepCopy(), pSecond->GetName()->DeepCopy()));
    // In SQL two nulls do not compare as equal, so the equality alone would drop the group whose
    // key is null. With the preference on, the condition also accepts a pair in which both sides
    // are null.
    if (!PrefMatchNullGroupingValues()) return equal.Release();
    auto* pFirstNull = new CCondExprNullPred;
    CExprHolder firstNull(pFirstNull);
    pFirstNull->Init(pFirst->GetName()->DeepCopy(), FALSE);
    auto* pSecondNull = new CCondExprNullPred;
    CExprHolder secondNull(pSecondNull);
    pSecondNull->Init(pSecond->GetName()->DeepCopy(), FALSE);
    auto* pBoth = new CCondExprAnd;
    CExprHolder both(pBoth);
    pBoth->Init(firstNull.Release(), secondNull.Release());
    auto* pEither = new CCondExprOr;
    pEither->Init(equal.Release(), both.Release());
    return pEither;
}

CRqtSpecJoin* CRqtXformerSqlGrp::BuildJoinOfSelects(const std::vector<CRqtSpecSelect*>& selects) {
    auto join = std::make_unique<CRqtSpecJoin>();
    CRqtSpecJoin* pJoin = join.get();
    std::vector<CRqtSpecTableReference*> references;
    for (CRqtSpecSelect* pSelect : selects) {
        auto* pReference = new CRqtSpecTableReference;
        pJoin->AddChild(pReference);
        auto* pDerived = new CRqtSpecDerivedTable;
        pReference->SetJoin(CRqtSpecTableReference::PLAIN, pDerived, nullptr, nullptr);
        pDerived->Init(pSelect);
        references.insert(references.begin(), pReference);
    }
    // The select with the highest group level is the one the others are joined to; on a tie the
    // first reference stays.
    CRqtSpecTableReference* pChosen = nullptr;
    for (CRqtSpecTableReference* pReference : references)
        if (pChosen == nullptr ||
            pReference->GetDerivedSelect()->GetGroupLevel() > pChosen->GetDerivedSelect()->GetGroupLevel())
            pChosen = pReference;
    for (CRqtSpecTableReference* pReference : references) {
        CRqtSpecSelect* pSelect = pReference->GetDerivedSelect();
        // A level 0 select is joined without a condition, so its totals appear beside each row of
        // the others.
        if (pReference == pChosen || pSelect->GetGroupLevel() == 0) continue;
        CExpr* pCondition = nullptr;
        if (CRqtSpecGroupBy* pGroupBy = pSelect->GetGroupBy())
            for (int i = 0; i < pGroupBy->GetOperandCount(); ++i)
                if (const CExpr* pColumn = pGroupBy->GetOperand(i))
                    if (CExpr* pOne =
                            BuildColumnJoinCondition(*pChosen->GetDerivedSelect(), *pSelect, *pColumn))
                        pCondition = MakeAnd(pCondition, pOne);
        if (pCondition != nullptr) pReference->SetChild(2, pCondition);
    }
    // The references in reference-list order (the last select made first).
    CRqtHandle keeper;
    // A second parent holds the references while ClearChildren takes away the first, so none is
    // left without a parent before being added again.
    for (CRqtSpecTableReference* pReference : references) keeper.AddChild(pReference);
    pJoin->ClearChildren();
    for (CRqtSpecTableReference* pReference : references) pJoin->AddChild(pReference);
    return join.release();
}

void CRqtXformerSqlGrp::Transform() {
    CRqtSpecSelect& S = *m_pSelect;
    if (m_specs.size() == 1 && m_specs.front()->GetFound().empty()) {
        CSqlGroupSpec& G = *m_specs.front();
        // Without grouping columns no GROUP BY is made, and the aggregates run over the whole
        // input.
        if (G.GetOperandCount() > 0) {
            auto* pGroupBy = new CRqtSpecGroupBy;
            S.SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
            pGroupBy->CopyColumnsFrom(G);
        }
        SettleAggregateForm(S);
        return;
    }
    ISqlTransformQuery* pQuery = TransformQueryOf(S);
    CObList tables;
    if (pQuery != nullptr) pQuery->CollectSqlSourceTables(tables);
    const BOOL bCrosstab = pQuery != nullptr && pQuery->IsCrosstabQuery() && tables.GetCount() == 2;
    const SqlGroupSpecList sorted = SortSpecsByLevel(m_specs);
    // For sorted levels 0, 1, 32767 this is 2, and only that level gets a select. With 0 the loop
    // builds them all.
    const size_t nCrosstabGroup = bCrosstab && sorted.size() > 1 ? CrosstabSubtotalPosition(sorted) : 0;
    std::vector<CRqtSpecSelect*> selects;
    CRqtHandle keeper;
    for (size_t p = 1; p <= sorted.size(); ++p) {
        if (nCrosstabGroup != 0 && p != nCrosstabGroup) {
            sorted[p - 1]->ClearFound();
            continue;
        }
        CRqtSpecSelect* pGrouped = BuildGroupSelect(*sorted[p - 1], bCrosstab, tables);
        // The keeper holds finished selects until the join takes them, also if a later one throws.
        keeper.AddChild(pGrouped);
        selects.insert(selects.begin(), pGrouped);
    }
    if (!bCrosstab) {
        // The grouped selects now carry the filters; left here they would be applied again to
        // grouped rows. A crosstab's grouped select takes no filters, so there the outer select
        // keeps its own.
        S.SetSlot(CRqtSpecSelect::DATA_FILTER, nullptr);
        S.SetSlot(CRqtSpecSelect::SUMMARY_FILTER, nullptr);
    }
    CRqtSpecJoin* pJoin = BuildJoinOfSelects(selects);
    CRqtHandle joinKeeper;
    joinKeeper.AddChild(pJoin);
    // A crosstab has exactly one grouped select at this point. The first table is joined to it,
    // its first column against column 0 of that select.
    if (bCrosstab && !selects.empty()) {
        CObject* pSnapshot = tables.GetHead();
        auto* pReference = new CRqtSpecTableReference;
        pJoin->AddChild(pReference);
        CExprHolder first(pQuery->MakeSqlFirstColumnReference(pSnapshot));
        CDerivedColumn* pFirstColumn = selects.front()->GetProjection()->GetColumn(0);
        CExpr* pCondition = MakeComparison(63, first.Release(), pFirstColumn->GetName()->DeepCopy());
        pReference->SetJoin(CRqtSpecTableReference::PLAIN, pQuery->MakeSqlTableEntry(pSnapshot), pCondition,
                            nullptr);
    }
    // Replaced last, since BuildGroupSelect reads the old FROM list from this select.
    S.SetSlot(CRqtSpecSelect::FROM_LIST, pJoin);
}
