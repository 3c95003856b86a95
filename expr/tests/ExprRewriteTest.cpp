// Queries and rewrites over an expression's tokens.
#include "ExprEnvironment.h"
#include "ExprTestSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds small expressions from tokens, runs the queries and rewrites of AtExpr on them and checks
// the outcome, mostly through the text that BuildText gives. Column pointers are made-up addresses
// used as identities. Tests that need a new column reference, or an error object, install an
// environment with ExprEnvironmentScope before the call. MakeExpr hands its tokens to the
// expression, and a unique_ptr then owns the expression along with any expression a rewrite
// returns.
CString Text(const AtExpr& expr) {
    CString text;
    expr.BuildText(text, nullptr);
    return text;
}

// Query columns are only compared by address here.
AtQCol* Column(int n) { return reinterpret_cast<AtQCol*>(static_cast<uintptr_t>(0x1000 + n * 16)); }

// Both methods read the same type field, so the type reported for a column and the type of the
// reference made for it agree even after a test changes the field.
class QueryEnvironment : public IExprEnvironment {
public:
    // Gives a new value on each call and names it "col" whatever the column is, which is why the
    // expected texts say col. The column itself is kept on the value for later comparison.
    AtValue* CreateQueryColumnReference(AtQCol* column) override {
        auto* v = new TestValue("col", type);
        v->m_kind = AtValueKind::QueryColumnRef;
        v->m_column = column;
        return v;
    }
    int GetQueryColumnDataType(AtQCol*) override { return type; }
    int type = 2;
};

// The value does not own the expression given here, so the caller must keep that expression alive
// for as long as the reference may be followed.
AtExprAtValue* ColumnRef(AtQCol* column, AtExpr* expression, const char* name = "col") {
    auto* v = new TestValue(name, 2);
    v->m_kind = AtValueKind::QueryColumnRef;
    v->m_column = column;
    v->m_expression = expression;
    return new AtExprAtValue(v);
}

}  // namespace

TEST(ExprRewrite, ConditionFlagRoundTrip) {
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCondition, {Ref("a", 2), Tok(TokId::GreaterThan), Num("1")}));
    ASSERT_TRUE(expr->Parse());
    // Rewrites the expression in place: the condition becomes a calculation and grows from three
    // tokens to fourteen. It comes back already parsed, without another call to Parse.
    expr->ToConditionFlag();
    EXPECT_EQ(expr->GetKind(), AtExpr::KindCalculation);
    EXPECT_EQ(expr->GetTokenCount(), 14);
    EXPECT_TRUE(expr->IsParsed());
    EXPECT_EQ(expr->GetDataType(), 2);
    EXPECT_TRUE(expr->FromConditionFlag());
    EXPECT_EQ(expr->GetKind(), AtExpr::KindCondition);
    // The double blanks are right: each of these tokens brings its own blanks, so " a ", " > " and
    // " 1 " meet with two between them.
    EXPECT_EQ(Text(*expr), " a  >  1 ");
    EXPECT_TRUE(expr->IsParsed());
    // Any other shape is left alone.
    EXPECT_FALSE(expr->FromConditionFlag());
    EXPECT_EQ(expr->GetTokenCount(), 3);
}

TEST(ExprRewrite, AggregatesWithoutFor) {
    // This is sum(x) for y. The for clause covers the one aggregate, and that aggregate still
    // counts as a single one.
    std::unique_ptr<AtExpr> withFor(MakeExpr(AtExpr::KindCalculation,
                                             {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("x", 2),
                                              Tok(TokId::RightParen), Tok(TokId::BreakFor), Ref("y", 3)}));
    EXPECT_FALSE(withFor->HasAggregateWithoutFor());
    EXPECT_TRUE(withFor->HasSingleAggregate());
    // In sum(x) + count(y) for z the clause follows count(y) alone, so sum(x) is left without one
    // and the answer turns true.
    std::unique_ptr<AtExpr> two(MakeExpr(
        AtExpr::KindCalculation,
        {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("x", 2), Tok(TokId::RightParen), Tok(TokId::Plus),
         Tok(TokId::Count), Tok(TokId::LeftParen), Ref("y", 2), Tok(TokId::RightParen), Tok(TokId::BreakFor),
         Ref("z", 3)}));
    EXPECT_TRUE(two->HasAggregateWithoutFor());
    EXPECT_FALSE(two->HasSingleAggregate());
    EXPECT_TRUE(two->ContainsAggregate());
    EXPECT_FALSE(two->ContainsExtendedAggregate());
}

TEST(ExprRewrite, RemoveConjunct) {
    // Builds a = 1 and b = 2 and c = 3, eleven tokens with the middle condition at indexes 4 to 6.
    // The caller owns the result.
    auto cond = [] {
        return MakeExpr(AtExpr::KindFilter, {Ref("a", 2), Tok(TokId::Equal), Num("1"), Tok(TokId::And), Ref("b", 2),
                                             Tok(TokId::Equal), Num("2"), Tok(TokId::And), Ref("c", 2),
                                             Tok(TokId::Equal), Num("3")});
    };
    std::unique_ptr<AtExpr> whole(cond());
    // The value references compare by value object, so build the conjunct
    // from the same objects' tokens.
    std::unique_ptr<AtExpr> middle(new AtExpr(AtExpr::KindFilter));
    for (int i = 4; i < 7; ++i) middle->AddToken(CloneExprToken(*whole->GetTokens()[i]));
    // The copies refer to copies of the values, so compare by text instead
    // of identity: give the rewrite identical tokens.
    std::unique_ptr<AtExpr> constant(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    // With no conjunct to remove the result has the full text. It is a separate object, because
    // both expressions are deleted by their own pointers.
    std::unique_ptr<AtExpr> removedFirst(whole->RemoveConjunct(nullptr));
    ASSERT_NE(removedFirst, nullptr);
    EXPECT_EQ(Text(*removedFirst), Text(*whole));

    // Number constants compare by their text, so a newly made 2 matches the 2 in here; value
    // references would need the same value object.
    std::unique_ptr<AtExpr> numbers(MakeExpr(AtExpr::KindFilter, {Num("1"), Tok(TokId::And), Num("2"),
                                                                  Tok(TokId::And), Num("3")}));
    std::unique_ptr<AtExpr> two(MakeExpr(AtExpr::KindFilter, {Num("2")}));
    // One and goes together with the removed conjunct, or the result would read 1 and and 3. The
    // source expression is not changed, which lets the checks below use it again.
    std::unique_ptr<AtExpr> without(numbers->RemoveConjunct(two.get()));
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(Text(*without), " 1  and  3 ");
    std::unique_ptr<AtExpr> one(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    // Here the and after the conjunct is the one that goes, so 1 and 2 and 3 becomes 2 and 3 with
    // no leading and.
    std::unique_ptr<AtExpr> withoutFirst(numbers->RemoveConjunct(one.get()));
    ASSERT_NE(withoutFirst, nullptr);
    EXPECT_EQ(Text(*withoutFirst), " 2  and  3 ");
    // A conjunct that ends the expression is not found.
    std::unique_ptr<AtExpr> three(MakeExpr(AtExpr::KindFilter, {Num("3")}));
    EXPECT_EQ(numbers->RemoveConjunct(three.get()), nullptr);
    // Not separated by and.
    std::unique_ptr<AtExpr> sum(MakeExpr(AtExpr::KindCalculation, {Num("1"), Tok(TokId::Plus), Num("2")}));
    EXPECT_EQ(sum->RemoveConjunct(one.get()), nullptr);
}

TEST(ExprRewrite, EquivalenceComparesNamesAndTokens) {
    std::unique_ptr<AtExpr> a(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    std::unique_ptr<AtExpr> b(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    EXPECT_TRUE(a->IsEquivalentTo(b.get()));
    // The name counts for IsEquivalentTo but not for HasSameTokens, so the two answers differ from
    // here on.
    b->SetName("other");
    EXPECT_FALSE(a->IsEquivalentTo(b.get()));
    EXPECT_TRUE(a->HasSameTokens(b.get()));
    // HasSameTokens looks at more than tokens: a different prefilter flag is enough to make it
    // false. The flag is put back so that the next check depends on the aggregate option alone.
    b->SetPrefilter(TRUE);
    EXPECT_FALSE(a->HasSameTokens(b.get()));
    b->SetPrefilter(FALSE);
    // The aggregate option takes part in equality and travels with copies.
    b->SetAggregateOption(TRUE);
    EXPECT_FALSE(a->HasSameTokens(b.get()));
    AtExpr copy(*b);
    EXPECT_TRUE(copy.GetAggregateOption());
    EXPECT_TRUE(copy.HasSameTokens(b.get()));
    AtExpr empty;
    // An empty expression and no expression at all count as equivalent; one with tokens is not
    // equivalent to null.
    EXPECT_TRUE(empty.IsEquivalentTo(nullptr));
    EXPECT_FALSE(a->IsEquivalentTo(nullptr));
}

TEST(ExprRewrite, DependenciesAndExpansion) {
    // B's expression is one token; A's refers to B; the filter refers to A.
    std::unique_ptr<AtExpr> exprB(MakeExpr(AtExpr::KindCalculation, {Num("7")}));
    // The references do not own exprA and exprB. Declaring the expressions in this order destroys
    // filter first and exprB last, so no reference outlives what it points to.
    std::unique_ptr<AtExpr> exprA(MakeExpr(AtExpr::KindCalculation,
                                           {ColumnRef(Column(2), exprB.get(), "B"), Tok(TokId::Plus), Num("1")}));
    std::unique_ptr<AtExpr> filter(MakeExpr(AtExpr::KindCalculation, {ColumnRef(Column(1), exprA.get(), "A")}));
    // Column 2 does not appear in the filter itself. It is reached through A's expression, so
    // DependsOn follows references down the chain.
    EXPECT_TRUE(filter->DependsOn(Column(2)));
    EXPECT_TRUE(filter->DependsOn(Column(1)));
    EXPECT_FALSE(filter->DependsOn(Column(3)));
    std::vector<AtQCol*> referenced;
    // Two columns can be reached but one comes back, so this collection does not descend into
    // referenced expressions as DependsOn does.
    filter->CollectReferencedValues(referenced);
    ASSERT_EQ(referenced.size(), 1u);

    filter->ExpandReferences(nullptr, FALSE);
    // A has three tokens after its own expansion: wrapped in parentheses;
    // B's single token is inserted bare.
    EXPECT_EQ(Text(*filter), " (  7  +  1  ) ");
    // The expansion also rewrote the referenced expression itself: A now holds 7 where it held B,
    // so anything else that refers to A sees the expanded form.
    EXPECT_EQ(Text(*exprA), " 7  +  1 ");
}

TEST(ExprRewrite, AppendColumnCondition) {
    // AppendColumnCondition takes its column reference and the column's data type from the current
    // environment, so the scope must be in place before the first call.
    QueryEnvironment env;
    ExprEnvironmentScope scope(&env);
    CString one("1"), two("2");
    {
        AtExpr expr(AtExpr::KindFilter);
        // The last argument selects the kind of condition; 4 with one value gives an equals sign.
        EXPECT_TRUE(expr.AppendColumnCondition(Column(1), {&one}, 4));
        EXPECT_EQ(Text(expr), " col  =  1 ");
        // A second condition is joined to the first with and. Code 1 with two values gives not
        // between, which brings an and of its own.
        EXPECT_TRUE(expr.AppendColumnCondition(Column(1), {&one, &two}, 1));
        EXPECT_EQ(Text(expr), " col  =  1  and  col  not  between  1  and  2 ");
        // Parsing has to tell the two ands apart: the first joins the conditions, the second
        // belongs to between.
        EXPECT_TRUE(expr.Parse());
    }
    {
        AtExpr expr(AtExpr::KindFilter);
        // A null among the values cannot stand in the list. It becomes an is missing test joined
        // with or, while 1 and 2 keep their order in the list. The outer parentheses keep that or
        // together if another condition is joined with and.
        EXPECT_TRUE(expr.AppendColumnCondition(Column(1), {&one, nullptr, &two}, 2));
        EXPECT_EQ(Text(expr), " (  col  is missing  or  col  in  (  1 , 2  )  ) ");
        EXPECT_TRUE(expr.Parse());
    }
    {
        AtExpr expr(AtExpr::KindFilter);
        // Without a null value there is no or, and so no outer parentheses.
        EXPECT_TRUE(expr.AppendColumnCondition(Column(1), {&one, &two}, 6));
        EXPECT_EQ(Text(expr), " col  in  (  1 , 2  ) ");
    }
    {  // a boolean column takes no constants: nothing is appended
        env.type = 1;
        AtExpr expr(AtExpr::KindFilter);
        EXPECT_FALSE(expr.AppendColumnCondition(Column(1), {&one}, 4));
        EXPECT_TRUE(expr.IsEmpty());
    }
}

TEST(ExprRewrite, ValidateReportsWhatFails) {
    std::unique_ptr<AtExpr> bad(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    // A lone number is no condition, so the filter fails. Neither form of the call needs an error
    // list.
    EXPECT_FALSE(bad->Validate(nullptr, FALSE));   // nothing asked for
    EXPECT_FALSE(bad->Validate(nullptr, TRUE));
    std::unique_ptr<AtExpr> good(MakeExpr(AtExpr::KindFilter, {Ref("a", 2), Tok(TokId::Equal), Num("1")}));
    EXPECT_TRUE(good->Validate(nullptr, TRUE));
    // A reference token may have lost its value. Validate must answer false for it instead of
    // following the null pointer.
    std::unique_ptr<AtExpr> lost(MakeExpr(AtExpr::KindCalculation, {new AtExprAtValue(nullptr)}));
    EXPECT_FALSE(lost->Validate(nullptr, TRUE));
}

TEST(ExprRewrite, InlineAndReplaceColumns) {
    QueryEnvironment env;
    ExprEnvironmentScope scope(&env);
    std::unique_ptr<AtExpr> exprB(MakeExpr(AtExpr::KindCalculation, {Num("2"), Tok(TokId::Multiply), Num("3")}));
    // B stands on both sides of the plus to show that every occurrence is replaced, each with its
    // own copy in parentheses.
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {ColumnRef(Column(2), exprB.get(), "B"), Tok(TokId::Plus),
                                           ColumnRef(Column(2), exprB.get(), "B")}));
    expr->InlineColumn(Column(2));
    EXPECT_EQ(Text(*expr), " (  2  *  3  )  +  (  2  *  3  ) ");
    EXPECT_TRUE(expr->Parse());

    std::unique_ptr<AtExpr> refs(MakeExpr(AtExpr::KindCalculation,
                                          {ColumnRef(Column(1), nullptr, "A"), Tok(TokId::Plus), Num("1")}));
    // A null result goes with a replacement that was carried out: the first token refers to column
    // 5 afterwards.
    EXPECT_EQ(refs->ReplaceColumnReference(Column(1), Column(5)), nullptr);
    EXPECT_EQ(refs->GetTokens()[0]->GetReferencedValue()->GetQueryColumn(), Column(5));
}

namespace {
// A prompt token standing for a prompt object, for the list-use question.
class FakePrompt : public AtExprToken {
public:
    // Takes the row of the real prompt token, so the expression sees the same token id as for a
    // genuine prompt.
    explicit FakePrompt(const void* prompt) : AtExprToken(ExprTokenRowOf(TokId::Prompt)), m_prompt(prompt) {}
    const void* GetPromptObject() const override { return m_prompt; }

private:
    const void* m_prompt;
};
}  // namespace

TEST(ExprRewrite, PromptUsedOnlyAsList) {
    int prompt = 0;
    // The expression takes over the tokens and deletes them on return, so each call must be given
    // new ones.
    auto uses = [&prompt](std::initializer_list<AtExprToken*> tokens) {
        std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindFilter, tokens));
        return expr->UsesPromptOnlyAsList(&prompt);
    };
    // In typed SQL there is no In token to look at. The text just before the prompt, ending in an
    // opening parenthesis after in, shows the list use.
    EXPECT_TRUE(uses({new AtTypeInSqlToken("select a from t where a in ( "), new FakePrompt(&prompt),
                      new AtTypeInSqlToken(")")}));
    EXPECT_FALSE(uses({new AtTypeInSqlToken("select a from t where a = "), new FakePrompt(&prompt)}));
    EXPECT_TRUE(uses({Ref("a", 2), Tok(TokId::In), new FakePrompt(&prompt)}));
    EXPECT_FALSE(uses({Ref("a", 2), Tok(TokId::Equal), new FakePrompt(&prompt)}));
    std::vector<AtExprToken*> found;
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindFilter, {new FakePrompt(&prompt), new FakePrompt(&prompt)}));
    // Both tokens are gathered although they stand for the same prompt. The vector receives plain
    // pointers; the expression goes on owning the tokens.
    EXPECT_TRUE(expr->FindPromptTokens(&found, TRUE));
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(expr->HasPromptToken());
}

TEST(ExprRewrite, ReplacedValuesSurviveARoundTrip) {
    auto* oldValue = new TestValue("old", 2);
    oldValue->m_kind = AtValueKind::CatalogDataItem;
    // Three holders (the test and two tokens): three references.
    oldValue->AddRef();
    oldValue->AddRef();
    std::unique_ptr<AtExpr> expr(MakeExpr(AtExpr::KindCalculation,
                                          {new AtExprAtValue(oldValue), Tok(TokId::Plus), new AtExprAtValue(oldValue)}));
    oldValue->AddRef();
    auto* newValue = new TestValue("new", 2);
    // The test keeps a reference of its own, so the value outlives both expressions and is given
    // up at the end.
    newValue->AddRef();
    std::map<AtValue*, AtValue*> map{{oldValue, newValue}};
    // False does not mean that nothing was replaced: the text below shows the new value in both
    // places, from a single map entry.
    EXPECT_FALSE(expr->ReplaceValues(map));
    EXPECT_EQ(Text(*expr), " new  +  new ");
    std::unique_ptr<AtExpr> back(LoadObject<AtExpr>(StoreObject(expr.get())));
    EXPECT_EQ(Text(*back), " new  +  new ");
    // The two tokens shared one value before storing and must share one after loading. Two equal
    // copies would pass the text check above but fail here.
    EXPECT_EQ(back->GetTokens()[0]->GetReferencedValue(), back->GetTokens()[2]->GetReferencedValue());
    back.reset();
    expr.reset();
    newValue->Release();
    oldValue->Release();
}

namespace {
// Entries at the same index in the two vectors belong to the same error.
class ErrorEnvironment : public IExprEnvironment {
public:
    CObject* CreateInvalidExprError(int kind, UINT messageId, const CString&) override {
        kinds.push_back(kind);
        messages.push_back(messageId);
        // The loop that empties the error list casts its entries to AtExprToken before releasing
        // them, so whatever is returned here has to be a token.
        return new AtExprComma;   // any object stands for the error here
    }
    std::vector<int> kinds;
    std::vector<UINT> messages;
};
}  // namespace

TEST(ExprRewrite, ValidateAddsErrorsUnlessQuiet) {
    ErrorEnvironment env;
    ExprEnvironmentScope scope(&env);
    CObList errors;
    std::unique_ptr<AtExpr> bad(MakeExpr(AtExpr::KindFilter, {Num("1")}));
    EXPECT_FALSE(bad->Validate(&errors, FALSE));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(env.kinds[0], 0);
    EXPECT_EQ(env.messages[0], IDS_EXPR_INVALID);
    // The quiet call fails in the same way but adds nothing, so the count stays at one.
    EXPECT_FALSE(bad->Validate(&errors, TRUE));
    EXPECT_EQ(errors.GetCount(), 1);
    while (!errors.IsEmpty()) static_cast<AtExprToken*>(errors.RemoveHead())->Release();
}
