// Fixtures of the query-model tests: expressions over local-data column
// items and aggregates, columns and list queries built from them, and an
// open catalog with a small folder tree for the catalog references.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprReferenceTokens.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/catfile/CatFile.h"
#include "ExprTokenIds.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTestFolder.h"

namespace qtest {

// SQL type codes of local-data columns: 4 a number, 1 a character.
constexpr WORD kNumberSqlType = 4;
constexpr WORD kTextSqlType = 1;

// An expression over one new local-data column item, named like it.
inline AtExpr* ColumnExpr(const char* lpszName, WORD wSqlType = kNumberSqlType) {
    auto* pExpr = new AtExpr(new AtDbCol(lpszName, wSqlType), nullptr, lpszName, 0);
    pExpr->Parse();
    return pExpr;
}

// sum ( column ), named.
inline AtExpr* SumOf(AtQCol* pColumn, const char* lpszName) {
    auto* pExpr = new AtExpr(new AtExprAggrSum, pColumn, nullptr);
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// a + b over references to two columns, named.
inline AtExpr* PlusOf(AtQCol* pA, AtQCol* pB, const char* lpszName) {
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pA)));
    pExpr->AddToken(new AtExprOperatorPlus);
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pB)));
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// A column over a new local-data item, added to the query.
inline AtQCol* AddPlainColumn(AtQuery& query, const char* lpszName, WORD wSqlType = kNumberSqlType) {
    auto* pColumn = new AtQCol(ColumnExpr(lpszName, wSqlType));
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

inline AtQCol* AddSumColumn(AtQuery& query, AtQCol* pOf, const char* lpszName) {
    auto* pColumn = new AtQCol(SumOf(pOf, lpszName));
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

// The levels of the columns, in order.
inline std::vector<int> LevelsOf(std::initializer_list<const AtQCol*> columns) {
    std::vector<int> levels;
    for (const AtQCol* c : columns) levels.push_back(c->GetLevel());
    return levels;
}

// A test with an application context of its own and, when asked, an open
// catalog whose folder tree holds folder "Sales" with the calculated items
// "Margin" and "Volume".
class QueryTest : public ::testing::Test {
protected:
    void OpenCatalog() {
        ASSERT_TRUE(m_folder.Ok());
        ASSERT_TRUE(m_catalog.Create(m_folder.File("query.cat").c_str()));
        m_app.SetOpenCatalog(&m_catalog);
        // SALESDB -> ORDERS (AMOUNT, REGION)
        auto* pRoot = new AtRoot;
        auto* pDb = new AtDBase("SALESDB", "phys", "host", "DB", "sec", pRoot);
        auto* pOrders = new AtDbTable("ORDERS", pDb);
        m_pAmountColumn = new AtColumn("AMOUNT", pOrders, kNumberSqlType);
        m_pRegionColumn = new AtColumn("REGION", pOrders, kTextSqlType);
        m_catalog.SetRoot(pRoot);
        m_catalog.SetMap(new AtMap);
        auto* pList = new AtCatList;
        pList->SetTimeStamp(m_catalog.GetCreateTime());
        m_pSales = new AtFolder(nullptr, "Sales", 0);
        pList->AddChild(m_pSales);
        m_pMargin = ColumnExpr("Margin");
        m_pVolume = ColumnExpr("Volume");
        m_pSales->AddChild(m_pMargin);
        m_pSales->AddChild(m_pVolume);
        m_catalog.SetCatList(pList);
        m_catalog.SetIdsMap(new CIdsMap<CString, CString>);
    }
    void TearDown() override {
        m_app.SetOpenCatalog(nullptr);
        if (m_catalog.IsOpen()) m_catalog.Close();
    }

    zeltest::TempFolder m_folder{"querytest"};
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    CatFile m_catalog;
    AtFolder* m_pSales = nullptr;
    AtExpr* m_pMargin = nullptr;
    AtExpr* m_pVolume = nullptr;
    AtColumn* m_pAmountColumn = nullptr;
    AtColumn* m_pRegionColumn = nullptr;
};

}  // namespace qtest
