// A drill from a grouped row of a query over the sample catalog to a detail
// query: the row's values become the detail query's drill filter, and the
// statement the detail query then generates returns that row's orders on
// SQLite and on PostgreSQL (the expected rows come from plain SQL over the
// same data).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "prompts/drill/DrillLayer.h"
#include "PromptLayer.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillThroughUrlModel.h"
#include "prompts/drill/DrillValueList.h"
#include "prompts/drill/ReportColumn.h"
#include "query/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "query/tests/sql/SampleQueryFixture.h"
#include "sqlgen/tests/EngineTestSupport.h"

using namespace sqlq;

namespace {

// The services as the program installs them at its start.
class DrillSqlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
        InstallPromptLayer();
        InstallDrillLayer();
    }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new DrillSqlEnvironment);

class DrillQueryRows : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(DrillQueryRows, ADrillFromAGroupedRowFiltersTheDetailQueryToItsOrders) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    // The grouped source: orders counted per customer and member of staff.
    AtPowerQuery source;
    AtQCol* pCustomer = AddColumn(source, "Orders", "Customer Id");
    AtQCol* pStaff = AddColumn(source, "Orders", "Staff Id");
    AtQCol* pOrder = AddColumn(source, "Orders", "Order Id");
    AddAggregate(source, Tok(TokId::Count), pOrder, {pCustomer, pStaff});
    Group(source, pCustomer);
    Group(source, pStaff);
    const std::string sourceSql = Sql(source);
    const EngineRows grouped = engine.Rows(sourceSql);
    ASSERT_FALSE(grouped.empty()) << sourceSql;
    // A row whose member of staff is known.
    std::vector<std::string> row;
    for (const auto& r : grouped)
        if (r.size() >= 2 && !r[1].empty() && r[1] != "NULL") {
            row = r;
            break;
        }
    ASSERT_FALSE(row.empty()) << sourceSql;

    // The drilled row's values, as the source report hands them on.
    const std::string text = "[\"Customer Id\"=\"" + row[0] + "\" \"Staff Id\"=\"" + row[1] + "\"]";
    CObList* pValues = nullptr;
    ASSERT_EQ(ReadDrillValueList(text, pValues), 0);
    std::unique_ptr<CObList, void (*)(CObList*)> values(pValues, &DeleteDrillValueList);

    AtPowerQuery detail;
    AtQCol* pId = AddColumn(detail, "Orders", "Order Id");
    AddColumn(detail, "Orders", "Customer Id");
    AddColumn(detail, "Orders", "Staff Id");
    AddColumn(detail, "Orders", "Order Date");
    detail.SetColumnSort(pId, 1, 1);
    DrillFilterBuilder builder;
    DrillFilter* pFilter =
        builder.Build(*values, detail.GetDetailFilter(), detail.GetSummaryFilter(), detail.GetColumnList());
    EXPECT_TRUE(pFilter->HasConditions());
    EXPECT_FALSE(pFilter->HasDroppedValues());
    detail.ApplyDrillFilter(pFilter);  // the query takes it over

    const std::string sql = Sql(detail);
    const EngineRows expected =
        engine.Rows("SELECT order_id, customer_id, staff_id, order_date FROM orders WHERE customer_id = " + row[0] +
                    " AND staff_id = " + row[1] + " ORDER BY order_id");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(engine.Rows(sql), expected) << sql;
}

// The web drill-through of a fetched row: the values of the row in the
// columns the target links make its filter parameter.
TEST_P(DrillQueryRows, AFetchedRowGivesTheWebDrillItsValues) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    BrnTestDb db;
    std::string why;
    ASSERT_TRUE(db.Create(GetParam(), why)) << why;
    SqlEnvironmentHandle env = GetSqlEnvironment();
    int nCode = 0;
    const ConnectInfo definition("Sample", db.connect.c_str(), "LOCAL", db.code.c_str(), "");
    ASSERT_TRUE(env->Connect(nullptr, definition, db.user.c_str(), db.password.c_str(), &nCode));
    env->SetDatabaseAttached(TRUE);
    QueryRunResourceFactory previous = SetQueryRunResourceFactory(&CreateQueryResource);
    {
        AtPowerQuery source;
        source.SetOptionB(1);
        AtQCol* pId = AddColumn(source, "Customers", "Customer Id");
        AtQCol* pCity = AddColumn(source, "Customers", "City");
        source.SetColumnSort(pId, 1, 1);
        ASSERT_TRUE(source.Execute(FALSE, FALSE));
        const EngineRows rows = engine.Rows("SELECT customer_id, city FROM customers ORDER BY customer_id");
        ASSERT_GE(rows.size(), 2u);

        DrillDownPath target;
        target.SetTargetPath("C:\\Web Queries\\Sales.ZQD");
        target.SetDrillColumn(MakeReportColumn(*pId));
        CObList links;
        links.AddTail(MakeReportColumn(*pId));
        links.AddTail(MakeReportColumn(*pCity));
        target.SetLinkedColumns(links);
        QueryDrillRowSource row(source, 1, "Customer Id");
        const std::string filter = GetDrillFilterParam(&target, &row, FALSE).Str();
        EXPECT_NE(filter.find(rows[1][0]), std::string::npos) << filter;
        EXPECT_NE(filter.find(rows[1][1]), std::string::npos) << filter;
        std::vector<WebFormField> fields;
        EXPECT_EQ(GetDrillUrlParams(&target, &row, &fields, FALSE), 2);
        source.CloseResult();
    }
    SetQueryRunResourceFactory(previous);
    env = SqlEnvironmentHandle();
    DestroySqlEnvironment();
    db.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Engines, DrillQueryRows, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
