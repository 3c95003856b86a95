// Building a meta-query from a list query and writing it back: each case
// builds the meta-query, changes it as the query dialog would, writes it
// into the working copy of the query and checks the copy.
#include "AtExprAggregateTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprPromptToken.h"
#include "AtTypeInPrompt.h"
#include "PromptQueryServices.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQueryBuilder.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "ExprTokenEdits.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryTestSupport.h"
#include "NotBuilt.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/model/AtTable.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace mqtest;

namespace {

// Position -1 puts the column at the end, so columns stand in the query in the order the tests add
// them; the placeholder test passes 0 to get the front. The returned pointer is for grouping,
// sorting and id lookups, and no test deletes it.
AtQCol* AddColumn(AtPowerQuery& query, AtExpr* pExpr) {
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

// a + b over query references, named.
AtExpr* PlusOf(AtQCol* pA, AtQCol* pB, const char* lpszName) {
    // Each AtQRef points straight at a query column, the form references have inside a query.
    // Building the meta-query must turn them into column references, and writing must turn them
    // back.
    return Calc(lpszName, {new AtExprAtValue(new AtQRef(pA)), new AtExprOperatorPlus, new AtExprAtValue(new AtQRef(pB))});
}

// sum ( column ), named.
AtExpr* SumOf(AtQCol* pColumn, const char* lpszName) {
    // The aggregate constructor takes the column itself instead of a token list, so this
    // expression doesn't pass through Calc and has to be named and parsed here.
    auto* pExpr = new AtExpr(new AtExprAggrSum, pColumn, nullptr);
    pExpr->SetName(lpszName);
    pExpr->Parse();
    return pExpr;
}

// Returns the names in list order, so one comparison with an expected vector catches a missing, an
// extra and a misplaced column alike.
std::vector<std::string> NamesOf(AtQuery& query) {
    std::vector<std::string> names;
    // GetNext returns the current element and moves pos on, which is why the loop header has no
    // step. An empty list starts with a null position and yields no names.
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;)
        names.emplace_back(static_cast<AtQCol*>(query.GetColumnList().GetNext(pos))->GetName());
    return names;
}

// The query columns that the expression's query references name, in order;
// the column references it still holds are counted apart.
struct References {
    std::vector<AtQCol*> queryColumns;
    int nColumnRefs = 0;
};
// A null expression gives an empty result, so a filter that isn't there reads as one without
// references. Repeats are kept: an expression a + a would list the same query column twice.
References ReferencesOf(const AtExpr* pExpr) {
    References refs;
    if (pExpr == nullptr) return refs;
    for (const AtExprToken* pToken : pExpr->GetTokens()) {
        // The two kinds are tested independently. A fully built expression should show only column
        // references and a fully written one only query columns, so a half-converted expression
        // shows up as a mix of both.
        if (AtQCol* pColumn = QueryColumnOfToken(pToken)) refs.queryColumns.push_back(pColumn);
        if (ColumnRefOfToken(pToken) != nullptr) ++refs.nColumnRefs;
    }
    return refs;
}

// Returns the first column of that name, or null. After a write the ids are paired with the copy's
// columns, so tests find those by name instead of using the pointers AddColumn gave them for the
// source query.
AtQCol* ColumnNamed(AtQuery& query, const char* lpszName) {
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
        if (pColumn->GetName() == lpszName) return pColumn;
    }
    return nullptr;
}

// Holds one round trip: m_query is the source, Build makes the meta-query from it, the test edits
// that, and Write produces the working copy. The column map and the queues of added and discarded
// columns are reached through Instance(), so they are shared state outside the fixture.
class MetaQueryRoundTrip : public GovernedMetaQueryTest {
protected:
    // Runs before the members and the base fixtures are destroyed, so the session and the settings
    // table are still in place while the meta-query and the columns go.
    ~MetaQueryRoundTrip() override {
        // The dialog driver's part: the copy and the query columns taken out.
        m_pMetaQuery.reset();
        // Discarded columns no longer belong to a query, so deleting the copy would not reach
        // them; the queue has to delete them itself. The copy pointer is still null in tests that
        // never call Write, and deleting null does nothing.
        DiscardedQueryColumns::Instance().DeleteAll();
        delete m_pCopy;
    }

    // The cast is unchecked, so m_query must be a list query. The new meta-query is complete
    // before reset destroys the previous one, and a reference returned by an earlier call is dead
    // afterwards.
    ListMetaQuery& Build() {
        MetaQueryBuildRequest request;
        request.pQuery = &m_query;
        m_pMetaQuery.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
        return *m_pMetaQuery;
    }
    // Needs a meta-query, so Build or a direct reset of m_pMetaQuery comes first. Tests that write
    // a second time call BuildQuery directly, since it returns the copy already kept here.
    AtPowerQuery& Write() {
        m_pCopy = static_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery));
        return *m_pCopy;
    }
    // For columns of the source query, ask before Write: writing pairs the ids with the copy's
    // columns instead. Tests that need an id afterwards store it first.
    LONG IdOf(AtQCol* pColumn) const { return ColumnMap::Instance().GetId(pColumn); }

    AtPowerQuery m_query;
    std::unique_ptr<ListMetaQuery> m_pMetaQuery;
    // Owned by the fixture and deleted in its destructor; the meta-query that also knows this
    // query is destroyed before it.
    AtPowerQuery* m_pCopy = nullptr;
};

// ---------------------------------------------------------------- columns

TEST_F(MetaQueryRoundTrip, AnUnchangedMetaQueryWritesTheSameColumnsIntoACopy) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AddColumn(m_query, ItemExpr("B", kText));
    AddColumn(m_query, ItemExpr("C"));
    ListMetaQuery& mq = Build();
    std::vector<LONG> ids;
    mq.GetColumnIds(ids);
    // ASSERT rather than EXPECT, because the lines below index into ids and must not run on a
    // shorter list.
    ASSERT_EQ(ids.size(), 3U);
    EXPECT_EQ(mq.GetColumn(ids[0]).GetName(), "A");
    EXPECT_EQ(mq.GetColumn(ids[2]).GetName(), "C");
    // Before the write the first id still leads to the source query's own column.
    EXPECT_EQ(ColumnMap::Instance().GetItem(ids[0]), pA);
    EXPECT_EQ(mq.GetSourceQuery(), &m_query);

    AtPowerQuery& copy = Write();
    EXPECT_NE(&copy, &m_query);
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(NamesOf(m_query), (std::vector<std::string>{"A", "B", "C"}));
    // The map now pairs the ids with the copy's columns.
    EXPECT_EQ(ColumnMap::Instance().GetItem(ids[0]), ColumnNamed(copy, "A"));
    // No column was inserted, deleted or marked, so the write has nothing to queue in either
    // direction.
    EXPECT_EQ(AddedQueryColumns::Instance().GetCount(), 0);
    EXPECT_EQ(DiscardedQueryColumns::Instance().GetCount(), 0);
    // A second write reuses the copy.
    EXPECT_EQ(AtQueryBuilder::Instance().BuildQuery(mq), &copy);
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(MetaQueryRoundTrip, AColumnInsertedBetweenTwoGetsAQueryColumnInPlace) {
    AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    ListMetaQuery& mq = Build();
    const Column x = DataCol("X");
    // The second argument is the id of the column that the new one goes in front of: with B's id,
    // A, B becomes A, X, B. Passing -1 appends instead.
    mq.InsertColumn(x, IdOf(pB));
    AtPowerQuery& copy = Write();
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"A", "X", "B"}));
    AtQCol* pX = ColumnNamed(copy, "X");
    EXPECT_EQ(ColumnMap::Instance().GetItem(x.GetId()), pX);
    EXPECT_EQ(pX->GetQuery(), &copy);
    // Only marked columns are left queued for report columns.
    EXPECT_FALSE(AddedQueryColumns::Instance().Contains(pX));
}

TEST_F(MetaQueryRoundTrip, ADeletedColumnLeavesTheQueryAndTheMap) {
    AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    ListMetaQuery& mq = Build();
    // Stored now because the write removes the pair from the map, and the test then shows that
    // this id finds nothing.
    const LONG nB = IdOf(pB);
    mq.DeleteColumn(nB);
    AtPowerQuery& copy = Write();
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"A"}));
    EXPECT_EQ(ColumnMap::Instance().GetItem(nB), nullptr);
    // The column is detached but not yet deleted: its query is null, yet its name can still be
    // read until the destructor empties the queue.
    const std::vector<AtQCol*> discarded = DiscardedQueryColumns::Instance().GetColumns();
    ASSERT_EQ(discarded.size(), 1U);
    EXPECT_EQ(discarded[0]->GetName(), "B");
    EXPECT_EQ(discarded[0]->GetQuery(), nullptr);
}

TEST_F(MetaQueryRoundTrip, ACalculationRefersToMetaColumnsAndBackToQueryColumns) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pC = AddColumn(m_query, PlusOf(pA, pB, "C"));
    ListMetaQuery& mq = Build();
    // C is A + B. In the meta-query both operands have become column references, hence a count of
    // 2 and no query column left.
    const References built = ReferencesOf(mq.GetColumn(IdOf(pC)).GetExpression());
    EXPECT_TRUE(built.queryColumns.empty());
    EXPECT_EQ(built.nColumnRefs, 2);

    AtPowerQuery& copy = Write();
    const References written = ReferencesOf(ColumnNamed(copy, "C")->GetExpression());
    EXPECT_EQ(written.nColumnRefs, 0);
    // Comparing pointers proves more than comparing names would: the operands must be the copy's A
    // and B, in that order, and not the source query's columns.
    EXPECT_EQ(written.queryColumns, (std::vector<AtQCol*>{ColumnNamed(copy, "A"), ColumnNamed(copy, "B")}));
}

TEST_F(MetaQueryRoundTrip, MarkedColumnsAreQueuedOnceAndForgotten) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AddColumn(m_query, ItemExpr("B"));
    ListMetaQuery& mq = Build();
    mq.MarkColumn(IdOf(pA));
    // An id that resolves to nothing must not disturb the write or add an entry to the queue.
    mq.MarkColumn(999);  // no column, no query column
    AtPowerQuery& copy = Write();
    // Writing uses the marks up; if they stayed, the next write would queue the same columns
    // again.
    EXPECT_TRUE(mq.GetMarkedColumnIds().empty());
    const std::vector<AtQCol*> added = AddedQueryColumns::Instance().GetColumns();
    EXPECT_EQ(added, (std::vector<AtQCol*>{ColumnNamed(copy, "A")}));
}

TEST_F(MetaQueryRoundTrip, LocalItemsOfTheQueryRootHaveOneOwnerEach) {
    AddColumn(m_query, ItemExpr("A"));
    // Passing the query's root as parent enters the item in that root's child list, which the
    // checks below search.
    auto* pLocal = new AtDbTable("LOCAL", m_query.GetItemRoot());
    ListMetaQuery& mq = Build();
    // An item the dialog added to the meta-query's root.
    auto* pAdded = new AtDbTable("ADDED", &mq.GetQueryRoot());
    AtPowerQuery& copy = Write();
    CObList& items = copy.GetItemRoot()->GetChildList();
    // The two children are the copy's own counterpart of LOCAL, which is a different object from
    // pLocal, and pAdded itself, which moves over from the meta-query's root. The source root
    // keeps pLocal, so no item hangs under two roots.
    EXPECT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.Find(pLocal), nullptr);
    EXPECT_NE(items.Find(pAdded), nullptr);
    EXPECT_EQ(dynamic_cast<AtQRoot*>(pAdded->GetParent()), copy.GetItemRoot());
    EXPECT_NE(m_query.GetItemRoot()->GetChildList().Find(pLocal), nullptr);
}

TEST_F(MetaQueryRoundTrip, ApplyingTheMetaQueryWritesIntoTheGivenQuery) {
    AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    ListMetaQuery& mq = Build();
    mq.DeleteColumn(IdOf(pB));
    mq.InsertColumn(DataCol("X"), -1);
    // This path writes into m_query itself, with no working copy. That is why the replacement
    // query stays null, and why the discarded column can be compared with pB directly.
    AtQueryBuilder::Instance().ApplyMetaQuery(&m_query, mq, ColumnMap::Instance());
    EXPECT_EQ(NamesOf(m_query), (std::vector<std::string>{"A", "X"}));
    EXPECT_EQ(DiscardedQueryColumns::Instance().GetColumns(), (std::vector<AtQCol*>{pB}));
    EXPECT_EQ(mq.GetReplacementQuery(), nullptr);
}

// ---------------------------------------------------------------- filters

TEST_F(MetaQueryRoundTrip, FiltersComeAndGoWithTheirReferences) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    m_query.SetDetailFilter(PlusOf(pA, pB, "F"), TRUE);
    // The query has no summary filter, only the switch for one. The switch must survive the round
    // trip on its own, so it can't be derived from whether a filter exists.
    m_query.SetSummaryFilterDisabled(TRUE);
    ListMetaQuery& mq = Build();
    QueryFilterSet& filters = mq.GetFilterSet();
    ASSERT_NE(filters.GetFilter(FilterKind::Detail), nullptr);
    EXPECT_EQ(ReferencesOf(filters.GetFilter(FilterKind::Detail)).nColumnRefs, 2);
    EXPECT_EQ(filters.GetFilter(FilterKind::Summary), nullptr);
    EXPECT_EQ(filters.GetFilter(FilterKind::CrosstabDetail), nullptr);
    EXPECT_TRUE(filters.IsDisabled(FilterKind::Summary));

    AtPowerQuery& copy = Write();
    const References refs = ReferencesOf(copy.GetDetailFilter());
    // The filter's operands are converted like a calculation's: two column references in the
    // meta-query, then the copy's A and B in their original order.
    EXPECT_EQ(refs.queryColumns, (std::vector<AtQCol*>{ColumnNamed(copy, "A"), ColumnNamed(copy, "B")}));
    EXPECT_EQ(copy.GetSummaryFilter(), nullptr);
    EXPECT_TRUE(copy.IsSummaryFilterDisabled());

    // Clearing the detail filter removes it from the query.
    filters.SetFilter(FilterKind::Detail, nullptr);
    // The second write goes into the same working query, so the reference named copy already shows
    // the result.
    AtQueryBuilder::Instance().BuildQuery(mq);
    EXPECT_EQ(copy.GetDetailFilter(), nullptr);
}

TEST_F(MetaQueryRoundTrip, PromptsOfTheQueryComeAndGoWithTheMetaQuery) {
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName("Region");
    pPrompt->SetDataType(3);
    AtPromptHolder keep(pPrompt);
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    // A filter of the form A = prompt. Calc builds a calculation by default, so the filter kind is
    // passed explicitly.
    m_query.SetDetailFilter(Calc("F", {new AtExprAtValue(new AtQRef(pA)), Tok(TokId::Equal), new AtExprPromptToken(pPrompt)},
                                 AtExpr::KindFilter),
                            TRUE);
    AtPromptHolder::List holders;
    holders.AddTail(&keep);
    // The query's prompt list is set separately from the filter that uses the prompt; both name
    // the same prompt object.
    AtQueryPromptOwner(m_query).SetPromptHolders(holders);

    ListMetaQuery& mq = Build();
    ASSERT_EQ(mq.GetPromptHolderList().GetCount(), 1);
    // The meta-query's holder must give the very same prompt object. On the copy only the name is
    // compared, so the test doesn't settle whether the copy shares that object.
    EXPECT_EQ(mq.GetPromptHolderList().GetHead()->Get(), pPrompt);

    AtPowerQuery& copy = Write();
    AtQueryPromptOwner written(copy);
    ASSERT_EQ(written.GetPromptHolders().GetCount(), 1);
    EXPECT_STREQ(written.GetPromptHolders().GetHead()->Get()->GetName(), "Region");
}

// ---------------------------------------------------------------- grouping and sort

TEST_F(MetaQueryRoundTrip, GroupingLevelsAndSummariesGoBackToTheirLevels) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pC = AddColumn(m_query, ItemExpr("C"));
    AddColumn(m_query, ItemExpr("D"));
    // Grouping with 0 adds a level inside the existing ones: A becomes level 1 and B, grouped
    // second, level 2. C is then tied to level number 2, which is B's.
    m_query.GroupColumn(pA, 0, TRUE);
    m_query.GroupColumn(pB, 0, TRUE);
    m_query.AssociateColumn(pC, 2);
    ListMetaQuery& mq = Build();
    EXPECT_TRUE(mq.IsGroupingLevel(IdOf(pA)));
    EXPECT_TRUE(mq.IsGroupingLevel(IdOf(pB)));
    // The meta-query names a level by the id of its grouping column, not by number. C's level 2 is
    // held as B's id, and the write turns it back into 2.
    EXPECT_EQ(mq.GetLevelOf(IdOf(pC)), IdOf(pB));
    EXPECT_TRUE(mq.IsGroupingEnabled());

    AtPowerQuery& copy = Write();
    AtQCol* a = ColumnNamed(copy, "A");
    AtQCol* b = ColumnNamed(copy, "B");
    AtQCol* c = ColumnNamed(copy, "C");
    AtQCol* d = ColumnNamed(copy, "D");
    EXPECT_EQ(a->GetEffectiveLevelMode(), QColGrouping::Grouped);
    EXPECT_EQ(a->GetLevel(), 1);
    EXPECT_EQ(b->GetLevel(), 2);
    EXPECT_EQ(c->GetEffectiveLevelMode(), QColGrouping::Associated);
    EXPECT_EQ(c->GetLevel(), 2);
    EXPECT_EQ(d->GetEffectiveLevelMode(), QColGrouping::Detail);
    // Grouping levels are always sorted; the meta-query says it changed that.
    EXPECT_TRUE(mq.IsModified());
    // Neither level had a sort in the source query; the round trip gives both one, at positions 1
    // and 2, in the order of the levels.
    EXPECT_EQ(a->GetSortOrder(), QColSort::Ascending);
    EXPECT_EQ(a->GetSortPosition(), 1);
    EXPECT_EQ(b->GetSortPosition(), 2);
}

TEST_F(MetaQueryRoundTrip, UngroupingAColumnInTheMetaQueryUngroupsItInTheQuery) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    m_query.GroupColumn(pA, 0, TRUE);
    m_query.GroupColumn(pB, 0, TRUE);
    ListMetaQuery& mq = Build();
    // Levels are numbered without gaps, so with level 1 gone B moves up from level 2 to level 1,
    // while A becomes a plain detail column.
    mq.UngroupColumn(IdOf(pA));
    AtPowerQuery& copy = Write();
    EXPECT_EQ(ColumnNamed(copy, "A")->GetEffectiveLevelMode(), QColGrouping::Detail);
    EXPECT_EQ(ColumnNamed(copy, "B")->GetLevel(), 1);
}

TEST_F(MetaQueryRoundTrip, SortedDetailColumnsKeepTheirSortPositions) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pC = AddColumn(m_query, ItemExpr("C"));
    AtQCol* pD = AddColumn(m_query, ItemExpr("D"));
    pA->SetSort(QColSort::Ascending, 2);
    pB->SetSort(QColSort::Descending, 1);
    pC->SetSort(QColSort::Ascending, 1);  // the same position: the query's order decides
    ListMetaQuery& mq = Build();
    // The second number is the direction: 2 descending, 1 ascending, 0 unsorted. B and C share
    // position 1 and B stands first in the query, so the order is B, C, then A from position 2;
    // unsorted D comes last.
    const std::vector<MetaQuerySortList::Entry> expected{
        {IdOf(pB), 2}, {IdOf(pC), 1}, {IdOf(pA), 1}, {IdOf(pD), 0}};
    EXPECT_EQ(mq.GetSortList().GetEntries(), expected);
    // Without grouping levels no sort has to be added, so building alone doesn't count as a
    // change.
    EXPECT_FALSE(mq.IsModified());

    AtPowerQuery& copy = Write();
    // Positions are counted afresh from the list: B gets 1, C moves from the shared 1 to 2, and A
    // moves from 2 to 3. D, being unsorted, takes none.
    EXPECT_EQ(ColumnNamed(copy, "B")->GetSortPosition(), 1);
    EXPECT_EQ(ColumnNamed(copy, "B")->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(ColumnNamed(copy, "C")->GetSortPosition(), 2);
    EXPECT_EQ(ColumnNamed(copy, "A")->GetSortPosition(), 3);
    EXPECT_EQ(ColumnNamed(copy, "D")->GetSortOrder(), QColSort::None);
}

// The query's own sorts keep their order, the ones under a level as well;
// the sort an unsorted level is given goes behind the sorts under it but
// ahead of a detail column's, which orders the rows inside its groups.
TEST_F(MetaQueryRoundTrip, AnUnsortedLevelSortsBehindTheSortsUnderIt) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pC = AddColumn(m_query, ItemExpr("C"));
    AtQCol* pD = AddColumn(m_query, ItemExpr("D"));
    AtQCol* pE = AddColumn(m_query, ItemExpr("E"));
    AtQCol* pF = AddColumn(m_query, ItemExpr("F"));
    m_query.GroupColumn(pA, 0, TRUE);
    m_query.GroupColumn(pB, 0, TRUE);
    // C and D both belong to level 2, whose column B is the only level without a sort. Their
    // positions 3 and 2 run against the column order, so the test shows that the sort position
    // decides between them.
    m_query.AssociateColumn(pC, 2);
    m_query.AssociateColumn(pD, 2);
    pA->SetSort(QColSort::Ascending, 1);
    pD->SetSort(QColSort::Ascending, 2);
    pC->SetSort(QColSort::Descending, 3);
    pE->SetSort(QColSort::Ascending, 4);
    ListMetaQuery& mq = Build();
    // A, D and C keep the query's positions 1 to 3. B, unsorted until now, is slotted in ascending
    // as fourth, which pushes the detail column E from 4 to 5. F has no sort and closes the list.
    const std::vector<MetaQuerySortList::Entry> expected{{IdOf(pA), 1}, {IdOf(pD), 1}, {IdOf(pC), 2},
                                                         {IdOf(pB), 1}, {IdOf(pE), 1}, {IdOf(pF), 0}};
    EXPECT_EQ(mq.GetSortList().GetEntries(), expected);

    AtPowerQuery& copy = Write();
    EXPECT_EQ(ColumnNamed(copy, "A")->GetSortPosition(), 1);
    EXPECT_EQ(ColumnNamed(copy, "D")->GetSortPosition(), 2);
    EXPECT_EQ(ColumnNamed(copy, "C")->GetSortPosition(), 3);
    EXPECT_EQ(ColumnNamed(copy, "B")->GetSortPosition(), 4);
    EXPECT_EQ(ColumnNamed(copy, "B")->GetSortOrder(), QColSort::Ascending);
    EXPECT_EQ(ColumnNamed(copy, "E")->GetSortPosition(), 5);
}

TEST_F(MetaQueryRoundTrip, ASumColumnStaysASummaryOfItsColumn) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pS = AddColumn(m_query, SumOf(pA, "Total"));
    // A is the grouping column and also the one being summed, so the sum must remain a summary
    // although its operand is a level.
    m_query.GroupColumn(pA, 0, TRUE);
    ListMetaQuery& mq = Build();
    EXPECT_TRUE(mq.GetGroupingItem(IdOf(pS)).IsSummary());
    AtPowerQuery& copy = Write();
    AtQCol* pTotal = ColumnNamed(copy, "Total");
    // Stops the test here if the column is missing, as the next lines dereference the pointer.
    ASSERT_NE(pTotal, nullptr);
    EXPECT_TRUE(pTotal->IsAggregate());
    EXPECT_EQ(ReferencesOf(pTotal->GetExpression()).nColumnRefs, 0);
}

// ---------------------------------------------------------------- placeholders

TEST_F(MetaQueryRoundTrip, ABoundPlaceholderWritesItsBoundColumnAndItsReferences) {
    AtQCol* pX = AddColumn(m_query, ItemExpr("X"));
    auto* pTemplate = new AtQCol(0, "REGION", "Pick a region");
    // Position 0 puts the placeholder in front of X, so the checks can tell whether the bound
    // column takes over its place or is simply appended.
    m_query.AddColumn(pTemplate, 0, FALSE, FALSE);
    AtQCol* pCalc = AddColumn(m_query, PlusOf(pTemplate, pX, "Sum"));
    m_query.SetDetailFilter(PlusOf(pTemplate, pX, "F"), TRUE);
    ListMetaQuery& mq = Build();
    const Column placeHolder = mq.GetColumn(IdOf(pTemplate));
    // Both hold before the replacement: the column is a placeholder and a direct column, not a
    // calculation. The calculation over it is the separate column Sum.
    ASSERT_TRUE(ColumnInfoVisitor(placeHolder).IsPlaceHolder());
    ASSERT_TRUE(ColumnInfoVisitor(placeHolder).IsDirectColumn());
    const Column y = DataCol("Y");
    // The new column comes first and the placeholder second. This binds Y to the placeholder,
    // which keeps its id and can still be looked up by it after the write.
    ASSERT_TRUE(mq.ReplaceColumn(y, placeHolder));
    const LONG nCalc = IdOf(pCalc);

    AtPowerQuery& copy = Write();
    // The bound column's new query column takes the placeholder's place,
    // and the calculation over the placeholder (a calculated placeholder)
    // is written as its expansion over the bound column; both template
    // query columns leave the query but stay paired with their columns.
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"Y", "X", "Sum"}));
    AtQCol* pY = ColumnNamed(copy, "Y");
    AtQCol* pTemplateCopy = ColumnMap::Instance().GetItem(placeHolder.GetId());
    AtQCol* pCalcTemplate = ColumnMap::Instance().GetItem(nCalc);
    ASSERT_NE(pTemplateCopy, nullptr);
    ASSERT_NE(pCalcTemplate, nullptr);
    // The written column points back to the template column it stands for, and the expansion does
    // the same for the calculation, so the template is not lost when its column leaves the query.
    EXPECT_EQ(pY->GetTemplateColumn(), pTemplateCopy);
    EXPECT_EQ(DiscardedQueryColumns::Instance().GetColumns(), (std::vector<AtQCol*>{pTemplateCopy, pCalcTemplate}));
    EXPECT_EQ(pTemplateCopy->GetQuery(), nullptr);
    AtQCol* pExpansion = ColumnNamed(copy, "Sum");
    EXPECT_EQ(pExpansion->GetTemplateColumn(), pCalcTemplate);
    EXPECT_EQ(ReferencesOf(pExpansion->GetExpression()).queryColumns, (std::vector<AtQCol*>{pY, ColumnNamed(copy, "X")}));
    // The filter's first reference goes to the bound column's query column.
    EXPECT_EQ(ReferencesOf(copy.GetDetailFilter()).queryColumns, (std::vector<AtQCol*>{pY, ColumnNamed(copy, "X")}));

    // A second write of the same edit makes the bound column's and the
    // expansion's query columns afresh; the first write's ones leave, and
    // what the first write took out stays queued for deletion.
    EXPECT_EQ(AtQueryBuilder::Instance().BuildQuery(mq), &copy);
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"Y", "X", "Sum"}));
    const std::vector<AtQCol*> discarded = DiscardedQueryColumns::Instance().GetColumns();
    // Four columns: the two template columns from the first write, plus that write's Y and Sum,
    // which the second write replaced. From here on pY is no longer the copy's Y, but it stays
    // valid because the queue hasn't been emptied.
    EXPECT_EQ(discarded.size(), 4U);
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), pY), discarded.end());
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), pTemplateCopy), discarded.end());
}

TEST_F(MetaQueryRoundTrip, ANewPlaceholderOfATemplateGetsADescribedQueryColumn) {
    // Constructed with TRUE, the query has a fixed column list and its meta-query counts as a
    // template. Build reads m_query, so this test fills its own request.
    AtPowerQuery templ(TRUE);
    templ.AddColumn(new AtQCol(ItemExpr("A")), -1, FALSE, FALSE);
    MetaQueryBuildRequest request;
    request.pQuery = &templ;
    m_pMetaQuery.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    ListMetaQuery& mq = *m_pMetaQuery;
    ASSERT_TRUE(mq.IsTemplate());
    const Column p(CString("CITY"), CString("Which city?"), 0, FALSE, FALSE, TRUE);
    mq.InsertColumn(p, -1);
    AtPowerQuery& copy = Write();
    EXPECT_TRUE(copy.IsColumnListFixed());
    // Looked up by the placeholder's id, as the map pairs a new placeholder with the query column
    // made for it. The column is part of the copy and counts beside A, giving two columns.
    AtQCol* pDescribed = ColumnMap::Instance().GetItem(p.GetId());
    ASSERT_NE(pDescribed, nullptr);
    EXPECT_TRUE(pDescribed->IsDescribedColumn());
    EXPECT_EQ(pDescribed->GetQuery(), &copy);
    EXPECT_EQ(pDescribed->GetDatabaseName(), "CITY");
    EXPECT_EQ(pDescribed->GetAlias(), "Which city?");
    EXPECT_TRUE(pDescribed->IsIndirect());
    EXPECT_TRUE(pDescribed->IsMultiValued());
    EXPECT_TRUE(pDescribed->GetPlaceholderOption());
    EXPECT_EQ(copy.GetColumnCount(), 2);
}

TEST_F(MetaQueryRoundTrip, AnAutomaticSummaryFollowsTheInnermostLevelWithoutDetailColumns) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pS = AddColumn(m_query, SumOf(pB, "Total"));
    m_query.GroupColumn(pA, 0, TRUE);
    m_query.GroupColumn(pB, 0, TRUE);
    // Placed in the detail rows, the query associates the sum with the
    // innermost level by itself.
    pS->AddPlacement(0, nullptr);
    pS->SetLevelMode(QColGrouping::Detail, 0, TRUE);
    // Guards the setup: unless the query itself reports an automatic association, the checks below
    // would be testing a different case.
    ASSERT_EQ(pS->GetAssociationMode(), QColAssociation::Automatic);
    ListMetaQuery& mq = Build();
    EXPECT_TRUE(mq.GetGroupingItem(IdOf(pS)).IsStandardSummary());
    AtPowerQuery& copy = Write();
    AtQCol* pTotal = ColumnNamed(copy, "Total");
    EXPECT_EQ(pTotal->GetEffectiveLevelMode(), QColGrouping::Associated);
    // A and B are levels 1 and 2 and no detail column remains, so the automatic sum lands on level
    // 2, the innermost, as an explicit association.
    EXPECT_EQ(pTotal->GetLevel(), 2);
}

// A sum without a grouping list totals the whole report, also when every
// other column is grouped: it is no summary of the innermost level.
TEST_F(MetaQueryRoundTrip, AReportWideSummaryStaysReportWideWithoutDetailColumns) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pB = AddColumn(m_query, ItemExpr("B"));
    AtQCol* pS = AddColumn(m_query, SumOf(pB, "Total"));
    m_query.GroupColumn(pA, 0, TRUE);
    m_query.GroupColumn(pB, 0, TRUE);
    // Same columns as in the test before, but without the placement and level mode, so the sum is
    // at report level from the start.
    ASSERT_EQ(pS->GetAssociationMode(), QColAssociation::ReportLevel);
    ListMetaQuery& mq = Build();
    EXPECT_TRUE(mq.GetGroupingItem(IdOf(pS)).IsStandardSummary());
    // A report-wide summary has no grouping column whose id could name its level, so this reserved
    // id takes its place. The write turns it into level 0.
    EXPECT_EQ(mq.GetLevelOf(IdOf(pS)), ColumnIds::NamedLevel);
    AtPowerQuery& copy = Write();
    AtQCol* pTotal = ColumnNamed(copy, "Total");
    EXPECT_EQ(pTotal->GetLevel(), 0);
    EXPECT_NE(pTotal->GetEffectiveLevelMode(), QColGrouping::Grouped);
}

TEST_F(MetaQueryRoundTrip, AColumnAssociatedWithTheNamedLevelIsReportWide) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    AtQCol* pC = AddColumn(m_query, ItemExpr("C"));
    m_query.GroupColumn(pA, 0, TRUE);
    ListMetaQuery& mq = Build();
    // The reserved id is accepted where a grouping column's id would otherwise stand, and moves an
    // ordinary column from the detail rows to the whole report.
    ASSERT_TRUE(mq.AssociateColumn(IdOf(pC), ColumnIds::NamedLevel));
    AtPowerQuery& copy = Write();
    AtQCol* c = ColumnNamed(copy, "C");
    EXPECT_EQ(c->GetLevel(), 0);
    EXPECT_NE(c->GetEffectiveLevelMode(), QColGrouping::Grouped);
}

// ---------------------------------------------------------------- access settings

TEST_F(MetaQueryRoundTrip, TheRowLimitAndRunOptionsGoThroughTheAccessSettings) {
    AddColumn(m_query, ItemExpr("A"));
    m_query.SetRetrieveRowLimitOn(TRUE);
    m_query.SetRetrieveRowLimit(250);
    m_query.SetSampleRowCount(12);
    m_query.SetIncrementalRetrieval(0);
    ListMetaQuery& mq = Build();
    const AccessSettings& s = mq.GetAccessSettings();
    // The row limit travels in two parts: entry 2 holds the switch and the entry 5 value holds the
    // number, here 250. The sample count of 12 has its own value, and an incremental retrieval of
    // 0 shows as entry 0 switched off.
    EXPECT_TRUE(s.IsEnabled(2));
    EXPECT_EQ(s.m_nEntry5Value, 250);
    EXPECT_EQ(s.m_nEntry16Value, 12);
    EXPECT_FALSE(s.IsEnabled(0));
    EXPECT_TRUE(s.IsLocked(4) && s.IsLocked(5));

    AtPowerQuery& copy = Write();
    EXPECT_TRUE(copy.GetLimitRowsOption());
    EXPECT_EQ(copy.GetRetrieveRowLimit(), 250);
    EXPECT_EQ(copy.GetSampleRowCount(), 12);
    EXPECT_EQ(copy.GetIncrementalRetrieval(), 0);
}

TEST_F(MetaQueryRoundTrip, ARowLimitOfNoRowsCannotBeSwitchedOn) {
    AddColumn(m_query, ItemExpr("A"));
    m_query.SetRetrieveRowLimitOn(TRUE);
    m_query.SetRetrieveRowLimit(0);
    ListMetaQuery& mq = Build();
    // The query has the switch on but a limit of 0. Building turns the switch off and stores -1 in
    // place of the 0.
    EXPECT_FALSE(mq.GetAccessSettings().IsEnabled(2));
    EXPECT_EQ(mq.GetAccessSettings().m_nEntry5Value, -1);
}

TEST_F(MetaQueryRoundTrip, TheDataSourceChoiceIsTheQuerysProcessingWord) {
    AtPowerQuery templ(TRUE);
    templ.AddColumn(new AtQCol(ItemExpr("A")), -1, FALSE, FALSE);
    templ.SetProcessingLevel(1);
    MetaQueryBuildRequest request;
    request.pQuery = &templ;
    m_pMetaQuery.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    DataSourceSettings& d = m_pMetaQuery->GetDataSourceSettings();
    // The choice counts from 0 and the query's level from 1: kind 0 is level 1 and kind 1 is level
    // 2. Kind 2 is written as 0xFFFF, which the query reports as unrestricted.
    EXPECT_EQ(d.GetSelectedKind(), 0);
    EXPECT_FALSE(d.IsChoiceEnabled());  // a template's choice is fixed
    AtPowerQuery& copy = Write();
    EXPECT_EQ(copy.GetQueryProcessingLevel(), 1);
    // The reference d leads into the meta-query's own settings, so the next write picks the change
    // up. The choice is switched off for a template, but setting it directly still takes effect.
    d.SetSelectedKind(1);
    AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery);
    EXPECT_EQ(copy.GetQueryProcessingLevel(), 2);
    d.SetSelectedKind(2);
    AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery);
    EXPECT_EQ(copy.GetQueryProcessingLevel(), 0xFFFF);
    EXPECT_FALSE(copy.IsProcessingRestricted());
}

TEST_F(MetaQueryRoundTrip, KeptResultsWriteTheKindThatFitsTheColumnList) {
    // Each pass has its own query and meta-query and applies the edit straight to that query, so
    // the fixture's destructor has no working copy to delete.
    for (const BOOL bFixed : {FALSE, TRUE}) {
        SCOPED_TRACE(bFixed ? "fixed column list" : "free column list");
        AtPowerQuery query(bFixed);
        query.AddColumn(new AtQCol(ItemExpr("A")), -1, FALSE, FALSE);
        query.SetDataSourceFields(0, 0, FALSE);
        MetaQueryBuildRequest request;
        request.pQuery = &query;
        std::unique_ptr<MetaQuery> pMetaQuery(MetaQueryBuilder::Instance().BuildMetaQuery(request));
        EXPECT_EQ(pMetaQuery->GetAccessSettings().m_nDataSourceMode, 0);
        pMetaQuery->GetAccessSettings().m_nDataSourceMode = 3;
        AtQueryBuilder::Instance().ApplyMetaQuery(&query, *pMetaQuery, ColumnMap::Instance());
        // The same mode 3 is written as 4 for a fixed column list and as 2 for a free one; the
        // column list alone makes the difference between the passes.
        EXPECT_EQ(query.GetDataSourceSetting(), bFixed ? 4 : 2);
    }
}

TEST_F(MetaQueryRoundTrip, AnUnchangedDataSourceStaysAsTheQueryHadIt) {
    AddColumn(m_query, ItemExpr("A"));
    // With nothing edited between build and write, the switch must come back on: it shows as entry
    // 1 in the access settings and as the flag on the copy.
    m_query.SetDataSourceFields(0, 0, TRUE);  // the database, with the switch on
    ListMetaQuery& mq = Build();
    EXPECT_TRUE(mq.GetAccessSettings().IsEnabled(1));
    AtPowerQuery& copy = Write();
    EXPECT_EQ(copy.GetDataSourceSetting(), 3);
    EXPECT_TRUE(copy.GetDataSourceFlag());
}

// ---------------------------------------------------------------- builder life

TEST_F(MetaQueryRoundTrip, EveryBuildStartsWithAnEmptyColumnMap) {
    AtQCol* pA = AddColumn(m_query, ItemExpr("A"));
    Build();
    // Ids are not reused within a session: the second build gives the same column a new id and the
    // old one finds nothing. An id kept from before a rebuild is therefore stale.
    const LONG nFirst = IdOf(pA);
    Build();
    EXPECT_NE(IdOf(pA), nFirst);
    EXPECT_EQ(ColumnMap::Instance().GetItem(nFirst), nullptr);
    EXPECT_NE(MetaQueryBuilder::Instance().GetColumnMapOfBuilder(), nullptr);
}

}  // namespace
