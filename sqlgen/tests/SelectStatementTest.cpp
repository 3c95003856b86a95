// Select statements and their text: every clause combination, DISTINCT,
// the c<n> and D<n> names, derived tables, the case rendering mode each
// part is written under, the select list's column rules, orderings and
// their merges, and stored selects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CRqtSpecClauses.h"
#include "CollLists.h"
#include "CRqtSpecSelect.h"
#include "SqlGenerationErrors.h"
#include "SqlTestSupport.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

// Writes the case rendering mode in force when it is written: "m0", "m1"...
class ModeProbe : public CExpr {
public:
    void GenerateSql(CString& text) override {
        text += "m";
        // The mode is written as one character, so the probe is readable for modes 0 to 9 only.
        text += static_cast<char>('0' + GetCaseRenderingMode());
    }
};

// The correlation name must agree with the prefix in the column texts of a test, since those are
// written as given: Col("T1.\"AMT\"") goes with a table named T1.
CRqtSpecAtomicTable* Table(const char* text, const char* correlation, int weight = 0) {
    auto* p = new CRqtSpecAtomicTable;
    p->Init(text, correlation, weight);
    return p;
}

// The condition is kept with the FROM entry, but its text appears in WHERE and not beside the
// table, as the two-table cases show.
CRqtSpecTableReference* Plain(CRqtSpecNode* pTable, CExpr* pCondition = nullptr) {
    auto* p = new CRqtSpecTableReference;
    p->SetJoin(CRqtSpecTableReference::PLAIN, pTable, pCondition, nullptr);
    return p;
}

// A select over one table with the given select-list expressions.
CRqtSpecSelect* Select(std::initializer_list<CExpr*> columns, CRqtSpecNode* pTable = nullptr) {
    auto* p = new CRqtSpecSelect;
    p->Init(FALSE);
    // Without a table of its own the select reads "SALES" T1, which is why most expected texts
    // name that table.
    p->GetFromList()->AddChild(Plain(pTable != nullptr ? pTable : Table("\"SALES\"", "T1")));
    for (CExpr* pColumn : columns) {
        // AddColumn reports through this flag whether it reused a column. Here the TRUE before it
        // forces a new column for each expression, so positions and names follow the argument list
        // even when two expressions are equal.
        BOOL bReused = FALSE;
        p->AddColumn(pColumn, nullptr, TRUE, bReused);
    }
    return p;
}

// Serves the data filter, the summary filter and HAVING alike; T only needs a default constructor
// and SetCondition. The slot the result is put into must match T.
template <class T>
T* Filter(CExpr* pCondition) {
    auto* p = new T;
    p->SetCondition(pCondition);
    return p;
}

// An empty list gives a grouping without columns, which the group level test uses. With bOutput
// FALSE the grouping is present in the select but writes no clause.
CRqtSpecGroupBy* GroupBy(std::initializer_list<CExpr*> items, BOOL bOutput = TRUE) {
    auto* p = new CRqtSpecGroupBy;
    // The count creates the operand slots and therefore comes before they are filled.
    p->SetOperandCount(static_cast<int>(items.size()));
    int i = 0;
    for (CExpr* pItem : items) p->SetOperand(i++, pItem);
    p->SetOutput(bOutput);
    return p;
}

// The direction is stored as given, even when unspecified. The text does not show the difference:
// an unspecified key is written as DESC, like a descending one.
CRqtSpecSortSpec* Key(CExpr* pExpression, int nDirection) {
    auto* p = new CRqtSpecSortSpec;
    p->Init(pExpression, nDirection);
    return p;
}

// The keys keep the order of the list, so the first one is the major sort key.
CRqtSpecOrderBy* OrderBy(std::initializer_list<CRqtSpecSortSpec*> keys) {
    auto* p = new CRqtSpecOrderBy;
    for (CRqtSpecSortSpec* pKey : keys) p->AddSpec(pKey);
    return p;
}

// The run stays open for the whole test. Adding a column without a given name throws outside a
// run, so even the builders above need it.
class SelectStatementTest : public ::testing::Test {
protected:
    TestRun run;
};

TEST_F(SelectStatementTest, ClauseCombinationsWriteTheirExactText) {
    // Functions and not finished selects, so that the loop can reset the column counter before
    // each one is built.
    struct Case {
        std::function<CRqtSpecSelect*()> make;
        const char* lpszText;
    };
    const std::vector<Case> cases = {
        {[] { return Select({Col("T1.\"REGION\"")}); }, "SELECT T1.\"REGION\" AS c1\nFROM \"SALES\" T1\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"REGION\""), Col("T1.\"AMT\"")});
             p->SetDistinct(TRUE);
             return p;
         },
         "SELECT DISTINCT T1.\"REGION\" AS c1,\n       T1.\"AMT\" AS c2\nFROM \"SALES\" T1\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"A\"")});
             // The default "SALES" entry has to go first, or it would remain in the FROM clause
             // beside the two tables.
             p->GetFromList()->RemoveAllChildren();
             p->GetFromList()->AddChild(Plain(Table("\"A\"", "T1", 1), MakeComparison(63, Col("T1.\"K\""), Col("T2.\"K\""))));
             p->GetFromList()->AddChild(Plain(Table("\"B\"", "T2", 2)));
             return p;
         },
         "SELECT T1.\"A\" AS c1\nFROM \"A\" T1,\n     \"B\" T2\nWHERE (T1.\"K\" = T2.\"K\")\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"AMT\"")});
             // A single condition gets one pair of parentheses after WHERE; the HAVING case
             // further down writes its condition without any.
             p->SetSlot(CRqtSpecSelect::DATA_FILTER, Filter<CRqtSpecDataFilter>(MakeComparison(64, Col("T1.\"AMT\""), Num("5"))));
             return p;
         },
         "SELECT T1.\"AMT\" AS c1\nFROM \"SALES\" T1\nWHERE (T1.\"AMT\" > 5)\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"A\"")});
             p->GetFromList()->RemoveAllChildren();
             p->GetFromList()->AddChild(Plain(Table("\"A\"", "T1", 1), MakeComparison(63, Col("T1.\"K\""), Col("T2.\"K\""))));
             p->GetFromList()->AddChild(Plain(Table("\"B\"", "T2", 2)));
             // The join condition comes first in WHERE, and the data filter follows on a line of
             // its own with AND.
             p->SetSlot(CRqtSpecSelect::DATA_FILTER, Filter<CRqtSpecDataFilter>(MakeComparison(64, Col("T1.\"K\""), Num("1"))));
             return p;
         },
         "SELECT T1.\"A\" AS c1\nFROM \"A\" T1,\n     \"B\" T2\nWHERE (T1.\"K\" = T2.\"K\")\nAND (T1.\"K\" > 1)\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"AMT\"")});
             p->SetSlot(CRqtSpecSelect::DATA_FILTER, Filter<CRqtSpecDataFilter>(MakeComparison(64, Col("T1.\"AMT\""), Num("5"))));
             // The summary filter is joined to WHERE like a further data condition. Its c9 names
             // no column of the list: writing the text does not look names up.
             p->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, Filter<CRqtSpecSummaryFilter>(MakeComparison(66, Col("c9"), Num("9"))));
             return p;
         },
         "SELECT T1.\"AMT\" AS c1\nFROM \"SALES\" T1\nWHERE (T1.\"AMT\" > 5)\nAND (c9 < 9)\n"},
        {[] {
             CRqtSpecSelect* p = Select({Col("T1.\"REGION\""), Col("T1.\"AMT\"")});
             p->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("T1.\"REGION\"")}));
             p->SetSlot(CRqtSpecSelect::HAVING, Filter<CRqtSpecHaving>(MakeComparison(64, Col("T1.\"AMT\""), Num("40"))));
             // The unspecified second key comes out as DESC, so the text ends in "c1 ASC,c2 DESC".
             p->SetSlot(CRqtSpecSelect::ORDER_BY, OrderBy({Key(Col("c1"), SORT_ASCENDING), Key(Col("c2"), SORT_UNSPECIFIED)}));
             return p;
         },
         "SELECT T1.\"REGION\" AS c1,\n       T1.\"AMT\" AS c2\nFROM \"SALES\" T1\nGROUP BY T1.\"REGION\"\n"
         "HAVING T1.\"AMT\" > 40\nORDER BY c1 ASC,c2 DESC\n"},
        {[] {
             // A grouping list without its output flag, a grand total, an
             // empty ordering: no clause at all.
             CRqtSpecSelect* p = Select({Col("T1.\"AMT\"")});
             p->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("T1.\"REGION\"")}, FALSE));
             p->SetSlot(CRqtSpecSelect::ORDER_BY, new CRqtSpecOrderBy);
             return p;
         },
         "SELECT T1.\"AMT\" AS c1\nFROM \"SALES\" T1\n"},
        {[] {
             // A local grouping makes a select without owning query distinct.
             CRqtSpecSelect* p = Select({Col("T1.\"AMT\"")});
             // The flag is never set here: DISTINCT comes from the local grouping alone, and no
             // GROUP BY is written for it.
             p->SetSlot(CRqtSpecSelect::LOCAL_GROUP_BY, new CRqtSpecZelGroupBy);
             return p;
         },
         "SELECT DISTINCT T1.\"AMT\" AS c1\nFROM \"SALES\" T1\n"},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's run. Without the reset the second case would name its
        // first column c2 and miss its expected text.
        run->SetColumnCounter(1);
        std::unique_ptr<CRqtSpecSelect> select(c.make());
        EXPECT_EQ(Text(*select), c.lpszText);
    }
}

// Nests one select in another and follows the name c1 from the outside in: to the expression
// behind it, to the select that owns it, and through a copy made over the outer FROM entries.
TEST_F(SelectStatementTest, DerivedTablesAreNamedPerRunAndWrittenInParentheses) {
    std::unique_ptr<CRqtSpecSelect> outer(new CRqtSpecSelect);
    outer->Init(FALSE);
    CRqtSpecSelect* pInner = Select({Col("T1.\"REGION\"")});
    outer->GetFromList()->AddDerivedTable(pInner);
    BOOL bReused = FALSE;
    // The name is given, so none is drawn from the run. A drawn one would be c2, because the inner
    // select already took c1.
    outer->AddColumn(Col("c1"), Col("c1"), FALSE, bReused);
    outer->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("c1")}));
    // No WHERE and a derived table: the clause separator twice before GROUP BY.
    EXPECT_EQ(Text(*outer),
              "SELECT c1 AS c1\nFROM \n(SELECT T1.\"REGION\" AS c1\nFROM \"SALES\" T1\n) D1\n\nGROUP BY c1\n");
    EXPECT_FALSE(outer->IsFlatSelect());
    EXPECT_TRUE(pInner->IsFlatSelect());
    // Adding the derived table also linked the inner select back to the outer one, and the lookups
    // in both directions must agree.
    EXPECT_EQ(pInner->GetOuterSelect(), outer.get());
    EXPECT_EQ(outer->GetSingleDerivedSelect(), pInner);
    CRqtSpecTable* pOwner = nullptr;
    std::unique_ptr<CExpr> name(Col("c1"));
    // The class is checked before the cast. If the entry were no table, the result would be null
    // and the next line would stop the test.
    CExpr* pResolved = outer->GetFromList()->GetChild(0)->IsKindOf(RUNTIME_CLASS(CRqtSpecTable))
                           ? static_cast<CRqtSpecTable*>(outer->GetFromList()->GetChild(0))->ResolveColumn(*name, pOwner)
                           : nullptr;
    ASSERT_NE(pResolved, nullptr);
    EXPECT_EQ(Text(*pResolved), "T1.\"REGION\"");
    // The owner is the inner select and not the derived table that was asked, since the expression
    // found belongs to its list.
    EXPECT_EQ(pOwner, pInner);
    // A column copied through the outer FROM entries is written over the
    // base table.
    CObList entries;
    outer->CollectFromEntries(entries);
    // The clone replaces c1 by the expression it stands for; the original name node is left as it
    // was.
    std::unique_ptr<CExpr> through(name->CloneWith(entries));
    EXPECT_EQ(Text(*through), "T1.\"REGION\"");

    // A new run names its first derived table D1 again.
    SqlGenerationRun second;
    // From here to the end of the test names come from the second run. Table names are counted per
    // run, so D1 is free again although the outer select above is still using its own D1.
    SqlGenerationScope scope(second);
    CRqtSpecDerivedTable derived;
    derived.Init(Select({Col("x")}));
    EXPECT_EQ(std::string(derived.GetCorrelation()->GetName()), "D1");
}

TEST_F(SelectStatementTest, EachPartIsWrittenUnderItsCaseRenderingMode) {
    // The select list is a single probe, so the text begins with "SELECT m" and the mode digit.
    // The returned owner lives until the end of the statement it is used in, long enough for Text
    // to write it.
    auto make = [](CRqtSpecNode* pGroupingItem, CExpr* pDataCondition) {
        CRqtSpecSelect* p = Select({new ModeProbe});
        if (pGroupingItem != nullptr) p->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({static_cast<CExpr*>(pGroupingItem)}));
        p->SetSlot(CRqtSpecSelect::DATA_FILTER, Filter<CRqtSpecDataFilter>(pDataCondition));
        return std::unique_ptr<CRqtSpecSelect>(p);
    };
    auto opaque = [](const char* lpszText) {
        auto* p = new CExprOpaque;
        p->SetSqlText(lpszText, TRUE);
        return p;
    };
    // Each select here has a data filter, so WHERE is present. Without it find would return npos
    // and substr would throw.
    auto where = [](const std::string& text) { return text.substr(text.find("WHERE")); };
    // Plain: mode 0 everywhere.
    std::string text = Text(*make(nullptr, new ModeProbe));
    EXPECT_EQ(text.substr(0, 9), "SELECT m0");
    EXPECT_EQ(where(text), "WHERE (m0)\n");
    // A grouping with CASE, WHEN and THEN: mode 2 for the list and WHERE.
    text = Text(*make(opaque("CASE WHEN a THEN b END"), new ModeProbe));
    EXPECT_EQ(text.substr(0, 9), "SELECT m2");
    // Only the first ten characters are compared, because GROUP BY follows in this text. The plain
    // case above has no grouping and can compare to the end.
    EXPECT_EQ(where(text).substr(0, 10), "WHERE (m2)");
    // CASE and WHEN alone do not count.
    text = Text(*make(opaque("CASE WHEN a"), new ModeProbe));
    EXPECT_EQ(text.substr(0, 9), "SELECT m0");
    // An opaque sub-query in the data filter: mode 2 for the list only.
    auto* pSubquery = new CExprOpaqueSubquery;
    pSubquery->Init("SELECT 1", "SELECT 1");
    text = Text(*make(nullptr, MakeAnd(new ModeProbe, pSubquery)));
    EXPECT_EQ(text.substr(0, 9), "SELECT m2");
    // The probe beside the sub-query still writes m0, so the raised mode has been put back by the
    // time WHERE is written.
    EXPECT_EQ(where(text), "WHERE ((m0) and ((SELECT 1)))\n");
}

// Covers when a column is reused, when a new name is drawn, and where a column lands. Names follow
// the order of adding while positions may change, so the two must not be taken for each other.
TEST_F(SelectStatementTest, SelectListReusesNamesAndKeepsLargeObjectsLast) {
    CRqtSpecProject projection;
    // Starts as TRUE so that the next check proves AddColumn sets the flag to FALSE itself and
    // does not just leave it alone.
    BOOL bReused = TRUE;
    CDerivedColumn* pFirst = projection.AddColumn(Col("a"), nullptr, FALSE, bReused);
    EXPECT_FALSE(bReused);
    EXPECT_EQ(Text(*pFirst->GetName()), "c1");
    std::unique_ptr<CExpr> again(Col("a"));
    // An equal expression is found by content and not by address. The list returns the existing
    // column and does not take the new node, so it stays with its owner.
    EXPECT_EQ(projection.AddColumn(again.get(), nullptr, FALSE, bReused), pFirst);
    EXPECT_TRUE(bReused);
    // With TRUE the equal expression gets a column of its own and the list takes the node, hence
    // release instead of get.
    CDerivedColumn* pForced = projection.AddColumn(again.release(), nullptr, TRUE, bReused);
    EXPECT_NE(pForced, pFirst);
    // The forced column is c2 and not c3, which shows that the reuse before it drew no name.
    EXPECT_EQ(Text(*pForced->GetName()), "c2");

    CExprDbCol* pBlob = Col("T1.\"PIC\"");
    // The flag is set on the expression, but the check below reads it from the column's name:
    // AddColumn has to pass it on.
    pBlob->SetOtherTypeFlag(TRUE);
    CDerivedColumn* pBlobColumn = projection.AddColumn(pBlob, nullptr, FALSE, bReused);
    EXPECT_TRUE(static_cast<CExprDbCol*>(pBlobColumn->GetName())->IsLargeObject());
    projection.AddColumn(Col("b"), nullptr, FALSE, bReused);
    // The plain column took the blob's place; the blob moved to the end.
    EXPECT_EQ(Text(*projection.GetColumn(2)->GetExpression()), "b");
    // The list is now a, a, b, blob. The blob was added third and moved from position 2 to 3 when
    // b arrived.
    EXPECT_EQ(projection.GetColumn(3), pBlobColumn);
    EXPECT_EQ(projection.GetColumnCount(), 4);
    EXPECT_TRUE(projection.RefersToEquivalent(std::unique_ptr<CExpr>(Col("b")).get()));
    // The name c4 went to b, which sits at position 2. A lookup by name therefore cannot be
    // replaced by one computed from the number in the name.
    EXPECT_NE(projection.FindColumnByName(std::unique_ptr<CExpr>(Col("c4")).get()), nullptr);
}

TEST_F(SelectStatementTest, AnOuterListReadsTheInnerColumnsThroughTheirNames) {
    std::unique_ptr<CRqtSpecSelect> inner(Select({Col("T1.\"REGION\""), Col("T1.\"AMOUNT\"")}));
    const CRqtSpecProject& innerList = *inner->GetProjection();
    CRqtSpecProject outer;
    outer.CopyAliasesFrom(innerList);
    ASSERT_EQ(outer.GetColumnCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Expression and name are the inner column's name node itself.
        EXPECT_EQ(outer.GetColumn(i)->GetExpression(), innerList.GetColumn(i)->GetName());
        EXPECT_EQ(outer.GetColumn(i)->GetName(), innerList.GetColumn(i)->GetName());
    }
    // Nothing new is drawn from the run: the outer list repeats the inner names on both sides of
    // AS, as a select over a derived table needs.
    EXPECT_EQ(Text(outer), "c1 AS c1,\n       c2 AS c2");
    // A second copy finds every column already there.
    outer.CopyAliasesFrom(innerList);
    EXPECT_EQ(outer.GetColumnCount(), 2);
}

TEST_F(SelectStatementTest, OrderingsMergeAndTranslate) {
    // A asc with A desc fails; A (0) with A desc takes desc; (A) with (A, B)
    // appends B.
    std::unique_ptr<CRqtSpecOrderBy> asc(OrderBy({Key(Col("A"), SORT_ASCENDING)}));
    std::unique_ptr<CRqtSpecOrderBy> desc(OrderBy({Key(Col("A"), SORT_DESCENDING)}));
    // Ascending and descending on the same column contradict each other, so the merge is refused.
    EXPECT_FALSE(asc->MergeWith(*desc));
    std::unique_ptr<CRqtSpecOrderBy> open(OrderBy({Key(Col("A"), SORT_UNSPECIFIED)}));
    EXPECT_TRUE(open->MergeWith(*desc));
    EXPECT_EQ(open->GetSpec(0)->GetDirection(), SORT_DESCENDING);
    std::unique_ptr<CRqtSpecOrderBy> two(OrderBy({Key(Col("A"), SORT_DESCENDING), Key(Col("B"), SORT_ASCENDING)}));
    // A DESC agrees with the key already there and B ASC is added behind it. The merge changes the
    // object it is called on, so the text below is that of the first ordering.
    EXPECT_TRUE(open->MergeWith(*two));
    EXPECT_EQ(Text(*open), "A DESC,B ASC");
    EXPECT_TRUE(open->IsEquivalentTo(*two));

    CExprColList columns;
    CObList items;
    items.AddTail(Col("A"));
    items.AddTail(Col("C"));
    columns.SetItems(items);
    std::unique_ptr<CRqtSpecOrderBy> byColumns(OrderBy({Key(Col("A"), SORT_ASCENDING)}));
    EXPECT_TRUE(byColumns->MergeWithColumns(columns));
    // A keeps its direction. C arrives from a plain column list without one and is therefore
    // written as DESC.
    EXPECT_EQ(Text(*byColumns), "A ASC,C DESC");
    // The second key here is B while the second column is C. The orderings part ways at that
    // position, so one cannot extend the other.
    EXPECT_FALSE(two->MergeWithColumns(columns));

    EXPECT_EQ(InvertSortDirection(SORT_ASCENDING), SORT_DESCENDING);
    // A value that is neither ascending nor descending has no opposite and becomes unspecified.
    EXPECT_EQ(InvertSortDirection(7), SORT_UNSPECIFIED);

    std::unique_ptr<CRqtSpecSelect> select(Select({Col("T1.\"REGION\"")}));
    std::unique_ptr<CRqtSpecOrderBy> byName(OrderBy({Key(Col("c1"), SORT_DESCENDING)}));
    // The name c1 is replaced by the expression the select lists under it, and the direction
    // stays.
    EXPECT_TRUE(byName->TranslateThroughSelect(*select));
    EXPECT_EQ(Text(*byName), "T1.\"REGION\" DESC");
    std::unique_ptr<CRqtSpecOrderBy> unknown(OrderBy({Key(Col("c9"), SORT_ASCENDING)}));
    // The select has only c1, so a key on c9 has no expression to be translated to and the call
    // reports failure.
    EXPECT_FALSE(unknown->TranslateThroughSelect(*select));
}

TEST_F(SelectStatementTest, GroupLevelsAndRefinement) {
    std::unique_ptr<CRqtSpecGroupBy> grandTotal(GroupBy({}));
    // A grouping without columns gets this largest level as long as it is not marked as a grand
    // total. The mark turns it into level 0, so the flag and not the empty list decides.
    EXPECT_EQ(grandTotal->GetGroupLevel(), 0x7FFF);
    EXPECT_TRUE(grandTotal->HasNoGroupColumns());
    grandTotal->SetGrandTotal(TRUE);
    EXPECT_EQ(grandTotal->GetGroupLevel(), 0);
    EXPECT_EQ(Text(*grandTotal), "");

    std::unique_ptr<CRqtSpecSelect> coarse(Select({Col("a")}));
    coarse->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("a")}));
    std::unique_ptr<CRqtSpecSelect> fine(Select({Col("a")}));
    fine->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("a"), Col("b")}));
    std::unique_ptr<CRqtSpecSelect> other(Select({Col("a")}));
    other->SetSlot(CRqtSpecSelect::GROUP_BY, GroupBy({Col("x"), Col("b")}));
    // Grouping by a and b refines grouping by a, since it has every column of the coarser one. The
    // reverse lacks b, and the third select has x in place of a.
    EXPECT_TRUE(fine->RefinesGrouping(coarse.get()));
    EXPECT_FALSE(coarse->RefinesGrouping(fine.get()));
    EXPECT_FALSE(other->RefinesGrouping(coarse.get()));
    // The columns still fit after this line; the local grouping alone makes the answer FALSE.
    fine->SetSlot(CRqtSpecSelect::LOCAL_GROUP_BY, new CRqtSpecZelGroupBy);
    EXPECT_FALSE(fine->RefinesGrouping(coarse.get()));
}

TEST_F(SelectStatementTest, OpaqueSelectsAndUnions) {
    CRqtSpecOpaqueSelect braced;
    // The second argument decides about the braces only: the SQL text itself is written unchanged
    // in both forms.
    braced.SetSql("select count(*) from \"SALES\"", TRUE);
    EXPECT_EQ(Text(braced), "{select count(*) from \"SALES\"}");
    CRqtSpecOpaqueSelect stored;
    stored.SetSql("select 1", FALSE);
    EXPECT_EQ(Text(stored), "select 1");
    CRqtSpecUnion both;
    both.SetChildCount(2);
    both.SetChild(0, Select({Col("a")}));
    both.SetChild(1, Select({Col("b")}));
    // Both branches draw from the same run, so the second one names its column c2 and not c1.
    EXPECT_EQ(Text(both), "SELECT a AS c1\nFROM \"SALES\" T1\n\nUNION\nSELECT b AS c2\nFROM \"SALES\" T1\n\n");
}

// Sends a select with most of its clauses through storing and reading, then compares text, node
// identity, flags and finally the bytes.
TEST_F(SelectStatementTest, StoredSelectsKeepSharedNodesAndText) {
    std::unique_ptr<CRqtSpecSelect> select(Select({Col("T1.\"REGION\"")}));
    CExpr* pShared = select->GetProjection()->GetColumn(0)->GetExpression();
    auto* pGroupBy = new CRqtSpecGroupBy;
    pGroupBy->SetOperandCount(1);
    pGroupBy->SetOperand(0, pShared);  // one node in the list and the grouping
    pGroupBy->SetOutput(TRUE);
    select->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
    select->SetSlot(CRqtSpecSelect::ORDER_BY, OrderBy({Key(Col("c1"), SORT_DESCENDING)}));
    auto* pSummary = Filter<CRqtSpecSummaryFilter>(MakeComparison(64, Col("c1"), Chars("E")));
    // The handled and grouped marks are checked one by one after reading, so the test does not
    // depend on the text giving them away.
    pSummary->SetHandled(TRUE);
    select->SetSlot(CRqtSpecSelect::SUMMARY_FILTER, pSummary);
    select->SetDistinct(TRUE);
    select->SetSqlGrouped();
    const zeltest::Bytes bytes = zeltest::StoreObject(select.get());
    std::unique_ptr<CRqtSpecSelect> read(zeltest::LoadObject<CRqtSpecSelect>(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(*read), Text(*select));
    // Compares addresses: the grouping and the list must share one node again. Two equal copies
    // would write the same text and pass the check above.
    EXPECT_EQ(read->GetGroupBy()->GetOperand(0), read->GetProjection()->GetColumn(0)->GetExpression());
    EXPECT_TRUE(read->IsSqlGrouped());
    EXPECT_TRUE(read->GetSummaryFilter()->IsHandled());
    // Storing the read select once more must give the same bytes, which also catches stored state
    // that neither the text nor the single checks show.
    EXPECT_EQ(zeltest::StoreObject(read.get()), bytes);
}

}  // namespace

namespace {

// Outside a generation run a select list cannot hand out names, and the
// expression stays the caller's.
TEST(SelectStatementOutsideRunTest, NamesNeedARun) {
    // The test has no fixture on purpose, so no run is open when the list asks for a name.
    CRqtSpecProject projection;
    std::unique_ptr<CExpr> expression(Col("a"));
    BOOL bReused = FALSE;
    // The node is passed with get because the call is expected to throw before taking it; after a
    // release nobody would delete it.
    EXPECT_THROW(projection.AddColumn(expression.get(), nullptr, FALSE, bReused), CSqlGenerationError);
    // A parent link left behind by the failed call would tie the node to a list that does not hold
    // it, just before the caller deletes it.
    EXPECT_TRUE(expression->HasNoParents());
    EXPECT_EQ(projection.GetColumnCount(), 0);
}

}  // namespace
