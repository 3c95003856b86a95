// The crosstab meta-query: its edge and cell operations with the summary
// flags they keep, the aggregates its cells start with, and building it
// from a crosstab query.
#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprPromptToken.h"
#include "AtTypeInPrompt.h"
#include "PromptManager.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQueryBuilder.h"
#include "AtXtabQueryBuilder.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "ExprTokenEdits.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryConverter.h"
#include "QueryColumnNames.h"
#include "MetaQuerySession.h"
#include "MetaQueryTestSupport.h"
#include "NotBuilt.h"
#include "query/xtab/AtXtabQuery.h"

#include <memory>
#include <string>

using namespace mqtest;

namespace {

// Translates ids into column names through the meta-query's own table and keeps their order, so an
// edge can be compared with a plain list of names.
std::vector<std::string> NamesOf(const MetaQuery& mq, const std::vector<LONG>& ids) {
    std::vector<std::string> names;
    for (LONG nId : ids) names.emplace_back(mq.GetColumn(nId).GetName());
    return names;
}

// ---------------------------------------------------------------- the model

class CrosstabModel : public MetaQueryTest {
protected:
    // Position -1 appends, so the calling order is the order on the edge. The id is returned
    // because flags, moves and lookups are all keyed by column id.
    LONG Row(const char* lpszName) {
        const Column column = DataCol(lpszName, kText);
        mq.AddRowItem(column, -1);
        return column.GetId();
    }
    LONG ColumnItem(const char* lpszName) {
        const Column column = DataCol(lpszName, kText);
        mq.AddColumnItem(column, -1);
        return column.GetId();
    }
    // Adds the cell and hands back the one the meta-query itself holds, so a test that sets a flag
    // through the reference changes the model. The tests go on using such a reference after
    // further items and cells are added.
    CrosstabCell& Cell(const char* lpszName, WORD wType = kNumber) {
        const Column column = DataCol(lpszName, wType);
        mq.AddCell(column);
        return *mq.FindCell(column.GetId());
    }

    CrosstabMetaQuery mq;
};

// The first cell has no other cell to follow, so each of its flags begins at 0. A later cell takes
// the state of each edge separately: here the row flags become 1 while the column total stays 0.
TEST_F(CrosstabModel, TheFirstCellStartsWithoutSummariesAndLaterCellsFollowTheEdge) {
    const LONG nRegion = Row("Region");
    CrosstabCell& first = Cell("Amount");
    EXPECT_EQ(first.itemFlags[nRegion], 0);
    EXPECT_EQ(first.rowTotal, 0);
    EXPECT_EQ(first.columnTotal, 0);
    EXPECT_EQ(mq.GetRowSummaryState(), CrosstabMetaQuery::NoSummaries);
    EXPECT_TRUE(mq.HaveColumnsChanged());

    // Row summaries on: a new cell takes them, and a second row item makes
    // the former innermost one a real level with the edge's state.
    first.rowTotal = 1;
    // Only the total of the first cell was set by hand and its Region flag is still 0, yet the new
    // cell gets 1 in both places. The row edge as a whole counts as summarized, and the new cell
    // takes that state.
    CrosstabCell& second = Cell("Units");
    EXPECT_EQ(second.itemFlags[nRegion], 1);
    EXPECT_EQ(second.rowTotal, 1);
    EXPECT_EQ(second.columnTotal, 0);
    // City becomes the innermost row item and Region an outer one. The first cell's Region flag, 0
    // until now, is raised to 1 along with the new City flag.
    const LONG nCity = Row("City");
    EXPECT_EQ(mq.FindCell(first.column.GetId())->itemFlags[nRegion], 1);
    EXPECT_EQ(mq.FindCell(first.column.GetId())->itemFlags[nCity], 1);
    EXPECT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{nRegion, nCity}));
}

// The state is worked out over all cells. Each cell contributes the flags of the outer row items
// and its row total; the innermost item, City, does not count. Two cells with one outer item give
// four flags: two set is some, three is still some, four is all.
TEST_F(CrosstabModel, TheRowSummaryStateCountsOuterFlagsAndTotals) {
    // With no cells there is nothing to count, and the answer is "none" rather than "all".
    EXPECT_EQ(mq.GetRowSummaryState(), CrosstabMetaQuery::NoSummaries);
    const LONG nOuter = Row("Region");
    Row("City");
    CrosstabCell& a = Cell("Amount");
    CrosstabCell& b = Cell("Units");
    a.itemFlags[nOuter] = 1;
    a.rowTotal = 1;
    EXPECT_EQ(mq.GetRowSummaryState(), CrosstabMetaQuery::SomeSummaries);
    b.itemFlags[nOuter] = 1;
    EXPECT_EQ(mq.GetRowSummaryState(), CrosstabMetaQuery::SomeSummaries);
    b.rowTotal = 1;
    EXPECT_EQ(mq.GetRowSummaryState(), CrosstabMetaQuery::AllSummaries);
}

// Switching an edge's summaries on has to leave each cell with a usable summary aggregate. A cell
// that has none gets one by its type: a sum for the number, a count for the text.
TEST_F(CrosstabModel, SwitchingSummariesGivesCellsWithoutSummaryAggregateADefault) {
    // Two column items are needed here: Year is then an outer level with a flag that the switch
    // sets and clears, while Month is the innermost.
    const LONG nYear = ColumnItem("Year");
    ColumnItem("Month");
    CrosstabCell& number = Cell("Amount");
    // A cell that stays text: a plain text cell would become a count.
    const Column textColumn(AggregateOf(TokId::Max, DataCol("Name", kText), "Last name"), "", FALSE);
    mq.AddCell(textColumn);
    CrosstabCell& text = *mq.FindCell(textColumn.GetId());
    // Both cells received an aggregate when they were added. It is taken away again so that the
    // switch has a default to fill in.
    number.summaryAggregate = CellAggregate::None;
    text.summaryAggregate = CellAggregate::None;

    // The mixed state can be read but not applied: asking for it changes neither the aggregate nor
    // the total.
    mq.SetColumnSummaries(CrosstabMetaQuery::SomeSummaries);
    EXPECT_EQ(number.summaryAggregate, CellAggregate::None);
    EXPECT_EQ(number.columnTotal, 0);

    mq.SetColumnSummaries(CrosstabMetaQuery::AllSummaries);
    EXPECT_EQ(number.summaryAggregate, CellAggregate::Sum);
    EXPECT_EQ(text.summaryAggregate, CellAggregate::Count);
    EXPECT_EQ(number.itemFlags[nYear], 1);
    EXPECT_EQ(number.columnTotal, 1);
    EXPECT_EQ(mq.GetColumnSummaryState(), CrosstabMetaQuery::AllSummaries);

    // Switching off clears the outer item's flag in every cell, the text cell included, and the
    // state read back is then "none".
    mq.SetColumnSummaries(CrosstabMetaQuery::NoSummaries);
    EXPECT_EQ(text.itemFlags[nYear], 0);
    EXPECT_EQ(mq.GetColumnSummaryState(), CrosstabMetaQuery::NoSummaries);
}

// A cell holds its summary flags in two forms: a map by item id for editing, and a byte vector by
// level. Storing goes from map to bytes, loading from bytes to map, and the tests that add an item
// or a cell store before they write.
TEST_F(CrosstabModel, LevelBytesRunColumnItemsFirstWithTheInnermostAlwaysSet) {
    const LONG nYear = ColumnItem("Year");
    const LONG nMonth = ColumnItem("Month");
    const LONG nRegion = Row("Region");
    CrosstabCell& cell = Cell("Amount");
    // The bytes stand for Year, Month, Region. Year's 1 is copied from its flag. Month and Region
    // have 0 in the map but are the innermost items of their edges, so storing writes 1 for both,
    // which gives {1, 1, 1}.
    cell.itemFlags[nYear] = 1;
    cell.itemFlags[nMonth] = 0;
    cell.itemFlags[nRegion] = 0;
    mq.StoreCellLevelFlags();
    EXPECT_EQ(cell.levels, (std::vector<BYTE>{1, 1, 1}));

    // Loading copies by the same positions: the first byte goes to Year, the second to Month and
    // the third, after all column items, to Region.
    cell.levels = {0, 1, 1};
    mq.LoadCellLevelFlags();
    EXPECT_EQ(cell.itemFlags[nYear], 0);
    EXPECT_EQ(cell.itemFlags[nMonth], 1);
    EXPECT_EQ(cell.itemFlags[nRegion], 1);
}

// A cell whose expression already starts with an aggregate keeps it. Otherwise the type decides,
// and the expression itself is wrapped in the chosen aggregate. An edited expression is left alone
// and gets no aggregate code.
TEST_F(CrosstabModel, CellsStartWithTheAggregateTheirExpressionCallsFor) {
    struct Case {
        const char* lpszWhat;
        WORD wType;
        BOOL bMax;
        BOOL bEdited;
        // The code expected in both the cell aggregate and the summary aggregate, which start out
        // the same.
        int nCodes;
        int nFirstToken;  // -1: the expression stays as it was
    };
    const Case cases[] = {
        {"a maximum keeps its own", kNumber, TRUE, FALSE, CellAggregate::Max, -1},
        {"a number is summed", kNumber, FALSE, FALSE, CellAggregate::Sum, TokId::Sum},
        {"a date is counted", kDate, FALSE, FALSE, CellAggregate::Count, TokId::Count},
        {"an edited number stays as it is", kNumber, FALSE, TRUE, CellAggregate::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        const Column base = DataCol("Amount", c.wType);
        Column column = c.bMax ? Column(AggregateOf(TokId::Max, base, "Top"), "", FALSE) : DataCol("Amount", c.wType);
        // This pointer is the expression that the call below rewrites in place, so the token count
        // has to be taken before the call.
        AtExpr* pExpr = column.GetExpression();
        const int nTokensBefore = pExpr->GetTokenCount();
        CrosstabCell cell;
        cell.column = column;
        mq.InitCellAggregate(pExpr, cell, c.bEdited);
        EXPECT_EQ(cell.cellAggregate, c.nCodes);
        EXPECT_EQ(cell.summaryAggregate, c.nCodes);
        if (c.nFirstToken < 0) {
            EXPECT_EQ(pExpr->GetTokenCount(), nTokensBefore);
        } else {
            EXPECT_EQ(pExpr->GetFirstToken()->GetId(), c.nFirstToken);
            // Wrapping adds three tokens: the aggregate in front and a pair of parentheses. The
            // kind becomes a calculation, and the name changes too, though it still contains the
            // name of the column.
            EXPECT_EQ(pExpr->GetTokenCount(), nTokensBefore + 3);
            EXPECT_EQ(pExpr->GetKind(), AtExpr::KindCalculation);
            EXPECT_NE(std::string(pExpr->GetName()).find("Amount"), std::string::npos);
            EXPECT_NE(std::string(pExpr->GetName()), "Amount");
        }
    }
}

// Rebuilding makes one sort entry for each edge item, column items first. An item already in the
// list keeps its direction and a missing one gets 1, ascending. The list {Region 2, Amount 1}
// becomes {Year 1, Region 2}: Amount is a cell, so its entry goes.
TEST_F(CrosstabModel, EdgeSortsKeepTheirKindAndDropOtherColumns) {
    const LONG nRegion = Row("Region");
    const LONG nYear = ColumnItem("Year");
    const LONG nCell = Cell("Amount").column.GetId();
    mq.GetSortList().Append(nRegion, 2);
    mq.GetSortList().Append(nCell, 1);
    mq.RebuildEdgeSorts();
    EXPECT_EQ(mq.GetSortList().GetEntries(),
              (std::vector<MetaQuerySortList::Entry>{{nYear, 1}, {nRegion, 2}}));
}

// A move changes only the order and marks the meta-query modified. A removal also takes the column
// out of the table, erases its flag from the cells and reports the columns as changed.
TEST_F(CrosstabModel, RemovingAndMovingEdgeItemsKeepsFlagsAndPlacesInStep) {
    const LONG nRegion = Row("Region");
    const LONG nCity = Row("City");
    const LONG nStreet = Row("Street");
    CrosstabCell& cell = Cell("Amount");
    // Adding the items above has already raised this flag. It is lowered here so that the check
    // after the moves tells whether a move raises it.
    mq.SetColumnsChanged(FALSE);

    // Target -1 moves the item to the end: Region, City, Street becomes City, Street, Region.
    mq.MoveRowItem(nRegion, -1);
    EXPECT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{nCity, nStreet, nRegion}));
    EXPECT_TRUE(mq.IsModified());
    // With an id as target, the item lands in front of that item, which restores Region, City,
    // Street.
    mq.MoveRowItem(nRegion, nCity);
    EXPECT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{nRegion, nCity, nStreet}));
    mq.MoveRowItem(nRegion, 9999);  // no such target: nothing moves
    EXPECT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{nRegion, nCity, nStreet}));
    EXPECT_FALSE(mq.HaveColumnsChanged());

    mq.RemoveRowItem(nCity);
    EXPECT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{nRegion, nStreet}));
    EXPECT_FALSE(mq.HasColumn(nCity));
    // The flag's entry must be gone from the map, not merely 0, or the cell would still carry a
    // level for an item that is on no edge.
    EXPECT_EQ(cell.itemFlags.count(nCity), 0U);
    EXPECT_TRUE(mq.HaveColumnsChanged());

    std::vector<LONG> cellIds;
    mq.RefreshCellIds(cellIds);
    std::vector<LONG> placed;
    mq.GetColumnIds(placed);
    // Placed ids run from the edges to the cells. City is missing because it left its edge, and
    // the cell comes last.
    EXPECT_EQ(placed, (std::vector<LONG>{nRegion, nStreet, cell.column.GetId()}));
    mq.RemoveCell(cell.column.GetId());
    EXPECT_TRUE(mq.GetCells().empty());
}

// ---------------------------------------------------------------- building

AtQCol* AddColumn(AtPowerQuery& query, AtExpr* pExpr) {
    // The query takes the new column over, and the returned pointer is only for looking at it and
    // linking it. A test that takes a column out with RemoveColumn has to delete it itself.
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

AtExpr* RefTo(AtQCol* pColumn, const char* lpszName) {
    // The expression is a single reference token. The filter tests rely on that when they expect
    // one token and read only the first.
    return Calc(lpszName, {new AtExprAtValue(new AtQRef(pColumn))});
}

// aggregate ( column ), named.
AtExpr* SumOf(AtQCol* pColumn, const char* lpszName) {
    auto* pExpr = new AtExpr(new AtExprAggrSum, pColumn, nullptr);
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// The crosstab's meta-query, held by the caller.
CrosstabMetaQuery& BuildInto(std::unique_ptr<CrosstabMetaQuery>& pHolder, AtXtabQuery& crosstab) {
    MetaQueryBuildRequest request;
    request.pQuery = &crosstab;
    // The cast checks the kind as well: a result that is no crosstab meta-query leaves the holder
    // empty, just as a null result does.
    pHolder.reset(dynamic_cast<CrosstabMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    // The function returns a reference, so a fatal googletest assertion, which needs a void
    // function, cannot be used here. The exception ends the test before an empty holder is
    // dereferenced.
    if (!pHolder) throw std::runtime_error("no crosstab meta-query");
    return *pHolder;
}

// A crosstab of Amount by Region (rows) and Year (columns). The inner query
// is grouped Year (level 1), Region (level 2), with Amount the cell, a
// plain Note and a Units column the database describes. The crosstab's own
// columns stand for Region, Year and Amount, with two summaries of Amount:
// one at level 1 and one over the whole column edge.
class CrosstabBuild : public GovernedMetaQueryTest {
protected:
    // The inner query comes first because the crosstab's columns refer to its columns, and the
    // summaries in turn refer to the crosstab's own Amount. That order has to stay.
    CrosstabBuild() {
        auto* pInner = new AtPowerQuery;
        m_pYear = AddColumn(*pInner, ItemExpr("Year"));
        m_pRegion = AddColumn(*pInner, ItemExpr("Region", kText));
        m_pAmount = AddColumn(*pInner, ItemExpr("Amount"));
        m_pNote = AddColumn(*pInner, ItemExpr("Note", kText));
        m_pUnits = AddColumn(*pInner, ItemExpr("Units"));
        // Units has no level and no cell spec, yet the build gives it a cell. Note, for which this
        // call is not made, gets none.
        m_pUnits->SetDescribed(FALSE);
        // Levels in the inner query run column items first: Year is 1 and Region 2. The cell
        // column is associated with the innermost of them.
        m_pYear->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
        m_pRegion->SetLevelMode(QColGrouping::Grouped, 2, FALSE);
        m_pAmount->SetLevelMode(QColGrouping::Associated, 2, FALSE);
        m_crosstab.AttachInnerQuery(pInner);

        m_pRegionX = AddColumn(m_crosstab, RefTo(m_pRegion, "Region"));
        m_pYearX = AddColumn(m_crosstab, RefTo(m_pYear, "Year"));
        m_pAmountX = AddColumn(m_crosstab, RefTo(m_pAmount, "Amount"));
        // These links tie each of the crosstab's columns to the inner column it stands for.
        // Without them the fixture would have two sets of columns related only by the references
        // in their expressions.
        m_pRegionX->SetAssociatedColumn(m_pRegion);
        m_pYearX->SetAssociatedColumn(m_pYear);
        m_pAmountX->SetAssociatedColumn(m_pAmount);
        m_pYearX->SetObjectID(m_pYear->GetObjectID());
        // The crosstab's own grouping runs the other way round from the inner query's: Region is
        // level 1 and Year level 2. That is why the summary placed at level 1 below is the one by
        // region.
        m_pRegionX->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
        m_pYearX->SetLevelMode(QColGrouping::Grouped, 2, FALSE);
        m_pLevelSum = AddColumn(m_crosstab, SumOf(m_pAmountX, "Amount by region"));
        m_pLevelSum->SetLevelMode(QColGrouping::Associated, 1, FALSE);
        m_pLevelSum->SetFlags(1);
        m_pEdgeSum = AddColumn(m_crosstab, SumOf(m_pAmountX, "All amounts"));
        m_pEdgeSum->SetFlags(1);

        // The edge lists and the cell specs name columns of the inner query, not the crosstab's
        // own. The ids on the meta-query's edges are therefore those of the inner columns.
        m_crosstab.GetRowItems().AddTail(m_pRegion);
        m_crosstab.GetColumnItems().AddTail(m_pYear);
        // The level bytes start as {0, 0}, so the {1, 1} a test reads later must come from the
        // build. The summary aggregate, Avg, stands before the cell aggregate, Max; they differ so
        // that a mix-up of the two would show.
        m_crosstab.GetCellSpecs().AddTail(
            new DetailSpec(m_pAmount, {0, 0}, CellAggregate::Avg, CellAggregate::Max, TRUE, FALSE, nullptr, 7));
    }
    // The meta-query is built from the crosstab's columns, so it goes first, while they still
    // exist. Doing this in the destructor's body keeps the order even if the members are
    // rearranged.
    ~CrosstabBuild() override { m_pMetaQuery.reset(); }

    CrosstabMetaQuery& Build() { return BuildInto(m_pMetaQuery, m_crosstab); }
    // The map is shared by the whole process. It answers -1 for a column it does not hold, which
    // is how later tests see that a column was taken out.
    LONG IdOf(AtQCol* pColumn) const { return ColumnMap::Instance().GetId(pColumn); }

    AtXtabQuery m_crosstab;
    AtQCol* m_pYear;
    AtQCol* m_pRegion;
    AtQCol* m_pAmount;
    AtQCol* m_pNote;
    AtQCol* m_pUnits;
    AtQCol* m_pRegionX;
    AtQCol* m_pYearX;
    AtQCol* m_pAmountX;
    AtQCol* m_pLevelSum;
    AtQCol* m_pEdgeSum;
    std::unique_ptr<CrosstabMetaQuery> m_pMetaQuery;
};

// Follows each column of both queries to where the build puts it: on an edge, in a cell, only in
// the column table, or among the crosstab's own query columns.
TEST_F(CrosstabBuild, EdgesCellsAndTheOtherColumnsFindTheirPlaces) {
    CrosstabMetaQuery& mq = Build();
    EXPECT_EQ(NamesOf(mq, mq.GetRowItemIds()), (std::vector<std::string>{"Region"}));
    EXPECT_EQ(NamesOf(mq, mq.GetColumnItemIds()), (std::vector<std::string>{"Year"}));
    EXPECT_EQ(mq.GetRowItemIds()[0], IdOf(m_pRegion));
    EXPECT_EQ(mq.GetColumnItemIds()[0], IdOf(m_pYear));

    // The described Units becomes a cell of its own after the specified one.
    ASSERT_EQ(mq.GetCells().size(), 2U);
    EXPECT_EQ(mq.GetCells()[0]->column.GetId(), IdOf(m_pAmount));
    EXPECT_EQ(mq.GetCells()[1]->column.GetId(), IdOf(m_pUnits));
    // Units has no expression of its own: its cell counts it, and the shared
    // empty expression of such columns stays as it was.
    EXPECT_EQ(mq.GetCells()[1]->cellAggregate, CellAggregate::Count);
    EXPECT_TRUE(mq.GetColumn(IdOf(m_pUnits)).GetExpression()->IsEmpty());
    // The saved cells hold only what the cell specs describe, so Units, which became a cell during
    // the build, is not among them.
    ASSERT_EQ(mq.GetSavedCells().size(), 1U);
    EXPECT_EQ(mq.GetSavedCells()[0]->column.GetId(), IdOf(m_pAmount));
    // Note is an ordinary column: in the table, on no edge and in no cell.
    EXPECT_TRUE(mq.HasColumn(IdOf(m_pNote)));
    EXPECT_EQ(mq.FindCell(IdOf(m_pNote)), nullptr);

    std::vector<LONG> placed;
    mq.GetColumnIds(placed);
    // The order is row items, column items, then cells. Note is in the table but has no place, so
    // it is not listed.
    EXPECT_EQ(placed, (std::vector<LONG>{IdOf(m_pRegion), IdOf(m_pYear), IdOf(m_pAmount), IdOf(m_pUnits)}));
    std::vector<LONG> queryColumns;
    mq.GetQueryColumnIds(queryColumns);
    // This second list holds the crosstab's own columns, in the order they were added to it, and
    // none from the inner query.
    EXPECT_EQ(queryColumns, (std::vector<LONG>{IdOf(m_pRegionX), IdOf(m_pYearX), IdOf(m_pAmountX),
                                               IdOf(m_pLevelSum), IdOf(m_pEdgeSum)}));
    EXPECT_TRUE(mq.GetColumn(IdOf(m_pLevelSum)).IsCrosstabMember());
    // The crosstab's Amount and the inner Amount have different ids. This lookup leads from the
    // crosstab's column to the inner one that the cell is built on.
    EXPECT_EQ(mq.FindSummarizedColumn(mq.GetColumn(IdOf(m_pAmountX))).GetId(), IdOf(m_pAmount));
    EXPECT_FALSE(mq.HaveColumnsChanged());
    EXPECT_FALSE(mq.IsTemplate());
}

// The aggregates and the option are taken over from the spec as they stand, while the level bytes
// are worked out anew from the crosstab's summaries and grouping.
TEST_F(CrosstabBuild, ACellReadsItsLevelsAndAggregatesFromItsCellSpec) {
    const CrosstabCell& cell = *Build().GetCells()[0];
    // Two levels: byte 0 from the level-1 summary, byte 1 always set.
    EXPECT_EQ(cell.levels, (std::vector<BYTE>{1, 1}));
    EXPECT_EQ(cell.cellAggregate, CellAggregate::Max);
    EXPECT_EQ(cell.summaryAggregate, CellAggregate::Avg);
    EXPECT_EQ(cell.option, 7);
}

// Row summaries are the totals over the row edge: the cell's row flag
// (`DetailSpec`) or a grand-total summary of the crosstab over the cell. Column
// summaries are the total columns across the column edge: the column flag
// or a whole-edge total column the pivot made. A grand-total summary never
// reads as a column summary.
TEST_F(CrosstabBuild, RowSummariesComeFromTheRowFlagOrAGrandTotalColumnSummariesFromTheColumnFlagOrThePivot) {
    // The first four cases set one source each, the fifth none and the last all of them. In the
    // fourth case only the pivot's total column is present, so the column total is 1 and the row
    // total 0.
    struct Case {
        BOOL bRowFlag, bColumnFlag, bGrandTotal, bPivotTotal;
        int nRowTotal, nColumnTotal;
    } const cases[] = {
        {FALSE, FALSE, TRUE, FALSE, 1, 0},  {TRUE, FALSE, FALSE, FALSE, 1, 0}, {FALSE, TRUE, FALSE, FALSE, 0, 1},
        {FALSE, FALSE, FALSE, TRUE, 0, 1},  {FALSE, FALSE, FALSE, FALSE, 0, 0}, {TRUE, TRUE, TRUE, TRUE, 1, 1},
    };
    auto* pSpec = static_cast<DetailSpec*>(m_crosstab.GetCellSpecs().GetHead());
    // A total column of the pivot across every year: a cell column of the
    // crosstab with no heading values.
    AtQCol* pPivotTotal = AddColumn(m_crosstab, RefTo(m_pAmount, "Amount total"));
    pPivotTotal->SetAssociatedColumn(m_pAmount);
    // Both summary columns start outside the crosstab so that each case adds just what it asks
    // for. From here on the test owns them, hence the two deletes at the end.
    m_crosstab.RemoveColumn(pPivotTotal);
    m_crosstab.RemoveColumn(m_pEdgeSum);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bRowFlag << c.bColumnFlag << c.bGrandTotal << c.bPivotTotal);
        pSpec->SetRowOverall(c.bRowFlag);
        pSpec->SetColumnOverall(c.bColumnFlag);
        if (c.bGrandTotal) m_crosstab.AddColumn(m_pEdgeSum, -1, FALSE, FALSE);
        if (c.bPivotTotal) {
            m_crosstab.AddColumn(pPivotTotal, -1, FALSE, FALSE);
            pPivotTotal->SetFlags(QCOL_XTAB_CELL);
        }
        const CrosstabCell& cell = *Build().GetCells()[0];
        EXPECT_EQ(cell.rowTotal, c.nRowTotal);
        EXPECT_EQ(cell.columnTotal, c.nColumnTotal);
        // The level bytes do not depend on the totals. Byte 0 comes from the level-1 summary,
        // which stays in the crosstab in every case.
        EXPECT_EQ(cell.levels, (std::vector<BYTE>{1, 1}));
        // The meta-query was built over the columns that are about to be removed, so it is dropped
        // before them and the next case builds a fresh one.
        m_pMetaQuery.reset();
        if (c.bGrandTotal) m_crosstab.RemoveColumn(m_pEdgeSum);
        if (c.bPivotTotal) m_crosstab.RemoveColumn(pPivotTotal);
    }
    // Both columns are outside the crosstab again by now, since each case removed what it had
    // added. The checks in the loop are non-fatal, so a failing case still reaches these deletes.
    delete pPivotTotal;
    delete m_pEdgeSum;
}

// The two edges take their sort from different places: a row item from its inner column, a column
// item from the crosstab's column that stands for it.
TEST_F(CrosstabBuild, EdgeItemsSortAsTheCrosstabSortsThem) {
    m_pRegion->SetSort(QColSort::Descending, 1);
    // The column item sorts as the crosstab's own Year column: unsorted.
    m_pYear->SetSort(QColSort::Descending, 2);
    CrosstabMetaQuery& mq = Build();
    // Region is descending on its inner column and gets 2. Year is descending there too, but its
    // crosstab column is unsorted, so it gets 1, ascending.
    EXPECT_EQ(mq.GetSortList().GetEntries(),
              (std::vector<MetaQuerySortList::Entry>{{IdOf(m_pRegion), 2}, {IdOf(m_pYear), 1}}));
}

// The inner query's filter and the crosstab's own arrive as two separate kinds in one filter set,
// and neither of them is taken for a summary filter.
TEST_F(CrosstabBuild, BothQueriesFiltersArriveAsMetaQueryReferences) {
    auto* pInnerQuery = static_cast<AtPowerQuery*>(m_crosstab.GetInnerQuery());
    pInnerQuery->SetDetailFilter(RefTo(m_pRegion, "inner"), TRUE);
    m_crosstab.SetDetailFilter(RefTo(m_pYearX, "outer"), TRUE);
    CrosstabMetaQuery& mq = Build();
    for (int nKind : {FilterKind::Detail, FilterKind::CrosstabDetail}) {
        SCOPED_TRACE(nKind);
        const AtExpr* pFilter = mq.GetFilterSet().GetFilter(nKind);
        ASSERT_NE(pFilter, nullptr);
        ASSERT_EQ(pFilter->GetTokenCount(), 1);
        // The token must now refer to a meta-query column. Both filters were written with query
        // column references, so this shows that the build translated them.
        EXPECT_NE(ColumnRefOfToken(pFilter->GetFirstToken()), nullptr);
    }
    EXPECT_EQ(mq.GetFilterSet().GetFilter(FilterKind::Summary), nullptr);
    EXPECT_EQ(mq.GetFilterSet().GetPageState(), 1);
}

// The builder answers null for a crosstab with no inner query, so a caller has to check the
// result. The test calls the builder directly because the helper would throw.
TEST_F(CrosstabBuild, ACrosstabWithoutItsInnerQueryBuildsNothing) {
    AtXtabQuery empty;
    MetaQueryBuildRequest request;
    request.pQuery = &empty;
    EXPECT_EQ(MetaQueryBuilder::Instance().BuildMetaQuery(request), nullptr);
}

TEST_F(CrosstabBuild, AFixedColumnListMakesATemplate) {
    m_crosstab.SetColumnListFixed(TRUE);
    EXPECT_TRUE(Build().IsTemplate());
}

// ---------------------------------------------------------------- writing back

// A crosstab of Amount by Region and City (rows) and Year (columns). The
// inner query is grouped Year, Region, City (levels 1 to 3) with Amount
// associated at level 3; the crosstab groups its own Region and City and
// sums Amount over the whole column edge.
class CrosstabWriteBack : public GovernedMetaQueryTest {
protected:
    // Two row items are needed so that their order can be changed. Year is level 1 as the only
    // column item, Region and City follow as 2 and 3, and Amount is associated with level 3.
    CrosstabWriteBack() {
        m_pInner = new AtPowerQuery;
        m_pYear = AddColumn(*m_pInner, ItemExpr("Year"));
        m_pRegion = AddColumn(*m_pInner, ItemExpr("Region", kText));
        m_pCity = AddColumn(*m_pInner, ItemExpr("City", kText));
        m_pAmount = AddColumn(*m_pInner, ItemExpr("Amount"));
        m_pYear->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
        m_pRegion->SetLevelMode(QColGrouping::Grouped, 2, FALSE);
        m_pCity->SetLevelMode(QColGrouping::Grouped, 3, FALSE);
        m_pAmount->SetLevelMode(QColGrouping::Associated, 3, FALSE);
        m_crosstab.AttachInnerQuery(m_pInner);

        AtQCol* pRegionX = AddColumn(m_crosstab, RefTo(m_pRegion, "Region"));
        AtQCol* pCityX = AddColumn(m_crosstab, RefTo(m_pCity, "City"));
        m_pYearX = AddColumn(m_crosstab, RefTo(m_pYear, "Year"));
        AtQCol* pAmountX = AddColumn(m_crosstab, RefTo(m_pAmount, "Amount"));
        pRegionX->SetAssociatedColumn(m_pRegion);
        pCityX->SetAssociatedColumn(m_pCity);
        m_pYearX->SetAssociatedColumn(m_pYear);
        m_pYearX->SetObjectID(m_pYear->GetObjectID());
        pAmountX->SetAssociatedColumn(m_pAmount);
        pRegionX->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
        pCityX->SetLevelMode(QColGrouping::Grouped, 2, FALSE);
        m_pEdgeSum = AddColumn(m_crosstab, SumOf(pAmountX, "All amounts"));
        m_pEdgeSum->SetFlags(1);

        m_crosstab.GetRowItems().AddTail(m_pRegion);
        m_crosstab.GetRowItems().AddTail(m_pCity);
        m_crosstab.GetColumnItems().AddTail(m_pYear);
        m_crosstab.GetCellSpecs().AddTail(
            new DetailSpec(m_pAmount, {0, 1}, CellAggregate::Sum, CellAggregate::Sum, TRUE, TRUE, nullptr, 0));
    }
    // The held writer and the discarded columns live in process-wide objects and would carry over
    // into the next test. The meta-query goes first, then the writer, and last the columns that
    // the writes took out.
    ~CrosstabWriteBack() override {
        m_pMetaQuery.reset();
        MetaQuerySession::Current().SetHeldWriter(nullptr);
        DiscardedQueryColumns::Instance().DeleteAll();
    }

    CrosstabMetaQuery& Build() { return BuildInto(m_pMetaQuery, m_crosstab); }
    // Writes the meta-query into the crosstab itself and answers the writer.
    AtXtabQueryBuilder& Write() {
        // The edits are written into the fixture's crosstab itself, not into a copy. The writer
        // stays with the session afterwards, so a test can ask what the write decided, but must
        // not delete it.
        AtQueryBuilder::Instance().ApplyMetaQuery(&m_crosstab, *m_pMetaQuery, ColumnMap::Instance());
        auto* pWriter = dynamic_cast<AtXtabQueryBuilder*>(MetaQuerySession::Current().GetHeldWriter());
        if (pWriter == nullptr) throw std::runtime_error("no crosstab writer");
        return *pWriter;
    }
    LONG IdOf(AtQCol* pColumn) const { return ColumnMap::Instance().GetId(pColumn); }
    // The order is fixed as Year, Region, City, Amount, whatever the order on the edges. After a
    // swap of the row items, the numbers change places in this list, not the columns.
    std::vector<int> InnerLevels() const {
        return {m_pYear->GetLevel(), m_pRegion->GetLevel(), m_pCity->GetLevel(), m_pAmount->GetLevel()};
    }
    // The column list answers a null position for a column it does not hold. Only the pointer is
    // compared, so a column that has been taken out can be asked about too.
    BOOL CrosstabHas(AtQCol* pColumn) { return m_crosstab.GetColumnList().Find(pColumn) != nullptr; }

    AtXtabQuery m_crosstab;
    AtPowerQuery* m_pInner;
    AtQCol* m_pYear;
    AtQCol* m_pRegion;
    AtQCol* m_pCity;
    AtQCol* m_pAmount;
    AtQCol* m_pYearX;
    AtQCol* m_pEdgeSum;
    std::unique_ptr<CrosstabMetaQuery> m_pMetaQuery;
};

// Writing an unedited meta-query must be a no-op for the grouping. The cell spec is compared by
// pointer, because an equal but newly made spec would also mean that the list had been rewritten.
TEST_F(CrosstabWriteBack, AnUnchangedCrosstabKeepsItsGroupingListsAndSummaries) {
    CrosstabMetaQuery& mq = Build();
    const auto* pSpecBefore = m_crosstab.GetCellSpecs().GetHead();
    AtXtabQueryBuilder& writer = Write();
    EXPECT_FALSE(writer.GroupingNeedsRewrite());
    EXPECT_FALSE(writer.IsRebuilding());
    EXPECT_EQ(InnerLevels(), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(QueryColumnsOf(m_crosstab.GetRowItems()), (std::vector<AtQCol*>{m_pRegion, m_pCity}));
    EXPECT_EQ(m_crosstab.GetCellSpecs().GetHead(), pSpecBefore);
    EXPECT_TRUE(CrosstabHas(m_pEdgeSum));
    EXPECT_EQ(mq.GetColumn(IdOf(m_pEdgeSum)).GetId(), IdOf(m_pEdgeSum));
}

TEST_F(CrosstabWriteBack, SwappedRowItemsRegroupTheInnerQueryAndRebuild) {
    CrosstabMetaQuery& mq = Build();
    // City is put in front of Region, so the inner levels must become Year 1, City 2, Region 3. In
    // the fixed order of the helper that reads {1, 3, 2, 3}.
    mq.MoveRowItem(IdOf(m_pCity), IdOf(m_pRegion));
    AtXtabQueryBuilder& writer = Write();
    EXPECT_TRUE(writer.IsRebuilding());
    // Year, City, Region; the cell stays with the innermost level.
    EXPECT_EQ(InnerLevels(), (std::vector<int>{1, 3, 2, 3}));
    EXPECT_EQ(m_pAmount->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(QueryColumnsOf(m_crosstab.GetRowItems()), (std::vector<AtQCol*>{m_pCity, m_pRegion}));
    // Asked after the write, the answer is no again, because the inner query's levels already
    // match the new order of the edge.
    EXPECT_FALSE(writer.GroupingNeedsRewrite());
}

TEST_F(CrosstabWriteBack, OnlyAChangedSortDirectionOfAnEdgeRebuilds) {
    CrosstabMetaQuery& mq = Build();
    // The build sorts the unsorted edges ascending; writing that is no change.
    EXPECT_FALSE(Write().IsRebuilding());
    // The query column did change, from unsorted to ascending, without asking for a rebuild. Only
    // a direction other than the one the build assumed does that.
    EXPECT_EQ(m_pRegion->GetSortOrder(), QColSort::Ascending);
    mq.GetSortList().SetDirection(IdOf(m_pRegion), 2);
    EXPECT_TRUE(Write().IsRebuilding());
    EXPECT_EQ(m_pRegion->GetSortOrder(), QColSort::Descending);
}

// The build reads a column item's direction from the crosstab's own column. The write has to set
// that column as well as the inner one, or the next build would read the old direction.
TEST_F(CrosstabWriteBack, AColumnItemSortsThroughTheCrosstabsOwnColumn) {
    CrosstabMetaQuery& mq = Build();
    mq.GetSortList().SetDirection(IdOf(m_pYear), 2);
    EXPECT_TRUE(Write().IsRebuilding());
    EXPECT_EQ(m_pYearX->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(m_pYear->GetSortOrder(), QColSort::Descending);
}

TEST_F(CrosstabWriteBack, RowSummariesSwitchedOffTakeTheGrandTotalOut) {
    CrosstabMetaQuery& mq = Build();
    // Only the row total goes off; the column total stays on. The checks on the spec below show
    // that the write keeps the two flags apart.
    mq.GetCells()[0]->rowTotal = 0;
    AtXtabQueryBuilder& writer = Write();
    EXPECT_FALSE(CrosstabHas(m_pEdgeSum));
    // The column loses its id but is parked among the discarded columns instead of being deleted
    // at once, so the pointer is still valid here. The fixture's destructor deletes it.
    EXPECT_EQ(IdOf(m_pEdgeSum), -1);
    const std::vector<AtQCol*> discarded = DiscardedQueryColumns::Instance().GetColumns();
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), m_pEdgeSum), discarded.end());
    EXPECT_TRUE(writer.IsRebuilding());
    const auto* pSpec = static_cast<const DetailSpec*>(m_crosstab.GetCellSpecs().GetHead());
    EXPECT_FALSE(pSpec->GetRowOverall());
    EXPECT_TRUE(pSpec->GetColumnOverall());
    // The saved cells now match: a second write changes nothing more.
    EXPECT_FALSE(Write().IsRebuilding());
}

// The counterpart of the test before it. The grand total belongs to the row summaries, so
// switching the column summaries off leaves it in the crosstab with its id, and only the spec's
// column flag changes.
TEST_F(CrosstabWriteBack, ColumnSummariesSwitchedOffKeepTheGrandTotalOfTheRows) {
    CrosstabMetaQuery& mq = Build();
    mq.GetCells()[0]->columnTotal = 0;
    AtXtabQueryBuilder& writer = Write();
    EXPECT_TRUE(CrosstabHas(m_pEdgeSum));
    EXPECT_EQ(IdOf(m_pEdgeSum), mq.GetColumn(IdOf(m_pEdgeSum)).GetId());
    EXPECT_TRUE(writer.IsRebuilding());
    const auto* pSpec = static_cast<const DetailSpec*>(m_crosstab.GetCellSpecs().GetHead());
    EXPECT_TRUE(pSpec->GetRowOverall());
    EXPECT_FALSE(pSpec->GetColumnOverall());
    EXPECT_FALSE(Write().IsRebuilding());
}

TEST_F(CrosstabWriteBack, OnlyTheInnerQuerysFilterRebuilds) {
    m_crosstab.SetDetailFilter(RefTo(m_pYearX, "outer"), TRUE);
    m_pInner->SetDetailFilter(RefTo(m_pRegion, "inner"), TRUE);
    CrosstabMetaQuery& mq = Build();
    // A write without edits carries both filters there and back. The two checks on the tokens make
    // sure that each filter refers to the column of its own query again: the inner Region and the
    // crosstab's Year.
    EXPECT_FALSE(Write().IsRebuilding());
    ASSERT_NE(m_pInner->GetDetailFilter(), nullptr);
    EXPECT_EQ(QueryColumnOfToken(m_pInner->GetDetailFilter()->GetFirstToken()), m_pRegion);
    EXPECT_EQ(QueryColumnOfToken(m_crosstab.GetDetailFilter()->GetFirstToken()), m_pYearX);

    // Taking the crosstab's own filter away is written back without a rebuild.
    mq.GetFilterSet().SetFilter(FilterKind::CrosstabDetail, nullptr);
    EXPECT_FALSE(Write().IsRebuilding());
    EXPECT_EQ(m_crosstab.GetDetailFilter(), nullptr);

    // Taking the inner query's filter away does ask for a rebuild.
    mq.GetFilterSet().SetFilter(FilterKind::Detail, nullptr);
    EXPECT_TRUE(Write().IsRebuilding());
    EXPECT_EQ(m_pInner->GetDetailFilter(), nullptr);
}

// Building a query from the meta-query gives a new crosstab with the edits in it, whereas applying
// the meta-query changes the given one. Here the source must keep its row order and its levels.
TEST_F(CrosstabWriteBack, TheWorkingCopyTakesTheEditsAndLeavesTheSourceAlone) {
    CrosstabMetaQuery& mq = Build();
    mq.MoveRowItem(IdOf(m_pCity), IdOf(m_pRegion));
    auto* pCopy = dynamic_cast<AtXtabQuery*>(AtQueryBuilder::Instance().BuildQuery(mq));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy, &m_crosstab);
    std::unique_ptr<AtXtabQuery> owned(pCopy);
    // The copy is now owned by this test and is destroyed at its end, before the fixture's
    // meta-query. The meta-query therefore gives up its pointer to it first.
    mq.SetReplacementQuery(nullptr);
    ASSERT_NE(pCopy->GetInnerQuery(), nullptr);
    ASSERT_EQ(pCopy->GetRowItems().GetCount(), 2);
    EXPECT_EQ(static_cast<AtQCol*>(pCopy->GetRowItems().GetHead())->GetName(), "City");
    EXPECT_NE(pCopy->GetRowItems().GetHead(), m_pCity);
    // The copy's row items must be columns of the copy's own inner query. An edge still naming the
    // source's City would tie the two queries together.
    EXPECT_NE(pCopy->GetInnerQuery()->GetColumnList().Find(pCopy->GetRowItems().GetHead()), nullptr);
    EXPECT_EQ(QueryColumnsOf(m_crosstab.GetRowItems()), (std::vector<AtQCol*>{m_pRegion, m_pCity}));
    EXPECT_EQ(InnerLevels(), (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(CrosstabWriteBack, ANewRowItemJoinsTheInnerQueryAtTheInnermostLevel) {
    CrosstabMetaQuery& mq = Build();
    const Column street = DataCol("Street", kText);
    mq.AddRowItem(street, -1);
    // The edge has a new item, so the cells' level bytes are stored again before the write: Year,
    // Region, City and Street make four, the size the spec is checked for below.
    mq.StoreCellLevelFlags();
    AtXtabQueryBuilder& writer = Write();
    // The write creates the query column and enters it in the map under the meta-query column's
    // id, which is the only way for the test to reach it.
    AtQCol* pStreet = ColumnMap::Instance().GetItem(street.GetId());
    ASSERT_NE(pStreet, nullptr);
    EXPECT_EQ(pStreet->GetQuery(), m_pInner);
    EXPECT_NE(m_pInner->GetColumnList().Find(pStreet), nullptr);
    EXPECT_TRUE(writer.IsRebuilding());
    // Year, Region, City, Street; the cell follows to the new innermost level.
    EXPECT_EQ(pStreet->GetLevel(), 4);
    EXPECT_EQ(InnerLevels(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(QueryColumnsOf(m_crosstab.GetRowItems()), (std::vector<AtQCol*>{m_pRegion, m_pCity, pStreet}));
    const auto* pSpec = static_cast<const DetailSpec*>(m_crosstab.GetCellSpecs().GetHead());
    EXPECT_EQ(pSpec->GetColumn(), m_pAmount);
    EXPECT_EQ(pSpec->GetLevels().size(), 4U);
    // Written once, the new column is an ordinary one: a second write adds
    // nothing.
    const INT_PTR nColumns = m_pInner->GetColumnList().GetCount();
    // The new column counts as written after the first write. If it did not, each further write
    // would add another Street to the inner query.
    EXPECT_FALSE(Write().IsRebuilding());
    EXPECT_EQ(m_pInner->GetColumnList().GetCount(), nColumns);
}

TEST_F(CrosstabWriteBack, ANewCellIsAssociatedWithTheInnermostLevelAndSpecified) {
    CrosstabMetaQuery& mq = Build();
    const Column units = DataCol("Units");
    // Adding can be refused, so the answer is checked before the test goes on to look for the
    // cell's query column.
    ASSERT_TRUE(mq.AddCell(units));
    mq.StoreCellLevelFlags();
    EXPECT_TRUE(Write().IsRebuilding());
    AtQCol* pUnits = ColumnMap::Instance().GetItem(units.GetId());
    ASSERT_NE(pUnits, nullptr);
    EXPECT_EQ(pUnits->GetQuery(), m_pInner);
    EXPECT_EQ(pUnits->GetGroupingKind(), QColGrouping::Associated);
    // Level 3 is City, the innermost item. The new cell stands beside Amount at that level and
    // opens no level of its own.
    EXPECT_EQ(pUnits->GetLevel(), 3);
    ASSERT_EQ(m_crosstab.GetCellSpecs().GetCount(), 2);
    EXPECT_EQ(static_cast<const DetailSpec*>(m_crosstab.GetCellSpecs().GetTail())->GetColumn(), pUnits);
}

// While an edit is under way, a prompt can be replaced by a copy. Writing the crosstab's filter
// must put in the copy that the map gives for the original prompt.
TEST_F(CrosstabWriteBack, TheCrosstabsFiltersTakeThisEditsPromptCopies) {
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName("Year");
    AtPromptHolder original(pPrompt);
    auto* pCopy = new AtTypeInPrompt;
    pCopy->SetName("Year");
    AtPromptHolder copy(pCopy);
    m_crosstab.SetDetailFilter(Calc("F", {new AtExprAtValue(new AtQRef(m_pYearX)), Tok(TokId::Equal),
                                          new AtExprPromptToken(pPrompt)},
                                    AtExpr::KindFilter),
                               TRUE);
    // The build runs before the map is filled, so the meta-query still refers to the original
    // prompt and the exchange can only happen in the write.
    Build();
    PromptCopyMap::Instance().Add(original, copy);
    Write();
    // The map is shared by the whole process and is emptied as soon as the write is done, or later
    // tests would have their prompts exchanged too.
    PromptCopyMap::Instance().Clear();
    std::vector<AtExprToken*> tokens;
    ASSERT_NE(m_crosstab.GetDetailFilter(), nullptr);
    m_crosstab.GetDetailFilter()->FindPromptTokens(&tokens, TRUE);
    ASSERT_EQ(tokens.size(), 1U);
    // The prompts are compared by pointer, since both are named "Year" and a check of the name
    // could not tell them apart.
    EXPECT_EQ(tokens[0]->GetPromptHolder()->GetPrompt(), pCopy);
}

// Converting works on a copy of the crosstab: the copy's inner query becomes the list's query, its
// filter is kept, and the mark on the cell column is cleared there only.
TEST_F(CrosstabWriteBack, ACrosstabMadeAListAgainIsItsInnerQueryWithNoCellMarked) {
    m_pInner->SetDetailFilter(RefTo(m_pRegion, "inner"), TRUE);
    // Marks the cell column so that the empty list of marked columns below proves that a mark was
    // cleared. The last check on this column shows that the source keeps it.
    m_pAmount->SetDetailColumn(TRUE);
    CrosstabMetaQuery& mq = Build();
    QueryColumnNames names;
    std::unique_ptr<ListMetaQuery> pList(MetaQueryConverter(nullptr).CrosstabToList(mq, &names));
    ASSERT_NE(pList, nullptr);
    // The test takes over the list's query here, while the list still points to it.
    std::unique_ptr<AtQuery> pQuery(pList->GetReplacementQuery());
    ASSERT_NE(pQuery, nullptr);
    // The working copy's crosstab is gone; its inner query is the list.
    EXPECT_EQ(mq.GetReplacementQuery(), nullptr);
    EXPECT_FALSE(pQuery->IsXtabQuery());
    EXPECT_NE(pQuery.get(), static_cast<AtQuery*>(m_pInner));
    EXPECT_TRUE(pList->IsModified());
    std::vector<std::string> names1;
    for (AtQCol* q : QueryColumnsOf(pQuery->GetColumnList())) names1.emplace_back(q->GetName());
    EXPECT_EQ(names1, (std::vector<std::string>{"Year", "Region", "City", "Amount"}));
    CObList marked;
    pQuery->GetMarkedColumns(marked);
    EXPECT_TRUE(marked.IsEmpty());
    ASSERT_NE(pQuery->GetDetailFilter(), nullptr);
    const QueryColumnNames::Entry* pEdited = names.FindEdited();
    ASSERT_NE(pEdited, nullptr);
    // The edited entry holds one name for each of the four columns of the new list.
    EXPECT_EQ(pEdited->names.size(), 4U);
    // The report's crosstab is as it was.
    EXPECT_EQ(m_crosstab.GetRowItems().GetCount(), 2);
    EXPECT_TRUE(m_pAmount->GetDetailColumnFlag());
    // Locals are destroyed in reverse order, so the query would go before the list that refers to
    // it. Dropping the list here reverses that.
    pList.reset();
}

// The aggregate has to be the first thing in the expression to count. In 1 + Sum(Amount) it stands
// further in, so the code is None. An expression with no aggregate is judged by type: a number is
// summed, a text or a date counted.
TEST(CellSummaryCodes, FollowTheAggregateTheExpressionBeginsWith) {
    // This test has no fixture, so it sets up its own application context, and does so before any
    // query is made.
    ZelAppContext app;
    ZelAppScope scope{&app};
    AtPowerQuery query;
    AtQCol* pNumber = AddColumn(query, ItemExpr("Amount"));
    AtQCol* pText = AddColumn(query, ItemExpr("Name", kText));
    AtQCol* pDate = AddColumn(query, ItemExpr("Day", kDate));
    // Each call adds a new column to the same query, with the given aggregate over the numeric
    // column.
    auto aggregate = [&](AtExprToken* pToken) {
        return AddColumn(query, new AtExpr(pToken, pNumber, nullptr));
    };
    struct Case {
        const char* lpszWhat;
        AtQCol* pColumn;
        int nCode;
    } const cases[] = {
        {"maximum", aggregate(new AtExprAggrMax), CellAggregate::Max},
        {"count", aggregate(new AtExprAggrCount), CellAggregate::Count},
        {"average", aggregate(new AtExprAggrAvg), CellAggregate::Avg},
        {"minimum", aggregate(new AtExprAggrMin), CellAggregate::Min},
        {"sum", aggregate(new AtExprAggrSum), CellAggregate::Sum},
        {"an aggregate further in",
         AddColumn(query, Calc("One more", {new AtExprNumberConstant("1"), new AtExprOperatorPlus, Tok(TokId::Sum),
                                            Tok(TokId::LeftParen), new AtExprAtValue(new AtQRef(pNumber)),
                                            Tok(TokId::RightParen)})),
         CellAggregate::None},
        {"a number", pNumber, CellAggregate::Sum},
        {"a text", pText, CellAggregate::Count},
        {"a date", pDate, CellAggregate::Count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        EXPECT_EQ(MetaQueryConverter::CellSummaryCode(*c.pColumn), c.nCode);
    }
}

// A crosstab calculation the user adds on the crosstab page: a + b over the
// crosstab's own columns.
Column CrosstabCalculation(CrosstabMetaQuery& mq, const Column& a, const Column& b, const char* lpszName) {
    // The column is a const handle whose flags can still be set. The handle returned to the test
    // shows what a write does to the column, such as no longer being new or having been dropped.
    const Column column(Calc(lpszName, {ColTok(a), new AtExprOperatorPlus, ColTok(b)}), "", FALSE);
    column.SetCrosstabCalculation(TRUE);
    column.SetNew(TRUE);
    mq.AddQueryColumn(column, nullptr);
    return column;
}

// The new calculation joins the end of the crosstab's own column list. The inner query keeps its
// column count, and no rebuild is asked for.
TEST_F(CrosstabWriteBack, ANewCrosstabCalculationBecomesACrosstabColumnOverItsColumns) {
    CrosstabMetaQuery& mq = Build();
    const Column year = mq.GetColumn(IdOf(m_pYearX));
    const Column edgeSum = mq.GetColumn(IdOf(m_pEdgeSum));
    const Column calc = CrosstabCalculation(mq, year, edgeSum, "Year and total");
    const INT_PTR nInner = m_pInner->GetColumnList().GetCount();
    EXPECT_FALSE(Write().IsRebuilding());
    AtQCol* pCalc = ColumnMap::Instance().GetItem(calc.GetId());
    ASSERT_NE(pCalc, nullptr);
    EXPECT_EQ(pCalc->GetQuery(), &m_crosstab);
    EXPECT_EQ(m_crosstab.GetColumnList().GetTail(), pCalc);
    EXPECT_EQ(m_pInner->GetColumnList().GetCount(), nInner);
    std::vector<AtQCol*> refs;
    // Tokens that refer to no column, such as the plus, give null and are skipped. What remains
    // are the two operands in order, now as the crosstab's query columns.
    for (const AtExprToken* pToken : pCalc->GetExpression()->GetTokens())
        if (AtQCol* q = QueryColumnOfToken(pToken)) refs.push_back(q);
    EXPECT_EQ(refs, (std::vector<AtQCol*>{m_pYearX, m_pEdgeSum}));
    // The write clears the new mark. That keeps the second write below from adding the calculation
    // again.
    EXPECT_FALSE(calc.IsNew());
    EXPECT_FALSE(calc.IsDropped());
    // Written once, it stays one column.
    const INT_PTR nCrosstab = m_crosstab.GetColumnList().GetCount();
    Write();
    EXPECT_EQ(m_crosstab.GetColumnList().GetCount(), nCrosstab);
}

TEST_F(CrosstabWriteBack, ACrosstabCalculationThatLosesItsColumnIsDroppedAndTakenOut) {
    CrosstabMetaQuery& mq = Build();
    const Column year = mq.GetColumn(IdOf(m_pYearX));
    const Column edgeSum = mq.GetColumn(IdOf(m_pEdgeSum));
    const Column calc = CrosstabCalculation(mq, year, edgeSum, "Year and total");
    // This first write gives the calculation a real column in the crosstab, so that the second
    // write has something to take out.
    Write();
    AtQCol* pCalc = ColumnMap::Instance().GetItem(calc.GetId());
    ASSERT_NE(pCalc, nullptr);
    // The grand total goes with the row summaries; the calculation over it
    // can no longer be had.
    mq.GetCells()[0]->rowTotal = 0;
    Write();
    // One edit has a chain of effects: the row total goes off, the grand total leaves the
    // crosstab, and the calculation over it is dropped, removed and no longer mapped to its id.
    EXPECT_TRUE(calc.IsDropped());
    EXPECT_FALSE(CrosstabHas(pCalc));
    EXPECT_FALSE(CrosstabHas(m_pEdgeSum));
    EXPECT_EQ(ColumnMap::Instance().GetItem(calc.GetId()), nullptr);
}

TEST_F(CrosstabWriteBack, ANewCalculationOverADroppedColumnIsNotWritten) {
    CrosstabMetaQuery& mq = Build();
    const Column year = mq.GetColumn(IdOf(m_pYearX));
    const Column gone = DataCol("Gone");
    mq.AddPlainColumn(gone);
    // The column is in the meta-query's table but marked as dropped, so the calculation made over
    // it next has an operand that cannot be had.
    gone.SetDropped(TRUE);
    const Column calc = CrosstabCalculation(mq, year, gone, "Broken");
    const INT_PTR nCrosstab = m_crosstab.GetColumnList().GetCount();
    Write();
    EXPECT_TRUE(calc.IsDropped());
    // The calculation is dropped before any query column is made for it: its id maps to nothing
    // and the crosstab's column count does not change.
    EXPECT_EQ(ColumnMap::Instance().GetItem(calc.GetId()), nullptr);
    EXPECT_EQ(m_crosstab.GetColumnList().GetCount(), nCrosstab);
}

// A crosstab of Amount by Year (columns) and a placeholder for the row
// columns (rows): the inner query groups Year and the placeholder's
// described template column, with Amount associated at level 2.
class CrosstabPlaceholderWriteBack : public CrosstabWriteBack {
protected:
    // This second crosstab stands beside the one the base fixture makes. Both use the same session
    // and column map, so the base destructor also clears up what the writes here leave behind.
    CrosstabPlaceholderWriteBack() {
        m_pInner2 = new AtPowerQuery;
        m_pYear2 = AddColumn(*m_pInner2, ItemExpr("Year"));
        m_pTemplate = new AtQCol(0, "REGION", "Which regions?");
        m_pTemplate->SetMultiValued(TRUE);
        m_pInner2->AddColumn(m_pTemplate, -1, FALSE, FALSE);
        m_pAmount2 = AddColumn(*m_pInner2, ItemExpr("Amount"));
        m_pYear2->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
        // The template column holds a grouping level and a place in the row items just as a real
        // column would. The write then has to put the bound columns in its place in both.
        m_pTemplate->SetLevelMode(QColGrouping::Grouped, 2, FALSE);
        m_pAmount2->SetLevelMode(QColGrouping::Associated, 2, FALSE);
        m_crosstab2.AttachInnerQuery(m_pInner2);
        m_crosstab2.GetRowItems().AddTail(m_pTemplate);
        m_crosstab2.GetColumnItems().AddTail(m_pYear2);
        m_crosstab2.GetCellSpecs().AddTail(
            new DetailSpec(m_pAmount2, {0, 1}, CellAggregate::Sum, CellAggregate::Sum, TRUE, FALSE, nullptr, 0));
    }
    ~CrosstabPlaceholderWriteBack() override { m_pMetaQuery2.reset(); }

    CrosstabMetaQuery& Build2() { return BuildInto(m_pMetaQuery2, m_crosstab2); }
    AtXtabQueryBuilder& Write2() {
        AtQueryBuilder::Instance().ApplyMetaQuery(&m_crosstab2, *m_pMetaQuery2, ColumnMap::Instance());
        return *dynamic_cast<AtXtabQueryBuilder*>(MetaQuerySession::Current().GetHeldWriter());
    }

    AtXtabQuery m_crosstab2;
    AtPowerQuery* m_pInner2;
    AtQCol* m_pYear2;
    AtQCol* m_pTemplate;
    AtQCol* m_pAmount2;
    std::unique_ptr<CrosstabMetaQuery> m_pMetaQuery2;
};

TEST_F(CrosstabPlaceholderWriteBack, ABoundPlaceholderOnAnEdgeExpandsIntoItsColumnsLevelsAndSummaries) {
    CrosstabMetaQuery& mq = Build2();
    const Column placeHolder = mq.GetColumn(ColumnMap::Instance().GetId(m_pTemplate));
    ASSERT_TRUE(ColumnInfoVisitor(placeHolder).IsPlaceHolder());
    ASSERT_EQ(mq.GetRowItemIds(), (std::vector<LONG>{placeHolder.GetId()}));
    // Both columns are bound to the placeholder after the build and before the write. The order of
    // binding becomes the order on the row edge, Region and then City.
    ASSERT_TRUE(placeHolder.Bind(DataCol("Region", kText)));
    ASSERT_TRUE(placeHolder.Bind(DataCol("City", kText)));

    AtXtabQueryBuilder& writer = Write2();
    EXPECT_TRUE(writer.IsRebuilding());
    // The template column leaves the inner query; the two bound columns take
    // its place as the second and third levels, under the template.
    EXPECT_EQ(m_pTemplate->GetQuery(), nullptr);
    const std::vector<AtQCol*> rows = QueryColumnsOf(m_crosstab2.GetRowItems());
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->GetName(), "Region");
    EXPECT_EQ(rows[1]->GetName(), "City");
    for (AtQCol* q : rows) {
        EXPECT_EQ(q->GetQuery(), m_pInner2);
        EXPECT_EQ(q->GetTemplateColumn(), m_pTemplate);
    }
    EXPECT_EQ(m_pYear2->GetLevel(), 1);
    EXPECT_EQ(rows[0]->GetLevel(), 2);
    EXPECT_EQ(rows[1]->GetLevel(), 3);
    // The cell was at level 2, the template's. Two columns now stand there, so the innermost level
    // is 3 and the cell moves with it.
    EXPECT_EQ(m_pAmount2->GetLevel(), 3);
    // One level byte for each expansion, the innermost summarized; the cell
    // keeps them.
    const auto* pSpec = static_cast<const DetailSpec*>(m_crosstab2.GetCellSpecs().GetHead());
    EXPECT_EQ(pSpec->GetColumn(), m_pAmount2);
    // The spec started with {0, 1}. Year keeps its 0, and the template's one byte gives way to one
    // each for Region and City, which makes {0, 1, 1}.
    EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{0, 1, 1}));
    EXPECT_EQ(mq.GetCells()[0]->levels, (std::vector<BYTE>{0, 1, 1}));
}

TEST_F(CrosstabPlaceholderWriteBack, AnOptionPlaceholderOnAnEdgeLeavesTheCrosstabWithItsColumns) {
    // Has to be set before the build, which is where the meta-query column learns that its
    // placeholder is optional.
    m_pTemplate->SetPlaceholderOption(TRUE);
    CrosstabMetaQuery& mq = Build2();
    const Column placeHolder = mq.GetColumn(ColumnMap::Instance().GetId(m_pTemplate));
    ASSERT_TRUE(ColumnInfoVisitor(placeHolder).IsPlaceHolderOption());
    ASSERT_TRUE(placeHolder.Bind(DataCol("Region", kText)));

    EXPECT_TRUE(Write2().IsRebuilding());
    // Nothing stands for the optional rows: the crosstab has no row items,
    // and neither the template nor the bound column stays in the inner query.
    EXPECT_TRUE(m_crosstab2.GetRowItems().IsEmpty());
    EXPECT_EQ(QueryColumnsOf(m_crosstab2.GetColumnItems()), (std::vector<AtQCol*>{m_pYear2}));
    EXPECT_EQ(m_pTemplate->GetQuery(), nullptr);
    // Only Year and Amount are left. The column bound to the placeholder was never added to the
    // inner query.
    EXPECT_EQ(m_pInner2->GetColumnList().GetCount(), 2);
    EXPECT_EQ(m_pYear2->GetLevel(), 1);
    EXPECT_EQ(m_pAmount2->GetLevel(), 1);
    const auto* pSpec = static_cast<const DetailSpec*>(m_crosstab2.GetCellSpecs().GetHead());
    // The template's byte is gone with its level. Year, which had 0 while a row level lay inside
    // it, is now the innermost level, so its byte is 1.
    EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{1}));
}

}  // namespace
