// Fixtures of the meta-query tests: expressions over local-data items,
// aggregates and calculations over meta-query columns, and a test base
// with a meta-query session of its own (column ids count from 0).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "Column.h"
#include "ExprTokenIds.h"
#include "MetaQuerySession.h"
#include "ZelAppContext.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/model/AtDbCol.h"

namespace mqtest {

// Local-data column type codes: 4 a number, 1 a character, 12 a date.
constexpr WORD kNumber = 4;
constexpr WORD kText = 1;
constexpr WORD kDate = 12;

// One reference to a new local-data item, named like it, parsed.
inline AtExpr* ItemExpr(const char* lpszName, WORD wType = kNumber) {
    auto* pExpr = new AtExpr(new AtDbCol(lpszName, wType), nullptr, lpszName, 0);
    pExpr->Parse();
    return pExpr;
}

inline Column DataCol(const char* lpszName, WORD wType = kNumber) { return Column(ItemExpr(lpszName, wType), "", FALSE); }

// A value-reference token on a meta-query column.
inline AtExprToken* ColTok(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}
inline AtExprToken* Tok(int nId) { return CreateExprToken(nId); }

// An expression of the calculated kind over the tokens, named, parsed.
inline AtExpr* Calc(const char* lpszName, std::initializer_list<AtExprToken*> tokens, int nKind = AtExpr::KindCalculation) {
    auto* pExpr = new AtExpr(nKind);
    for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// aggregate ( column ), named.
inline AtExpr* AggregateOf(int nAggregate, const Column& column, const char* lpszName) {
    return Calc(lpszName, {Tok(nAggregate), Tok(TokId::LeftParen), ColTok(column), Tok(TokId::RightParen)});
}

class MetaQueryTest : public ::testing::Test {
protected:
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    MetaQuerySessionScope m_session;
};

// The application as the settings-state table sees it: no catalog open,
// so every governed setting is the query's own.
class NoCatalogGovernorApplication : public IGovernorApplication {
public:
    AtCatalogAdmin* GetOpenCatalogAdmin() override { return nullptr; }
    BOOL HasOpenCatalog() const override { return FALSE; }
    CString GetOpenCatalogPath() const override { return CString(); }
    CTime GetOpenCatalogCreateTime() const override { return CTime(0); }
    BOOL OpenCatalogHasOtherDatabaseCode() const override { return FALSE; }
    BOOL IsDatabaseAttached() const override { return FALSE; }
    BOOL GetPreference37030() const override { return FALSE; }
};

// A meta-query test whose governed settings are read from a settings-state
// table of its own.
class GovernedMetaQueryTest : public MetaQueryTest {
protected:
    GovernedMetaQueryTest() {
        m_table.Install(&m_governorApp);
        m_pPreviousTable = GetSettingStateTable();
        SetSettingStateTable(&m_table);
    }
    ~GovernedMetaQueryTest() override { SetSettingStateTable(m_pPreviousTable); }

    NoCatalogGovernorApplication m_governorApp;
    SettingStateTable m_table;
    SettingStateTable* m_pPreviousTable = nullptr;
};

}  // namespace mqtest
