// The prompt kinds: their answers, the take-over of another prompt's answer
// (the copy matrix), where answers are stored, definition texts and
// comparisons of the sources.
#include <vector>

#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtPromptHolder.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptTestSupport.h"

using namespace prompttest;

namespace {

class PromptKindsTest : public PromptTest {};

// Refills the caller's array and returns it, so values can be written inside a call. The old
// contents are lost, which is why two lists needed in one call take two arrays.
CStringArray& Values(CStringArray& array, std::initializer_list<const char*> values) {
    array.RemoveAll();
    for (const char* v : values) array.Add(v);
    return array;
}

TEST_F(PromptKindsTest, TypeInDefaultFillsButDoesNotAnswer) {
    AtTypeInPrompt p;
    p.SetDefaultValue("X");
    EXPECT_EQ(p.GetValueText(), "X");
    EXPECT_FALSE(p.HasValue());
    // An empty answer is still an answer: HasValue turns true although the text goes on showing
    // the default.
    p.SetValueText("");
    EXPECT_TRUE(p.HasValue());
    EXPECT_EQ(p.GetValueText(), "X");
    p.ClearValue();
    EXPECT_FALSE(p.HasValue());
    // A prompt that is never asked counts as answered without any value being set.
    p.SetNeverAsked(TRUE);
    EXPECT_TRUE(p.HasValue());
    // A null value outranks the default: the text is empty, not "X".
    p.SetNullValue(TRUE);
    EXPECT_EQ(p.GetValueText(), "");
}

TEST_F(PromptKindsTest, ParameterPromptIsAlwaysAnswered) {
    AtParameterPrompt p;
    EXPECT_TRUE(p.HasValue());
    p.SetValueText("7");
    // Clearing leaves a parameter prompt's value in place, unlike the type-in and pick-list
    // prompts, which go back to unanswered.
    p.ClearValue();
    EXPECT_EQ(p.GetValueText(), "7");
    ObjectID column(1, CTime(1000), 2);
    p.SetColumnID(column);
    EXPECT_TRUE(p.IsParameterFor(column));
    // Once a column is set, a null id does not match it.
    EXPECT_FALSE(p.IsParameterFor(ObjectID()));
}

TEST_F(PromptKindsTest, PickListSelectionRules) {
    AtFilePickListPrompt p;
    p.SetMultiSelect(TRUE);
    CStringArray v;
    p.SetSelectedValues(Values(v, {"a", "b", "c"}));
    // The value text of a multiple selection is its first value.
    EXPECT_EQ(p.GetValueText(), "a");
    // Setting a single text replaces the whole selection; b and c do not stay behind.
    p.SetValueText("z");
    EXPECT_EQ(JoinedValues(p.GetSelectedValues()), "z");
    p.SetSelectedValues(Values(v, {}));  // choosing nothing answers empty
    // An empty choice is kept as one empty value, so the list has one entry and not none.
    EXPECT_EQ(p.GetSelectedValues().GetSize(), 1);
    EXPECT_TRUE(p.HasValue());
    p.SetSelectedValues(Values(v, {"", "b"}));
    EXPECT_TRUE(p.HasValue());  // an empty value was chosen explicitly
    p.ClearValue();
    EXPECT_FALSE(p.HasValue());
    // The entry stays after clearing too. The size therefore can't tell whether the prompt was
    // answered; that is up to HasValue.
    EXPECT_EQ(p.GetSelectedValues().GetSize(), 1);
}

TEST_F(PromptKindsTest, PickListMapsDisplayAndUseValues) {
    AtFilePickListPrompt p;
    CStringArray display, use;
    p.SetPickValues(Values(display, {"North ", "South"}), Values(use, {"N", "S"}));
    // SetPickValues keeps the pairs; the flag says whether they come apart.
    EXPECT_EQ(p.UseValueForDisplay("North "), "");  // shown values are the use values
    // Looking up by use value finds the text at the same position in the other array; "W" is in
    // neither, and an unknown value gives an empty text.
    EXPECT_EQ(p.DisplayForUseValue("S"), "South");
    EXPECT_EQ(p.DisplayForUseValue("W"), "");
    // An index past the two stored pairs gives an empty text and no error.
    EXPECT_EQ(p.GetValueAt(5), "");
    CStringArray chosen;
    p.SetSelectedValues(Values(chosen, {"S", "W"}));
    // Turns the selected values into positions among the use values. "S" is at index 1; "W" has no
    // position and is left out, so two values give one index.
    p.SyncSelectedIndexes();
    ASSERT_EQ(p.GetSelectedIndexes().GetSize(), 1);
    EXPECT_EQ(p.GetSelectedIndexes()[0], 1u);
}

TEST_F(PromptKindsTest, PickListBuildsAListOfLiteralsOrAMarker) {
    // The holder owns the prompt, so the reference p is good for as long as the holder lives.
    AtPromptHolder holder(new AtCatalogPickListPrompt);
    auto& p = static_cast<AtCatalogPickListPrompt&>(*holder.Get());
    p.SetMultiSelect(TRUE);
    p.SetDataType(3);
    CStringArray v;
    p.SetSelectedValues(Values(v, {"a", "b"}));
    // Each selected value becomes a quoted literal, parted by commas, as an SQL list of values
    // needs.
    EXPECT_EQ(SqlOf(p.CreateValueExpr()), "'a','b'");
    MarkersOn();
    EXPECT_EQ(SqlOf(p.CreateValueExpr()), "'a','b'");  // several values: literals
    p.SetSelectedValues(Values(v, {"a"}));
    // With markers on, a single value is passed as a marker. Two values could not share one, which
    // is why the list above stayed literal.
    EXPECT_EQ(SqlOf(p.CreateValueExpr()), ":P1");
    NewRun();
    p.SetDataType(0);
    // Without a data type there is nothing to format the value as, so no expression is built.
    EXPECT_EQ(SqlOf(p.CreateValueExpr()), "<null>");
    p.SetDataType(8);  // no literal of the type: no list, never a shorter one
    EXPECT_EQ(SqlOf(p.CreateValueExpr()), "<null>");
}

// The take-over of another prompt's answer, for every target kind and the
// kinds of source whose answer differs in form.
TEST_F(PromptKindsTest, CopyMatrix) {
    // The sources cover the forms an answer can take: a single text, a pick list with one or
    // several values, and a data set with one or several values.
    AtPromptHolder typeIn(new AtTypeInPrompt), multiPick(new AtFilePickListPrompt),
        singlePick(new AtFilePickListPrompt), multiSet(new AtDataSetPrompt), singleSet(new AtDataSetPrompt);
    CStringArray v;
    typeIn->SetValueText("t");
    multiPick->SetMultiSelect(TRUE);
    static_cast<AtPickListPrompt*>(multiPick.Get())->SetSelectedValues(Values(v, {"a", "b"}));
    singlePick->SetValueText("s");
    multiSet->SetMultiSelect(TRUE);
    static_cast<AtDataSetPrompt*>(multiSet.Get())->SetValues(Values(v, {"d1", "d2"}));
    singleSet->SetValueText("d");

    struct Case {
        const char* target;
        AtPromptHolder* source;
        const char* answer;  // value text, or the values joined by |
    };
    // The answer depends on both sides. From the pick list with a and b, a parameter, a type-in
    // and a single pick take "a", while a multiple pick and a data set take "a|b". From the data
    // set with two values, a type-in gets nothing, but both pick lists take "d1|d2".
    const Case cases[] = {
        {"parameter", &typeIn, "t"},       {"parameter", &multiPick, "a"},    {"parameter", &singleSet, "d"},
        {"typein", &typeIn, "t"},          {"typein", &multiPick, "a"},       {"typein", &multiSet, ""},
        {"pick", &multiPick, "a"},         {"pick", &typeIn, "t"},            {"pick", &multiSet, "d1|d2"},
        {"multipick", &multiPick, "a|b"},  {"multipick", &singlePick, "s"},   {"multipick", &multiSet, "d1|d2"},
        {"dataset", &multiPick, "a|b"},    {"dataset", &multiSet, "d1|d2"},   {"dataset", &singlePick, "s"},
        {"dataset", &typeIn, "t"},
    };
    for (const Case& c : cases) {
        AtPrompt* target = nullptr;
        // Held as a CString so that == compares the text; on the bare pointers it would compare
        // addresses.
        const CString kind = c.target;
        if (kind == "parameter") target = new AtParameterPrompt;
        if (kind == "typein") target = new AtTypeInPrompt;
        if (kind == "pick" || kind == "multipick") target = new AtReportPickListPrompt;
        if (kind == "dataset") target = new AtDataSetPrompt;
        // Takes hold of the target before it is used and releases it at the end of each turn.
        AtPromptHolder owner(target);
        // "pick" and "multipick" are the same class and differ by this flag alone. It has to be
        // set before the copy, because it decides how many values are taken over.
        if (kind == "multipick") target->SetMultiSelect(TRUE);
        target->CopyValueFrom(*c.source);
        CString answer = target->GetValueText();
        // The value text can't show a second value, so for the kinds that hold lists the answer is
        // read again as the joined values.
        if (kind == "multipick" || kind == "pick") answer = JoinedValues(target->AsPickList()->GetSelectedValues());
        if (kind == "dataset") answer = JoinedValues(static_cast<AtDataSetPrompt*>(target)->GetValues());
        EXPECT_EQ(answer, c.answer) << c.target << " from " << c.source->Get()->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST_F(PromptKindsTest, LinkedPromptsFollowTheirSourceAndStopOnARing) {
    AtPromptHolder a(new AtTypeInPrompt), b(new AtFilePickListPrompt);
    a->SetValueText("first");
    // The link is followed on each read and no answer is copied: when a changes to "second" below,
    // b answers "second" without being touched.
    b->SetLinkedPrompt(a.Get());
    EXPECT_EQ(b->GetValueText(), "first");
    a->SetValueText("second");
    EXPECT_EQ(b->GetValueText(), "second");
    EXPECT_TRUE(b->HasValue());
    // A ring of links answers instead of recursing without end.
    a->SetLinkedPrompt(b.Get());
    // a asks b, which asks a again. The walk ends there with "second", the text that a itself was
    // given.
    EXPECT_EQ(a->GetValueText(), "second");
    (void)b->HasValue();
    // The ring is taken apart before the holders go, so neither prompt is released while still
    // linked to the other.
    a->SetLinkedPrompt(nullptr);
    b->SetLinkedPrompt(nullptr);
}

TEST_F(PromptKindsTest, AnswersAreStoredOnlyInCopiesNeverInFiles) {
    AtPromptHolder t(new AtTypeInPrompt), p(new AtFilePickListPrompt), q(new AtParameterPrompt);
    // All three texts contain "answer", so one search of the stored bytes covers every kind.
    t->SetValueText("secret-answer");
    p->SetValueText("picked-answer");
    q->SetValueText("param-answer");
    for (AtPromptHolder* h : {&t, &p, &q}) {
        // The raw bytes are searched, not just a loaded prompt, because a reader that skips the
        // answer would hide that it had been written.
        EXPECT_FALSE(zeltest::Contains(StoreInMode(h->Get(), ZEL_ARCHIVE_FILE), "answer")) << h->Get()->GetName();
        // These modes make working copies, which have to carry the answer along.
        for (int mode : {ZEL_ARCHIVE_UNDO, ZEL_ARCHIVE_COPY_SHARED_REFS, ZEL_ARCHIVE_DEEP_COPY, ZEL_ARCHIVE_TRANSFER,
                         ZEL_ARCHIVE_PROMPT_COPY}) {
            Owned<AtPrompt> copy(CopyInMode(h->Get(), mode));
            ASSERT_TRUE(copy) << mode;
            EXPECT_EQ(copy->GetValueText(), h->Get()->GetValueText()) << mode;
        }
        // A file, a query copy and an SQL expression copy carry the definition without the answer,
        // for the parameter prompt as well.
        for (int mode : {ZEL_ARCHIVE_FILE, ZEL_ARCHIVE_QUERY_COPY, ZEL_ARCHIVE_SQL_EXPR_COPY}) {
            Owned<AtPrompt> copy(CopyInMode(h->Get(), mode));
            ASSERT_TRUE(copy) << mode;
            EXPECT_NE(copy->GetValueText(), h->Get()->GetValueText()) << mode;
        }
    }
}

TEST_F(PromptKindsTest, EmptyAnswerFlagTravelsWithTheTypeInAnswer) {
    AtPromptHolder t(new AtTypeInPrompt);
    // The empty text looks the same as no answer, so the copy can report a value just because the
    // flag was stored with it.
    t->SetValueText("");
    Owned<AtPrompt> copy(CopyInMode(t.Get(), ZEL_ARCHIVE_DEEP_COPY));
    EXPECT_TRUE(copy->HasValue());
}

TEST_F(PromptKindsTest, DataSetPromptsCompareBySource) {
    AtDataSetPrompt a, b;
    // New data set prompts get differing names, so the equality below can't come from the name.
    EXPECT_NE(a.GetName(), b.GetName());
    a.SetReportPath("r.zmr");
    b.SetReportPath("r.zmr");
    a.SetColumnNumber(3);
    b.SetColumnNumber(3);
    a.SetColumnName("X");
    b.SetColumnName("Y");
    a.SetMessage("one");
    // Report path and column number decide. The names, the messages "one" and "" and the column
    // names X and Y all differ and are not looked at.
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetColumnNumber(4);
    EXPECT_FALSE(a.IsEqual(&b));
    // The same report with column 3 against column 4 is a conflict, not merely a difference.
    EXPECT_TRUE(a.IsIncompatible(&b));
    EXPECT_TRUE(a.HasValue());  // a source report is named
    a.SetValueText("v");
    // A single text becomes a list of one value.
    EXPECT_EQ(JoinedValues(a.GetValues()), "v");
    a.SetDataType(2);
    // The token takes its type from the prompt, so it follows the change made just before.
    EXPECT_EQ(a.GetToken().GetDataType(), 2);
}

TEST_F(PromptKindsTest, DefinitionTextsOfTheSources) {
    AtFilePickListPrompt f;
    f.SetName("F");
    f.SetDataType(2);
    f.SetFilePath("/data/v.txt");
    // The definition texts are compared whole, so the order of fields, the quotes around names and
    // paths and the brackets around column names are all fixed by these tests.
    EXPECT_EQ(f.GetDefinitionTextV1(), "?,\"F\",\"\",2,\"/data/v.txt\",2");
    EXPECT_EQ(f.GetDefinitionText(), "\"F\",\"\",CHAR,256,FALSE,1,0,FALSE,FilePickList,\"/data/v.txt\",Number,TRUE");

    AtReportPickListPrompt r;
    r.SetName("R");
    r.SetDataType(3);
    r.SetReportPath("/r/a.zmr");
    r.SetUseColumnName("Code");
    r.SetUseColumnNumber(1);
    r.SetDisplayColumnName("Label");
    r.SetDisplayColumnNumber(2);
    // Use values count as separate when the two columns differ, here Code (1) and Label (2).
    // Pointing the display at Code (1) as well turns this off below.
    EXPECT_TRUE(r.HasUseValues());
    EXPECT_EQ(r.GetDefinitionTextV1(), "?,\"R\",\"\",3,\"/r/a.zmr\",1,[Code],1,[Label],2");
    r.SetDisplayColumnName("Code");
    r.SetDisplayColumnNumber(1);
    EXPECT_FALSE(r.HasUseValues());

    AtCatalogPickListPrompt c;
    c.SetName("C");
    c.SetUseItem(CatListID(CTime(5), 9));  // no catalog: not found
    EXPECT_TRUE(c.GetUseItemID().IsNull());
    // The item was not found, so both pairs of brackets stay empty.
    EXPECT_EQ(c.GetDefinitionTextV1(), "?,\"C\",\"\",4,[],[]");

    AtDataSetPrompt d;
    d.SetName("D");
    d.SetReportPath("/r/b.zmr");
    d.SetColumnName("Id");
    d.SetColumnNumber(2);
    // A data set has a single column, so the text carries one name and number where the report
    // pick list has two.
    EXPECT_EQ(d.GetDefinitionTextV1(), "?,\"D\",\"\",6,\"/r/b.zmr\",[Id],2");
}

TEST_F(PromptKindsTest, SourcesRoundTripInFiles) {
    AtPromptHolder r(new AtReportPickListPrompt);
    auto* report = static_cast<AtReportPickListPrompt*>(r.Get());
    report->SetReportPath("/r/a.zmr");
    report->SetUseColumnName("Code");
    // Only the low 16 bits survive: 70000 - 65536 = 4464 is what comes back.
    report->SetUseColumnNumber(70000);  // stored in 16 bits
    // FALSE is the telling value, since pick lists stored without this flag load as sorted.
    report->SetSortValues(FALSE);
    Owned<AtReportPickListPrompt> copy(CopyInMode(report, ZEL_ARCHIVE_FILE));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetReportPath(), "/r/a.zmr");
    EXPECT_EQ(copy->GetUseColumnName(), "Code");
    EXPECT_EQ(copy->GetUseColumnNumber(), 70000 & 0xFFFF);
    EXPECT_FALSE(copy->IsSortValues());

    AtPromptHolder d(new AtDataSetPrompt);
    auto* set = static_cast<AtDataSetPrompt*>(d.Get());
    set->SetReportPath("/r/b.zmr");
    set->SetColumnName("Id");
    set->SetColumnNumber(2);
    set->SetDataType(4);
    // Set so that the empty list below shows the answer was left out; IsEqual still holds because
    // it compares the source and not the answer.
    set->SetValueText("not stored");
    Owned<AtDataSetPrompt> setCopy(CopyInMode(set, ZEL_ARCHIVE_FILE));
    EXPECT_TRUE(setCopy->IsEqual(set));
    EXPECT_EQ(setCopy->GetDataType(), 4);
    EXPECT_TRUE(setCopy->GetValues().IsEmpty());

    AtPromptHolder c(new AtCatalogPickListPrompt);
    Owned<AtCatalogPickListPrompt> catalogCopy(CopyInMode(static_cast<AtCatalogPickListPrompt*>(c.Get()), 0));
    // A catalog pick list with no items set also comes back equal to its source.
    EXPECT_TRUE(catalogCopy->IsEqual(c.Get()));
}

TEST_F(PromptKindsTest, OldCatalogPickListsReadTheirFormsOfItemsAndTime) {
    // The leading part of the record, up to the pick-list flags; the fields that depend on the
    // build are appended below.
    const Bytes prompt = Cat({ClassRecord("AtCatalogPickListPrompt", 0), Str("C"), Str(""), Word(0), Word(3), Word(0)});
    // Build 15113: ids as single numbers, a time before the paths, pick-list
    // flags as words and no sort flag.
    const Bytes b15113 = Cat({prompt, Word(1), Word(0), DWord(41), DWord(42), DWord(0x5000), Str("\\U"), Str("\\D")});
    // The build number passed here selects the old layout. The bytes themselves hold nothing that
    // tells it.
    Owned<AtCatalogPickListPrompt> old(LoadInMode<AtCatalogPickListPrompt>(b15113, ZEL_ARCHIVE_FILE, 15113));
    ASSERT_TRUE(old);
    // The single numbers 41 and 42 become the serials of the two item ids.
    EXPECT_EQ(old->GetUseItemID().GetSerial(), 41u);
    EXPECT_EQ(old->GetDisplayItemID().GetSerial(), 42u);
    // The path comes after the stored time, so reading it correctly shows that the time was read
    // past with its full width.
    EXPECT_EQ(old->GetUseItemPath(), "\\U");
    EXPECT_TRUE(old->HasUseValues());
    // This build stored no sort flag, and a missing flag means sorted.
    EXPECT_TRUE(old->IsSortValues());
}

}  // namespace

namespace {

// The pick-list flags of a file pick list stored by an older build: words
// before 15923, bytes from then on; no sort flag before 15921 (sorted).
TEST_F(PromptKindsTest, PickListFlagsReadByTheirBuild) {
    // The builds stand on both sides of each change: 15920 and 15921 for the sort flag, 15922 and
    // 15923 for the step from words to bytes. Moving either limit by one build makes a case fail.
    struct Case {
        WORD build;
        Bytes flags;  // use values apart, display data type, sort values
        BOOL sorted;
    } cases[] = {
        {15920, Cat({Word(1), Word(2)}), TRUE},
        {15921, Cat({Word(1), Word(2), Word(0)}), FALSE},
        {15922, Cat({Word(1), Word(2), Word(0)}), FALSE},
        {15923, Cat({Byte(1), Word(2), Byte(0)}), FALSE},
    };
    for (const Case& c : cases) {
        // Adds the build to every failure message of this turn, as the checks are the same for all
        // cases.
        SCOPED_TRACE(c.build);
        // Before 15923 the multi-select flag is a word as well.
        const Bytes multi = c.build < 15923 ? Word(1) : Byte(1);
        // The flags lie in the middle of the record with three texts after them. A flag read with
        // the wrong width shifts all that follows, so the file path checked at the end would come
        // out wrong too.
        const Bytes bytes = Cat({ClassRecord("AtFilePickListPrompt", 0), Str("F"), Str(""), multi, Word(3), Word(0),
                                 c.flags, Str("/base"), Str("/data/values.txt"), Str("values.txt")});
        Owned<AtFilePickListPrompt> read(LoadInMode<AtFilePickListPrompt>(bytes, ZEL_ARCHIVE_FILE, c.build));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->IsMultiSelect());
        EXPECT_TRUE(read->HasUseValues());
        // The display type 2 differs from the prompt's own type 3, so mixing up the two fields
        // would show.
        EXPECT_EQ(read->GetDisplayDataType(), 2);
        EXPECT_EQ(read->IsSortValues(), c.sorted);
        EXPECT_EQ(read->GetFilePath(), "/data/values.txt");
    }
}

}  // namespace
