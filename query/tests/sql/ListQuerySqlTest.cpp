// The SQL texts of list and grouped queries over the sample catalog, the
// governor's messages that the request building adds, and the names that
// stay the same from one generation to the next.
#include "SampleQueryFixture.h"

#include "CRqtSpecTable.h"

#include <functional>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryExeError.h"

using namespace sqlq;

namespace {

// Each test builds a query over the fixture's catalog, has Sql() generate its text, and checks
// either that text or the error codes the generation leaves in a list. Besides the query itself,
// the tests change two things that Sql() takes into account: the governor of the active profile
// and the join paths of the catalog's map. The exact texts sit in a table of cases whose build
// functions fill an empty query. The permission and limit tests instead generate one query
// repeatedly, changing a single setting between runs. They reuse one error list, so it must be
// emptied before the next run or the codes of two runs would mix.
class ListQuerySql : public SampleQueryTest {
protected:
    AtGovernor& Governor() { return m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor(); }
    // Matches the table's own name exactly, as in "sales_staff", not the "Sales Staff" form that
    // AddColumn takes. The answer is null when no table has the name, so callers check the path
    // they look up with it.
    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_catalog.GetRoot()->CollectTables(tables);
        // GetNext moves the position on before the entry is tested, and the cast passes over
        // entries that are not tables. The local list holds bare pointers, so the table returned
        // outlives it.
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
            if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)); pTable != nullptr && pTable->GetName() == lpszName)
                return pTable;
        return nullptr;
    }
    // The codes of the errors, in list order.
    static std::vector<int> Codes(const CObList& errors) {
        std::vector<int> codes;
        // The cast is unchecked, so the list may hold nothing but QueryExeError objects. Repeated
        // codes are kept, which means that comparing with {300} also proves that no second message
        // was added.
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;)
            codes.push_back(static_cast<const QueryExeError*>(errors.GetNext(pos))->GetCodeValue());
        return codes;
    }
    // A CObList does not delete what it points to, so each error is taken off the list and deleted
    // here. Letting the list go out of scope with entries in it would leak them.
    static void Clear(CObList& errors) {
        while (!errors.IsEmpty()) delete errors.RemoveHead();
    }
};

// One row of the text table: the name is printed when the case fails, build fills a fresh query,
// and the expected SQL must match to the last space and line break.
struct TextCase {
    const char* lpszName;
    std::function<void(ListQuerySql&, AtPowerQuery&)> build;
    const char* lpszSql;
};

// The build functions are free lambdas, not members of the fixture, so they cannot call its
// protected helpers. This class passes those helpers on as public ones.
class ListQuerySqlCases : public ListQuerySql {
public:
    AtQCol* Column(AtPowerQuery& q, const char* f, const char* i) { return AddColumn(q, f, i); }
    AtExpr* CatalogItem(const char* f, const char* i) { return Item(f, i); }
    // The columns in forColumns become the "for" part of the aggregate: a Sum of the credit limit
    // for the region column comes out as XSUM(c7 for c6).
    AtQCol* Aggregate(AtPowerQuery& q, int nId, AtQCol* pOf, std::vector<AtQCol*> forColumns = {}) {
        return AddAggregate(q, Tok(nId), pOf, std::move(forColumns));
    }
    void GroupBy(AtPowerQuery& q, AtQCol* c) { Group(q, c); }
    // This changes the path in the catalog's map, not the query, so the setting outlasts the query
    // and the caller has to put it back. A failed assertion returns from this helper only; the
    // case that called it goes on.
    void OuterJoin(const char* a, const char* b) {
        AtPath* pPath = m_catalog.GetMap()->FindEntry(Table(a), Table(b));
        ASSERT_NE(pPath, nullptr);
        pPath->SetJoinType(1);
    }
};

const std::vector<TextCase>& TextCases() {
    // Built on the first call and kept. The lambdas capture nothing and get the fixture and the
    // query as arguments, so the list holds no state of a particular test.
    static const std::vector<TextCase> cases = {
        {"one table",
         [](ListQuerySql& t, AtPowerQuery& q) {
             // The cast holds only because the one test that runs these cases passes itself, a
             // ListQuerySqlCases. Running the table from a plain ListQuerySql test would make it
             // invalid.
             auto& c = static_cast<ListQuerySqlCases&>(t);
             c.Column(q, "Customers", "Company Name");
             c.Column(q, "Customers", "City");
         },
         "SELECT T1.\"company_name\" AS c1,\n       T1.\"city\" AS c2\nFROM \"customers\" T1\n"},
        {"two tables joined by their key",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             c.Column(q, "Customers", "Company Name");
             c.Column(q, "Regions", "Region Name");
         },
         "SELECT T1.\"company_name\" AS c1,\n       T2.\"region_name\" AS c2\nFROM \"customers\" T1,\n     \"regions\" T2\n"
         "WHERE (T1.\"region_code\" = T2.\"region_code\")\n"},
        {"a detail filter and a descending sort",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             AtQCol* pName = c.Column(q, "Customers", "Company Name");
             AtQCol* pLimit = c.Column(q, "Customers", "Credit Limit");
             // The second argument is the place in the sort order and the third the direction,
             // where 1 gives ASC and 2 gives DESC. The ORDER BY names the column by its alias, c1,
             // while the filter below is written with the table's own column.
             q.SetColumnSort(pName, 1, 2);
             q.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("30000")}),
                               TRUE);
         },
         "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
         "WHERE (T1.\"credit_limit\" > 30000)\nORDER BY c1 DESC\n"},
        {"a filter on a table no column reads brings that table in",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             c.Column(q, "Customers", "Company Name");
             // The filter reads a catalog item, not a column of the query. The regions table
             // therefore gets an alias and its join condition, but nothing is added to the select
             // list.
             q.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ItemToken(c.CatalogItem("Regions", "Region Name")),
                                                             Tok(TokId::Equal), Str("Pacific")}),
                               TRUE);
         },
         "SELECT T1.\"company_name\" AS c1\nFROM \"customers\" T1,\n     \"regions\" T2\n"
         "WHERE (T1.\"region_code\" = T2.\"region_code\")\nAND (T2.\"region_name\" = 'Pacific')\n"},
        {"three tables along two joins, sorted by two columns",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             AtQCol* pLine = c.Column(q, "Product Lines", "Line Name");
             AtQCol* pProduct = c.Column(q, "Products", "Product Name");
             c.Column(q, "Order Lines", "Quantity");
             // Places 1 and 2 settle the order of the sort keys, giving "c1 ASC,c2 ASC". The two
             // joins of this case meet in the products table, T2, which links the other two.
             q.SetColumnSort(pLine, 1, 1);
             q.SetColumnSort(pProduct, 2, 1);
         },
         "SELECT T1.\"line_name\" AS c1,\n       T2.\"product_name\" AS c2,\n       T3.\"quantity\" AS c3\n"
         "FROM \"product_lines\" T1,\n     \"products\" T2,\n     \"order_lines\" T3\n"
         "WHERE (T1.\"line_id\" = T2.\"line_id\") AND (T3.\"product_id\" = T2.\"product_id\")\nORDER BY c1 ASC,c2 ASC\n"},
        {"an outer join keeps the customers without a salesman",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             c.OuterJoin("customers", "sales_staff");
             q.SetOptionB(1);
             c.Column(q, "Customers", "Company Name");
             c.Column(q, "Sales Staff", "Full Name");
         },
         "SELECT T1.\"company_name\" AS c1,\n       T2.\"full_name\" AS c2\n"
         "FROM (\"customers\" T1 LEFT OUTER JOIN \"sales_staff\" T2 ON T1.\"staff_id\" = T2.\"staff_id\")\n"},
        {"a group column, a total per group and a report total",
         [](ListQuerySql& t, AtPowerQuery& q) {
             auto& c = static_cast<ListQuerySqlCases&>(t);
             AtQCol* pRegion = c.Column(q, "Customers", "Region Code");
             AtQCol* pLimit = c.Column(q, "Customers", "Credit Limit");
             // Grouping alone brings a sort: no SetColumnSort is called here, yet the details are
             // ordered by c6, the region code.
             c.GroupBy(q, pRegion);
             c.Aggregate(q, TokId::Sum, pLimit, {pRegion});
         },
         // With the program free to compute, the total is taken over the
         // details: the level select of the totals, which nothing reads
         // then, is not joined, and the sort goes down to the details.
         "SELECT c6 AS c1,\n       c7 AS c2,\n       XSUM(c7 for c6) AS c3\nFROM \n"
         "(SELECT T1.\"region_code\" AS c6,\n       T1.\"credit_limit\" AS c7\nFROM \"customers\" T1\n"
         "ORDER BY c6 ASC\n) D1\n"},
    };
    return cases;
}

TEST_F(ListQuerySqlCases, GenerateTheirTexts) {
    for (const TextCase& c : TextCases()) {
        // A new query for each case lets the aliases start again at T1 and c1, as the expected
        // texts assume.
        AtPowerQuery query;
        c.build(*this, query);
        // An expectation rather than an assertion, so one wrong text does not keep the later cases
        // from running.
        EXPECT_EQ(Sql(query), c.lpszSql) << c.lpszName;
        // The paths changed by a case go back to inner joins.
        if (AtPath* pPath = m_catalog.GetMap()->FindEntry(Table("customers"), Table("sales_staff"))) pPath->SetJoinType(0);
    }
}

TEST_F(ListQuerySql, TwoGenerationsGiveTheSameNames) {
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Regions", "Region Name");
    const std::string first = Sql(query);
    EXPECT_EQ(Sql(query), first);
    // Two empty texts would also be equal, so this makes sure that the repeated generation really
    // produced a select list.
    EXPECT_NE(first.find("AS c1"), std::string::npos);
    EXPECT_EQ(query.GetLastSqlText(), first.c_str());
}

TEST_F(ListQuerySql, TablesBeyondTheGovernorsLimitsWarnAndRefuse) {
    AtPowerQuery query;
    AddColumn(query, "Product Lines", "Line Name");
    AddColumn(query, "Products", "Product Name");
    AddColumn(query, "Order Lines", "Quantity");
    CObList errors;
    // The query reads three tables, one more than the limit of 2, so the warning carries the count
    // "3" and then the limit "2" as its arguments.
    Governor().SetTablesPerReportWarnAfter(2);
    Sql(query, &errors);
    // An assertion, because the next line takes the head of the list and would have nothing to
    // read if it were empty.
    ASSERT_EQ(Codes(errors), (std::vector<int>{300}));
    const auto* pWarning = static_cast<const QueryExeError*>(errors.GetHead());
    EXPECT_EQ(pWarning->GetSeverity(), 0);
    ASSERT_EQ(pWarning->GetArgumentCount(), 2);
    EXPECT_EQ(pWarning->GetArguments()[0], "3");
    EXPECT_EQ(pWarning->GetArguments()[1], "2");
    Clear(errors);

    Governor().SetTablesPerReportWarnAfter(0);  // no limit
    Governor().SetMaxTablesPerReport(2);
    // The unchanged query now gets another answer, so the limits are consulted at each generation
    // and not when the columns are added.
    Sql(query, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{109}));
    Clear(errors);
    Governor().SetMaxTablesPerReport(3);  // not smaller than the count
    Sql(query, &errors);
    EXPECT_TRUE(errors.IsEmpty());
    Governor().SetMaxTablesPerReport(0);
}

TEST_F(ListQuerySql, CrossProductsAndOuterJoinsFollowTheirPermissions) {
    // Without its join to the products, the product lines join nothing:
    // with the regions they form a cross product.
    AtMap* pMap = m_catalog.GetMap();
    AtPath* pLines = pMap->FindEntry(Table("product_lines"), Table("products"));
    ASSERT_NE(pLines, nullptr);
    pMap->RemoveJoin(pLines, TRUE);
    AtPowerQuery cross;
    AddColumn(cross, "Regions", "Region Name");
    AddColumn(cross, "Product Lines", "Line Name");
    CObList errors;
    // The three permissions are tried on the same query: denied gives code 104, warn gives 304,
    // and allowed adds nothing.
    Governor().SetCrossProductPermission(AT_PERMISSION_DENIED);
    Sql(cross, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{104}));
    Clear(errors);
    Governor().SetCrossProductPermission(AT_PERMISSION_WARN);
    Sql(cross, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{304}));
    Clear(errors);
    Governor().SetCrossProductPermission(AT_PERMISSION_ALLOWED);
    Sql(cross, &errors);
    EXPECT_TRUE(errors.IsEmpty());

    AtPath* pPath = m_catalog.GetMap()->FindEntry(Table("customers"), Table("sales_staff"));
    ASSERT_NE(pPath, nullptr);
    // From here the path joins outer, and the same three steps give 105, 306 and no message. The
    // path goes back to type 0 at the end.
    pPath->SetJoinType(1);
    AtPowerQuery outer;
    AddColumn(outer, "Customers", "Company Name");
    AddColumn(outer, "Sales Staff", "Full Name");
    Governor().SetOuterJoinPermission(AT_PERMISSION_DENIED);
    Sql(outer, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{105}));
    Clear(errors);
    Governor().SetOuterJoinPermission(AT_PERMISSION_WARN);
    Sql(outer, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{306}));
    Clear(errors);
    Governor().SetOuterJoinPermission(AT_PERMISSION_ALLOWED);
    pPath->SetJoinType(0);
}

// A join the query keeps of its own (added in the query dialog) joins two
// tables that the catalog does not: no cross product, and the statement
// carries its condition; a query without it still makes the cross product.
TEST_F(ListQuerySql, TheQuerysOwnJoinJoinsTablesTheCatalogDoesNot) {
    AtMap* pMap = m_catalog.GetMap();
    AtPath* pLines = pMap->FindEntry(Table("product_lines"), Table("products"));
    ASSERT_NE(pLines, nullptr);
    // With FALSE the path leaves the map but the object stays alive. It has to, because pLines is
    // handed to the second query further down.
    pMap->RemoveJoin(pLines, FALSE);
    Governor().SetCrossProductPermission(AT_PERMISSION_DENIED);

    // The counterpart without a join of its own: code 104 shows that the catalog no longer links
    // the two tables, so the empty error list of the next query must come from its own join.
    AtPowerQuery without;
    AddColumn(without, "Product Lines", "Line Name");
    AddColumn(without, "Products", "Product Name");
    CObList errors;
    Sql(without, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{104}));
    Clear(errors);

    AtPowerQuery query;
    AddColumn(query, "Product Lines", "Line Name");
    AddColumn(query, "Products", "Product Name");
    // The path must be in the list before the SQL is generated. It must not be deleted here or
    // added to a second query, since this one now owns it.
    query.GetJoinObjects().AddTail(pLines);  // the query owns it now
    const std::string sql = Sql(query, &errors);
    EXPECT_TRUE(errors.IsEmpty()) << Codes(errors).size();
    Clear(errors);
    EXPECT_NE(sql.find("product_lines"), std::string::npos) << sql;
    // Neither selected column is line_id, so finding it in the text shows that the join condition
    // was written.
    EXPECT_NE(sql.find("line_id"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("CROSS"), std::string::npos) << sql;
    // The catalog's map lent nothing for good.
    EXPECT_EQ(pMap->FindEntry(Table("product_lines"), Table("products")), nullptr);
}

// A query that sends its stored SQL, read from a build that kept no FROM
// list with it, gets the list from its tables: the one its generated
// statement has.
TEST_F(ListQuerySql, AStoredSqlQueryWithoutItsFromListGetsItFromItsTables) {
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Sales Staff", "Full Name");
    AddColumn(query, "Regions", "Region Name");
    const std::string generated = Sql(query);
    query.SetStoredSqlText(generated.c_str());
    query.SetQueryUse(QueryUse::StoredSql);
    // The stored text and the query use are set first; the rebuild then derives the FROM list from
    // the tables of the query's columns.
    query.RebuildSavedJoin();
    auto* pJoin = dynamic_cast<CRqtSpecJoin*>(query.GetSavedJoin());
    ASSERT_NE(pJoin, nullptr);
    CString from;
    pJoin->GenerateFromList(from);
    // Looking for each table by name also rules out an empty list, which the search in the
    // generated text below would find at position 0.
    for (const char* lpszTable : {"\"customers\"", "\"sales_staff\"", "\"regions\""})
        EXPECT_NE(std::string(from.Str()).find(lpszTable), std::string::npos) << from.Str();
    EXPECT_NE(generated.find(std::string(from.Str())), std::string::npos) << from.Str() << "\n" << generated;
    // The statement sent is still the stored one.
    EXPECT_EQ(Sql(query), generated);
}

// An older stored statement with an outer join gets its FROM list rebuilt
// without the outer join under a class that denies them; the text it sends
// still joins outer, so the class refuses it.
TEST_F(ListQuerySql, AnOlderStoredStatementWithAnOuterJoinIsRefusedWhereOuterJoinsAreDenied) {
    AtPath* pPath = m_catalog.GetMap()->FindEntry(Table("customers"), Table("sales_staff"));
    ASSERT_NE(pPath, nullptr);
    pPath->SetJoinType(1);
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Sales Staff", "Full Name");
    query.SetOptionB(1);  // the query takes the catalog's outer joins
    Governor().SetOuterJoinPermission(AT_PERMISSION_ALLOWED);
    const std::string generated = Sql(query);
    // The stored text has to contain the outer join, or the codes expected in the loop would have
    // no cause.
    ASSERT_NE(generated.find("LEFT OUTER JOIN"), std::string::npos) << generated;
    query.SetStoredSqlText(generated.c_str());
    query.SetQueryUse(QueryUse::StoredSql);
    CObList errors;
    for (const auto& [permission, expected] : {std::pair{AT_PERMISSION_DENIED, std::vector<int>{105}},
                                                std::pair{AT_PERMISSION_WARN, std::vector<int>{306}},
                                                std::pair{AT_PERMISSION_ALLOWED, std::vector<int>{}}}) {
        // The permission is set before the rebuild because the rebuilt FROM list depends on it.
        // The stored text stays the same through all three turns, so only the permission decides
        // between 105, 306 and no code.
        Governor().SetOuterJoinPermission(permission);
        query.RebuildSavedJoin();
        Sql(query, &errors);
        EXPECT_EQ(Codes(errors), expected) << permission;
        Clear(errors);
    }
    Governor().SetOuterJoinPermission(AT_PERMISSION_ALLOWED);
    pPath->SetJoinType(0);
}

TEST_F(ListQuerySql, SortingOnAColumnThatIsNoKeyFollowsItsPermission) {
    AtPowerQuery query;
    AtQCol* pCity = AddColumn(query, "Customers", "City");
    AtQCol* pId = AddColumn(query, "Customers", "Customer Id");
    query.SetColumnSort(pId, 1, 1);
    CObList errors;
    Governor().SetNonIndexSortingPermission(AT_PERMISSION_DENIED);
    Sql(query, &errors);
    EXPECT_TRUE(errors.IsEmpty());  // the key column sorts freely
    // The key column keeps the first place and the city is added as the second, so a single sort
    // column that is no key is enough for code 106.
    query.SetColumnSort(pCity, 2, 1);
    Sql(query, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{106}));
    Clear(errors);
    Governor().SetNonIndexSortingPermission(AT_PERMISSION_WARN);
    Sql(query, &errors);
    EXPECT_EQ(Codes(errors), (std::vector<int>{305}));
    Clear(errors);
    Governor().SetNonIndexSortingPermission(AT_PERMISSION_ALLOWED);
}

TEST_F(ListQuerySql, AnEmbeddedGenerationWritesNoOrderBy) {
    AtPowerQuery query;
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    query.SetColumnSort(pName, 1, 1);
    // The normal generation is checked first, so that the missing ORDER BY afterwards can only
    // come from the change to nested use and not from a sort that was never set.
    EXPECT_NE(Sql(query).find("ORDER BY"), std::string::npos);
    query.SetQueryUse(QueryUse::Nested);
    EXPECT_EQ(Sql(query).find("ORDER BY"), std::string::npos);
}

}  // namespace
