// The current user's row conditions on every road that reads the database:
// a list query, a filtered one, a grouped one, a table reached only through
// a join or only through a filter, a column's condition, the stored pieces
// of a stored-SQL query and the stored statement itself; and a condition
// whose catalog prompt is gone stops the run.
#include "SampleQueryFixture.h"

#include <functional>

#include "AtExprToken.h"
#include "ExprTokenTable.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

constexpr const char* kRegionCondition = "(T1.\"region_code\" = 'NE')";

class ProfileConditions : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        Profile().SetTableFilter(Table("customers"), RegionCondition());
    }
    AtUserProfile& Profile() { return *m_catalog.GetCatalogAdmin()->GetActiveProfile(); }
    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_catalog.GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
            if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)); pTable != nullptr && pTable->GetName() == lpszName)
                return pTable;
        return nullptr;
    }
    AtExpr* RegionCondition() {
        return MakeExpr(AtExpr::KindFilter, {ItemToken(Item("Customers", "Region Code")), Tok(TokId::Equal), Str("NE")});
    }
    static int CountOf(const std::string& text, const std::string& piece) {
        int n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    }
};

TEST_F(ProfileConditions, EveryRoadThatReadsTheTableCarriesItOnce) {
    struct Road {
        const char* lpszName;
        std::function<void(AtPowerQuery&)> build;
    };
    const std::vector<Road> roads = {
        {"a list of the table's columns", [&](AtPowerQuery& q) { AddColumn(q, "Customers", "Company Name"); }},
        {"the query's own detail filter beside it",
         [&](AtPowerQuery& q) {
             AtQCol* pCity = AddColumn(q, "Customers", "City");
             q.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pCity), Tok(TokId::NotEqual), Str("Boston")}),
                               TRUE);
         }},
        {"a grouped query with a total",
         [&](AtPowerQuery& q) {
             AtQCol* pCity = AddColumn(q, "Customers", "City");
             AtQCol* pLimit = AddColumn(q, "Customers", "Credit Limit");
             Group(q, pCity);
             AddAggregate(q, Tok(TokId::Sum), pLimit, {pCity});
         }},
        {"the table first in a join", [&](AtPowerQuery& q) {
             AddColumn(q, "Customers", "Company Name");
             AddColumn(q, "Orders", "Order Date");
         }},
        {"the table read only through a filter", [&](AtPowerQuery& q) {
             AddColumn(q, "Orders", "Order Id");
             q.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ItemToken(Item("Customers", "City")), Tok(TokId::Equal),
                                                             Str("Boston")}),
                               TRUE);
         }},
    };
    for (const Road& road : roads) {
        AtPowerQuery query;
        road.build(query);
        const std::string sql = Sql(query);
        // The customers are T1 wherever they come first; in the join through
        // a filter they are the second table.
        const std::string condition =
            sql.find("\"customers\" T1") != std::string::npos ? kRegionCondition : "(T2.\"region_code\" = 'NE')";
        // Every select that reads the table carries it once (a grouped
        // query reads it in each of its level selects).
        EXPECT_EQ(CountOf(sql, condition), CountOf(sql, "FROM \"customers\"") + CountOf(sql, ",\n     \"customers\""))
            << road.lpszName << "\n" << sql;
        EXPECT_GE(CountOf(sql, condition), 1) << road.lpszName;
    }
    // Without the condition, none of them carries it.
    Profile().SetTableFilter(Table("customers"), nullptr);
    for (const Road& road : roads) {
        AtPowerQuery query;
        road.build(query);
        EXPECT_EQ(Sql(query).find("'NE'"), std::string::npos) << road.lpszName;
    }
}

TEST_F(ProfileConditions, AQueryThatReadsOtherTablesHasNone) {
    AtPowerQuery query;
    AddColumn(query, "Products", "Product Name");
    EXPECT_EQ(Sql(query), "SELECT T1.\"product_name\" AS c1\nFROM \"products\" T1\n");
}

TEST_F(ProfileConditions, AColumnsConditionComesWithTheColumn) {
    Profile().SetTableFilter(Table("customers"), nullptr);
    AtColumn* pMeta = Item("Customers", "Credit Limit") != nullptr
                          ? static_cast<AtDbCol*>(Item("Customers", "Credit Limit")->GetTokens().front()->GetReferencedValue())
                                ->GetMetaColumn()
                          : nullptr;
    ASSERT_NE(pMeta, nullptr);
    Profile().SetTableFilter(pMeta, MakeExpr(AtExpr::KindFilter, {ItemToken(Item("Customers", "Credit Limit")),
                                                                  Tok(TokId::LessThan), Num("40000")}));
    AtPowerQuery withColumn;
    AddColumn(withColumn, "Customers", "Credit Limit");
    EXPECT_EQ(Sql(withColumn), "SELECT T1.\"credit_limit\" AS c1\nFROM \"customers\" T1\nWHERE (T1.\"credit_limit\" < 40000)\n");
    AtPowerQuery without;
    AddColumn(without, "Customers", "City");
    EXPECT_EQ(Sql(without).find("40000"), std::string::npos);
}

TEST_F(ProfileConditions, AStoredStatementWithoutTheCurrentConditionIsRefused) {
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    query.SetStoredSqlText("SELECT company_name FROM customers");
    query.SetQueryUse(QueryUse::StoredSql);
    CObList errors;
    EXPECT_EQ(Sql(query, &errors), "SELECT company_name FROM customers");
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(errors.GetHead())->GetCodeValue(), 104);
    while (!errors.IsEmpty()) delete errors.RemoveHead();

    // Frozen with the condition of the user who runs it, it goes.
    query.SetBuildingSourceText(TRUE);
    CString frozen;
    ASSERT_TRUE(query.BuildSqlText(frozen));
    query.SetBuildingSourceText(FALSE);
    Sql(query, &errors);
    EXPECT_TRUE(errors.IsEmpty());
}

// A prompt token that refers to a catalog prompt which is gone.
class LostPromptToken : public AtExprToken {
public:
    LostPromptToken() : AtExprToken(ExprTokenRowOf(148)) {}
};

TEST_F(ProfileConditions, AConditionWhoseCatalogPromptIsGoneStopsTheRun) {
    // The prompt layer makes such tokens; here the test does.
    ASSERT_TRUE(RegisterExprTokenCreator(148, []() -> AtExprToken* { return new LostPromptToken; }));
    struct Unregister {
        ~Unregister() { RegisterExprTokenCreator(148, nullptr); }
    } unregister;
    auto* pCondition = new AtExpr(AtExpr::KindFilter);
    pCondition->AddToken(ItemToken(Item("Customers", "City")));
    pCondition->AddToken(Tok(TokId::Equal));
    pCondition->AddToken(new LostPromptToken);
    Profile().SetTableFilter(Table("customers"), pCondition);
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    CString text;
    CObList errors;
    EXPECT_FALSE(query.GenerateSql(text, &errors));
    EXPECT_TRUE(text.IsEmpty());
    ASSERT_EQ(query.GetErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(query.GetErrorList().GetHead())->GetCodeValue(), 102);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
}

}  // namespace
