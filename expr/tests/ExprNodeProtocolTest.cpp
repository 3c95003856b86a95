// Expressions as tree nodes and prompt users: prompt-holder construction,
// prompt names kept in step with the tree, value dependencies, referencing
// and tables of metadata columns, visitors, prompt rebinding and answers,
// meta-query column references and the running-total builder.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ExprColumnHandle.h"
#include "ExprEnvironment.h"
#include "ExprPrompt.h"
#include "ExprStrings.h"
#include "ExprTestSupport.h"

namespace {

// A plain function, because the token registry is given a function pointer. The same function also
// serves PromptTok, so both routes give the same token class.
AtExprToken* MakePromptToken() {
    return new TestPromptToken<TokId::Prompt>;
}
AtExprToken* MakeCatalogPromptRef() {
    return new TestPromptToken<TokId::CatalogPromptRef>;
}

// The holder is a local that ends with this call, while the prompt belongs to the test and is
// reached through the token later. Tests therefore declare their prompts before the expression
// that uses them. Any id other than Prompt gives a catalog prompt reference.
AtExprToken* PromptTok(IExprPrompt* prompt, int id = TokId::Prompt) {
    AtExprToken* token = id == TokId::Prompt ? MakePromptToken() : MakeCatalogPromptRef();
    TestHolder holder(prompt);
    token->SetPromptHolder(&holder);
    return token;
}

// Registers the test prompt tokens for the scope (or none with false).
class PromptTokenScope {
public:
    // Passing false registers null for both ids, which lets a test build an expression while no
    // prompt-token class is available.
    explicit PromptTokenScope(bool registered = true) {
        RegisterExprTokenCreator(TokId::Prompt, registered ? MakePromptToken : nullptr);
        RegisterExprTokenCreator(TokId::CatalogPromptRef, registered ? MakeCatalogPromptRef : nullptr);
    }
    // Clears both creators instead of putting back the earlier ones. When scopes are nested, the
    // end of the inner one leaves none registered even though the outer one is still alive.
    ~PromptTokenScope() {
        RegisterExprTokenCreator(TokId::Prompt, nullptr);
        RegisterExprTokenCreator(TokId::CatalogPromptRef, nullptr);
    }
};

// A catalog metadata object: table or column.
class TestMeta : public CObject, public IExprMetaObject {
public:
    // The parent is a plain pointer that is not owned, so a table must outlive its columns. Tables
    // themselves pass null.
    TestMeta(const char* name, TestMeta* parent, int type) : m_name(name), m_parent(parent), m_type(type) {}
    CString GetMetaName() const override { return m_name; }
    IExprMetaObject* GetMetaParent() const override { return m_parent; }
    BOOL IsMetaRoot() const override { return FALSE; }
    // The id is made from the type alone. AMOUNT and QTY below, both of type 2, share the id {1,
    // 2}, so only their addresses tell them apart.
    ExprMetaId GetMetaId() const override { return {1, static_cast<DWORD>(m_type)}; }
    int GetValueType() const override { return m_type; }
    CString m_name;
    TestMeta* m_parent;
    int m_type;
};

// A value that reads one metadata column.
class ColumnValue : public TestValue {
public:
    ColumnValue(const char* name, CObject* column) : TestValue(name, 2), m_read(column) {}
    // Adds the column only if the list lacks it. CObList::Find compares pointers, so a list filled
    // by several values keeps each column object once.
    void CollectColumns(CObList& list) override {
        if (!list.Find(m_read)) list.AddTail(m_read);
    }
    CObject* m_read;
};

class TestColumn : public IExprColumnHandle {
public:
    // The expression is borrowed: the test keeps it alive for as long as the column is used. It
    // may be null, as for column 3 below.
    TestColumn(LONG id, AtExpr* expr, BOOL calculation)
        : m_id(id), m_expr(expr), m_calculation(calculation) {}
    LONG GetColumnId() const override { return m_id; }
    BOOL IsCalculation() const override { return m_calculation; }
    AtExpr* GetColumnExpression() const override { return m_expr; }
    LONG m_id;
    AtExpr* m_expr;
    BOOL m_calculation;
};

// A meta-query column reference.
class ColumnRefValue : public TestValue {
public:
    explicit ColumnRefValue(TestColumn* column) : TestValue("ref", 2), m_column(column) {
        // Set in the constructor, so the value already counts as a column reference when a token
        // receives it.
        m_kind = AtValueKind::ColumnRef;
    }
    IExprColumnHandle* GetColumnHandle() const override { return m_column; }
    TestColumn* m_column;
};

// Takes the place of the real environment and logs the calls an expression makes. The map is not
// looked into, which is why tests may pass any non-null pointer for it.
class RecordingEnvironment : public IExprEnvironment {
public:
    void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) override {
        (void)map;
        removed.push_back(id.GetSerial());
    }
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override {
        (void)map;
        added.emplace_back(id.GetSerial(), used.GetSerial());
        return TRUE;
    }
    void VisitExpression(NodeVisitor* visitor, AtExpr* expr) override { visits.emplace_back(visitor, expr); }
    std::vector<DWORD> removed;
    // The first serial is the value that depends, the second the value it uses.
    std::vector<std::pair<DWORD, DWORD>> added;
    std::vector<std::pair<NodeVisitor*, AtExpr*>> visits;
};

CString TextOf(const AtExpr& expr) {
    CString text;
    expr.BuildText(text, nullptr);
    return text;
}

}  // namespace

TEST(ExprPrompts, HolderConstructorMakesOnePromptToken) {
    // Has to come before the expression, whose constructor obtains its token through the
    // registered creator.
    PromptTokenScope scope;
    TestPrompt prompt("Region", 3);
    TestHolder holder(&prompt);
    AtExpr expr(&holder, nullptr, "Item", 0);
    ASSERT_EQ(expr.GetTokenCount(), 1);
    EXPECT_EQ(expr.GetFirstToken()->GetId(), TokId::Prompt);
    EXPECT_EQ(expr.GetFirstToken()->GetPrompt(), &prompt);
    EXPECT_EQ(expr.GetKind(), AtExpr::KindCalculation);
    // The type comes from the prompt, which was made with type 3; the constructor call names none.
    EXPECT_EQ(expr.GetDataType(), 3);
    EXPECT_TRUE(expr.IsParsed());
    EXPECT_EQ(expr.GetName(), "Item");
    // A single prompt is a single operand.
    EXPECT_TRUE(expr.IsSingleOperand());

    // Without a prompt-token class, or a prompt, the expression stays empty.
    PromptTokenScope none(false);
    // The holder has a prompt here, but the creators are null at this moment, so no token can be
    // made for it.
    AtExpr noClass(&holder, nullptr, "Item", 0);
    TestHolder empty;
    PromptTokenScope again;
    // The creators are registered again by now, which leaves the missing prompt as the only reason
    // for an empty result.
    AtExpr noPrompt(&empty, nullptr, "Item", 0);
    for (AtExpr* e : {&noClass, &noPrompt}) {
        EXPECT_TRUE(e->IsEmpty());
        EXPECT_EQ(e->GetKind(), AtExpr::KindNone);
        EXPECT_EQ(e->GetDataType(), 0);
        EXPECT_FALSE(e->IsParsed());
        EXPECT_FALSE(e->CanBePushedDown());
    }
}

TEST(ExprPrompts, CatalogPromptNamesFollowTheTree) {
    PromptTokenScope scope;
    AtNode folder(nullptr, "Sales", 0);
    struct Case {
        const char* before;
        bool backslash;
        const char* afterPath;
        const char* afterName;
    } cases[] = {
        {"\\Old\\Region", true, "\\Sales\\Region", "\\Old\\Region"},
        {"~~~~~~~~", false, "~~~~~~~~", "~~~~~~~~"},  // not backslash-named: left alone
        {"Region", false, "Region", "Region"},
    };
    // The two updates change opposite ends of a backslash name. With the folder "Sales", the path
    // update turns \Old\Region into \Sales\Region, while the name update keeps \Old and writes the
    // expression's name after it. Names without a leading backslash must pass through both
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        TestPrompt prompt(c.before);
        TestHolder holder(&prompt);
        AtExpr expr(&holder, &folder, "Region", 0);
        EXPECT_EQ(expr.IsSingleBackslashPrompt() != 0, c.backslash);
        expr.UpdatePromptPath();
        EXPECT_EQ(prompt.m_name, c.afterPath);
        // Puts the first name back, so that the rename is judged alone and not on top of the new
        // path.
        prompt.m_name = c.before;
        expr.UpdatePromptName();
        EXPECT_EQ(prompt.m_name, c.afterName);
    }
    // A rename replaces only the part after the last backslash.
    TestPrompt marked("\\x");
    TestHolder holder(&marked);
    AtExpr expr(&holder, &folder, "Area", 0);
    // Changed directly on the prompt after the expression was built. The expression has to read
    // the current name at each update, not one remembered from construction.
    marked.m_name = "\\Old\\Region";
    expr.UpdatePromptName();
    EXPECT_EQ(marked.m_name, "\\Old\\Area");
    // Nothing follows the only backslash, so the rename just appends "Area".
    marked.m_name = "\\";
    expr.UpdatePromptName();
    EXPECT_EQ(marked.m_name, "\\Area");
    // Through the node base, as the catalog folders call it.
    AtNode* node = &expr;
    // Called through the base pointer, so this works only while the method is virtual. It starts
    // from \Area, left by the step above, and puts the folder's path in front.
    node->UpdatePromptPath();
    EXPECT_EQ(marked.m_name, "\\Sales\\Area");
}

TEST(ExprPrompts, ValueDependenciesOfCatalogPromptReferences) {
    RecordingEnvironment env;
    // Installs the recorder for the rest of the test; UpdateValueDependencies and Accept both
    // report to it.
    ExprEnvironmentScope envScope(&env);
    TestPrompt a("\\A"), b("\\B"), local("Local");
    a.m_id = CatListID(11u);
    b.m_id = CatListID(12u);
    std::unique_ptr<AtExpr> expr(MakeExpr(
        AtExpr::KindCalculation, {PromptTok(&a, TokId::CatalogPromptRef), Tok(TokId::Plus), PromptTok(&local),
                                  Tok(TokId::Plus), PromptTok(&b, TokId::CatalogPromptRef)}));
    // The id must be set before the update, as every dependency is recorded under it.
    expr->SetID(CatListID(5u));
    // The cast pointer only has to be non-null, since the recorder ignores the map.
    expr->UpdateValueDependencies(reinterpret_cast<ValueDependencyMap*>(&env));
    EXPECT_EQ(env.removed, std::vector<DWORD>{5});
    // The two catalog prompt references give one pair each, in token order. The prompt "Local" is
    // an ordinary prompt token and adds none.
    const std::vector<std::pair<DWORD, DWORD>> expected = {{5, 11}, {5, 12}};
    EXPECT_EQ(env.added, expected);
    // No map: nothing.
    expr->UpdateValueDependencies(nullptr);
    EXPECT_EQ(env.removed.size(), 1u);
    // The visitor's entry for expressions.
    auto* visitor = reinterpret_cast<NodeVisitor*>(&env);
    // Accept passes the visitor on to the environment together with the expression. The pointer is
    // compared but not followed, so the cast does no harm here.
    expr->Accept(visitor);
    ASSERT_EQ(env.visits.size(), 1u);
    EXPECT_EQ(env.visits[0].first, visitor);
    EXPECT_EQ(env.visits[0].second, expr.get());
}

TEST(ExprPrompts, RebindAndApplyAnswers) {
    TestPrompt mine("Region"), replacement("Region"), other("Year");
    std::unique_ptr<AtExpr> expr(
        MakeExpr(AtExpr::KindFilter, {PromptTok(&mine), Tok(TokId::And), PromptTok(&other)}));
    class Map : public IExprPromptHolderMap {
    public:
        // Looks up by the prompt's address, not its name: "mine" and "replacement" are both called
        // Region and must stay distinct. Null means that there is no entry for the prompt.
        IExprPromptHolder* FindHolder(const IExprPrompt* prompt) const override {
            for (auto& [from, to] : entries)
                if (from == prompt) return to;
            return nullptr;
        }
        std::vector<std::pair<const IExprPrompt*, IExprPromptHolder*>> entries;
    } map;
    TestHolder toReplacement(&replacement), empty;
    map.entries = {{&other, &empty}};
    EXPECT_FALSE(expr->RebindPrompts(map));  // an empty holder changes nothing
    map.entries.push_back({&mine, &toReplacement});
    // One replaced token is enough for TRUE, although the other prompt still maps to the empty
    // holder and keeps its place.
    EXPECT_TRUE(expr->RebindPrompts(map));
    EXPECT_EQ(expr->GetTokens()[0]->GetPrompt(), &replacement);
    EXPECT_EQ(expr->GetTokens()[2]->GetPrompt(), &other);

    // Answers come from other prompts of the same name, without case; the
    // typed text only between type-in prompts.
    TestPrompt answered("REGION"), typeInSource("region", 3, TRUE), year("Year");
    answered.m_value = "North";
    typeInSource.m_value = "South";
    typeInSource.m_typed = "S*";
    year.m_value = "2024";
    // Makes the receiver a type-in prompt, so whether the typed text is taken over now depends on
    // the source alone.
    replacement.m_typeIn = TRUE;
    TestHolder h1(&answered), h2(&year), h3(&replacement), h4;
    // The list also contains the receiving prompt itself, an empty holder and a null pointer. None
    // of these may stop the run or disturb the answers found by name.
    expr->ApplyPromptAnswers({&h1, &h2, &h3, &h4, nullptr});
    EXPECT_EQ(replacement.m_value, "North");
    EXPECT_EQ(replacement.m_typed, "");
    EXPECT_EQ(other.m_value, "2024");
    TestHolder h5(&typeInSource);
    // Both sides are type-in prompts this time, so S* comes along with the value, and the earlier
    // answer North is overwritten.
    expr->ApplyPromptAnswers({&h5});
    EXPECT_EQ(replacement.m_value, "South");
    EXPECT_EQ(replacement.m_typed, "S*");
}

TEST(ExprNodes, ReferencingAndTablesOfMetadataColumns) {
    TestMeta orders("ORDERS", nullptr, 0), customers("CUSTOMERS", nullptr, 0);
    TestMeta amount("AMOUNT", &orders, 2), qty("QTY", &orders, 2), name("NAME", &customers, 3);
    // This expression holds the columns directly in its tokens, whereas the next one reaches its
    // column only through the value's CollectColumns.
    std::unique_ptr<AtExpr> metaExpr(
        MakeExpr(AtExpr::KindCalculation,
                 {new AtExprAtColumnMeta(&amount), Tok(TokId::Plus), new AtExprAtColumnMeta(&qty)}));
    std::unique_ptr<AtExpr> refExpr(
        MakeExpr(AtExpr::KindCalculation, {new AtExprAtValue(new ColumnValue("n", &name))}));

    CObList tables;
    metaExpr->CollectTables(tables);
    refExpr->CollectTables(tables);  // a plain value adds nothing
    // AMOUNT and QTY have the same parent, so ORDERS is listed once. CUSTOMERS is missing because
    // NAME is read through a plain value.
    ASSERT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.GetHead(), &orders);

    struct Case {
        CObject* object;
        int metaHits;
        int refHits;
    } cases[] = {{&amount, 1, 0}, {&qty, 1, 0}, {&name, 0, 1}, {&orders, 0, 0}};
    // The table ORDERS finds nothing even though two of its columns are used: the objects given
    // are matched against the columns, not against their parents.
    for (const Case& c : cases) {
        CObList objects, results;
        objects.AddTail(c.object);
        metaExpr->CollectReferencing(&objects, &results);
        refExpr->CollectReferencing(&objects, &results);
        // Both expressions append to one list, so the expected count is the sum of the two columns
        // of the table.
        EXPECT_EQ(results.GetCount(), c.metaHits + c.refHits);
        // Once only.
        metaExpr->CollectReferencing(&objects, &results);
        refExpr->CollectReferencing(&objects, &results);
        EXPECT_EQ(results.GetCount(), c.metaHits + c.refHits);
    }
    CObList both, results;
    both.AddTail(&amount);
    both.AddTail(&qty);
    metaExpr->CollectReferencing(&both, &results);
    // Both columns match, yet the result lists expressions and not matches, so the one expression
    // appears once.
    EXPECT_EQ(results.GetCount(), 1);
    metaExpr->CollectReferencing(nullptr, &results);
    EXPECT_EQ(results.GetCount(), 1);
}

TEST(ExprNodes, ValueWithParentGetsAUniqueIdentifier) {
    class Root : public AtNode, public IAtNodeIDSource {
    public:
        // Only id 3 counts as taken; every other id is reported as free.
        AtNode* FindByID(const CatListID& id) override { return id == taken ? &holder : nullptr; }
        // Increments before it returns, so the first id handed out is 101.
        CatListID NewID() override { return CatListID(++counter); }
        // Returning itself is what lets a node placed under this root find a source for its id.
        IAtNodeIDSource* AsIDSource() override { return this; }
        CatListID taken{3u};
        AtNode holder;
        DWORD counter = 100;
    } root;
    TestValue plain("x", 2);
    EXPECT_TRUE(plain.GetID().IsNull());
    AtExpr underRoot(new TestValue("v", 2), &root, "e", 0x0004);
    EXPECT_EQ(underRoot.GetID().GetSerial(), 101u);
    EXPECT_EQ(underRoot.GetParent(), &root);
    EXPECT_EQ(underRoot.GetFlags(), 0x0004);
    // The search includes the expression itself, and an id nobody has gives null.
    EXPECT_EQ(underRoot.FindValueByID(CatListID(101u)), &underRoot);
    EXPECT_EQ(underRoot.FindValueByID(CatListID(7u)), nullptr);
}

TEST(ExprColumns, ColumnHandleReferencesAndInlining) {
    // Column 1 is a data column; column 2 a calculation over column 1;
    // column 3 a data column.
    std::unique_ptr<AtExpr> data1(MakeExpr(AtExpr::KindCalculation, {Ref("Amount", 2)}));
    TestColumn c1(1, data1.get(), FALSE);
    std::unique_ptr<AtExpr> calc2(
        MakeExpr(AtExpr::KindCalculation,
                 {new AtExprAtValue(new ColumnRefValue(&c1)), Tok(TokId::Multiply), Num("2")}));
    TestColumn c2(2, calc2.get(), TRUE);
    TestColumn c3(3, nullptr, FALSE);
    // Has the same id as c1 but is a calculation, to show that equal ids alone do not make a
    // match.
    TestColumn calcWithId1(1, calc2.get(), TRUE);  // a calculation's own id is not compared

    std::unique_ptr<AtExpr> expr(MakeExpr(
        AtExpr::KindCalculation, {new AtExprAtValue(new ColumnRefValue(&c2)), Tok(TokId::Plus), Num("1")}));
    // The search goes from the expression to column 2, into its expression, and finds column 1
    // there.
    EXPECT_TRUE(expr->RefersToColumnHandle(&c1));   // through the calculation
    EXPECT_FALSE(expr->RefersToColumnHandle(&c2));  // a calculation's own id is not compared
    EXPECT_FALSE(expr->RefersToColumnHandle(&c3));
    EXPECT_FALSE(expr->RefersToColumnHandle(nullptr));
    std::unique_ptr<AtExpr> viaOther(
        MakeExpr(AtExpr::KindCalculation, {new AtExprAtValue(new ColumnRefValue(&calcWithId1))}));
    // True only because calc2 refers to column 1. The id 1 on the calculation itself plays no
    // part.
    EXPECT_TRUE(viaOther->RefersToColumnHandle(&c1));

    // Inlining the calculation puts its tokens, parenthesised, in place.
    expr->InlineColumnHandle(&c2);
    // The parentheses keep the calculation together whatever operator stands next to it. Only one
    // level is replaced: the remaining "ref" is column 1 inside the calculation.
    EXPECT_EQ(TextOf(*expr), " (  ref  *  2  )  +  1 ");
    // Has to be checked before the next step, which does change calc2.
    EXPECT_EQ(calc2->GetTokenCount(), 3);  // the column's own expression is untouched
    // Inlining column 1 reaches into the calculation's expression.
    std::unique_ptr<AtExpr> outer(
        MakeExpr(AtExpr::KindCalculation, {new AtExprAtValue(new ColumnRefValue(&c2)), Tok(TokId::Minus),
                                           new AtExprAtValue(new ColumnRefValue(&c1))}));
    // The reference to column 2 stays in place, but the expression behind it is edited. Inlining
    // therefore has an effect on every expression that shares this column. The single token of
    // column 1 gets no parentheses.
    outer->InlineColumnHandle(&c1);
    EXPECT_EQ(TextOf(*outer), " ref  -  Amount ");
    EXPECT_EQ(TextOf(*calc2), " Amount  *  2 ");
    // A column without an expression keeps its reference.
    std::unique_ptr<AtExpr> keep(
        MakeExpr(AtExpr::KindCalculation, {new AtExprAtValue(new ColumnRefValue(&c3))}));
    keep->InlineColumnHandle(&c3);
    EXPECT_EQ(TextOf(*keep), " ref ");
}

TEST(ExprBuilders, RunningTotalOverTheReport) {
    std::unique_ptr<AtExpr> expr(AtExpr::CreateRunningSumExpression(new TestValue("Amount", 2), "Amount"));
    ASSERT_NE(expr, nullptr);
    // Spells out RSum ( Amount ) FOR REPORT, the form in which the total runs over the whole
    // report.
    const std::vector<int> ids = {TokId::RSum,       TokId::LeftParen, TokId::AtValue,
                                  TokId::RightParen, TokId::BreakFor,  TokId::Report};
    ASSERT_EQ(expr->GetTokenCount(), static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(expr->GetTokens()[i]->GetId(), ids[i]) << i;
    EXPECT_EQ(expr->GetKind(), AtExpr::KindCalculation);
    EXPECT_TRUE(expr->IsParsed());
    EXPECT_EQ(expr->GetDataType(), 2);
    CString word;
    // The leading word is loaded from the same string source as the builder's, so the check does
    // not depend on its wording.
    LoadExprString(ExprString::RunningSumName, word);
    EXPECT_EQ(expr->GetName(), word + " (Amount)");
    // Without a value there is nothing to sum, and the builder returns null instead of an empty
    // expression.
    EXPECT_EQ(AtExpr::CreateRunningSumExpression(nullptr, "x"), nullptr);
}

// A value class with no text of its own.
class BareValue : public TestValue {
    // Gives the class its own runtime name. Without it the text checked below would name
    // TestValue.
    DECLARE_DYNAMIC(BareValue)
public:
    BareValue() : TestValue("bare", 2) {}
    // The qualified call goes past TestValue's override to the base text, which is the one under
    // test.
    void GetDisplayText(CString& text) const override { AtValue::GetDisplayText(text); }
};
IMPLEMENT_DYNAMIC(BareValue, TestValue)

TEST(ExprNodes, ValueBaseTextsAndUse) {
    BareValue value;
    CString display, definition;
    value.GetDisplayText(display);
    EXPECT_EQ(display, "[Qualified string representation not implemented for: BareValue class]");
    // Names the base explicitly, so no override in between can supply the text. For a value
    // without texts of its own, the definition equals the display text.
    value.AtValue::GetDefinitionText(definition);
    EXPECT_EQ(definition, display);
    // A value counts as using itself, so a caller looking for dependents also gets the value it
    // asked about.
    EXPECT_TRUE(value.IsOrUses(&value));
    TestValue other("other", 2);
    EXPECT_FALSE(value.IsOrUses(&other));
}
