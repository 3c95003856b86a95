// The add-join dialog's model over the sample catalog: which pairs of
// tables can become a new join, what the condition editor shows for a pair
// the catalog or the query joins already, and OK, which refuses an empty or
// invalid condition and gives a new join both its tables.
#include "EngineQueryFixture.h"

#include <string>

#include "AtExpr.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/query/model/AddJoinModel.h"

using namespace sqlq;
using querydlg::AddJoinModel;

namespace {

class AddJoinModelTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_tables = querydlg::CollectDatabaseTables(m_catalog.GetRoot<AtRoot>());
        m_pMap = m_catalog.GetMap<AtMap>();
        ASSERT_NE(m_pMap, nullptr);
    }
    int IndexOf(const char* lpszTable) const {
        for (size_t i = 0; i < m_tables.size(); ++i)
            if (m_tables[i]->GetName().CompareNoCase(lpszTable) == 0) return static_cast<int>(i);
        ADD_FAILURE() << "no table " << lpszTable;
        return -1;
    }
    AtColumn* Column(const char* lpszTable, const char* lpszColumn) const {
        const CObList& columns = m_tables[static_cast<size_t>(IndexOf(lpszTable))]->GetChildList();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            if (auto* pColumn = dynamic_cast<AtColumn*>(columns.GetNext(pos)))
                if (pColumn->GetName().CompareNoCase(lpszColumn) == 0) return pColumn;
        ADD_FAILURE() << "no column " << lpszColumn;
        return nullptr;
    }
    // "a = b" as a join condition, made as the join editor makes one.
    std::unique_ptr<AtExpr> Equal(AtColumn* pA, AtColumn* pB) {
        AtPath scratch;
        scratch.AddComparison(pA, pB, 18);
        return std::make_unique<AtExpr>(*scratch.GetExpression());
    }

    std::vector<AtTable*> m_tables;
    AtMap* m_pMap = nullptr;
    CObList m_queryJoins;
};

TEST_P(AddJoinModelTest, OnlyAPairNobodyJoinsBecomesANewJoin) {
    ASSERT_EQ(m_tables.size(), 7u);
    AtPath edited;
    AddJoinModel model(m_queryJoins, edited, m_pMap, m_tables);
    EXPECT_FALSE(model.IsEditingJoin());
    // Nothing chosen, or one table twice: no new join.
    EXPECT_FALSE(model.IsNewJoinEnabled());
    model.SelectTables(IndexOf("customers"), IndexOf("customers"));
    EXPECT_FALSE(model.IsNewJoinEnabled());
    // A pair the catalog joins shows the catalog's condition.
    model.SelectTables(IndexOf("customers"), IndexOf("regions"));
    ASSERT_NE(model.GetShownCondition(), nullptr);
    EXPECT_EQ(model.GetShownCondition(), m_pMap->FindEntry(m_tables[IndexOf("customers")], m_tables[IndexOf("regions")])
                                             ->GetExpression());
    EXPECT_FALSE(model.IsNewJoinEnabled());
    model.OnNewJoin();
    EXPECT_FALSE(model.AreEditorsEnabled());
    EXPECT_FALSE(model.CanOk());
    bool bNewPath = true;
    EXPECT_FALSE(model.Ok(Equal(Column("customers", "region_code"), Column("regions", "region_code")), bNewPath));
    EXPECT_FALSE(bNewPath);
    EXPECT_EQ(edited.GetExpression(), nullptr);

    // A pair nobody joins: New Join, then OK refuses an empty or invalid
    // condition and keeps the path as it was.
    model.SelectTables(IndexOf("customers"), IndexOf("products"));
    EXPECT_EQ(model.GetShownCondition(), nullptr);
    ASSERT_TRUE(model.IsNewJoinEnabled());
    model.OnNewJoin();
    EXPECT_TRUE(model.AreEditorsEnabled());
    EXPECT_FALSE(model.Ok(nullptr, bNewPath));
    EXPECT_FALSE(model.Ok(std::make_unique<AtExpr>(AtExpr::KindJoin), bNewPath));
    auto pDangling = std::make_unique<AtExpr>(AtExpr::KindJoin);
    pDangling->AddToken(Tok(TokId::Equal));
    EXPECT_FALSE(model.Ok(std::move(pDangling), bNewPath));
    EXPECT_EQ(edited.GetExpression(), nullptr);
    EXPECT_FALSE(bNewPath);
    ASSERT_TRUE(model.Ok(Equal(Column("customers", "customer_id"), Column("products", "product_id")), bNewPath));
    EXPECT_TRUE(bNewPath);
    EXPECT_EQ(edited.GetFirstTable(), m_tables[IndexOf("customers")]);
    EXPECT_EQ(edited.GetSecondTable(), m_tables[IndexOf("products")]);
    CString text;
    edited.GetExpressionText(text);
    EXPECT_NE(std::string(text).find("="), std::string::npos) << text;
}

TEST_P(AddJoinModelTest, APairTheQueryJoinsShowsACopyOfItsConditionAndAJoinKeepsItsTables) {
    auto* pQueryJoin = new AtPath(m_tables[IndexOf("customers")], m_tables[IndexOf("products")]);
    pQueryJoin->AddComparison(Column("customers", "customer_id"), Column("products", "product_id"), 18);
    pQueryJoin->SetJoinType(AT_JOIN_OUTER_2);
    m_queryJoins.AddTail(pQueryJoin);
    {
        AtPath edited;
        AddJoinModel model(m_queryJoins, edited, m_pMap, m_tables);
        // Either order of the pair finds it.
        model.SelectTables(IndexOf("products"), IndexOf("customers"));
        ASSERT_NE(model.GetShownCondition(), nullptr);
        EXPECT_NE(model.GetShownCondition(), pQueryJoin->GetExpression());
        EXPECT_EQ(model.GetShownJoinType(), AT_JOIN_OUTER_2);
        EXPECT_FALSE(model.IsNewJoinEnabled());
    }
    {
        // Editing the query's join: its tables stay, OK replaces only the
        // condition.
        AddJoinModel model(m_queryJoins, *pQueryJoin, m_pMap, m_tables);
        EXPECT_TRUE(model.IsEditingJoin());
        EXPECT_EQ(model.GetFirstSelection(), IndexOf("customers"));
        EXPECT_EQ(model.GetSecondSelection(), IndexOf("products"));
        model.SelectTables(IndexOf("regions"), IndexOf("orders"));
        EXPECT_EQ(model.GetFirstSelection(), IndexOf("customers"));
        bool bNewPath = true;
        ASSERT_TRUE(model.Ok(Equal(Column("products", "product_id"), Column("customers", "customer_id")), bNewPath));
        EXPECT_FALSE(bNewPath);
        EXPECT_EQ(pQueryJoin->GetFirstTable(), m_tables[IndexOf("customers")]);
    }
    delete pQueryJoin;
}

INSTANTIATE_TEST_SUITE_P(Engines, AddJoinModelTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
