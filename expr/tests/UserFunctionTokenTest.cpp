// User-function tokens: the expansion of a definition over a call's
// arguments, binding and re-binding, the embedded copy, the same-type
// groups and the stored forms of tokens and definitions.
#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprUserFunctionToken.h"
#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "ExprTestSupport.h"
#include "FunctionDefinitionStrings.h"
#include "FunctionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Deleter for the Owned pointers below: it gives the object up through Release instead of delete.
// A unique_ptr skips its deleter when empty, so the null check matters only for a direct call.
struct Released {
    void operator()(ZelObject* object) const {
        if (object) object->Release();
    }
};
template <class T>
using Owned = std::unique_ptr<T, Released>;

// Placeholders are numbered from 1, as in ^1, while the expansion numbers operands from 0: ^2
// comes out as operand 1.
AtExprToken* Placeholder(int n) {
    auto* holder = new AtExprArgumentPlaceHolder;
    holder->SetArgumentNumber(n);
    return holder;
}

// name ( ^1 , ^2 , ... ^count )
std::vector<AtExprToken*> CallTemplate(int count) {
    // Makes 2 * count + 2 tokens, since commas stand only between placeholders: a count of 3 gives
    // eight tokens, indexes 0 to 7. The caller owns them and hands them to ReleaseAll.
    std::vector<AtExprToken*> tokens{new AtExprDatabasePassThroughFunctionToken("f"), Tok(TokId::LeftParen)};
    for (int n = 1; n <= count; ++n) {
        if (n > 1) tokens.push_back(Tok(TokId::Comma));
        tokens.push_back(Placeholder(n));
    }
    tokens.push_back(Tok(TokId::RightParen));
    return tokens;
}

// The expansion written out: "f", "(", ",", ")" and #k for operand k.
std::string Written(const std::vector<ExpandedTemplateToken>& expanded) {
    // A refused expansion is an empty vector and so comes out as "", which the tests compare with.
    // A token of an unforeseen kind shows as "?" and spoils the match.
    std::string text;
    for (const ExpandedTemplateToken& t : expanded) {
        if (!text.empty()) text += " ";
        switch (t.token->GetId()) {
            case TokId::DatabasePassThroughFunction: text += "f"; break;
            case TokId::LeftParen: text += "("; break;
            case TokId::RightParen: text += ")"; break;
            case TokId::Comma: text += ","; break;
            case TokId::ArgumentPlaceHolder: text += "#" + std::to_string(t.operand); break;
            default: text += "?"; break;
        }
    }
    return text;
}

// The vector is cleared as well, so that no released pointer stays behind in the caller's hands.
void ReleaseAll(std::vector<AtExprToken*>& tokens) {
    for (AtExprToken* t : tokens) t->Release();
    tokens.clear();
}

// argCount is the number of placeholders in the template, the repeating and optional groups
// included; what is left over is the fixed part. operands is the number of arguments in the call,
// which may be larger or smaller.
std::string Expand(int argCount, int repeating, int optional, int operands) {
    std::vector<AtExprToken*> tokens = CallTemplate(argCount);
    // The text is taken before the release, because the expanded entries are read through their
    // token pointers.
    const std::string text = Written(ExpandDefinitionTemplate(tokens, argCount, repeating, optional, operands));
    ReleaseAll(tokens);
    return text;
}

}  // namespace

// The template has only placeholders ^1 to ^4. ^1 takes #0, the pair ^2 , ^3 is laid down twice
// for #1 to #4, and the optional ^4 takes #5, so a placeholder's own number no longer gives its
// operand.
TEST(UserFunctionExpansion, SixArgumentsOverRepeatingAndOptionalGroups) {
    // One fixed argument, a repeating group of two, an optional group of
    // one; six arguments: two repetitions and the optional one.
    EXPECT_EQ(Expand(4, 2, 1, 6), "f ( #0 , #1 , #2 , #3 , #4 , #5 )");
}

TEST(UserFunctionExpansion, Groups) {
    // One fixed argument leaves four, which make two repetitions of two.
    EXPECT_EQ(Expand(3, 2, 0, 5), "f ( #0 , #1 , #2 , #3 , #4 )");
    // No repetition at all is allowed, and the comma that leads into the group goes with it.
    EXPECT_EQ(Expand(3, 2, 0, 1), "f ( #0 )");
    EXPECT_EQ(Expand(2, 0, 1, 1), "f ( #0 )");  // the optional part omitted, separator included
    EXPECT_EQ(Expand(2, 0, 1, 2), "f ( #0 , #1 )");
    EXPECT_EQ(Expand(4, 2, 1, 2), "f ( #0 , #1 )");  // no repetition, the optional argument
    // After the fixed argument three are left: one repetition of two and the optional argument.
    EXPECT_EQ(Expand(4, 2, 1, 4), "f ( #0 , #1 , #2 , #3 )");
    // Arguments that fill no whole repetition would be lost: refused.
    EXPECT_EQ(Expand(3, 2, 0, 4), "");
    // One argument is left after the fixed one, half a repetition, and there is no optional group
    // to take it.
    EXPECT_EQ(Expand(3, 2, 0, 2), "");
    // The fixed part is 5 - 2 - 2 = 1, leaving three arguments. With the optional pair one
    // remains, without it three, and neither is a multiple of two.
    EXPECT_EQ(Expand(5, 2, 2, 4), "");
    // No fixed argument, or fewer arguments than the fixed ones.
    EXPECT_EQ(Expand(2, 2, 0, 2), "");
    // Here the fixed part is 3 - 1 - 0 = 2, and the call brings one argument.
    EXPECT_EQ(Expand(3, 1, 0, 1), "");
}

TEST(UserFunctionExpansion, PlainDefinitionsBindEveryPlaceholder) {
    // ( ^2 + ^1 * ^2 ): placeholders repeated and out of order.
    std::vector<AtExprToken*> tokens{Tok(TokId::LeftParen), Placeholder(2), Tok(TokId::Plus), Placeholder(1),
                                     Tok(TokId::Multiply), Placeholder(2), Tok(TokId::RightParen)};
    // With both group sizes zero the template is taken token for token, so the indexes below are
    // the template's own: ^2 stands at 1 and 5, ^1 at 3.
    const auto expanded = ExpandDefinitionTemplate(tokens, 2, 0, 0, 2);
    ASSERT_EQ(expanded.size(), tokens.size());
    EXPECT_EQ(expanded[1].operand, 1);
    EXPECT_EQ(expanded[3].operand, 0);
    EXPECT_EQ(expanded[5].operand, 1);
    // Tokens that are not placeholders carry operand -1, which keeps them apart from operand 0.
    EXPECT_EQ(expanded[2].operand, -1);
    // A placeholder beyond the call's arguments.
    EXPECT_TRUE(ExpandDefinitionTemplate(tokens, 2, 0, 0, 1).empty());
    ReleaseAll(tokens);
}

TEST(UserFunctionExpansion, TemplateBoundaries) {
    // Indexes: f 0, ( 1, ^1 2, comma 3, ^2 4, comma 5, ^3 6, ) 7. The search runs from the start
    // index past the given number of placeholders and yields the comma or closing parenthesis that
    // follows.
    std::vector<AtExprToken*> tokens = CallTemplate(3);  // f ( ^1 , ^2 , ^3 )
    EXPECT_EQ(FindTemplateBoundary(tokens, 0, 0), 3);
    EXPECT_EQ(FindTemplateBoundary(tokens, 0, 1), 3);
    EXPECT_EQ(FindTemplateBoundary(tokens, 0, 3), 7);
    // Starting on the comma at 3, it passes ^2 at 4 and stops at the comma at 5.
    EXPECT_EQ(FindTemplateBoundary(tokens, 3, 1), 5);
    // The template has three placeholders, so a fourth cannot be passed.
    EXPECT_EQ(FindTemplateBoundary(tokens, 0, 4), -1);
    EXPECT_EQ(FindTemplateBoundary(tokens, -1, 0), -1);
    // Index 8 is one past the last token; a start outside the template gives -1, just as a
    // negative one does.
    EXPECT_EQ(FindTemplateBoundary(tokens, 8, 0), -1);
    ReleaseAll(tokens);
}

// ---------------------------------------------------------------- tokens over real tables

namespace {

// The first section lists the functions and a section of the same name defines each. Arguments
// marked @a share one type, and Returns=a gives the result that type. In pick, [ , ^2 ]* makes the
// second argument repeatable; same has the letters but no brackets.
constexpr const char* kDefinitions =
    "[Built In Functions]\ntwice=\npick=\nsame=\n"
    "[same]\nType=D\nReturns=a\nArguments=2\n1=number,string@a\nHelp1=h\n2=number,string@a\nHelp2=h\n"
    "Definition=[nullif] ( ^1 , ^2 )\nHelp=h\n"
    "[twice]\nReturns=number\nArguments=1\n1=number:x\nHelp1=h\nDefinition=^1 * 2\nHelp=doubles\n"
    "DisplayName=Twice\n"
    "[pick]\nType=DR\nReturns=a\nArguments=2\n1=number,string@a\nHelp1=h\n2=number,string@a\nHelp2=h\n"
    "Definition=[coalesce] ( ^1 [ , ^2 ]* )\nHelp=first\n";

// Returns the table's own object, not a copy. The caller must not release it or use it after the
// tables are freed or rebuilt. Null means that the name was not found.
CFunctionDefinitionHolder* Current(const char* name) {
    CFunctionDefinitionHolder* definition = nullptr;
    return GetCurrentFunctionTable()->LookupFunction(name, definition) ? definition : nullptr;
}

// Gives null for a name that no table knows. Otherwise the caller owns the token; the cast relies
// on the UserFunction id yielding this token type.
AtExprUserFunctionToken* Call(const char* name) {
    CString text = name;
    return static_cast<AtExprUserFunctionToken*>(
        CreateExprTokenFromValue(TokId::UserFunction, ExprTokenValue(ExprTokenValue::Text, &text)));
}

}  // namespace

TEST(UserFunctionToken, BindsByNameAndShowsTheDefinition) {
    // Declared before the tokens in each of these tests: locals are destroyed in reverse order, so
    // the tokens are released before the folder frees the tables.
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    Owned<AtExprUserFunctionToken> call(Call("twice"));
    ASSERT_NE(call, nullptr);
    CString text, help;
    call->GetText(text, nullptr);
    call->GetHelpText(help);
    EXPECT_EQ(text, "Twice");
    EXPECT_EQ(help, "doubles");
    EXPECT_EQ(call->GetArgCount(), 1);
    // Types are bits of a mask: 4 is number and 8 is string, so an argument that accepts both has
    // mask 12.
    EXPECT_EQ(call->GetArgType(0), 4);
    EXPECT_EQ(Call("nosuch"), nullptr);
    CString display = "Twice";
    Owned<AtExprToken> byDisplay(
        CreateExprTokenFromValue(TokId::UserFunction, ExprTokenValue(ExprTokenValue::Text, &display, 1)));
    EXPECT_NE(byDisplay, nullptr);

    // Equal by name, case-sensitively, whatever they are bound to.
    Owned<AtExprUserFunctionToken> empty(new AtExprUserFunctionToken);
    // The temporary owner lives to the end of the whole expression, so the second token is still
    // there during the comparison.
    EXPECT_TRUE(call->IsEqual(*Owned<AtExprUserFunctionToken>(Call("twice"))));
    EXPECT_FALSE(call->IsEqual(*empty));
    EXPECT_FALSE(empty->IsResolvable());
    // text still holds "Twice" from above, so the empty result shows that GetText overwrites it
    // even for a token without a name.
    empty->GetText(text, nullptr);
    EXPECT_EQ(text, "");
}

TEST(UserFunctionToken, RebindsWhenItsTableIsGone) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    Owned<AtExprUserFunctionToken> call(Call("twice"));
    CFunctionDefinitionHolder* before = call->GetDefinition();
    ASSERT_NE(before, nullptr);
    // The tables are rebuilt: the token finds the new definition by name
    // and never follows its old pointer.
    LoadDatabaseFunctionTable();
    CFunctionDefinitionHolder* after = call->GetDefinition();
    ASSERT_NE(after, nullptr);
    // The comparison is with the table's present entry, not with the earlier pointer: a freed
    // block may be handed out again, so equal or different addresses would prove nothing.
    EXPECT_EQ(after, Current("twice"));
    // With no table holding the function, nothing is bound.
    FreeFunctionTables();
    // The new list names no function, so a table built from it has no entry called twice.
    folder.Rewrite("zelfuncs.ini", "[Built In Functions]\n");
    EXPECT_EQ(call->GetDefinition(), nullptr);
    EXPECT_FALSE(call->IsResolvable());
}

TEST(UserFunctionToken, DetachedTokenKeepsItsDefinition) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    Owned<AtExprUserFunctionToken> call(Call("twice"));
    // TRUE gives the token a definition of its own, which must happen while the tables still hold
    // the function.
    call->DetachFromCatalog(TRUE);
    EXPECT_TRUE(call->HasEmbeddedDefinition());
    FreeFunctionTables();
    folder.Rewrite("zelfuncs.ini", "[Built In Functions]\n");
    ASSERT_NE(call->GetDefinition(), nullptr);
    EXPECT_EQ(call->GetDefinition()->GetName(), "twice");
    // The copy travels with the token.
    Owned<AtExprUserFunctionToken> copy(static_cast<AtExprUserFunctionToken*>(CloneExprToken(*call)));
    ASSERT_NE(copy, nullptr);
    // The tables no longer know the function by now, so the clone can resolve only through the
    // definition it carries.
    EXPECT_TRUE(copy->IsResolvable());
    // FALSE drops the embedded definition and sends the token back to the tables, where the name
    // is no longer found.
    call->DetachFromCatalog(FALSE);
    EXPECT_FALSE(call->HasEmbeddedDefinition());
    EXPECT_FALSE(call->IsResolvable());
}

TEST(UserFunctionToken, SameTypeGroupsFixTogether) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    Owned<AtExprUserFunctionToken> call(Call("pick"));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetRepeatingArgCount(), 1);
    // 0 means that the type is still open: the result follows group a, and no argument of it has
    // been fixed.
    EXPECT_EQ(call->GetResultType(), 0);
    EXPECT_FALSE(call->IsArgumentTypeFixed(1));
    EXPECT_TRUE(call->TakesResultType(0));
    // Both arguments carry the letter a, so fixing the first to string narrows the second from
    // mask 12 to 8 and settles the result.
    call->FixArgumentType(0, ExprType::String);
    EXPECT_TRUE(call->IsArgumentTypeFixed(1));
    EXPECT_EQ(call->GetArgumentMask(1, FALSE), 8);
    EXPECT_EQ(call->GetResultType(), ExprType::String);
    call->ResetArgumentTypes();
    EXPECT_EQ(call->GetArgumentMask(1, FALSE), 12);
}

TEST(UserFunctionToken, ParsesThroughTheDefinition) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    // The argument of twice accepts only numbers, so 2 parses and the string in the next
    // expression does not.
    Owned<AtExpr> good(MakeExpr(5, {Call("twice"), Tok(TokId::LeftParen), Num("2"), Tok(TokId::RightParen)}));
    EXPECT_TRUE(good->Parse());
    Owned<AtExpr> wrong(MakeExpr(5, {Call("twice"), Tok(TokId::LeftParen), Str("a"), Tok(TokId::RightParen)}));
    EXPECT_FALSE(wrong->Parse());
    // pick ( 'a' , 'b' , 'c' ): the result takes the group's type.
    Owned<AtExpr> picks(MakeExpr(5, {Call("pick"), Tok(TokId::LeftParen), Str("a"), Tok(TokId::Comma), Str("b"),
                                     Tok(TokId::Comma), Str("c"), Tok(TokId::RightParen)}));
    // Three arguments against two placeholders: the first is fixed and the repeating group of one
    // is used twice.
    EXPECT_TRUE(picks->Parse());
    EXPECT_EQ(picks->GetDataType(), ExprType::String);
    Owned<AtExpr> numbers(MakeExpr(5, {Call("pick"), Tok(TokId::LeftParen), Num("1"), Tok(TokId::Comma), Num("2"),
                                       Tok(TokId::RightParen)}));
    EXPECT_TRUE(numbers->Parse());
    EXPECT_EQ(numbers->GetDataType(), ExprType::Number);
    // A single argument is a valid count for pick, since its group may repeat zero times; only the
    // date type makes the parse fail.
    Owned<AtExpr> dates(MakeExpr(5, {Call("pick"), Tok(TokId::LeftParen), Date("2020-01-01"), Tok(TokId::RightParen)}));
    EXPECT_FALSE(dates->Parse());  // not a type of the group
    // A same-type function without argument groups takes its type from its
    // arguments too.
    Owned<AtExpr> same(MakeExpr(5, {Call("same"), Tok(TokId::LeftParen), Str("a"), Tok(TokId::Comma), Str("b"),
                                    Tok(TokId::RightParen)}));
    EXPECT_TRUE(same->Parse());
    EXPECT_EQ(same->GetDataType(), ExprType::String);
}

// ---------------------------------------------------------------- stored forms

namespace {

// Supplies the build and the signature that loading code asks of the report being read.
class OldReport : public IZelLoadingReport {
public:
    OldReport(WORD build, const char* signature) : m_build(build), m_signature(signature) {}
    WORD GetFileBuild() const override { return m_build; }
    CString GetSignatureText() const override { return m_signature; }

private:
    WORD m_build;
    CString m_signature;
};

// Reads the bytes as if they came from a report of the given build. The report is declared before
// the scope that points to it, so it outlives that scope, and the object is fully loaded before
// either ends.
template <class T>
Owned<T> ReadBack(const zeltest::Bytes& bytes, WORD build, const char* signature = "") {
    OldReport report(build, signature);
    zeltest::ReportBeingRead loading(&report);
    return Owned<T>(LoadObject<T>(bytes));
}

}  // namespace

TEST(UserFunctionToken, StoredFormByBuild) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    Owned<AtExprUserFunctionToken> call(Call("twice"));
    // The flag and the embedded definition are both set away from their defaults, so that a reader
    // which leaves one out can be told from one that restores it.
    call->SetFormFlag(1);
    call->DetachFromCatalog(TRUE);
    const zeltest::Bytes bytes = StoreObject(call.get());

    // The same bytes are read three times and the build alone decides what is taken: at 15127 the
    // name, at 15134 the form flag too, at 15972 also the embedded definition.
    auto oldest = ReadBack<AtExprUserFunctionToken>(bytes, 15127);
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->GetFunctionName(), "twice");
    EXPECT_EQ(oldest->GetFormFlag(), 0);
    EXPECT_FALSE(oldest->HasEmbeddedDefinition());
    auto middle = ReadBack<AtExprUserFunctionToken>(bytes, 15134);
    EXPECT_EQ(middle->GetFormFlag(), 1);
    EXPECT_FALSE(middle->HasEmbeddedDefinition());
    auto current = ReadBack<AtExprUserFunctionToken>(bytes, 15972);
    EXPECT_EQ(current->GetFormFlag(), 1);
    EXPECT_TRUE(current->HasEmbeddedDefinition());
}

TEST(FunctionDefinitionHolder, StoredFormByBuild) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", kDefinitions);
    CFunctionDefinitionHolder* pick = Current("pick");
    ASSERT_NE(pick, nullptr);
    // The definitions give pick no display name. This one differs from the function name in its
    // capital, which lets the checks below tell a stored display name from the plain name.
    pick->SetDisplayName("Pick");
    const zeltest::Bytes bytes = StoreObject(pick);

    auto current = ReadBack<CFunctionDefinitionHolder>(bytes, 15972);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetDisplayName(), "Pick");
    EXPECT_EQ(current->GetSameTypeGroupCount(), 1);
    EXPECT_EQ(current->GetResultTypeGroup(), 0);
    // The one argument counted is ^2, the content of the bracketed group.
    EXPECT_EQ(current->GetMarkedGroupArgCount(), 1);
    EXPECT_EQ(current->GetCallTokens().GetCount(), pick->GetCallTokens().GetCount());
    EXPECT_EQ(current->GetDatabaseDefinitionTokens().GetCount(), pick->GetDatabaseDefinitionTokens().GetCount());

    // Before build 15172 no groups; result group 0, not -1.
    auto noGroups = ReadBack<CFunctionDefinitionHolder>(bytes, 15171);
    EXPECT_EQ(noGroups->GetSameTypeGroupCount(), 0);
    // Group 0 is reported although there are no groups, so the result group means something only
    // together with the group count.
    EXPECT_EQ(noGroups->GetResultTypeGroup(), 0);
    EXPECT_EQ(noGroups->GetMarkedGroupArgCount(), 0);
    EXPECT_EQ(noGroups->GetDisplayName(), "Pick");
    // Version 3.0.1 before build 15157 stored no display name either.
    auto old301 = ReadBack<CFunctionDefinitionHolder>(bytes, 15156, "3.0.1 build");
    // Without a stored display name the function name is given instead.
    EXPECT_EQ(old301->GetDisplayName(), "pick");
    // The build is the same as above; the signature text alone makes the difference, and the
    // display name is read.
    auto other = ReadBack<CFunctionDefinitionHolder>(bytes, 15156, "3.0.2 ");
    EXPECT_EQ(other->GetDisplayName(), "Pick");
}

TEST(FunctionDefinitionHolder, ArgumentGroupsByLetter) {
    CFunctionDefinitionHolder definition;
    CWordArray letters;
    // Letter 0 puts the argument in no group. Groups are numbered by first appearance, not by
    // alphabet: b is group 0 with arguments 0 and 3, a is group 1 with argument 2.
    for (WORD letter : {WORD('b'), WORD(0), WORD('a'), WORD('b')}) letters.Add(letter);
    definition.SetArgumentGroups(1, 2, 'a', letters);
    ASSERT_EQ(definition.GetSameTypeGroupCount(), 2);
    CWordArray positions;
    EXPECT_EQ(definition.GetSameTypeGroup(0, positions), 2);  // b: its first appearance comes first
    EXPECT_EQ(positions[0], 0);
    EXPECT_EQ(positions[1], 3);
    EXPECT_EQ(definition.GetSameTypeGroup(1, positions), 1);
    // The result letter a is turned into the index of its group, 1.
    EXPECT_EQ(definition.GetResultTypeGroup(), 1);
    // An index past the last group yields a count of 0.
    EXPECT_EQ(definition.GetSameTypeGroup(5, positions), 0);
    // A result letter of 0 ties the result to no group, which is given as -1 because 0 is a valid
    // group index.
    definition.SetArgumentGroups(0, 0, 0, letters);
    EXPECT_EQ(definition.GetResultTypeGroup(), -1);
}
