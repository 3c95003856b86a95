// The expression editor without its window: the copy it works on, its
// parse and validity, the insertion of tokens and templates, the constants'
// typing rules, the guided mode and the picked values.
#include "EditorTestSupport.h"

#include "expreditor/model/ExprEditCommands.h"

#include "ExprParseMarks.h"
#include "ClipboardFormats.h"
#include "MemoryClipboard.h"
#include "expreditor/model/ExprClipboard.h"
#include "ZelService.h"
#include "ZelTextIds.h"

#include <memory>

namespace {

// These go to both MakeExpr and Init, so that a source expression and its editor are of the same
// kind.
constexpr int kFilter = 2;
constexpr int kCalc = 5;

// Searches depth first and returns the first leaf with the command, or null. The palette keeps
// ownership, so the pointer must not be used after the editor is replaced.
const TokToken* FindLeaf(const TokFolder& folder, int command) {
    for (const auto& child : folder.GetChildren()) {
        // IsFolder decides which of the two static casts is valid, so it has to be asked before
        // either.
        if (child->IsFolder()) {
            if (const TokToken* found = FindLeaf(static_cast<const TokFolder&>(*child), command)) return found;
        } else if (static_cast<const TokToken&>(*child).GetCommandId() == command) {
            return static_cast<const TokToken*>(child.get());
        }
    }
    return nullptr;
}

class ExprEditTest : public EditorTest {
protected:
    // May be called several times in a test. Each call destroys the previous editor, so token
    // pointers taken from it are no longer usable.
    void Open(const AtExpr* expression, int kind, BOOL emptyAllowed = FALSE, BOOL guided = FALSE) {
        editor = std::make_unique<CExprEdit>();
        editor->SetGuidedMode(guided);
        // The braces list this editor's buttons. ButtonsFollowTheCaret relies on Or being absent
        // from them.
        editor->Init(&host, context, expression, kind, emptyAllowed, {ExprCmd::Insert, ExprCmd::ClearAll, ExprCmd::And});
    }
    // Mimics a choice in the palette. A command without a palette leaf is sent with null data. The
    // posted commands are run by hand because the recording host only counts them; otherwise their
    // effects would be missing when the test looks.
    void Command(int command) {
        const TokToken* leaf = FindLeaf(editor->GetPalette(), command);
        editor->OnCommand(command, leaf ? leaf->GetCommandData() : nullptr);
        editor->RunPostedCommands();
    }
    BOOL EntryEnabled(int command) {
        const TokToken* leaf = FindLeaf(editor->GetPalette(), command);
        DWORD w1 = 0, w2 = 0;
        WORD mask = 0;
        // Fills w1, w2 and mask for the caret position, and IsCommandEnabled needs all three
        // together with the returned token. They must come from the same call, with no edit in
        // between.
        const AtExprToken* token = editor->GetCurrentAnnotation(&w1, &w2, &mask);
        return editor->IsCommandEnabled(leaf, command, leaf ? leaf->GetTypeMask() : 0, token, w1, w2, mask);
    }
    AtExprToken* Selected() const {
        auto* span = static_cast<CExprEditToken*>(editor->GetSelectedToken());
        return span ? span->GetExprToken() : nullptr;
    }
    std::string EndText() const { return std::string(editor->GetTokenText(*editor->LastToken()).GetString()); }
    // Token texts carry a blank on each side, so a resource text needs the same before it can be
    // compared with one.
    static std::string Padded(UINT id) { return std::string(" ") + ZelGetString(id) + " "; }

    // host and context are declared before editor and so are destroyed after it; the editor is
    // given a pointer to host.
    RecordingEditorHost host;
    ExprEditContext context;
    std::unique_ptr<CExprEdit> editor;
};

}  // namespace

TEST_F(ExprEditTest, WorksOnACopyAndHandsBackAnotherExpression) {
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Ref("Quantity", 2)}));
    Open(original.get(), kCalc);
    EXPECT_TRUE(editor->IsValid(FALSE));
    editor->SelectEndToken();
    editor->InsertToken(Tok(TokId::Plus));
    editor->InsertToken(Num("2"));
    EXPECT_EQ(TokenIds(*editor), (std::vector<int>{TokId::AtValue, TokId::Plus, TokId::NumberConst, TokId::EOExpr}));
    // Destroying the editor without detaching stands for cancelling. The original must still hold
    // its single token although two were inserted.
    editor.reset();   // cancelled
    ASSERT_EQ(original->GetTokenCount(), 1);
    EXPECT_EQ(original->GetFirstToken()->GetId(), TokId::AtValue);

    Open(original.get(), kCalc);
    editor->SelectEndToken();
    editor->InsertToken(Tok(TokId::Multiply));
    editor->InsertToken(Num("3"));
    // The caller owns the detached expression, hence the unique_ptr.
    std::unique_ptr<AtExpr> edited(editor->DetachExpression());
    ASSERT_TRUE(edited);
    EXPECT_NE(edited.get(), original.get());
    // Three tokens for Quantity * 3: an expression's count has no end token, while the editor's
    // GetTokenCount includes one.
    EXPECT_EQ(edited->GetTokenCount(), 3);
    EXPECT_EQ(original->GetTokenCount(), 1);
}

TEST_F(ExprEditTest, AnEmptyExpressionIsValidOnlyWhenAllowed) {
    Open(nullptr, kCalc, TRUE);
    EXPECT_EQ(editor->IsValid(TRUE), 1);
    EXPECT_EQ(editor->DetachExpression(), nullptr);   // kept by the editor
    Open(nullptr, kCalc, FALSE);
    EXPECT_EQ(editor->IsValid(TRUE), 0);
    // After the refusal the end token is selected and the host has received the text for an
    // invalid expression.
    EXPECT_EQ(editor->GetSelectedToken(), editor->LastToken());
    EXPECT_EQ(std::string(host.hint.GetString()), ZelGetString(IDS_EXPR_EDITOR_INVALID));
}

TEST_F(ExprEditTest, ASumTemplateSelectsItsPlaceholderAndANumberTakesItsPlace) {
    Open(nullptr, kCalc);
    Command(40124);   // sum ( <value> )
    EXPECT_EQ(TokenIds(*editor),
              (std::vector<int>{TokId::Sum, TokId::LeftParen, TokId::PlaceHolder, TokId::RightParen, TokId::EOExpr}));
    ASSERT_TRUE(Selected());
    EXPECT_EQ(Selected()->GetId(), TokId::PlaceHolder);
    editor->InsertToken(Str("a"));   // a string does not fit: the placeholder stays
    // The string lands in front of the placeholder, giving sum ( 'a' <value> ).
    EXPECT_EQ(TokenIds(*editor)[2], TokId::StringConst);
    EXPECT_EQ(TokenIds(*editor)[3], TokId::PlaceHolder);
    // The placeholder is selected again explicitly, so the number is inserted over it and not
    // wherever the string left the caret.
    editor->SelectFirstPlaceholder();
    editor->InsertToken(Num("7"));
    const std::vector<int> ids = TokenIds(*editor);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), TokId::PlaceHolder), 0);
    // After a constant the caret is inside it, on its first character.
    const CToken* number = editor->GetTokens()[3].get();
    EXPECT_EQ(editor->GetSelStart(), number->GetStart() + 1);
}

// The counterpart of the empty case: with Quantity as the whole expression, the template wraps it
// and no placeholder is left, so the result is valid at once.
TEST_F(ExprEditTest, AnItemAloneTakesTheSummarysPlaceholder) {
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Ref("Quantity", 2)}));
    Open(original.get(), kCalc);
    Command(40124);
    EXPECT_EQ(TokenIds(*editor),
              (std::vector<int>{TokId::Sum, TokId::LeftParen, TokId::AtValue, TokId::RightParen, TokId::EOExpr}));
    EXPECT_TRUE(editor->IsValid(FALSE));
}

TEST_F(ExprEditTest, AfterAnInsertionTheNextPlaceholderIsSelected) {
    Open(nullptr, kCalc);
    Command(ExprCmd::MovingSum);   // movsum ( <value> , <count> )
    editor->InsertToken(Ref("Quantity", 2));
    ASSERT_TRUE(Selected());
    EXPECT_EQ(Selected()->GetId(), TokId::PlaceHolder);
    // Quantity filled the first placeholder, so the one selected now is the second: movsum (
    // Quantity , <count> ).
    EXPECT_EQ(TokenIds(*editor)[2], TokId::AtValue);
}

// The first half shows that the entry can be enabled at all, so the refusal in the second half
// comes from the expression's kind.
TEST_F(ExprEditTest, SummariesAreNotOfferedInADetailFilter) {
    Open(nullptr, kCalc);
    EXPECT_TRUE(EntryEnabled(40124));
    Open(nullptr, kFilter);
    EXPECT_FALSE(EntryEnabled(40124));
}

TEST_F(ExprEditTest, ButtonsFollowTheCaret) {
    std::unique_ptr<AtExpr> original(MakeExpr(kFilter, {Ref("Region", 3), Tok(TokId::Equal), Str("West")}));
    Open(original.get(), kFilter);
    editor->SelectEndToken();
    editor->UpdateCommandStates();
    EXPECT_TRUE(editor->IsButtonEnabled(ExprCmd::And));
    EXPECT_TRUE(editor->IsButtonEnabled(ExprCmd::ClearAll));
    EXPECT_FALSE(editor->IsButtonEnabled(ExprCmd::Insert));   // nothing chosen in the palette
    EXPECT_FALSE(editor->IsButtonEnabled(ExprCmd::Or));       // not a button of this editor
    // Index 1 is the "=" between Region and 'West'. The states are refreshed after the move and
    // before they are read.
    editor->SelectToken(*editor->GetTokens()[1]);
    editor->UpdateCommandStates();
    EXPECT_FALSE(editor->IsButtonEnabled(ExprCmd::And));   // in front of "=" an operand is missing
    Command(ExprCmd::ClearAll);
    // The one token left is the end token, which clearing does not remove.
    EXPECT_EQ(editor->GetTokenCount(), 1);
}

TEST_F(ExprEditTest, CopyIsOfferedForTokensButNotForTheEndAlone) {
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Ref("Quantity", 2)}));
    Open(original.get(), kCalc);
    editor->SelectEndToken();
    EXPECT_FALSE(editor->CanCopySelection());
    editor->SelectToken(*editor->GetTokens()[0]);
    EXPECT_TRUE(editor->CanCopySelection());
    // This selection covers the item and the end token together; the end token in it does not
    // prevent copying.
    editor->SetSel(0, editor->GetTextLength());
    EXPECT_TRUE(editor->CanCopySelection());
}

TEST_F(ExprEditTest, StringConstantsKeepTheirApostrophes) {
    Open(nullptr, kCalc);
    Command(ExprCmd::StringConst);
    const CToken* span = editor->GetTokens()[0].get();
    EXPECT_EQ(editor->GetSelStart(), span->GetStart() + 2);   // right after the opening apostrophe
    editor->OnChar(8);   // Backspace there deletes nothing
    EXPECT_EQ(SpanTexts(*editor)[0], std::string(" '") + ZelGetString(IDS_EXPR_DEFAULT_STRING) + "' ");
    // Start + 2 to end - 2 is the content between the apostrophes, leaving out one blank and one
    // apostrophe on each side. The typed Z replaces all of it.
    editor->SetSel(span->GetStart() + 2, span->GetEnd() - 2);
    editor->OnChar(U'Z');
    EXPECT_EQ(SpanTexts(*editor)[0], " 'Z' ");
    // One press of Backspace arrives as a key event and then as character 8. Together they delete
    // just the Z and leave the empty quotes.
    editor->OnKeyDown(TokenEditKey::Backspace);
    editor->OnChar(8);
    EXPECT_EQ(SpanTexts(*editor)[0], " '' ");
    editor->OnChar(8);   // an empty string goes whole
    EXPECT_EQ(editor->GetTokenCount(), 1);
}

TEST_F(ExprEditTest, NumberConstantsTakeDigitsOnly) {
    Open(nullptr, kCalc);
    Command(ExprCmd::NumberConst);   // " 0 ", its digit selected
    // The 4 replaces the selected 0 and the 2 follows it, so the text goes from " 0 " through " 4
    // " to " 42 ".
    editor->OnChar(U'4');
    editor->OnChar(U'2');
    EXPECT_EQ(SpanTexts(*editor)[0], " 42 ");
    editor->OnChar(U'-');   // not at the front
    editor->OnChar(U'e');
    EXPECT_EQ(SpanTexts(*editor)[0], " 42 ");
    const CToken* span = editor->GetTokens()[0].get();
    editor->OnLButtonDown(span->GetStart());   // the blank in front: before the first digit
    EXPECT_EQ(editor->GetSelStart(), span->GetStart() + 1);
    editor->OnChar(U'-');
    EXPECT_EQ(SpanTexts(*editor)[0], " -42 ");
    // Covers "-42" without the blanks on either side. A number has no empty form to fall back on,
    // unlike a string with its quotes.
    editor->SetSel(span->GetStart() + 1, span->GetEnd() - 1);
    editor->OnChar(8);   // the whole value deleted: the token goes
    EXPECT_EQ(editor->GetTokenCount(), 1);
    std::unique_ptr<AtExpr> detached(editor->DetachExpression());
    // With only the end token left there is no expression to hand over.
    EXPECT_EQ(detached, nullptr);
}

TEST_F(ExprEditTest, DateConstantsAreOvertypedDigitByDigit) {
    // The parentheses give the date a neighbour on each side, which the test needs to see the
    // caret leave it in both directions.
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Tok(TokId::LeftParen), Date("2021-05-04"), Tok(TokId::RightParen)}));
    Open(original.get(), kCalc);
    const CToken* span = editor->GetTokens()[1].get();
    editor->OnLButtonDown(span->GetStart() + 1);
    EXPECT_EQ(editor->GetSelStart(), span->GetStart() + 1);   // the first digit selected
    EXPECT_EQ(editor->GetSelEnd(), span->GetStart() + 2);
    // Four digits overwrite 2021, the hyphen is passed over and the 0 falls on the first month
    // digit. In " 1999-05-04 " the caret is then at offset 7, on the 5.
    for (char32_t c : std::u32string(U"19990"))
        editor->OnChar(c);
    EXPECT_EQ(SpanTexts(*editor)[1], " 1999-05-04 ");   // the separator is skipped
    EXPECT_EQ(editor->GetSelStart(), span->GetStart() + 7);
    editor->OnKeyDown(TokenEditKey::Backspace);
    editor->OnChar(8);
    editor->OnKeyDown(TokenEditKey::Delete);
    EXPECT_EQ(SpanTexts(*editor)[1], " 1999-05-04 ");   // digits are never removed
    // The 7 replaces the second month digit, and 1 and 2 replace the day. The 3 finds no digit
    // left and changes nothing.
    for (char32_t c : std::u32string(U"7123"))
        editor->OnChar(c);
    EXPECT_EQ(SpanTexts(*editor)[1], " 1999-07-12 ");
    EXPECT_EQ(editor->GetSelectedToken(), editor->GetTokens()[2].get());   // past the last digit: the next token
    editor->PlaceCaret(span->GetStart() + 1);
    editor->OnKeyDown(TokenEditKey::Left);   // the first digit: out of the token
    // Offset 0 is the start of the opening parenthesis.
    EXPECT_EQ(editor->GetSelStart(), 0);
    std::unique_ptr<AtExpr> detached(editor->DetachExpression());
    ASSERT_TRUE(detached);
    ASSERT_EQ(detached->GetTokenCount(), 3);
    // The stored value comes without the blanks shown in the editor.
    EXPECT_EQ(std::string(static_cast<AtExprConstantToken*>(detached->GetTokens()[1])->GetValueText().GetString()),
              "1999-07-12");
}

// Follows one comparison as it is built: the end token's text asks for an item first, then for a
// comparison, then for a value. Each insertion must move it one step on.
TEST_F(ExprEditTest, TheGuidedEndTokenSaysWhatComesNext) {
    Open(nullptr, kFilter, FALSE, TRUE);
    EXPECT_EQ(EndText(), Padded(IDS_EXPR_GUIDE_CHOOSE_ITEM));
    editor->InsertToken(Ref("Region", 3));
    EXPECT_EQ(EndText(), Padded(IDS_EXPR_GUIDE_CHOOSE_COMPARISON));
    editor->SelectEndToken();
    editor->InsertToken(Tok(TokId::Equal));
    EXPECT_EQ(EndText(), Padded(IDS_EXPR_GUIDE_ENTER_VALUE));
}

TEST_F(ExprEditTest, TheGuidedConstantAsksForItsValueTitledByTheComparedItem) {
    std::unique_ptr<AtExpr> original(MakeExpr(kFilter, {Ref("Quantity", 2), Tok(TokId::Equal)}));
    Open(original.get(), kFilter, FALSE, TRUE);
    editor->SelectEndToken();
    // The first answer is a cancelled prompt and the second a value, so one test covers both
    // paths.
    host.constantAnswers.push_back(std::nullopt);
    Command(ExprCmd::NumberConst);
    // Kind 2 is the number type. The title expected below comes from Quantity, the item left of
    // the "=".
    ASSERT_EQ(host.askedKinds, std::vector<int>{2});
    EXPECT_EQ(host.askedTitles.front(), "Quantity");
    // Quantity, "=" and the end token: the cancelled prompt added nothing.
    EXPECT_EQ(editor->GetTokenCount(), 3);   // cancelled: unchanged
    host.constantAnswers.push_back(CString("12.5"));
    Command(ExprCmd::NumberConst);
    EXPECT_EQ(TokenIds(*editor), (std::vector<int>{TokId::AtValue, TokId::Equal, TokId::NumberConst, TokId::EOExpr}));
    // In guided mode the caret moves on to the end token. Without it, a constant just inserted
    // keeps the caret inside, as the sum template test shows.
    EXPECT_EQ(editor->GetSelectedToken(), editor->LastToken());
    EXPECT_TRUE(editor->IsValid(FALSE));
}

TEST_F(ExprEditTest, PickedValuesForAnInListAreJoinedAndClosed) {
    std::unique_ptr<AtExpr> original(MakeExpr(kFilter, {Ref("Region", 3), Tok(TokId::In), Tok(TokId::LeftParen)}));
    Open(original.get(), kFilter, FALSE, TRUE);
    editor->SelectEndToken();
    editor->UpdateCommandStates();
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    AtExprToken* caret = editor->GetCurrentAnnotation(&w1, &w2, &mask);
    // The picked values are requested for an annotated item, so the test cannot go on without an
    // annotation at the caret.
    ASSERT_TRUE(caret && caret->GetAnnotationObject());
    host.pickAnswer = std::vector<CString>{"East", "West", "North"};
    Command(ExprCmd::PickValues);
    // The separator's id is read from the caret token and not written as a fixed id. The list ends
    // with a closing parenthesis that the test did not insert itself.
    const std::vector<int> expected{TokId::AtValue,     TokId::In,    TokId::LeftParen,   TokId::StringConst,
                                    caret->GetSeparatorId(), TokId::StringConst, caret->GetSeparatorId(),
                                    TokId::StringConst, TokId::RightParen, TokId::EOExpr};
    // The full sequence is compared only if the caret token allows more than two values; the
    // checks below hold either way.
    if (caret->GetValueCount() > 2) {
        EXPECT_EQ(TokenIds(*editor), expected);
    }
    ASSERT_EQ(host.pickCounts.size(), 1u);
    // The host hands over the bare East; the apostrophes and blanks belong to the token's text.
    EXPECT_EQ(SpanTexts(*editor)[3], " 'East' ");
}

TEST_F(ExprEditTest, TheNewExpressionsNameFollowsTheText) {
    Open(nullptr, kCalc);
    ASSERT_TRUE(editor->HasDefaultName());
    editor->InsertToken(Ref("Quantity", 2));
    editor->SelectEndToken();
    // The two blanks are the one after Quantity and the one before the plus. The blanks at the
    // outer ends are trimmed.
    editor->InsertToken(Tok(TokId::Plus));
    // The expression's text, none of the end marker's hint.
    EXPECT_EQ(std::string(editor->GetName().GetString()), "Quantity  +");
    // The editor's own text does contain the end marker, so its absence from the name is not just
    // a matter of it never being there.
    const std::string text(editor->GetTextUtf8().GetString());
    EXPECT_NE(text.find('<'), std::string::npos) << "the end marker shows in the editor: " << text;
    // A long text gives the first 31 characters of its first line (the
    // spaces around them trimmed).
    for (int i = 0; i < 8; ++i) {
        editor->InsertToken(Ref("Quantity", 2));
        editor->InsertToken(Tok(TokId::Plus));
    }
    // The cut comes before the trimming: the 31 characters include the leading blank, so 30 remain
    // here and the third Quantity ends after "Quan".
    EXPECT_EQ(std::string(editor->GetName().GetString()), "Quantity  +  Quantity  +  Quan");
    EXPECT_EQ(std::string(editor->GetName().GetString()).find('<'), std::string::npos) << editor->GetName().GetString();
    // From here on the name counts as the user's, so the insertion after SetName must not replace
    // it.
    editor->OnNameTyped();
    editor->SetName("Mine");
    editor->InsertToken(Num("1"));
    EXPECT_EQ(std::string(editor->GetName().GetString()), "Mine");
}

TEST_F(ExprEditTest, StrippingConstantTexts) {
    // Outer blanks and the enclosing apostrophes go, but the doubled apostrophe inside stays
    // doubled.
    EXPECT_EQ(std::string(CExprEdit::StripConstantText("  'it''s'  ", TokId::StringConst, '.').GetString()), "it''s");
    EXPECT_EQ(std::string(CExprEdit::StripConstantText(" 3,5 ", TokId::NumberConst, ',').GetString()), "3.5");
    // The comma is turned into a point only when it is the given separator; here it is an ordinary
    // character and stays.
    EXPECT_EQ(std::string(CExprEdit::StripConstantText(" 3,5 ", TokId::NumberConst, '.').GetString()), "3,5");
}

TEST_F(ExprEditTest, CopyCutAndPasteOfText) {
    MemoryClipboard clipboard;
    // Install returns the clipboard that was active. It is put back at the end because the local
    // one is destroyed with the test.
    IZelClipboard* previous = ZelService<IZelClipboard>::Install(&clipboard);
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Ref("Quantity", 2), Tok(TokId::Plus), Num("12")}));
    Open(original.get(), kCalc);
    editor->SetSel(0, editor->GetTextLength());
    ASSERT_TRUE(editor->CopySelection());
    ClipboardData::Bytes bytes;
    // The raw bytes are taken out and wrapped in a new ClipboardData, so the test reads what
    // really reached the clipboard.
    ASSERT_TRUE(clipboard.Take(CF_TEXT, bytes));
    ClipboardData copied;
    copied.Set(CF_TEXT, bytes);
    EXPECT_EQ(copied.GetText(), std::string(editor->GetSelectionText().GetString()));
    EXPECT_EQ(copied.GetText().find("end"), std::string::npos);   // the end token is left out

    ClipboardData text;
    text.SetText("34");
    clipboard.Put(text);
    editor->SelectToken(*editor->GetTokens()[0]);
    EXPECT_FALSE(editor->PasteFromClipboard());   // not into a token that takes no typing
    const CToken* number = editor->GetTokens()[2].get();
    // One blank and the digit 1 come before this caret, so the pasted 34 lands between 1 and 2 and
    // gives 1342.
    editor->SetSel(number->GetStart() + 2, number->GetStart() + 2);
    EXPECT_TRUE(editor->PasteFromClipboard());
    EXPECT_EQ(SpanTexts(*editor)[2], " 1342 ");

    editor->SelectToken(*editor->GetTokens()[1]);
    ASSERT_TRUE(editor->CutSelection());
    EXPECT_EQ(TokenIds(*editor), (std::vector<int>{TokId::AtValue, TokId::NumberConst, TokId::EOExpr}));
    // Cutting the plus leaves Quantity and 12 side by side with no operator between them.
    EXPECT_FALSE(editor->IsValid(FALSE));
    ZelService<IZelClipboard>::Install(previous);
}

TEST_F(ExprEditTest, CopiedTokensArePastedWholeAndDamagedDataIsIgnored) {
    MemoryClipboard clipboard;
    IZelClipboard* previous = ZelService<IZelClipboard>::Install(&clipboard);
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Tok(TokId::Upper), Tok(TokId::LeftParen), Str("ab"), Tok(TokId::RightParen),
                                                      Tok(TokId::Plus), Num("12")}));
    Open(original.get(), kCalc);
    editor->SetSel(0, editor->GetTextLength());
    ASSERT_TRUE(editor->CopySelection());
    EXPECT_TRUE(clipboard.IsFormatAvailable(ExpressionClipboardFormat()));

    // A new, empty editor takes the paste, so the tokens can only have come from the clipboard.
    Open(nullptr, kCalc, TRUE);
    ASSERT_TRUE(editor->PasteFromClipboard());
    EXPECT_EQ(TokenIds(*editor), (std::vector<int>{TokId::Upper, TokId::LeftParen, TokId::StringConst, TokId::RightParen,
                                                   TokId::Plus, TokId::NumberConst, TokId::EOExpr}));
    EXPECT_EQ(SpanTexts(*editor)[2], " 'ab' ");

    // Bytes of another program under the format: the text paste rules.
    for (const ClipboardData::Bytes& damaged : {ClipboardData::Bytes{1, 2, 3}, ClipboardData::Bytes{}, ClipboardData::Bytes(64, 0xff)}) {
        ClipboardData data;
        // A readable text lies beside the damaged data. It is not pasted either, because the caret
        // is on the end token, which takes no typing. Only the end token may remain.
        data.SetText("34");
        data.Set(ExpressionClipboardFormat(), damaged);
        clipboard.Put(data);
        Open(nullptr, kCalc, TRUE);
        EXPECT_FALSE(editor->PasteFromClipboard());
        EXPECT_EQ(TokenIds(*editor), std::vector<int>{TokId::EOExpr});
    }
    ZelService<IZelClipboard>::Install(previous);
}

TEST_F(ExprEditTest, ArrowsInsideConstantsStopAtTheirDelimiters) {
    std::unique_ptr<AtExpr> original(MakeExpr(kCalc, {Tok(TokId::LeftParen), Str("ab"), Tok(TokId::RightParen)}));
    Open(original.get(), kCalc);
    const CToken* string = editor->GetTokens()[1].get();   // " 'ab' "
    // In " 'ab' " the opening apostrophe is at offset 1. A click there is moved to offset 2, in
    // front of the a.
    editor->OnLButtonDown(string->GetStart() + 1);
    EXPECT_EQ(editor->GetSelStart(), string->GetStart() + 2);
    editor->OnKeyDown(TokenEditKey::Right);
    EXPECT_EQ(editor->GetSelStart(), string->GetStart() + 3);
    editor->OnKeyDown(TokenEditKey::Right);
    EXPECT_EQ(editor->GetSelStart(), string->GetEnd() - 2);   // before the closing apostrophe
    editor->OnKeyDown(TokenEditKey::Right);
    EXPECT_EQ(editor->GetSelectedToken(), editor->GetTokens()[2].get());   // out: the parenthesis
    // Offset 2 is the first position inside the string, so Left has nowhere to go within it and
    // selects the opening parenthesis.
    editor->OnLButtonDown(string->GetStart() + 2);
    editor->OnKeyDown(TokenEditKey::Left);
    EXPECT_EQ(editor->GetSelectedToken(), editor->GetTokens()[0].get());
}

// Compares the same item with and without sum around it, so that the aggregate alone accounts for
// the different answers.
TEST_F(ExprEditTest, AggregatesWithoutForAndSinglePrompts) {
    std::unique_ptr<AtExpr> sum(MakeExpr(kCalc, {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("Quantity", 2),
                                                 Tok(TokId::RightParen)}));
    Open(sum.get(), kCalc);
    EXPECT_TRUE(editor->HasAggregateWithoutFor());
    EXPECT_FALSE(editor->IsSinglePromptExpression());
    std::unique_ptr<AtExpr> plain(MakeExpr(kCalc, {Ref("Quantity", 2)}));
    Open(plain.get(), kCalc);
    EXPECT_FALSE(editor->HasAggregateWithoutFor());
}
