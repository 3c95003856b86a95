// The joins dialog's Test page against the catalog's database, on SQLite
// and PostgreSQL: the path it shows for two tables that no join connects
// directly is the one a query over items of both runs, so the query's rows
// are those of the plain statement joined through the table the path names.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <string>

#include "data/sql/SqlQuery.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/JoinAnalyzer.h"

using namespace sqlq;

namespace {

class JoinTestOnEngines : public EngineQueryTest {
protected:
    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_catalog.GetRoot<AtRoot>()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
            if (pTable->GetName().CompareNoCase(lpszName) == 0) return pTable;
        }
        return nullptr;
    }
    static EngineRows Sorted(EngineRows rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(JoinTestOnEngines, ThePathShownForOrdersAndRegionsIsTheOneTheQueryRuns) {
    AtTable* pOrders = Table("orders");
    AtTable* pRegions = Table("regions");
    ASSERT_NE(pOrders, nullptr);
    ASSERT_NE(pRegions, nullptr);
    catdlg::JoinTestTables test(m_catalog.GetRoot<AtRoot>(), m_catalog.GetMap<AtMap>());
    ASSERT_TRUE(test.Add({pOrders, pRegions}));
    ASSERT_FALSE(test.IsSplit());

    // The table between them: the one both links of the path share that is
    // neither of the two.
    AtTable* pBetween = nullptr;
    int nLinks = 0;
    for (const catdlg::JoinResultLine& line : test.GetPathLines()) {
        if (line.pJoin == nullptr) continue;
        ++nLinks;
        for (AtTable* pTable : {line.pJoin->GetFirstTable(), line.pJoin->GetSecondTable()})
            if (pTable != pOrders && pTable != pRegions) pBetween = pTable;
    }
    ASSERT_EQ(nLinks, 2);
    ASSERT_NE(pBetween, nullptr);
    const std::string between = pBetween->GetName().Str();
    const std::string via = between == "customers" || between == "CUSTOMERS" ? "customers" : "sales_staff";
    const std::string key = via == "customers" ? "customer_id" : "staff_id";
    const EngineRows want = m_oracle.Rows("SELECT o.order_id, r.region_name FROM orders o JOIN " + via + " v ON v." +
                                          key + " = o." + key + " JOIN regions r ON r.region_code = v.region_code");
    ASSERT_GT(want.size(), 10u);

    AtPowerQuery query;
    AddColumn(query, "Orders", "Order Id");
    AddColumn(query, "Regions", "Region Name");
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    EXPECT_TRUE(SameRows(Sorted(AllRows(query)), Sorted(want))) << query.GetStatement()->GetSqlText().Str();
}

INSTANTIATE_TEST_SUITE_P(Engines, JoinTestOnEngines, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
