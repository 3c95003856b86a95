// The prompt tokens and the data-set token: their texts, equality, SQL
// nodes, stored forms and the forms stored expressions read back as; a
// data set whose report is gone.
#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtExprTokenFactory.h"
#include "AtParameterPrompt.h"
#include "AtPickListPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "ExprStrings.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "PromptTestSupport.h"
#include "ZelAppContext.h"

using namespace prompttest;

namespace {

// Adds nothing to PromptTest, so each test starts with the prompt layer installed and a generation
// run of its own whose markers are off.
class PromptTokenTest : public PromptTest {};

// Returns a bare pointer that no holder counts yet. The callers hand it straight to a token or an
// AtPromptHolder, which keeps it alive from then on.
template <class T>
T* MakePrompt(const char* name, int dataType) {
    auto* p = new T;
    p->SetName(name);
    p->SetDataType(dataType);
    return p;
}

// The static int only supplies a non-null address to pass as the context; the tests vary whether
// there is a context, not what it holds.
CString TextOf(const AtExprToken& token, BOOL withContext) {
    CString text;
    static const int context = 1;
    token.GetText(text, withContext ? &context : nullptr);
    return text;
}

// With a context a token writes its answer by data type: type 2 gives a bare 5, type 3 gives "abc"
// in double quotes. Without a context, or with one but no answer yet, it falls back to the name
// between question marks. A parameter prompt shows its name with no question marks. The
// surrounding blanks belong to the text, so the comparisons are exact.
TEST_F(PromptTokenTest, TextsShowTheAnswerWithAContextAndTheNameWithout) {
    AtExprPromptToken number(MakePrompt<AtTypeInPrompt>("Qty", 2));
    number.GetHeldPrompt()->SetValueText("5");
    EXPECT_EQ(TextOf(number, TRUE), " 5 ");
    EXPECT_EQ(TextOf(number, FALSE), " ?Qty? ");
    AtExprPromptToken text(MakePrompt<AtTypeInPrompt>("Region", 3));
    EXPECT_EQ(TextOf(text, TRUE), " ?Region? ");  // no answer yet
    text.GetHeldPrompt()->SetValueText("abc");
    EXPECT_EQ(TextOf(text, TRUE), " \"abc\" ");
    AtExprPromptToken parameter(MakePrompt<AtParameterPrompt>("Region", 3));
    EXPECT_EQ(TextOf(parameter, FALSE), " Region ");

    // pick stays usable after the token is made because the token holds this same prompt, so
    // values set later through the pointer show up in the token's text.
    auto* pick = MakePrompt<AtReportPickListPrompt>("Lines", 3);
    AtExprPromptToken multi(pick);
    pick->SetMultiSelect(TRUE);
    CStringArray values;
    values.Add("a");
    values.Add("b");
    pick->SetSelectedValues(values);
    EXPECT_EQ(TextOf(multi, TRUE), " \"a\" , \"b\"  ");

    // The display and definition texts ignore the answer "abc" set above and carry no surrounding
    // blanks.
    CString display, definition;
    text.GetDisplayText(display);
    text.GetDefinitionText(definition);
    EXPECT_EQ(display, "?Region?");
    EXPECT_EQ(definition, "?Region?");
    // display still holds "?Region?" here, so the empty result shows that a token without a prompt
    // overwrites the caller's string instead of leaving it alone.
    AtExprPromptToken empty;
    empty.GetDisplayText(display);
    EXPECT_EQ(display, "");
    EXPECT_EQ(empty.GetDataType(), 0);
}

// The token's text comes from string resource 33112 and not from the prompt's name "S". The
// display text and the definition text are built from two different definitions of the prompt, in
// square brackets and in braces, so a change to one does not carry over to the other.
TEST_F(PromptTokenTest, DataSetPromptTokenShowsItsDefinition) {
    auto* set = new AtDataSetPrompt;
    set->SetName("S");
    set->SetReportPath("/r/a.zmr");
    set->SetColumnName("Id");
    set->SetColumnNumber(1);
    AtExprPromptToken token(set);
    EXPECT_TRUE(token.IsDataSetPromptToken());
    CString name, display, definition;
    LoadExprString(33112, name);
    EXPECT_EQ(TextOf(token, FALSE), " " + name + " ");
    token.GetDisplayText(display);
    EXPECT_EQ(display, "[" + set->GetDefinitionTextV1() + "]");
    token.GetDefinitionText(definition);
    EXPECT_EQ(definition, "{DataSet " + set->GetDefinitionText() + "}");
}

// a and b hold different prompt objects, so equality rests on their contents and not on the
// pointer. Changing only the message is enough to break it. Two catalog references with nothing
// set are equal, but a prompt token never equals a reference here, since the kinds of token
// differ.
TEST_F(PromptTokenTest, EqualityComparesNameMessageAndType) {
    AtExprPromptToken a(MakePrompt<AtTypeInPrompt>("R", 3)), b(MakePrompt<AtTypeInPrompt>("R", 3));
    EXPECT_TRUE(a.IsEqual(b));
    b.GetHeldPrompt()->SetMessage("other");
    EXPECT_FALSE(a.IsEqual(b));
    AtExprTokenCatalogPromptRef r1, r2;
    EXPECT_TRUE(r1.IsEqual(r2));
    EXPECT_FALSE(a.IsEqual(r1));
}

// Marker numbers come from the generation run and not from the token: the first node built in the
// run takes 1 and the next takes 2, whichever token asks.
TEST_F(PromptTokenTest, TwoTokensOfAStatementGiveTwoMarkers) {
    AtExprPromptToken a(MakePrompt<AtTypeInPrompt>("A", 2)), b(MakePrompt<AtTypeInPrompt>("B", 4));
    MarkersOn();
    CObArray none;
    EXPECT_EQ(SqlOf(a.BuildRequestNode(none, 0)), ":P1");
    EXPECT_EQ(SqlOf(b.BuildRequestNode(none, 0)), ":P2");
    // The marker mode was set on the old run, so the new one has markers off and the nodes below
    // write the answer itself. For data type 4 the answer 2021-05-06 becomes a timestamp at
    // midnight, or a plain DATE once the date literal is switched on.
    NewRun();
    b.GetHeldPrompt()->SetValueText("2021-05-06");
    b.SetDateLiteral(FALSE);
    EXPECT_EQ(SqlOf(b.BuildRequestNode(none, 0)), "TIMESTAMP '2021-05-06 00:00:00.000'");
    b.SetDateLiteral(TRUE);
    EXPECT_EQ(SqlOf(b.BuildRequestNode(none, 0)), "DATE '2021-05-06'");
    AtExprPromptToken empty;
    EXPECT_EQ(SqlOf(empty.BuildRequestNode(none, 0)), "<null>");
}

// Both tokens are made from one holder and so share one prompt. An MFC archive writes an object
// once and refers back to it afterwards, which is why the two loaded tokens must again point at a
// single prompt; two separate copies could end up with different answers.
TEST_F(PromptTokenTest, StoredExpressionKeepsTheSharedPrompt) {
    AtExpr expr(AtExpr::KindFilter);
    AtPromptHolder holder(MakePrompt<AtTypeInPrompt>("R", 3));
    expr.AddToken(new AtExprPromptToken(holder));
    expr.AddToken(new AtExprPromptToken(holder));
    Owned<AtExpr> copy(CopyInMode(&expr, ZEL_ARCHIVE_FILE));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetTokenCount(), 2);
    AtPrompt* first = static_cast<AtExprPromptToken*>(copy->GetTokenList()[0])->GetHeldPrompt();
    AtPrompt* second = static_cast<AtExprPromptToken*>(copy->GetTokenList()[1])->GetHeldPrompt();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetName(), "R");
    // The two tokens account for both counts, so loading leaves no reference behind that would
    // keep the prompt alive after the expression is released.
    EXPECT_EQ(first->GetRefCount(), 2u);
}

// The expression stores an AtExprDataSetToken but reads back a prompt token holding an
// AtDataSetPrompt. The file name becomes the report path, column position 2 becomes column number
// 2, and the data type is carried over.
TEST_F(PromptTokenTest, StoredDataSetTokenReadsBackAsADataSetPrompt) {
    AtExpr expr(AtExpr::KindFilter);
    auto* stored = new AtExprDataSetToken(0);
    stored->SetFileName("/r/a.zmr");
    stored->SetColumnName("Id");
    stored->SetColumnPosition(2);
    stored->SetDataType(2);
    expr.AddToken(stored);
    Owned<AtExpr> copy(CopyInMode(&expr, ZEL_ARCHIVE_FILE));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetTokenCount(), 1);
    AtExprToken* token = copy->GetTokenList()[0];
    // The static_cast below is right only for a token of this id, the id of a prompt token.
    EXPECT_EQ(token->GetId(), 41);
    auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, static_cast<AtExprPromptToken*>(token)->GetHeldPrompt());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetReportPath(), "/r/a.zmr");
    EXPECT_EQ(set->GetColumnNumber(), 2);
    EXPECT_EQ(set->GetDataType(), 2);
}

// One set of bytes is read twice and only the build of the loading report differs. The name is
// \Sales\Year, with a leading backslash. At build 15969 the token comes back as a catalog
// reference (148); at 15970 it stays a prompt token (41), so the change lies exactly between the
// two.
TEST_F(PromptTokenTest, OldReportsTurnBackslashPromptsIntoCatalogReferences) {
    AtExpr expr(AtExpr::KindFilter);
    AtPromptHolder holder(MakePrompt<AtTypeInPrompt>("\\Sales\\Year", 2));
    expr.AddToken(new AtExprPromptToken(holder));
    const Bytes bytes = StoreInMode(&expr, ZEL_ARCHIVE_FILE);
    Owned<AtExpr> old(LoadInMode<AtExpr>(bytes, ZEL_ARCHIVE_FILE, 15969));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->GetTokenList()[0]->GetId(), 148);
    Owned<AtExpr> current(LoadInMode<AtExpr>(bytes, ZEL_ARCHIVE_FILE, 15970));
    EXPECT_EQ(current->GetTokenList()[0]->GetId(), 41);
}

TEST_F(PromptTokenTest, CatalogReferenceStoredFormsByBuild) {
    AtExprTokenCatalogPromptRef ref;
    // Stored by hand: id (time, serial), path, local name.
    const Bytes payload = Cat({DWord(100), DWord(7), Str("\\F\\P"), Str("Local")});
    // What is read after the id depends on the build, and not in rising order. From the same
    // payload 15896 takes neither string, 15925 takes path and local name, 15930 the path alone,
    // and 15972 both again. A single "this build or later" test could not reproduce these rows.
    struct Case {
        WORD build;
        const char* path;
        const char* local;
    } cases[] = {{15896, "", ""}, {15930, "\\F\\P", ""}, {15925, "\\F\\P", "Local"}, {15972, "\\F\\P", "Local"}};
    for (const Case& c : cases) {
        AtExprTokenCatalogPromptRef read;
        // The report and its scope live for one pass of the loop, so each read sees only the build
        // of its own case.
        zeltest::TestReport report(c.build);
        zeltest::ReportBeingRead loading(&report);
        zeltest::LoadBytes(payload, [&](MFCArchive& ar) { read.SerializeValue(ar); });
        // The serial is 7 in each case: the id is read whatever the build, and strings the build
        // does not know are left unread without an error.
        EXPECT_EQ(read.GetCatalogId().GetSerial(), 7u) << c.build;
        EXPECT_EQ(read.GetCatalogPath(), c.path) << c.build;
        EXPECT_EQ(read.GetLocalPromptName(), c.local) << c.build;
    }
    // Builds 15897 and 15898 hold only the local name after the id.
    AtExprTokenCatalogPromptRef old;
    zeltest::TestReport report(15898);
    zeltest::ReportBeingRead loading(&report);
    zeltest::LoadBytes(Cat({DWord(1), DWord(2), Str("Only")}), [&](MFCArchive& ar) { old.SerializeValue(ar); });
    EXPECT_EQ(old.GetLocalPromptName(), "Only");
    EXPECT_EQ(old.GetCatalogPath(), "");
}

// A reference that was never bound must fail softly: it still has a display text, which ends in an
// empty name, and it builds no SQL node.
TEST_F(PromptTokenTest, UnboundCatalogReferenceShowsWhatIsMissing) {
    AtExprTokenCatalogPromptRef ref;
    CString display;
    ref.GetDisplayText(display);
    EXPECT_EQ(display, "[Missing catalog prompt ]");
    CObArray none;
    EXPECT_EQ(SqlOf(ref.BuildRequestNode(none, 0)), "<null>");
    // The error list may be null; the check then only reports its result.
    EXPECT_FALSE(ref.CheckCatalogReference(nullptr, TRUE));
    CObList errors;
    EXPECT_FALSE(ref.CheckCatalogReference(&errors, FALSE));
    EXPECT_FALSE(ref.CheckCatalogReference(&errors, FALSE));
    ASSERT_EQ(errors.GetCount(), 1);  // once, however often it is checked
    EXPECT_EQ(static_cast<QueryExeError*>(errors.GetHead())->GetCode(), 102);
    // A CObList does not delete the objects it points at, so the error has to be removed
    // explicitly. A null class takes out errors of whatever class.
    DeleteErrorsOfClass(errors, nullptr);
    // Releasing is allowed although no prompt was ever bound.
    ref.ReleasePrompt(TRUE);
    EXPECT_FALSE(ref.HasLocalPromptName());
}

// The constructor argument gives the result types, where 0 means the default set of 252 and 16 is
// kept as it is. CopyDefinition carries over file, column and position, which is what equality
// looks at. The stored form is exactly the two strings followed by two 16-bit words, position 3
// and then data type 4; the result types are not written.
TEST_F(PromptTokenTest, DataSetTokenTextsEqualityAndStoredForm) {
    AtExprDataSetToken a(0), b(16);
    EXPECT_EQ(a.GetResultTypes(), 252);
    EXPECT_EQ(b.GetResultTypes(), 16);
    a.SetFileName("f");
    a.SetColumnName("c");
    a.SetColumnPosition(3);
    EXPECT_EQ(TextOf(a, TRUE), " [f, c] ");
    b.CopyDefinition(a);
    b.SetDataType(4);
    EXPECT_TRUE(a.IsEqual(b));  // the type is not compared
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { b.SerializeValue(ar); });
    EXPECT_EQ(bytes, Cat({Str("f"), Str("c"), Word(3), Word(4)}));
    // Undefined data sets build nothing.
    AtExprDataSetToken undefined(0);
    EXPECT_EQ(SqlOf(undefined.BuildSubquery(CStringArray())), "<null>");
}

// A sub-query builder that counts its builds.
class CountingBuilder : public IDataSetSubqueryBuilder {
public:
    // The count goes up before the failure check, so refused builds are counted as well. On
    // failure the output texts are left untouched.
    BOOL BuildSubquery(AtExprDataSetToken& token, const CStringArray& values, DataSetSubqueryTexts& out) override {
        ++m_builds;
        if (m_fail) return FALSE;
        out.sqlText = "SELECT " + token.GetColumnName() + " FROM t";
        out.secondText = values.IsEmpty() ? CString() : values[0];
        return TRUE;
    }
    int m_builds = 0;
    BOOL m_fail = FALSE;
};

// The subquery text belongs to the data set prompt and is reused until ClearValue. Two nodes cost
// one build; after the reset both failing tries reach the builder, which makes three. The node
// adds the parentheses around the builder's text.
TEST_F(PromptTokenTest, DataSetSubqueryIsBuiltOnceUntilTheCacheIsCleared) {
    CountingBuilder builder;
    // The builder is a local registered globally, so the previous one must be put back before the
    // test returns. The checks here are EXPECTs for that reason: an ASSERT would leave early with
    // the pointer still set.
    IDataSetSubqueryBuilder* previous = SetDataSetSubqueryBuilder(&builder);
    AtPromptHolder holder(new AtDataSetPrompt);
    auto* set = static_cast<AtDataSetPrompt*>(holder.Get());
    set->SetReportPath("f");
    set->SetColumnName("c");
    set->SetColumnNumber(1);
    AtExprPromptToken token(holder);
    CObArray none;
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "(SELECT c FROM t)");
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "(SELECT c FROM t)");
    EXPECT_EQ(builder.m_builds, 1);
    set->ClearValue();  // resetting the answer opens the report again
    builder.m_fail = TRUE;
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "<null>");
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "<null>");  // a failure is not kept
    EXPECT_EQ(builder.m_builds, 3);
    SetDataSetSubqueryBuilder(previous);
}

// No builder is replaced here, so the layer's own one looks for the report. Unlike the plain
// failure in the test before, a missing report is remembered: the node becomes "()" and error 502
// is raised once. ClearValue drops the memory, so the next node raises the error again.
TEST_F(PromptTokenTest, MissingDataSetReportIsErrorFiveHundredTwoAndKeptAsAnEmptySubquery) {
    ZelAppContext app;
    app.SetInteractive(FALSE);
    ZelAppScope appScope(&app);
    AtPowerQuery query;
    // The error lands in the list of the outermost query. The pointer is set back to null at the
    // end because query is a local and would otherwise be left dangling.
    SetOutermostQuery(&query);
    AtPromptHolder holder(new AtDataSetPrompt);
    auto* set = static_cast<AtDataSetPrompt*>(holder.Get());
    set->SetReportPath("/nonexistent/zel-data-set-source.rep");
    set->SetColumnName("c");
    set->SetColumnNumber(1);
    AtExprPromptToken token(holder);
    CObArray none;
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "()");
    ASSERT_EQ(query.GetOwnErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(query.GetOwnErrorList().GetHead())->GetCode(), 502);
    DeleteErrorsOfClass(query.GetOwnErrorList(), nullptr);
    // Kept: the report is not looked for again until the data set is reset.
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "()");
    EXPECT_TRUE(query.GetOwnErrorList().IsEmpty());
    set->ClearValue();
    EXPECT_EQ(SqlOf(token.BuildRequestNode(none, 0)), "()");
    EXPECT_EQ(query.GetOwnErrorList().GetCount(), 1);
    DeleteErrorsOfClass(query.GetOwnErrorList(), nullptr);
    SetOutermostQuery(nullptr);
}

}  // namespace
