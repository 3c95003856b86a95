// The expression editor's windows under the virtual X server: the editor
// with an expression against its golden, typing, buttons and the palette
// going through the editor's rules, the guided constant's value dialog and
// the value pick list run through the modal runner, the value entry dialog.
#include "controls/tests/ControlsWindowTest.h"
#include "expreditor/ExprEditCtrl.h"
#include "expreditor/ValueEntryDialog.h"
#include "expreditor/model/ExprEditCommands.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"

#include "ClipboardFormats.h"
#include "ExprTestSupport.h"
#include "MemoryClipboard.h"
#include "ZelService.h"
#include "expreditor/model/ExprClipboard.h"
#include "expreditor/model/ExprEditTokens.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "ZelTextIds.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers each dialog by name without showing it, recording what was asked.
class AnsweringRunner : public IWxModalRunner {
public:
    // The name is recorded before the answer runs, so a test can check afterwards which dialogs
    // were asked for and in what order.
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (answer) return answer(dialog, name);
        // With no answer set, a dialog counts as cancelled. The pick list test relies on this.
        return wxID_CANCEL;
    }
    std::vector<std::string> asked;
    // Stands in for the user: it gets the dialog while it is still alive, may fill its fields, and
    // returns the id a modal run would have returned.
    std::function<int(wxDialog&, const std::string&)> answer;
};

// A test builds an expression, hands it to Open and then drives the panel by commands, palette
// rows or real input. It compares the text in the control with the state of the editor behind it.
class ExprEditorWindowTest : public ControlsWindowTest {
protected:
    // The caller keeps the expression it passes: the editor works on a copy, as the token counts
    // at the end of the keys and buttons test show.
    void Open(const AtExpr* expression, int kind, BOOL guided = FALSE) {
        dialog = std::make_unique<wxDialog>(nullptr, wxID_ANY, "Expression");
        // The panel is a child of the dialog, which deletes it, so the fixture holds only a plain
        // pointer.
        panel = new ExprEditorPanel(dialog.get(), runner, context, expression, kind, FALSE, guided);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        dialog->SetSizer(sizer);
        dialog->SetClientSize(620, 300);
        dialog->Layout();
        // Shown modeless, so the test goes on running. Pumping lets the layout and the first paint
        // happen before anything is read or clicked.
        dialog->Show();
        Pump();
    }
    void TearDown() override {
        // Destroy hands the deletion of a top-level window to wxWidgets, which may put it off
        // until idle time. The unique_ptr must therefore let go without deleting, or the dialog
        // would be deleted twice.
        if (dialog) dialog->Destroy();
        dialog.release();
        ControlsWindowTest::TearDown();
    }
    // The text as the control shows it, not as the editor holds it. Comparing the two tells
    // whether the window follows its editor.
    std::string EditText() const { return panel->GetEditCtrl().GetEdit().GetValue().utf8_string(); }
    // Finds the row by its command, since rows move as the expression changes. Folders are ruled
    // out before the cast because only the other rows are command entries. The result is -1 when
    // no row of the list has the command, as when it sits inside a folder, so callers check it
    // before using it.
    int PaletteRow(int command) const {
        const auto& rows = panel->GetPaletteRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i]->IsFolder() && static_cast<const TokToken*>(rows[i])->GetCommandId() == command)
                return static_cast<int>(i);
        return -1;
    }

    AnsweringRunner runner;
    ExprEditContext context;
    std::unique_ptr<wxDialog> dialog;
    // Set by Open, so nothing may touch it earlier. It dangles once the dialog is destroyed.
    ExprEditorPanel* panel = nullptr;
};

}  // namespace

TEST_F(ExprEditorWindowTest, TheEditorWithAnExpression) {
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2), Tok(TokId::Multiply), Num("2")}));
    Open(expression.get(), 5);
    // The control must show exactly the text the editor produced. Searching for the column name
    // then rules out that both are empty.
    EXPECT_EQ(EditText(), std::string(panel->Editor().GetTextUtf8().GetString()));
    EXPECT_NE(EditText().find("Quantity"), std::string::npos);
    // Scrolled to the top so that the picture does not depend on where the list happened to stand.
    panel->GetPalette().SetFirstItem(0);
    Pump();
    // Refresh only marks the window as needing paint and Update paints it at once. The pump then
    // handles what is left before the picture is taken.
    dialog->Refresh();
    dialog->Update();
    Pump();
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(*dialog, shot));
    ExpectMatchesGolden(shot, "expression-editor", 48);
}

TEST_F(ExprEditorWindowTest, KeysAndButtonsGoThroughTheEditorsRules) {
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2)}));
    Open(expression.get(), 5);
    wxTextCtrl& edit = panel->GetEditCtrl().GetEdit();
    const std::string before = EditText();
    Type(edit, "xyz");   // no editable token at the caret: nothing typed
    EXPECT_EQ(EditText(), before);
    wxButton* multiply = panel->GetButton(ExprCmd::Multiply);
    ASSERT_TRUE(multiply);
    // After a complete operand an operator fits but an opening parenthesis does not, and the
    // buttons show this before anything is run.
    EXPECT_TRUE(multiply->IsEnabled());
    EXPECT_FALSE(panel->GetButton(ExprCmd::LeftParen)->IsEnabled());
    // The command goes straight to the panel. With an operator at the end an operand is due, so
    // the palette now offers constants.
    panel->RunCommand(ExprCmd::Multiply, nullptr);
    int number = PaletteRow(ExprCmd::NumberConst);
    if (number < 0) {
        // Several constants fit: they are inside their folder.
        const auto& rows = panel->GetPaletteRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == panel->Editor().GetConstantsFolder()) {
                // Choosing the folder can change the very rows this loop walks, so the loop is
                // left at once and the constant is looked up afresh.
                panel->ChoosePaletteRow(static_cast<int>(i));
                break;
            }
        number = PaletteRow(ExprCmd::NumberConst);
    }
    ASSERT_GE(number, 0);
    panel->ChoosePaletteRow(number);   // " 0 " with its digit selected
    // The 4 replaces the selected 0, the letter is refused and the 2 follows the 4, which leaves
    // 42 between its blanks.
    Type(edit, "4a2");
    EXPECT_NE(EditText().find(" 42 "), std::string::npos) << EditText();
    long from = 0, to = 0;
    edit.GetSelection(&from, &to);
    // The caret in the control and the one in the editor must agree after typing, or the next key
    // would land in the wrong token.
    EXPECT_EQ(from, panel->Editor().GetSelStart());
    EXPECT_TRUE(panel->Editor().IsValid(FALSE));
    // Detaching hands the expression over to the caller, hence the unique_ptr.
    std::unique_ptr<AtExpr> detached(panel->Editor().DetachExpression());
    ASSERT_TRUE(detached);
    // The column, the operator and the number make three. The expression passed to Open still has
    // its single token, so the edits never reached it.
    EXPECT_EQ(detached->GetTokenCount(), 3);
    EXPECT_EQ(expression->GetTokenCount(), 1);
}

TEST_F(ExprEditorWindowTest, ThePalettesKeys) {
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2)}));
    Open(expression.get(), 5);
    const int multiply = PaletteRow(ExprCmd::Multiply);
    ASSERT_GE(multiply, 0);
    // Selecting a row from code sends no event, so nothing is chosen until the space key arrives.
    panel->GetPalette().SetSelection(multiply);
    Key(panel->GetPalette(), wxEVT_KEY_DOWN, WXK_SPACE);   // chooses the entry
    EXPECT_NE(EditText().find("*"), std::string::npos) << EditText();
    Key(panel->GetPalette(), wxEVT_KEY_DOWN, WXK_LEFT);   // moves the editor's caret
    // The tokens are now the column, the operator and the end token. One step left from the end
    // selects the operator at index 1. The comparison is by address, so it must be that very
    // token.
    EXPECT_EQ(panel->Editor().GetSelectedToken(), panel->Editor().GetTokens()[1].get());
}

TEST_F(ExprEditorWindowTest, HiddenAndShownAgain) {
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2)}));
    Open(expression.get(), 5);
    panel->ShowEditor(false);
    EXPECT_FALSE(panel->GetPalette().IsShown());
    // Hiding has to reach the palette and the buttons alike. Showing again must also bring back
    // their enabled state, not just their visibility.
    EXPECT_FALSE(panel->GetButton(ExprCmd::Multiply)->IsShown());
    panel->ShowEditor(true);
    EXPECT_TRUE(panel->GetPalette().IsEnabled());
    EXPECT_TRUE(panel->GetButton(ExprCmd::Multiply)->IsEnabled());
}

TEST_F(ExprEditorWindowTest, TheGuidedConstantAsksThroughTheValueDialog) {
    std::unique_ptr<AtExpr> expression(MakeExpr(2, {Ref("Quantity", 2), Tok(TokId::Equal)}));
    Open(expression.get(), 2, TRUE);
    // The constant goes in where the selection stands, here behind the equal sign.
    panel->Editor().SelectEndToken();
    runner.answer = [](wxDialog& shown, const std::string&) {
        // The cast holds because the value dialog is the only one this command asks for, which the
        // check of the recorded names confirms afterwards.
        auto& entry = static_cast<ValueEntryDialog&>(shown);
        // ChangeValue sends no text event, so the OK state read next has to follow from what the
        // field holds.
        entry.GetFirstEdit()->ChangeValue("");
        EXPECT_FALSE(entry.IsOkEnabled());
        entry.GetFirstEdit()->ChangeValue("17");
        EXPECT_TRUE(entry.IsOkEnabled());
        // TryOk checks and takes over the entered value, so the runner reports OK only when it
        // succeeds, as a real press of the button would.
        return entry.TryOk() ? wxID_OK : wxID_CANCEL;
    };
    panel->RunCommand(ExprCmd::NumberConst, nullptr);
    // Comparing the whole list proves that this dialog was asked for once and no other came up.
    EXPECT_EQ(runner.asked, std::vector<std::string>{"expression-value"});
    EXPECT_NE(EditText().find(" 17 "), std::string::npos) << EditText();
    EXPECT_TRUE(panel->Editor().IsValid(FALSE));
}

TEST_F(ExprEditorWindowTest, PickedValuesComeFromTheColumnValuePickList) {
    std::unique_ptr<AtExpr> expression(MakeExpr(2, {Ref("Region", 3), Tok(TokId::Equal)}));
    Open(expression.get(), 2);
    panel->Editor().SelectEndToken();
    const std::string before = EditText();
    panel->RunCommand(ExprCmd::PickValues, nullptr);   // cancelled: nothing inserted
    // The name shows that the command went as far as the pick list, so the unchanged text comes
    // from the cancel and not from a command that did nothing.
    EXPECT_EQ(runner.asked, std::vector<std::string>{"column-values"});
    EXPECT_EQ(EditText(), before);
}

TEST_F(ExprEditorWindowTest, TheValueEntryDialogsLayouts) {
    ValueEntryDialog range(nullptr, 2, "Quantity", "", ValueEntryLayout::Range, "10", "", '.');
    // The second bound is still empty, and a range needs both.
    EXPECT_FALSE(range.IsOkEnabled());
    range.GetSecondEdit()->ChangeValue("2");
    ASSERT_TRUE(range.TryOk());
    // The bounds were entered as 10 and 2 and come back as 2 and 10: TryOk puts them in order. The
    // order is by number, since as text "10" would come before "2".
    EXPECT_EQ(std::string(range.Model().GetFirstValue().GetString()), "2");
    EXPECT_EQ(std::string(range.Model().GetSecondValue().GetString()), "10");

    ValueEntryDialog date(nullptr, 4, "Order Date", "", ValueEntryLayout::Single, "2021-05-04", "", '.');
    EXPECT_EQ(date.GetFirstEdit()->GetValue().utf8_string(), "2021-05-04");
    EXPECT_TRUE(date.IsOkEnabled());
    ASSERT_TRUE(date.TryOk());
    EXPECT_EQ(std::string(date.Model().GetFirstValue().GetString()), "2021-05-04");
}

// A host that hands the editor new items rebuilds its palette: the rows
// the panel shows are of the old one until it shows them again, and a
// selection arriving meanwhile must not reach the old entries.
TEST_F(ExprEditorWindowTest, ARebuiltPaletteIsShownAgainBeforeItsRowsAreUsed) {
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2)}));
    Open(expression.get(), 5);
    // This row number belongs to the palette as it is now. It is kept on purpose, to be used after
    // the palette has been rebuilt.
    const int multiply = PaletteRow(ExprCmd::Multiply);
    ASSERT_GE(multiply, 0);
    panel->Editor().SetDataItems({});
    panel->GetPalette().SetSelection(multiply);
    // Built by hand because SetSelection raises no event. It carries the old row number, as a late
    // click would.
    wxCommandEvent select(wxEVT_LISTBOX, panel->GetPalette().GetId());
    select.SetEventObject(&panel->GetPalette());
    select.SetInt(multiply);
    panel->GetPalette().GetEventHandler()->ProcessEvent(select);
    // Handling the event must have brought the panel's rows and the list box back in step.
    EXPECT_EQ(panel->GetPaletteRows().size(), panel->GetPalette().GetCount());
    // The rows are the new palette's: choosing one runs its command.
    const std::string before = EditText();
    panel->ChoosePaletteRow(PaletteRow(ExprCmd::Multiply));
    EXPECT_NE(EditText(), before);
}

namespace {

// The ids of the editor's tokens, the end token included.
std::vector<int> TokenIdsOf(const CExprEdit& editor) {
    std::vector<int> ids;
    // Spans that stand for no expression token yield null and are left out.
    for (const auto& span : editor.GetTokens())
        if (const AtExprToken* token = static_cast<const CExprEditToken&>(*span).GetExprToken()) ids.push_back(token->GetId());
    return ids;
}

// A client point inside the text of the token (its first character or so).
wxPoint PointInToken(wxTextCtrl& edit, const CToken& token) {
    // Two characters in, past the blank a token's text may start with. The small offset then moves
    // from the corner of that character into its body. If the control cannot place the position, a
    // point near its upper left corner serves instead.
    const wxPoint at = edit.PositionToCoords(token.GetStart() + 2);
    return at == wxDefaultPosition ? wxPoint(8, 8) : at + wxPoint(2, 6);
}

// A double click by the user, which selects the token under the pointer.
void DoubleClickAt(wxWindow& window, wxPoint client) {
    // The simulator clicks wherever the pointer is, so it has to be moved first. The pump
    // afterwards lets the selection arrive before the caller looks at it.
    realinput::MoveTo(window, client);
    wxUIActionSimulator user;
    user.MouseDblClick();
    ZelWxPump(120);
}

}  // namespace

TEST_F(ExprEditorWindowTest, TheRightButtonsMenuClearsCutsCopiesAndPastesTheSelectedTokens) {
    MemoryClipboard clipboard;
    // The editor's clipboard service is replaced by one in memory, so the test can read back
    // exactly what the menu commands put there.
    IZelClipboard* previous = ZelService<IZelClipboard>::Install(&clipboard);
    std::unique_ptr<AtExpr> expression(MakeExpr(5, {Ref("Quantity", 2), Tok(TokId::Multiply), Num("2")}));
    Open(expression.get(), 5);
    wxTextCtrl& edit = panel->GetEditCtrl().GetEdit();
    CExprEdit& editor = panel->Editor();

    // The caret alone and an empty clipboard: the menu shows, everything
    // grayed, and closing it changes nothing.
    editor.SetSel(0, 0);
    // SetSel changed the editor directly, so the control has to be brought to the same caret
    // before it is clicked.
    panel->ShowEditorState();
    const std::string before = EditText();
    {
        // No item is to be chosen, so only the opening of the menu is asserted and not the result
        // of choosing. Each chooser lives in a block of its own and is gone before the next menu
        // opens.
        realinput::PopupMenuChooser chooser(edit, wxID_NONE);
        realinput::RightClickAndChoose(chooser, edit, PointInToken(edit, *editor.GetTokens()[0]));
        ASSERT_TRUE(chooser.Opened());
        for (int nItem : {ID_EXPR_MENU_CLEAR, ID_EXPR_MENU_CUT, ID_EXPR_MENU_COPY, ID_EXPR_MENU_PASTE})
            EXPECT_FALSE(chooser.Enabled(nItem)) << nItem;
    }
    EXPECT_EQ(EditText(), before);

    // The column reference double-clicked, then copied: its text and the
    // tokens themselves are on the clipboard.
    DoubleClickAt(edit, PointInToken(edit, *editor.GetTokens()[0]));
    ASSERT_TRUE(editor.CanCopySelection());
    {
        realinput::PopupMenuChooser chooser(edit, ID_EXPR_MENU_COPY);
        // The right click lands inside the selection and must leave it standing, because the menu
        // works on the selected tokens.
        ASSERT_TRUE(realinput::RightClickAndChoose(chooser, edit, PointInToken(edit, *editor.GetTokens()[0])));
        EXPECT_TRUE(chooser.Enabled(ID_EXPR_MENU_CLEAR));
        EXPECT_TRUE(chooser.Enabled(ID_EXPR_MENU_CUT));
    }
    ClipboardData::Bytes bytes;
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Quantity"), std::string::npos);
    // The second format carries the tokens themselves, next to the plain text. Copying leaves the
    // expression as it was.
    EXPECT_TRUE(clipboard.IsFormatAvailable(ExpressionClipboardFormat()));
    EXPECT_EQ(TokenIdsOf(editor), (std::vector<int>{TokId::AtValue, TokId::Multiply, TokId::NumberConst, TokId::EOExpr}));

    // Cut takes it out of the expression and the window.
    {
        realinput::PopupMenuChooser chooser(edit, ID_EXPR_MENU_CUT);
        ASSERT_TRUE(realinput::RightClickAndChoose(chooser, edit, PointInToken(edit, *editor.GetTokens()[0])));
    }
    // Only the selected token goes. The operator stays without its left operand, so the editor
    // puts up with an incomplete expression in between.
    EXPECT_EQ(TokenIdsOf(editor), (std::vector<int>{TokId::Multiply, TokId::NumberConst, TokId::EOExpr}));
    EXPECT_EQ(EditText().find("Quantity"), std::string::npos);

    // Pasted back at the caret, whole.
    editor.SetSel(0, 0);
    panel->ShowEditorState();
    {
        realinput::PopupMenuChooser chooser(edit, ID_EXPR_MENU_PASTE);
        ASSERT_TRUE(realinput::RightClickAndChoose(chooser, edit, PointInToken(edit, *editor.GetTokens()[0])));
        // Nothing is selected, so Copy is grayed while Paste can be chosen: the two depend on
        // different things.
        EXPECT_FALSE(chooser.Enabled(ID_EXPR_MENU_COPY));
    }
    // The column is back in front of the operator as a column reference, which makes the
    // expression complete and valid again.
    EXPECT_EQ(TokenIdsOf(editor), (std::vector<int>{TokId::AtValue, TokId::Multiply, TokId::NumberConst, TokId::EOExpr}));
    EXPECT_NE(EditText().find("Quantity"), std::string::npos);
    EXPECT_TRUE(editor.IsValid(FALSE));

    // Clear deletes the selected operator and leaves the clipboard alone.
    DoubleClickAt(edit, PointInToken(edit, *editor.GetTokens()[1]));
    {
        realinput::PopupMenuChooser chooser(edit, ID_EXPR_MENU_CLEAR);
        ASSERT_TRUE(realinput::RightClickAndChoose(chooser, edit, PointInToken(edit, *editor.GetTokens()[1])));
    }
    // Index 1 was the operator, so the column and the number now stand side by side.
    EXPECT_EQ(TokenIdsOf(editor), (std::vector<int>{TokId::AtValue, TokId::NumberConst, TokId::EOExpr}));
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    // Still the text from the cut. Had Clear written to the clipboard, the operator would be found
    // here.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Quantity"), std::string::npos);
    ZelService<IZelClipboard>::Install(previous);
}
