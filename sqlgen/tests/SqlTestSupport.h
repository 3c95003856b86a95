// Small builders for the SQL node tests: column, literal and comparison
// nodes, the text a node writes, a query column that stands in for the
// query model's, and a generation run installed for a test's lifetime.
#pragma once

#include <string>

#include "CCondExpr.h"
#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CollLists.h"
#include "SqlGenerationRun.h"

namespace sqltest {

inline CExprDbCol* Col(const char* lpszText) {
    auto* p = new CExprDbCol;
    p->InitText(lpszText);
    return p;
}

inline CExprNumLiteral* Num(const char* lpszValue) {
    auto* p = new CExprNumLiteral;
    p->SetNumValue(lpszValue);
    return p;
}

inline CExprCharLiteral* Chars(const char* lpszValue) {
    auto* p = new CExprCharLiteral;
    p->SetCharValue(lpszValue);
    return p;
}

inline CExprParenthesis* Paren(CExpr* pInner) {
    auto* p = new CExprParenthesis;
    p->Init(pInner);
    return p;
}

inline std::string Text(CRqtSpecNode& node) {
    CString text;
    node.GenerateSql(text);
    return std::string(text);
}

// A query column: an identifier, the cached node it answers (not owned),
// whether copies of a given object copy it, and its grouping as the level
// analysis reads it (the group columns of its query are named columns
// "g1", "g2" ... by level).
class FakeQueryColumn : public CObject, public ISqlQueryColumn {
public:
    explicit FakeQueryColumn(int nId, CExpr* pNode = nullptr) : m_nId(nId), m_pNode(pNode) {}
    CExpr* GetCachedSqlExpression() override { return m_pNode; }
    BOOL HasSameIdentifier(const ISqlQueryColumn& other) const override {
        const auto* pOther = dynamic_cast<const FakeQueryColumn*>(&other);
        return pOther != nullptr && pOther->m_nId == m_nId;
    }
    BOOL IsCopiedWith(const CObject* pSource) const override { return pSource == this; }
    void SetNode(CExpr* pNode) { m_pNode = pNode; }

    int GetSqlGroupLevel() const override { return nLevel; }
    BYTE GetSqlFlags() const override { return 0; }
    int GetSqlGroupingKind() const override { return nGroupingKind; }
    int GetSqlEffectiveLevelMode() const override { return nLevelMode; }
    BOOL IsSqlSummary() const override { return bSummary; }
    BOOL HasSqlKindZeroUses() const override { return FALSE; }
    BOOL SqlHoldsAggregate() const override { return bHoldsAggregate; }
    const void* GetSqlQueryIdentity() const override { return this; }
    void BuildSqlGroupExpressions(int nLevels, CObList& list) override {
        for (int i = 1; i <= nLevels; ++i) list.AddTail(GroupColumn(i));
    }
    void CollectSqlGroupExpressions(CObList& list, int) override { BuildSqlGroupExpressions(nLevel, list); }
    static CExprDbCol* GroupColumn(int nLevel) {
        CString name;
        name.Format("g%d", nLevel);
        return Col(name);
    }

    int nLevel = 0;
    int nGroupingKind = 0;
    int nLevelMode = 0;
    BOOL bSummary = TRUE;
    BOOL bHoldsAggregate = FALSE;

private:
    int m_nId;
    CExpr* m_pNode;
};

// A generation run installed for the lifetime of the object.
class TestRun {
public:
    TestRun() : m_scope(m_run) {}
    SqlGenerationRun& Get() { return m_run; }
    SqlGenerationRun* operator->() { return &m_run; }

private:
    SqlGenerationRun m_run;
    SqlGenerationScope m_scope;
};

}  // namespace sqltest
