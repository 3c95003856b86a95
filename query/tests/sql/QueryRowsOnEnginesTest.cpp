// Statements that list queries over the sample catalog generate, run on
// SQLite and on PostgreSQL through the database layer: each returns the rows
// of a plain query written here over the same data.
#include "SampleQueryFixture.h"

#include <functional>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"

using namespace sqlq;

namespace {

// The builder methods are public because the build functions in Cases() are not members and reach
// the fixture only through the reference they are given.
class QueryRowsOnEngines : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
public:
    AtQCol* Column(AtPowerQuery& q, const char* f, const char* i) { return AddColumn(q, f, i); }
    AtExpr* CatalogItem(const char* f, const char* i) { return Item(f, i); }
    // Changes the join in the catalog, not in one query, so it must be called before the statement
    // is generated and still holds for the cases that follow. With no path between the two tables
    // nothing changes, and the statement keeps the join it had.
    void OuterJoin(const char* a, const char* b, int nType) {
        if (AtPath* pPath = m_catalog.GetMap()->FindEntry(Table(a), Table(b))) pPath->SetJoinType(nType);
    }
    // The condition goes to the active profile of the catalog, so it also applies to queries built
    // later in the same test; the case that uses it stands last.
    void RowCondition(const char* lpszTable, AtExpr* pCondition) {
        m_catalog.GetCatalogAdmin()->GetActiveProfile()->SetTableFilter(Table(lpszTable), pCondition);
    }

protected:
    // Looks a table up by its own name, such as "customers", not by the "Customers" under which
    // columns are added. The first match wins, and an unknown name gives nullptr.
    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_catalog.GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
            if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)); pTable != nullptr && pTable->GetName() == lpszName)
                return pTable;
        return nullptr;
    }
    SampleEngine engine;
};

// One comparison: build fills an empty query and may first change the catalog, and lpszOracle is
// the plain statement whose rows the generated one must return.
struct RowsCase {
    const char* lpszName;
    std::function<void(QueryRowsOnEngines&, AtPowerQuery&)> build;
    const char* lpszOracle;
};

// The list is built once and shared by both engines' runs, so a build function keeps no state and
// makes its columns and expressions anew in each call.
const std::vector<RowsCase>& Cases() {
    static const std::vector<RowsCase> cases = {
        {"sorted list with a filter",
         [](QueryRowsOnEngines& t, AtPowerQuery& q) {
             auto& b = t;
             AtQCol* pName = b.Column(q, "Customers", "Company Name");
             AtQCol* pLimit = b.Column(q, "Customers", "Credit Limit");
             // The last argument is the direction: 2 here matches DESC in the plain statement, 1
             // elsewhere matches ascending order.
             q.SetColumnSort(pName, 1, 2);
             q.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), Num("30000")}),
                               TRUE);
         },
         "SELECT company_name, credit_limit FROM customers WHERE credit_limit > 30000 ORDER BY company_name DESC"},
        {"join along three tables",
         [](QueryRowsOnEngines& t, AtPowerQuery& q) {
             auto& b = t;
             AtQCol* pLine = b.Column(q, "Product Lines", "Line Name");
             AtQCol* pProduct = b.Column(q, "Products", "Product Name");
             AtQCol* pQuantity = b.Column(q, "Order Lines", "Quantity");
             // The middle argument ranks the sort columns: line name first, then product name,
             // then quantity, as in the plain ORDER BY.
             q.SetColumnSort(pLine, 1, 1);
             q.SetColumnSort(pProduct, 2, 1);
             q.SetColumnSort(pQuantity, 3, 1);
         },
         "SELECT l.line_name, p.product_name, o.quantity FROM product_lines l, products p, order_lines o "
         "WHERE l.line_id = p.line_id AND o.product_id = p.product_id "
         "ORDER BY l.line_name, p.product_name, o.quantity"},
        {"an outer join keeps the customers without a salesman",
         [](QueryRowsOnEngines& t, AtPowerQuery& q) {
             auto& b = t;
             // Type 1 with customers named first corresponds to customers LEFT OUTER JOIN
             // sales_staff, so a customer without a match stays, with no name beside it.
             b.OuterJoin("customers", "sales_staff", 1);
             q.SetOptionB(1);
             AtQCol* pName = b.Column(q, "Customers", "Company Name");
             b.Column(q, "Sales Staff", "Full Name");
             q.SetColumnSort(pName, 1, 1);
         },
         "SELECT c.company_name, s.full_name FROM customers c LEFT OUTER JOIN sales_staff s ON c.staff_id = s.staff_id "
         "ORDER BY c.company_name"},
        {"the user's row condition",
         [](QueryRowsOnEngines& t, AtPowerQuery& q) {
             auto& b = t;
             // The query itself gets no filter; the restriction to 'NE' can reach its statement
             // only through the profile.
             b.RowCondition("customers", MakeExpr(AtExpr::KindFilter, {ItemToken(b.CatalogItem("Customers", "Region Code")),
                                                                        Tok(TokId::Equal), Str("NE")}));
             AtQCol* pName = b.Column(q, "Customers", "Company Name");
             b.Column(q, "Orders", "Order Id");
             q.SetColumnSort(pName, 1, 1);
         },
         "SELECT c.company_name, o.order_id FROM customers c, orders o WHERE c.customer_id = o.customer_id "
         "AND c.region_code = 'NE' ORDER BY c.company_name"},
    };
    return cases;
}

TEST_P(QueryRowsOnEngines, GeneratedStatementsReturnThePlainQuerysRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const RowsCase& c : Cases()) {
        AtPowerQuery query;
        c.build(*this, query);
        const std::string sql = Sql(query);
        const EngineRows rows = engine.Rows(sql);
        // Two empty results would compare equal, so a case must also return rows. Both checks let
        // the loop go on to the next case after a failure.
        EXPECT_FALSE(rows.empty()) << c.lpszName << "\n" << sql;
        EXPECT_EQ(rows, engine.Rows(c.lpszOracle)) << c.lpszName << "\n" << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryRowsOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
