// The SQL grouping pair (priority 10). Aggregates in the program's notation
// name their own grouping; this pair makes the database do that work:
//   - when every aggregate of a select groups by the same columns, the
//     select gets a GROUP BY of them and its aggregates take the database
//     form (all of them or none);
//   - when aggregates of several grouping levels meet in one select, one
//     grouped select is built per level, each becomes a derived table, and
//     the select joins them on their common grouping columns (a grand total
//     without a condition).
#pragma once

#include <vector>

#include "CRqtSpecNode.h"
#include "CRqtTransformer.h"

class CExpr;
class CExprAggr;
class CRqtSpecJoin;
class CRqtSpecSelect;
class CRqtSpecTableReference;
class CSqlGroupSpec;

using SqlGroupSpecList = std::vector<CSqlGroupSpec*>;

class CRqtXCtlrSqlGrp : public CRqtTransformationController {
public:
    CRqtXCtlrSqlGrp() : CRqtTransformationController(10) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // TRUE when SQL grouping applies; fills the list (owned by the caller).
    static BOOL CollectGroupSpecs(CRqtSpecSelect& select, SqlGroupSpecList& list);
    static void AddGroupColumnUses(SqlGroupSpecList& list);
    static SqlGroupSpecList KeepDeepestOfChains(const SqlGroupSpecList& list);
    static void EnsureCoverage(SqlGroupSpecList& list);
};

class CRqtXformerSqlGrp : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerSqlGrp)
public:
    // Takes over the candidate's specifications.
    CRqtXformerSqlGrp(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerSqlGrp() override;
    void Transform() override;
    CRqtSpecSelect* GetSelect() const { return m_pSelect; }

    // The aggregates take the database form when all can (the GROUP BY is
    // then written); the select is marked SQL-grouped.
    static void SettleAggregateForm(CRqtSpecSelect& select);
    static BOOL CollectProgramAggregates(const CRqtSpecSelect& select, std::vector<CExprAggr*>& list);
    static SqlGroupSpecList SortSpecsByLevel(const SqlGroupSpecList& list);
    // The 1-based position, in the specifications sorted by level, of the
    // one grouped select a crosstab's statement gets: its subtotals.
    static size_t CrosstabSubtotalPosition(const SqlGroupSpecList& sorted);
    static CRqtSpecJoin* BuildJoinOfSelects(const std::vector<CRqtSpecSelect*>& selects);
    static CExpr* BuildColumnJoinCondition(const CRqtSpecSelect& first, const CRqtSpecSelect& second,
                                           const CExpr& column);

private:
    CRqtSpecSelect* BuildGroupSelect(CSqlGroupSpec& group, BOOL bCrosstab, const CObList& tables);

    CRqtSpecSelect* m_pSelect;
    SqlGroupSpecList m_specs;  // owned
};

// Preference: the join condition of a grouping column also matches two
// null values (on unless switched off).
BOOL PrefMatchNullGroupingValues();
