// Statements written by the request nodes run unchanged on SQLite and on
// PostgreSQL through the database layer and return the rows worked out by
// hand from the sample data (samples/sample-db.sql). The shapes are plain
// SQL that needs no translation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "CollLists.h"
#include "EngineTestSupport.h"
#include "SqlTestSupport.h"

using namespace sqltest;

namespace {

// The caller gets a bare pointer and hands it on to a tree. The weight bears on the place in the
// FROM clause: PlainEntriesJoinInTheWhereClause gives customers 2 and regions 1 and expects
// regions first, although it was added second.
CRqtSpecAtomicTable* Table(const char* text, const char* correlation, int weight) {
    auto* p = new CRqtSpecAtomicTable;
    p->Init(text, correlation, weight);
    return p;
}

// With kind 0 there is no right side, and a condition is not written as an ON clause but ends up
// in the WHERE clause. The outer kinds take both sides and a condition.
CRqtSpecTableReference* Reference(int kind, CRqtSpecNode* left, CExpr* condition, CRqtSpecNode* right = nullptr) {
    auto* p = new CRqtSpecTableReference;
    p->SetJoin(kind, left, condition, right);
    return p;
}

// The columns are passed without a name, so they are named c1, c2 and so on from the counter of
// the installed run. A run must therefore be in place before this is called, and the order in
// which selects are built decides their column names.
CRqtSpecSelect* NewSelect(std::initializer_list<CExpr*> columns) {
    auto* p = new CRqtSpecSelect;
    p->Init(FALSE);
    for (CExpr* pColumn : columns) {
        BOOL bReused = FALSE;
        p->AddColumn(pColumn, nullptr, TRUE, bReused);
    }
    return p;
}

void Where(CRqtSpecSelect& select, CExpr* pCondition) {
    auto* pFilter = new CRqtSpecDataFilter;
    pFilter->SetCondition(pCondition);
    select.SetSlot(CRqtSpecSelect::DATA_FILTER, pFilter);
}

// The key is a column name and not an expression, so it has to match a name the select gives out,
// such as c1 for the first column built in a fresh run.
void OrderBy(CRqtSpecSelect& select, const char* lpszName, int nDirection) {
    auto* pKey = new CRqtSpecSortSpec;
    pKey->InitWithName(lpszName, nDirection);
    auto* pOrderBy = new CRqtSpecOrderBy;
    pOrderBy->AddSpec(pKey);
    select.SetSlot(CRqtSpecSelect::ORDER_BY, pOrderBy);
}

// The parameter names the engine. GoogleTest builds a new fixture for each test and engine, so
// column and table numbers start afresh each time and a test can rely on c1.
class StatementsOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
    TestRun run;
};

TEST_P(StatementsOnEngines, AQuotedCharacterLiteralFindsItsRow) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    std::unique_ptr<CRqtSpecSelect> select(NewSelect({Col("T1.\"full_name\""), Col("T1.\"staff_id\"")}));
    select->GetFromList()->AddChild(Reference(0, Table("\"sales_staff\"", "T1", 1), nullptr));
    // Operator 63 is written as an equals sign, as the join text expected in
    // OuterJoinsKeepTheirPreservedSide shows.
    Where(*select, MakeComparison(63, Col("T1.\"full_name\""), Chars("Dev O'Hara")));
    const std::string sql = Text(*select);
    // The apostrophe inside the value has to be doubled; a single one would end the literal after
    // Dev O and leave the rest as stray SQL.
    EXPECT_NE(sql.find("'Dev O''Hara'"), std::string::npos);
    EXPECT_EQ(engine.Rows(sql), (EngineRows{{"Dev O'Hara", "6"}}));
    // An injected text is compared as data.
    std::unique_ptr<CRqtSpecSelect> injected(NewSelect({Col("T1.\"staff_id\"")}));
    injected->GetFromList()->AddChild(Reference(0, Table("\"sales_staff\"", "T1", 1), nullptr));
    Where(*injected, MakeComparison(63, Col("T1.\"full_name\""), Chars("x' or '1'='1")));
    // No member of staff bears that whole text as a name, so no row matches. Had the quote after x
    // closed the literal, the condition would end in or '1'='1' and return the whole table.
    EXPECT_EQ(engine.Rows(Text(*injected)), EngineRows{});
}

TEST_P(StatementsOnEngines, PlainEntriesJoinInTheWhereClause) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    std::unique_ptr<CRqtSpecSelect> select(NewSelect({Col("T1.\"company_name\""), Col("T2.\"region_name\"")}));
    CRqtSpecJoin* pFrom = select->GetFromList();
    // The condition names T2, which joins the list after this entry. That works because the
    // condition is written in the WHERE clause, where both tables are known.
    pFrom->AddChild(Reference(0, Table("\"customers\"", "T1", 2),
                              MakeComparison(63, Col("T1.\"region_code\""), Col("T2.\"region_code\""))));
    pFrom->AddChild(Reference(0, Table("\"regions\"", "T2", 1), nullptr));
    // This restricts the region alone. If the join condition were lost beside it, every customer
    // would be paired with the Pacific region instead of the three that belong there.
    Where(*select, MakeComparison(63, Col("T2.\"region_code\""), Chars("PC")));
    // The rows are compared in the order they arrive, and SQL promises none without an ORDER BY.
    OrderBy(*select, "c1", SORT_ASCENDING);
    const std::string sql = Text(*select);
    EXPECT_NE(sql.find("FROM \"regions\" T2,\n     \"customers\" T1\n"), std::string::npos) << sql;
    EXPECT_EQ(engine.Rows(sql), (EngineRows{{"Cobalt Freight", "Pacific"},
                                            {"Redwood Traders", "Pacific"},
                                            {"Vantage Marine", "Pacific"}}));
}

TEST_P(StatementsOnEngines, OuterJoinsKeepTheirPreservedSide) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    // Customers of the north east with their staff member, if any; the
    // left join written with the customers first, then the same join as a
    // right join with the sides given the other way round.
    for (int kind : {CRqtSpecTableReference::LEFT_OUTER, CRqtSpecTableReference::RIGHT_OUTER}) {
        // The tree is built anew in each pass, as the condition and the tables belong to the
        // select that is freed at the end of the pass.
        std::unique_ptr<CRqtSpecSelect> select(NewSelect({Col("T1.\"company_name\""), Col("T2.\"full_name\"")}));
        CRqtSpecNode* pCustomers = Table("\"customers\"", "T1", 1);
        CRqtSpecNode* pStaff = Table("\"sales_staff\"", "T2", 2);
        CExpr* pOn = MakeComparison(63, Col("T1.\"staff_id\""), Col("T2.\"staff_id\""));
        // Swapping the sides along with the kind keeps customers preserved in both passes. The
        // right join is expected to be turned round when written, so one LEFT OUTER JOIN text
        // serves for both.
        select->GetFromList()->AddChild(kind == CRqtSpecTableReference::LEFT_OUTER
                                            ? Reference(kind, pCustomers, pOn, pStaff)
                                            : Reference(kind, pStaff, pOn, pCustomers));
        Where(*select, MakeComparison(63, Col("T1.\"region_code\""), Chars("NE")));
        OrderBy(*select, "c1", SORT_ASCENDING);
        // Both passes share the fixture's run. Without going back to 1, the second select's
        // columns would start at c3 and its ORDER BY c1 would name no column.
        run->SetColumnCounter(1);
        const std::string sql = Text(*select);
        EXPECT_NE(sql.find("(\"customers\" T1 LEFT OUTER JOIN \"sales_staff\" T2 ON T1.\"staff_id\" = T2.\"staff_id\")"),
                  std::string::npos)
            << sql;
        // Brightline Foods has no staff member and proves the point: an inner join, or one that
        // preserved the staff side, would drop it.
        EXPECT_EQ(engine.Rows(sql), (EngineRows{{"Brightline Foods", "NULL"},
                                                {"Harbor Supply", "Ada Brennan"},
                                                {"Sable Textiles", "Ada Brennan"}}));
    }
}

TEST_P(StatementsOnEngines, DerivedTablesGroupAndOrder) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    // The inner select has to be built first so that its columns take c1 and c2, the names the
    // outer select and its grouping refer to.
    CRqtSpecSelect* pInner = NewSelect({Col("T1.\"region_code\""), new CExprNullLiteral(2)});
    pInner->GetFromList()->AddChild(Reference(0, Table("\"customers\"", "T1", 1), nullptr));
    Where(*pInner, MakeComparison(68, Col("T1.\"staff_id\""), Num("4")));
    std::unique_ptr<CRqtSpecSelect> outer(new CRqtSpecSelect);
    outer->Init(FALSE);
    // The inner select passes into the outer tree here, which is why the unique_ptr holds the
    // outer one alone.
    outer->GetFromList()->AddDerivedTable(pInner);
    BOOL bReused = FALSE;
    outer->AddColumn(Col("c1"), Col("c1"), FALSE, bReused);
    outer->AddColumn(Col("c2"), Col("c2"), FALSE, bReused);
    auto* pGroupBy = new CRqtSpecGroupBy;
    CObList items;
    items.AddTail(Col("c1"));
    items.AddTail(Col("c2"));
    pGroupBy->SetItems(items);
    pGroupBy->SetOutput(TRUE);
    outer->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
    OrderBy(*outer, "c1", SORT_DESCENDING);
    const std::string sql = Text(*outer);
    EXPECT_NE(sql.find(") D1\n\nGROUP BY c1,c2\n"), std::string::npos) << sql;
    // Customers served by someone other than staff member 4 (customers
    // without staff drop out of the inequality): NE 1, 9; SW 2, 6; PC 4, 8, 12.
    EXPECT_EQ(engine.Rows(sql), (EngineRows{{"SW", "NULL"}, {"PC", "NULL"}, {"NE", "NULL"}}));
}

// Both names run the same expectations, so a statement that suits just one engine fails here.
INSTANTIATE_TEST_SUITE_P(Engines, StatementsOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
