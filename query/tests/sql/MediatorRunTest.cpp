// A report's frames get their rows through their query mediators on SQLite
// and PostgreSQL: a list frame's query runs when the frame asks for data, a
// nested frame whose query takes a parameter from the enclosing frame's
// row runs only once that frame holds rows, and then with the row's value;
// a query whose errors are still shown is not run again. The expected rows
// come from plain queries written here over the same data.
#include "EngineQueryFixture.h"

#include <string>

#include "AtExprPromptToken.h"
#include "AtParameterPrompt.h"
#include "MediatorReportObjects.h"
#include "PromptErrors.h"
#include "PromptQueryServices.h"

using namespace sqlq;

namespace {

class MediatorRun : public EngineQueryTest {
protected:
    // The report: a list frame of customers and, inside it, a frame of the
    // orders of the customer of the list frame's current row.
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pCustomers = new AtPowerQuery;
        m_pCustomers->SetOptionB(1);
        m_pCustomerId = AddColumn(*m_pCustomers, "Customers", "Customer Id");
        m_pCustomers->SetColumnSort(m_pCustomerId, 1, 1);
        m_list.GetOwnQueryMediator().SetQuery(m_pCustomers);

        m_pOrders = new AtPowerQuery;
        m_pOrders->SetOptionB(1);
        AtQCol* pOrder = AddColumn(*m_pOrders, "Orders", "Order Id");
        AtQCol* pOrderCustomer = AddColumn(*m_pOrders, "Orders", "Customer Id");
        m_pOrders->SetColumnSort(pOrder, 1, 1);
        m_pParameter = new AtParameterPrompt;
        AtPromptHolder parameter(m_pParameter);
        m_pParameter->SetName("Customer");
        m_pParameter->SetColumnID(m_pCustomerId->GetObjectID());
        PromptHoldersOf(*m_pOrders)->AddTail(parameter);
        m_pOrders->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pOrderCustomer), Tok(TokId::Equal),
                                                                  new AtExprPromptToken(parameter)}),
                                   TRUE);
        m_orders.GetOwnQueryMediator().SetQuery(m_pOrders);
    }

    // The frames' queries go while their statements' environment and the
    // catalog their columns read are still there.
    void TearDown() override {
        m_orders.GetOwnQueryMediator().DeleteQuery();
        m_list.GetOwnQueryMediator().DeleteQuery();
        EngineQueryTest::TearDown();
    }

    static EngineRows AllRows(ReportQueryMediator& mediator) {
        DWORD dwLast = 0;
        mediator.FetchAllRows(dwLast);
        return FetchedRows(*mediator.GetBoundQuery());
    }

    static constexpr const char* kCustomersSql = "SELECT customer_id FROM customers ORDER BY customer_id";
    static constexpr const char* kOrdersSql =
        "SELECT order_id, customer_id FROM orders WHERE customer_id = ? ORDER BY order_id";

    // The frames own the queries.
    medtest::TestReportObject m_report{"Report", nullptr, TRUE};
    medtest::TestReportObject m_list{"Customers", &m_report};
    medtest::TestReportObject m_orders{"Orders", &m_list};
    AtPowerQuery* m_pCustomers = nullptr;
    AtPowerQuery* m_pOrders = nullptr;
    AtQCol* m_pCustomerId = nullptr;
    AtParameterPrompt* m_pParameter = nullptr;
};

TEST_P(MediatorRun, ANestedFrameRunsWithTheValuesOfTheEnclosingFramesRow) {
    ReportQueryMediator& list = m_list.GetOwnQueryMediator();
    ReportQueryMediator& orders = m_orders.GetOwnQueryMediator();
    ASSERT_TRUE(orders.HasParameterPrompts());
    EXPECT_TRUE(list.HasCommonPrompts(orders));
    EXPECT_FALSE(list.HasCommonPrompts(list));

    // The enclosing frame holds no rows yet: the nested one is not run.
    EXPECT_EQ(orders.EnsureQueryData(), 0);
    EXPECT_FALSE(m_pOrders->IsExecuted());
    EXPECT_EQ(orders.GetFetchedRowCount(), 0u);

    ASSERT_EQ(list.EnsureQueryData(), 1) << ::testing::PrintToString(Codes(*m_pCustomers));
    const EngineRows customers = m_oracle.Rows(kCustomersSql);
    ASSERT_GE(customers.size(), 3u);
    EXPECT_TRUE(SameRows(AllRows(list), customers));

    for (DWORD dwRow : {2u, 0u}) {
        list.PropagateRowToParameters(dwRow);
        EXPECT_EQ(m_pParameter->GetValueText(), customers[dwRow][0].c_str());
        ASSERT_EQ(orders.EnsureQueryData(), 1) << ::testing::PrintToString(Codes(*m_pOrders));
        EXPECT_TRUE(SameRows(AllRows(orders), m_oracle.Rows(kOrdersSql, {customers[dwRow][0]})));
    }
}

// The window that shows a query's errors, as the query dialogs make it.
struct OpenErrorWindow : IQueryErrorWindow {
    void Close() override {}
    void Refresh() override {}
};

TEST_P(MediatorRun, AQueryWhoseErrorsAreStillShownIsNeitherAskedNorRun) {
    ReportQueryMediator& list = m_list.GetOwnQueryMediator();
    // A prompt nobody can answer here: asking it raises the answer error.
    const AtPromptHolder minimum = AddQueryPrompt(*m_pCustomers, "Minimum", 2, nullptr);
    m_pCustomers->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(m_pCustomerId), Tok(TokId::GreaterThan),
                                                                 new AtExprPromptToken(minimum)}),
                                  TRUE);
    OpenErrorWindow window;
    m_pCustomers->SetErrorWindow(&window);
    EXPECT_EQ(list.EnsureQueryData(), 0);
    EXPECT_FALSE(m_pCustomers->IsExecuted());

    // Once the window is closed the prompt is asked.
    m_pCustomers->SetErrorWindow(nullptr);
    EXPECT_THROW(list.EnsureQueryData(), PromptAnswerError);
    EXPECT_FALSE(m_pCustomers->IsExecuted());
}

INSTANTIATE_TEST_SUITE_P(Engines, MediatorRun, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
