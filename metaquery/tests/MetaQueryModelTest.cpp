// The meta-query model: the list operations, the filter set and its
// column-reference expansion, change counts, prompt remapping, and what the
// column and grouping trees of the query pages show.
#include "AtExprPromptToken.h"
#include "AtTypeInPrompt.h"
#include "ColumnKinds.h"
#include "DisplayVisitors.h"
#include "ListMetaQuery.h"
#include "MetaQueryOwners.h"
#include "MetaQueryTestSupport.h"
#include "QueryNameMap.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <map>

using namespace mqtest;

namespace {

// Drives a ListMetaQuery through its column list, filters, prompts and grouping, then checks what
// the display visitors put into the column and grouping trees. Most tests insert columns through
// the fixture's Add and read the list back as ids through OrderOf. The filter tests keep pointers
// to expressions that the model edits in place. The tree tests pass a visitor over a column or the
// grouping model and inspect the calls recorded by a fake tree, so no window is needed.
std::vector<LONG> OrderOf(const MetaQuery& mq) {
    std::vector<LONG> ids;
    mq.GetColumnIds(ids);
    return ids;
}

// The prompt comes back as a raw pointer that nothing holds yet; the caller has to put it in a
// holder to keep it alive.
AtPrompt* NewPrompt(const char* name) {
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName(name);
    pPrompt->SetDataType(3);
    return pPrompt;
}

class MetaQueryModel : public MetaQueryTest {
protected:
    // Position -1 appends, so columns stand in the order of the Add calls. The column is returned
    // so that a test can declare and insert it in one step.
    Column Add(const Column& column) {
        m_mq.InsertColumn(column, -1);
        return column;
    }
    ListMetaQuery m_mq;
};

}  // namespace

TEST_F(MetaQueryModel, ANewListMetaQueryIsEmptyAndUnchanged) {
    EXPECT_EQ(m_mq.GetChangeCount(), 0);
    EXPECT_TRUE(OrderOf(m_mq).empty());
    // Filter kinds run from 0 to 3; the next test uses 4 and 7 as values outside that range.
    for (int nKind = 0; nKind < 4; ++nKind) {
        EXPECT_EQ(m_mq.GetFilterSet().GetFilter(nKind), nullptr);
        EXPECT_FALSE(m_mq.GetFilterSet().IsDisabled(nKind));
    }
    EXPECT_FALSE(m_mq.IsModified());
    EXPECT_TRUE(m_mq.IsAllowed(3) && m_mq.IsAllowedAt(3) && m_mq.IsAllowedPair(3, 4));
}

TEST_F(MetaQueryModel, TheFilterSetCountsOnlyRealChanges) {
    QueryFilterSet& filters = m_mq.GetFilterSet();
    AtExpr* pFilter = ItemExpr("Region", kText);
    filters.SetFilter(4, pFilter);
    EXPECT_EQ(filters.GetFilter(4), nullptr);
    EXPECT_EQ(filters.GetChangeCount(), 0);
    // The set refused kind 4 and did not take the expression over, so the test still has to
    // release its own reference.
    pFilter->Release();
    // Both calls set the value that is already there, so neither may count as a change.
    filters.SetDisabled(1, FALSE);
    filters.SetOptionValue(0);
    EXPECT_EQ(filters.GetChangeCount(), 0);
    filters.SetDisabled(1, TRUE);
    EXPECT_EQ(filters.GetChangeCount(), 1);
    // The model's count takes in the filter set's, so a filter edit alone is enough to make the
    // query count as changed.
    EXPECT_EQ(m_mq.GetChangeCount(), 1);
    filters.SetDisabled(7, TRUE);
    EXPECT_FALSE(filters.IsDisabled(7));
}

TEST_F(MetaQueryModel, MovingAColumnPutsItNextToTheTarget) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B")), c = Add(DataCol("C")), d = Add(DataCol("D"));
    m_mq.MoveColumn(c.GetId(), b.GetId());  // the target before: in front of it
    EXPECT_EQ(OrderOf(m_mq), (std::vector<LONG>{a.GetId(), c.GetId(), b.GetId(), d.GetId()}));
    m_mq.MoveColumn(a.GetId(), b.GetId());  // the target after: behind it
    EXPECT_EQ(OrderOf(m_mq), (std::vector<LONG>{c.GetId(), b.GetId(), a.GetId(), d.GetId()}));
    // A target of -1 moves the column to the end, matching what -1 means on insertion.
    m_mq.MoveColumn(c.GetId(), -1);
    EXPECT_EQ(OrderOf(m_mq), (std::vector<LONG>{b.GetId(), a.GetId(), d.GetId(), c.GetId()}));
    m_mq.MoveColumn(b.GetId(), 99);  // no such column: nothing moves
    EXPECT_EQ(OrderOf(m_mq).front(), b.GetId());
}

TEST_F(MetaQueryModel, DeletingAColumnLeavesItsDefinitionInTheFiltersAndCalculations) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B"));
    const Column sum = Add(Column(Calc("Sum", {ColTok(a), Tok(TokId::Plus), ColTok(b)}), "", FALSE));
    // filter 0: Sum > 3 and A > 1
    m_mq.GetFilterSet().SetFilter(0, Calc("F", {ColTok(sum), Tok(TokId::GreaterThan), Tok(TokId::NumberConst),
                                                 Tok(TokId::And), ColTok(a), Tok(TokId::GreaterThan),
                                                 Tok(TokId::NumberConst)},
                                          AtExpr::KindFilter));
    // The reference to Sum is replaced by its definition in parentheses, ( A + B ). The filter had
    // 7 tokens; one goes and five come in, which gives 11.
    m_mq.DeleteColumn(sum.GetId());
    const AtExpr* pFilter = m_mq.GetFilterSet().GetFilter(0);
    ASSERT_NE(pFilter, nullptr);
    // Must be an ASSERT, because token 4 is read just below.
    ASSERT_GE(pFilter->GetTokenCount(), 5);
    EXPECT_EQ(pFilter->GetTokens()[0]->GetId(), TokId::LeftParen);
    EXPECT_EQ(pFilter->GetTokens()[4]->GetId(), TokId::RightParen);
    EXPECT_EQ(pFilter->GetTokenCount(), 11);
    // A now stands in the filter twice, inside the expanded Sum and in the second condition. Each
    // is one token replaced by one token, so the count stays at 11.
    m_mq.DeleteColumn(a.GetId());
    // A single-token definition goes in without parentheses, and no
    // reference to the deleted column is left.
    EXPECT_EQ(pFilter->GetTokenCount(), 11);
    ColumnList refs;
    CollectColumnReferences(pFilter, refs);
    EXPECT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0], b);
    // Token 1, right after the opening parenthesis, now refers to the data item A itself and no
    // longer to the deleted column.
    EXPECT_EQ(pFilter->GetTokens()[1]->GetReferencedValue()->GetName(), "A");
    EXPECT_EQ(OrderOf(m_mq), (std::vector<LONG>{b.GetId()}));
    EXPECT_FALSE(m_mq.HasColumn(a.GetId()));
}

TEST_F(MetaQueryModel, RemappingPromptsReportsWhetherATokenChanged) {
    AtPrompt* pOld = NewPrompt("Region");
    AtPrompt* pNew = NewPrompt("Region");
    // The holders keep both prompts alive while the filter exchanges one for the other.
    AtPromptHolder keepOld(pOld), keepNew(pNew);
    auto* pFilter = new AtExpr(AtExpr::KindFilter);
    pFilter->AddToken(new AtExprPromptToken(pOld));
    m_mq.GetFilterSet().SetFilter(1, pFilter);
    PromptExchange empty;
    // The result reads the opposite way from a success flag: 1 means no token was replaced, 0
    // means at least one was.
    EXPECT_EQ(m_mq.RemapPrompts(empty), 1);
    PromptExchange exchange;
    exchange.SetAt(pOld, pNew);
    EXPECT_EQ(m_mq.RemapPrompts(exchange), 0);
    // The cast brings both sides to the same interface type, since the token returns the prompt as
    // an IExprPrompt.
    EXPECT_EQ(pFilter->GetTokens()[0]->GetPrompt(), static_cast<IExprPrompt*>(pNew));
    MetaQueryPromptOwner owner(m_mq);
    EXPECT_EQ(owner.GetFilter(1), pFilter);
    EXPECT_EQ(owner.GetPromptMetaQueryKind(), IPromptMetaQuery::ListMetaQuery);
}

TEST_F(MetaQueryModel, DroppingABoundColumnUnbindsItAndItsExpansionsGo) {
    const Column holder = Add(Column("Measure", "Pick a measure", 0, TRUE, FALSE, FALSE));
    const Column amount = DataCol("Amount");
    // The new column comes first and the target second. With a place holder as target the column
    // is bound to it, whereas a plain target gets a new neighbour, as the next test shows.
    ASSERT_TRUE(m_mq.ReplaceColumn(amount, holder));
    const Column calc = Add(Column(Calc("Twice Measure", {ColTok(holder), Tok(TokId::Plus), ColTok(holder)}), "", FALSE));
    auto* pCalc = static_cast<CalcPlaceHolder*>(calc.GetBody());
    pCalc->Expand();
    // The place holder occurs twice in the calculation but has one bound column, so a single
    // expansion results.
    ASSERT_EQ(pCalc->GetExpansions().size(), 1u);
    // Amount was never inserted into the list; it is found through the place holder it is bound
    // to, by a probe that carries only the id.
    EXPECT_EQ(m_mq.FindColumn(Column(amount.GetId())), amount);
    // FALSE does not mean that nothing happened: the binding is undone, and the expansions built
    // from it are discarded.
    EXPECT_FALSE(m_mq.DropColumn(amount));
    EXPECT_FALSE(holder.IsBound());
    EXPECT_TRUE(pCalc->GetExpansions().empty());
    EXPECT_TRUE(m_mq.HaveColumnsChanged());
}

TEST_F(MetaQueryModel, ReplacingAPlainColumnInsertsTheNewOneInItsPlaceAndMarksIt) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B"));
    const Column c = DataCol("C");
    m_mq.ReplaceColumn(c, a);
    // The old column is not removed: C goes in directly before A, and A stays.
    EXPECT_EQ(OrderOf(m_mq), (std::vector<LONG>{c.GetId(), a.GetId(), b.GetId()}));
    EXPECT_TRUE(m_mq.IsMarked(c.GetId()));
}

TEST_F(MetaQueryModel, NormalizingSummariesKeepsTheGroupingLevels) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B"));
    Add(Column(AggregateOf(TokId::Sum, b, "Total"), "", FALSE));
    m_mq.SetGroupingEnabled(TRUE);
    m_mq.GroupColumn(a.GetId());
    m_mq.NormalizeSummaries();
    EXPECT_TRUE(m_mq.IsGroupingLevel(a.GetId()));
    EXPECT_EQ(m_mq.GetSortKind(a.GetId()), 1);
}

TEST_F(MetaQueryModel, TheQueryNameMapFindsByExactName) {
    // The pointer is a made-up address that is only compared, never dereferenced.
    QueryNameMap single(reinterpret_cast<AtQuery*>(0x10));
    EXPECT_EQ(single.Find(""), reinterpret_cast<AtQuery*>(0x10));
    EXPECT_FALSE(single.HasName("Sales"));
    QueryNameMap empty;
    CStringList names;
    empty.GetNames(names);
    EXPECT_EQ(names.GetCount(), 0);
    QueryNameMap copy = single;
    EXPECT_TRUE(copy.Add("Other", nullptr));
    // A name can be added once; the second attempt is refused, and a null query does not make the
    // name count as free.
    EXPECT_FALSE(copy.Add("Other", nullptr));
    EXPECT_FALSE(single.HasName("Other"));
}

// ---------------------------------------------------------------- the trees

namespace {

// Keeps just those arguments of an insertion that the tests look at. The parent is an address for
// comparison only.
struct TreeEntry {
    CString text;
    int nImage;
    const void* pParent;
    BOOL bBold;
    int nState;
    BOOL bCurrent;
};

class FakeColumnTree : public IColumnTree {
public:
    // When nothing is saved the state is left untouched and FALSE is returned, which is how the
    // visitor recognises a column as new.
    BOOL FindSavedState(const ColumnImpl* pObject, int& rnState) const override {
        const auto it = saved.find(pObject);
        if (it == saved.end()) return FALSE;
        rnState = it->second;
        return TRUE;
    }
    void* InsertItem(ColumnImpl*, const CString& text, ColumnImpl* pParent, int nImage, int, BOOL, int nState, BOOL,
                     DWORD, BOOL bBold, BOOL bCurrent) override {
        entries.push_back({text, nImage, pParent, bBold, nState, bCurrent});
        return &entries.back();
    }
    void EnsureVisible(void* hItem) override { visible.push_back(hItem); }

    std::map<const ColumnImpl*, int> saved;
    std::vector<TreeEntry> entries;
    std::vector<void*> visible;
};

class FakeGroupingTree : public IGroupingTree {
public:
    void* AddObject(ZelGroupingItem*, const CString& text, ZelGroupingItem*, int nImage, int, BOOL, int, BOOL, DWORD,
                    BOOL, BOOL) override {
        // Only the text and image come from the call; the remaining fields are fixed fillers and
        // say nothing about what the visitor passed.
        entries.push_back({text, nImage, nullptr, FALSE, 1, FALSE});
        return &entries.back();
    }
    std::vector<TreeEntry> entries;
};

}  // namespace

TEST_F(MetaQueryModel, PlaceHoldersShowTheirPromptTextOutsideATemplate) {
    const Column region = Add(Column("Region", "Pick a region", 3, TRUE, TRUE, FALSE));
    FakeColumnTree tree;
    DisplayVisitor display(tree, m_mq);
    region.Accept(display);
    // The same visitor is used before and after the switch, so it must read the template flag on
    // each visit and not keep it from construction.
    m_mq.SetTemplate(TRUE);
    region.Accept(display);
    ASSERT_EQ(tree.entries.size(), 2u);
    EXPECT_EQ(tree.entries[0].text, "Pick a region");
    EXPECT_EQ(tree.entries[1].text, "Region");
    EXPECT_EQ(tree.entries[0].nImage, 10);
    EXPECT_TRUE(tree.entries[0].bBold);  // direct and not bound
}

TEST_F(MetaQueryModel, ABoundPlaceHolderShowsPlainWithItsColumnAsChild) {
    const Column region = Add(Column("Region", "Pick a region", 0, TRUE, TRUE, FALSE));
    region.Bind(DataCol("Area"));
    FakeColumnTree tree;
    DisplayVisitor display(tree, m_mq);
    region.Accept(display);
    // One visit makes two entries: the place holder first, then its bound column with the place
    // holder's body as parent.
    ASSERT_EQ(tree.entries.size(), 2u);
    EXPECT_FALSE(tree.entries[0].bBold);
    EXPECT_EQ(tree.entries[1].pParent, region.GetBody());
    EXPECT_EQ(tree.entries[1].text, "Area");
}

TEST_F(MetaQueryModel, ANewDataColumnIsExpandedMadeCurrentAndScrolledTo) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B"));
    FakeColumnTree tree;
    // A saved state marks B as already known to the tree, so B gets state 1 back while A, with
    // none, is treated as new.
    tree.saved[b.GetBody()] = 1;
    m_mq.MarkColumn(b.GetId());
    DisplayVisitor display(tree, m_mq);
    a.Accept(display);
    b.Accept(display);
    EXPECT_EQ(tree.entries[0].nState, 2);
    EXPECT_TRUE(tree.entries[0].bCurrent);
    EXPECT_EQ(tree.entries[0].nImage, 6);
    EXPECT_EQ(tree.entries[1].nState, 1);
    EXPECT_FALSE(tree.entries[1].bCurrent);
    // Marking changes the image from 6 to 19 but does not make B current or scroll to it.
    EXPECT_EQ(tree.entries[1].nImage, 19);
    EXPECT_EQ(tree.visible.size(), 1u);
}

TEST_F(MetaQueryModel, TheGroupingTreeFollowsTheLevelOrder) {
    const Column a = Add(DataCol("A")), b = Add(DataCol("B")), c = Add(DataCol("C"));
    const Column total = Add(Column(AggregateOf(TokId::Sum, c, "Total"), "", FALSE));
    m_mq.GroupColumn(a.GetId());
    m_mq.AssociateColumn(b.GetId(), a.GetId());
    FakeGroupingTree tree;
    GroupingDisplayVisitor display(tree, m_mq);
    m_mq.GetGroupingModel().Accept(display);
    CString atA;
    // The expected suffix is built from the same string resource, so the check does not depend on
    // its wording.
    AfxFormatString1(atA, IDS_METAQUERY_AT_LEVEL, "A");
    // The reserved levels add no entries of their own; the four are level A, the two items under
    // it, and C from the detail level.
    ASSERT_EQ(tree.entries.size(), 4u);
    EXPECT_EQ(tree.entries[0].text, "A");
    EXPECT_EQ(tree.entries[0].nImage, 1);
    // The total precedes B because it moved to A during grouping, before B was associated.
    EXPECT_EQ(tree.entries[1].text, "Total " + atA);  // the automatic summary went to the new level
    EXPECT_EQ(tree.entries[1].nImage, 3);
    EXPECT_EQ(tree.entries[2].text, "B");
    EXPECT_EQ(tree.entries[2].nImage, 2);
    EXPECT_EQ(tree.entries[3].text, "C");
    EXPECT_EQ(tree.entries[3].nImage, 0);
    (void)total;
}
