// The ordering keys of a list or grouped query: the columns the user sorted
// (each with its sort position and direction) and the grouping levels of the
// report, whose rows must come grouped, merged into one ordering from which
// the keys that cannot change the order are removed.
//
// A key orders by the name of the select-list column it stands for; it
// remembers that column's expression and the deepest grouping specification
// of it. Archives (and so copies) see the keys as plain sort keys.
#pragma once

#include <vector>

#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"

class CSqlGroupSpec;

class CSortSpecX : public CRqtSpecSortSpec {
public:
    CSortSpecX() = default;
    ~CSortSpecX() override;

    // A key over the column's name, with the column's expression (not
    // owned) and its grouping specification (owned; may be null).
    void Init(const char* lpszName, CExpr* pColumnExpression, CSqlGroupSpec* pGroupSpec, int nDirection);
    virtual WORD GetLevel() const = 0;

    CExpr* GetColumnExpression() const { return m_pColumnExpression; }
    // The grouping expressions of the specification, or null.
    const CSqlGroupSpec* GetGroupColumns() const { return m_pGroupSpec; }
    // The specification's level, or 0x7FFF without one.
    WORD GetGroupSpecLevel() const;
    void SetLevel(WORD nLevel) { m_nLevel = nLevel; }
    WORD GetSetLevel() const { return m_nLevel; }
    BOOL HasExplicitLevel() const { return m_nLevel != 0x7FFF; }

private:
    CExpr* m_pColumnExpression = nullptr;  // not owned
    CSqlGroupSpec* m_pGroupSpec = nullptr;  // owned
    WORD m_nLevel = 0x7FFF;
};

// A key from a sorted query column: its level when set, else its
// specification's.
class CSBySortSpec : public CSortSpecX {
public:
    WORD GetLevel() const override;
};

// A key from a grouping level.
class CGBySortSpec : public CSortSpecX {
public:
    WORD GetLevel() const override { return GetSetLevel(); }
};

// What the keys are built from: the query's report columns that sort, and
// its grouped column of each level, each by its position in the report
// columns (which is the position of its select-list column).
struct SqlOrderingColumn {
    int nReportIndex = -1;  // -1: the column gives no key
    int nSortPosition = 0;  // 1-based, 0 not sorted
    int nSortOrder = 0;     // 1 ascending, 2 descending, 0 none
    int nLevel = 0;         // the column's group level
};
struct SqlOrderingInput {
    int nMaxSortPosition = 0;
    std::vector<SqlOrderingColumn> sorted;  // in column-list order
    std::vector<SqlOrderingColumn> groups;  // index level - 1
};

// The merged keys (owned by the caller, in order) and deep copies of the
// group-by keys' column expressions in group-key order (appended to
// groupExpressions).
void BuildOrderingKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList,
                       std::vector<CSortSpecX*>& keys, CExprColList& groupExpressions);

// The building blocks, for the tests.
void BuildSortByKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList, std::vector<CSortSpecX*>& keys);
void BuildGroupByKeys(const SqlOrderingInput& input, const CRqtSpecProject& selectList,
                      std::vector<CSortSpecX*>& keys);
void MergeOrderingKeys(std::vector<CSortSpecX*>& sortKeys, std::vector<CSortSpecX*>& groupKeys,
                       std::vector<CSortSpecX*>& merged);
BOOL SortKeyGoesFirst(const CSortSpecX& key, const std::vector<CSortSpecX*>& groupKeys, size_t nNext);
void RemoveRedundantKeys(std::vector<CSortSpecX*>& keys);
BOOL IsRedundantKey(const CSortSpecX& key, const std::vector<CSortSpecX*>& keys, size_t n);
// The deepest grouping specification of the expression (owned by the
// caller); null when the analysis fails or two specifications disagree.
CSqlGroupSpec* PickDeepestGroupSpec(CExpr* pExpression, BOOL& rbFailed);
// The earlier's grouping expressions are a prefix of the later's.
BOOL AreGroupSpecsCompatible(const CSqlGroupSpec& earlier, const CSqlGroupSpec& later);
