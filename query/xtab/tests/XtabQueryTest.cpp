// The crosstab query's own parts: its stored form, the inner query behind
// its snapshot, the comparison of new lists with its own (changes that need
// no run taken over in place), and the aggregates of its cell
// specifications.
#include "query/xtab/AtXtabQuery.h"

#include "AtExprAggregateTokens.h"
#include "AtQCol.h"
#include "BrnTypes.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "ZelArchiveTestSupport.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQRef.h"
#include "data/errors/QueryExeError.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes integer columns only; a text column has to be built by hand, as some tests do. Level 0
// leaves the column ungrouped, and the query holds the column.
AtQCol* AddColumn(AtQuery& query, const char* lpszName, int nLevel) {
    auto* pColumn = new AtQCol(BRN_TYPE_INTEGER, lpszName, 4);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    if (nLevel > 0) pColumn->SetLevelMode(QColGrouping::Grouped, nLevel, FALSE);
    return pColumn;
}

// A crosstab whose lists name its own columns: Region (row item, level 1),
// Year (column item, level 2), Amount with a sum over the rows.
struct Crosstab {
    // The query has to stay the first member. Members are initialised in the order they are
    // declared, and the three columns below are added to it while they are initialised. Their
    // order also gives them positions 1, 2 and 3, which the read-back test counts on.
    AtXtabQuery query;
    AtQCol* pRegion = AddColumn(query, "Region", 1);
    AtQCol* pYear = AddColumn(query, "Year", 2);
    AtQCol* pAmount = AddColumn(query, "Amount", 0);
    Crosstab() {
        query.GetRowItems().AddTail(pRegion);
        query.GetColumnItems().AddTail(pYear);
        // There is a level flag for each edge item, row items first: in {1, 0} the 1 belongs to
        // Region and the 0 to Year. The TRUE and FALSE after the aggregate are the row overall and
        // the column overall.
        query.GetCellSpecs().AddTail(new DetailSpec(pAmount, {1, 0}, 0, XtabAggregate::Sum, TRUE, FALSE, nullptr, 0));
    }
};

TEST(XtabQueryTest, ListsReadBackAsTheColumnsTheyName) {
    Crosstab source;
    const zeltest::Bytes bytes = zeltest::StoreObject(&source.query);
    std::unique_ptr<AtXtabQuery> pRead(zeltest::LoadObject<AtXtabQuery>(bytes));
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsXtabQuery());
    EXPECT_FALSE(pRead->GetOptionFlag());
    ASSERT_EQ(pRead->GetRowItems().GetCount(), 1);
    ASSERT_EQ(pRead->GetColumnItems().GetCount(), 1);
    ASSERT_EQ(pRead->GetCellSpecs().GetCount(), 1);
    // The comparison is by address: the lists read back have to name the columns of the query that
    // was read, not copies of them and not the columns of the source.
    EXPECT_EQ(pRead->GetRowItems().GetHead(), pRead->GetColumnAt(1));
    EXPECT_EQ(pRead->GetColumnItems().GetHead(), pRead->GetColumnAt(2));
    const auto* pSpec = static_cast<const DetailSpec*>(pRead->GetCellSpecs().GetHead());
    EXPECT_EQ(pSpec->GetColumn(), pRead->GetColumnAt(3));
    EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{1, 0}));
    EXPECT_TRUE(pSpec->GetRowOverall());
}

TEST(XtabQueryTest, ARowItemOfAnotherClassIsRefused) {
    Crosstab source;
    // A DetailSpec is a storable object, so writing it among the row items works; the mistake
    // shows when the list is read and a column is expected.
    source.query.GetRowItems().AddTail(new DetailSpec);
    const zeltest::Bytes bytes = zeltest::StoreObject(&source.query);
    // Taken out and deleted before the source goes, since the list should hold columns. The bytes
    // already contain it.
    delete source.query.GetRowItems().RemoveTail();
    // The load is expected to throw before there is anything to delete. The delete is there so
    // that an object returned against expectation does not leak.
    EXPECT_ANY_THROW(delete zeltest::LoadObject<AtXtabQuery>(bytes));
}

TEST(XtabQueryTest, TheInnerQueryIsTheSnapshotsSource) {
    AtXtabQuery crosstab;
    EXPECT_EQ(crosstab.GetInnerQuery(), nullptr);
    auto* pInner = new AtPowerQuery;
    crosstab.AttachInnerQuery(pInner);
    EXPECT_EQ(crosstab.GetInnerQuery(), pInner);
    // Attaching also changes the use of the inner query; ReleaseInnerQuery sets it back to
    // ordinary.
    EXPECT_TRUE(pInner->IsXtabInnerUse());
}

TEST(XtabQueryTest, OnlyChangesThatReshapeTheRowsNeedARun) {
    struct Case {
        const char* lpszWhat;
        void (*change)(DetailSpec&, AtQCol* pOther);
        BOOL bRun;
        // The two values after the comparison are checked when bRun is FALSE. In the cases that
        // need a run they are there to fill the row.
        std::vector<BYTE> levelsAfter;
        BOOL bColumnOverallAfter;
    };
    // With one row item and one column item, flag 0 is Region's and flag 1 is Year's. Setting flag
    // 1 gives {1, 1} and is taken over without a run; setting flag 2 names a level beyond both
    // items and needs one.
    const Case cases[] = {
        {"nothing", [](DetailSpec&, AtQCol*) {}, FALSE, {1, 0}, FALSE},
        {"another column", [](DetailSpec& s, AtQCol* p) { s.SetColumn(p); }, TRUE, {1, 0}, FALSE},
        {"another aggregate", [](DetailSpec& s, AtQCol*) { s.SetAggregateKind(XtabAggregate::Count); }, TRUE, {1, 0}, FALSE},
        {"the row overall", [](DetailSpec& s, AtQCol*) { s.SetRowOverall(FALSE); }, TRUE, {1, 0}, FALSE},
        {"a level more", [](DetailSpec& s, AtQCol*) { s.SetLevelFlag(2, TRUE); }, TRUE, {1, 0}, FALSE},
        // Level 1 is the row item's: its summary changes the rows.
        {"the row level's flag", [](DetailSpec& s, AtQCol*) { s.SetLevelFlag(0, FALSE); }, TRUE, {1, 0}, FALSE},
        {"a column level's flag", [](DetailSpec& s, AtQCol*) { s.SetLevelFlag(1, TRUE); }, FALSE, {1, 1}, FALSE},
        {"the column overall", [](DetailSpec& s, AtQCol*) { s.SetColumnOverall(TRUE); }, FALSE, {1, 0}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        // The comparison may write into the crosstab it is given, so each case starts from a new
        // one.
        Crosstab crosstab;
        auto* pOld = static_cast<DetailSpec*>(crosstab.query.GetCellSpecs().GetHead());
        // The change is made to a copy, and pOld stays in the crosstab. If pOld shows the new
        // values afterwards, HasCrosstabChanged has put them there.
        DetailSpec newer(*pOld);
        c.change(newer, crosstab.pYear);
        CObList rows, columns, cells;
        // A row column of the crosstab stands for its inner column.
        AtQCol rowColumn(BRN_TYPE_INTEGER, "Region", 4);
        rowColumn.SetAssociatedColumn(crosstab.pRegion);
        rows.AddTail(&rowColumn);
        columns.AddTail(crosstab.pYear);
        cells.AddTail(&newer);
        EXPECT_EQ(AtXtabQuery::HasCrosstabChanged(crosstab.query, rows, columns, cells), c.bRun);
        if (!c.bRun) {
            EXPECT_EQ(pOld->GetLevels(), c.levelsAfter);
            EXPECT_EQ(pOld->GetColumnOverall(), c.bColumnOverallAfter);
        }
    }
}

TEST(XtabQueryTest, OtherRowsOrColumnsAreAChange) {
    Crosstab crosstab;
    AtQCol regionColumn(BRN_TYPE_INTEGER, "Region", 4), yearColumn(BRN_TYPE_INTEGER, "Year", 4);
    regionColumn.SetAssociatedColumn(crosstab.pRegion);
    yearColumn.SetAssociatedColumn(crosstab.pYear);
    CObList cells;
    // Given the address of a list, AddTail appends that list's elements, not the list itself. The
    // cells are therefore the crosstab's own specification, and a difference can come only from
    // the rows or the columns.
    cells.AddTail(&crosstab.query.GetCellSpecs());
    CObList reordered, noColumns;
    // This holds Year and then Region, while the crosstab has Region as its one row item, so the
    // lists differ in length as well as in their first entry.
    reordered.AddTail(&yearColumn);
    reordered.AddTail(&regionColumn);
    CObList columns;
    columns.AddTail(crosstab.pYear);
    EXPECT_TRUE(AtXtabQuery::HasCrosstabChanged(crosstab.query, reordered, columns, cells));
    CObList rows;
    rows.AddTail(&regionColumn);
    EXPECT_TRUE(AtXtabQuery::HasCrosstabChanged(crosstab.query, rows, noColumns, cells));
    // The matching lists come last as a check on the two before: the same cells with the right
    // rows and columns are no change.
    EXPECT_FALSE(AtXtabQuery::HasCrosstabChanged(crosstab.query, rows, columns, cells));
}

TEST(XtabQueryTest, CellAggregatesFollowTheSpecification) {
    Crosstab crosstab;
    // Year is a column item and has no cell specification, so there is no aggregate to give.
    EXPECT_EQ(crosstab.query.GetCellAggregate(crosstab.pYear), nullptr);
    auto* pSpec = crosstab.query.FindCellSpec(crosstab.pAmount);
    ASSERT_NE(pSpec, nullptr);
    // Counts through the kinds, so Sum to Percentage have to be consecutive numbers. Each is
    // turned into a token and back, which shows that the two directions agree.
    for (int nKind = XtabAggregate::Sum; nKind <= XtabAggregate::Percentage; ++nKind) {
        pSpec->SetAggregateKind(nKind);
        // Each call makes a token that belongs to the caller, hence the unique_ptr.
        std::unique_ptr<AtExprToken> pToken(crosstab.query.GetCellAggregate(crosstab.pAmount));
        ASSERT_NE(pToken, nullptr) << nKind;
        DetailSpec other;
        other.SetAggregateFrom(pToken.get());
        EXPECT_EQ(other.GetAggregateKind(), nKind);
    }
    // The specification is still there, but without an aggregate the answer is null, the same as
    // for a column that has none.
    pSpec->SetAggregateKind(XtabAggregate::None);
    EXPECT_EQ(crosstab.query.GetCellAggregate(crosstab.pAmount), nullptr);
    // Setting a cell aggregate sums at every row level and over the columns.
    AtExprAggrMax maximum;
    // The kind was None and the column overall FALSE before this call, so both come from it. Level
    // flag 0 was already set by the fixture.
    crosstab.query.SetCellAggregate(crosstab.pAmount, &maximum);
    EXPECT_EQ(pSpec->GetAggregateKind(), XtabAggregate::Maximum);
    EXPECT_TRUE(pSpec->GetLevelFlag(0));
    EXPECT_TRUE(pSpec->GetColumnOverall());
}

TEST(XtabQueryTest, CellsSumUpAtTheGroupsOfTheirLevelFlags) {
    Crosstab crosstab;
    AtQCol* pQuarter = AddColumn(crosstab.query, "Quarter", 3);
    crosstab.query.GetColumnItems().AddTail(pQuarter);
    auto* pSpec = crosstab.query.FindCellSpec(crosstab.pAmount);
    // Flag 0 is Region's, flags 1 and 2 are Year's and Quarter's. All three are set, and still
    // Region is the one group returned.
    pSpec->CopyLevels({1, 1, 1});
    pSpec->SetColumnOverall(TRUE);
    BOOL bOverall = FALSE;
    CObArray groups;
    // Two column items: only the first level's flag counts.
    ASSERT_TRUE(crosstab.query.GetCellGroupColumns(crosstab.pAmount, bOverall, groups));
    EXPECT_TRUE(bOverall);
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(groups.GetAt(0), crosstab.pRegion);
    // Year has no cell specification, so the call reports FALSE; the return value has to be
    // checked before the outputs are used.
    EXPECT_FALSE(crosstab.query.GetCellGroupColumns(crosstab.pYear, bOverall, groups));
}

// Clones of a build standing for the crosstab's year and amount columns.
struct NewColumns {
    // The struct owns the clones and deletes whatever is in the list at the end, so a validation
    // has to leave them in place. Each clone represents a crosstab column through its association;
    // the equal name is not the link.
    CObList list;
    NewColumns(AtQCol* pYear, AtQCol* pAmount) {
        for (AtQCol* pFrom : {pYear, pAmount}) {
            auto* pColumn = new AtQCol(BRN_TYPE_INTEGER, pFrom->GetName(), 4);
            pColumn->SetAssociatedColumn(pFrom);
            list.AddTail(pColumn);
        }
    }
    ~NewColumns() {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
};

// The codes come in the order the errors were added, so comparing them with a vector fixes the
// order and the number of errors too. The cast relies on the list holding nothing but
// QueryExeError objects.
std::vector<int> ErrorCodes(AtQuery& query) {
    std::vector<int> codes;
    for (POSITION pos = query.GetErrorList().GetHeadPosition(); pos != nullptr;)
        codes.push_back(static_cast<const QueryExeError*>(query.GetErrorList().GetNext(pos))->GetCodeValue());
    return codes;
}

// An expression that reads the column.
AtExpr* ReferenceTo(AtQCol* pColumn) { return new AtExpr(new AtQRef(pColumn), nullptr, pColumn->GetName(), 0); }

TEST(XtabQueryTest, ColumnsTheNewColumnsRepresentPassValidation) {
    Crosstab crosstab;
    NewColumns fresh(crosstab.pYear, crosstab.pAmount);
    // Region has no clone in the new list, and the validation passes all the same.
    EXPECT_TRUE(crosstab.query.ValidateColumns(fresh.list));
    EXPECT_TRUE(crosstab.query.GetErrorList().IsEmpty());
    EXPECT_EQ(fresh.list.GetCount(), 2);
}

TEST(XtabQueryTest, WhatTheNewColumnsCannotGiveIsAnError) {
    Crosstab crosstab;
    // A column the build no longer makes, with nothing to compute it from.
    AtQCol* pGone = AddColumn(crosstab.query, "Gone", 0);
    // An extra column and both filters that read it.
    auto* pExtra = new AtQCol(ReferenceTo(pGone));
    // The extra column and the two filters each get an expression of their own over the same
    // missing column, so no expression has two holders.
    crosstab.query.AddColumn(pExtra, -1, TRUE, FALSE);
    crosstab.query.SetDetailFilter(ReferenceTo(pGone), TRUE);
    crosstab.query.SetSummaryFilter(ReferenceTo(pGone), TRUE);
    NewColumns fresh(crosstab.pYear, crosstab.pAmount);
    EXPECT_FALSE(crosstab.query.ValidateColumns(fresh.list));
    // Four things fail, the column and its three readers, and four codes are expected: the
    // validation does not stop at the first error.
    EXPECT_EQ(ErrorCodes(crosstab.query), (std::vector<int>{307, 308, 310, 311}));
}

// A value read straight from the database, which a crosstab cannot read:
// it is no snapshot column and cannot be found among other columns.
class DatabaseValue : public AtValue {
public:
    DatabaseValue() {
        SetDataType(2);
        SetName("Sales");
    }
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsSingleOperand() const override { return FALSE; }
    BOOL RebindToColumns(CObList*, AtQuery*) override { return FALSE; }
    // The name is added to the missing list when the caller passes one; null is allowed and gets
    // the bare refusal.
    BOOL CanRebindTo(CObList*, CStringList* pMissing) override {
        if (pMissing != nullptr) pMissing->AddTail("Sales");
        return FALSE;
    }
    BOOL UsesDatabaseColumn() const override { return TRUE; }
    BOOL CanBePushedDown() const override { return TRUE; }
    BOOL MatchesNullFlag(int nFlag) const override { return nFlag == 0; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL) override {}
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    // The value accepts its own validation, so the error in the test below has to come from the
    // failed search among the new columns.
    BOOL Validate(CObList*, BOOL) override { return TRUE; }
    CExpr* BuildRequestExpr() override { return nullptr; }
};

TEST(XtabQueryTest, AGeneratedColumnThatReadsTheDatabaseNamesWhatItCannotFind) {
    Crosstab crosstab;
    // A crosstab column standing for an inner column, whose expression
    // reads the database instead of the pivot.
    auto* pStale = new AtQCol(new AtExpr(new DatabaseValue, nullptr, "Stale", 0));
    pStale->SetName("Stale");
    // Amount does have a clone in the new list. The association alone is therefore not enough to
    // let this column pass: its expression is looked at as well.
    pStale->SetAssociatedColumn(crosstab.pAmount);
    pStale->SetDetailColumn(TRUE);
    crosstab.query.AddColumn(pStale, -1, FALSE, FALSE);
    NewColumns fresh(crosstab.pYear, crosstab.pAmount);
    EXPECT_FALSE(crosstab.query.ValidateColumns(fresh.list));
    // The fixture's own columns pass, as an earlier test shows, so the single error belongs to
    // Stale.
    EXPECT_EQ(ErrorCodes(crosstab.query), (std::vector<int>{309}));
}

TEST(XtabQueryTest, AQueryWithoutMarkedColumnsGetsACellPerDetailColumn) {
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Region", 1);
    AtQCol* pYear = AddColumn(query, "Year", 2);
    AtQCol* pAmount = AddColumn(query, "Amount", 0);
    auto* pName = new AtQCol(BRN_TYPE_VARCHAR, "Name", 20);
    query.AddColumn(pName, -1, FALSE, FALSE);
    CObList rows, columnItems, cells;
    rows.AddTail(pRegion);
    columnItems.AddTail(pYear);
    ASSERT_TRUE(AtXtabQuery::MakeDefaultCellSpecs(query, rows, columnItems, cells));
    // The two detail columns get a cell each, in query order, and the grouped ones get none. The
    // integer Amount is summed; the text Name cannot be, so it is counted.
    ASSERT_EQ(cells.GetCount(), 2);
    const auto* pSum = static_cast<const DetailSpec*>(cells.GetHead());
    const auto* pCount = static_cast<const DetailSpec*>(cells.GetTail());
    EXPECT_EQ(pSum->GetColumn(), pAmount);
    EXPECT_EQ(pSum->GetAggregateKind(), XtabAggregate::Sum);
    EXPECT_EQ(pCount->GetColumn(), pName);
    EXPECT_EQ(pCount->GetAggregateKind(), XtabAggregate::Count);
    for (const DetailSpec* pSpec : {pSum, pCount}) {
        // One row item and one column item make two level flags, and a default cell has both set.
        EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{1, 1}));
        EXPECT_TRUE(pSpec->GetRowOverall());
        EXPECT_FALSE(pSpec->GetColumnOverall());
        EXPECT_EQ(pSpec->GetTotalFunction(), 0);
    }
    // Marked columns now exist: the caller's list stays as it is.
    EXPECT_FALSE(AtXtabQuery::MakeDefaultCellSpecs(query, rows, columnItems, cells));
    // FALSE means that nothing was added: a second call does not double the cells. The
    // specifications belong to the caller, who deletes them below.
    EXPECT_EQ(cells.GetCount(), 2);
    while (!cells.IsEmpty()) delete cells.RemoveHead();
}

TEST(XtabQueryTest, ASnapshotWithoutRowsIsNotCurrent) {
    AtXtabQuery crosstab;
    crosstab.AttachInnerQuery(new AtPowerQuery);
    // The valid flag alone does not make a snapshot current. It is set here so that the missing
    // rows are what the answer rests on.
    crosstab.SetResultsValid(TRUE);
    EXPECT_FALSE(crosstab.IsSnapshotCurrent());
    CObList tables;
    crosstab.GetTables(tables);
    // The snapshot table is there before the first run, and it is the one table the crosstab
    // names; the inner query's tables are not listed.
    ASSERT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.GetHead(), crosstab.GetSnapshotTable());
}

}  // namespace

// A run copies into the inner query the crosstab's columns it lacks (an
// edge item over an inner column, say). A summary of the crosstab's own
// cells is no such column: a copy in the inner query would go on reading
// the cells of the pivot that the next run replaces.
TEST(XtabQueryTest, ASummaryOfTheCrosstabsOwnCellsIsNoColumnTheInnerQueryLacks) {
    AtXtabQuery crosstab;
    auto* pInner = new AtPowerQuery;
    crosstab.AttachInnerQuery(pInner);
    AtQCol* pInnerRegion = AddColumn(*pInner, "Region", 1);
    // A separate column whose expression reads the inner Region. The equal name does not make it
    // the inner query's column, so it counts as missing there.
    auto* pRegion = new AtQCol(new AtExpr(new AtQRef(pInnerRegion), nullptr, "Region", 0));
    crosstab.AddColumn(pRegion, -1, FALSE, FALSE);
    AtQCol* pCell = AddColumn(crosstab, "Fasteners", 0);
    // The sum reads pCell, which is a column of the crosstab itself. That reference, and not the
    // aggregate as such, is what the comment above the test turns on.
    auto* pSumExpr = new AtExpr(new AtExprAggrSum, pCell, nullptr);
    pSumExpr->Parse();
    auto* pSum = new AtQCol(pSumExpr);
    crosstab.AddColumn(pSum, -1, FALSE, FALSE);

    EXPECT_TRUE(crosstab.IsMissingFromInner(pRegion));
    EXPECT_FALSE(crosstab.IsMissingFromInner(pSum));
}
