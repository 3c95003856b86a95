// The client/server aggregate pair (priority 28). An innermost select that
// reads only database tables and sits as a derived table inside an outer
// select, beside a sub-select that groups more finely, has its database
// aggregates moved out: each is split so that it reads the finer
// sub-select's results (the outer level then computes it over them), plain
// columns are projected by that sub-select, and the inner select's FROM
// entry leaves the outer select.
#pragma once

#include "CRqtSpecNode.h"
#include "CRqtTransformer.h"

class CExpr;
class CRqtSpecSelect;
class CRqtSpecTableReference;

class CRqtXCtlrClientServerAggr : public CRqtTransformationController {
public:
    CRqtXCtlrClientServerAggr() : CRqtTransformationController(28) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;
    // Clears the flag word.
    void Reset() override { SetFlags(0); }

    // The outer select, the first and last selects of the covering chain,
    // and the columns to move; FALSE when the select does not qualify.
    static BOOL FindMovableColumns(CRqtSpecSelect& select, CompositePtrRqt& columns, CRqtSpecSelect*& rpOuter,
                                   CRqtSpecSelect*& rpFirst, CRqtSpecSelect*& rpLast);
};

class CRqtXformerClientServerAggr : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerClientServerAggr)
public:
    // Takes over the candidate's column holder.
    CRqtXformerClientServerAggr(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerClientServerAggr() override;
    void Transform() override;

private:
    CExpr* RewriteForOuter(CExpr* pNode, CRqtSpecSelect& first, CRqtSpecSelect& last);
    // The inner select's entry, joined to the finer select by a condition,
    // is read by nothing but that condition and the join keeps the rows.
    BOOL IsUnreadJoinedLevel(const CRqtSpecTableReference& entry, const CRqtSpecSelect& finer) const;

    CRqtSpecSelect* m_pInner;
    CompositePtrRqt* m_pColumns;  // owned
    CRqtSpecSelect* m_pFirst;
    CRqtSpecSelect* m_pOuter;
    CRqtSpecSelect* m_pLast;
};
