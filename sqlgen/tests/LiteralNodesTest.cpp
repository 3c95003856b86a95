// Literal nodes: the exact text of every kind, the typed nulls, the marker
// cases, the value grammars, equivalence and the stored form; outside
// values cannot change a statement outside their literal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SqlGenerationErrors.h"
#include "SqlTestSupport.h"
#include "SqlValueGrammar.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

// The node is made by a function, so the table can be set up without owning any expressions.
struct LiteralCase {
    std::function<CExpr*()> make;
    const char* lpszText;
};

// T is deduced from the setter, so naming &CExprDateLiteral::SetDateValue is enough to get a
// CExprDateLiteral with that value. The caller owns the returned node.
template <class T>
CExpr* Make(void (T::*set)(const CString&), const char* lpszValue) {
    auto* p = new T;
    (p->*set)(lpszValue);
    return p;
}

TEST(LiteralNodesTest, EveryKindWritesItsExactText) {
    // Quotes inside a character value are doubled, so a value of two quotes becomes six: four
    // inside and two around them. The sign of an interval moves in front of the quotes: -3 gives
    // INTERVAL -'3'. A null literal of type 0 is the bare word NULL. The other types use a CASE
    // whose branch cannot match, as 1 is not 2, and which has no ELSE: its result is null, while
    // the branch value gives it a type. Types 1, 3 and 9 share the character form.
    const std::vector<LiteralCase> cases = {
        {[] { return Chars("O'Neil"); }, "'O''Neil'"},
        {[] { return Chars(""); }, "''"},
        {[] { return Chars("''"); }, "''''''"},
        {[] { return Num("1.5"); }, "1.5"},
        {[] { return Num("-12"); }, "-12"},
        {[] { return Num("2.5E-3"); }, "2.5E-3"},
        {[] { return Make(&CExprDateLiteral::SetDateValue, "1995-04-09"); }, "DATE '1995-04-09'"},
        {[] { return Make(&CExprTimeLiteral::SetTimeValue, "14:52:00.000"); }, "TIME '14:52:00.000'"},
        {[] { return Make(&CExprTimeStampLiteral::SetTimeStampValue, "1995-04-09 14:52:00.000"); },
         "TIMESTAMP '1995-04-09 14:52:00.000'"},
        {[] { return Make(&CExprIntervalLiteral::SetIntervalValue, "3 04:05:06"); }, "INTERVAL '3 04:05:06'"},
        {[] { return Make(&CExprIntervalLiteral::SetIntervalValue, "2"); }, "INTERVAL '2'"},
        {[] { return Make(&CExprIntervalLiteral::SetIntervalValue, "-3"); }, "INTERVAL -'3'"},
        {[] { return new CExprNullLiteral(0); }, "NULL"},
        {[] { return new CExprNullLiteral(1); }, "case 1 when 2 then '' end"},
        {[] { return new CExprNullLiteral(2); }, "case 1 when 2 then 2 end"},
        {[] { return new CExprNullLiteral(3); }, "case 1 when 2 then '' end"},
        {[] { return new CExprNullLiteral(4); }, "case 1 when 2 then DATE '1995-04-09' end"},
        {[] { return new CExprNullLiteral(5); }, "case 1 when 2 then TIME '14:52:00.000' end"},
        {[] { return new CExprNullLiteral(6); }, "case 1 when 2 then TIMESTAMP '1995-04-09 14:52:00.000' end"},
        {[] { return new CExprNullLiteral(7); }, "case 1 when 2 then INTERVAL '2' end"},
        {[] { return new CExprNullLiteral(9); }, "case 1 when 2 then '' end"},
    };
    for (const LiteralCase& c : cases) {
        // The case hands over a new node, which is freed at the end of each pass.
        std::unique_ptr<CExpr> node(c.make());
        EXPECT_EQ(Text(*node), c.lpszText);
        // The typed nulls must count as constants too, although they are written as CASE
        // expressions.
        EXPECT_TRUE(node->IsConstant()) << c.lpszText;
    }
}

TEST(LiteralNodesTest, SignsAndSmallNumbers) {
    std::unique_ptr<CExpr> negative(Make(&CExprIntervalLiteral::SetIntervalValue, "-3"));
    EXPECT_TRUE(negative->IsNegativeConstant());
    EXPECT_TRUE(std::unique_ptr<CExpr>(Num("-0.5"))->IsNegativeConstant());
    // Zero is the boundary: it has no sign and does not count as negative.
    EXPECT_FALSE(std::unique_ptr<CExpr>(Num("0"))->IsNegativeConstant());
    // The comparison keeps the sign, so -7 counts as small although its size is above 1. The limit
    // lies a little above 1: 1.0005 is still small, 1.001 no longer is.
    for (const char* small : {"1", "1.0005", "-7"}) {
        std::unique_ptr<CExpr> n(Num(small));
        EXPECT_TRUE(IsSmallNumLiteral(n.get())) << small;
    }
    for (const char* large : {"1.001", "2"}) {
        std::unique_ptr<CExpr> n(Num(large));
        EXPECT_FALSE(IsSmallNumLiteral(n.get())) << large;
    }
    // The same digits in a character literal do not count, so the class of the node is looked at
    // as well as its value.
    std::unique_ptr<CExpr> text(Chars("1"));
    EXPECT_FALSE(IsSmallNumLiteral(text.get()));
}

TEST(LiteralNodesTest, EquivalenceComparesClassAndExactValue) {
    // Letter case matters for a, b and c. The nodes n and t hold the same text, 1, and differ only
    // in their class.
    std::unique_ptr<CExpr> a(Chars("abc")), b(Chars("ABC")), c(Chars("abc")), n(Num("1")), t(Chars("1"));
    EXPECT_TRUE(IsEquivalentExpr(a.get(), c.get()));
    EXPECT_FALSE(IsEquivalentExpr(a.get(), b.get()));
    EXPECT_FALSE(IsEquivalentExpr(n.get(), t.get()));
    // The sign is part of the value compared, even though it is written outside the quotes.
    std::unique_ptr<CExpr> i1(Make(&CExprIntervalLiteral::SetIntervalValue, "3"));
    std::unique_ptr<CExpr> i2(Make(&CExprIntervalLiteral::SetIntervalValue, "-3"));
    EXPECT_FALSE(IsEquivalentExpr(i1.get(), i2.get()));
    // Equivalence compares nodes and not SQL values: two nulls of the same type are equivalent,
    // which the SQL comparison NULL = NULL would not report, and nulls of different types are not.
    std::unique_ptr<CExpr> null2(new CExprNullLiteral(2)), null3(new CExprNullLiteral(3)), null2b(new CExprNullLiteral(2));
    EXPECT_FALSE(IsEquivalentExpr(null2.get(), null3.get()));
    EXPECT_TRUE(IsEquivalentExpr(null2.get(), null2b.get()));
}

// A prompt behind a marker that answers a literal of its value.
class MarkerPrompt : public ISqlMarkerPrompt {
public:
    // The value 42 occurs nowhere else in the marker test, so finding it in a text proves that it
    // came from the prompt.
    CExpr* CreateMarkerLiteral() override { return Num("42"); }
};

TEST(LiteralNodesTest, MarkersStayOrGiveWayToThePromptsLiteral) {
    // Outside a run, and in a run without markers, a marker cannot stay and
    // no prompt stands behind it: it is written unchanged.
    std::unique_ptr<CExprNumLiteral> unbound(Num(":P7"));
    // This check has to stay above the TestRun below, because it covers writing with no run open.
    // It also shows that a number literal takes a marker as its value.
    EXPECT_EQ(Text(*unbound), ":P7");

    TestRun run;
    MarkerPrompt prompt;
    // Both modes are set before the marker is added, and the first marker then comes back as :P1.
    // The run is given the prompt's address, so prompt has to live until the last text is written.
    run->SetParameterMarkerMode(TRUE);
    run->SetNumberedMarkers(TRUE);
    const CString marker = run->AddMarker("Amount", &prompt);
    EXPECT_EQ(std::string(marker), ":P1");
    std::unique_ptr<CExprNumLiteral> literal(Num(marker));
    EXPECT_TRUE(literal->IsMarker());
    EXPECT_EQ(Text(*literal), ":P1");
    // Writing the marker unchanged leaves the numbered mode on; the checks below show what
    // switches it off.
    EXPECT_TRUE(run->UsesNumberedMarkers());

    // While the projection is built the prompt's literal is written, and
    // marker mode ends for the rest of the run.
    run->SetProjectionBuild(TRUE);
    EXPECT_EQ(Text(*literal), "42");
    // Writing the node is what changed the run here, so the order of these checks matters.
    EXPECT_FALSE(run->GetParameterMarkerMode());
    EXPECT_FALSE(run->UsesNumberedMarkers());
    // Leaving the projection build does not bring marker mode back: the same node still writes 42.
    run->SetProjectionBuild(FALSE);
    EXPECT_EQ(Text(*literal), "42");
    EXPECT_EQ(std::string(literal->GetValue()), ":P1");  // the node keeps its marker
}

TEST(LiteralNodesTest, GrammarsAcceptTheNeutralFormsOnly) {
    // The checkers share one signature, so a plain function pointer lets a single table cover
    // them.
    struct Case {
        BOOL (*check)(const CString&);
        const char* lpszText;
        BOOL bValid;
    };
    // A number needs digits on one side of the point only, so .5 and 1. pass, but an exponent mark
    // needs digits after it. An hour may have one digit while a month may not: 4:05:06 passes and
    // 2021-1-01 fails. Seconds are optional, but a point after them must be followed by digits.
    // The interval grammar refuses -3 although SetIntervalValue accepts it, so the setter has to
    // deal with the sign apart from this check.
    const std::vector<Case> cases = {
        {IsSqlNumberText, "12", TRUE},      {IsSqlNumberText, "-1.5", TRUE},   {IsSqlNumberText, ".5", TRUE},
        {IsSqlNumberText, "1e10", TRUE},    {IsSqlNumberText, "1.", TRUE},     {IsSqlNumberText, "", FALSE},
        {IsSqlNumberText, "-", FALSE},      {IsSqlNumberText, "1,5", FALSE},   {IsSqlNumberText, "1e", FALSE},
        {IsSqlNumberText, "1 ", FALSE},     {IsSqlNumberText, "0x10", FALSE},  {IsSqlMarkerText, ":P12", TRUE},
        {IsSqlMarkerText, ":P", FALSE},     {IsSqlMarkerText, ":Px", FALSE},   {IsSqlDateText, "2021-12-31", TRUE},
        {IsSqlDateText, "2021-13-01", FALSE}, {IsSqlDateText, "2021-1-01", FALSE}, {IsSqlDateText, "21-01-01", FALSE},
        {IsSqlTimeText, "14:52", TRUE},     {IsSqlTimeText, "4:05:06", TRUE},  {IsSqlTimeText, "14:52:00.000", TRUE},
        {IsSqlTimeText, "24:00", FALSE},    {IsSqlTimeText, "14", FALSE},      {IsSqlTimeText, "14:60", FALSE},
        {IsSqlTimeText, "14:52:00.", FALSE}, {IsSqlTimeStampText, "1995-04-09 14:52:00.000", TRUE},
        {IsSqlTimeStampText, "1995-04-09", FALSE}, {IsSqlTimeStampText, "1995-04-09T14:52", FALSE},
        {IsSqlIntervalText, "3", TRUE},     {IsSqlIntervalText, "3 04:05:06", TRUE}, {IsSqlIntervalText, "04:05", TRUE},
        {IsSqlIntervalText, "-3", FALSE},   {IsSqlIntervalText, "3 x", FALSE}, {IsSqlIntervalText, "", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.lpszText), c.bValid) << c.lpszText;
    EXPECT_TRUE(IsSqlCharacterText("anything 'at' all"));
    // The explicit length 3 keeps the zero character and the b after it; without it the text would
    // end after the a.
    EXPECT_FALSE(IsSqlCharacterText(CString("a\0b", 3)));
}

// Values from outside: a character literal keeps them inside its quotes;
// every other literal refuses them with the conversion error.
TEST(LiteralNodesTest, OutsideValuesCannotLeaveTheirLiteral) {
    // None of these is a valid value for the non-character literals, yet several begin with one:
    // 2021-01-01 is a complete date and 1 a complete number. A check that stopped at the first
    // valid part would let them through.
    const std::vector<CString> injections = {
        "1 or 1=1", "x' or 'a'='a", "'); drop table t; --", CString("a\0b", 3), CString('\'', 65536),
        "2021-01-01' or '1'='1", "3 04:05:06' --", "12:00:00 or 1=1"};
    for (const CString& value : injections) {
        std::unique_ptr<CExprCharLiteral> chars;
        // The grammar decides which half applies. The value with a zero character goes to the
        // refusing half, as the grammar test above shows.
        if (IsSqlCharacterText(value)) {
            chars.reset(Chars(value));
            const std::string written = Text(*chars);
            // Q, then the value with every Q doubled, then Q: undoubling the
            // inside gives the value back, so nothing ended the literal early.
            ASSERT_GE(written.size(), 2u);
            EXPECT_EQ(written.front(), '\'');
            EXPECT_EQ(written.back(), '\'');
            std::string inside;
            const std::string body = written.substr(1, written.size() - 2);
            // Undoes the doubling. For O''Neil the first quote is kept, the second is checked and
            // skipped, and the result is O'Neil. A single quote, at the end or before another
            // character, fails one of the assertions.
            for (size_t i = 0; i < body.size(); ++i) {
                inside += body[i];
                if (body[i] == '\'') {
                    ASSERT_LT(i + 1, body.size());
                    ASSERT_EQ(body[i + 1], '\'');
                    ++i;
                }
            }
            // Compares the whole value, so lost or added characters show up as well as quoting
            // mistakes.
            EXPECT_EQ(inside, std::string(value.View()));
        } else {
            CExprCharLiteral refused;
            EXPECT_THROW(refused.SetCharValue(value), CCExprGenerationException);
        }
        // Each setter is called on a newly made node, so no earlier value plays a part in the
        // refusal.
        CExprNumLiteral number;
        EXPECT_THROW(number.SetNumValue(value), CCExprGenerationException);
        CExprDateLiteral date;
        EXPECT_THROW(date.SetDateValue(value), CCExprGenerationException);
        CExprTimeLiteral time;
        EXPECT_THROW(time.SetTimeValue(value), CCExprGenerationException);
        CExprTimeStampLiteral stamp;
        EXPECT_THROW(stamp.SetTimeStampValue(value), CCExprGenerationException);
        CExprIntervalLiteral interval;
        EXPECT_THROW(interval.SetIntervalValue(value), CCExprGenerationException);
    }
}

TEST(LiteralNodesTest, StoredValuesAreCheckedAgainBeforeWriting) {
    std::unique_ptr<CExpr> date(Make(&CExprDateLiteral::SetDateValue, "1995-04-09"));
    zeltest::Bytes bytes = zeltest::StoreObject(date.get());
    // Damage the stored value: "1995-04-09" becomes "1995' or 1".
    const std::string good = "1995-04-09";
    // The search relies on the archive holding the value as plain characters. If it did not, the
    // assertion below would stop the test before the copy could write past the end.
    auto it = std::search(bytes.begin(), bytes.end(), good.begin(), good.end());
    ASSERT_NE(it, bytes.end());
    // Ten characters, the same as the date it replaces, so the bytes around it, and any stored
    // length, still fit.
    const std::string bad = "1995' or 1";
    std::copy(bad.begin(), bad.end(), it);
    // Loading the damaged node succeeds; the value is refused when its text is written, and with a
    // different exception from the one the setters throw.
    std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_THROW(Text(*read), CSqlGenerationError);
}

TEST(LiteralNodesTest, EveryKindRoundTripsThroughAnArchive) {
    // The values cover the less usual forms: a quote to double, a marker in place of a number, a
    // typed null, a signed interval with a time part, and times without seconds.
    std::vector<std::unique_ptr<CExpr>> nodes;
    nodes.emplace_back(Chars("O'Neil"));
    nodes.emplace_back(Num(":P3"));
    nodes.emplace_back(new CExprNullLiteral(6));
    nodes.emplace_back(Make(&CExprIntervalLiteral::SetIntervalValue, "-3 04:05:06"));
    nodes.emplace_back(Make(&CExprDateLiteral::SetDateValue, "1995-04-09"));
    nodes.emplace_back(Make(&CExprTimeLiteral::SetTimeValue, "14:52"));
    nodes.emplace_back(Make(&CExprTimeStampLiteral::SetTimeStampValue, "1995-04-09 14:52"));
    for (const auto& node : nodes) {
        std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(zeltest::StoreObject(node.get())));
        ASSERT_NE(read, nullptr);
        // The object comes back through a CExpr pointer, so its runtime class shows whether the
        // right type was created.
        EXPECT_EQ(read->GetRuntimeClass(), node->GetRuntimeClass());
        EXPECT_EQ(read->GetKind(), node->GetKind());
        EXPECT_TRUE(IsEquivalentExpr(read.get(), node.get()));
        // The marker :P3 can be compared as text too, because without a run it is written
        // unchanged.
        EXPECT_EQ(Text(*read), Text(*node));
    }
}

}  // namespace
