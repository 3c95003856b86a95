// The grouping analysis of expressions: for every expression a grouped
// query writes, one group specification per distinct grouping that the
// expression needs, each holding the grouping expressions and the nodes
// found at that grouping. A mix-in of the query, the query column and the
// transformation controllers; its four flags steer it.
#pragma once

#include <vector>

#include "CExprStructural.h"

class CExprAggr;

class MSqlGrpExprAnalyzer {
public:
    MSqlGrpExprAnalyzer() = default;
    virtual ~MSqlGrpExprAnalyzer() = default;

    void Reset() { m_bSplitProgramAggregates = m_bNested = m_bAtLists = m_bScalarItemsOnly = FALSE; }
    void SetSplitProgramAggregates(BOOL b) { m_bSplitProgramAggregates = b ? TRUE : FALSE; }
    void SetScalarItemsOnly(BOOL b) { m_bScalarItemsOnly = b ? TRUE : FALSE; }
    BOOL IsNested() const { return m_bNested; }
    BOOL UsesAtLists() const { return m_bAtLists; }

    // Adds the specifications of the node's uses to the list (newest first;
    // the caller deletes them); TRUE when the node is constant.
    BOOL CollectGroupSpecs(CExpr* pNode, std::vector<CSqlGroupSpec*>& list);
    BOOL CollectGroupSpecsWithAtLists(CExpr* pNode, std::vector<CSqlGroupSpec*>& list);
    BOOL CollectNestedGroupSpecs(CExprAggr* pAggregate, CExpr* pNode, std::vector<CSqlGroupSpec*>& list);

    // The specification with the greatest level (32767 for detail), the
    // first of equals; null for an empty list.
    static CSqlGroupSpec* FindDeepestSpec(const std::vector<CSqlGroupSpec*>& list);
    // Moves the detail items of the other specifications into the deepest
    // one where they can be computed there.
    static void MergeIntoDeepestSpec(std::vector<CSqlGroupSpec*>& list);
    static BOOL IsComputableAt(const CExpr* pNode, const CSqlGroupSpec& spec, std::vector<BOOL>* pMarks);
    static BOOL AllComputableAt(const CSqlGroupSpec& spec, const CSqlGroupSpec& other);
    static BOOL IsComputableAtAll(const CSqlGroupSpec& spec, const std::vector<CSqlGroupSpec*>& list);
    // The first specification whose grouping expressions are prefix
    // equivalent to spec's, with its index (-1 when none).
    static CSqlGroupSpec* FindPrefixSpec(const std::vector<CSqlGroupSpec*>& list, const CSqlGroupSpec& spec,
                                         int& rnPosition);
    // TRUE when every pair of the list is prefix equivalent; rpSpec then is
    // a new specification with copies of the longest list (null for none).
    static BOOL FindCommonGroupList(const std::vector<CSqlGroupSpec*>& list, CSqlGroupSpec*& rpSpec);
    // Deep copies of source's grouping expressions that target lacks.
    static void AddMissingGroupingExpressions(CSqlGroupSpec& target, const CSqlGroupSpec& source);

private:
    BOOL Analyze(CExpr* pNode, std::vector<CSqlGroupSpec*>& list, CExprAggr* pEnclosing, int nArgument);
    void AnalyzeAggregate(CExprAggr* pEnclosing, CExprAggr& aggregate, std::vector<CSqlGroupSpec*>& local,
                          int nArgument);
    BOOL AnalyzeOperands(CExprAggr* pEnclosing, CExpr* pNode, std::vector<CSqlGroupSpec*>& local, int nArgument);
    static void Merge(std::vector<CSqlGroupSpec*>& local, std::vector<CSqlGroupSpec*>& list);
    static CSqlGroupSpec* FindMatchingSpec(const CSqlGroupSpec& spec, const std::vector<CSqlGroupSpec*>& list);
    static BOOL IsNestedSpec(const CSqlGroupSpec& a, const CSqlGroupSpec& b);

    BOOL m_bSplitProgramAggregates = FALSE;
    BOOL m_bNested = FALSE;
    BOOL m_bAtLists = FALSE;
    BOOL m_bScalarItemsOnly = FALSE;
};
