// The local grouping pair (priority 25). Grouping the program does itself
// on the fetched rows: a copy of the query's local grouping template,
// reduced to the columns the select uses, goes to every flat select that
// has no SQL grouping of its own and whose columns can all be computed from
// the grouping columns. Such a select is written DISTINCT (or, for a
// crosstab query, with a GROUP BY of those columns).
#pragma once

#include <vector>

#include "CRqtTransformer.h"

class CExpr;
class CRqtSpecNode;
class CRqtSpecProject;
class CRqtSpecSelect;
class CRqtSpecZelGroupBy;
class CSqlGroupSpec;

class CRqtXCtlrZelGrp : public CRqtTransformationController {
public:
    // The template is the run's, not owned; may be null.
    explicit CRqtXCtlrZelGrp(const CRqtSpecZelGroupBy* pTemplate)
        : CRqtTransformationController(25), m_pTemplate(pTemplate) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    BOOL IsLocalGroupingCandidate(const CRqtSpecSelect& select, CRqtSpecZelGroupBy& node) const;
    // TRUE when every column of the projection is computable from the
    // template's columns; the node then lists the ones used.
    BOOL BuildLocalGrouping(const CRqtSpecProject& projection, CRqtSpecZelGroupBy& node,
                            BOOL bCrosstab) const;
    static BOOL IsComputableFromGrouping(const CExpr* pExpression, const CSqlGroupSpec& grouping,
                                         std::vector<BOOL>& used);

private:
    const CRqtSpecZelGroupBy* m_pTemplate;
};

class CRqtXformerZelGroup : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerZelGroup)
public:
    // Takes over the candidate's node.
    CRqtXformerZelGroup(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerZelGroup() override;
    void Transform() override;

private:
    CRqtSpecSelect* m_pSelect;
    CRqtSpecZelGroupBy* m_pNode;  // owned until it moves into the select
};
