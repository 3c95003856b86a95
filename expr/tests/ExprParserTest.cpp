// The parser and type checker: grammar, types, push-down and where each
// problem is marked.
#include "AtExprFunctionTokens.h"
#include "CExprParser.h"
#include "ExprTestSupport.h"
#include "ExprUserFunctionCall.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parses tokens the way the editor does, keeping the annotations.
class ParseRun {
public:
    // Takes over one reference to the listed tokens, so a caller builds fresh tokens for a run and
    // does not release them. With n tokens, indexes 0 to n-1 follow the written order and index n
    // is the end token; many checks below rely on that count.
    ParseRun(int kind, std::initializer_list<AtExprToken*> tokens, BOOL columnLevel = FALSE) : m_tokens(tokens) {
        m_list.assign(m_tokens.begin(), m_tokens.end());
        m_list.push_back(&m_end);
        // The parser is gone when the constructor returns. What the tests read later is held in
        // the tokens and in the three public results.
        CExprParser parser;
        parsed = parser.Run(m_list, kind, &type, &pushDown, FALSE, columnLevel);
    }
    // Walks m_tokens rather than m_list, because m_list also holds the address of m_end, which is
    // a member and is destroyed with the object.
    ~ParseRun() {
        for (AtExprToken* t : m_tokens) t->Release();
    }
    AtExprToken* operator[](size_t i) const { return m_list[i]; }
    AtExprToken* End() { return &m_end; }
    // Asks for the first annotation word and passes null for the two others. The word starts at 0,
    // so a call that writes nothing reads as no bits set.
    DWORD Bits(size_t i) const {
        DWORD w1 = 0;
        m_list[i]->GetAnnotationBits(&w1, nullptr, nullptr);
        return w1;
    }
    bool Structure(size_t i) const { return (Bits(i) & ParseBit::StructureError) != 0; }
    bool Mismatch(size_t i) const { return (Bits(i) & ParseBit::TypeMismatch) != 0; }
    // Index of the first token with an error, or -1.
    int FirstError() const {
        // The end token takes part in the search, so an error about missing input is found too, at
        // index m_tokens.size().
        for (size_t i = 0; i < m_list.size(); ++i)
            if (m_list[i]->HasParseError()) return static_cast<int>(i);
        return -1;
    }

    BOOL parsed = FALSE;
    // Starts at -1 so that a 0 seen by a test must have been written by Run, which the tests for
    // refused input check.
    int type = -1;
    int pushDown = -1;

private:
    std::vector<AtExprToken*> m_tokens;
    std::vector<AtExprToken*> m_list;
    AtExprEOExpr m_end;
};

constexpr int kFilter = AtExpr::KindFilter;
constexpr int kCalc = AtExpr::KindCalculation;

}  // namespace

TEST(ExprParser, OnlyTheEndTokenIsAStructureError) {
    // With no tokens the list holds just the end token, so index 0 is the end token here.
    ParseRun run(kFilter, {});
    EXPECT_FALSE(run.parsed);
    EXPECT_EQ(run.type, 0);
    EXPECT_TRUE(run.Structure(0));
}

TEST(ExprParser, UnsetKindDoesNotParse) {
    // The lone number is harmless input, so the refusal comes from the kind 0. Type and push-down
    // must still be overwritten with 0.
    ParseRun run(0, {Num("1")});
    EXPECT_FALSE(run.parsed);
    EXPECT_EQ(run.type, 0);
    EXPECT_EQ(run.pushDown, 0);
}

TEST(ExprParser, ArithmeticResultTypes) {
    struct Case {
        // Types are plain codes: 2 is a number, 3 a string, 4 a date, 5 a time, 6 a date-time, and
        // 7 the difference of two dates. So date + time gives 6, date - date gives 7, 7 / 7 gives
        // the number 2, and 7 / 2 stays 7.
        int left, op, right, result;
    } cases[] = {
        {4, TokId::Plus, 5, 6},     {4, TokId::Minus, 4, 7},     {7, TokId::Divide, 7, 2},
        {7, TokId::Divide, 2, 7},   {2, TokId::Multiply, 7, 7},  {3, TokId::Plus, 3, 3},
        {2, TokId::Plus, 2, 2},     {6, TokId::Minus, 7, 6},     {4, TokId::Plus, 7, 4},
        {3, TokId::Concat, 3, 3},
    };
    for (const Case& c : cases) {
        // Adds the row to the failure message; without it a failing row could not be told from the
        // others in the loop.
        SCOPED_TRACE(testing::Message() << c.left << " op " << c.op << " " << c.right);
        ParseRun run(kCalc, {Ref("a", c.left), Tok(c.op), Ref("b", c.right)});
        EXPECT_TRUE(run.parsed);
        EXPECT_EQ(run.type, c.result);
    }
    // Two strings can be added but not subtracted. The mismatch is marked on the operator at index
    // 1, not on an operand.
    ParseRun mismatch(kCalc, {Ref("a", 3), Tok(TokId::Minus), Ref("b", 3)});
    EXPECT_FALSE(mismatch.parsed);
    EXPECT_TRUE(mismatch.Mismatch(1));
    // Concatenation joins strings only.
    for (int other : {2, 4}) {
        // A number and then a date is tried on the left and on the right of a string. The place of
        // the mark is checked for the left case alone.
        ParseRun left(kCalc, {Ref("a", other), Tok(TokId::Concat), Ref("b", 3)});
        EXPECT_FALSE(left.parsed);
        EXPECT_TRUE(left.Mismatch(1));
        ParseRun right(kCalc, {Ref("a", 3), Tok(TokId::Concat), Ref("b", other)});
        EXPECT_FALSE(right.parsed);
    }
}

TEST(ExprParser, PlusModeFollowsTheOperandTypes) {
    ParseRun strings(kCalc, {Ref("a", 3), Tok(TokId::Plus), Ref("b", 3)});
    // The cast is unchecked and relies on Tok building an AtExprOperatorPlus for this id. The mode
    // is stored in the token, so it has to be read while the run is alive.
    EXPECT_EQ(static_cast<AtExprOperatorPlus*>(strings[1])->GetMode(), 0);
    ParseRun numbers(kCalc, {Ref("a", 2), Tok(TokId::Plus), Num("1")});
    EXPECT_EQ(static_cast<AtExprOperatorPlus*>(numbers[1])->GetMode(), 1);
    // A plus token that was not parsed reports 2, which shows that the 0 and 1 above were set by
    // the parse.
    AtExprOperatorPlus fresh;
    EXPECT_EQ(fresh.GetMode(), 2);
}

TEST(ExprParser, WhereStructureErrorsAreMarked) {
    {  // a + * b: the error is on b
        ParseRun run(kCalc, {Ref("a", 2), Tok(TokId::Plus), Tok(TokId::Multiply), Ref("b", 2)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(3));
    }
    {  // 2 * - 3: the sign right after an operator
        ParseRun run(kCalc, {Num("2"), Tok(TokId::Multiply), Tok(TokId::Minus), Num("3")});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(2));
    }
    {  // NOT NOT x: the token after the second NOT
        // FirstError also proves that neither NOT is marked; testing index 2 alone would not.
        ParseRun run(kFilter, {Tok(TokId::Not), Tok(TokId::Not), Ref("x", 1)});
        EXPECT_FALSE(run.parsed);
        EXPECT_EQ(run.FirstError(), 2);
    }
    {  // x NOT = y
        ParseRun run(kFilter, {Ref("x", 2), Tok(TokId::Not), Tok(TokId::Equal), Ref("y", 2)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(2));
    }
    {  // a calculation is never a bare condition
        ParseRun run(kCalc, {Ref("a", 2), Tok(TokId::Equal), Ref("b", 2)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(1));
    }
    {  // ( a = b ) in a calculation: the = and the first inner token
        // One fault leaves two different marks: a structure error on the = at index 2 and a type
        // mismatch on a at index 1, the first token inside the parentheses.
        ParseRun run(kCalc, {Tok(TokId::LeftParen), Ref("a", 2), Tok(TokId::Equal), Ref("b", 2),
                             Tok(TokId::RightParen)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(2));
        EXPECT_TRUE(run.Mismatch(1));
    }
    {  // a bare number as a condition: on the end token, with the predicate hint
        // The number is a reference of type 2 at index 0, so the end token is index 1.
        ParseRun run(kFilter, {Ref("x", 2)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(1));
        // Comparing the masked value with the whole mask requires all bits of 0x5010; a plain
        // non-zero test would pass with one of them. Further bits may be set.
        EXPECT_EQ(run.Bits(1) & 0x5010, 0x5010u);
    }
    {  // BETWEEN without AND
        // The comma at index 3 stands where AND has to be, so it carries the mark.
        ParseRun run(kFilter, {Ref("x", 2), Tok(TokId::Between), Num("1"), Tok(TokId::Comma), Num("2")});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(3));
    }
}

TEST(ExprParser, SignWhereNoNumberIsExpected) {
    // A sign may open an operand, but UPPER wants a string there. The minus is therefore a type
    // mismatch and not a structure error, unlike the sign in 2 * - 3 above.
    ParseRun run(kCalc, {Tok(TokId::Upper), Tok(TokId::LeftParen), Tok(TokId::Minus), Ref("x", 2),
                         Tok(TokId::RightParen)});
    EXPECT_FALSE(run.parsed);
    EXPECT_TRUE(run.Mismatch(2));
    EXPECT_FALSE(run.Structure(2));
}

TEST(ExprParser, ConditionsAndPredicates) {
    struct Case {
        const char* what;
        std::vector<AtExprToken*> tokens;
        BOOL parsed;
    };
    // Returns just the verdict, since r releases the tokens when the lambda ends. Use a named
    // ParseRun where a test has to look at the marks.
    auto run = [](std::initializer_list<AtExprToken*> tokens) {
        ParseRun r(kFilter, tokens);
        return r.parsed;
    };
    EXPECT_TRUE(run({Ref("a", 2), Tok(TokId::GreaterThan), Num("1"), Tok(TokId::And), Ref("s", 3),
                     Tok(TokId::Like), Str("A%")}));
    EXPECT_TRUE(run({Ref("a", 2), Tok(TokId::In), Tok(TokId::LeftParen), Num("1"), Tok(TokId::Comma), Num("2"),
                     Tok(TokId::RightParen)}));
    // NOT is accepted between an operand and BETWEEN, while the same NOT before = is refused in
    // the structure tests. The AND here belongs to the range and does not join two conditions.
    EXPECT_TRUE(run({Ref("a", 2), Tok(TokId::Not), Tok(TokId::Between), Num("1"), Tok(TokId::And), Num("9")}));
    // IsMissing follows its operand and takes nothing on its right. The type 1 reference b stands
    // as a condition without a comparison.
    EXPECT_TRUE(run({Ref("a", 2), Tok(TokId::IsMissing), Tok(TokId::Or), Tok(TokId::Not), Ref("b", 1)}));
    // A date operand where a time is expected passes as a date-time.
    EXPECT_TRUE(run({Ref("t", 5), Tok(TokId::Equal), Date("2024-01-01")}));
    // The pattern of LIKE must be a string constant.
    EXPECT_FALSE(run({Ref("s", 3), Tok(TokId::Like), Ref("p", 3)}));
    // IN needs a list or a data set.
    EXPECT_FALSE(run({Ref("a", 2), Tok(TokId::In), Num("1")}));
    // Comparing a number with a string.
    EXPECT_FALSE(run({Ref("a", 2), Tok(TokId::Equal), Str("x")}));
}

TEST(ExprParser, DateConstantsLearnTheirLiteralForm) {
    {
        // The two runs differ only in the type of the left operand. Next to a date-time (6) the
        // constant ends with the flag FALSE, next to a date (4) with TRUE, so the flag follows the
        // context and not the text.
        ParseRun run(kFilter, {Ref("dt", 6), Tok(TokId::Equal), Date("2024-01-01")});
        EXPECT_TRUE(run.parsed);
        EXPECT_FALSE(static_cast<AtExprDateConstant*>(run[2])->GetDateLiteral());
    }
    {
        ParseRun run(kFilter, {Ref("d", 4), Tok(TokId::Equal), Date("2024-01-01")});
        EXPECT_TRUE(run.parsed);
        EXPECT_TRUE(static_cast<AtExprDateConstant*>(run[2])->GetDateLiteral());
    }
}

TEST(ExprParser, FunctionForms) {
    // Hands the type out through a pointer because the run, with its tokens, ends inside the
    // lambda. The type is written for a refused call too, so check it after an accepted one.
    auto calc = [](std::initializer_list<AtExprToken*> tokens, int* type) {
        ParseRun r(kCalc, tokens);
        *type = r.type;
        return r.parsed;
    };
    int type = 0;
    EXPECT_TRUE(calc({Tok(TokId::Substring), Tok(TokId::LeftParen), Str("abc"), Tok(TokId::Comma), Num("1"),
                      Tok(TokId::Comma), Num("2"), Tok(TokId::RightParen)},
                     &type));
    EXPECT_EQ(type, 3);
    // The comma between the two arguments is left out.
    EXPECT_FALSE(calc({Tok(TokId::Substring), Tok(TokId::LeftParen), Str("abc"), Num("1"), Tok(TokId::RightParen)},
                      &type));
    EXPECT_FALSE(calc({Tok(TokId::Upper), Tok(TokId::LeftParen), Num("5"), Tok(TokId::RightParen)}, &type));
    EXPECT_TRUE(calc({Tok(TokId::Extract), Tok(TokId::LeftParen), Str("YEAR"), Tok(TokId::Comma), Ref("dt", 6),
                      Tok(TokId::RightParen)},
                     &type));
    EXPECT_EQ(type, 2);
    // Even a function without arguments is written with its pair of parentheses.
    EXPECT_TRUE(calc({Tok(TokId::Today), Tok(TokId::LeftParen), Tok(TokId::RightParen)}, &type));
    EXPECT_EQ(type, 4);
    EXPECT_TRUE(calc({Tok(TokId::Year), Tok(TokId::LeftParen), Ref("d", 4), Tok(TokId::RightParen)}, &type));
    EXPECT_EQ(type, 2);
}

TEST(ExprParser, IfLookupAndCount) {
    {
        // The result type 3 comes from the two branches, not from the numbers compared in the
        // condition. The expression parses and still reports no push-down.
        ParseRun run(kCalc, {Tok(TokId::If), Tok(TokId::LeftParen), Ref("a", 2), Tok(TokId::GreaterThan), Num("1"),
                             Tok(TokId::RightParen), Tok(TokId::Then), Tok(TokId::LeftParen), Str("x"),
                             Tok(TokId::RightParen), Tok(TokId::Else), Tok(TokId::LeftParen), Str("y"),
                             Tok(TokId::RightParen)});
        EXPECT_TRUE(run.parsed);
        EXPECT_EQ(run.type, 3);
        EXPECT_EQ(run.pushDown, 0);
    }
    {  // IF without ELSE: the token found instead
        // Eight tokens fill indexes 0 to 7, so the mark at index 8 is on the end token.
        ParseRun run(kCalc, {Tok(TokId::If), Tok(TokId::LeftParen), Ref("b", 1), Tok(TokId::RightParen),
                             Tok(TokId::Then), Tok(TokId::LeftParen), Num("1"), Tok(TokId::RightParen)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(8));
    }
    {  // LOOKUP ( k ) IN ( 1 MAP 'a' , 2 MAP 'b' ) DEFAULT NULL
        // The type is that of the mapped strings, 3; neither the numeric key nor the NULL default
        // decides it.
        ParseRun run(kCalc, {Tok(TokId::Lookup), Tok(TokId::LeftParen), Ref("k", 2), Tok(TokId::RightParen),
                             Tok(TokId::In), Tok(TokId::LeftParen), Num("1"), Tok(TokId::Map), Str("a"),
                             Tok(TokId::Comma), Num("2"), Tok(TokId::Map), Str("b"), Tok(TokId::RightParen),
                             Tok(TokId::Default), Tok(TokId::Null)});
        EXPECT_TRUE(run.parsed);
        EXPECT_EQ(run.type, 3);
        EXPECT_EQ(run.pushDown, 0);
    }
    {  // LOOKUP without DEFAULT
        // Ten tokens fill indexes 0 to 9, so the missing DEFAULT is reported on the end token at
        // index 10.
        ParseRun run(kCalc, {Tok(TokId::Lookup), Tok(TokId::LeftParen), Ref("k", 2), Tok(TokId::RightParen),
                             Tok(TokId::In), Tok(TokId::LeftParen), Num("1"), Tok(TokId::Map), Str("a"),
                             Tok(TokId::RightParen)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(10));
    }
    {  // COUNT without "("
        ParseRun run(kCalc, {Tok(TokId::Count), Ref("x", 2)});
        EXPECT_FALSE(run.parsed);
        EXPECT_TRUE(run.Structure(1));
    }
    {  // count ( rows ) is a number
        ParseRun run(kCalc, {Tok(TokId::Count), Tok(TokId::LeftParen), Tok(TokId::Rows), Tok(TokId::RightParen)});
        EXPECT_TRUE(run.parsed);
        EXPECT_EQ(run.type, 2);
    }
}

TEST(ExprParser, ForLists) {
    // Puts SUM ( x ) and the BreakFor token in front of the given items and parses the whole. It
    // calls the parser directly because ParseRun takes a fixed initializer list, so the helper
    // must release the tokens itself.
    auto sumFor = [](std::initializer_list<AtExprToken*> forItems) {
        std::vector<AtExprToken*> all = {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("x", 2), Tok(TokId::RightParen),
                                         Tok(TokId::BreakFor)};
        all.insert(all.end(), forItems.begin(), forItems.end());
        AtExprEOExpr end;
        all.push_back(&end);
        CExprParser parser;
        int type = 0, push = 0;
        const BOOL parsed = parser.Run(all, kCalc, &type, &push, FALSE, FALSE);
        // The end token lives on the stack and must leave the list before the loop, which releases
        // heap tokens.
        all.pop_back();
        for (AtExprToken* t : all) t->Release();
        return parsed;
    };
    EXPECT_TRUE(sumFor({Ref("y", 3)}));
    EXPECT_TRUE(sumFor({Ref("y", 3), Tok(TokId::Comma), Ref("z", 2)}));
    // Report is accepted alone but not next to another item, whichever of the two comes first.
    EXPECT_TRUE(sumFor({Tok(TokId::Report)}));
    EXPECT_FALSE(sumFor({Tok(TokId::Report), Tok(TokId::Comma), Ref("y", 3)}));
    EXPECT_FALSE(sumFor({Ref("y", 3), Tok(TokId::Comma), Tok(TokId::Report)}));
}

TEST(ExprParser, PushDown) {
    ParseRun plain(kFilter, {Ref("a", 2), Tok(TokId::Equal), Num("1")});
    EXPECT_EQ(plain.pushDown, 1);
    // Same expression as above except for the third argument of Ref, and that one reference is
    // enough to turn push-down off for the whole expression.
    ParseRun local(kFilter, {Ref("a", 2, FALSE), Tok(TokId::Equal), Num("1")});
    EXPECT_EQ(local.pushDown, 0);
    ParseRun dates(kCalc, {Ref("a", 4), Tok(TokId::Minus), Ref("b", 4)});
    EXPECT_EQ(dates.pushDown, 0);
    ParseRun aggregate(kCalc, {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("x", 2), Tok(TokId::RightParen)});
    // Refused input can report push-down 0 as well, so this check shows that the 0 below belongs
    // to an accepted expression.
    EXPECT_TRUE(aggregate.parsed);
    EXPECT_EQ(aggregate.pushDown, 0);
}

TEST(ExprParser, ColumnLevelReferencesDoNotMix) {
    auto* columnLevel = new TestValue("c", 2);
    columnLevel->m_columnLevel = TRUE;
    // The last argument turns on the column-level mode. The first reference is flagged as column
    // level and d is not, so the mark falls on d at index 2.
    ParseRun run(kCalc, {new AtExprAtValue(columnLevel), Tok(TokId::Plus), Ref("d", 2)}, TRUE);
    EXPECT_FALSE(run.parsed);
    EXPECT_TRUE(run.Structure(2));
}

TEST(ExprParser, PassThroughFunctionSkipsTheCheck) {
    // A plus with no operands after the function would not pass the grammar, so success shows that
    // the tokens were not checked. The expression also counts as fit for push-down.
    std::unique_ptr<AtExpr> expr(MakeExpr(kCalc, {Tok(TokId::DatabasePassThroughFunction), Tok(TokId::Plus)}));
    EXPECT_TRUE(expr->Parse());
    EXPECT_TRUE(expr->CanBePushedDown());
}

TEST(ExprParser, DeepNestingIsRefusedWithoutOverflow) {
    // Builds depth openings, the number 1 and depth closings. A plain parenthesis adds one token
    // per opening, another id adds itself and its parenthesis: nested(2, TokId::Absolute) is
    // Absolute ( Absolute ( 1 ) ), seven tokens.
    auto nested = [](int depth, int openId) {
        std::unique_ptr<AtExpr> expr(new AtExpr(kCalc));
        for (int i = 0; i < depth; ++i) {
            if (openId != TokId::LeftParen) expr->AddToken(Tok(openId));
            expr->AddToken(Tok(TokId::LeftParen));
        }
        expr->AddToken(Num("1"));
        for (int i = 0; i < depth; ++i) expr->AddToken(Tok(TokId::RightParen));
        return expr->Parse();
    };
    // Keeps the limit honest from below: a kMaxNesting under 100 could make these reasonable
    // depths fail.
    EXPECT_TRUE(nested(100, TokId::LeftParen));
    EXPECT_TRUE(nested(100, TokId::Absolute));
    // Just past the limit the refusal comes from the count. The depths of 10000 below also check
    // that Parse returns at all, since recursion that deep could exhaust the stack.
    EXPECT_FALSE(nested(CExprParser::kMaxNesting + 10, TokId::LeftParen));
    EXPECT_FALSE(nested(10000, TokId::LeftParen));
    EXPECT_FALSE(nested(10000, TokId::Absolute));
    EXPECT_FALSE(nested(10000, TokId::Sum));
}

TEST(ExprParser, ModelExpressionKeepsNoAnnotations) {
    std::unique_ptr<AtExpr> expr(MakeExpr(kCalc, {Num("5"), Tok(TokId::Plus), Num("1")}));
    EXPECT_TRUE(expr->Parse());
    EXPECT_EQ(expr->GetDataType(), 2);
    // Parsing through AtExpr leaves its own tokens without annotations, while CExprParser::Run
    // leaves them on the list it is given. Tests that look at marks therefore call Run.
    for (AtExprToken* t : expr->GetTokens()) EXPECT_FALSE(t->HasAnnotation());
}

namespace {

// A user function with one fixed argument and a repeating pair.
class FakeCall : public IExprUserFunctionCall {
public:
    BOOL HasDefinition() override { return TRUE; }
    int GetDefinitionKind() override { return kind; }
    // Three defined arguments, the last two of which repeat, allow 1 + 2n arguments in a call: 1,
    // 3, 5 and so on.
    int GetDefinitionArgCount() override { return 3; }
    // Accepts any scalar, here and in GetArgumentMask, so that the number of arguments decides the
    // outcome and not their types.
    WORD GetArgumentType(int, BOOL) override { return ExprMask::AnyScalar; }
    BOOL IsRestricted() override { return FALSE; }
    int GetResultType() override { return ExprType::Number; }
    int GetRepeatingArgCount() override { return 2; }
    int GetOptionalArgCount() override { return 0; }
    WORD GetArgumentMask(int, BOOL) override { return ExprMask::AnyScalar; }
    BOOL TakesResultType(int) override { return FALSE; }
    BOOL IsArgumentTypeFixed(int) override { return TRUE; }
    void FixArgumentType(int, int) override {}
    void ResetArgumentTypes() override {}
    // The parser reports the form it chose for the call here; -1 means that it reported none.
    void SetFormFlag(int flag) override { form = flag; }
    // Set by the tests before parsing: 2 can run on either side, 1 belongs to the database only.
    int kind = 2;
    int form = -1;
};

class FakeUserFunction : public AtExprFunctionToken {
public:
    FakeUserFunction() : AtExprFunctionToken(ExprTokenRowOf(TokId::UserFunction)) {}
    // Points into the token itself, so the call object is valid exactly as long as the token.
    IExprUserFunctionCall* GetUserFunctionCall() override { return &call; }
    FakeCall call;
};

// Writes the call around the arguments and puts commas between them: three numbers become f ( 1 ,
// 2 , 3 ). The kind has to be set before Parse, which reads it to choose the form.
BOOL ParseCall(std::initializer_list<AtExprToken*> args, int* form = nullptr, int kind = 2) {
    auto* f = new FakeUserFunction;
    f->call.kind = kind;
    std::unique_ptr<AtExpr> expr(new AtExpr(AtExpr::KindCalculation));
    expr->AddToken(f);
    expr->AddToken(Tok(TokId::LeftParen));
    bool first = true;
    for (AtExprToken* a : args) {
        if (!first) expr->AddToken(Tok(TokId::Comma));
        expr->AddToken(a);
        first = false;
    }
    expr->AddToken(Tok(TokId::RightParen));
    const BOOL parsed = expr->Parse();
    // Read before the return, because f belongs to the expression, which is destroyed when the
    // function ends.
    if (form) *form = f->call.form;
    return parsed;
}

}  // namespace

TEST(ExprParser, UserFunctionRepeatingGroups) {
    int form = -1;
    // The fixed argument alone is a complete call, with the pair repeated zero times.
    EXPECT_TRUE(ParseCall({Num("1")}, &form));
    EXPECT_EQ(form, 1);  // either side, no local argument: the database
    EXPECT_TRUE(ParseCall({Num("1"), Num("2"), Num("3")}));
    EXPECT_TRUE(ParseCall({Num("1"), Num("2"), Num("3"), Num("4"), Num("5")}));
    // A call that stops inside a repetition is refused.
    EXPECT_FALSE(ParseCall({Num("1"), Num("2")}));
    // The same call with kind 0 gets form 0, so the form depends on the kind and not just on the
    // arguments.
    EXPECT_TRUE(ParseCall({Num("1")}, &form, 0));
    EXPECT_EQ(form, 0);
}

TEST(ExprParser, DatabaseOnlyFunctionRefusesAggregates) {
    auto* f = new FakeUserFunction;
    f->call.kind = 1;
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {f, Tok(TokId::LeftParen), Tok(TokId::Sum), Tok(TokId::LeftParen),
                                           Ref("x", 2), Tok(TokId::RightParen), Tok(TokId::RightParen)}));
    // Copies the pointers so that the end token can be added without touching the expression. The
    // expression still owns the tokens, hence no release here.
    std::vector<AtExprToken*> list(expr->GetTokens().begin(), expr->GetTokens().end());
    AtExprEOExpr end;
    list.push_back(&end);
    CExprParser parser;
    int type = 0, push = 0;
    EXPECT_FALSE(parser.Run(list, AtExpr::KindCalculation, &type, &push, FALSE, FALSE));
    EXPECT_TRUE(list[0]->HasParseError());   // the function: its argument needs the program
    EXPECT_TRUE(list[3]->HasParseError());   // the token after the aggregate
    // The form is set even though the call is refused.
    EXPECT_EQ(f->call.form, 1);
}

TEST(ExprParser, HintsForTheEditor) {
    // 5 + |: after a complete number operand the token behind it offers the
    // arithmetic operators; an operand position offers values, constants,
    // IF and "(".
    ParseRun run(kCalc, {Num("5"), Tok(TokId::Plus), Num("1")});
    EXPECT_TRUE(run.parsed);
    // Hints sit on the token at the position they describe: index 1 follows the complete operand
    // 5, index 2 is where an operand is expected, and index 3 is the end token. The masks demand
    // these bits and allow others.
    EXPECT_EQ(run.Bits(1) & 0x404000E, 0x404000Eu);
    EXPECT_EQ(run.Bits(2) & 0x818041, 0x818041u);
    EXPECT_EQ(run.Bits(3) & 0x40000, 0x40000u);
    // In a condition, the token after a boolean operand offers and/or.
    ParseRun cond(kFilter, {Ref("a", 2), Tok(TokId::Equal), Num("1")});
    EXPECT_EQ(cond.Bits(3) & 0xC00, 0xC00u);
    // IN lists tell the editor how many values a prompt may supply there.
    ParseRun in(kFilter, {Ref("a", 2), Tok(TokId::In), Tok(TokId::LeftParen), Num("1"), Tok(TokId::RightParen)});
    // The largest signed 32-bit value, in effect no limit on the values given inside the list.
    EXPECT_EQ(in[3]->GetValueCount(), 0x7FFFFFFF);
    ParseRun between(kFilter, {Ref("a", 2), Tok(TokId::Between), Num("1"), Tok(TokId::And), Num("2")});
    // The first bound may be filled with two values joined by AND, so a single prompt at index 2
    // can supply the whole range.
    EXPECT_EQ(between[2]->GetValueCount(), 2);
    EXPECT_EQ(between[2]->GetSeparatorId(), TokId::And);
    EXPECT_NE(between[2]->GetAnnotationObject(), nullptr);
}
