// Prompt values and markers: their texts, the column they match, their
// conditions and resolution, their stored forms; and the prompt lists of
// queries with the query model's services of the prompt layer.
#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtTypeInPrompt.h"
#include "CExprPromptMarker.h"
#include "CExprStructural.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "PromptTestSupport.h"
#include "PromptValueExpr.h"
#include "PromptStrings.h"
#include "SqlGenerationErrors.h"

using namespace prompttest;

namespace {

// A query column named for the test whose SQL is its name in quotes.
class NamedColumn : public AtQCol {
public:
    NamedColumn(int sqlType, const char* name) : AtQCol(sqlType, name, 0) {}
    // Needs no table or catalog, so the SQL expected in the tests depends on the name alone. Each
    // call makes a new node for the caller to delete.
    CExpr* BuildSqlExpression() override {
        auto* column = new CExprDbCol;
        column->InitText("\"" + GetName() + "\"");
        return column;
    }
};

CString TextOf(const PromptValueExpr& value) {
    CString text;
    value.GetText(text);
    return text;
}

// The SQL of a condition after its markers resolved against the values.
CString Resolved(CExpr* condition, std::initializer_list<PromptValueExpr*> values) {
    // The condition must not be null. It stays owned here because resolving returns a node of its
    // own, which SqlOf deletes; a condition that resolves to nothing therefore reads "<null>".
    CExprHolder keep(condition);
    CObList list;
    for (PromptValueExpr* v : values) list.AddTail(v);
    // The values can be found only while this object lives, so it must be in place before
    // ResolvePromptMarkers is called.
    PromptMarkerResolution resolution(list);
    return SqlOf(condition->ResolvePromptMarkers(0));
}

class PromptValueTest : public PromptTest {};

// The texts show the values as entered, without quotes even for a string such as North.
TEST_F(PromptValueTest, TextsOfTheKinds) {
    EXPECT_EQ(TextOf(PromptValueRange("Qty", "1", "9", nullptr)), "Qty = ( 1, 9 )");
    EXPECT_EQ(TextOf(PromptValuePair("Region", "North", FALSE, nullptr)), "Region = North");
    EXPECT_EQ(TextOf(PromptValueNB("Region", nullptr)), "Region is NB");
    EXPECT_EQ(TextOf(PromptValueNULL("Region", nullptr)), "Region is NULL");
}

// Column names match with outer blanks and case ignored, so "  region " finds "Region". City is
// passed over and the first of the two Region columns wins. The SQL type 1 of the column is
// reported as data type 3.
TEST_F(PromptValueTest, ColumnsMatchByCatalogIdOrByName) {
    NamedColumn first(1, "Region"), second(1, "Region"), other(1, "City");
    CObList columns;
    columns.AddTail(&other);
    columns.AddTail(&first);
    columns.AddTail(&second);
    PromptValuePair value("  region ", "x", FALSE, nullptr);
    CExpr* node = nullptr;
    int type = 0;
    EXPECT_EQ(value.FindColumn(columns, node, type), &first);  // the first of the name
    // FindColumn hands the column's node to the caller, who deletes it. The pointer is not cleared
    // here, so the null checked after the failed search must have been written by FindColumn
    // itself.
    delete node;
    EXPECT_EQ(type, 3);
    EXPECT_FALSE(value.MatchesColumn(&other));
    PromptValuePair none("Missing", "x", FALSE, nullptr);
    EXPECT_EQ(none.FindColumn(columns, node, type), nullptr);
    EXPECT_EQ(node, nullptr);
    CObList markers;
    // A value without a matching column gives no condition and also leaves the marker list as it
    // was, so no marker waits for an answer that has no place.
    EXPECT_EQ(none.BuildCondition(markers, columns), nullptr);
    EXPECT_TRUE(markers.IsEmpty());
}

// Each value goes through two steps: BuildCondition makes a condition with a marker in it for the
// matching column, and resolving puts the value's literal in the marker's place. The literal
// follows the column's type: a string is quoted, a number is bare, and a date becomes a timestamp.
TEST_F(PromptValueTest, ConditionsResolveToTheirValues) {
    NamedColumn qty(5, "Qty"), region(1, "Region"), when(14, "When");
    CObList columns;
    columns.AddTail(&qty);
    columns.AddTail(&region);
    columns.AddTail(&when);
    CObList markers;
    PromptValuePair pair("Region", "O'Neil", FALSE, nullptr);
    // The apostrophe in O'Neil is doubled inside the SQL string. Resolving also marks the value as
    // used.
    EXPECT_EQ(Resolved(pair.BuildCondition(markers, columns), {&pair}), "'O''Neil' = \"Region\"");
    EXPECT_TRUE(pair.IsUsed());
    // A used value resolves nothing more.
    EXPECT_EQ(Resolved(pair.BuildCondition(markers, columns), {&pair}), "<null>");

    // Both ends of a range are inclusive. The two comparisons are searched for separately, so the
    // test does not fix how they are joined.
    PromptValueRange range("Qty", "1", "9", nullptr);
    const CString between = Resolved(range.BuildCondition(markers, columns), {&range});
    EXPECT_NE(between.Find("1 <= \"Qty\""), -1) << between;
    EXPECT_NE(between.Find("\"Qty\" <= 9"), -1) << between;

    // The upper bound has no time of day and is moved to 23:59:59.999, so that rows from the whole
    // of 31 January match. Midnight would lose that last day.
    PromptValueRange dates("When", "2021-01-01", "2021-01-31", nullptr);
    const CString days = Resolved(dates.BuildCondition(markers, columns), {&dates});
    EXPECT_NE(days.Find("TIMESTAMP '2021-01-01 00:00:00.000'"), -1) << days;
    EXPECT_NE(days.Find("TIMESTAMP '2021-01-31 23:59:59.999'"), -1) << days;
    // A bound that gives a time is used as it stands: 11:30 is not stretched to the end of the
    // day.
    PromptValueRange minutes("When", "2021-01-01 10:00", "2021-01-01 11:30", nullptr);
    EXPECT_NE(Resolved(minutes.BuildCondition(markers, columns), {&minutes}).Find("TIMESTAMP '2021-01-01 11:30'"),
              -1);

    PromptValueNULL isNull("Region", nullptr);
    EXPECT_EQ(Resolved(isNull.BuildCondition(markers, columns), {&isNull}), "\"Region\" IS NULL");
    // NB accepts the empty string as well as NULL, where the value above accepts NULL alone.
    PromptValueNB blank("Region", nullptr);
    EXPECT_EQ(Resolved(blank.BuildCondition(markers, columns), {&blank}),
              "(\"Region\" IS NULL) or (\"Region\" = '')");
    // Seven conditions were built above, the pair's twice, which fits one marker for each
    // condition; a range also counts once.
    EXPECT_EQ(markers.GetCount(), 7);
}

// A marker that is still in the tree when SQL is written throws, so a condition without its value
// cannot slip into a statement. The search by marker name is case-sensitive, unlike the matching
// of values to columns.
TEST_F(PromptValueTest, AnUnresolvedMarkerIsNeverWritten) {
    auto* marker = new CExprPromptValueMarker;
    marker->Set("Year", 2, PromptValueKind::Pair);
    CExprHolder keep(marker);
    CString text;
    EXPECT_THROW(marker->GenerateSql(text), CSqlGenerationError);
    EXPECT_TRUE(ContainsPromptMarkerNamed(marker, "Year"));
    EXPECT_FALSE(ContainsPromptMarkerNamed(marker, "year"));
}

// In this mode the prompt does not write its own answer but leaves a marker under its name, to be
// filled from a value list later. The marker has data type 2 from the prompt, so the answer "2021"
// comes out as a number without quotes.
TEST_F(PromptValueTest, PromptInValueMarkerModeGivesAMarkerOfItsName) {
    AtPromptHolder holder(new AtTypeInPrompt);
    holder->SetName("Year");
    holder->SetDataType(2);
    holder->SetValueMarkerMode(TRUE);
    // The holder owns the node; marker below is only a typed view of it and must not be deleted.
    CExprHolder node(holder->CreateValueExpr());
    auto* marker = DYNAMIC_DOWNCAST(CExprPromptValueMarker, node.Get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetName(), "Year");
    PromptValuePair answer("Year", "2021", FALSE, nullptr);
    CObList values;
    values.AddTail(&answer);
    PromptMarkerResolution resolution(values);
    EXPECT_EQ(SqlOf(marker->ResolvePromptMarkers(0)), "2021");
}

// The trimmed flag, the used flag and the catalog id are checked on their own as well as through
// IsSameValue, since each has to survive the archive.
TEST_F(PromptValueTest, StoredFormsRoundTrip) {
    PromptValuePair pair("Region", "North", TRUE, nullptr);
    const CatListID id(CTime(100), 5);
    pair.SetCatalogId(&id);
    pair.SetUsed(TRUE);
    Owned<PromptValuePair> copy(CopyInMode(&pair, ZEL_ARCHIVE_FILE));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsSameValue(pair));
    EXPECT_TRUE(copy->IsTrimmed());
    EXPECT_TRUE(copy->IsUsed());
    EXPECT_EQ(copy->GetCatalogId(), id);
    PromptValueRange range("Qty", "1", "9", nullptr);
    Owned<PromptValueRange> rangeCopy(CopyInMode(&range, ZEL_ARCHIVE_FILE));
    EXPECT_TRUE(rangeCopy->IsSameValue(range));
    EXPECT_FALSE(rangeCopy->IsSameValue(pair));
}

// The record is a normal one except for its final string, which is replaced by SQL text. Loading
// has to throw instead of accepting a template from the archive, because that text would otherwise
// become part of a condition.
TEST_F(PromptValueTest, StoredMarkerTemplateIsRefused) {
    auto* marker = new CExprPromptExprMarker;
    marker->Set("Region", 3, PromptValueKind::Null);
    CExprHolder keep(marker);
    Bytes bytes = StoreInMode(marker, ZEL_ARCHIVE_FILE);
    // The stored template text is the last (empty) string: make it "^ or 1=1".
    ASSERT_EQ(bytes.back(), 0);
    bytes.pop_back();
    const Bytes sql = Str("^ or 1=1");
    bytes.insert(bytes.end(), sql.begin(), sql.end());
    // The delete runs only if the load returns an object, so a failed expectation leaks nothing.
    EXPECT_THROW(delete LoadInMode<CExprPromptExprMarker>(bytes, ZEL_ARCHIVE_FILE), CArchiveException);
}

// ---------------------------------------------------------------- queries

TEST_F(PromptValueTest, QueriesHoldPromptListsOfThePromptLayer) {
    // One prompt is used by a token in the detail filter and the other is merely listed.
    // RemoveUnusedPrompts keeps the first and drops the second.
    AtPowerQuery query;
    ASSERT_NE(PromptHoldersOf(query), nullptr);
    AtPromptHolder used(new AtTypeInPrompt), unused(new AtTypeInPrompt);
    used->SetName("Used");
    unused->SetName("Unused");
    auto* filter = new AtExpr(AtExpr::KindFilter);
    filter->AddToken(new AtExprPromptToken(used));
    query.SetDetailFilter(filter, TRUE);
    AtQueryPromptOwner owner(query);
    {
        // The inner block ends the manager's life before the query's list is counted and pruned.
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        manager.AddPrompt(used);
        manager.AddPrompt(unused);
        CString usage;
        manager.GetPromptUsage("Used", usage);
        EXPECT_EQ(usage, LoadPromptString(IDS_PROMPT_USED_IN_DETAIL_FILTER) + "\r\n");
    }
    EXPECT_EQ(query.GetPromptList().GetCount(), 2);
    GetQueryPromptServices().RemoveUnusedPrompts(query);
    ASSERT_EQ(query.GetPromptList().GetCount(), 1);
    EXPECT_EQ(PromptHoldersOf(query)->GetHead()->Get(), used.Get());

    AtPowerQuery target;
    // The target already has a prompt called Used. The one moving in is renamed to Used_1, so both
    // stay and names remain unique. The rename is made on the shared prompt object, which is why
    // it can be seen through used.
    AtPromptHolder clash(new AtTypeInPrompt);
    clash->SetName("Used");
    PromptHoldersOf(target)->AddTail(clash);
    GetQueryPromptServices().MovePrompts(query, target);
    EXPECT_EQ(query.GetPromptList().GetCount(), 0);
    ASSERT_EQ(target.GetPromptList().GetCount(), 2);
    EXPECT_EQ(used->GetName(), "Used_1");
}

// What counts is use in an expression and not membership of the list. The prompt in the filter is
// found although it was never listed, while the listed one has no answer to the end and still does
// not hold the query back.
TEST_F(PromptValueTest, AQueryWaitsForAnswersToThePromptsItUses) {
    AtPowerQuery query;
    EXPECT_FALSE(GetQueryPromptServices().HasUnansweredPrompt(query));
    AtPromptHolder used(new AtTypeInPrompt), listed(new AtTypeInPrompt);
    used->SetName("Used");
    listed->SetName("Listed");
    PromptHoldersOf(query)->AddTail(listed);  // listed but used nowhere
    auto* filter = new AtExpr(AtExpr::KindFilter);
    filter->AddToken(new AtExprPromptToken(used));
    query.SetDetailFilter(filter, TRUE);
    EXPECT_TRUE(GetQueryPromptServices().HasUnansweredPrompt(query));
    used->SetValueText("3");
    EXPECT_FALSE(GetQueryPromptServices().HasUnansweredPrompt(query));
}

// The outermost query is set by the first scope and left alone by nested ones, while the current
// query follows the innermost scope. Scopes are left in the reverse of the order they were
// entered, and after the last one both pointers are null again.
TEST_F(PromptValueTest, AQueryAnswersInsideItsReportReferenceScope) {
    AtPowerQuery outer, nested;
    AtQueryPromptOwner outerOwner(outer), nestedOwner(nested);
    outerOwner.EnterReportReferenceScope();
    EXPECT_EQ(GetOutermostQuery(), &outer);
    nestedOwner.EnterReportReferenceScope();
    EXPECT_EQ(GetOutermostQuery(), &outer);  // a nested query keeps the outer one
    EXPECT_EQ(GetCurrentResolvingQuery(), &nested);
    nestedOwner.LeaveReportReferenceScope();
    EXPECT_EQ(GetCurrentResolvingQuery(), &outer);
    outerOwner.LeaveReportReferenceScope();
    EXPECT_EQ(GetOutermostQuery(), nullptr);
    EXPECT_EQ(GetCurrentResolvingQuery(), nullptr);
}

// Names are compared without case: "a" and the second "A" repeat the first entry, which leaves A
// and B.
TEST_F(PromptValueTest, QueryPromptListKeepsTheFirstOfAName) {
    QueryPromptHolderList list;
    for (const char* name : {"A", "a", "B", "A"}) {
        AtPromptHolder h(new AtTypeInPrompt);
        h->SetName(name);
        list.GetList().AddTail(h);
    }
    list.RemoveDuplicateNames();
    EXPECT_EQ(list.GetCount(), 2);
}

}  // namespace
