// The palette's contents and how it follows the caret.
#include "EditorTestSupport.h"
#include "query/QueryServices.h"

#include "expreditor/model/ExprEditCommands.h"

#include "query/AtPowerQuery.h"
#include "query/AtQCol.h"
#include "prompts/PromptLayer.h"
#include "CFunctionDefinitionHolder.h"
#include "ZelTextIds.h"
#include <cstring>
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtTypeInPrompt.h"
#include "prompts/PromptQueryServices.h"
#include "PromptOwnerDoubles.h"

#include <memory>

namespace {

// Only the root level is walked, in palette order: a folder is entered as 0 and its children are
// not visited. The cast relies on each node that is not a folder being a TokToken. The result can
// then be compared with a whole expected list in one step.
std::vector<int> RootCommands(const TokFolder& root) {
    std::vector<int> commands;
    for (const auto& child : root.GetChildren())
        commands.push_back(child->IsFolder() ? 0 : static_cast<const TokToken&>(*child).GetCommandId());
    return commands;
}

// The column pointer keeps whatever ExprDataItem starts with; a test that needs a column sets it
// on the returned item.
ExprDataItem Item(const char* group, const char* text, BOOL own) {
    ExprDataItem item;
    item.group = group;
    item.text = text;
    item.own = own;
    return item;
}

// The order of the members matters: they are destroyed from last to first, so the editor goes
// before the context, host and query whose addresses it was given.
class TokenPaletteTest : public EditorTest {
protected:
    // This static function hides the one of the base class, so the base set-up runs only because
    // it is called here.
    static void SetUpTestSuite() {
        EditorTest::SetUpTestSuite();
        // Queries hold prompt lists once the prompt layer is in, over the
        // query model's own forms of the services it replaces.
        InstallQueryModelForms();
        InstallPromptLayer();
    }
    // The context borrows the query; the fixture keeps ownership. Each test gets a fixture of its
    // own, so columns or prompts added to the query do not reach the next test.
    void SetUp() override {
        query = std::make_unique<AtPowerQuery>();
        context.query = query.get();
    }
    // Each call builds a new editor and drops the former one, so pointers taken from the earlier
    // editor are dead afterwards. A test calls it again to see the effect of a changed context or
    // expression. Guided mode is set before Init and the data items are handed over after it. The
    // expression stays with the caller.
    void Open(int kind, BOOL guided, std::vector<ExprDataItem> items = {}, const AtExpr* expression = nullptr) {
        editor = std::make_unique<CExprEdit>();
        editor->SetGuidedMode(guided);
        editor->Init(&host, context, expression, kind, FALSE, {});
        editor->SetDataItems(std::move(items));
    }
    std::unique_ptr<AtPowerQuery> query;
    RecordingEditorHost host;
    ExprEditContext context;
    std::unique_ptr<CExprEdit> editor;
};

}  // namespace

TEST_F(TokenPaletteTest, AtMost299QueryItems) {
    std::vector<ExprDataItem> items;
    // The items c0 to c299 are one more than the 299 commands expected below, so the last one has
    // to be left out.
    for (int i = 0; i < 300; ++i) items.push_back(Item("Q", ("c" + std::to_string(i)).c_str(), TRUE));
    Open(5, TRUE, items);
    const auto commands = RootCommands(editor->GetPalette());
    // Counting by command range leaves out the other entries at the root, such as constants and
    // operators.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](int c) { return c >= ExprCmd::FirstDataItem && c <= ExprCmd::LastDataItem; }),
              299);
}

// The group A comes twice with B in between. Grouping compares an item only with its neighbour, so
// the three items give the folders A, B, A and not A with two entries. Callers that want one
// folder per group must pass the items already grouped.
TEST_F(TokenPaletteTest, FoldersFollowRunsOfEqualGroups) {
    Open(5, FALSE, {Item("A", "a1", FALSE), Item("B", "b1", FALSE), Item("A", "a2", FALSE)});
    const auto& children = editor->GetPalette().GetChildren();
    // The palette may hold more nodes after the data items, so this only makes sure that the three
    // indexes below exist.
    ASSERT_GE(children.size(), 3u);
    EXPECT_EQ(std::string(children[0]->GetName().GetString()), "A");
    EXPECT_EQ(std::string(children[1]->GetName().GetString()), "B");
    EXPECT_EQ(std::string(children[2]->GetName().GetString()), "A");
}

TEST_F(TokenPaletteTest, TheGuidedPaletteIsShort) {
    Open(2, TRUE, {Item("Q", "Region", TRUE)});
    using namespace ExprCmd;
    // The whole root is compared, order included, so adding or moving a guided entry means
    // changing this list. The single own item stands at the root as FirstDataItem, and the 0 after
    // it is the one folder.
    const std::vector<int> expected{FirstDataItem, 0,           StringConst, NumberConst,  DateConst,   TimeConst,
                                    DateTimeConst, IntervalConst, PickValues, In,          Between,     Contains,
                                    StartsWith,    Equal,       NotEqual,    LessThan,     LessEqual,   GreaterThan,
                                    GreaterEqual,  And,         LeftParen,   Comma,        RightParen};
    EXPECT_EQ(RootCommands(editor->GetPalette()), expected);
}

TEST_F(TokenPaletteTest, WhereOnlyANumberFitsItShowsAtTheRoot) {
    // The expression reads "Quantity *", so the end of it is a place waiting for an operand of the
    // multiplication.
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2), Tok(TokId::Multiply)}));
    Open(5, FALSE, {}, expression.get());
    editor->SelectEndToken();
    // The states are worked out after the caret has moved, so the flags counted below belong to
    // the place behind the multiply sign.
    editor->UpdateCommandStates();
    ASSERT_TRUE(editor->GetConstantsFolder());
    int enabledInFolder = 0;
    // Each enabled entry adds 1, which takes IsEnabled to return exactly 0 or 1.
    for (const auto& child : editor->GetConstantsFolder()->GetChildren()) enabledInFolder += child->IsEnabled();
    // The folder and the constants at the root exclude each other. With exactly one fitting entry
    // in the folder, the folder is off and a NumberConst at the root is on. With two or more,
    // constants at the root are off. A count of 0 also lands in the else branch and fails there.
    if (enabledInFolder == 1) {
        EXPECT_FALSE(editor->GetConstantsFolder()->IsEnabled());
        for (const auto& child : editor->GetPalette().GetChildren()) {
            if (!child->IsFolder() && static_cast<const TokToken&>(*child).GetCommandId() == ExprCmd::NumberConst) {
                EXPECT_TRUE(child->IsEnabled());
            }
        }
    } else {
        EXPECT_GT(enabledInFolder, 1);
        for (const auto& child : editor->GetPalette().GetChildren()) {
            // ConstantTypeOfCommand serves as a filter: it gives 0 for a command that inserts no
            // constant, so operators and data items are passed over.
            if (!child->IsFolder() && ExprCmd::ConstantTypeOfCommand(static_cast<const TokToken&>(*child).GetCommandId())) {
                EXPECT_FALSE(child->IsEnabled());
            }
        }
    }
}

TEST_F(TokenPaletteTest, AnotherQuerysItemComesInAsOneParameterPrompt) {
    context.hasReportDocument = TRUE;
    AtQCol column(MakeExpr(5, {Ref("Revenue", 2)}));
    column.SetName("Revenue");
    // The item has no text of its own; the name checked at the end is made of the group "Sales"
    // and the column's name "Revenue".
    ExprDataItem other = Item("Sales", "", FALSE);
    other.column = &column;
    std::unique_ptr<AtExpr> expression(MakeExpr(2, {Ref("Amount", 2), Tok(TokId::GreaterThan)}));
    Open(2, FALSE, {other}, expression.get());
    editor->SelectEndToken();
    // The same item is inserted twice with a plus between, which turns "Amount >" into "Amount >
    // prompt + prompt". The end token is selected again before the plus so that it lands behind
    // the first prompt.
    editor->OnCommand(ExprCmd::FirstDataItem, nullptr);
    editor->SelectEndToken();
    editor->InsertToken(Tok(TokId::Plus));
    editor->OnCommand(ExprCmd::FirstDataItem, nullptr);
    std::vector<const void*> prompts;
    // Prompts are compared by the address of their object, not by name: two prompts that merely
    // shared a name would be two parameters.
    for (AtExprToken* token : editor->GetExprTokens())
        if (token->GetId() == TokId::Prompt) prompts.push_back(token->GetPromptObject());
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], prompts[1]);
    // Index 2 is the first inserted prompt, after Amount at 0 and the comparison at 1.
    EXPECT_EQ(std::string(static_cast<AtExprToken*>(editor->GetExprTokens()[2])->GetPromptName().GetString()),
              "Sales.Revenue");
}

TEST_F(TokenPaletteTest, ADoubleClickedPromptOpensInThePromptEditor) {
    prompttest::TestDialogs dialogs;
    dialogs.m_definition = [](PromptManager&, PromptDefinition&, BOOL) { return IDOK; };
    context.hasReportDocument = TRUE;
    // The leading backslash is what marks a catalog prompt: "Year" must open for editing and
    // "\Region" read-only.
    for (const char* name : {"Year", "\\Region"}) {
        auto* prompt = new AtTypeInPrompt;
        prompt->SetName(name);
        prompt->SetDataType(2);
        const AtPromptHolder holder(prompt);
        std::unique_ptr<AtExpr> expression(MakeExpr(6, {new AtExprPromptToken(holder)}));
        Open(6, FALSE, {}, expression.get());
        editor->SelectToken(*editor->GetTokens()[0]);
        // The counter runs on over both passes of the loop, so it is read anew before each double
        // click.
        const int opened = dialogs.m_opened;
        editor->OnEditorDblClk();
        EXPECT_EQ(dialogs.m_opened, opened + 1) << name;
        // A catalog prompt is only shown.
        EXPECT_EQ(dialogs.m_lastReadOnly, name[0] == '\\') << name;
        // The two tokens are the prompt and the end token. Confirming the dialog must neither add
        // a second prompt nor remove the first.
        ASSERT_EQ(editor->GetTokenCount(), 2);
        EXPECT_EQ(editor->GetExprTokens()[0]->GetId(), TokId::Prompt);
    }
}

TEST_F(TokenPaletteTest, PromptsAndDataSetsComeThroughThePromptDialogs) {
    prompttest::TestDialogs dialogs;
    auto* prompt = new AtTypeInPrompt;
    prompt->SetName("Year");
    prompt->SetDataType(2);
    AtPromptHolder::List prompts;
    AtPromptHolder year(prompt);
    prompts.AddTail(year);
    // The prompt list is written to the query before the editor opens, so that the name chosen in
    // the dialog below belongs to a prompt the query holds.
    AtQueryPromptOwner(*query).SetPromptHolders(prompts);
    dialogs.m_management = [](PromptManager& manager, int) {
        manager.SetSelectedName("Year");
        return IDOK;
    };
    std::unique_ptr<AtExpr> expression(MakeExpr(2, {Ref("Order Year", 2), Tok(TokId::Equal)}));
    Open(2, FALSE, {}, expression.get());
    editor->SelectEndToken();
    editor->OnCommand(ExprCmd::Prompt, nullptr);
    // Four tokens are Order Year, the equal sign, the new prompt and the end token; the prompt is
    // therefore at index 2.
    ASSERT_EQ(editor->GetTokenCount(), 4);
    EXPECT_EQ(editor->GetExprTokens()[2]->GetId(), TokId::Prompt);
    EXPECT_EQ(std::string(editor->GetExprTokens()[2]->GetPromptName().GetString()), "Year");

    const int opened = dialogs.m_opened;
    editor->SelectEndToken();
    editor->OnCommand(ExprCmd::DataSet, nullptr);   // the test's data-set dialog is cancelled
    // The two checks belong together: the counter proves that the dialog was reached, and the
    // unchanged four tokens that cancelling it inserts nothing.
    EXPECT_EQ(dialogs.m_opened, opened + 1);
    EXPECT_EQ(editor->GetTokenCount(), 4);
}

TEST_F(TokenPaletteTest, AFunctionEntryFitsByItsResultAndInsertsItsCall) {
    // The definition is a local that the palette entry and the command refer to by address, so it
    // has to outlive both.
    CFunctionDefinitionHolder upper;
    upper.SetName("upper");
    upper.SetResultType(3);
    upper.SetKind(FnDefKind::Program);
    CObList call;
    call.AddTail(Tok(TokId::Upper));
    call.AddTail(Tok(TokId::LeftParen));
    auto* argument = new AtExprPlaceHolder("text", "", nullptr, 1);
    // The mask has one bit per type: 1 << 3 lets the argument take type 3 only.
    argument->SetResultTypes(1 << 3);
    call.AddTail(argument);
    call.AddTail(Tok(TokId::RightParen));
    upper.SetCallTokens(call);
    const TokFunction entry(upper.GetDisplayName(), FunctionResultMask(upper), upper.GetKind(), &upper);
    EXPECT_EQ(entry.GetTypeMask(), 1 << 3);

    // A string fits after "Region =", a number does not.
    std::unique_ptr<AtExpr> strings(MakeExpr(2, {Ref("Region", 3), Tok(TokId::Equal)}));
    // The entry's mask is 1 << 3, which matches Region of type 3 but has no bit for Quantity of
    // type 2, so the same entry is enabled in the first editor and refused in the second.
    Open(2, FALSE, {}, strings.get());
    editor->SelectEndToken();
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    // The call fills w1, w2 and mask for the current caret, and IsCommandEnabled needs them
    // together with the returned token.
    const AtExprToken* caret = editor->GetCurrentAnnotation(&w1, &w2, &mask);
    EXPECT_TRUE(editor->IsCommandEnabled(&entry, ExprCmd::Function, entry.GetTypeMask(), caret, w1, w2, mask));
    std::unique_ptr<AtExpr> numbers(MakeExpr(2, {Ref("Quantity", 2), Tok(TokId::Equal)}));
    Open(2, FALSE, {}, numbers.get());
    editor->SelectEndToken();
    // All four values are read again, as the second Open replaced the editor they came from.
    caret = editor->GetCurrentAnnotation(&w1, &w2, &mask);
    EXPECT_FALSE(editor->IsCommandEnabled(&entry, ExprCmd::Function, entry.GetTypeMask(), caret, w1, w2, mask));

    Open(2, FALSE, {}, strings.get());
    editor->SelectEndToken();
    editor->OnCommand(ExprCmd::Function, &upper);
    EXPECT_EQ(TokenIds(*editor), (std::vector<int>{TokId::AtValue, TokId::Equal, TokId::Upper, TokId::LeftParen,
                                                   TokId::PlaceHolder, TokId::RightParen, TokId::EOExpr}));
    // After the insertion the selection is on the argument's placeholder and not behind the call,
    // so the next entry goes to the argument.
    ASSERT_TRUE(editor->GetSelectedToken());
    EXPECT_EQ(static_cast<CExprEditToken*>(editor->GetSelectedToken())->GetExprToken()->GetId(), TokId::PlaceHolder);
}

TEST_F(TokenPaletteTest, ASinglePromptOutsideAReport) {
    auto* prompt = new AtTypeInPrompt;
    prompt->SetName("Year");
    prompt->SetDataType(2);
    std::unique_ptr<AtExpr> expression(MakeExpr(6, {new AtExprPromptToken(AtPromptHolder(prompt))}));
    Open(6, FALSE, {}, expression.get());
    EXPECT_TRUE(editor->IsSinglePromptExpression());
    // The expression stays the same and only the context differs; the second Open hands the
    // changed context to a new editor.
    context.hasReportDocument = TRUE;
    Open(6, FALSE, {}, expression.get());
    EXPECT_FALSE(editor->IsSinglePromptExpression());
}

TEST_F(TokenPaletteTest, DataItemsOfTheReportsQueries) {
    auto* own = new AtQCol(MakeExpr(5, {Ref("Revenue", 2)}));
    own->SetName("Revenue");
    query->GetColumnList().AddTail(own);
    AtPowerQuery other;
    auto* theirs = new AtQCol(MakeExpr(5, {Ref("Budget", 2)}));
    theirs->SetName("Budget");
    other.GetColumnList().AddTail(theirs);
    // The last argument names the query being edited. Its items are marked own and show the bare
    // column name, while those of the other query get the prefix "Plan." and the group "Plan".
    const std::vector<ExprDataItem> items =
        DataItemsFromQueries({{"Main", query.get()}, {"Plan", &other}}, query.get());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].own);
    EXPECT_EQ(std::string(items[0].GetDisplayText(FALSE).GetString()), "Revenue");
    EXPECT_FALSE(items[1].own);
    EXPECT_EQ(std::string(items[1].GetDisplayText(FALSE).GetString()), "Plan.Budget");
    EXPECT_EQ(std::string(items[1].GetGroupText().GetString()), "Plan");
}

TEST(TokenPaletteFunctionsTest, AnEditorWithoutATableOfItsOwnListsTheCurrentTablesFunctionsSorted) {
    // This test does without the fixture, so it loads the string resources itself; the folder
    // below is found by its resource name.
    if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    RecordingEditorHost host;
    ExprEditContext context;  // no table of its own
    CExprEdit editor;
    editor.Init(&host, context, nullptr, AtExpr::KindCalculation, FALSE, {});
    const TokFolder* pFunctions = nullptr;
    for (const auto& pNode : editor.GetPalette().GetChildren())
        if (pNode->IsFolder() && pNode->GetName() == ZelGetString(IDS_EXPR_FOLDER_FUNCTIONS))
            pFunctions = static_cast<const TokFolder*>(pNode.get());
    ASSERT_NE(pFunctions, nullptr);
    ASSERT_FALSE(pFunctions->GetChildren().empty());
    // Neighbours are compared with strcoll, so the order is that of the current locale and not of
    // the bytes; equal names are allowed. The check for an empty folder before it keeps the loop
    // from passing without comparing anything.
    for (size_t i = 1; i < pFunctions->GetChildren().size(); ++i)
        EXPECT_LE(std::strcoll(pFunctions->GetChildren()[i - 1]->GetName().GetString(), pFunctions->GetChildren()[i]->GetName().GetString()), 0)
            << pFunctions->GetChildren()[i]->GetName().GetString();
    // Functions share one command id, so the id alone does not tell which one is meant; the
    // definition travels beside it.
    for (const auto& pEntry : pFunctions->GetChildren()) EXPECT_EQ(static_cast<const TokToken*>(pEntry.get())->GetCommandId(), ExprCmd::Function);
}
