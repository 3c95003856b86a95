// Links and paths against the columns of a source query: matching, key
// columns, and the columns whose values go to a target.
#include <gtest/gtest.h>

#include <vector>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "prompts/drill/DrillDownPath.h"
#include "QueryServices.h"
#include "prompts/drill/ReportColumn.h"
#include "ZelAppContext.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/services/CatalogServices.h"

namespace {

// Checks how report columns and drill paths find their counterparts among the columns of a query.
// Each test builds its query in memory with AddColumn, makes links or a path by hand and compares
// the column pointers that come back. Catalog and query services are installed once for the whole
// run, and the fixture puts a fresh application context in scope for each test. The last two tests
// collect linked columns into a DrillSourceColumns, which hands out either the query's own columns
// or temporary copies.
class ServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
    }
};
// The initializer does the registering, so it happens during static initialization, before the
// tests run. GoogleTest takes ownership of the environment, so nothing here deletes it.
const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

constexpr WORD kNumber = 4;
constexpr WORD kText = 1;
const CTime kTime(1700000000);

// Builds the column from a parsed expression and appends it. With serial 0 the expression gets no
// catalog id, which leaves links to match it by name and type. Callers use the returned pointer
// only to compare and configure, and never delete it.
AtQCol* AddColumn(AtQuery& query, const char* name, WORD sqlType = kNumber, DWORD serial = 0) {
    auto* pExpr = new AtExpr(new AtDbCol(name, sqlType), nullptr, name, 0);
    pExpr->Parse();
    if (serial != 0) pExpr->SetID(CatListID(kTime, serial));
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

// A crosstab as the drill code sees one.
class CrosstabLikeQuery : public AtPowerQuery {
public:
    // This answer is what makes CollectLinkedColumns give copies of the cell column instead of the
    // query's own columns.
    BOOL IsXtabQuery() const override { return TRUE; }
};

std::vector<CString> Names(const CObList& columns) {
    std::vector<CString> names;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<AtQCol*>(columns.GetNext(pos))->GetName());
    return names;
}

// The drill column gets an empty catalog id, so it can match only by name and type. The links must
// come from new, because the path keeps them after the local list is gone.
DrillDownPath* PathLinking(const char* drillName, int drillType, std::vector<ReportColumn*> links) {
    auto* p = new DrillDownPath;
    p->SetTargetPath("C:\\Reports\\Target.zmr");
    p->SetDrillColumn(new ReportColumn(CatListID(), drillName, drillType));
    CObList list;
    for (ReportColumn* pLink : links) list.AddTail(pLink);
    p->SetLinkedColumns(list);
    return p;
}

class DrillColumnsTest : public ::testing::Test {
protected:
    ZelAppContext m_app;
    // Declared after m_app because it holds its address: members are destroyed in reverse, so the
    // scope ends before the context does.
    ZelAppScope m_scope{&m_app};
};

}  // namespace

TEST_F(DrillColumnsTest, LinksFindTheirQueryColumns) {
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Region", kText);
    AtQCol* pSales = AddColumn(query, "Sales", kNumber, 41);

    std::unique_ptr<ReportColumn> made(MakeReportColumn(*pSales));
    EXPECT_EQ(made->GetCatalogId(), CatListID(kTime, 41));
    EXPECT_EQ(made->GetName(), CString("Sales"));
    EXPECT_EQ(made->GetDataType(), pSales->GetDataType());
    EXPECT_TRUE(made->MatchesQueryColumn(*pSales));

    // By catalog id, whatever the name; by name and type without one.
    ReportColumn byId(CatListID(CTime(), 41), "Renamed", 99);
    // Serial 41 alone decides here: the name, the type 99 and the empty time all differ from those
    // of the column.
    EXPECT_TRUE(byId.MatchesQueryColumn(*pSales));
    ReportColumn byName(CatListID(), "REGION", pRegion->GetDataType());
    // The name comparison ignores case, but the next check shows that an equal name with another
    // data type is no match.
    EXPECT_TRUE(byName.MatchesQueryColumn(*pRegion));
    ReportColumn otherType(CatListID(), "Region", pSales->GetDataType());
    EXPECT_FALSE(otherType.MatchesQueryColumn(*pRegion));
    // A serial that happens to equal a word of the column's object
    // identifier is no catalog id of it.
    ReportColumn byAccident(CatListID(CTime(), pRegion->GetObjectID().GetOwner()), "Other", 3);
    EXPECT_FALSE(byAccident.MatchesQueryColumn(*pRegion));

    EXPECT_EQ(byName.FindQueryColumn(query.GetColumnList()), pRegion);
    EXPECT_EQ(ReportColumn(CatListID(), "Missing", 3).FindQueryColumn(query.GetColumnList()), nullptr);
}

TEST_F(DrillColumnsTest, ColumnsShownByKeyColumnsAreFoundThroughThem) {
    AtPowerQuery query;
    AtQCol* pYear = AddColumn(query, "Year");
    AtQCol* pMonth = AddColumn(query, "Month");
    AtQCol* pCell = AddColumn(query, "Cell");
    pCell->AddKeyColumn(pYear);
    pCell->AddKeyColumn(pMonth);
    pCell->SetDetailColumn(TRUE);
    ASSERT_TRUE(pCell->IsDetailColumn());

    CObList cellOnly;
    cellOnly.AddTail(pCell);
    ReportColumn month(CatListID(), "month", pMonth->GetDataType());
    // The two searches answer different objects: FindQueryColumn gives the list's own member that
    // shows the month, FindSubColumn the key column inside it.
    EXPECT_EQ(month.FindQueryColumn(cellOnly), pCell);
    EXPECT_EQ(month.FindSubColumn(cellOnly), pMonth);

    std::unique_ptr<DrillDownPath> path(PathLinking("YEAR", 2, {}));
    EXPECT_TRUE(path->MatchesColumn(*pCell));   // through a key column's name
    EXPECT_TRUE(path->MatchesColumn(*pYear));
    EXPECT_FALSE(path->MatchesColumn(*pMonth));
}

TEST_F(DrillColumnsTest, LinkedColumnsComeInThePathsOrderOnce) {
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Region", kText);
    AtQCol* pYear = AddColumn(query, "Year");
    AddColumn(query, "Sales");
    // Given as Region, Year, Gone, Region: stored in reverse.
    std::unique_ptr<DrillDownPath> path(PathLinking(
        "Region", pRegion->GetDataType(),
        {MakeReportColumn(*pRegion), MakeReportColumn(*pYear), new ReportColumn(CatListID(), "Gone", 3),
         MakeReportColumn(*pRegion)}));
    EXPECT_TRUE(path->HasLinkedColumnFor(*pYear));

    DrillSourceColumns columns;
    // Four links give two columns: Gone matches nothing in the query, and the second Region is not
    // repeated. Sales stays out because no link names it.
    path->CollectLinkedColumns(columns, query, "Region");
    EXPECT_EQ(Names(columns.GetColumns()), (std::vector<CString>{"Region", "Year"}));
    EXPECT_FALSE(columns.IsTemporary(pRegion));
}

TEST_F(DrillColumnsTest, CrosstabColumnsComeAsTemporaryCopiesTheSetOwns) {
    // The key columns are the inner query's; the crosstab holds the cell.
    AtPowerQuery inner;
    AtQCol* pYear = AddColumn(inner, "Year");
    AtQCol* pMonth = AddColumn(inner, "Month");
    CrosstabLikeQuery query;
    AtQCol* pCell = AddColumn(query, "Cell");
    pCell->AddKeyColumn(pYear);
    pCell->AddKeyColumn(pMonth);
    pCell->SetDetailColumn(TRUE);
    std::unique_ptr<DrillDownPath> path(PathLinking("Cell", 2, {MakeReportColumn(*pMonth)}));

    {
        // The inner block ends the life of the set, and with it the copy, before the query's own
        // cell column is examined again.
        DrillSourceColumns columns;
        path->CollectLinkedColumns(columns, query, "cell");
        ASSERT_EQ(columns.GetColumns().GetCount(), 1);
        auto* pCopy = static_cast<AtQCol*>(columns.GetColumns().GetHead());
        EXPECT_NE(pCopy, pCell);
        EXPECT_TRUE(columns.IsTemporary(pCopy));
        CObList keys;
        pCopy->GetKeyColumns(keys);
        // The copy is narrowed to the linked key: of Year and Month only Month was linked.
        EXPECT_EQ(Names(keys), (std::vector<CString>{"Month"}));
    }
    // The query's own column keeps its key columns; the copy is gone.
    CObList keys;
    pCell->GetKeyColumns(keys);
    EXPECT_EQ(keys.GetCount(), 2);

    // Drilled from another column: the cell column is not taken.
    DrillSourceColumns none;
    path->CollectLinkedColumns(none, query, "Year");
    EXPECT_TRUE(none.GetColumns().IsEmpty());
}
