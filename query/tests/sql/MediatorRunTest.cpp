// A report's frames get their rows through their query mediators on SQLite
// and PostgreSQL: a list frame's query runs when the frame asks for data, a
// nested frame whose query takes a parameter from the enclosing frame's
// row runs only once that frame holds rows, and then with the row's value;
// a query whose errors are still shown is not run again; a query that holds
// its rows is run once however often its frames ask, and again once it
// changed. The expected rows come from plain queries written here over the
// same data.
#include "EngineQueryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "AtExprPromptToken.h"
#include "AtParameterPrompt.h"
#include "MediatorReportObjects.h"
#include "PromptErrors.h"
#include "PromptQueryServices.h"
#include "QueryRunAudit.h"
#include "ZelAudit.h"
#include "ZelConfigPaths.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"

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

// Auditing switched on for the scope, into a configuration folder of the
// test's own; Count answers how many events of a name the log holds.
class AuditLogScope {
public:
    AuditLogScope() {
        m_folder = std::filesystem::temp_directory_path() / ("zel-audit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        Keep("XDG_CONFIG_HOME", m_savedConfig);
        Keep("ZEL_MACHINE_CONFIG", m_savedMachine);
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        setenv("ZEL_MACHINE_CONFIG", (m_folder / "machine").c_str(), 1);
        ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "true");
        m_bOpened = ZelAuditLogInitialize("Zelvorant", "6.0", "test", 0) != FALSE;
    }
    ~AuditLogScope() {
        if (m_bOpened) ZelAuditLogShutdown();
        Restore("XDG_CONFIG_HOME", m_savedConfig);
        Restore("ZEL_MACHINE_CONFIG", m_savedMachine);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    bool IsOn() const { return m_bOpened && ZelAuditIsAuditingEnabled(); }
    size_t Count(const std::string& event) const {
        std::ifstream in(ZelAuditLogPath());
        size_t n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(event) != std::string::npos) ++n;
        return n;
    }

private:
    static void Keep(const char* name, std::optional<std::string>& saved) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }
    std::filesystem::path m_folder;
    std::optional<std::string> m_savedConfig, m_savedMachine;
    bool m_bOpened = false;
};

TEST_P(MediatorRun, AQueryHoldingItsRowsRunsOnceHoweverOftenItsFramesAskAndAgainOnceItChanged) {
    ReportQueryMediator& list = m_list.GetOwnQueryMediator();
    AuditLogScope audit;
    ASSERT_TRUE(audit.IsOn());
    ASSERT_EQ(list.EnsureQueryData(), 1) << ::testing::PrintToString(Codes(*m_pCustomers));
    const size_t nFirstRun = audit.Count(kAuditExecutionTime);
    EXPECT_GE(nFirstRun, 1u);
    const EngineRows customers = m_oracle.Rows(kCustomersSql);
    // Every page of a report asks again: the rows are there, nothing runs.
    for (int nPage = 0; nPage < 3; ++nPage) ASSERT_EQ(list.EnsureQueryData(), 1);
    EXPECT_EQ(audit.Count(kAuditExecutionTime), nFirstRun);
    EXPECT_TRUE(SameRows(AllRows(list), customers));

    // A changed query runs again, with its new sort.
    m_pCustomers->SetColumnSort(m_pCustomerId, 1, QColSort::Descending);
    ASSERT_EQ(list.EnsureQueryData(), 1) << ::testing::PrintToString(Codes(*m_pCustomers));
    EXPECT_GT(audit.Count(kAuditExecutionTime), nFirstRun);
    EXPECT_TRUE(SameRows(AllRows(list), m_oracle.Rows("SELECT customer_id FROM customers ORDER BY customer_id DESC")));
}

TEST_P(MediatorRun, ThePromptsOfAQueryHoldingItsRowsAreAskedAgainOnlyOnceItChanged) {
    ReportQueryMediator& list = m_list.GetOwnQueryMediator();
    const AtPromptHolder minimum = AddQueryPrompt(*m_pCustomers, "Minimum", 2, "1");
    m_pCustomers->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(m_pCustomerId), Tok(TokId::GreaterThan),
                                                                 new AtExprPromptToken(minimum)}),
                                  TRUE);
    ASSERT_EQ(list.EnsureQueryData(), 1) << ::testing::PrintToString(Codes(*m_pCustomers));
    const EngineRows customers =
        m_oracle.Rows("SELECT customer_id FROM customers WHERE customer_id > 1 ORDER BY customer_id");
    // The pages of the run ask again and find the rows of the run.
    minimum->ClearValue();
    for (int nPage = 0; nPage < 3; ++nPage) ASSERT_EQ(list.EnsureQueryData(), 1);
    EXPECT_TRUE(SameRows(AllRows(list), customers));

    // Changed, the query asks its prompts before it runs again: nobody can
    // answer here.
    m_pCustomers->SetColumnSort(m_pCustomerId, 1, QColSort::Descending);
    EXPECT_THROW(list.EnsureQueryData(), PromptAnswerError);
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
