// A query's prompts before a run: collecting them (the query's own copies of
// catalog prompts, tokens re-pointed, which pick lists take several values)
// and asking them (attached answers, the run-time dialog, and the errors of
// a run without a user).
#include <functional>

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtExprTokenFactory.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtPowerQuery.h"
#include "DataSetSubqueries.h"
#include "ExprTokenIds.h"
#include "PromptErrors.h"
#include "PromptOwnerDoubles.h"
#include "PromptQueryServices.h"
#include "PromptTestSupport.h"
#include "QueryPromptMap.h"
#include "QueryPromptRun.h"
#include "QueryReferenceScope.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

using namespace prompttest;

namespace {

// A pick list whose values are set in code.
AtPickListPrompt* Pick(const char* name, std::initializer_list<const char*> values) {
    // The display and use arrays are filled in step, so entry i of one belongs to entry i of the
    // other; here they are equal. The new prompt is not counted yet and has to go into a holder.
    auto* p = new AtFilePickListPrompt;
    p->SetName(name);
    p->SetDataType(3);
    CStringArray display, use;
    for (const char* v : values) {
        display.Add(v);
        use.Add(v);
    }
    p->SetPickValues(display, use);
    return p;
}

// "x <operator> prompt" over a prompt token of the holder.
AtExpr* Compare(int op, const AtPromptHolder& holder) {
    // The tokens are the number, the operator and the prompt, so the prompt sits at index 2, where
    // HeldPromptOf looks by default. The expression is returned unowned, for a query or a list to
    // take over.
    auto* e = new AtExpr(AtExpr::KindFilter);
    e->AddToken(new AtExprNumberConstant("2"));
    e->AddToken(CreateExprToken(op));
    e->AddToken(new AtExprPromptToken(holder));
    return e;
}

// "x IN ( prompt )".
AtExpr* InList(const AtPromptHolder& holder) {
    // The prompt is at index 3 here, after the opening parenthesis, so HeldPromptOf's default
    // index does not fit these expressions.
    auto* e = new AtExpr(AtExpr::KindFilter);
    e->AddToken(new AtExprStringConstant("x"));
    e->AddToken(CreateExprToken(TokId::In));
    e->AddToken(CreateExprToken(TokId::LeftParen));
    e->AddToken(new AtExprPromptToken(holder));
    e->AddToken(CreateExprToken(TokId::RightParen));
    return e;
}

// The cast is unchecked: index must name a prompt token.
AtPrompt* HeldPromptOf(AtExpr* expression, int index = 2) {
    return static_cast<AtExprPromptToken*>(expression->GetTokenList()[index])->GetHeldPrompt();
}

class QueryPromptRunTest : public PromptTest {
protected:
    // Tests run without a user unless they switch this on, so a prompt that would have to be asked
    // shows up as an error and not as a dialog.
    QueryPromptRunTest() { m_app.SetInteractive(FALSE); }

    // The order of these members matters. The scope takes the address of m_app, and m_query comes
    // last so that it is destroyed first, while the application context is still in force.
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    AtPowerQuery m_query;
};

// A name that begins with a backslash is a catalog path. Collecting gives the query a private copy
// of such a prompt and points the tokens at it, so that an answer does not leak into other users
// of the catalog prompt. The two filters share one catalog prompt and must share one copy, or the
// same question would be asked twice.
TEST_F(QueryPromptRunTest, ACatalogPromptUsedTwiceGetsOneCopyThatLaterCollectionsFindAgain) {
    AtPromptHolder catalogPrompt(TypeIn("\\Prompts\\Year", 2));
    AtExpr* detail = Compare(TokId::Equal, catalogPrompt);
    AtExpr* summary = Compare(TokId::GreaterThan, catalogPrompt);
    m_query.SetDetailFilter(detail, TRUE);
    m_query.SetSummaryFilter(summary, TRUE);

    AtPromptHolder::List collected;
    AtQueryPromptOwner owner(m_query);
    ASSERT_TRUE(owner.CollectPrompts(collected));
    ASSERT_EQ(collected.GetCount(), 1);
    AtPrompt* copy = collected.GetHead()->Get();
    EXPECT_NE(copy, catalogPrompt.Get());
    EXPECT_EQ(copy->GetName(), "\\Prompts\\Year");
    // The query holds the copy once, and both tokens point at it.
    ASSERT_EQ(PromptHoldersOf(m_query)->GetCount(), 1);
    EXPECT_EQ(PromptHoldersOf(m_query)->GetHead()->Get(), copy);
    EXPECT_EQ(HeldPromptOf(detail), copy);
    EXPECT_EQ(HeldPromptOf(summary), copy);
    // The answer belongs to the query, not to the catalog.
    copy->SetValueText("2021");
    EXPECT_FALSE(catalogPrompt->HasValue());

    // The tokens already hold the copy by now. The second collection has to recognise it and not
    // make a copy of the copy.
    AtPromptHolder::List again;
    ASSERT_TRUE(owner.CollectPrompts(again));
    EXPECT_EQ(again.GetHead()->Get(), copy);
    EXPECT_EQ(PromptHoldersOf(m_query)->GetCount(), 1);
    // SQL generation rebinds the catalog's own conditions to the copy.
    const IExprPromptHolderMap* map = GetQueryPromptServices().GetPromptMap(m_query);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->FindHolder(catalogPrompt.Get()), nullptr);
    EXPECT_EQ(map->FindHolder(catalogPrompt.Get())->GetPrompt(), copy);
}

// The query's earlier prompt has the same path in lower case, and paths match without regard to
// case. The fresh copy is made from the catalog prompt, but the answer 2020 is carried over, so
// the user does not lose it.
TEST_F(QueryPromptRunTest, ANewCopyTakesOverTheAnswerOfTheQuerysEarlierPromptOfThatName) {
    AtPromptHolder earlier(TypeIn("\\prompts\\year", 2));
    earlier->SetValueText("2020");
    PromptHoldersOf(m_query)->AddTail(earlier);
    AtPromptHolder catalogPrompt(TypeIn("\\Prompts\\Year", 2));
    m_query.SetDetailFilter(Compare(TokId::Equal, catalogPrompt), TRUE);

    AtPromptHolder::List collected;
    AtQueryPromptOwner owner(m_query);
    ASSERT_TRUE(owner.CollectPrompts(collected));
    AtPrompt* copy = collected.GetHead()->Get();
    EXPECT_NE(copy, earlier.Get());
    EXPECT_EQ(copy->GetValueText(), "2020");
    // The copy took the earlier holder's place.
    ASSERT_EQ(PromptHoldersOf(m_query)->GetCount(), 1);
    EXPECT_EQ(PromptHoldersOf(m_query)->GetHead()->Get(), copy);
}

// The filter's token holds a separate prompt, REGION, that is not in the query's list. Collecting
// finds the listed Region by name, ignoring case, and points the token at it; only the listed
// prompt is then asked.
TEST_F(QueryPromptRunTest, AReportPromptTokenFollowsTheQuerysPromptOfThatName) {
    AtPromptHolder listed(TypeIn("Region"));
    PromptHoldersOf(m_query)->AddTail(listed);
    AtPromptHolder stray(TypeIn("REGION"));
    AtExpr* filter = Compare(TokId::Equal, stray);
    m_query.SetDetailFilter(filter, TRUE);
    AtPromptHolder::List collected;
    AtQueryPromptOwner owner(m_query);
    ASSERT_TRUE(owner.CollectPrompts(collected));
    EXPECT_EQ(HeldPromptOf(filter), listed.Get());
    EXPECT_EQ(Names(collected), "Region;");
}

// Whether a pick list takes several values is worked out from its uses in the query's expressions.
// A place inside an IN list allows several, while an equality has room for one, so a single such
// use is enough to switch multi-select off.
TEST_F(QueryPromptRunTest, APickListTakesSeveralValuesOnlyWhereEveryUseAllowsThem) {
    AtPromptHolder regions(Pick("Regions", {"NE", "SW"}));
    m_query.SetDetailFilter(InList(regions), TRUE);
    // Nothing was collected explicitly before this call, and yet the prompt is multi-select after
    // it: the question itself brings the prompts up to date.
    EXPECT_TRUE(m_query.UsesMultiValuePrompt());
    EXPECT_TRUE(regions->IsMultiSelect());
    EXPECT_EQ(m_query.GetPromptState(), 2);

    // Used once more in an equality: one value only.
    m_query.SetSummaryFilter(Compare(TokId::Equal, regions), TRUE);
    // A changed filter needs a new collection before the flag and the state are looked at; the
    // state goes from 2 to 1.
    EXPECT_TRUE(m_query.CollectPrompts());
    EXPECT_FALSE(regions->IsMultiSelect());
    EXPECT_EQ(m_query.GetPromptState(), 1);
}

// A prompt marked as never asked is left out, and so is one linked to another prompt, since it
// takes its value from the leader. The follower stands before the leader in the filter, so the
// order of tokens makes no difference to this.
TEST_F(QueryPromptRunTest, NeverAskedAndFollowingPromptsAreNotCollected) {
    AtPromptHolder never(TypeIn("Never")), leader(TypeIn("Leader")), follower(TypeIn("Follower"));
    never->SetNeverAsked(TRUE);
    follower->SetLinkedPrompt(leader.Get());
    auto* filter = Compare(TokId::Equal, never);
    filter->AddToken(CreateExprToken(TokId::And));
    filter->AddToken(new AtExprPromptToken(follower));
    // The last two tokens stand side by side without an operator. Collecting looks only at the
    // prompt tokens, so the condition need not be complete.
    filter->AddToken(new AtExprPromptToken(leader));
    m_query.SetDetailFilter(filter, TRUE);
    AtPromptHolder::List collected;
    AtQueryPromptOwner owner(m_query);
    ASSERT_TRUE(owner.CollectPrompts(collected));
    EXPECT_EQ(Names(collected), "Leader;");
}

// Answers are matched by position: the detail filter is collected before the summary filter, so
// the first answer goes to Year and the second to Regions. The IN list makes Regions multi-select,
// and so "NE,MW" is split at the comma into two values.
TEST_F(QueryPromptRunTest, AnswersGivenInCodeAnswerThePromptsInTheOrderTheyAreCollected) {
    AtPromptHolder year(TypeIn("Year", 2)), regions(Pick("Regions", {"NE", "SW", "MW"}));
    m_query.SetDetailFilter(Compare(TokId::Equal, year), TRUE);
    m_query.SetSummaryFilter(InList(regions), TRUE);

    ASSERT_TRUE(AnswerQueryPrompts(m_query, {"2021", "NE,MW"}));
    EXPECT_EQ(year->GetValueText(), "2021");
    EXPECT_EQ(JoinedValues(regions->AsPickList()->GetSelectedValues()), "NE|MW");
    // Nothing stays attached.
    EXPECT_EQ(m_query.GetPromptAnswers(), nullptr);

    // A type-in prompt keeps its whole answer, never the first piece of it
    // (the run's answer check then refuses what is not a number); a missing
    // answer leaves a prompt as it was.
    ASSERT_TRUE(AnswerQueryPrompts(m_query, {"2019,2020"}));
    EXPECT_EQ(year->GetValueText(), "2019,2020");
    EXPECT_EQ(JoinedValues(regions->AsPickList()->GetSelectedValues()), "NE|MW");
}

TEST_F(QueryPromptRunTest, WithoutAUserAQueryThatMustAskRaisesTheAnswerError) {
    AtPromptHolder year(TypeIn("Year", 2));
    m_query.SetDetailFilter(Compare(TokId::Equal, year), TRUE);
    // A try block is used in place of EXPECT_THROW because the code inside the error is checked
    // too. FAIL catches the case where the call returns normally.
    try {
        m_query.AskPrompts(FALSE, FALSE, nullptr);
        FAIL() << "no error raised";
    } catch (const PromptAnswerError& e) {
        EXPECT_EQ(e.GetCode(), PromptAnswerError::kCannotAsk);
    }
    // Asking only for what is missing asks nothing once the prompt has a
    // value.
    year->SetValueText("2021");
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
}

// An unbound catalog reference is reported differently from a prompt that cannot be asked:
// AskPrompts returns FALSE and puts error 102 into the query's own list, without throwing.
TEST_F(QueryPromptRunTest, ACatalogPromptThatCannotBeFoundStopsTheRun) {
    auto* filter = new AtExpr(AtExpr::KindFilter);
    filter->AddToken(new AtExprNumberConstant("2"));
    filter->AddToken(CreateExprToken(TokId::Equal));
    filter->AddToken(new AtExprTokenCatalogPromptRef);
    m_query.SetDetailFilter(filter, TRUE);
    EXPECT_FALSE(m_query.AskPrompts(FALSE, FALSE, nullptr));
    ASSERT_EQ(m_query.GetOwnErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(m_query.GetOwnErrorList().GetHead())->GetCodeValue(), 102);
    // Without any prompt the run goes on.
    m_query.SetDetailFilter(nullptr, TRUE);
    EXPECT_TRUE(m_query.AskPrompts(FALSE, FALSE, nullptr));
}

// The application has no user here, so a prompt that needed asking would raise PromptAnswerError
// as in the tests above. A TRUE result therefore shows that neither prompt was put forward,
// although neither has a value.
TEST_F(QueryPromptRunTest, PromptsThatADrillFilterOrAnotherQueryAnswersAreNotAsked) {
    AtPromptHolder drilled(TypeIn("Drilled", 2));
    drilled->SetAnsweredByFilter(TRUE);
    AtPromptHolder parameter(new AtParameterPrompt);
    parameter->SetName("Parameter");
    auto* filter = Compare(TokId::Equal, drilled);
    filter->AddToken(CreateExprToken(TokId::And));
    filter->AddToken(new AtExprPromptToken(parameter));
    m_query.SetDetailFilter(filter, TRUE);
    EXPECT_TRUE(m_query.AskPrompts(FALSE, FALSE, nullptr));
}

TEST_F(QueryPromptRunTest, AUserAnswersInTheRunTimeDialogUnlessAnswersAreAttached) {
    // With a user present AskPrompts opens the run-time dialog, which TestDialogs replaces by a
    // callback.
    m_app.SetInteractive(TRUE);
    TestDialogs dialogs;
    AtPromptHolder year(TypeIn("Year", 2));
    m_query.SetDetailFilter(Compare(TokId::Equal, year), TRUE);

    // The list handed to the dialog holds the query's own prompts, so setting a value on its first
    // entry answers year directly.
    dialogs.m_runPrompts = [&](const AtPromptHolder::List& prompts) {
        EXPECT_EQ(Names(prompts), "Year;");
        prompts.GetHead()->Get()->SetValueText("2022");
        return IDOK;
    };
    EXPECT_TRUE(m_query.AskPrompts(FALSE, FALSE, nullptr));
    EXPECT_EQ(year->GetValueText(), "2022");
    EXPECT_EQ(dialogs.m_opened, 1);

    // Cancelling (IDCANCEL) and a dialog that returns -1 both stop the run with FALSE. Each still
    // counts as opened, which brings the count from 1 to 3.
    dialogs.m_runPrompts = [](const AtPromptHolder::List&) { return IDCANCEL; };
    EXPECT_FALSE(m_query.AskPrompts(FALSE, FALSE, nullptr));
    dialogs.m_runPrompts = [](const AtPromptHolder::List&) { return -1; };
    EXPECT_FALSE(m_query.AskPrompts(FALSE, FALSE, nullptr));

    // Answers attached to the query need no dialog.
    ASSERT_TRUE(AnswerQueryPrompts(m_query, {"2023"}));
    EXPECT_EQ(year->GetValueText(), "2023");
    EXPECT_EQ(dialogs.m_opened, 3);

    // Asking only for what is missing opens nothing once the query ran.
    year->ClearValue();
    // year has no value at this point, yet nothing is asked: for a query that ran, an empty answer
    // alone is no reason to open the dialog. The next test shows the exception, a prompt defined
    // after the run.
    m_query.SetExecuted(TRUE);
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
    EXPECT_EQ(dialogs.m_opened, 3);
}

// A query that ran gets a condition with a prompt defined for it (its text
// kind, whose default is empty): the next run asks it, with the answered
// prompt beside it; once answered, neither is asked again on the runs after.
TEST_F(QueryPromptRunTest, APromptNewInAQueryThatRanIsAskedAtItsNextRunAndNotAgainOnceAnswered) {
    m_app.SetInteractive(TRUE);
    TestDialogs dialogs;
    AtPromptHolder year(TypeIn("Year", 2));
    year->SetValueText("2021");
    m_query.SetDetailFilter(Compare(TokId::Equal, year), TRUE);
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
    m_query.SetExecuted(TRUE);
    EXPECT_EQ(dialogs.m_opened, 0);

    AtQueryPromptOwner owner(m_query);
    PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
    // Plays the user's part in the definition dialog: it fills in the definition and confirms.
    // NewPrompt below calls it and adds the resulting prompt to the manager's list.
    dialogs.m_definition = [](PromptManager&, PromptDefinition& d, BOOL) {
        d.name = "Region";
        d.dataType = 3;
        d.SetDefaultValue();
        return IDOK;
    };
    ASSERT_TRUE(manager.NewPrompt());
    // The new prompt is the last in the list. This holder shares it, so the checks below see the
    // answer given in the dialog.
    AtPromptHolder region(*manager.GetPromptHolders().GetTail());
    ASSERT_EQ(region->GetName(), "Region");
    EXPECT_FALSE(region->HasValue());
    auto* filter = Compare(TokId::Equal, year);
    filter->AddToken(CreateExprToken(TokId::And));
    filter->AddToken(new AtExprStringConstant("Pacific"));
    filter->AddToken(CreateExprToken(TokId::Equal));
    filter->AddToken(new AtExprPromptToken(region));
    m_query.SetDetailFilter(filter, TRUE);

    // Filled by the callback and compared after the call, which shows exactly what the dialog was
    // offered.
    CString asked;
    dialogs.m_runPrompts = [&](const AtPromptHolder::List& prompts) {
        asked = Names(prompts);
        for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
            AtPrompt* prompt = prompts.GetNext(pos)->Get();
            // Only Region is answered. Year is shown as well but left alone, so its value 2021 has
            // to survive the dialog.
            if (prompt->GetName() == "Region") prompt->SetValueText("Pacific");
        }
        return IDOK;
    };
    // Counted only now because the definition dialog may have raised the number too; the test
    // needs just the difference made by AskPrompts.
    const int nBefore = dialogs.m_opened;
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
    EXPECT_EQ(dialogs.m_opened, nBefore + 1);
    EXPECT_EQ(asked, "Year;Region;");
    EXPECT_EQ(region->GetValueText(), "Pacific");
    EXPECT_EQ(year->GetValueText(), "2021");

    // The runs that follow (the query ran, or runs again) ask nothing.
    m_query.SetExecuted(TRUE);
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
    // Invalidating the results makes the query run again but must not count as losing the answers.
    m_query.Invalidate(TRUE);
    EXPECT_TRUE(m_query.AskPrompts(TRUE, FALSE, nullptr));
    EXPECT_EQ(dialogs.m_opened, nBefore + 1);
}

// The value 7 reaches the follower through its link, although the leader is used in no expression
// of the query. A prompt that has its own value needs no link, which is why the last try succeeds
// once Lone is 1.
TEST_F(QueryPromptRunTest, AQueryRunWithoutAskingTakesTheValuesOfLinkedPrompts) {
    AtPromptHolder leader(TypeIn("Leader", 2)), follower(TypeIn("Follower", 2)), lone(TypeIn("Lone", 2));
    follower->SetLinkedPrompt(leader.Get());
    leader->SetValueText("7");
    auto* filter = Compare(TokId::Equal, follower);
    m_query.SetDetailFilter(filter, TRUE);
    EXPECT_TRUE(GetQueryPromptRun().AnswerPromptsFromLinks(m_query));
    EXPECT_EQ(follower->GetValueText(), "7");

    // A prompt with neither a value nor a link fails.
    m_query.SetSummaryFilter(Compare(TokId::Equal, lone), TRUE);
    EXPECT_FALSE(GetQueryPromptRun().AnswerPromptsFromLinks(m_query));
    lone->SetValueText("1");
    EXPECT_TRUE(GetQueryPromptRun().AnswerPromptsFromLinks(m_query));

    // The source table's name goes onto every prompt its report asks.
    CObList expressions;
    ASSERT_TRUE(m_query.CollectPromptExpressions(expressions, TRUE));
    GetQueryPromptRun().MarkPromptsWithSource(expressions, "Orders saved");
    EXPECT_EQ(follower->GetSourceTableName(), "Orders saved");
    EXPECT_EQ(lone->GetSourceTableName(), "Orders saved");
    // The leader supplies a value but is in none of the collected expressions, so it gets no
    // source name.
    EXPECT_TRUE(leader->GetSourceTableName().IsEmpty());
}

// A prompt in an added filter is linked to a prompt already in the list only when name and data
// type both agree. Year with type 2 links; Region fails because its type is 2 and not 3. The exact
// comparison of names differs from collecting prompts, which ignores case.
TEST_F(QueryPromptRunTest, AddedFiltersFollowTheListsPromptOfTheSameNameAndType) {
    AtPromptHolder year(TypeIn("Year", 2)), region(TypeIn("Region", 3));
    AtPromptHolder sameYear(TypeIn("Year", 2)), otherType(TypeIn("Region", 2)), otherCase(TypeIn("year", 2));
    AtPromptHolder linkedBefore(TypeIn("Lone", 2));
    linkedBefore->SetLinkedPrompt(year.Get());
    CObList list, added;
    list.AddTail(Compare(TokId::Equal, year));
    list.AddTail(Compare(TokId::Equal, region));
    for (const AtPromptHolder* holder : {&sameYear, &otherType, &otherCase, &linkedBefore})
        added.AddTail(Compare(TokId::Equal, *holder));
    m_query.MergeFilterExpressions(list, added);
    // The two expressions of the list are joined by the four added ones.
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(sameYear->GetLinkedPrompt(), year.Get());
    EXPECT_EQ(otherType->GetLinkedPrompt(), nullptr);
    EXPECT_EQ(otherCase->GetLinkedPrompt(), nullptr);  // names compare exactly
    // Lone has no partner in the list, and its old link to year is cleared: merging sets links
    // afresh and does not keep earlier ones.
    EXPECT_EQ(linkedBefore->GetLinkedPrompt(), nullptr);
    // After the merge list refers to all six expressions, including those from added, so they are
    // deleted through list alone. Deleting them through added as well would free four of them
    // twice. GetNext moves pos on before the entry is deleted.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
}

TEST(DataSetSubqueryTest, ASnapshotsLocalTableIsPointedAtTheDataSetsFile) {
    struct Case {
        const char* sql;
        const char* want;
    };
    // The replacement path contains double quotes, which are doubled inside the quoted name:
    // /new/b "x".rep becomes "/new/b ""x"".rep". The second row has a doubled quote in the old
    // name, which must not be taken for its end, and a line break before FROM. The last row checks
    // that the column fromage is not mistaken for the keyword. Rows whose two texts are equal must
    // come back unchanged.
    const Case cases[] = {
        {"SELECT c1 FROM QSS.\"/old/a.rep\" T1", "SELECT c1 FROM QSS.\"/new/b \"\"x\"\".rep\" T1"},
        {"SELECT c1\r\nFROM   QSS.\"/o\"\"ld\" T1", "SELECT c1\r\nFROM   QSS.\"/new/b \"\"x\"\".rep\" T1"},
        {"SELECT c1 FROM T1", "SELECT c1 FROM T1"},                                  // no local table
        {"FROM QSS.\"/old\"", "FROM QSS.\"/old\""},                                  // at the very start
        {"SELECT c1 FROM QSS.\"/unclosed", "SELECT c1 FROM QSS.\"/unclosed"},          // no closing quote
        {"SELECT fromage FROM QSS.\"/o\" T", "SELECT fromage FROM QSS.\"/new/b \"\"x\"\".rep\" T"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointSnapshotTableAt(c.sql, "/new/b \"x\".rep"), c.want) << c.sql;
}

// The chain lists the reports being built at the moment. The data set asks for /r/a.rep, the first
// entry and not the latest, so the whole chain has to be searched. Building it again would never
// end; instead no subquery is made and error 107 shows the path through the reports.
TEST_F(QueryPromptRunTest, ADataSetWhoseReportIsBeingBuiltAlreadyIsRefusedWithTheChain) {
    // Makes m_query the query that receives the error.
    ReportReferenceScope scope(&m_query);
    GetReportNameChain().AddTail("/r/a.rep");
    GetReportNameChain().AddTail("/r/b.rep");
    AtExprDataSetToken token;
    token.SetFileName("/r/a.rep");
    token.SetColumnName("City");
    token.SetColumnPosition(1);
    EXPECT_EQ(token.BuildSubquery(CStringArray()), nullptr);
    ASSERT_EQ(m_query.GetOwnErrorList().GetCount(), 1);
    const auto* error = static_cast<QueryExeError*>(m_query.GetOwnErrorList().GetHead());
    EXPECT_EQ(error->GetCodeValue(), 107);
    EXPECT_NE(std::string(error->MessageText()).find("/r/a.rep -> /r/b.rep"), std::string::npos)
        << error->MessageText();
    // The list does not delete its errors, so the test removes them itself.
    DeleteErrorsOfClass(m_query.GetOwnErrorList(), nullptr);
}

TEST(QueryPromptMapTest, APairIsForgottenWhenEitherPromptIsDestroyed) {
    QueryPromptMap map;
    // The map is declared before the holders, so it is destroyed after them and still exists
    // whenever one of their prompts goes.
    AtPromptHolder a(TypeIn("\\A")), copyA(TypeIn("\\A")), b(TypeIn("\\B")), copyB(TypeIn("\\B"));
    map.Add(a.Get(), copyA.Get());
    map.Add(b.Get(), copyB.Get());
    // A copy is entered under itself as well as under its catalog prompt, so looking up a prompt
    // that is already a copy returns it unchanged.
    EXPECT_EQ(map.FindCopy(copyA.Get()), copyA.Get());
    // This holder has the only reference, so clearing it destroys the prompt. The pair is dropped,
    // but the copy's entry for itself stays valid.
    a.Assign(static_cast<AtPrompt*>(nullptr));  // the catalog prompt goes
    EXPECT_EQ(map.FindCopy(copyA.Get()), copyA.Get());
    copyB.Assign(static_cast<AtPrompt*>(nullptr));  // a copy goes: its pair and its own entry are forgotten
    EXPECT_EQ(map.FindCopy(b.Get()), nullptr);
    // Losing the copy also detaches the map from the catalog prompt, which is still alive;
    // otherwise b would keep a link to a map that no longer knows it.
    EXPECT_FALSE(b->IsAttached(&map));
    EXPECT_TRUE(copyA->IsAttached(&map));
    // Emptying the map must detach it from the prompts that remain, as they may live longer than
    // the map.
    map.RemoveAll();
    EXPECT_FALSE(copyA->IsAttached(&map));
}

}  // namespace
