// Aggregate SQL nodes. An aggregate names its argument (operand 0), the
// for-list of columns it groups by (1; absent: the whole result), the
// at-list of columns whose combinations contribute one value each (2), the
// ordering of a running aggregate (3) and, for n-tile and the moving
// aggregates, the interval n (4). It writes the database form (SUM(x),
// SUM(DISTINCT x), COUNT(*)) when the database computes it, else the
// program's notation (XSUM(x at a,x for a), RSUM(x for a)), which the
// database layer computes.
//
// The splits and the level analysis (CExprAggrSplits.cpp) rewrite an
// aggregate into inner and outer aggregates; the running order is
// CExprROrdering.h.
#pragma once

#include "CExprROrdering.h"
#include "CExprStructural.h"

class CRqtSpecOrderBy;
class CRqtSpecSelect;
class CRqtSpecTable;

class CExprAggr : public CExpr {
    DECLARE_DYNAMIC(CExprAggr)
public:
    enum Operand { EXPRESSION = 0, FOR_LIST = 1, AT_LIST = 2, ORDERING = 3, INTERVAL = 4 };
    // The split modes of SplitForInnerSelect.
    enum SplitMode : WORD { SPLIT_SUMMARY_FILTER = 7, SPLIT_NESTED = 9, SPLIT_CLIENT_SERVER = 28 };

    CExprAggr() = default;

    const CString& GetName() const { return m_name; }
    CExpr* GetExpression() const { return GetOperand(EXPRESSION); }
    void SetExpression(CExpr* pNode) { SetOperand(EXPRESSION, pNode); }
    CExpr* GetForList() const { return GetOperand(FOR_LIST); }
    CExpr* GetAtList() const { return GetOperand(AT_LIST); }
    CExprROrderedBy* GetOrdering() const;
    BOOL IsDistinct() const { return m_bDistinct; }
    void SetDistinct(BOOL b) { m_bDistinct = b ? TRUE : FALSE; }
    BOOL GetPrefilter() const { return m_bPrefilter; }
    void SetPrefilter(BOOL b) { m_bPrefilter = b ? TRUE : FALSE; }
    void SetOwnPrefilterFlag(BOOL bFlag) override { SetPrefilter(bFlag); }
    BOOL IsDatabaseComputed() const { return m_bDatabase; }
    // TRUE with a non-empty at-list and not distinct: the database form is
    // taken only when the at-list is the distinct form (and the node then
    // becomes distinct). Answers the resulting flag.
    BOOL SetDatabaseComputed(BOOL bFlag);
    // Distinct, or the at-list is the for-list plus the expression.
    BOOL IsDistinctForm() const;
    // A distinct aggregate, a standard deviation or a variance: over groups
    // it cannot be derived from the groups' own values, so it is computed
    // from the rows below them and never split into an inner aggregate per
    // group and an outer one over those.
    BOOL NeedsRowsBelowGroups() const;
    BOOL HasExplicitForList() const { return !HasStarForList(); }
    BOOL NeedsForListResolution() const;
    // A for-list, at-list, ordering key or the expression holds an aggregate.
    BOOL HasNestedAggregate() const;
    // Not database-computed, and a list item is not a plain column node.
    BOOL HasComputedGroupingItem() const;
    BOOL HasOnlyNestedAggregates() const;

    // ---- CExpr ----
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override;
    BOOL BuildRewrittenCopy(CExpr*& rpCopy) const override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    BOOL IsPlainAggregate() const override { return !m_bPrefilter; }
    BOOL ContainsAggregate() const override { return IsWithinGroupAggregate(); }
    int GetSqlDataType() const override { return 2; }

    // ---- the aggregate operations ----
    virtual void SetForList(CExpr* pList) { SetOperand(FOR_LIST, pList); }
    virtual void SetAtList(CExpr* pList) { SetOperand(AT_LIST, pList); }
    virtual BOOL IsRunning() const { return FALSE; }
    virtual BOOL HasStarForList() const;
    virtual BOOL IsImplicitRunning() const { return FALSE; }
    // Resolves a star for-list with the group columns (see the .cpp); the
    // percentage answers its rewrite. Answers the node that stands in this
    // one's place (this node, or a new one the caller puts there).
    virtual CExpr* ResolveForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn, BOOL bKindZeroUses,
                                  int nLevelLimit);
    virtual BOOL IsWithinGroupAggregate() const { return FALSE; }
    virtual void SetRunning(BOOL bFlag) { (void)bFlag; }
    // Rank and percentile merge the order they need into the ordering.
    virtual BOOL MergeRequiredOrdering(CExprROrderedBy& ordering) const;
    virtual BOOL MustComputeInProgram() = 0;
    virtual BOOL NeedsCompleteGroup() const { return FALSE; }
    virtual BOOL ConflictsWithOrderBy(CRqtSpecOrderBy& orderBy) const;
    // The node that replaces this one when it reads its values from the
    // inner select (this node, or a new one).
    virtual CExpr* SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode);
    // The node that replaces this one as an outer aggregate over inner ones
    // grouped by the list; null when it cannot be split.
    virtual CExpr* SplitByList(const CExpr& list);
    // Derives the at-list from the grouping levels the expression reads.
    void AnalyzeLevels(int nLevelLimit);
    // The base for-list resolution: the star list takes the group columns;
    // a within-group aggregate then drops the innermost one.
    void ResolveStarForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn);

    // A new list: copies of the for-list items up to and with the first one
    // equivalent to the expression, else followed by a copy of it.
    static CExprColList* BuildDistinctAtList(const CExpr* pExpression, const CExpr* pForList);

protected:
    // The common part of every Init.
    void InitAggregate(const char* lpszName, CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bDistinct,
                       BOOL bPrefilter, CExpr* pOrdering, int nOperands, CExpr* pInterval);
    // " at " list and " for " list of the program notation.
    void WriteLists(CString& text) const;
    // The explicit ordering after the closing parenthesis (running forms).
    virtual void WriteOrdering(CString& text) const { (void)text; }
    // SplitForInnerSelect of min, max, sum, standard deviation, variance.
    CExpr* SplitSameKind(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode);
    CExpr* SplitByListSameKind(const CExpr& list);
    // A new node of this class (an empty one of the runtime class).
    CExprAggr* NewOfSameClass() const;

    BOOL m_bDatabase = FALSE;

private:
    CString m_name;
    BOOL m_bDistinct = FALSE;
    BOOL m_bPrefilter = FALSE;
    BOOL m_bOrderingWasEmpty = TRUE;
};

// The aggregates that have a running form.
class CExprAggrWithR : public CExprAggr {
    DECLARE_DYNAMIC(CExprAggrWithR)
public:
    CExprAggrWithR() = default;

    BOOL IsRunning() const override { return m_bRunning; }
    BOOL IsImplicitRunning() const override { return !m_bDatabase && m_bRunning && m_bImplicitRunning; }
    BOOL IsExplicitRunning() const { return m_bRunning && !m_bImplicitRunning; }
    BOOL IsWithinGroupAggregate() const override { return IsExplicitRunning(); }
    // Running and implicit-running both become the flag, unless the node is
    // an explicit running aggregate.
    void SetRunning(BOOL bFlag) override;
    BOOL MustComputeInProgram() override;
    BOOL ConflictsWithOrderBy(CRqtSpecOrderBy& orderBy) const override;
    BOOL HasExplicitOrdering() const;
    BOOL IsUnorderedExplicitRunning() const;
    void SetSortNode(CRqtSpecNode* pNode) { m_sortNode.SetNode(pNode); }
    CRqtSpecNode* GetSortNode() const { return m_sortNode.GetNode(); }
    void SetOrderingApplied() { m_bOrderingApplied = TRUE; }
    BOOL IsOrderingApplied() const { return m_bOrderingApplied; }
    void SetOrderingFromSortBy(BOOL b) { m_bOrderingFromSortBy = b ? TRUE : FALSE; }
    BOOL IsOrderingFromSortBy() const { return m_bOrderingFromSortBy; }
    void ClearImplicitRunning() { m_bImplicitRunning = FALSE; }

    void Serialize(MFCArchive& ar) override;
    // Fails for an implicit running aggregate.
    BOOL BuildRewrittenCopy(CExpr*& rpCopy) const override;

protected:
    void InitRunning(BOOL bRunning, BOOL bImplicitRunning) {
        m_bRunning = bRunning ? TRUE : FALSE;
        m_bImplicitRunning = (bRunning && bImplicitRunning) ? TRUE : FALSE;
    }
    void WriteOrdering(CString& text) const override;

private:
    BOOL m_bRunning = FALSE;
    BOOL m_bImplicitRunning = FALSE;
    BOOL m_bOrderingApplied = FALSE;
    PtrRqtNode m_sortNode;  // not stored
    BOOL m_bOrderingFromSortBy = FALSE;
};

// n-tile and the moving aggregates: always the program's notation, with
// the interval after the argument.
class CExprAggrWithInterval : public CExprAggrWithR {
    DECLARE_DYNAMIC(CExprAggrWithInterval)
public:
    CExprAggrWithInterval() = default;
    CExpr* GetInterval() const { return GetOperand(INTERVAL); }
    void GenerateSql(CString& text) override;
    BOOL IsWithinGroupAggregate() const override { return TRUE; }
    BOOL MustComputeInProgram() override { return TRUE; }
    CExpr* SplitForInnerSelect(CRqtSpecSelect&, CRqtSpecTable*, WORD) override { return this; }
    CExpr* SplitByList(const CExpr&) override { return nullptr; }
    BOOL IsEquivalent(const CExpr* pOther) const override;

protected:
    void InitInterval(const char* lpszName, CExpr* pExpression, CExpr* pInterval, CExpr* pForList, CExpr* pAtList,
                      BOOL bDistinct, BOOL bPrefilter, BOOL bRunning);
};

// ---- the running-form aggregates ----
#define ZEL_DECLARE_RUNNING_AGGREGATE(class_name, kind)                                                    \
    class class_name : public CExprAggrWithR {                                                             \
        DECLARE_SERIAL(class_name)                                                                         \
    public:                                                                                                \
        class_name() { SetKind(kind); }                                                                    \
        void Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bRunning, BOOL bDistinct,      \
                  BOOL bPrefilter, CExpr* pOrdering, BOOL bImplicitRunning);                               \
        CExpr* SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) override;   \
        CExpr* SplitByList(const CExpr& list) override;                                                    \
    };

ZEL_DECLARE_RUNNING_AGGREGATE(CExprAggrMin, 54)
ZEL_DECLARE_RUNNING_AGGREGATE(CExprAggrMax, 55)
ZEL_DECLARE_RUNNING_AGGREGATE(CExprAggrSum, 56)
ZEL_DECLARE_RUNNING_AGGREGATE(CExprAggrAvg, 57)
ZEL_DECLARE_RUNNING_AGGREGATE(CExprAggrCount, 58)
#undef ZEL_DECLARE_RUNNING_AGGREGATE

// The difference to the previous row: always running, always the program's.
class CExprAggrDiff : public CExprAggrWithR {
    DECLARE_SERIAL(CExprAggrDiff)
public:
    CExprAggrDiff() { SetKind(114); }
    void Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bDistinct, BOOL bPrefilter);
    BOOL IsWithinGroupAggregate() const override { return TRUE; }
    BOOL MustComputeInProgram() override { return TRUE; }
    CExpr* SplitForInnerSelect(CRqtSpecSelect&, CRqtSpecTable*, WORD) override { return this; }
    CExpr* SplitByList(const CExpr&) override { return nullptr; }
};

// ---- the aggregates without a running form ----
#define ZEL_DECLARE_PLAIN_AGGREGATE(class_name, kind, within, complete, program, overrides)               \
    class class_name : public CExprAggr {                                                                  \
        DECLARE_SERIAL(class_name)                                                                         \
    public:                                                                                                \
        class_name() { SetKind(kind); }                                                                    \
        void Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bDistinct, BOOL bPrefilter);   \
        BOOL IsWithinGroupAggregate() const override { return within; }                                    \
        BOOL NeedsCompleteGroup() const override { return complete; }                                      \
        BOOL MustComputeInProgram() override { return program; }                                           \
        overrides                                                                                          \
    };

#define ZEL_PROGRAM_ONLY_SPLITS                                                                   \
    CExpr* SplitForInnerSelect(CRqtSpecSelect&, CRqtSpecTable*, WORD) override { return this; } \
    CExpr* SplitByList(const CExpr&) override { return nullptr; }
#define ZEL_RANK_ORDERING BOOL MergeRequiredOrdering(CExprROrderedBy& ordering) const override;
// A deviation splits for an inner select that is not grouped (it reads the
// rows' values there); it has no split by a finer list.
#define ZEL_DEVIATION_SPLITS                                                                      \
    CExpr* SplitForInnerSelect(CRqtSpecSelect& select, CRqtSpecTable* pMapper, WORD nMode) override { \
        return SplitSameKind(select, pMapper, nMode);                                             \
    }                                                                                             \
    CExpr* SplitByList(const CExpr&) override { return nullptr; }

ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrPerc, 59, TRUE, TRUE, TRUE, ZEL_PROGRAM_ONLY_SPLITS ZEL_RANK_ORDERING)
ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrRank, 60, TRUE, TRUE, TRUE, ZEL_PROGRAM_ONLY_SPLITS ZEL_RANK_ORDERING)
ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrStdDev, 99, FALSE, FALSE, FALSE, ZEL_DEVIATION_SPLITS)
ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrTertile, 109, TRUE, TRUE, TRUE, ZEL_PROGRAM_ONLY_SPLITS)
ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrVariance, 113, FALSE, FALSE, FALSE, ZEL_DEVIATION_SPLITS)
// The share of the current group in its enclosing group; rewritten into a
// division of two sums by its for-list resolution.
ZEL_DECLARE_PLAIN_AGGREGATE(CExprAggrPercentage, 97, TRUE, TRUE, TRUE,
                            ZEL_PROGRAM_ONLY_SPLITS BOOL HasStarForList() const override { return TRUE; }
                            CExpr* ResolveForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn,
                                                  BOOL bKindZeroUses, int nLevelLimit) override;)
#undef ZEL_DECLARE_PLAIN_AGGREGATE
#undef ZEL_PROGRAM_ONLY_SPLITS
#undef ZEL_DEVIATION_SPLITS
#undef ZEL_RANK_ORDERING

#define ZEL_DECLARE_INTERVAL_AGGREGATE(class_name, kind, complete)                                    \
    class class_name : public CExprAggrWithInterval {                                                 \
        DECLARE_SERIAL(class_name)                                                                    \
    public:                                                                                           \
        class_name() { SetKind(kind); }                                                               \
        void Init(CExpr* pExpression, CExpr* pInterval, CExpr* pForList, CExpr* pAtList, BOOL bDistinct, \
                  BOOL bPrefilter);                                                                   \
        BOOL NeedsCompleteGroup() const override { return complete; }                                 \
    };

ZEL_DECLARE_INTERVAL_AGGREGATE(CExprAggrNTile, 110, TRUE)
ZEL_DECLARE_INTERVAL_AGGREGATE(CExprAggrMovSum, 111, FALSE)
ZEL_DECLARE_INTERVAL_AGGREGATE(CExprAggrMovAvg, 112, FALSE)
#undef ZEL_DECLARE_INTERVAL_AGGREGATE

// ---- searches and passes over the aggregates of a tree ----
using AggregateTest = BOOL (*)(CExprAggr&);
// Depth first, node before operands: the first aggregate that passes the
// test (any aggregate without one); an aggregate that fails it is searched
// inside too.
BOOL FindAggregate(const CExpr* pNode, CExprAggr** ppFound, AggregateTest test);
// Adds to the list node the outermost aggregates that pass the test and
// that it does not hold yet (an aggregate is not searched inside); TRUE
// when one was added.
BOOL CollectAggregates(const CExpr* pNode, CRqtSpecComposite& list, AggregateTest test);
BOOL HasAggregate(const CExpr* pNode);
BOOL HasStarForListAggregate(const CExpr* pNode);
BOOL HasPercentageAggregate(const CExpr* pNode);
BOOL HasImplicitRunningAggregate(const CExpr* pNode);
CExprAggr* FindRunningAggregate(const CExpr* pNode);
CExprAggr* FindNonDatabaseAggregate(const CExpr* pNode);
BOOL HasProgramOnlyAggregate(const CExpr* pNode);
BOOL HasCompleteGroupAggregate(const CExpr* pNode);
BOOL HasNestedAggregateInside(const CExpr* pNode);
BOOL HasPlainAggregate(const CExpr* pNode);
CExprAggr* FindAggregateWithComputedGrouping(const CExpr* pNode);
BOOL CollectNestingAggregates(const CExpr* pNode, CRqtSpecComposite& list, BOOL bOnlyNested);
// TRUE when the node or one below it answers IsPlainAggregate.
BOOL ContainsPlainAggregate(const CExpr* pNode);
// Every aggregate reached gets SetRunning(on and (all or plain)); the
// operands of aggregates are not visited.
void MarkImplicitRunning(CExpr* pNode, BOOL bOn, BOOL bAll);

// The result of the level analysis of an expression.
struct GroupLevelAnalysis {
    int nLevel = 0;                  // the deepest group level (0 to 255)
    BOOL bAssociated = FALSE;        // it belongs to an associated column
    ISqlQueryColumn* pColumn = nullptr;  // the column of that level
    BOOL bDetail = FALSE;            // the expression also reads detail values
};
// The deepest group level of the query columns that the expression reads,
// starting from the analysis's level (the out values change only when a
// deeper level is found).
void FindDeepestGroupLevel(const CExpr* pNode, GroupLevelAnalysis& analysis);
// The for-list resolution pass over every aggregate of the tree; answers
// the (possibly new) root, the old one then being the caller's to delete.
CExpr* ResolveForLists(CExpr* pNode, int nArgument);
