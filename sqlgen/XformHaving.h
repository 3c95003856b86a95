// The having pair (priority 50). A summary filter left in the WHERE clause
// of an outer select, over the result names of the grouped selects it
// reads, is split into conjuncts; each conjunct whose grouping matches one
// grouped select moves there as a HAVING condition written over that
// select's own expressions. Conjuncts that find no such select stay.
#pragma once

#include <memory>
#include <vector>

#include "CRqtTransformer.h"

class CExpr;
class CObList;
class CRqtSpecNode;
class CRqtSpecSelect;
class CSqlGroupSpec;

// One conjunct of the summary filter.
struct HavingEntry {
    HavingEntry() = default;
    ~HavingEntry();
    HavingEntry(const HavingEntry&) = delete;
    HavingEntry& operator=(const HavingEntry&) = delete;
    CExpr* pConjunct = nullptr;         // owned, over the select's own names
    CExpr* pResolved = nullptr;         // owned, down to the base tables
    CSqlGroupSpec* pSpec = nullptr;     // owned, the resolved copy's one grouping
    CRqtSpecSelect* pTarget = nullptr;  // the grouped select that takes it
};
using HavingEntries = std::vector<std::unique_ptr<HavingEntry>>;

class CRqtXCtlrHaving : public CRqtTransformationController {
public:
    CRqtXCtlrHaving() : CRqtTransformationController(50) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    static BOOL CollectGroupedSelects(CRqtSpecSelect& select, std::vector<CRqtSpecSelect*>& selects);
    // TRUE when some entry got a target.
    static BOOL SplitIntoHavingEntries(const CExpr& condition, const CObList& references,
                                       const std::vector<CRqtSpecSelect*>& selects, HavingEntries& entries);
    static void AssignTargets(HavingEntries& entries, const std::vector<CRqtSpecSelect*>& selects);
    static void MergeEntriesByTarget(HavingEntries& entries);
};

class CRqtXformerHaving : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerHaving)
public:
    CRqtXformerHaving(TransformationCandidate& candidate, WORD nPriority);
    void Transform() override;

private:
    CRqtSpecSelect* m_pSelect;
    HavingEntries m_entries;
};
