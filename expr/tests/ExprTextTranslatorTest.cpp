// Automation expression text into tokens: the pieces, the literal classes,
// references, prompts, keywords, functions and every error number.
#include "AtExprConstantTokens.h"
#include "AtExprUserFunctionToken.h"
#include "ExprEnvironment.h"
#include "ExprTestSupport.h"
#include "ExprTextTranslator.h"
#include "FunctionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Takes expression text through its stages, first splitting, literal classes and keyword lookup by
// themselves, then the whole translation into tokens. Errors do not stop the work: they go to the
// sink in the order they are found, and the tests compare that order. TestNames answers for
// catalog values, query columns and prompts, and texts without such names are translated with a
// null pointer in its place. Expressions here are given back through Released.
class RecordingSink : public TranslationErrorSink {
public:
    void SignalError(UINT number, const CString& text) override { errors.emplace_back(number, text); }
    std::vector<UINT> Numbers() const {
        std::vector<UINT> numbers;
        for (const auto& e : errors) numbers.push_back(e.first);
        return numbers;
    }
    std::vector<std::pair<UINT, CString>> errors;
};

// A catalog with one value, a query with one column, and prompts made for
// the names they are asked for.
class TestNames : public IExprTranslationNames {
public:
    // A null result says the name is no catalog value, which leaves the query column to be tried.
    // Both is known to the two lookups, to show which one wins.
    AtValue* CreateCatalogReference(const CString& name) override {
        if (name != "Sales" && name != "Both") return nullptr;
        auto* value = new TestValue(name, 2);
        value->m_kind = AtValueKind::CatalogRef;
        return value;
    }
    // Only the address of m_column is used, as the column's identity. The second name is written
    // here as it reads after its escape is undone.
    AtQCol* FindQueryColumn(const CString& name) override {
        if (name == "Both" || name == "Col]x") return reinterpret_cast<AtQCol*>(&m_column);
        return nullptr;
    }
    // The prompts stay with this object while the tokens merely point to them, so it must outlive
    // the expressions it made tokens for.
    AtExprToken* CreatePromptToken(const CString& name) override {
        auto* prompt = new TestPrompt(name, 3);
        prompts.emplace_back(prompt);
        auto* token = new TestPromptToken<TokId::Prompt>;
        // A local holder is enough, because SetPromptHolder copies the prompt pointer into the
        // token's own holder and does not keep this one.
        TestHolder holder(prompt);
        token->SetPromptHolder(&holder);
        return token;
    }
    std::vector<std::unique_ptr<TestPrompt>> prompts;

private:
    int m_column = 0;
};

std::vector<CString> Pieces(const char* text, RecordingSink& sink) { return SplitExpressionText(text, sink); }

// For texts that should split without errors; whatever is reported is dropped.
std::vector<CString> Pieces(const char* text) {
    RecordingSink sink;
    return Pieces(text, sink);
}

std::vector<int> TokenIds(const AtExpr& expr) {
    std::vector<int> ids;
    for (const AtExprToken* t : expr.GetTokens()) ids.push_back(t->GetId());
    return ids;
}

// The query layer's references to query columns.
class QueryColumns : public IExprEnvironment {
public:
    // The kind set here is what tells this reference apart from a catalog reference in the test
    // below.
    AtValue* CreateQueryColumnReference(AtQCol*) override {
        auto* value = new TestValue("column", 2);
        value->m_kind = AtValueKind::QueryColumnRef;
        return value;
    }
};

// Lets a unique_ptr give up its reference through Release instead of deleting the object.
struct Released {
    void operator()(ZelObject* o) const { o->Release(); }
};

}  // namespace

TEST(ExprTextTranslator, Pieces) {
    using V = std::vector<CString>;
    EXPECT_EQ(Pieces("  a+b"), (V{"a", "+", "b"}));
    // Two-character operators are tried before single ones, so <= stays whole and does not become
    // < and =.
    EXPECT_EQ(Pieces("x<=y<>z<w>=v>u"), (V{"x", "<=", "y", "<>", "z", "<", "w", ">=", "v", ">", "u"}));
    // A minus sign followed by a digit starts a number, also after a word or
    // a closing parenthesis; a subtraction needs a blank.
    EXPECT_EQ(Pieces("a-1"), (V{"a", "-1"}));
    EXPECT_EQ(Pieces("(a)-1"), (V{"(", "a", ")", "-1"}));
    EXPECT_EQ(Pieces("a - 1"), (V{"a", "-", "1"}));
    EXPECT_EQ(Pieces("a-->b"), (V{"a", "-->", "b"}));
    // A piece that starts with a digit runs on through dashes, colons, semicolon and points, so a
    // date with its time remains one piece.
    EXPECT_EQ(Pieces("2020-01-31;10:00:00.000"), (V{"2020-01-31;10:00:00.000"}));
    EXPECT_EQ(Pieces("f2(x)"), (V{"f2", "(", "x", ")"}));  // digits inside a word stay in it
    EXPECT_EQ(Pieces("a , b"), (V{"a", ",", "b"}));          // a one-character word is a piece
    // Strings, bracketed names and prompts keep their delimiters and inner blanks; the delimiters
    // tell the translation what the piece is.
    EXPECT_EQ(Pieces("'a b' [c d] ?e f?"), (V{"'a b'", "[c d]", "?e f?"}));
    EXPECT_EQ(Pieces("'x\\'y'"), (V{"'x\\'y'"}));
    EXPECT_EQ(Pieces("'x\\\\'y"), (V{"'x\\\\'", "y"}));  // the backslash before the quote is escaped
    EXPECT_EQ(Pieces("a\\'b"), (V{"a\\'b"}));            // an escaped quote in a word is a character
    EXPECT_TRUE(Pieces("").empty());
}

TEST(ExprTextTranslator, UnclosedRunsReportAndGoOn) {
    RecordingSink sink;
    EXPECT_EQ(Pieces("a 'b c", sink), (std::vector<CString>{"a", "b", "c"}));
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].first, ExprTranslateError::OpenQuote);
    // The error carries everything from the open quote to the end. The quote itself is then
    // dropped and the rest is split as ordinary words.
    EXPECT_EQ(sink.errors[0].second, "'b c");
    RecordingSink brackets;
    EXPECT_EQ(Pieces("[a b", brackets), (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(brackets.Numbers(), std::vector<UINT>{ExprTranslateError::OpenBracket});
    RecordingSink prompts;
    // Unlike an open quote or bracket, the question mark stays as a piece of its own.
    EXPECT_EQ(Pieces("x ?p", prompts), (std::vector<CString>{"x", "?", "p"}));
    EXPECT_EQ(prompts.Numbers(), std::vector<UINT>{ExprTranslateError::OpenPrompt});
}

TEST(ExprTextTranslator, LiteralClasses) {
    // An id of 0 means that the piece is no literal. The errors are listed in the order expected:
    // for a date with a bad time, 289 for the time and then 290 for the whole. Two valid dates
    // joined by a semicolon give 290 alone, because each half is fine by itself.
    struct Case {
        const char* piece;
        int id;
        std::vector<UINT> errors;
    } cases[] = {
        {"12", TokId::NumberConst, {}},
        {"-1.5", TokId::NumberConst, {}},
        {"2020-01-31", TokId::DateConst, {}},
        {"10:20:30.400", TokId::TimeConst, {}},
        {"2020-01-31;10:20:30.400", TokId::DateTimeConst, {}},
        {"3;10:20:30.400", TokId::IntervalConst, {}},
        {"1.2.3", 0, {285}},
        {".5", 0, {286}},
        {"1-2", 0, {287}},
        {"-1-2", 0, {288}},
        {"12a", 0, {289}},
        {"1;2;3", 0, {283}},
        {"1.5;10:20:30.400", 0, {284}},
        {"2020-01-31;10:20:30", 0, {289, 290}},  // the time needs its milliseconds
        {"2020-01-31;2020-01-31", 0, {290}},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps the errors of one piece out of the next comparison.
        RecordingSink sink;
        EXPECT_EQ(ClassifyLiteral(c.piece, sink), c.id) << c.piece;
        EXPECT_EQ(sink.Numbers(), c.errors) << c.piece;
    }
}

TEST(ExprTextTranslator, ReferencesPromptsAndStrings) {
    TestNames names;
    RecordingSink sink;
    std::unique_ptr<AtExpr, Released> expr(new AtExpr(AtExpr::KindCondition));
    ASSERT_TRUE(TranslateExpressionText("[Sales] > 100 and ?Region? = 'x\\'y'", *expr, &names, sink));
    EXPECT_TRUE(sink.errors.empty());
    // In order: the reference 9, greater-than 19, number 2, and 26, prompt 41, equals 18 and
    // string 1. Seven tokens come from seven pieces.
    EXPECT_EQ(TokenIds(*expr), (std::vector<int>{9, 19, 2, 26, 41, 18, 1}));
    EXPECT_EQ(expr->GetName(), "default");
    EXPECT_EQ(expr->GetTokens()[4]->GetPromptName(), "Region");
    EXPECT_EQ(static_cast<AtExprConstantToken*>(expr->GetTokens()[6])->GetValueText(), "x'y");
    EXPECT_TRUE(expr->Parse());

    // A name that is both a catalog value and a query column is the
    // catalog reference; escapes inside brackets are undone.
    QueryColumns queryLayer;
    // A query column becomes a reference through the environment, so the scope is needed before a
    // text that names one is translated.
    ExprEnvironmentScope environment(&queryLayer);
    std::unique_ptr<AtExpr, Released> both(new AtExpr(AtExpr::KindCalculation));
    EXPECT_TRUE(TranslateExpressionText("[Both] + [Col\\]x]", *both, &names, sink));
    EXPECT_EQ(both->GetTokens()[0]->GetReferencedValue()->GetValueKind(), AtValueKind::CatalogRef);
    EXPECT_EQ(both->GetTokens()[2]->GetReferencedValue()->GetValueKind(), AtValueKind::QueryColumnRef);
    // A string with an escaped backslash.
    std::unique_ptr<AtExpr, Released> text(new AtExpr(AtExpr::KindCalculation));
    EXPECT_TRUE(TranslateExpressionText("'a\\\\b'", *text, &names, sink));
    // The C++ literal's four backslashes are two in the text, and undoing the escape leaves one in
    // the value.
    EXPECT_EQ(static_cast<AtExprConstantToken*>(text->GetTokens()[0])->GetValueText(), "a\\b");
}

TEST(ExprTextTranslator, KeywordsInAnyCaseAndNull) {
    EXPECT_EQ(LookupExpressionKeyword("AND"), TokId::And);
    EXPECT_EQ(LookupExpressionKeyword("And"), TokId::And);
    EXPECT_EQ(LookupExpressionKeyword("Quantile"), TokId::NTile);
    // Null is no keyword, and 0 here means not found. The translation handles the word itself, as
    // the text below shows.
    EXPECT_EQ(LookupExpressionKeyword("null"), 0);
    EXPECT_EQ(LookupExpressionKeyword("frob"), 0);
    RecordingSink sink;
    std::unique_ptr<AtExpr, Released> expr(new AtExpr(AtExpr::KindCalculation));
    EXPECT_TRUE(TranslateExpressionText("IF 1 > 2 THEN NULL ELSE 3", *expr, nullptr, sink));
    // The 0 between then (39) and else (40) is the null token, so in this list 0 is a real token
    // id and not a failed lookup.
    EXPECT_EQ(TokenIds(*expr), (std::vector<int>{38, 2, 19, 2, 39, 0, 40, 2}));
}

TEST(ExprTextTranslator, ErrorsAreReportedAndTheRestTranslated) {
    RecordingSink sink;
    std::unique_ptr<AtExpr, Released> expr(new AtExpr(AtExpr::KindCalculation));
    // Splitting ends before any piece is translated, so the open quote's 270 comes first although
    // it stands last in the text. Then follow 268 for the unknown reference, 269 for frob, 285 for
    // the number with two points and 269 for open.
    EXPECT_FALSE(TranslateExpressionText("[Nowhere] + frob + 1.2.3 + 'open", *expr, nullptr, sink));
    // The quote while splitting, then each piece that makes no token (the
    // word after the quote included).
    EXPECT_EQ(sink.Numbers(), (std::vector<UINT>{270, 268, 269, 285, 269}));
    // What could be made stays: the three plus signs.
    const std::vector<int> ids = TokenIds(*expr);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), TokId::Plus), 3);
    std::unique_ptr<AtExpr, Released> empty(new AtExpr(AtExpr::KindCalculation));
    // The sink still holds the earlier errors, so the result tells about this call alone. An empty
    // text is no error.
    EXPECT_TRUE(TranslateExpressionText("", *empty, nullptr, sink));
    EXPECT_TRUE(empty->IsEmpty());
}

TEST(ExprTextTranslator, DefinedFunctionsByName) {
    // The function definitions are read from this folder, so it has to exist, with its file
    // written, before the translation looks up a name.
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini",
                 "[Built In Functions]\ntwice=\nhalf-of=\n"
                 "[twice]\nReturns=number\nArguments=1\n1=number\nHelp1=h\nDefinition=^1 * 2\nHelp=h\n"
                 "[half-of]\nReturns=number\nArguments=1\n1=number\nHelp1=h\nDefinition=^1 / 2\nHelp=h\n");
    RecordingSink sink;
    std::unique_ptr<AtExpr, Released> expr(new AtExpr(AtExpr::KindCalculation));
    ASSERT_TRUE(TranslateExpressionText("twice(3) + half_of(4)", *expr, nullptr, sink));
    // Each call makes four tokens: name, parenthesis, number, parenthesis. With the plus that is 4
    // + 1 + 4 = 9, and the second call starts at index 5.
    ASSERT_EQ(expr->GetTokenCount(), 9);
    // The underscore in the text matches the dash in the defined name, and the token keeps the
    // defined spelling.
    EXPECT_EQ(static_cast<AtExprUserFunctionToken*>(expr->GetTokens()[5])->GetFunctionName(), "half-of");
    EXPECT_TRUE(expr->Parse());
    // Names are looked up as written.
    std::unique_ptr<AtExpr, Released> upper(new AtExpr(AtExpr::KindCalculation));
    // Keywords match in any case, but function names do not, so TWICE is unknown.
    EXPECT_FALSE(TranslateExpressionText("TWICE(3)", *upper, nullptr, sink));
}
