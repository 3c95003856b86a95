// Answering prompts: automation's pending answers, answer lists, batched
// answers and the parameter prompts of linked queries.
#include "AtDataSetPrompt.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptErrors.h"
#include "PromptOwnerDoubles.h"
#include "PromptTestSupport.h"
#include "ZelPreferences.h"

#include <string>
#include <vector>

using namespace prompttest;

namespace {

// The caller must hand the raw pointer on, either to a query through AddPrompt or to an
// AtPromptHolder. The default type 3 takes free text, so letters such as "A" can serve as answers.
AtPrompt* TypeIn(const char* name, int dataType = 3) {
    auto* p = new AtTypeInPrompt;
    p->SetName(name);
    p->SetDataType(dataType);
    return p;
}

// Makes one report the active one from the start, so answers put into it with Pending are those a
// PromptManager finds when it syncs a query.
class PromptAnswersTest : public PromptTest {
protected:
    PromptAnswersTest() : m_report(m_services.AddReport("/r/active.zmr")) { m_services.m_active = &m_report; }

    // The query lists the prompts in this order and uses them in its filter.
    void UsePrompts(TestQuery& query, std::initializer_list<AtPrompt*> prompts) {
        // The list decides the order in which answers are handed out, and the filter decides which
        // prompts are in use; here both hold the same objects in the same order.
        for (AtPrompt* p : prompts) query.AddPrompt(p);
        query.m_detail = query.Own(ExprOf("filter", prompts));
    }
    void Pending(const char* text) {
        // A pipe separates one answer from the next. Text and flag belong together: the flag stays
        // set only while some of the text is still unused.
        m_report.m_pending = text;
        m_report.m_answersPending = TRUE;
    }

    // Must stay declared before m_report: members are initialised in declaration order, and
    // m_report is bound to what m_services.AddReport returns.
    TestServices m_services;
    TestReport& m_report;
};

// The answers form one stream shared by the report's queries, so the order of the syncs matters.
// The first query takes "A" and "B" and leaves "C" in the report with the flag still set; the
// second takes "C" and the flag is cleared.
TEST_F(PromptAnswersTest, PendingAnswersAreConsumedQueryByQuery) {
    TestQuery first, second;
    AtPrompt* p1 = TypeIn("P1");
    AtPrompt* p2 = TypeIn("P2");
    AtPrompt* p3 = TypeIn("P3");
    UsePrompts(first, {p1, p2});
    UsePrompts(second, {p3});
    Pending("A|B|C");
    PromptManager one(&first);
    EXPECT_EQ(one.SyncWithQuery(), 1);
    EXPECT_EQ(p1->GetValueText(), "A");
    EXPECT_EQ(p2->GetValueText(), "B");
    EXPECT_EQ(m_report.m_pending, "C");
    EXPECT_TRUE(m_report.m_answersPending);
    PromptManager two(&second);
    EXPECT_EQ(two.SyncWithQuery(), 1);
    EXPECT_EQ(p3->GetValueText(), "C");
    EXPECT_FALSE(m_report.m_answersPending);
}

TEST_F(PromptAnswersTest, TooFewAnswersLeaveTheRestAndReportIt) {
    TestQuery query;
    AtPrompt* p1 = TypeIn("P1");
    AtPrompt* p2 = TypeIn("P2");
    UsePrompts(query, {p1, p2});
    Pending("A");
    PromptManager manager(&query);
    EXPECT_EQ(manager.SyncWithQuery(), 0);  // P2 needed an answer and got none
    EXPECT_EQ(p1->GetValueText(), "A");
    EXPECT_FALSE(p2->HasValue());
    // The flag goes down although P2 went unanswered, because the text is used up.
    EXPECT_FALSE(m_report.m_answersPending);
}

TEST_F(PromptAnswersTest, AnsweredPromptsNeedNothingAndNoAnswersFail) {
    TestQuery query;
    AtPrompt* p = TypeIn("P");
    UsePrompts(query, {p});
    p->SetValueText("had");
    PromptManager manager(&query);
    // Nothing is pending, yet the sync succeeds because the only prompt already has a value. The
    // second call on the same manager fails after ClearValue, so each sync goes by the prompts'
    // present state.
    EXPECT_EQ(manager.SyncWithQuery(), 1);
    p->ClearValue();
    EXPECT_EQ(manager.SyncWithQuery(), 0);  // nothing pending
}

TEST_F(PromptAnswersTest, UsedPromptsTakeTheirPlaceByNameWithoutCase) {
    TestQuery query;
    AtPrompt* listedFirst = TypeIn("Year");
    AtPrompt* listedSecond = TypeIn("Region");
    query.AddPrompt(listedFirst);
    query.AddPrompt(listedSecond);
    // These are separate objects from the listed prompts and match them only by name. They appear
    // in the filter in the opposite order, so "2021" reaches the year only if the list's order is
    // followed, not the filter's.
    AtPromptHolder usedRegion(TypeIn("REGION")), usedYear(TypeIn("year"));
    query.m_detail = query.Own(ExprOf("f", {usedRegion.Get(), usedYear.Get()}));
    Pending("2021|North");
    PromptManager manager(&query);
    EXPECT_EQ(manager.SyncWithQuery(), 1);
    EXPECT_EQ(usedYear->GetValueText(), "2021");
    EXPECT_EQ(usedRegion->GetValueText(), "North");
}

// One listed place, "Region", is claimed by two used prompts. First a takes it, then b displaces
// a, which moves to the tail ahead of c. The order becomes b, a, c, and "x|y|z" is handed out that
// way.
TEST_F(PromptAnswersTest, APromptDisplacedFromItsPlaceKeepsItsAnswerInTheTail) {
    TestQuery query;
    query.AddPrompt(TypeIn("Region"));
    AtPromptHolder a(TypeIn("region")), b(TypeIn("REGION")), c(TypeIn("Other"));
    query.m_detail = query.Own(ExprOf("f", {a.Get(), b.Get(), c.Get()}));
    Pending("x|y|z");
    PromptManager manager(&query);
    EXPECT_EQ(manager.SyncWithQuery(), 1);
    EXPECT_EQ(b->GetValueText(), "x");  // the later one takes the place
    EXPECT_EQ(a->GetValueText(), "y");  // the earlier one joins the tail, not dropped
    EXPECT_EQ(c->GetValueText(), "z");
}

// A prompt that takes several values takes each piece between unescaped
// commas; any other takes its whole answer, commas and all (a number under
// a comma locale, a name with a comma), an escaped comma read as before.
TEST_F(PromptAnswersTest, SeveralValuesSplitAtCommasAndOneValueKeepsTheWholeAnswer) {
    // The escape character comes from the preferences, so this case holds whichever character is
    // set there.
    const CString escaped = CString("a") + PrefGetEscapeCharacter() + ",b,c";
    const struct {
        CString answer;
        BOOL bMultiValue;
        std::vector<CString> want;
    } cases[] = {
        {"x,y", TRUE, {"x", "y"}},
        {escaped, TRUE, {"a,b", "c"}},
        {"x,y", FALSE, {"x,y"}},
        {"Smith, John", FALSE, {"Smith, John"}},
        {escaped, FALSE, {"a,b,c"}},
        {"", FALSE, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.bMultiValue ? " (several)" : " (one)"));
        CStringArray values;
        // The escape character itself is dropped in both modes. With several values only the
        // unescaped comma splits, giving "a,b" and "c"; with one value no comma does, giving
        // "a,b,c". An empty answer still yields one empty piece, not an empty list.
        PromptManager::SplitValueList(values, c.answer, c.bMultiValue);
        EXPECT_EQ(std::vector<CString>(values.GetData(), values.GetData() + values.GetSize()), c.want);
    }
    TestQuery query;
    AtPrompt* p = TypeIn("P");
    UsePrompts(query, {p});
    PromptManager manager(&query);
    CStringList answers;
    answers.AddTail("29999,5");
    POSITION pos = answers.GetHeadPosition();
    // The same rule seen through ApplyAnswerList: the prompt is not multi-select, so the comma
    // stays in its value. The position is advanced past each answer used and ends as null once the
    // list is exhausted.
    manager.ApplyAnswerList(query.m_prompts, answers, pos);
    EXPECT_EQ(p->GetValueText(), "29999,5");
    EXPECT_EQ(pos, nullptr);
}

// A pick list whose source gives two pairs.
class PairPickList : public AtPickListPrompt {
public:
    // Stands in for a real source. The pairs are added between BeginLoading and FinishLoading, and
    // SetValuesLoaded then marks the list as present.
    BOOL LoadPickValues(CStringList*, POSITION*) override {
        ++m_loads;
        BeginLoading();
        // The text shown and the value used differ, as in "South" and "S"; the mapping of answers
        // depends on this.
        SetUseValuesApart(TRUE);
        AddLoadedPair("North", "N");
        AddLoadedPair("South", "S");
        // Without sorting the pairs keep the order in which they were added, so South has index 1.
        SetSortValues(FALSE);
        FinishLoading(TRUE);
        SetValuesLoaded(TRUE);
        return TRUE;
    }
    int m_loads = 0;
};

TEST_F(PromptAnswersTest, PickListAnswersMapDisplayTextsToUseValues) {
    auto* pick = new PairPickList;
    pick->SetName("Lines");
    pick->SetMultiSelect(TRUE);
    TestQuery query;
    UsePrompts(query, {pick});
    CStringList answers;
    answers.AddTail("South,West");
    POSITION pos = answers.GetHeadPosition();
    PromptManager manager(&query);
    manager.ApplyAnswerList(query.m_prompts, answers, pos);
    // The test never loads the list itself: ApplyAnswerList does so, and once is enough for both
    // pieces of the answer.
    EXPECT_EQ(pick->m_loads, 1);
    ASSERT_EQ(pick->GetSelectedValues().GetSize(), 2);
    EXPECT_EQ(pick->GetSelectedValue(0), "S");
    EXPECT_EQ(pick->GetSelectedValue(1), "West");  // not a display value: kept
    // Only pieces found in the list get an index, so this array can be shorter than the selected
    // values and must not be read in parallel with them.
    ASSERT_EQ(pick->GetSelectedIndexes().GetSize(), 1);
    EXPECT_EQ(pick->GetSelectedIndexes()[0], 1u);
    EXPECT_EQ(query.m_scopes, 0);  // the reference scope was left again
}

TEST_F(PromptAnswersTest, BatchedAnswersMatchByNameTypeAndForm) {
    TestQuery query;
    AtPrompt* single = TypeIn("S", 2);
    auto* multi = new AtFilePickListPrompt;
    multi->SetName("M");
    multi->SetMultiSelect(TRUE);
    multi->SetDataType(3);
    UsePrompts(query, {single, multi});
    single->SetValueText("5");
    CStringArray v;
    v.Add("a");
    v.Add("b");
    multi->SetSelectedValues(v);
    PromptManager manager(&query);
    BatchedPromptValues batch;
    // Entries are keyed by prompt name. The list form follows multi-select, so S is stored as a
    // single value and M as a list.
    manager.CaptureBatchedValues(batch);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_FALSE(batch["S"].listForm);
    EXPECT_TRUE(batch["M"].listForm);
    EXPECT_TRUE(manager.BatchedValuesMatch(batch));
    // Both prompts are emptied first, so the values checked below can only come from the batch.
    single->ClearValue();
    multi->ClearValue();
    manager.ApplyBatchedValues(batch);
    EXPECT_EQ(single->GetValueText(), "5");
    EXPECT_EQ(multi->GetSelectedValues().GetSize(), 2);
    // One differing type is enough to spoil the match, and so is a missing entry, even though M
    // still fits.
    batch["S"].dataType = 3;
    EXPECT_FALSE(manager.BatchedValuesMatch(batch));
    batch.erase("S");
    EXPECT_FALSE(manager.BatchedValuesMatch(batch));
}

TEST_F(PromptAnswersTest, TokenWithoutAPromptStopsPendingAnswers) {
    TestQuery query;
    auto* expr = new AtExpr(AtExpr::KindFilter);
    expr->AddToken(new AtExprPromptToken);
    query.m_detail = query.Own(expr);
    Pending("A");
    PromptManager manager(&query);
    try {
        manager.SyncWithQuery();
        // Reached only if the sync returns normally; FAIL then records the failure and leaves the
        // test.
        FAIL() << "no error";
    } catch (PromptAnswerError& e) {
        EXPECT_EQ(e.GetCode(), PromptAnswerError::kTokenWithoutPrompt);
    }
}

// A column of a master query whose values are given by the test.
class TestColumn : public IPromptQueryColumn {
public:
    int GetDataType() const override { return 2; }
    // The row is ignored: changing the two fields between calls plays the part of moving to
    // another row.
    BOOL IsNull(const IPromptRow&) const override { return m_null; }
    CString FormatSqlValue(const IPromptRow&) const override { return m_value; }
    CString m_value;
    BOOL m_null = FALSE;
};

TEST_F(PromptAnswersTest, MasterRowsAnswerTheParameterPromptsOfLinkedQueries) {
    TestQuery master, detail, unrelated;
    TestColumn column;
    const ObjectID id(1, CTime(50), 9);
    // The key must equal the last part of the id above, as that is how the parameter prompt's
    // column is found in the master.
    master.m_columnsById[9] = &column;
    auto* parameter = new AtParameterPrompt;
    parameter->SetColumnID(id);
    detail.AddPrompt(parameter);
    detail.m_parameterVariables = 1;
    PromptManager manager(&master);
    // The master itself and the query without parameter prompts are offered too, but only detail
    // counts as linked.
    EXPECT_TRUE(manager.FindLinkedQueries({&master, &detail, &unrelated}));
    ASSERT_EQ(manager.GetLinkedQueries().size(), 1u);
    IPromptRow row;
    column.m_value = "42";
    // Besides the value, the prompt takes over the column's data type, and the detail query is
    // invalidated and prepared again.
    manager.PropagateParameterValues(row);
    EXPECT_EQ(parameter->GetValueText(), "42");
    EXPECT_EQ(parameter->GetDataType(), 2);
    EXPECT_EQ(detail.m_invalidations, 1);
    EXPECT_TRUE(detail.m_prepared);
    manager.PropagateParameterValues(row);  // the same value: untouched
    EXPECT_EQ(detail.m_invalidations, 1);
    column.m_null = TRUE;
    column.m_value = "7";
    // A null column leaves the earlier answer standing, whatever text the column would format: "7"
    // is not taken.
    manager.PropagateParameterValues(row);
    EXPECT_EQ(parameter->GetValueText(), "42");
}

TEST_F(PromptAnswersTest, WhatIsLeftToAsk) {
    TestQuery query;
    AtPrompt* p = TypeIn("P");
    UsePrompts(query, {p});
    PromptManager manager(&query);
    EXPECT_TRUE(manager.HasPromptsToAsk());
    AtPrompt* linked = query.m_prompts.GetHead()->Get();
    AtPromptHolder source(TypeIn("Source"));
    linked->SetLinkedPrompt(source.Get());  // follows another prompt: not asked
    EXPECT_FALSE(manager.HasPromptsToAsk());
    // The link has to go before the listing, or the prompt would not count as one to be asked.
    linked->SetLinkedPrompt(nullptr);
    AtPromptHolder::List shown;
    manager.ListAnswerablePrompts(shown);
    EXPECT_EQ(shown.GetCount(), 1);
}

}  // namespace
