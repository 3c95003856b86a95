// An edit of a report's list query through the query dialog's pages, over
// the sample catalog on SQLite and PostgreSQL: each page's change ends in
// the SQL it calls for, and after OK the query's rows are those of the
// plain statement.
#include "EngineQueryFixture.h"

#include <string>

#include "AtExpr.h"
#include "AtQRef.h"
#include "Column.h"
#include "ColumnMap.h"
#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/QueryColumnList.h"
#include "dialogs/query/model/QueryEditModel.h"

using namespace sqlq;
using querydlg::Comparison;
using querydlg::QueryEditModel;

namespace {

class QueryEditModelTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Customers", "Company Name");
        AddColumn(m_query, "Customers", "Credit Limit");
    }
    LONG IdOf(QueryEditModel& model, const char* lpszName) {
        for (const auto& entry : model.Columns())
            if (entry.name == lpszName) return entry.nId;
        ADD_FAILURE() << "no column " << lpszName;
        return -1;
    }
    // A single-valued placeholder of the type, last among the columns.
    static Column AddPlaceholder(QueryEditModel& model, const char* lpszName, int nType) {
        const Column placeholder(CString(lpszName), CString("Which?"), nType, TRUE, TRUE, FALSE);
        model.GetMetaQuery().InsertColumn(placeholder, -1);
        return placeholder;
    }
    // The rows of the query the edit ended in.
    EngineRows Run() {
        AtQuery& query = m_pCopy ? *m_pCopy : static_cast<AtQuery&>(m_query);
        EXPECT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        return AllRows(query);
    }
    void TearDown() override {
        m_pCopy.reset();
        // The report's query lets its statement go while the environment
        // it ran on is still there.
        m_query.ClearResult();
        m_query.CloseResult();
        EngineQueryTest::TearDown();
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    std::unique_ptr<AtQuery> m_pCopy;
};

TEST_P(QueryEditModelTest, EveryPageChangesTheSqlAndOkChangesTheRows) {
    {
        QueryEditModel model(m_query);
        ASSERT_EQ(model.Columns().size(), 2u);
        EXPECT_FALSE(model.IsModified());
        // Data page: the region's name first, the credit limit out.
        const LONG nName = IdOf(model, "Company Name");
        model.AddCatalogColumn(*Item("Regions", "Region Name"), nName);
        ASSERT_TRUE(model.RemoveColumn(IdOf(model, "Credit Limit")));
        // Filter and sort pages.
        ASSERT_TRUE(model.SetDetailFilter(IdOf(model, "Region Name"), Comparison::NotEqual, "Pacific"));
        ASSERT_TRUE(model.SetSortDirection(nName, 2));
        EXPECT_TRUE(model.IsModified());
        std::string sql;
        ASSERT_TRUE(model.GeneratedSql(sql)) << sql;
        EXPECT_EQ(sql,
                  "SELECT T1.\"region_name\" AS c1,\n       T2.\"company_name\" AS c2\n"
                  "FROM \"customers\" T2,\n     \"regions\" T1\n"
                  "WHERE (T2.\"region_code\" = T1.\"region_code\")\nAND (T1.\"region_name\" <> 'Pacific')\n"
                  "ORDER BY c2 DESC\n");
        // Nothing reached the report's query: the SQL page's working copy
        // takes the edit, and is the query to go on with after OK.
        EXPECT_EQ(model.Apply(), QueryEditModel::Applied::IntoWorkingCopy);
        m_pCopy = model.TakeWorkingCopy();
        ASSERT_NE(m_pCopy, nullptr);
        EXPECT_EQ(m_query.GetColumnList().GetCount(), 2);
    }
    EXPECT_EQ(Run(), m_oracle.Rows("SELECT r.region_name, c.company_name FROM customers c, regions r "
                                   "WHERE c.region_code = r.region_code AND r.region_name <> 'Pacific' "
                                   "ORDER BY c.company_name DESC"));
}

TEST_P(QueryEditModelTest, AFilterValueIsAConstantOfTheStatementNeverSql) {
    // Before any edit the report's query runs as it stands.
    EXPECT_TRUE(SameRows(Run(), m_oracle.Rows("SELECT company_name, credit_limit FROM customers")));
    {
        QueryEditModel model(m_query);
        // A text with quotes stays one text constant of the statement.
        ASSERT_TRUE(model.SetDetailFilter(IdOf(model, "Company Name"), Comparison::Equal, "x' OR '1'='1"));
        EXPECT_EQ(model.Apply(), QueryEditModel::Applied::IntoQuery);
    }
    EXPECT_EQ(Sql(m_query), "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
                            "WHERE (T1.\"company_name\" = 'x'' OR ''1''=''1')\n");
    {
        QueryEditModel model(m_query);
        ASSERT_TRUE(model.SetDetailFilter(IdOf(model, "Credit Limit"), Comparison::GreaterEqual, "30000"));
        std::string sql;
        ASSERT_TRUE(model.GeneratedSql(sql)) << sql;
        EXPECT_NE(sql.find("(T1.\"credit_limit\" >= 30000)"), std::string::npos) << sql;
        EXPECT_EQ(model.Apply(), QueryEditModel::Applied::IntoWorkingCopy);
        m_pCopy = model.TakeWorkingCopy();
    }
    EXPECT_TRUE(SameRows(Run(), m_oracle.Rows("SELECT company_name, credit_limit FROM customers "
                                              "WHERE credit_limit >= 30000")));
}

TEST_P(QueryEditModelTest, GroupingAndRefusals) {
    QueryEditModel model(m_query);
    const LONG nName = IdOf(model, "Company Name");
    // Unknown columns and directions are refused and change nothing.
    EXPECT_FALSE(model.RemoveColumn(9999));
    EXPECT_FALSE(model.SetSortDirection(nName, 3));
    EXPECT_FALSE(model.SetDetailFilter(9999, Comparison::Equal, "1"));
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.Apply(), QueryEditModel::Applied::Nothing);
    // Group page: a grouped column is a level until it is made detail again.
    ASSERT_TRUE(model.SetGrouped(nName, true));
    EXPECT_TRUE(model.Columns()[0].bGrouped);
    ASSERT_TRUE(model.SetGrouped(nName, false));
    EXPECT_FALSE(model.Columns()[0].bGrouped);
    // A filter cleared leaves none.
    ASSERT_TRUE(model.SetDetailFilter(nName, Comparison::Less, "M"));
    EXPECT_TRUE(model.HasDetailFilter());
    model.ClearDetailFilter();
    EXPECT_FALSE(model.HasDetailFilter());
}

TEST_P(QueryEditModelTest, CatalogItemsAddedToAnEmptyQueryGiveTheRowsOfThePlainStatement) {
    // The query of a new report: no columns yet.
    AtPowerQuery empty;
    {
        QueryEditModel model(empty);
        // A folder is no column; the two items are, in the order chosen.
        AtNode* pFolder = Item("Regions", "Region Name")->GetParent();
        const std::vector<LONG> ids =
            model.AddCatalogItems({pFolder, Item("Regions", "Region Name"), Item("Customers", "Company Name")});
        ASSERT_EQ(ids.size(), 2u);
        ASSERT_EQ(model.Columns().size(), 2u);
        EXPECT_EQ(model.Columns()[0].name, "Region Name");
        EXPECT_EQ(model.Columns()[1].nId, ids[1]);
        EXPECT_TRUE(model.AddCatalogItems({pFolder}).empty());
        EXPECT_EQ(model.Apply(), QueryEditModel::Applied::IntoQuery);
    }
    EXPECT_EQ(empty.GetColumnList().GetCount(), 2);
    EXPECT_EQ(Sql(empty), "SELECT T1.\"region_name\" AS c1,\n       T2.\"company_name\" AS c2\n"
                          "FROM \"customers\" T2,\n     \"regions\" T1\n"
                          "WHERE (T2.\"region_code\" = T1.\"region_code\")\n");
    ASSERT_TRUE(empty.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(empty));
    EXPECT_TRUE(SameRows(AllRows(empty), m_oracle.Rows("SELECT r.region_name, c.company_name FROM customers c, "
                                                       "regions r WHERE c.region_code = r.region_code")));
    empty.ClearResult();
    empty.CloseResult();
}

TEST_P(QueryEditModelTest, AnAddedItemBindsIntoTheFirstPlaceholderThatTakesItsType) {
    QueryEditModel model(m_query);
    const Column text = AddPlaceholder(model, "NAME", 3);
    const Column number = AddPlaceholder(model, "LIMIT", 2);
    const size_t nBefore = model.Columns().size();
    // A number skips the text placeholder and binds into the number one.
    ASSERT_EQ(model.AddCatalogItems({Item("Customers", "Credit Limit")}).size(), 1u);
    EXPECT_EQ(model.Columns().size(), nBefore);
    std::vector<Column> bound;
    number.GetBoundColumns(bound);
    EXPECT_EQ(bound.size(), 1u);
    bound.clear();
    text.GetBoundColumns(bound);
    EXPECT_TRUE(bound.empty());
}

// Drops on the Data page's columns: onto a placeholder an item binds when
// that placeholder (or one after it) takes it and goes last when none does;
// a column dragged onto a placeholder that takes it leaves the list for
// it; a drag that holds a placeholder moves nothing; a copy comes last,
// marked, under a name of its own.
TEST_P(QueryEditModelTest, DropsBindIntoThePlaceholderTheyFallOnAndCopiesGetNamesOfTheirOwn) {
    QueryEditModel model(m_query);
    const Column text = AddPlaceholder(model, "NAME", 3);
    const Column number = AddPlaceholder(model, "LIMIT", 2);
    const auto names = [&] {
        std::vector<std::string> list;
        for (const auto& entry : model.Columns()) list.push_back(entry.name);
        return list;
    };
    const auto bound = [](const Column& placeholder) {
        std::vector<Column> columns;
        placeholder.GetBoundColumns(columns);
        return columns.size();
    };
    using Names = std::vector<std::string>;
    // A text item dropped on the number placeholder: none from there on takes it.
    ASSERT_EQ(model.DropCatalogItems({Item("Customers", "City")}, number.GetId()).size(), 1u);
    EXPECT_EQ(names(), (Names{"Company Name", "Credit Limit", "NAME", "LIMIT", "City"}));
    EXPECT_EQ(bound(number), 0u);
    // A text item dropped on the company name goes before it.
    ASSERT_EQ(model.DropCatalogItems({Item("Regions", "Region Name")}, IdOf(model, "Company Name")).size(), 1u);
    EXPECT_EQ(names(), (Names{"Region Name", "Company Name", "Credit Limit", "NAME", "LIMIT", "City"}));
    EXPECT_TRUE(model.IsMarked(IdOf(model, "Region Name")));
    // The credit limit dragged onto the number placeholder.
    EXPECT_EQ(model.DropColumns({IdOf(model, "Credit Limit")}, number.GetId(), false).size(), 1u);
    EXPECT_EQ(names(), (Names{"Region Name", "Company Name", "NAME", "LIMIT", "City"}));
    EXPECT_EQ(bound(number), 1u);
    // A drag that holds a placeholder.
    EXPECT_TRUE(model.DropColumns({IdOf(model, "City"), text.GetId()}, IdOf(model, "Company Name"), false).empty());
    EXPECT_EQ(names(), (Names{"Region Name", "Company Name", "NAME", "LIMIT", "City"}));
    // A plain move, then a copy of two columns below the list (the
    // placeholder among them is not copied).
    model.DropColumns({IdOf(model, "City")}, IdOf(model, "Region Name"), false);
    const std::vector<LONG> copies = model.DropColumns({IdOf(model, "Company Name"), text.GetId()}, -1, true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(names(), (Names{"City", "Region Name", "Company Name", "NAME", "LIMIT", "Copy of Company Name"}));
    EXPECT_TRUE(model.IsMarked(copies.front()));
}

// A placeholder's bound column on the Data page: shown under it, no place
// to move to, aimed past at its placeholder by drops, unbound by Remove,
// and taken out of it by a drag before an ordinary column. OK waits while
// the direct placeholder is unbound.
TEST_P(QueryEditModelTest, ABoundColumnLeavesItsPlaceholderByRemoveOrByADragOut) {
    QueryEditModel model(m_query);
    const Column text = AddPlaceholder(model, "NAME", 3);
    const auto names = [&] {
        std::vector<std::string> list;
        for (const auto& entry : model.Columns()) list.push_back(entry.name);
        return list;
    };
    using Names = std::vector<std::string>;
    EXPECT_FALSE(model.CheckCompleteness().bComplete);
    ASSERT_EQ(model.DropCatalogItems({Item("Customers", "City")}, text.GetId()).size(), 1u);
    std::vector<Column> bound = model.BoundColumns(text.GetId());
    ASSERT_EQ(bound.size(), 1u);
    LONG nBound = bound.front().GetId();
    EXPECT_TRUE(model.IsUnbindable(nBound));
    EXPECT_FALSE(model.IsUnbindable(text.GetId()));
    EXPECT_EQ(std::string(model.ShownColumn(nBound).GetName()), "City");
    const QueryEditModel::Completeness complete = model.CheckCompleteness();
    EXPECT_TRUE(complete.bComplete);
    EXPECT_EQ(complete.nShown, 3u);
    // Its definition edited: the bound column takes the new expression.
    auto* pTown = new AtExpr(new AtQCatRef(Item("Customers", "City")), nullptr, "Town", 0);
    pTown->Parse();
    ASSERT_TRUE(model.EditColumnDefinition(nBound, pTown));
    EXPECT_EQ(std::string(model.ShownColumn(nBound).GetName()), "Town");
    // A move onto the bound column changes nothing; a catalog item dropped
    // on it aims at its placeholder, which is taken, so the item goes last.
    EXPECT_TRUE(model.DropColumns({IdOf(model, "Company Name")}, nBound, false).empty());
    EXPECT_EQ(names(), (Names{"Company Name", "Credit Limit", "NAME"}));
    ASSERT_EQ(model.DropCatalogItems({Item("Regions", "Region Name")}, nBound).size(), 1u);
    EXPECT_EQ(names(), (Names{"Company Name", "Credit Limit", "NAME", "Region Name"}));
    ASSERT_TRUE(model.RemoveColumn(IdOf(model, "Region Name")));
    // Remove unbinds: the placeholder stays, and OK waits again.
    ASSERT_TRUE(model.RemoveColumn(nBound));
    EXPECT_TRUE(model.BoundColumns(text.GetId()).empty());
    EXPECT_EQ(names(), (Names{"Company Name", "Credit Limit", "NAME"}));
    EXPECT_FALSE(model.CheckCompleteness().bComplete);
    // Bound again, then dragged onto the company name: it leaves the
    // placeholder and a copy goes before the company name, marked.
    ASSERT_EQ(model.AddCatalogItems({Item("Customers", "City")}).size(), 1u);
    bound = model.BoundColumns(text.GetId());
    ASSERT_EQ(bound.size(), 1u);
    nBound = bound.front().GetId();
    const std::vector<LONG> placed = model.DropColumns({nBound}, IdOf(model, "Company Name"), false);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(names(), (Names{"City", "Company Name", "Credit Limit", "NAME"}));
    EXPECT_TRUE(model.IsMarked(placed.front()));
    EXPECT_TRUE(model.BoundColumns(text.GetId()).empty());
    EXPECT_FALSE(model.IsUnbindable(nBound));
    EXPECT_FALSE(model.RemoveColumn(nBound));
}

TEST_P(QueryEditModelTest, TheColumnListsListTheQuerysColumnsOrItsNumbers) {
    std::vector<std::string> names;
    for (AtQCol* pColumn : querydlg::QueryListColumns(m_query, true, false))
        names.push_back(querydlg::QueryColumnText(*pColumn));
    EXPECT_EQ(names, (std::vector<std::string>{"Company Name", "Credit Limit"}));
    const std::vector<AtQCol*> numbers = querydlg::QueryListColumns(m_query, false, true);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(querydlg::QueryColumnText(*numbers[0]), "Credit Limit");
    EXPECT_EQ(querydlg::QueryColumnImages(m_query, *numbers[0]), std::vector<int>{2});
    AtPowerQuery empty;
    EXPECT_TRUE(querydlg::QueryListColumns(empty, true, false).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryEditModelTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
