// The expression editor dialogs under the virtual X server: what OK accepts
// and refuses, and what the caller gets back.
#include "controls/tests/ControlsWindowTest.h"
#include "dialogs/query/ExpressionEditorDialogs.h"

#include "ExprTestSupport.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtTypeInPrompt.h"
#include "WxModal.h"
#include "ZelTextIds.h"

#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test fills a setup, builds a dialog from it without running it modally, and calls TryOk
// directly, so the return value is the verdict on OK. A dialog opened from within goes to the
// runner, which records its name and answers Cancel, so no test waits for input. Refusals show up
// as recorded beeps or message boxes, and accepted results are read back through GetExpression.
// Where one setup serves two dialogs, it is changed only after the first has been checked.
class QuietRunner : public IWxModalRunner {
public:
    int Run(wxDialog&, const std::string& name) override {
        asked.push_back(name);
        return wxID_CANCEL;
    }
    std::vector<std::string> asked;
};

class ExpressionEditorDialogsTest : public ControlsWindowTest {
protected:
    QuietRunner runner;
};

}  // namespace

TEST_F(ExpressionEditorDialogsTest, AnEmptyExpressionPassesOnlyWhenAllowed) {
    ExpressionEditorSetup setup;
    setup.kind = 5;
    setup.emptyAllowed = TRUE;
    CExpressionEditorDlg allowed(nullptr, runner, setup);
    EXPECT_TRUE(allowed.TryOk());
    // An accepted OK can still give a null expression, so a caller that allows empty must check
    // for it.
    EXPECT_EQ(allowed.GetExpression(), nullptr);
    setup.emptyAllowed = FALSE;
    CExpressionEditorDlg refused(nullptr, runner, setup);
    EXPECT_FALSE(refused.TryOk());
    // The list covers both dialogs: exactly one entry means the accepted OK made no beep.
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONSTOP});
}

TEST_F(ExpressionEditorDialogsTest, OkOnAnUnchangedExpressionGivesACopy) {
    std::unique_ptr<AtExpr> original(MakeExpr(5, {Ref("Quantity", 2)}));
    ExpressionEditorSetup setup;
    setup.expression = original.get();
    setup.kind = 5;
    CExpressionEditorDlg dialog(nullptr, runner, setup);
    ASSERT_TRUE(dialog.TryOk());
    std::unique_ptr<AtExpr> edited = dialog.GetExpression();
    ASSERT_TRUE(edited);
    // Both pointers are owned by a unique_ptr here, so a shared object would be deleted twice.
    EXPECT_NE(edited.get(), original.get());
    EXPECT_EQ(edited->GetTokenCount(), 1);
    EXPECT_EQ(original->GetTokenCount(), 1);
}

TEST_F(ExpressionEditorDialogsTest, TheNamedDialogWantsAVisibleName) {
    std::unique_ptr<AtExpr> original(MakeExpr(5, {Ref("Quantity", 2)}));
    ExpressionEditorSetup setup;
    setup.expression = original.get();
    setup.kind = 5;
    ZelRecordingPresenter boxes;
    // Declared after the recorder it points to, so it is destroyed first.
    ZelScopedMessagePresenter scope(&boxes);
    CNamedExpressionEditorDlg named(nullptr, runner, setup, FALSE);
    named.GetNameField().ChangeValue(" \t ");
    EXPECT_FALSE(named.TryOk());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ZelGetString(IDS_EXPR_NAME_REQUIRED));
    named.GetNameField().ChangeValue(" Total ");
    ASSERT_TRUE(named.TryOk());
    std::unique_ptr<AtExpr> edited = named.GetExpression();
    ASSERT_TRUE(edited);
    // The blanks around the name are kept: " \t " is refused for having nothing visible, but "
    // Total " is not trimmed.
    EXPECT_EQ(std::string(edited->GetName().GetString()), " Total ");

    CNamedExpressionEditorDlg optional(nullptr, runner, setup, TRUE);
    optional.GetNameField().ChangeValue("");
    EXPECT_TRUE(optional.TryOk());
}

TEST_F(ExpressionEditorDialogsTest, ALonePromptNeedsAReport) {
    auto* prompt = new AtTypeInPrompt;
    prompt->SetName("Year");
    prompt->SetDataType(2);
    std::unique_ptr<AtExpr> original(MakeExpr(6, {new AtExprPromptToken(AtPromptHolder(prompt))}));
    ExpressionEditorSetup setup;
    setup.expression = original.get();
    // TRUE lets the name be empty, so a missing name can't cause the refusal below.
    CNamedExpressionEditorDlg alone(nullptr, runner, setup, TRUE);
    // The editor itself finds the expression valid, so the refusal comes from the dialog's own
    // check.
    ASSERT_TRUE(alone.Editor().Editor().IsValid(FALSE));
    EXPECT_FALSE(alone.TryOk());
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONSTOP});
    setup.context.hasReportDocument = TRUE;
    CNamedExpressionEditorDlg inReport(nullptr, runner, setup, TRUE);
    EXPECT_TRUE(inReport.TryOk());
}

TEST_F(ExpressionEditorDialogsTest, ANewExpressionsNameFollowsItsText) {
    ExpressionEditorSetup setup;
    setup.kind = 5;
    CNamedExpressionEditorDlg dialog(nullptr, runner, setup, FALSE);
    CExprEdit& editor = dialog.Editor().Editor();
    editor.InsertToken(Ref("Quantity", 2));
    EXPECT_EQ(dialog.GetNameField().GetValue().utf8_string(), std::string(editor.GetName().GetString()));
    // Without this, two empty names would satisfy the comparison above.
    EXPECT_FALSE(editor.GetName().IsEmpty());
    // SetValue sends a text event as typing does; ChangeValue would send none.
    dialog.GetNameField().SetValue("Mine");   // typed: the name stops following
    editor.SelectEndToken();
    editor.InsertToken(Tok(TokId::Plus));
    EXPECT_EQ(dialog.GetNameField().GetValue().utf8_string(), "Mine");
}
