// What every prompt kind shares: names, parameter attributes, the stored
// form across the builds that changed it, definition texts, comparisons,
// literals and parameter markers.
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtPromptHolder.h"
#include "AtPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "ParameterMarkers.h"
#include "SqlGenerationErrors.h"
#include "PromptTestSupport.h"

using namespace prompttest;

namespace {

// TEST_F takes the suite's name from a fixture class; this one adds nothing to PromptTest.
class PromptDefinitionTest : public PromptTest {};

// The stored form of a type-in prompt as the current build writes it.
Bytes CurrentTypeIn(const char* name, WORD dataType) {
    // The order is the file format: name, message, multi-select flag, data type, parameter type
    // and length, never-asked flag, scale, precision, parameter flag, the two halves of the
    // catalog id, default value. Moving or resizing a field shifts everything read after it.
    return Cat({ClassRecord("AtTypeInPrompt", 0), Str(name), Str("Message"), Byte(0), Word(dataType), Word(1),
                Word(256), Byte(0), Word(0), Word(1), Byte(0), DWord(0x11223344), DWord(7), Str("dflt")});
}

TEST_F(PromptDefinitionTest, NamesKeepThePlaceholderAndReplaceTheShortName) {
    AtTypeInPrompt p;
    p.SetName("\\Folder\\A");
    p.SetShortName("B");
    // Only the part after the last backslash is replaced, so the folder survives. A name without a
    // folder, as in the next case, is replaced whole.
    EXPECT_EQ(p.GetName(), "\\Folder\\B");
    EXPECT_EQ(p.GetShortName(), "B");
    EXPECT_TRUE(p.IsCatalogReference());
    p.SetName("A");
    p.SetShortName("B");
    EXPECT_EQ(p.GetName(), "B");
    p.SetName(AtPrompt::kPlaceholderName);
    // Once a prompt bears the placeholder name, SetName has no effect on it.
    p.SetName("Other");
    EXPECT_EQ(p.GetName(), AtPrompt::kPlaceholderName);
}

TEST_F(PromptDefinitionTest, DataTypeFillsParameterTypeOnlyWhileItIsZero) {
    struct Case {
        int dataType;
        int parameterType;
        int length;
    } cases[] = {{0, 1, 256}, {1, 4, 2}, {2, 5, 4}, {3, 1, 256}, {4, 12, 4}, {5, 13, 4}, {6, 14, 8}, {7, 15, 4},
                 {8, 1, 65535}};
    for (const Case& c : cases) {
        AtTypeInPrompt p;
        // A new prompt starts with parameter type 1, which counts as chosen. Without this zero
        // SetDataType would fill in nothing, and the table could not be checked.
        p.SetParameterType(0);
        p.SetDataType(c.dataType);
        EXPECT_EQ(p.GetParameterType(), c.parameterType) << c.dataType;
        EXPECT_EQ(p.GetParameterLength(), c.length) << c.dataType;
    }
    AtTypeInPrompt fresh;  // parameter type 1: nothing but the type changes
    fresh.SetDataType(2);
    EXPECT_EQ(fresh.GetParameterType(), 1);
    // The length stays at 256 too, although data type 2 would bring 4 if the parameter type were
    // zero.
    EXPECT_EQ(fresh.GetParameterLength(), 256);
    AtTypeInPrompt outside;
    outside.SetParameterType(0);
    // A data type outside the table is no error: the parameter type simply stays zero.
    outside.SetDataType(-1);
    EXPECT_EQ(outside.GetParameterType(), 0);
}

TEST_F(PromptDefinitionTest, PrecisionTakesOnlyOneToThirtyEight) {
    AtTypeInPrompt p;
    // A value out of range is ignored, not clamped: 39 leaves the initial 1 rather than becoming
    // 38, and so does 0. The upper bound itself is accepted.
    p.SetPrecision(39);
    EXPECT_EQ(p.GetPrecision(), 1);
    p.SetPrecision(0);
    EXPECT_EQ(p.GetPrecision(), 1);
    p.SetPrecision(38);
    EXPECT_EQ(p.GetPrecision(), 38);
}

TEST_F(PromptDefinitionTest, CurrentStoredFormRoundTripsByteForByte) {
    const Bytes bytes = CurrentTypeIn("Region", 3);
    Owned<AtTypeInPrompt> p(LoadInMode<AtTypeInPrompt>(bytes, ZEL_ARCHIVE_FILE, 15972));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetName(), "Region");
    EXPECT_EQ(p->GetDataType(), 3);
    // The serial is the second of the two stored halves of the id.
    EXPECT_EQ(p->GetCatalogId().GetSerial(), 7u);
    EXPECT_EQ(p->GetDefaultValue(), "dflt");
    // Comparing the bytes also covers fields without a check of their own, such as the message and
    // the parameter flag, and shows that writer and reader agree on every width.
    EXPECT_EQ(StoreInMode(p.get(), ZEL_ARCHIVE_FILE), bytes);
}

TEST_F(PromptDefinitionTest, OlderFilesReadWithTheDefaultsOfTheirBuild) {
    // Build 15928: a 16-bit spare word after the type, no parameter
    // attributes, no never-asked, no precision, no catalog id.
    const Bytes b15928 = Cat({ClassRecord("AtTypeInPrompt", 0), Str("D"), Str("M"), Byte(1), Word(6), Word(0xBEEF),
                              Str("x")});
    // The spare word is not zero here, so a reader that mistook it for the parameter type would be
    // noticed.
    Owned<AtTypeInPrompt> dt(LoadInMode<AtTypeInPrompt>(b15928, ZEL_ARCHIVE_FILE, 15928));
    ASSERT_TRUE(dt);
    EXPECT_TRUE(dt->IsMultiSelect());
    EXPECT_EQ(dt->GetParameterType(), 14);
    // The reader has its own defaults for these files: length 4 for data type 6, where SetDataType
    // gives 8. Filling them through SetDataType would change how old files read.
    EXPECT_EQ(dt->GetParameterLength(), 4);
    EXPECT_EQ(dt->GetPrecision(), 14);
    EXPECT_TRUE(dt->GetCatalogId().IsNull());
    EXPECT_EQ(dt->GetDefaultValue(), "x");

    const Bytes long15928 = Cat({ClassRecord("AtTypeInPrompt", 0), Str("L"), Str(""), Byte(0), Word(8), Word(0), Str("")});
    Owned<AtTypeInPrompt> lt(LoadInMode<AtTypeInPrompt>(long15928, ZEL_ARCHIVE_FILE, 15928));
    // Here too the defaults differ from those of SetDataType, which gives type 1 and length 65535
    // for data type 8.
    EXPECT_EQ(lt->GetParameterType(), 18);
    EXPECT_EQ(lt->GetParameterLength(), 4096);

    // Build 15936: a string prompt gets precision 0, which SetPrecision
    // could never store.
    const Bytes s15936 = Cat({ClassRecord("AtTypeInPrompt", 0), Str("S"), Str(""), Byte(0), Word(3), Word(0), Word(1),
                              Word(40), Byte(1), Str("")});
    Owned<AtTypeInPrompt> st(LoadInMode<AtTypeInPrompt>(s15936, ZEL_ARCHIVE_FILE, 15936));
    // The reader has to set the field directly, since going through the setter would leave the
    // precision at 1.
    EXPECT_EQ(st->GetPrecision(), 0);
    EXPECT_EQ(st->GetParameterLength(), 40);
    EXPECT_TRUE(st->IsNeverAsked());

    // Build 15920: the multi-select flag is a 16-bit value.
    const Bytes w15920 = Cat({ClassRecord("AtTypeInPrompt", 0), Str("W"), Str(""), Word(2), Word(2), Word(0), Str("")});
    // Any nonzero flag counts as set, here 2. If only one byte were read for it, the data type and
    // all that follows would be read from the wrong place.
    Owned<AtTypeInPrompt> wt(LoadInMode<AtTypeInPrompt>(w15920, ZEL_ARCHIVE_FILE, 15920));
    EXPECT_TRUE(wt->IsMultiSelect());
    EXPECT_EQ(wt->GetParameterType(), 5);
}

TEST_F(PromptDefinitionTest, SpareWordAndCatalogIdTurnAtBuild15970) {
    // This form has the spare word after the data type and no catalog id; the current form, read
    // below as build 15970, has the id and no spare word. The two changes must switch at the same
    // build.
    const Bytes b15960 = Cat({ClassRecord("AtTypeInPrompt", 0), Str("P"), Str(""), Byte(0), Word(2), Word(0x7777),
                              Word(5), Word(4), Byte(0), Word(2), Word(9), Byte(3), Str("d")});
    Owned<AtTypeInPrompt> a(LoadInMode<AtTypeInPrompt>(b15960, ZEL_ARCHIVE_FILE, 15960));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetScale(), 2);
    EXPECT_EQ(a->GetParameterFlag(), 3);
    EXPECT_TRUE(a->GetCatalogId().IsNull());
    // The default value is stored last, so it comes out right only if every field before it was
    // read at its proper width.
    EXPECT_EQ(a->GetDefaultValue(), "d");

    Owned<AtTypeInPrompt> b(LoadInMode<AtTypeInPrompt>(CurrentTypeIn("P", 2), ZEL_ARCHIVE_FILE, 15970));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetCatalogId().GetSerial(), 7u);
    EXPECT_EQ(b->GetDefaultValue(), "dflt");
}

TEST_F(PromptDefinitionTest, DefinitionTextsDoubleQuotesAndNameTheParameter) {
    AtParameterPrompt p;
    p.SetName("Say \"hi\"");
    p.SetMessage("m");
    EXPECT_EQ(p.GetDefinitionTextV1(), "?,\"Say \"\"hi\"\"\",\"m\"");
    p.SetParameterType(12);
    p.SetParameterLength(4);
    p.SetNeverAsked(TRUE);
    // The newer text spells the parameter type out, DATE for 12, followed by the length 4 and the
    // never-asked flag. A quote inside a name is doubled as in the first form.
    EXPECT_EQ(p.GetDefinitionText(), "\"Say \"\"hi\"\"\",\"m\",DATE,4,TRUE,1,0,FALSE");
    AtTypeInPrompt t;
    t.SetName("T");
    t.SetDataType(4);
    t.SetDefaultValue("2021-01-01");
    // A type-in prompt's text goes on after the message and ends with the quoted default value.
    EXPECT_EQ(t.GetDefinitionTextV1(), "?,\"T\",\"\",1,3,\"2021-01-01\"");
}

TEST_F(PromptDefinitionTest, EqualityIsCaseSensitiveAndByKind) {
    AtTypeInPrompt a, b;
    a.SetName("Region");
    b.SetName("region");
    // Letter case matters here, unlike when a query's used prompts are matched to its listed ones
    // by name.
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetName("Region");
    EXPECT_TRUE(a.IsEqual(&b));
    AtParameterPrompt p;
    p.SetName("Region");
    EXPECT_FALSE(a.IsEqual(&p));
    // IsIncompatible is a separate question from IsEqual: two prompts of one name clash when their
    // kinds differ or, as in the last case, when only one takes several values.
    EXPECT_TRUE(a.IsIncompatible(&p));
    EXPECT_FALSE(a.IsEqual(nullptr));
    b.SetMultiSelect(TRUE);
    EXPECT_TRUE(a.IsIncompatible(&b));
}

TEST_F(PromptDefinitionTest, LiteralsByDataType) {
    AtTypeInPrompt p;
    EXPECT_EQ(SqlOf(p.CreateLiteral(2, "5")), "5");
    EXPECT_EQ(SqlOf(p.CreateLiteral(3, "O'Neil")), "'O''Neil'");
    EXPECT_EQ(SqlOf(p.CreateLiteral(4, "2021-03-04")), "DATE '2021-03-04'");
    EXPECT_EQ(SqlOf(p.CreateLiteral(5, "12:00:00")), "TIME '12:00:00'");
    EXPECT_EQ(SqlOf(p.CreateLiteral(6, "2021-03-04 12:00:00")), "TIMESTAMP '2021-03-04 12:00:00'");
    // The sign of an interval moves in front of the quotes.
    EXPECT_EQ(SqlOf(p.CreateLiteral(7, "-3")), "INTERVAL -'3'");
    // Types without a literal form yield no expression instead of an error, which SqlOf shows as
    // "<null>".
    for (int none : {0, 1, 8, 9, -1}) EXPECT_EQ(SqlOf(p.CreateLiteral(none, "x")), "<null>") << none;
    p.SetTimeStampDate(TRUE);
    // With the option set, a date is written as a timestamp at midnight; the answer itself is
    // still given as a plain date.
    EXPECT_EQ(SqlOf(p.CreateLiteral(4, "2021-03-04")), "TIMESTAMP '2021-03-04 00:00:00.000'");
}

// Answers are outside input: whatever they hold, they never change the
// statement outside their own literal.
TEST_F(PromptDefinitionTest, AnswersThatAreNotValuesOfTheirTypeAreRefused) {
    AtTypeInPrompt p;
    const char* const injections[] = {"1 or 1=1", "x' or 'a'='a", "'); drop table t; --", ":P1", "5; delete"};
    for (const char* text : injections) {
        for (int type : {2, 4, 5, 6, 7}) {
            // CreateLiteral hands its expression to the caller, so the delete frees it should the
            // call return instead of throwing.
            EXPECT_THROW(delete p.CreateLiteral(type, text), CCExprGenerationException) << type << " " << text;
        }
        // Type 3 accepts any of these texts, because doubling each apostrophe keeps the whole
        // answer inside one literal.
        CString doubled = text;
        doubled.Replace("'", "''");
        EXPECT_EQ(SqlOf(p.CreateLiteral(3, text)), "'" + doubled + "'");
    }
    // The explicit length makes the zero character part of the string; without it the text would
    // end after "a". Such a character is the one thing refused for type 3 here.
    const CString nul("a\0b", 3);
    EXPECT_THROW(delete p.CreateLiteral(3, nul), CCExprGenerationException);
    const CString big('q', 65536);
    // 65536 characters plus the two quotes: a long answer is not cut.
    EXPECT_EQ(SqlOf(p.CreateLiteral(3, big)).GetLength(), 65538);
}

TEST_F(PromptDefinitionTest, MarkersAreNumberedAndCarryTheNameOnlyInTheRun) {
    auto* a = new AtTypeInPrompt;
    auto* b = new AtTypeInPrompt;
    // The holders keep the prompts alive while the raw pointers are used to set them up.
    AtPromptHolder ha(a), hb(b);
    a->SetName("Who?");
    a->SetDataType(3);
    a->SetValueText("x' or 'a'='a");
    b->SetName("B");
    b->SetDataType(2);
    b->SetValueText("1 or 1=1");
    MarkersOn();
    EXPECT_EQ(SqlOf(a->CreateValueExpr()), ":P1");
    // Type 2 would refuse this answer as a literal. A marker carries no answer text, so nothing is
    // refused, and numbers are given in the order in which the expressions are created.
    EXPECT_EQ(SqlOf(b->CreateValueExpr()), ":P2");
    EXPECT_EQ(FindMarkedPrompt("P1"), a);
    // The name is looked up by marker in the run and stays out of the SQL, where its question mark
    // could itself pass for a parameter marker.
    EXPECT_EQ(FindMarkedText("P1"), "Who?");
    EXPECT_EQ(GetParameterMarkerCounter(), 2);
    // A run whose markers are not numbered still never writes the name.
    NewRun();
    m_run->SetParameterMarkerMode(TRUE);
    EXPECT_EQ(SqlOf(a->CreateValueExpr()), ":P1");
    // Without markers the answer must be a value of its type.
    NewRun();
    // A new run starts without markers, so the same two answers now meet the literal rules: b is
    // refused and a is quoted.
    EXPECT_THROW(delete b->CreateValueExpr(), CCExprGenerationException);
    EXPECT_EQ(SqlOf(a->CreateValueExpr()), "'x'' or ''a''=''a'");
}

TEST_F(PromptDefinitionTest, ParameterPromptGivesItsValueWhileTheSelectListIsBuilt) {
    AtPromptHolder h(new AtParameterPrompt);
    h->SetDataType(2);
    h->SetValueText("42");
    MarkersOn();
    // During this phase the literal is written although markers are on. It uses up no number, so
    // the first marker afterwards is still P1.
    m_run->SetProjectionBuild(TRUE);
    EXPECT_EQ(SqlOf(h->CreateValueExpr()), "42");
    m_run->SetProjectionBuild(FALSE);
    EXPECT_EQ(SqlOf(h->CreateValueExpr()), ":P1");
}

TEST_F(PromptDefinitionTest, MarkerLiteralIsTheCurrentAnswer) {
    AtPromptHolder h(new AtTypeInPrompt);
    h->SetDataType(4);
    h->SetValueText("2021-01-02");
    // The text goes through the same typed form as a literal, with DATE in front for type 4.
    EXPECT_EQ(SqlOf(h->CreateMarkerLiteral()), "DATE '2021-01-02'");
}

TEST_F(PromptDefinitionTest, ResetOptionsClearsTheStateFlags) {
    AtTypeInPrompt p;
    p.SetMultiSelect(TRUE);
    p.SetSuperseded(TRUE);
    p.SetAnsweredByFilter(TRUE);
    p.SetValueMarkerMode(TRUE);
    p.SetValueText("v");
    // The answer goes along with the flags, so a caller that still needs the value must read it
    // first.
    p.ResetOptions();
    EXPECT_FALSE(p.IsMultiSelect());
    EXPECT_FALSE(p.IsSuperseded());
    EXPECT_FALSE(p.IsAnsweredByFilter());
    EXPECT_FALSE(p.IsValueMarkerMode());
    EXPECT_FALSE(p.HasValue());
}

// Copy construction and assignment take one road: a copy made either way
// keeps the question, the parameter attributes, the null value and the
// cascade of the prompt it was made from.
TEST_F(PromptDefinitionTest, CopyConstructionAndAssignmentCopyTheWholeDefinition) {
    AtTypeInPrompt a;
    a.SetName("A");
    a.SetMessage("question");
    a.SetDataType(2);
    // Scale, precision and flag get values other than a new prompt's, such as 12 against an
    // initial precision of 1, so that a field left out of the copy shows up.
    a.SetScale(3);
    a.SetPrecision(12);
    a.SetParameterFlag(7);
    a.SetNullValue(TRUE);
    a.SetSuperseded(TRUE);
    AtPromptHolder linked(new AtTypeInPrompt);
    a.SetLinkedPrompt(linked.Get());
    auto expectCopyOfA = [&](const AtPrompt& copy, const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(copy.GetName(), "A");
        EXPECT_EQ(copy.GetMessage(), "question");
        EXPECT_EQ(copy.GetDataType(), 2);
        EXPECT_EQ(copy.GetScale(), 3);
        EXPECT_EQ(copy.GetPrecision(), 12);
        EXPECT_EQ(copy.GetParameterFlag(), 7);
        EXPECT_TRUE(copy.IsNullValue());
        EXPECT_TRUE(copy.IsSuperseded());
        // The link is copied as a pointer: both copies follow the very same prompt, not a
        // duplicate of it.
        EXPECT_EQ(copy.GetLinkedPrompt(), linked.Get());
    };
    AtParameterPrompt assigned;
    // Assigning through the base class lets a type-in prompt's definition go into a prompt of
    // another kind, so only the shared part is under test.
    static_cast<AtPrompt&>(assigned) = static_cast<const AtPrompt&>(a);
    expectCopyOfA(assigned, "assigned");
    AtTypeInPrompt constructed(a);
    expectCopyOfA(constructed, "copy-constructed");
    EXPECT_EQ(constructed.GetSinkCount(), 0);  // observers stay with the original

    // A pick list copied either way keeps its answer and its loaded list.
    AtFilePickListPrompt list;
    list.SetMultiSelect(TRUE);
    CStringArray chosen;
    chosen.Add("x");
    chosen.Add("y");
    list.SetSelectedValues(chosen);
    AtFilePickListPrompt listCopy(list);
    ASSERT_EQ(listCopy.GetSelectedValues().GetSize(), 2);
    EXPECT_EQ(listCopy.GetSelectedValues()[1], "y");
    // The links are undone while the linked prompt still lives. Its holder is declared after a and
    // is therefore destroyed before it, which would leave a pointing at a prompt its holder has
    // let go.
    a.SetLinkedPrompt(nullptr);
    assigned.SetLinkedPrompt(nullptr);
    constructed.SetLinkedPrompt(nullptr);
}

}  // namespace
