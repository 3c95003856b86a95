// The named conditions of a report's list query on SQLite and PostgreSQL:
// a new condition becomes a column of the query whose SQL computes 1 where
// it holds, and holds on the rows where the plain statement's comparison
// does; edits rename it in the report's conditional formats, and a name
// listed twice is listed and deleted once.
#include "EngineQueryFixture.h"

#include <string>
#include <vector>

#include "AtExpr.h"
#include "MetaQuerySession.h"
#include "QueryDialogsModelTestSupport.h"
#include "dialogs/query/model/ConditionsModel.h"
#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"

using namespace sqlq;
using namespace querydlg;

namespace {

// Answers the condition dialogs with the expressions it is given, and
// records what the editor was asked.
struct FakeConditionDialogs : IConditionDialogs {
    std::unique_ptr<AtExpr> AddFromCatalog(ReportQueryMediator&) override { return std::move(pNext); }
    std::unique_ptr<AtExpr> EditCondition(const AtExpr* pCondition, const CObList&, const char* lpszCurrentName,
                                          bool bCrosstabItemsOnly) override {
        edited.push_back(pCondition == nullptr ? -1 : pCondition->GetKind());
        currentNames.push_back(lpszCurrentName == nullptr ? "" : lpszCurrentName);
        crosstabOnly.push_back(bCrosstabItemsOnly);
        return std::move(pNext);
    }
    std::unique_ptr<AtExpr> pNext;
    std::vector<int> edited;
    std::vector<std::string> currentNames;
    std::vector<bool> crosstabOnly;
};

class ConditionsModelTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Customers", "Company Name");
        m_mediator.SetQuery(&m_query);
    }
    void TearDown() override {
        m_query.ClearResult();
        m_query.CloseResult();
        EngineQueryTest::TearDown();
    }
    // "Credit Limit >= n", named.
    std::unique_ptr<AtExpr> LimitAtLeast(const char* lpszName, const char* lpszLimit) {
        return querydlgtest::AtLeastCondition(Item("Customers", "Credit Limit"), lpszName, lpszLimit);
    }
    // The rows where the named condition holds, run.
    size_t RowsHolding(const char* lpszName) {
        EXPECT_TRUE(m_query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(m_query));
        DWORD dwLast = 0;
        m_query.FetchAllRows(dwLast);
        const auto* pCondition = dynamic_cast<AtCond*>(m_mediator.FindConditionByName(lpszName));
        EXPECT_NE(pCondition, nullptr);
        size_t nHolding = 0;
        for (DWORD r = 0; pCondition != nullptr && r < m_query.GetFetchedRowCount(); ++r)
            nHolding += pCondition->IsTrue(r) ? 1 : 0;
        return nHolding;
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    ReportQueryMediator m_mediator;
    FakeConditionDialogs m_dialogs;
};

TEST_P(ConditionsModelTest, ANewConditionIsAColumnThatHoldsWhereThePlainComparisonDoes) {
    AtRect object;
    object.AddConditionalFormat(new AtCondFormat(CString("Big"), CString("Bold")));
    ConditionsModel list(m_mediator, &object);
    EXPECT_FALSE(list.CanEdit());
    m_dialogs.pNext = LimitAtLeast("Big", "30000");
    ASSERT_TRUE(list.New(m_dialogs));
    EXPECT_EQ(m_dialogs.crosstabOnly, std::vector<bool>{true});
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Big"});
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_TRUE(list.IsChanged());
    EXPECT_NE(Sql(m_query).find("CASE WHEN (T1.\"credit_limit\" >= 30000) THEN (1) ELSE (0) END"), std::string::npos)
        << Sql(m_query);
    EXPECT_EQ(RowsHolding("Big"), m_oracle.Rows("SELECT company_name FROM customers WHERE credit_limit >= 30000").size());

    // Edit: the editor gets the condition unwrapped (kind 3) under its name;
    // OK wraps the new one, and a new name reaches the conditional formats.
    m_dialogs.pNext = LimitAtLeast("Huge", "60000");
    ASSERT_TRUE(list.Edit(m_dialogs));
    EXPECT_EQ(m_dialogs.edited.back(), AtExpr::KindCondition);
    EXPECT_EQ(m_dialogs.currentNames.back(), "Big");
    EXPECT_FALSE(m_dialogs.crosstabOnly.back());
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Huge"});
    EXPECT_EQ(list.GetRenames().at("Big"), "Huge");
    const auto* pFormat = static_cast<AtCondFormat*>(object.GetConditionalFormats().GetHead());
    EXPECT_EQ(std::string(pFormat->GetConditionName()), "Huge");
    EXPECT_EQ(RowsHolding("Huge"), m_oracle.Rows("SELECT company_name FROM customers WHERE credit_limit >= 60000").size());

    // Cancel in the editor leaves the column computing what it did.
    const std::string sqlBefore = Sql(m_query);
    ASSERT_FALSE(list.Edit(m_dialogs));
    EXPECT_EQ(Sql(m_query), sqlBefore);

    // Delete takes the condition, its column and the formats that name it.
    const int nColumns = m_query.GetExtraColumns().GetCount();
    ASSERT_TRUE(list.Delete());
    EXPECT_TRUE(list.Names().empty());
    EXPECT_EQ(m_query.GetExtraColumns().GetCount(), nColumns - 1);
    EXPECT_TRUE(object.GetConditionalFormats().IsEmpty());
}

TEST_P(ConditionsModelTest, ANameListedTwiceShowsOnceAndGoesWithBothColumns) {
    ConditionsModel list(m_mediator, nullptr);
    for (const char* lpszName : {"Big", "Small", "Big"}) {
        m_dialogs.pNext = LimitAtLeast(lpszName, "1");
        ASSERT_TRUE(list.New(m_dialogs));
    }
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Big", "Small"}));
    EXPECT_EQ(m_mediator.GetConditions().GetCount(), 3);
    // An added name is selected, found without regard to case.
    EXPECT_EQ(list.GetSelection(), 0);
    const int nColumns = m_query.GetExtraColumns().GetCount();
    ASSERT_TRUE(list.Delete());
    EXPECT_EQ(list.Names(), std::vector<std::string>{"Small"});
    EXPECT_EQ(m_query.GetExtraColumns().GetCount(), nColumns - 2);
    // Deleting the first entry selects the new first one.
    EXPECT_EQ(list.GetSelection(), 0);
}

TEST_P(ConditionsModelTest, NamesAndTheCatalogChoice) {
    ConditionsModel list(m_mediator, nullptr);
    m_dialogs.pNext = LimitAtLeast("Big", "1");
    ASSERT_TRUE(list.New(m_dialogs));
    const CObList& conditions = m_mediator.GetConditions();
    EXPECT_EQ(CheckConditionName("", conditions, false, nullptr), ConditionNameCheck::Empty);
    EXPECT_EQ(CheckConditionName("Big", conditions, false, nullptr), ConditionNameCheck::Duplicate);
    EXPECT_EQ(CheckConditionName("big", conditions, false, nullptr), ConditionNameCheck::Accepted);
    EXPECT_EQ(CheckConditionName("Big", conditions, true, "Big"), ConditionNameCheck::Accepted);

    // The catalog choice: a condition item (an expression of the catalog)
    // names the new condition until the user types a name.
    std::unique_ptr<AtExpr> pA = LimitAtLeast("Rich", "1");
    std::unique_ptr<AtExpr> pB = LimitAtLeast("Big", "2");
    AddConditionModel choice({pA.get(), pB.get()});
    EXPECT_EQ(choice.GetName(), "Rich");
    EXPECT_TRUE(choice.CanOk());
    choice.Select(1);
    EXPECT_EQ(choice.GetName(), "Big");
    ConditionNameCheck check = ConditionNameCheck::Empty;
    EXPECT_EQ(choice.MakeCondition(conditions, check), nullptr);
    EXPECT_EQ(check, ConditionNameCheck::Duplicate);
    choice.TypeName("   ");
    EXPECT_FALSE(choice.CanOk());
    choice.Select(0);
    EXPECT_EQ(choice.GetName(), "   ");
    choice.TypeName("Fresh");
    std::unique_ptr<AtExpr> pMade = choice.MakeCondition(conditions, check);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetKind(), AtExpr::KindCondition);
    EXPECT_EQ(std::string(pMade->GetNameText()), "Fresh");
    EXPECT_EQ(pMade->GetTokenCount(), 1);

    // A query whose column list is fixed takes no condition from the
    // catalog; New, Edit and Delete stay.
    m_query.SetColumnListFixed(TRUE);
    EXPECT_FALSE(list.CanAdd());
    EXPECT_FALSE(list.Add(m_dialogs));
    EXPECT_TRUE(list.CanEdit());
}

INSTANTIATE_TEST_SUITE_P(Engines, ConditionsModelTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
