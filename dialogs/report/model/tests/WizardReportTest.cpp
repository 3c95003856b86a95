// The wizard's report over the sample catalog: the query made from the
// chosen items runs on the sample database and its rows equal a plain SQL
// statement; the report gets a column frame per new column; choices that
// cannot be built are refused with the query left as it was.
#include "dialogs/report/model/WizardCatalogItems.h"
#include "dialogs/report/model/WizardCrosstabEdges.h"
#include "dialogs/report/model/WizardReport.h"

#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "SampleQuery.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "AtQRef.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "BrnSqliteTools.h"
#include "ZelArchiveTestBytes.h"
#include "ZelTestFolder.h"
#include "catalog/model/AtFolder.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/props/AtAlign.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtXColTitles.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/xtab/AtXtabQuery.h"
#include "view/commands/CrosstabSubtotalCells.h"
#include "DetailSpec.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

namespace {

// The rows of a plain statement, read with SQLite's own calls.
bool PlainRows(const std::string& db, const char* lpszSql, std::vector<std::vector<std::string>>& rows) {
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(db.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* pStmt = nullptr;
    bool ok = sqlite3_prepare_v2(pDb, lpszSql, -1, &pStmt, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(pStmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(pStmt); ++i) {
            const unsigned char* p = sqlite3_column_text(pStmt, i);
            row.emplace_back(p != nullptr ? reinterpret_cast<const char*>(p) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return ok;
}

class WizardReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        const std::string script = zeltest::ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        ASSERT_FALSE(script.empty());
        std::string why, step;
        ASSERT_TRUE(BrnCreateSqliteDatabase(m_db, script, why)) << why;
        std::ostringstream log;
        const SampleCatalogResult catalog = BuildSampleCatalog(m_db, m_temp.Path(), SampleCatalogOptions{}, log);
        ASSERT_TRUE(catalog.ok) << log.str();
        ASSERT_TRUE(m_session.Open(catalog.catalogPath, m_db, step, why)) << step << ": " << why;
    }

    AtExpr* Item(const char* lpszFolder, const char* lpszItem) {
        AtExpr* pItem = FindSampleItem(m_session.GetCatalog(), lpszFolder, lpszItem);
        EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
        return pItem;
    }

    // A list in the report's body, its data frame.
    static AtListFr* AddDataList(AtRepFr& report) {
        auto* pList = new AtListFr(SIZE{4000, 2000});
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        report.SetDataFrame(pList);
        return pList;
    }

    // Products by line, grouped by the line.
    WizardReportChoices ProductsByLine() {
        WizardReportChoices choices;
        choices.items = {Item("Product Lines", "Line Name"), Item("Products", "Product Name"),
                         Item("Products", "Unit Price")};
        choices.grouped = {0};
        return choices;
    }

    zeltest::TempFolder m_temp{"report-wizard"};
    std::string m_db = m_temp.Path() + "/sample.db";
    SampleQuerySession m_session;
};

TEST_F(WizardReportTest, TheGroupedQueryOfTheChoicesRunsToThePlainRows) {
    AtPowerQuery& query = m_session.GetQuery();
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(AddWizardColumns(query, ProductsByLine(), added, why)) << why;
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0]->GetGroupingKind(), QColGrouping::Grouped);
    EXPECT_NE(added[1]->GetGroupingKind(), QColGrouping::Grouped);
    ASSERT_TRUE(m_session.Run(why)) << why;
    const SampleTable table = FetchedTable(query);
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Line Name", "Product Name", "Unit Price"}));
    std::vector<std::vector<std::string>> plain;
    ASSERT_TRUE(PlainRows(m_db,
                          "SELECT l.line_name, p.product_name, p.unit_price FROM products p "
                          "JOIN product_lines l ON l.line_id = p.line_id",
                          plain));
    ASSERT_FALSE(plain.empty());
    // The rows come by group: the lines in order, each line's rows together.
    for (size_t i = 1; i < table.rows.size(); ++i) EXPECT_LE(table.rows[i - 1][0], table.rows[i][0]) << i;
    std::vector<std::vector<std::string>> got = table.rows;
    std::sort(got.begin(), got.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_TRUE(SameRows(got, plain, why)) << why;
}

TEST_F(WizardReportTest, TheReportGetsAColumnFramePerNewColumn) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    // A template's placeholder column, with its frame in the list.
    auto* pPlaceholder = new AtQCol(3, "PLACE", "Place");
    report.GetQueryOfMediator()->AddColumn(pPlaceholder, -1, FALSE, FALSE);
    ASSERT_TRUE(pPlaceholder->IsDescribedColumn());
    std::string laid;
    ASSERT_TRUE(LayOutWizardColumns(report, {pPlaceholder}, laid)) << laid;
    CObList before;
    report.CollectFrames(before);
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, ProductsByLine(), added, why)) << why;
    ASSERT_EQ(added.size(), 3u);
    // The placeholder and its frame went; the three columns have theirs.
    EXPECT_EQ(report.GetQueryOfMediator()->GetColumnCount(), 3);
    EXPECT_FALSE(report.GetQueryOfMediator()->HasDescribedColumns());
    CObList after;
    report.CollectFrames(after);
    EXPECT_EQ(after.GetCount(), before.GetCount() + 2) << before.GetCount();
}

// A template's placeholders bound to items: the bound one becomes the
// item's column in its own place and frame, the unbound optional one goes,
// and the query runs to the plain rows; a binding of the wrong type is
// refused with the query left alone.
TEST_F(WizardReportTest, BoundPlaceholdersBecomeTheItemsColumns) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    AtQuery& query = *report.GetQueryOfMediator();
    auto* pPlace = new AtQCol(3, "PLACE", "Place");
    auto* pAmount = new AtQCol(2, "AMOUNT", "Amount");
    pAmount->SetIndirect(TRUE);  // optional
    query.AddColumn(pPlace, -1, FALSE, FALSE);
    query.AddColumn(pAmount, -1, FALSE, FALSE);
    std::string why;
    ASSERT_TRUE(LayOutWizardColumns(report, {pPlace, pAmount}, why)) << why;
    EXPECT_EQ(PlaceholderColumns(query), (std::vector<AtQCol*>{pPlace, pAmount}));
    EXPECT_TRUE(IsRequiredPlaceholder(*pPlace));
    EXPECT_FALSE(IsRequiredPlaceholder(*pAmount));
    AtDetail* pPlaceFrame = pList->GetColumnAt(0);
    ASSERT_NE(pPlaceFrame, nullptr);

    WizardReportChoices choices;
    choices.items = {Item("Products", "Unit Price"), Item("Products", "Product Name")};
    EXPECT_FALSE(PlaceholderTakes(*pPlace, *choices.items[0]));
    EXPECT_TRUE(PlaceholderTakes(*pPlace, *choices.items[1]));
    choices.bindings = {{pPlace, 0}};
    std::vector<AtQCol*> added;
    EXPECT_FALSE(BuildWizardReport(report, choices, added, why));
    EXPECT_EQ(query.GetColumnCount(), 2);
    EXPECT_TRUE(pPlace->IsDescribedColumn());

    choices.bindings = {{pPlace, 1}};
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    EXPECT_EQ(added.size(), 1u);  // the price; the name fills the placeholder
    ASSERT_EQ(query.GetColumnCount(), 2);
    EXPECT_FALSE(query.HasDescribedColumns());
    EXPECT_EQ(static_cast<AtQCol*>(query.GetColumnList().GetHead()), pPlace);
    EXPECT_EQ(pList->GetColumnAt(0), pPlaceFrame);
    EXPECT_EQ(pList->GetColumnCount(), 2);
    // The query selects the name and then the price, as the plain statement.
    auto& powerQuery = dynamic_cast<AtPowerQuery&>(query);
    CString sql;
    ASSERT_TRUE(powerQuery.GetSqlText(sql));
    std::vector<std::vector<std::string>> got, plain;
    ASSERT_TRUE(PlainRows(m_db, sql.GetString(), got)) << sql.GetString();
    ASSERT_TRUE(PlainRows(m_db, "SELECT product_name, unit_price FROM products", plain));
    std::sort(got.begin(), got.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_TRUE(SameRows(got, plain, why)) << why << "\n" << sql.GetString();
}

// A calculation over a template's placeholder follows what fills it: bound
// to the price, "Total X" (X times 2) becomes "Total Unit Price"; a second
// item of that placeholder of several columns brings "Total Line Id",
// computing from that item's column, after it. A calculation over a
// placeholder left unfilled goes with it. The query runs to the plain rows.
TEST_F(WizardReportTest, CalculationsOverAFilledPlaceholderFollowEachOfItsItems) {
    AtRepFr report(AtRepFr::NewReport{});
    AtListFr* pList = AddDataList(report);
    AtQuery& query = *report.GetQueryOfMediator();
    auto* pX = new AtQCol(2, "X", "X");
    pX->SetMultiValued(TRUE);
    auto* pUnused = new AtQCol(2, "Y", "Y");
    pUnused->SetIndirect(TRUE);  // optional: it may stay unfilled
    query.AddColumn(pX, -1, FALSE, FALSE);
    query.AddColumn(pUnused, -1, FALSE, FALSE);
    auto twice = [](AtQCol* pOf, const char* lpszName) {
        auto* pExpr = new AtExpr(AtExpr::KindCalculation);
        pExpr->AddToken(new AtExprAtValue(new AtQRef(pOf)));
        pExpr->AddToken(CreateExprToken(TokId::Multiply));
        pExpr->AddToken(new AtExprNumberConstant("2"));
        EXPECT_TRUE(pExpr->Parse());
        auto* pColumn = new AtQCol(pExpr);
        pColumn->SetName(lpszName);
        return pColumn;
    };
    AtQCol* pTotal = twice(pX, "Total X");
    AtQCol* pOfUnused = twice(pUnused, "Total Y");
    query.AddColumn(pTotal, -1, FALSE, FALSE);
    query.AddColumn(pOfUnused, -1, FALSE, FALSE);
    std::string why;
    ASSERT_TRUE(LayOutWizardColumns(report, {pX, pUnused, pTotal, pOfUnused}, why)) << why;

    WizardReportChoices choices;
    choices.items = {Item("Products", "Unit Price"), Item("Product Lines", "Line Id")};
    choices.bindings = {{pX, 0}, {pX, 1}};
    std::vector<AtQCol*> added;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    std::vector<std::string> names;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;)
        names.emplace_back(static_cast<AtQCol*>(query.GetColumnList().GetNext(pos))->GetName().GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"Unit Price", "Line Id", "Total Unit Price", "Total Line Id"}));
    ASSERT_EQ(query.GetColumnCount(), 4);
    auto* pTotalOfLine = static_cast<AtQCol*>(query.GetColumnList().GetTail());
    EXPECT_TRUE(pTotal->RefersToColumn(pX));
    EXPECT_FALSE(pTotalOfLine->RefersToColumn(pX));
    EXPECT_FALSE(query.HasDescribedColumns());
    // Each calculation has its frame in the list.
    EXPECT_EQ(pList->GetColumnCount(), 4);

    auto& powerQuery = dynamic_cast<AtPowerQuery&>(query);
    CString sql;
    ASSERT_TRUE(powerQuery.GetSqlText(sql));
    std::vector<std::vector<std::string>> got, plain;
    ASSERT_TRUE(PlainRows(m_db, sql.GetString(), got)) << sql.GetString();
    ASSERT_TRUE(PlainRows(m_db,
                          "SELECT p.unit_price, l.line_id, p.unit_price * 2, l.line_id * 2 FROM products p "
                          "JOIN product_lines l ON l.line_id = p.line_id",
                          plain));
    ASSERT_FALSE(plain.empty());
    std::sort(got.begin(), got.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_TRUE(SameRows(got, plain, why)) << why << "\n" << sql.GetString();
}

// A grouped placeholder of several columns groups by each of its items, in
// their order, inside the groups before it and outside those after it.
TEST_F(WizardReportTest, AGroupedPlaceholderGroupsByEachOfItsItems) {
    AtRepFr report(AtRepFr::NewReport{});
    AddDataList(report);
    AtQuery& query = *report.GetQueryOfMediator();
    auto* pX = new AtQCol(3, "X", "X");
    pX->SetMultiValued(TRUE);
    auto* pName = new AtQCol(3, "NAME", "Name");
    query.AddColumn(pX, -1, FALSE, FALSE);
    query.AddColumn(pName, -1, FALSE, FALSE);
    query.GroupColumn(pX, 0, TRUE);
    query.GroupColumn(pName, 0, TRUE);
    ASSERT_EQ(pX->GetLevel(), 1);
    ASSERT_EQ(pName->GetLevel(), 2);
    std::string why;
    ASSERT_TRUE(LayOutWizardColumns(report, {pX, pName}, why)) << why;
    WizardReportChoices choices;
    choices.items = {Item("Product Lines", "Line Name"), Item("Products", "Product Name"),
                     Item("Regions", "Region Name")};
    choices.bindings = {{pX, 0}, {pX, 1}, {pName, 2}};
    std::vector<AtQCol*> added;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    ASSERT_EQ(query.GetColumnCount(), 3);
    auto* pSecond = static_cast<AtQCol*>(query.GetColumnList().GetAt(query.GetColumnList().FindIndex(1)));
    EXPECT_EQ(pSecond->GetName(), CString("Product Name"));
    EXPECT_EQ(pX->GetLevel(), 1);
    EXPECT_EQ(pSecond->GetGroupingKind(), QColGrouping::Grouped);
    EXPECT_EQ(pSecond->GetLevel(), 2);
    EXPECT_EQ(pName->GetLevel(), 3);
}

// The number summary picks the list's ungrouped number columns only, and
// only when asked for on a list.
TEST_F(WizardReportTest, TheNumberSummarySumsTheUngroupedNumberColumns) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    WizardReportChoices choices = ProductsByLine();
    choices.items.push_back(Item("Product Lines", "Line Id"));
    choices.grouped = {0, 3};
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    EXPECT_TRUE(WizardSumTargets(report, choices).empty());
    choices.bSumNumbers = true;
    const std::vector<AtRepObj*> targets = WizardSumTargets(report, choices);
    ASSERT_EQ(targets.size(), 1u);
    AtDetail* pPrice = pList->FindColumnOf(targets[0]);
    ASSERT_NE(pPrice, nullptr);
    QMedList columns;
    targets[0]->CollectColumnMediators(columns, FALSE, 0);
    ASSERT_EQ(columns.GetCount(), 1);
    EXPECT_EQ(columns.MediatorAt(columns.GetHeadPosition())->GetQCol(), added[2]);
    choices.nKind = WizardReportChoices::Crosstab;
    EXPECT_TRUE(WizardSumTargets(report, choices).empty());
}

// Built with the number summary, the list's price column is summed in the
// footer of each line's group and in the list's footer; the sums are the
// plain statement's.
TEST_F(WizardReportTest, TheSummedNumbersGoIntoTheGroupAndListFooters) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    WizardReportChoices choices = ProductsByLine();
    choices.bSumNumbers = true;
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    AtQuery& query = *report.GetQueryOfMediator();
    ASSERT_EQ(query.GetColumnCount(), 5);
    AtFormFr* pGroupFooter = pList->FindGroupFrameAt(added[0]->GetLevel(), FALSE);
    ASSERT_NE(pGroupFooter, nullptr);
    ASSERT_NE(pList->GetFooterObject(), nullptr);
    EXPECT_EQ(pGroupFooter->GetChildCount(), 1);
    EXPECT_EQ(pList->GetFooterObject()->GetChildCount(), 1);
    // Each total ends where its column's cells end, however wide the
    // column grows once its values are shown.
    const AtRepObj* pSummed = WizardSumTargets(report, choices).front();
    for (AtFormFr* pBand : {pGroupFooter, pList->GetFooterObject()}) {
        CObList totals;
        pBand->GetChildren(totals);
        const AtAlign& align = static_cast<AtRepObj*>(totals.GetHead())->GetAlign();
        EXPECT_EQ(align.GetHorizontalAlignment(), ALIGN_HORZ_RIGHT);
        EXPECT_EQ(align.GetHorizontalReference(), ALIGN_REF_OBJECT);
        EXPECT_EQ(align.GetReferenceObject(), pSummed);
    }
    // The placements of the columns, as the report records them when it runs.
    report.ValidateQueryBinding(nullptr);
    CString sql;
    ASSERT_TRUE(dynamic_cast<AtPowerQuery&>(query).GetSqlText(sql));
    // A footer shows its sum at its group's last row (the report's at the
    // last row): there the sums are the plain statement's.
    std::vector<std::vector<std::string>> got, lines, total;
    ASSERT_TRUE(PlainRows(m_db, sql.GetString(), got)) << sql.GetString();
    ASSERT_TRUE(PlainRows(m_db,
                          "SELECT l.line_name, SUM(p.unit_price) FROM products p JOIN product_lines l ON l.line_id = "
                          "p.line_id GROUP BY l.line_name ORDER BY l.line_name",
                          lines));
    ASSERT_TRUE(PlainRows(m_db, "SELECT SUM(unit_price) FROM products", total));
    std::vector<std::vector<std::string>> lastOfGroups;
    for (size_t r = 0; r < got.size(); ++r)
        if (r + 1 == got.size() || got[r + 1][0] != got[r][0]) lastOfGroups.push_back({got[r][0], got[r][3]});
    EXPECT_TRUE(SameRows(lastOfGroups, lines, why)) << why << "\n" << sql.GetString();
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(SameRows({{got.back()[4]}}, total, why)) << why;
}

TEST_F(WizardReportTest, ChoicesThatCannotBeBuiltLeaveTheQueryAlone) {
    AtExpr* pName = Item("Products", "Product Name");
    AtExpr* pLine = Item("Product Lines", "Line Name");
    AtExpr* pPrice = Item("Products", "Unit Price");
    using Edge = std::vector<size_t>;
    const struct {
        const char* lpszCase;
        std::vector<AtExpr*> items;
        std::vector<size_t> grouped;
        int nKind = WizardReportChoices::List;
        Edge rows, columns, cells;
    } cases[] = {
        {"no item", {}, {}, WizardReportChoices::List, {}, {}, {}},
        {"a missing item", {pName, nullptr}, {}, WizardReportChoices::List, {}, {}, {}},
        {"a group past the items", {pName}, {1}, WizardReportChoices::List, {}, {}, {}},
        {"a column grouped twice", {pName}, {0, 0}, WizardReportChoices::List, {}, {}, {}},
        {"a crosstab without cells", {pName, pLine}, {}, WizardReportChoices::Crosstab, {0}, {1}, {}},
        {"a crosstab item on two edges", {pName, pLine, pPrice}, {}, WizardReportChoices::Crosstab, {0}, {1}, {1}},
        {"a crosstab item on no edge", {pName, pLine, pPrice, pPrice}, {}, WizardReportChoices::Crosstab, {0}, {1},
         {2}},
        {"a crosstab edge past the items", {pName, pLine, pPrice}, {}, WizardReportChoices::Crosstab, {0}, {1}, {3}},
        {"a crosstab with list groups", {pName, pLine, pPrice}, {0}, WizardReportChoices::Crosstab, {0}, {1}, {2}},
    };
    for (const auto& c : cases) {
        WizardReportChoices choices;
        choices.items = c.items;
        choices.grouped = c.grouped;
        choices.nKind = c.nKind;
        choices.rows = c.rows;
        choices.columns = c.columns;
        choices.cells = c.cells;
        std::vector<AtQCol*> added;
        std::string why;
        EXPECT_FALSE(AddWizardColumns(m_session.GetQuery(), choices, added, why)) << c.lpszCase;
        EXPECT_FALSE(why.empty()) << c.lpszCase;
        EXPECT_TRUE(added.empty()) << c.lpszCase;
        EXPECT_EQ(m_session.GetQuery().GetColumnCount(), 0) << c.lpszCase;
    }
    // A report without a frame to take the columns.
    AtRepFr report(AtRepFr::NewReport{});
    std::vector<AtQCol*> added;
    std::string why;
    WizardReportChoices choices;
    choices.items = {pName};
    ASSERT_EQ(report.GetDataFrame(), nullptr);
    EXPECT_FALSE(BuildWizardReport(report, choices, added, why));
    EXPECT_EQ(report.GetQueryOfMediator()->GetColumnCount(), 0);
}

// The crosstab over the sample on one engine: SQLite, or PostgreSQL
// (ZEL_PG_*, scripts/pg-test-server.sh) with the sample in a schema of its
// own; the plain statements go to the engine through its own client.
class WizardCrosstabTest : public WizardReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "SL") return WizardReportTest::SetUp();
        if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
        ASSERT_TRUE(m_temp.Ok());
        const auto env = [](const char* lpszName) {
            const char* p = std::getenv(lpszName);
            return std::string(p != nullptr ? p : "");
        };
        // The test role's password comes from PGPASSWORD, not the URI.
        setenv("PGPASSWORD", env("ZEL_PG_PASSWORD").c_str(), 1);
        const std::string uri = "postgresql://" + env("ZEL_PG_USER") + "@" + env("ZEL_PG_HOST") + ":" +
                                env("ZEL_PG_PORT") + "/" + env("ZEL_PG_DB");
        SampleDatabase database;
        std::string why, step;
        ASSERT_TRUE(PostgresSampleDatabase(uri, m_schema, database, why)) << why;
        const std::string script = zeltest::ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        ASSERT_TRUE(LoadSampleIntoPostgres(database, script, why)) << why;
        m_bLoaded = true;
        std::ostringstream log;
        const SampleCatalogResult catalog = BuildSampleCatalog(database, m_temp.Path(), SampleCatalogOptions{}, log);
        ASSERT_TRUE(catalog.ok) << log.str();
        ASSERT_TRUE(m_session.Open(catalog.catalogPath, database, step, why)) << step << ": " << why;
    }
    void TearDown() override {
        if (!m_bLoaded) return;
        if (PGconn* pConnection = BrnTestPgAdmin()) {
            PQclear(PQexec(pConnection,
                           ("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + m_schema + " CASCADE").c_str()));
            PQfinish(pConnection);
        }
    }

    bool Plain(const char* lpszSql, std::vector<std::vector<std::string>>& rows) {
        if (std::string(GetParam()) == "SL") return PlainRows(m_db, lpszSql, rows);
        PGconn* pConnection = BrnTestPgAdmin();
        if (pConnection == nullptr) return false;
        PQclear(PQexec(pConnection, ("SET search_path = " + m_schema).c_str()));
        PGresult* pResult = PQexec(pConnection, lpszSql);
        const bool ok = PQresultStatus(pResult) == PGRES_TUPLES_OK;
        for (int r = 0; ok && r < PQntuples(pResult); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < PQnfields(pResult); ++c) row.emplace_back(PQgetvalue(pResult, r, c));
            rows.push_back(std::move(row));
        }
        PQclear(pResult);
        PQfinish(pConnection);
        return ok;
    }

    std::string m_schema = "zel_wizard_" + std::to_string(getpid());
    bool m_bLoaded = false;
};

TEST_P(WizardCrosstabTest, ACrosstabReportPivotsTheChosenItems) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    // Quantity by region (rows) and product line (columns).
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    choices.items = {Item("Order Lines", "Quantity"), Item("Customers", "Region Code"),
                     Item("Product Lines", "Line Name")};
    choices.rows = {1};
    choices.columns = {2};
    choices.cells = {0};
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    AtQuery* pQuery = report.GetQueryOfMediator();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());

    // The inner query's statement sums the quantity per region and line,
    // in the order of the items, as the plain statement does.
    const std::string join =
        " FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = "
        "o.customer_id JOIN products p ON p.product_id = ol.product_id JOIN product_lines l ON l.line_id = p.line_id"
        " GROUP BY c.region_code, l.line_name";
    CString sql;
    ASSERT_TRUE(pQuery->GetSqlText(sql));
    std::vector<std::vector<std::string>> inner, plainInner, sums;
    ASSERT_TRUE(Plain(sql.GetString(), inner)) << sql.GetString();
    ASSERT_TRUE(Plain(("SELECT SUM(ol.quantity), c.region_code, l.line_name" + join).c_str(), plainInner));
    std::sort(inner.begin(), inner.end());
    std::sort(plainInner.begin(), plainInner.end());
    EXPECT_TRUE(SameRows(inner, plainInner, why)) << why << "\n" << sql.GetString();

    // The crosstab: a row per region, a column per line, then the region's sum.
    ASSERT_TRUE(Plain(("SELECT c.region_code, l.line_name, SUM(ol.quantity)" + join).c_str(), sums));
    std::map<std::string, std::map<std::string, std::string>> want;
    std::map<std::string, long> totals;
    std::set<std::string> lines;
    for (const auto& row : sums) {
        want[row[0]][row[1]] = row[2];
        totals[row[0]] += std::stol(row[2]);
        lines.insert(row[1]);
    }
    ASSERT_TRUE(pQuery->Execute(FALSE, TRUE));
    const SampleTable table = FetchedTable(*pQuery);
    std::vector<std::string> heads(lines.begin(), lines.end());
    heads.insert(heads.begin(), table.columns.empty() ? "" : table.columns[0]);
    heads.push_back("Sum");
    // After the pivot's columns, the totals row's: each column the pivot
    // made summed over the rows (the column summary is on).
    std::vector<std::string> columns = heads;
    for (size_t n = 1; n < heads.size(); ++n) columns.push_back("Sum of (" + heads[n] + ") #1");
    ASSERT_EQ(table.columns, columns);
    ASSERT_EQ(table.rows.size(), want.size());
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(want.count(row[0]), 1u);
        for (size_t n = 1; n + 1 < heads.size(); ++n) {
            const auto found = want[row[0]].find(heads[n]);
            EXPECT_EQ(row[n], found != want[row[0]].end() ? found->second : "") << heads[n];
        }
        EXPECT_EQ(row[heads.size() - 1], std::to_string(totals[row[0]]));
    }
    // The totals row, as the list's footer shows it at the last row.
    long all = 0;
    for (size_t n = 1; n + 1 < heads.size(); ++n) {
        long column = 0;
        for (auto& [region, cells] : want)
            if (const auto found = cells.find(heads[n]); found != cells.end()) column += std::stol(found->second);
        EXPECT_EQ(table.rows.back()[heads.size() - 1 + n], std::to_string(column)) << heads[n];
        all += column;
    }
    EXPECT_EQ(table.rows.back().back(), std::to_string(all));
    ASSERT_NE(pList->GetFooterObject(), nullptr);
    EXPECT_EQ(pList->GetFooterObject()->GetChildCount(), static_cast<int>(heads.size()) - 1);

    // The report's frame is the crosstab's: a column frame per crosstab
    // column, under the crosstab's title band.
    EXPECT_EQ(pList->GetColumnCount(), static_cast<int>(heads.size()));
    EXPECT_NE(dynamic_cast<AtXColumnTitles*>(pList->GetTitleBand()), nullptr);
}

// A template's placeholders made into a crosstab: the line placeholder on
// the rows, the amount in the cells and the optional note on the columns,
// each bound to a catalog item, pivot as those items would: per line the
// quantity of each region, the placeholders' frames giving way to the
// crosstab's.
TEST_P(WizardCrosstabTest, ATemplatesPlaceholdersBoundOnTheEdgesPivot) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    AtQuery& query = *report.GetQueryOfMediator();
    auto* pLine = new AtQCol(3, "LINE", "Line");
    auto* pAmount = new AtQCol(2, "AMOUNT", "Amount");
    pAmount->SetMultiValued(TRUE);
    auto* pNote = new AtQCol(3, "NOTE", "Note");
    pNote->SetIndirect(TRUE);
    for (AtQCol* pColumn : {pLine, pAmount, pNote}) query.AddColumn(pColumn, -1, FALSE, FALSE);
    std::string why;
    ASSERT_TRUE(LayOutWizardColumns(report, {pLine, pAmount, pNote}, why)) << why;

    WizardCrosstabEdges edges;
    for (AtQCol* pColumn : {pLine, pAmount, pNote})
        edges.AddPlaceholder(pColumn->GetDescribedType(), pColumn->IsMultiValued() != FALSE,
                             IsRequiredPlaceholder(*pColumn));
    const std::vector<AtExpr*> pool = {Item("Product Lines", "Line Name"), Item("Order Lines", "Quantity"),
                                       Item("Customers", "Region Code")};
    ASSERT_TRUE(edges.Place(0, 3, WizardCrosstabEdges::Rows));
    ASSERT_TRUE(edges.Place(1, 2, WizardCrosstabEdges::Cells));
    EXPECT_FALSE(edges.IsComplete());  // no column yet
    ASSERT_TRUE(edges.Place(2, 3, WizardCrosstabEdges::Columns));
    ASSERT_TRUE(edges.IsComplete());
    const WizardReportChoices choices = edges.Choices(pool, {pLine, pAmount, pNote});
    ASSERT_EQ(choices.bindings.size(), 3u);
    std::vector<AtQCol*> added;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    EXPECT_TRUE(added.empty());  // every item filled a placeholder
    AtQuery* pQuery = report.GetQueryOfMediator();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pQuery);
    ASSERT_NE(pCrosstab, nullptr);
    EXPECT_FALSE(pCrosstab->GetInnerQuery()->HasDescribedColumns());

    const std::string join =
        " FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = "
        "o.customer_id JOIN products p ON p.product_id = ol.product_id JOIN product_lines l ON l.line_id = p.line_id"
        " GROUP BY l.line_name, c.region_code";
    std::vector<std::vector<std::string>> sums;
    ASSERT_TRUE(Plain(("SELECT l.line_name, c.region_code, SUM(ol.quantity)" + join).c_str(), sums));
    std::map<std::string, std::map<std::string, std::string>> want;
    std::set<std::string> regions;
    for (const auto& row : sums) {
        want[row[0]][row[1]] = row[2];
        regions.insert(row[1]);
    }
    ASSERT_TRUE(pQuery->Execute(FALSE, TRUE));
    const SampleTable table = FetchedTable(*pQuery);
    ASSERT_GT(table.columns.size(), regions.size());
    ASSERT_EQ(table.rows.size(), want.size());
    std::vector<std::string> heads(regions.begin(), regions.end());
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(want.count(row[0]), 1u);
        for (size_t n = 0; n < heads.size(); ++n) {
            const auto found = want[row[0]].find(heads[n]);
            EXPECT_EQ(row[n + 1], found != want[row[0]].end() ? found->second : "") << heads[n];
        }
    }
    // The frame is the crosstab's: a line heading, a column per region, the sum.
    EXPECT_EQ(pList->GetColumnCount(), static_cast<int>(heads.size()) + 2);
    EXPECT_NE(dynamic_cast<AtXColumnTitles*>(pList->GetTitleBand()), nullptr);
}

// A report that is a crosstab already gives the wizard its rows, columns
// and cells as the catalog's items; a crosstab made of them again, the edges
// swapped, replaces the old one: a row per line, a column per region.
TEST_P(WizardCrosstabTest, ACrosstabsEdgesStartTheWizardAndARebuildReplacesIt) {
    AtRepFr report(AtRepFr::NewReport{});
    auto* pList = new AtListFr(SIZE{2000, 2000});
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    report.SetDataFrame(pList);
    AtExpr* pQuantity = Item("Order Lines", "Quantity");
    AtExpr* pRegion = Item("Customers", "Region Code");
    AtExpr* pLine = Item("Product Lines", "Line Name");
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    choices.items = {pQuantity, pRegion, pLine};
    choices.rows = {1};
    choices.columns = {2};
    choices.cells = {0};
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    AtCatList* pCatalog = m_session.GetCatalog().GetCatList<AtCatList>();
    ASSERT_NE(pCatalog, nullptr);
    std::array<std::vector<AtExpr*>, 3> edges;
    ASSERT_TRUE(CrosstabEdgeItems(*report.GetQueryOfMediator(), *pCatalog, edges));
    EXPECT_EQ(edges[0], (std::vector<AtExpr*>{pRegion}));
    EXPECT_EQ(edges[1], (std::vector<AtExpr*>{pLine}));
    EXPECT_EQ(edges[2], (std::vector<AtExpr*>{pQuantity}));
    // A list query has no edges.
    std::array<std::vector<AtExpr*>, 3> none;
    EXPECT_FALSE(CrosstabEdgeItems(m_session.GetQuery(), *pCatalog, none));

    choices.items = {pLine, pRegion, pQuantity};
    choices.rows = {0};
    choices.columns = {1};
    choices.cells = {2};
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    AtQuery* pQuery = report.GetQueryOfMediator();
    ASSERT_TRUE(pQuery != nullptr && pQuery->IsXtabQuery());
    ASSERT_TRUE(CrosstabEdgeItems(*pQuery, *pCatalog, edges));
    EXPECT_EQ(edges[0], (std::vector<AtExpr*>{pLine}));
    EXPECT_EQ(edges[1], (std::vector<AtExpr*>{pRegion}));
    EXPECT_EQ(edges[2], (std::vector<AtExpr*>{pQuantity}));
    // The inner query holds the new columns only.
    EXPECT_EQ(dynamic_cast<AtXtabQuery*>(pQuery)->GetInnerQuery()->GetColumnCount(), 3);

    std::vector<std::vector<std::string>> sums;
    ASSERT_TRUE(Plain("SELECT l.line_name, c.region_code, SUM(ol.quantity) FROM order_lines ol JOIN orders o ON "
                      "o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id JOIN products p ON "
                      "p.product_id = ol.product_id JOIN product_lines l ON l.line_id = p.line_id GROUP BY "
                      "l.line_name, c.region_code",
                      sums));
    std::map<std::string, std::map<std::string, std::string>> want;
    std::set<std::string> regions;
    for (const auto& row : sums) {
        want[row[0]][row[1]] = row[2];
        regions.insert(row[1]);
    }
    ASSERT_TRUE(pQuery->Execute(FALSE, TRUE));
    const SampleTable table = FetchedTable(*pQuery);
    ASSERT_EQ(table.rows.size(), want.size());
    const std::vector<std::string> heads(regions.begin(), regions.end());
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(want.count(row[0]), 1u);
        for (size_t n = 0; n < heads.size(); ++n) {
            const auto found = want[row[0]].find(heads[n]);
            EXPECT_EQ(row[n + 1], found != want[row[0]].end() ? found->second : "") << heads[n];
        }
    }
    EXPECT_EQ(pList->GetColumnCount(), static_cast<int>(heads.size()) + 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, WizardCrosstabTest, ::testing::Values("SL", "PG"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// An existing crosstab's summaries set the wizard's two summary boxes: a
// box is checked when every cell has what its option makes, undecided when
// some have part of it, clear when none has any; a box whose edge the
// wizard found empty is clear. The crosstabs are the wizard's own (each
// option on or off), one with a cell's total across the columns taken off
// as the crosstab dialog does, one with a single cell's grand total added
// afterwards as the crosstab's summary cells are after an edit.
TEST_F(WizardReportTest, AnExistingCrosstabsSummariesSetTheSummaryBoxes) {
    using State = WizardSummaryState;
    enum Edit { None, OneCellWithoutRowTotal, OneCellWithGrandTotal };
    const struct Case {
        const char* lpszName;
        bool bRowSummary, bColumnSummary;
        Edit edit;
        std::size_t nRows, nColumns;
        State row, column;
    } cases[] = {
        {"both options", true, true, None, 1, 1, State::Checked, State::Checked},
        {"neither option", false, false, None, 1, 1, State::Unchecked, State::Unchecked},
        {"rows only", true, false, None, 1, 1, State::Checked, State::Unchecked},
        {"columns only", false, true, None, 1, 1, State::Unchecked, State::Checked},
        {"one cell's row total off", true, true, OneCellWithoutRowTotal, 1, 1, State::Mixed, State::Checked},
        {"one cell's grand total", true, false, OneCellWithGrandTotal, 1, 1, State::Checked, State::Mixed},
        {"no column edge found", true, true, None, 1, 0, State::Unchecked, State::Checked},
        {"no row edge found", true, true, None, 0, 1, State::Checked, State::Unchecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszName);
        AtRepFr report(AtRepFr::NewReport{});
        AtListFr* pList = AddDataList(report);
        WizardReportChoices choices;
        choices.nKind = WizardReportChoices::Crosstab;
        choices.items = {Item("Customers", "Region Code"), Item("Product Lines", "Line Name"),
                         Item("Order Lines", "Quantity"), Item("Products", "Unit Price")};
        choices.rows = {0};
        choices.columns = {1};
        choices.cells = {2, 3};
        choices.bRowSummary = c.bRowSummary;
        choices.bColumnSummary = c.bColumnSummary;
        std::vector<AtQCol*> added;
        std::string why;
        ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
        auto* pCrosstab = dynamic_cast<AtXtabQuery*>(report.GetQueryOfMediator());
        ASSERT_NE(pCrosstab, nullptr);
        ASSERT_EQ(pCrosstab->GetCellSpecs().GetCount(), 2);
        auto* pFirst = static_cast<DetailSpec*>(pCrosstab->GetCellSpecs().GetHead());
        if (c.edit == OneCellWithoutRowTotal) pFirst->SetColumnOverall(FALSE);
        if (c.edit == OneCellWithGrandTotal) {
            pFirst->SetRowOverall(TRUE);
            ASSERT_GT(RebuildCrosstabSubtotalCells(*pList, *pCrosstab), 0);
        }
        WizardSummaryStates states;
        ASSERT_TRUE(CrosstabSummaryStates(*pCrosstab, c.nRows, c.nColumns, states));
        EXPECT_EQ(states.row, c.row);
        EXPECT_EQ(states.column, c.column);
    }
    // A list query has none.
    WizardSummaryStates states;
    EXPECT_FALSE(CrosstabSummaryStates(m_session.GetQuery(), 1, 1, states));
}

// A crosstab pivoted from a list keeps the list's other columns in its
// inner query: the wizard starts with their items in the cells, after the
// cells of the crosstab's own, each item once.
TEST_F(WizardReportTest, TheInnerQuerysOtherColumnsJoinTheCells) {
    AtRepFr report(AtRepFr::NewReport{});
    AddDataList(report);
    AtExpr* pRegion = Item("Customers", "Region Code");
    AtExpr* pLine = Item("Product Lines", "Line Name");
    AtExpr* pQuantity = Item("Order Lines", "Quantity");
    AtExpr* pPrice = Item("Products", "Unit Price");
    WizardReportChoices choices;
    choices.items = {pRegion, pLine, pQuantity, pPrice, pQuantity};
    std::vector<AtQCol*> added;
    std::string why;
    ASSERT_TRUE(BuildWizardReport(report, choices, added, why)) << why;
    ASSERT_EQ(added.size(), 5u);
    // The list pivoted as a drop across it does: the line's values become
    // columns, the regions rows, the quantity the cells.
    CObList columnItems, cells, rows;
    columnItems.AddTail(added[1]);
    cells.AddTail(added[2]);
    rows.AddTail(added[0]);
    report.InsertQueryColumns(columnItems, &cells, &rows, 1, 1, FALSE);
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(report.GetQueryOfMediator());
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_NE(pCrosstab->GetInnerQuery()->GetColumnList().Find(added[3]), nullptr);
    AtCatList* pCatalog = m_session.GetCatalog().GetCatList<AtCatList>();
    ASSERT_NE(pCatalog, nullptr);
    std::array<std::vector<AtExpr*>, 3> edges;
    ASSERT_TRUE(CrosstabEdgeItems(*pCrosstab, *pCatalog, edges));
    EXPECT_EQ(edges[0], (std::vector<AtExpr*>{pRegion}));
    EXPECT_EQ(edges[1], (std::vector<AtExpr*>{pLine}));
    EXPECT_EQ(edges[2], (std::vector<AtExpr*>{pQuantity, pPrice}));
}

TEST_F(WizardReportTest, TheCatalogOffersEveryFolderItem) {
    const std::vector<WizardCatalogItem> items = CollectWizardCatalogItems(m_session.GetCatalog());
    // One folder per table, one item per column.
    EXPECT_EQ(items.size(), 36u);
    const auto found = std::find_if(items.begin(), items.end(), [](const WizardCatalogItem& item) {
        return item.folder == "Products" && item.name == "Unit Price";
    });
    ASSERT_NE(found, items.end());
    EXPECT_EQ(found->pItem, FindSampleItem(m_session.GetCatalog(), "Products", "Unit Price"));
}

// The proposal: the first number in the cells, the first text on the rows,
// the rest on the columns; never over edges the user filled.
TEST(WizardCrosstabEdgesTest, TheProposalPutsNumbersInTheCellsAndTextOnTheRows) {
    WizardCrosstabEdges edges;
    ASSERT_TRUE(edges.Suggest({4, 2, 3, 2, 3}));
    EXPECT_EQ(edges.Of(WizardCrosstabEdges::Rows), (std::vector<std::size_t>{2}));
    EXPECT_EQ(edges.Of(WizardCrosstabEdges::Cells), (std::vector<std::size_t>{1}));
    EXPECT_EQ(edges.Of(WizardCrosstabEdges::Columns), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_TRUE(edges.IsComplete());
    EXPECT_FALSE(edges.Suggest({3, 2}));
    WizardCrosstabEdges numbersOnly;
    ASSERT_TRUE(numbersOnly.Suggest({2, 2}));
    EXPECT_FALSE(numbersOnly.IsComplete());
}

TEST(WizardCrosstabEdgesTest, AnItemSitsOnOneEdgeAndTheCellsTakeFour) {
    WizardCrosstabEdges edges;
    EXPECT_FALSE(edges.IsComplete());
    EXPECT_TRUE(edges.Add(5, WizardCrosstabEdges::Rows));
    EXPECT_FALSE(edges.Add(5, WizardCrosstabEdges::Cells));
    EXPECT_TRUE(edges.Add(3, WizardCrosstabEdges::Columns));
    for (std::size_t n = 10; n < 14; ++n) EXPECT_TRUE(edges.Add(n, WizardCrosstabEdges::Cells)) << n;
    EXPECT_FALSE(edges.CanAdd(WizardCrosstabEdges::Cells));
    EXPECT_FALSE(edges.Add(20, WizardCrosstabEdges::Cells));
    EXPECT_TRUE(edges.IsComplete());
    // A removed cell makes room; a removed row leaves the crosstab incomplete.
    edges.Remove(11);
    EXPECT_TRUE(edges.Add(20, WizardCrosstabEdges::Cells));
    edges.Remove(5);
    EXPECT_FALSE(edges.IsComplete());
    EXPECT_TRUE(edges.Add(4, WizardCrosstabEdges::Rows));
    // The choices: rows, columns, then cells, each in its order.
    std::vector<AtExpr> exprs(21);
    std::vector<AtExpr*> catalog;
    for (AtExpr& expr : exprs) catalog.push_back(&expr);
    const WizardReportChoices choices = edges.Choices(catalog);
    EXPECT_EQ(choices.nKind, WizardReportChoices::Crosstab);
    EXPECT_EQ(choices.items, (std::vector<AtExpr*>{catalog[4], catalog[3], catalog[10], catalog[12], catalog[13],
                                                   catalog[20]}));
    EXPECT_EQ(choices.rows, (std::vector<std::size_t>{0}));
    EXPECT_EQ(choices.columns, (std::vector<std::size_t>{1}));
    EXPECT_EQ(choices.cells, (std::vector<std::size_t>{2, 3, 4, 5}));
    std::string why;
    EXPECT_TRUE(CheckWizardChoices(choices, why)) << why;
    // A crosstab the report has already keeps all its cells; the user adds
    // none to them while they are four or more.
    WizardCrosstabEdges existing;
    for (std::size_t n = 0; n < 6; ++n) EXPECT_TRUE(existing.AddExisting(n, WizardCrosstabEdges::Cells)) << n;
    EXPECT_FALSE(existing.AddExisting(3, WizardCrosstabEdges::Rows));
    EXPECT_EQ(existing.Of(WizardCrosstabEdges::Cells).size(), 6u);
    EXPECT_FALSE(existing.CanAdd(WizardCrosstabEdges::Cells));
}

// Placing an item on an edge, by button or by a drag: from the catalog or
// from another edge it goes before the item it was dropped on (else at the
// end), binding to the placeholder it was dropped on when that takes it,
// else to the first of the edge that does; a placeholder of one item takes
// no second; the cells take four.
TEST(WizardCrosstabEdgesTest, APlacedItemMovesBeforeItsTargetAndBindsWhereItMay) {
    using Edge = WizardCrosstabEdges::Edge;
    constexpr std::size_t kNone = WizardCrosstabEdges::kNone;
    using Items = std::vector<std::size_t>;
    // The start for each case: items 0, 1, 2 on the rows, 3 on the columns,
    // 4 in the cells; placeholders: 0 text on the rows (bound to 2),
    // 1 number in the cells, 2 text on the columns, 3 any type taking
    // several on the columns.
    const struct {
        const char* lpszCase;
        std::size_t nItem;
        int nType;
        Edge edge;
        std::size_t nBefore, nTarget;
        bool bPlaced;
        Items rows, columns, cells;
        std::size_t nBoundTo;  // the item's placeholder afterwards
    } cases[] = {
        {"within an edge before the target", 2, 3, Edge::Rows, 0, kNone, true, {2, 0, 1}, {3}, {4}, 0},
        {"within an edge to its end", 0, 3, Edge::Rows, kNone, kNone, true, {1, 2, 0}, {3}, {4}, kNone},
        {"to another edge before an item", 1, 4, Edge::Columns, 3, kNone, true, {0, 2}, {1, 3}, {4}, 3},
        {"a bound item to another edge", 2, 3, Edge::Columns, kNone, kNone, true, {0, 1}, {3, 2}, {4}, 2},
        {"onto a placeholder that takes it", 0, 3, Edge::Columns, kNone, 3, true, {1, 2}, {3, 0}, {4}, 3},
        {"onto a placeholder of another type", 0, 3, Edge::Cells, kNone, 1, true, {1, 2}, {3}, {4, 0}, kNone},
        {"a number to the cells' placeholder", 3, 2, Edge::Cells, 4, kNone, true, {0, 1, 2}, {}, {3, 4}, 1},
        {"onto a placeholder that holds one", 1, 3, Edge::Rows, kNone, 0, true, {0, 2, 1}, {3}, {4}, kNone},
        {"a new item from the catalog", 9, 3, Edge::Rows, 1, kNone, true, {0, 9, 1, 2}, {3}, {4}, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpszCase);
        WizardCrosstabEdges edges;
        edges.AddPlaceholder(3, false, true);   // rows
        edges.AddPlaceholder(2, false, true);   // cells
        edges.AddPlaceholder(3, false, false);  // columns
        edges.AddPlaceholder(0, true, false);   // columns
        ASSERT_EQ(edges.Placeholders()[0].edge, Edge::Rows);
        ASSERT_EQ(edges.Placeholders()[1].edge, Edge::Cells);
        ASSERT_EQ(edges.Placeholders()[2].edge, Edge::Columns);
        ASSERT_EQ(edges.Placeholders()[3].edge, Edge::Columns);
        for (std::size_t n : {0, 1}) ASSERT_TRUE(edges.Add(n, Edge::Rows));
        ASSERT_TRUE(edges.Place(2, 3, Edge::Rows));
        ASSERT_EQ(edges.BoundTo(2), 0u);
        ASSERT_TRUE(edges.Add(3, Edge::Columns));
        ASSERT_TRUE(edges.Add(4, Edge::Cells));
        EXPECT_EQ(edges.Place(c.nItem, c.nType, c.edge, c.nBefore, c.nTarget), c.bPlaced);
        EXPECT_EQ(edges.Of(Edge::Rows), c.rows);
        EXPECT_EQ(edges.Of(Edge::Columns), c.columns);
        EXPECT_EQ(edges.Of(Edge::Cells), c.cells);
        EXPECT_EQ(edges.BoundTo(c.nItem), c.nBoundTo);
    }
    // Full cells take no item from elsewhere; one of their own still moves.
    WizardCrosstabEdges full;
    for (std::size_t n = 0; n < WizardCrosstabEdges::kMaxCells; ++n) ASSERT_TRUE(full.Add(n, Edge::Cells));
    ASSERT_TRUE(full.Add(7, Edge::Rows));
    EXPECT_FALSE(full.Place(7, 2, Edge::Cells));
    EXPECT_EQ(full.Of(Edge::Rows), (Items{7}));
    EXPECT_TRUE(full.Place(3, 2, Edge::Cells, 0));
    EXPECT_EQ(full.Of(Edge::Cells), (Items{3, 0, 1, 2}));
    // A required placeholder left unbound keeps the crosstab incomplete;
    // the choices bind the items to their placeholders.
    WizardCrosstabEdges bound;
    bound.AddPlaceholder(3, false, true);
    bound.AddPlaceholder(2, false, true);
    ASSERT_TRUE(bound.Place(0, 3, Edge::Rows));
    ASSERT_TRUE(bound.Place(1, 4, Edge::Columns));
    ASSERT_TRUE(bound.Place(2, 2, Edge::Cells));
    EXPECT_TRUE(bound.IsComplete());
    bound.Remove(2);
    EXPECT_FALSE(bound.IsBound(1));
    ASSERT_TRUE(bound.Place(5, 4, Edge::Cells));  // a date binds no number placeholder
    EXPECT_FALSE(bound.IsComplete());
    ASSERT_TRUE(bound.Place(2, 2, Edge::Cells, 5));
    ASSERT_TRUE(bound.IsComplete());
    std::vector<AtExpr> exprs(6);
    std::vector<AtExpr*> catalog;
    for (AtExpr& expr : exprs) catalog.push_back(&expr);
    AtQCol line(3, "LINE", "Line"), amount(2, "AMOUNT", "Amount");
    const WizardReportChoices choices = bound.Choices(catalog, {&line, &amount});
    EXPECT_EQ(choices.items, (std::vector<AtExpr*>{catalog[0], catalog[1], catalog[2], catalog[5]}));
    EXPECT_EQ(choices.cells, (Items{2, 3}));
    ASSERT_EQ(choices.bindings.size(), 2u);
    EXPECT_EQ(choices.bindings[0].pPlaceholder, &line);
    EXPECT_EQ(choices.bindings[0].nItem, 0u);
    EXPECT_EQ(choices.bindings[1].pPlaceholder, &amount);
    EXPECT_EQ(choices.bindings[1].nItem, 2u);
}

}  // namespace
