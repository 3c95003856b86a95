// Turning a list query into a crosstab and back, without a database: the
// division of the list query's columns among the crosstab's edges, the copy
// into the crosstab class, and the crosstab handing its inner query back.
#include "query/xtab/AtXtabQuery.h"

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "ExprTokenIds.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "BrnTypes.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "query/snapshot/AtXtabSnapshotTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A column of a list query: text or number, grouped at a level (0: none),
// sorted at a position (0: not).
AtQCol* Add(AtQuery& query, const char* lpszName, int nSqlType, int nLevel, int nSort = 0) {
    // The column joins the query before its level and sort are set. The query holds the column
    // from then on, so the returned pointer is for looking at it and not for deleting it.
    auto* pColumn = new AtQCol(nSqlType, lpszName, nSqlType == BRN_TYPE_VARCHAR ? 20 : 4);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    if (nLevel > 0) pColumn->SetLevelMode(QColGrouping::Grouped, nLevel, FALSE);
    if (nSort > 0) pColumn->SetSort(QColSort::Ascending, nSort);
    return pColumn;
}

// A number column whose expression sums another column up.
AtQCol* AddSum(AtQuery& query, const char* lpszName, AtQCol* pOf) {
    // The tokens go in as the formula is read, sum, bracket, column, bracket, and Parse runs once
    // the last is in. The value token refers to pOf itself, so pOf has to exist before the sum is
    // made.
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->SetName(lpszName);
    pExpr->AddToken(new AtExprAggrSum);
    pExpr->AddToken(CreateExprToken(TokId::LeftParen));
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pOf)));
    pExpr->AddToken(CreateExprToken(TokId::RightParen));
    pExpr->Parse();
    auto* pColumn = new AtQCol(pExpr);
    pColumn->SetName(lpszName);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

// Joins the names in list order with commas and no spaces, so a comparison with the result checks
// the order too. An empty list gives an empty string, which is how the cases say that an edge got
// nothing.
std::string Names(const CObList& columns) {
    std::string text;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        if (!text.empty()) text += ",";
        text += static_cast<const AtQCol*>(columns.GetNext(pos))->GetName().Str();
    }
    return text;
}

// The cases fill this by position: rows, cells, column items, marked. That is not the order in
// which SplitForCrosstab takes its lists, so a change here has to be carried into every case.
struct Split {
    std::string rows, cells, columnItems, marked;
};

// Runs the split and then reads the marks, which are compared with the cells the split chose.
// EXPECT_TRUE is used because the ASSERT macros return without a value and cannot stand in a
// function that returns a Split. What lands in the first output list, more, is not passed on.
Split SplitOf(AtPowerQuery& query, const CObList& selected) {
    CObList more, cells, columnItems, rows;
    EXPECT_TRUE(query.SplitForCrosstab(selected, more, cells, columnItems, rows));
    CObList marked;
    query.GetMarkedColumns(marked);
    return {Names(rows), Names(cells), Names(columnItems), Names(marked)};
}

TEST(XtabSplitTest, TheColumnsOfAListQueryGoToTheEdgesOfACrosstab) {
    struct Case {
        const char* lpszWhat;
        // A plain function pointer, so the lambdas below can capture nothing; the query and the
        // selection reach them as parameters.
        void (*build)(AtPowerQuery&, CObList& selected);
        Split want;
    };
    const Case cases[] = {
        {"the deepest group makes the rows, the others the column headings",
         [](AtPowerQuery& q, CObList&) {
             // Region has level 1 and Year level 2, so Year is the deepest group and makes the
             // rows. Region is left for the column headings, and the ungrouped Amount becomes a
             // marked cell.
             Add(q, "Region", BRN_TYPE_VARCHAR, 1);
             Add(q, "Year", BRN_TYPE_INTEGER, 2);
             Add(q, "Amount", BRN_TYPE_INTEGER, 0);
         },
         {"Year", "Amount", "Region", "Amount"}},
        {"the chosen columns make the rows",
         [](AtPowerQuery& q, CObList& selected) {
             // The same columns as in the first case, but choosing Region outweighs depth: it
             // makes the rows at level 1, and the deeper Year goes to the headings.
             selected.AddTail(Add(q, "Region", BRN_TYPE_VARCHAR, 1));
             Add(q, "Year", BRN_TYPE_INTEGER, 2);
             Add(q, "Amount", BRN_TYPE_INTEGER, 0);
         },
         {"Region", "Amount", "Year", "Amount"}},
        {"a chosen column that was not grouped is grouped",
         [](AtPowerQuery& q, CObList& selected) {
             Add(q, "Year", BRN_TYPE_INTEGER, 1);
             // City starts at level 0. The loop at the end of the test checks that the split has
             // turned it into a group.
             selected.AddTail(Add(q, "City", BRN_TYPE_VARCHAR, 0));
             Add(q, "Amount", BRN_TYPE_INTEGER, 0);
         },
         {"City", "Amount", "Year", "Amount"}},
        {"without groups the last text column makes the rows",
         [](AtPowerQuery& q, CObList&) {
             // Both Name and City are text and neither is grouped. City comes later and is taken
             // for the rows; Name stays behind as a cell beside Amount, and no column is left for
             // the headings.
             Add(q, "Name", BRN_TYPE_VARCHAR, 0);
             Add(q, "City", BRN_TYPE_VARCHAR, 0);
             Add(q, "Amount", BRN_TYPE_INTEGER, 0);
         },
         {"City", "Name,Amount", "", "Name,Amount"}},
        {"a lone group of a sum is a cell",
         [](AtPowerQuery& q, CObList&) {
             // Total holds the query's one group, yet as a sum it goes to the cells. That leaves
             // no group for the rows, so the text column Name makes them, as in the case without
             // groups.
             AtQCol* pAmount = Add(q, "Amount", BRN_TYPE_INTEGER, 0);
             AddSum(q, "Total", pAmount)->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
             Add(q, "Name", BRN_TYPE_VARCHAR, 0);
         },
         {"Name", "Amount,Total", "", "Amount,Total"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        // Each case needs a query of its own, because the split changes grouping and marks on the
        // columns it is given.
        AtPowerQuery query;
        CObList selected;
        c.build(query, selected);
        const Split got = SplitOf(query, selected);
        EXPECT_EQ(got.rows, c.want.rows);
        EXPECT_EQ(got.cells, c.want.cells);
        EXPECT_EQ(got.columnItems, c.want.columnItems);
        EXPECT_EQ(got.marked, c.want.marked);
        for (POSITION pos = query.GetOwnColumns().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(query.GetOwnColumns().GetNext(pos));
            // A substring search is enough here: every case expects a single row name, and no
            // other column name of that case contains it or lies within it.
            if (got.rows.find(pColumn->GetName().Str()) != std::string::npos) {
                EXPECT_EQ(pColumn->GetGroupingKind(), QColGrouping::Grouped) << pColumn->GetName().Str();
            }
        }
    }
}

TEST(XtabSplitTest, AQueryOfGroupsOnlyGivesUpAGroupForItsCells) {
    AtPowerQuery query;
    // Level and sort position run together from 1 to 4, and no detail column is left that could
    // fill the cells.
    AtQCol* pRegion = Add(query, "Region", BRN_TYPE_VARCHAR, 1, 1);
    AtQCol* pCity = Add(query, "City", BRN_TYPE_VARCHAR, 2, 2);
    AtQCol* pYear = Add(query, "Year", BRN_TYPE_INTEGER, 3, 3);
    AtQCol* pMonth = Add(query, "Month", BRN_TYPE_INTEGER, 4, 4);
    CObList none;
    const Split got = SplitOf(query, none);
    // The deepest group makes the rows; the first number group among the
    // others is a cell now, and the sorts after it move up.
    EXPECT_EQ(got.rows, "Month");
    // Month, at level 4, is already taken for the rows. Of the other three, Region and City are
    // text, so Year is the one turned into a cell.
    EXPECT_EQ(got.cells, "Year");
    EXPECT_EQ(got.columnItems, "Region,City");
    // Giving up the group clears the sort as well as the grouping; a sort left behind would still
    // hold position 3.
    EXPECT_EQ(pYear->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_EQ(pYear->GetSortOrder(), QColSort::None);
    EXPECT_EQ(pRegion->GetSortPosition(), 1);
    EXPECT_EQ(pCity->GetSortPosition(), 2);
    // Year held position 3, so Month moves from 4 to 3, while Region and City stood before the gap
    // and keep 1 and 2. The levels close up in the same way.
    EXPECT_EQ(pMonth->GetSortPosition(), 3);
    EXPECT_EQ(pMonth->GetLevel(), 3);
}

TEST(XtabConversionTest, AConvertedCrosstabLeavesTheColumnsWithTheListQuery) {
    AtPowerQuery list;
    Add(list, "Region", BRN_TYPE_VARCHAR, 1);
    Add(list, "Amount", BRN_TYPE_INTEGER, 0);
    // The conversion returns a new object beside the list query. The unique_ptr owns that copy,
    // and list stays on the stack with its own columns.
    std::unique_ptr<AtQuery> pCopy(list.ConvertToClass(RUNTIME_CLASS(AtXtabQuery)));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_TRUE(pCopy->IsKindOf(RUNTIME_CLASS(AtXtabQuery)));
    EXPECT_TRUE(pCopy->IsXtabQuery());
    // The crosstab makes columns of its own; the list query keeps its.
    EXPECT_EQ(pCopy->GetColumnCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 2);
}

TEST(XtabMakeTest, AListQueryWhoseColumnsAreAllRowsStaysAListQuery) {
    AtPowerQuery list;
    CObList rows, columnItems, cells;
    // Both columns go to the rows, so nothing remains to make a cell or a heading from.
    rows.AddTail(Add(list, "Region", BRN_TYPE_VARCHAR, 1));
    rows.AddTail(Add(list, "Year", BRN_TYPE_INTEGER, 2));
    const CrosstabMakeResult made = AtXtabQuery::CreateFromQuery(&list, rows, columnItems, cells);
    // When no crosstab is made, pQuery is the very query passed in. The caller has to look at
    // bMade or GetCrosstab before treating the result as a new object; here it is a local variable
    // that must not be deleted.
    EXPECT_FALSE(made.bMade);
    EXPECT_EQ(made.pQuery, &list);
    EXPECT_EQ(made.GetCrosstab(), nullptr);
    EXPECT_TRUE(cells.IsEmpty());
    // A null query is answered with an unmade result whose pQuery is null as well.
    const CrosstabMakeResult none = AtXtabQuery::MakeCrosstab(nullptr, rows, columnItems, cells);
    EXPECT_FALSE(none.bMade);
    EXPECT_EQ(none.pQuery, nullptr);
}

TEST(XtabMakeTest, RevertingHandsTheInnerQueryBackWithTheCrosstabsColumns) {
    // Allocated on the heap because it changes hands: the crosstab takes it as its inner query,
    // and the release below passes it to a unique_ptr.
    auto* pList = new AtPowerQuery;
    AtQCol* pRegion = Add(*pList, "Region", BRN_TYPE_VARCHAR, 1);
    Add(*pList, "Amount", BRN_TYPE_INTEGER, 0);
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pList->ConvertToClass(RUNTIME_CLASS(AtXtabQuery)));
    ASSERT_NE(pCrosstab, nullptr);
    // Converting the list query does not tie the two together. The crosstab has an inner query to
    // hand back once it has been attached here.
    pCrosstab->AttachInnerQuery(pList);
    ASSERT_EQ(pCrosstab->GetInnerQuery(), pList);
    // A generated column that report objects may still show.
    auto* pShown = new AtQCol(BRN_TYPE_VARCHAR, "Region", 20);
    // The association ties the crosstab's column to the inner one. They are separate objects that
    // happen to share a name.
    pShown->SetAssociatedColumn(pRegion);
    pCrosstab->AddColumn(pShown, -1, FALSE, FALSE);
    std::unique_ptr<AtQuery> pBack(AtXtabQuery::ReleaseInnerQuery(pCrosstab));
    ASSERT_EQ(pBack.get(), pList);
    EXPECT_EQ(pBack->GetQueryUse(), QueryUse::Ordinary);
    // Region and Amount are the two counted. The crosstab's column is not mixed in with them but
    // kept in the copy-only list, as the same object, so pointers to it stay good.
    EXPECT_EQ(pBack->GetColumnCount(), 2);
    ASSERT_EQ(pBack->GetCopyOnlyObjects().GetCount(), 1);
    EXPECT_EQ(pBack->GetCopyOnlyObjects().GetHead(), pShown);
}

TEST(XtabMakeTest, RemovingAGroupedCrosstabColumnMarksItsInnerColumn) {
    AtXtabQuery crosstab;
    auto* pInner = new AtPowerQuery;
    AtQCol* pCity = Add(*pInner, "City", BRN_TYPE_VARCHAR, 1);
    crosstab.AttachInnerQuery(pInner);
    // The crosstab's own grouped column that the inner query also holds.
    auto* pOwn = new AtQCol(AtExpr::CreateNullExpression(3, "City"));
    // The shared object ID is the link to the inner column in this test: no association is set,
    // and the column's expression is a null named City.
    pOwn->SetObjectID(pCity->GetObjectID());
    crosstab.AddColumn(pOwn, -1, FALSE, FALSE);
    pOwn->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
    // Set to valid first, so that the FALSE expected below can be put down to the removal.
    crosstab.SetResultsValid(TRUE);
    crosstab.RemoveColumn(pOwn);
    // The inner column is marked and not taken out, so pCity can still be read here.
    EXPECT_TRUE(pCity->GetRemovalMark());
    EXPECT_FALSE(crosstab.IsResultsValid());
    EXPECT_EQ(crosstab.GetColumnCount(), 0);
    // RemoveColumn takes the column out of the query without destroying it, so the caller has to
    // delete it.
    delete pOwn;
}

TEST(XtabMakeTest, AColumnItemACalculationStillReadsLeavesANullPlaceholder) {
    AtXtabQuery crosstab;
    auto* pInner = new AtPowerQuery;
    Add(*pInner, "Region", BRN_TYPE_VARCHAR, 1);
    AtQCol* pYear = Add(*pInner, "Year", BRN_TYPE_INTEGER, 2);
    crosstab.AttachInnerQuery(pInner);
    // The column items hold the inner query's Year, not the crosstab's heading. The heading counts
    // as that item through the association set below.
    crosstab.GetColumnItems().AddTail(pYear);
    // The crosstab's year heading and a calculation over it.
    auto* pYearHeading = new AtQCol(BRN_TYPE_INTEGER, "Year", 4);
    pYearHeading->SetAssociatedColumn(pYear);
    crosstab.AddColumn(pYearHeading, -1, FALSE, FALSE);
    // The expression refers to the heading object directly. Without a replacement, the reference
    // would outlive the column that this test deletes at the end.
    auto* pNext = new AtQCol(new AtExpr(new AtQRef(pYearHeading), nullptr, "Next", 0));
    pNext->SetName("Next");
    crosstab.AddColumn(pNext, -1, FALSE, FALSE);

    // Removal comes first, then the references are redirected. The heading has to stay alive
    // through both calls, since the second one still takes it as its argument.
    crosstab.RemoveColumn(pYearHeading);
    crosstab.InlineColumnReferences(pYearHeading);
    ASSERT_EQ(crosstab.GetColumnCount(), 2);
    // Columns are counted from 1. With the heading gone Next moves up to position 1, and the
    // placeholder follows it at position 2.
    auto* pPlaceholder = crosstab.GetColumnAt(2);
    EXPECT_EQ(pPlaceholder->GetName(), "Year");
    // The placeholder is a new object under the old name and object ID, so a lookup by either
    // still finds a column, though its value is now null.
    EXPECT_EQ(pPlaceholder->GetObjectID(), pYearHeading->GetObjectID());
    ASSERT_NE(pPlaceholder->GetExpression(), nullptr);
    EXPECT_TRUE(pPlaceholder->GetExpression()->GetFirstToken()->IsKindOf(RUNTIME_CLASS(AtExprNull)));
    const auto* pRef = dynamic_cast<const AtQRef*>(pNext->GetExpression()->GetFirstToken()->GetReferencedValue());
    ASSERT_NE(pRef, nullptr);
    // The calculation keeps its reference token, but the reference now leads to the placeholder.
    EXPECT_EQ(pRef->GetColumn(), pPlaceholder);
    delete pYearHeading;
}

TEST(XtabMakeTest, AFixedCrosstabKeepsItsRowHeadingsAndFixesItsInnerQuery) {
    AtXtabQuery crosstab;
    auto* pInner = new AtPowerQuery;
    AtQCol* pRegion = Add(*pInner, "Region", BRN_TYPE_VARCHAR, 1);
    AtQCol* pAmount = Add(*pInner, "Amount", BRN_TYPE_INTEGER, 0);
    crosstab.AttachInnerQuery(pInner);
    // The crosstab's row heading (the inner column's identity), a heading
    // the inner query lacks, a cell, and an extra column.
    AtQCol* pHeading = Add(crosstab, "Region", BRN_TYPE_VARCHAR, 1);
    // The equal object ID is what lets this heading stay. Quarter below is grouped too, but has no
    // counterpart in the inner query and is dropped.
    pHeading->SetObjectID(pRegion->GetObjectID());
    Add(crosstab, "Quarter", BRN_TYPE_INTEGER, 2);
    AtQCol* pCell = Add(crosstab, "2021", BRN_TYPE_INTEGER, 0);
    pCell->SetAssociatedColumn(pAmount);
    // The third argument, TRUE here, puts the column among the extra columns instead of the
    // ordinary ones.
    crosstab.AddColumn(new AtQCol(BRN_TYPE_INTEGER, "Helper", 4), -1, TRUE, FALSE);
    crosstab.SetResultsValid(TRUE);

    crosstab.FixColumnList();
    // Of Region, Quarter, 2021 and Helper one is left, and it is the same heading object, not a
    // copy.
    ASSERT_EQ(crosstab.GetColumnCount(), 1);
    EXPECT_EQ(crosstab.GetColumnAt(1), pHeading);
    EXPECT_TRUE(crosstab.GetExtraColumns().IsEmpty());
    EXPECT_FALSE(crosstab.IsResultsValid());
    // The inner query's columns are described now, of their own names and
    // types.
    EXPECT_TRUE(pInner->IsColumnListFixed());
    ASSERT_EQ(pInner->GetColumnCount(), 2);
    EXPECT_TRUE(pRegion->IsDescribedColumn());
    EXPECT_EQ(pRegion->GetDatabaseName(), "Region");
    // Region was made as BRN_TYPE_VARCHAR and is described as type 3; Amount, made as
    // BRN_TYPE_INTEGER, is described as type 2.
    EXPECT_EQ(pRegion->GetDescribedType(), 3);
    EXPECT_TRUE(pAmount->IsDescribedColumn());
    EXPECT_EQ(pAmount->GetDescribedType(), 2);
}

}  // namespace
