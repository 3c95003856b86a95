// The extended SQL grouping pair (priority 40). A select whose aggregates
// group in ways that do not extend one another (at-lists counted) keeps one
// grouping inside: it is nested once and the columns that need the other
// groupings are computed in the outer select over the inner result.
#pragma once

#include <vector>

#include "CRqtTransformer.h"
#include "CVerticalTransformer.h"

class CExpr;
class CSqlGroupSpec;

class CRqtXCtlrExtendedSqlGrp : public CRqtTransformationController {
public:
    CRqtXCtlrExtendedSqlGrp() : CRqtTransformationController(40) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // TRUE when more than one grouping remains after merging the ones that
    // extend one another.
    static BOOL CollectLevelSpecs(CRqtSpecSelect& select, std::vector<CSqlGroupSpec*>& list);
    static void MergeCompatibleSpecs(std::vector<CSqlGroupSpec*>& collected,
                                     std::vector<CSqlGroupSpec*>& list);
};

class CRqtXformerExtendedSqlGrp : public CVerticalTransformer {
    DECLARE_DYNAMIC(CRqtXformerExtendedSqlGrp)
public:
    CRqtXformerExtendedSqlGrp(TransformationCandidate& candidate, WORD nPriority);
    ~CRqtXformerExtendedSqlGrp() override;
    void Transform() override;

private:
    void SeparateSharedAggregates(CSqlGroupSpec& kept, CRqtSpecProject& inner, size_t nFrom);
    void LiftLaterSpecColumns(size_t nFrom, CRqtSpecProject& inner, CRqtSpecProject& outer);

    CRqtSpecSelect* m_pSelect;
    std::vector<CSqlGroupSpec*> m_specs;  // owned
};
