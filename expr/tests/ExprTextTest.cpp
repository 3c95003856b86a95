// Texts of tokens and expressions: what the editor, the display and the
// definition text show.
#include "AtExprFunctionTokens.h"
#include "CollArrays.h"
#include "ExprEnvironment.h"
#include "ExprStrings.h"
#include "ExprTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include "CExpr.h"

#include <memory>

namespace {

// Compares the plain, display and definition texts of tokens and expressions with exact strings,
// in which every blank counts. LocaleEnvironment answers for separators, user name and catalog
// lookup once an ExprEnvironmentScope installs it, and tests change its fields between calls to
// see the text follow. Meta objects form a parent chain from which column paths are built. The
// last test leaves texts aside and checks how an expression's kind follows its tokens.
class LocaleEnvironment : public IExprEnvironment {
public:
    char GetDecimalSeparator() override { return decimal; }
    CString GetListSeparator() override { return list; }
    CString GetCurrentUserName() override { return "SMITH"; }
    // The id of found is read without a null test, so a test must set found before anything looks
    // up a column. Any other id gives null.
    IExprMetaObject* FindMetaObject(const ExprMetaId& id) override { return id == found->GetMetaId() ? found : nullptr; }
    char decimal = '.';
    CString list;
    IExprMetaObject* found = nullptr;
};

// The parent is not owned and must live longer than its children; the test declares the chain from
// the root down.
class Meta : public IExprMetaObject {
public:
    Meta(const char* name, Meta* parent, bool root, DWORD id, int type = 0)
        : m_name(name), m_parent(parent), m_root(root), m_id{0, id}, m_type(type) {}
    CString GetMetaName() const override { return m_name; }
    IExprMetaObject* GetMetaParent() const override { return m_parent; }
    BOOL IsMetaRoot() const override { return m_root; }
    ExprMetaId GetMetaId() const override { return m_id; }
    int GetValueType() const override { return m_type; }

private:
    CString m_name;
    Meta* m_parent;
    bool m_root;
    ExprMetaId m_id;
    int m_type;
};

// Drops the return value of GetText. Tests that need it, as for number constants, call GetText
// directly.
CString TextOf(const AtExprToken& token, const void* context = nullptr) {
    CString text;
    token.GetText(text, context);
    return text;
}

}  // namespace

TEST(ExprText, ExpressionTextIsItsTokensSideBySide) {
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {Ref("a", 2), Tok(TokId::Plus), Tok(TokId::Absolute), Tok(TokId::LeftParen),
                                           Ref("b", 2), Tok(TokId::RightParen)}));
    CString text;
    expr->BuildText(text, nullptr);
    // Function names carry no blanks of their own, so absolute touches the blank that ends the
    // plus sign and the one that starts the parenthesis.
    EXPECT_EQ(text, " a  + absolute (  b  ) ");
    CString display;
    expr->GetDisplayText(display);
    // The display text of a value has brackets and no blanks, so single blanks remain where the
    // plain text has two.
    EXPECT_EQ(display, "[a] + absolute ( [b] ) ");
    AtExpr empty;
    CString none;
    empty.GetDisplayText(none);
    empty.GetDefinitionText(none);
    empty.BuildText(none, nullptr);
    EXPECT_EQ(none, "");
}

TEST(ExprText, ConstantTexts) {
    AtExprStringConstant oneil("O'Neil");
    EXPECT_EQ(TextOf(oneil), " 'O'Neil' ");
    AtExprStringConstant quoted("say \"hi\"");
    CString definition;
    quoted.GetDefinitionText(definition);
    // Without the C++ escapes this is "say ""hi""": the definition text is enclosed in double
    // quotes and those inside are doubled.
    EXPECT_EQ(definition, "\"say \"\"hi\"\"\"");

    LocaleEnvironment env;
    env.decimal = ',';
    ExprEnvironmentScope scope(&env);
    AtExprNumberConstant decimal("1.5");
    // The environment's decimal separator changes the text that is shown, while the stored value
    // keeps its point.
    EXPECT_EQ(TextOf(decimal), " 1,5 ");
    EXPECT_EQ(decimal.GetValueText(), "1.5");
    int context = 0;
    CString ignored;
    // With a context, the return value depends on the number: 12 passes, while 0, 0.0 and -12 do
    // not. Without a context even 12 gives false.
    EXPECT_TRUE(AtExprNumberConstant("12").GetText(ignored, &context));
    EXPECT_FALSE(AtExprNumberConstant("0").GetText(ignored, &context));
    EXPECT_FALSE(AtExprNumberConstant("0.0").GetText(ignored, &context));
    EXPECT_FALSE(AtExprNumberConstant("-12").GetText(ignored, &context));
    EXPECT_FALSE(AtExprNumberConstant("12").GetText(ignored, nullptr));

    AtExprDateConstant date("2024-01-31 12:00:00");
    // A date constant keeps the date part and drops the time that follows it.
    EXPECT_EQ(date.GetValueText(), "2024-01-31");
    // Equality goes by the written text and not by the numeric value, so 1.0 and 1 differ.
    EXPECT_FALSE(AtExprNumberConstant("1.0").IsEqual(AtExprNumberConstant("1")));
    EXPECT_TRUE(AtExprNumberConstant("1").IsEqual(AtExprNumberConstant("1")));

    AtExprBooleanConstant yes, other;
    yes.SetValueText("true");
    other.SetValueText("TRUE");
    EXPECT_TRUE(yes.IsTrue());
    EXPECT_FALSE(other.IsTrue());
}

TEST(ExprText, PunctuationAndReferenceTokens) {
    LocaleEnvironment env;
    ExprEnvironmentScope scope(&env);
    AtExprComma comma;
    EXPECT_EQ(TextOf(comma), ",");
    // The separator is asked for at each call, so the same token shows the change at once.
    env.list = ";";
    EXPECT_EQ(TextOf(comma), ";");

    AtExprDatabasePassThroughToken pass("NVL(a,b)");
    EXPECT_EQ(TextOf(pass), "{NVL(a,b)}");

    AtExprUserID user;
    CObArray none;
    // The request node becomes a quoted SQL literal, whereas the text with a context is the bare
    // name and the text without one is the token's own word.
    std::unique_ptr<CExpr> literal(user.BuildRequestNode(none, 0));
    ASSERT_NE(literal, nullptr);
    CString sql;
    literal->GenerateSql(sql);
    EXPECT_EQ(std::string(sql), "'SMITH'");
    int context = 0;
    EXPECT_EQ(TextOf(user, &context), "SMITH");
    EXPECT_EQ(TextOf(user), " user-id ");

    AtExprPlaceHolder holder("amount", "help", nullptr, 1);
    EXPECT_EQ(TextOf(holder), " <amount> ");
    AtExprSubstringFunction substring;
    EXPECT_EQ(TextOf(substring), "substring");
    CString help;
    substring.GetHelpText(help);
    EXPECT_EQ(help, "");
    AtExprOperatorConcat concat;
    concat.GetHelpText(help);
    EXPECT_EQ(help, "");
    AtExprToken bare(0, 0, 0, 0, 0, 0);
    // The two blanks are those that surround a token's name; here there is no name between them.
    EXPECT_EQ(TextOf(bare), "  ");
    AtTypeInSqlToken typed("select * from T");
    EXPECT_EQ(TextOf(typed), "select * from T");
    // Typed SQL is compared with case, although SQL keywords ignore it.
    EXPECT_FALSE(typed.IsEqual(AtTypeInSqlToken("SELECT * FROM T")));
}

TEST(ExprText, MetadataColumnPaths) {
    Meta root("root", nullptr, true, 1);
    Meta table("t", &root, false, 2);
    Meta column("a.b", &table, false, 3, ExprType::String);
    LocaleEnvironment env;
    env.found = &column;
    ExprEnvironmentScope scope(&env);
    AtExprAtColumnMeta token(&column);
    EXPECT_EQ(token.GetDataType(), 3);
    EXPECT_EQ(token.GetResultTypes(), 8);
    CString display, definition;
    token.GetDisplayText(display);
    // The root is left out of the path. The dot inside the column name gets a backslash so that it
    // cannot be read as the separator between table and column.
    EXPECT_EQ(display, "[t.a\\.b]");
    token.GetDefinitionText(definition);
    // Here each name has its own quotes, so the inner dot needs no escape.
    EXPECT_EQ(definition, "{col \"t\".\"a.b\"}");
    EXPECT_EQ(TextOf(token), " a.b ");
    // Round trip by id: the column is found again in the catalog.
    AtExprToken* back = LoadObject<AtExprToken>(StoreObject(&token));
    EXPECT_TRUE(back->IsEqual(token));
    back->Release();
    env.found = &table;
    // A token with no column gives an empty text, without even the usual blanks.
    AtExprAtColumnMeta lost;
    EXPECT_EQ(TextOf(lost), "");
}

TEST(ExprText, SingleOperandAndKinds) {
    std::unique_ptr<AtExpr> five(MakeExpr(AtExpr::KindCalculation, {Num("5")}));
    EXPECT_TRUE(five->IsSingleOperand());
    std::unique_ptr<AtExpr> sum(MakeExpr(AtExpr::KindCalculation, {Num("5"), Tok(TokId::Plus), Num("1")}));
    EXPECT_FALSE(sum->IsSingleOperand());
    // An expression made from a value starts as a single value and counts as parsed.
    std::unique_ptr<AtExpr> ref(new AtExpr(new TestValue("v", 2), nullptr, "r", 0));
    EXPECT_EQ(ref->GetKind(), AtExpr::KindSingleValue);
    EXPECT_TRUE(ref->IsParsed());
    ref->AddToken(Tok(TokId::Plus));
    ref->AddToken(Num("1"));
    // After tokens were added the kind has to be worked out again: v + 1 is a calculation and
    // needs a new parse.
    ref->UpdateKind();
    EXPECT_EQ(ref->GetKind(), AtExpr::KindCalculation);
    EXPECT_FALSE(ref->IsParsed());
    std::unique_ptr<AtExpr> null(AtExpr::CreateNullExpression(3, "n"));
    EXPECT_TRUE(null->IsSingleTypedNull());
    // The flag must agree with the expression being null: 1 matches a null, 0 does not.
    EXPECT_TRUE(null->MatchesNullFlag(1));
    EXPECT_FALSE(null->MatchesNullFlag(0));
}
