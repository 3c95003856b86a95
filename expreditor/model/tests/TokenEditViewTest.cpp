// The token edit's caret, typing and deletion rules over plain spans.
#include "expreditor/model/TokenEditView.h"

#include "ZelMessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SpanShape {
    const char* text;
    BOOL editable;
    BOOL deletable;
};

// A view over spans given as (text, editable, deletable), recording the
// token-list changes it was told about.
class SpanView : public CTokenEditView {
public:
    explicit SpanView(std::vector<SpanShape> shapes, BOOL freeText = FALSE) : CTokenEditView(freeText) {
        for (const SpanShape& shape : shapes) {
            auto token = std::make_unique<CToken>(nullptr, shape.editable);
            token->SetDeletable(shape.deletable);
            AppendToken(std::move(token), shape.text);
        }
        changes = 0;
    }
    void OnTokensChanged(BOOL reparse) override { changes += reparse ? 1 : 0; }

    std::string Text() const { return std::string(GetTextUtf8().GetString()); }
    std::vector<std::string> Spans() const {
        std::vector<std::string> texts;
        for (const auto& token : GetTokens()) texts.push_back(std::string(GetTokenText(*token).GetString()));
        return texts;
    }
    CToken* At(int i) const { return GetTokens()[static_cast<size_t>(i)].get(); }
    // Spans back to back from 0 to the end of the text.
    bool Consistent() const {
        int pos = 0;
        for (const auto& token : GetTokens()) {
            if (token->GetStart() != pos || token->GetLength() < 0) return false;
            pos = token->GetEnd();
        }
        return pos == GetTextLength();
    }
    void Backspace() {
        OnKeyDown(TokenEditKey::Backspace);
        OnChar(8);
    }
    int changes = 0;
};

using Sel = std::pair<int, int>;
Sel SelOf(const CTokenEditView& view) { return {view.GetSelStart(), view.GetSelEnd()}; }

// ab | cd (editable) | ef | gh
std::vector<SpanShape> FourSpans() { return {{"ab", FALSE, TRUE}, {"cd", TRUE, TRUE}, {"ef", FALSE, TRUE}, {"gh", FALSE, TRUE}}; }

class TokenEditViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZelSetBeepHook([](UINT style, void* ctx) { static_cast<std::vector<UINT>*>(ctx)->push_back(style); }, &beeps);
    }
    void TearDown() override { ZelSetBeepHook(nullptr, nullptr); }
    std::vector<UINT> beeps;
};

}  // namespace

TEST_F(TokenEditViewTest, LookupsAtBoundariesAndPastTheEnd) {
    SpanView view(FourSpans());
    EXPECT_EQ(view.TokenAt(2), view.At(0));   // the earlier span wins at a boundary
    EXPECT_EQ(view.TokenAt(3), view.At(1));
    EXPECT_EQ(view.TokenAt(-4), view.At(0));
    EXPECT_EQ(view.TokenAt(100), view.At(3));
    EXPECT_EQ(view.TokenCovering(3, 7), view.At(3));   // no span covers it: the last
    view.SetSel(4, 6);
    EXPECT_EQ(view.GetSelectedToken(), view.At(2));
    EXPECT_EQ(view.GetCurrentToken(), view.At(2));
    view.SetSel(5, 5);
    EXPECT_EQ(view.GetSelectedToken(), nullptr);
    SpanView empty({});
    EXPECT_EQ(empty.TokenAt(0), nullptr);
}

TEST_F(TokenEditViewTest, ArrowsStepOverWholeSpansAndThroughEditableOnes) {
    SpanView view(FourSpans());
    view.SelectToken(*view.At(2));
    view.OnKeyDown(TokenEditKey::Right);
    EXPECT_EQ(SelOf(view), Sel(6, 8));   // the next span, whole
    view.OnKeyDown(TokenEditKey::Left);
    EXPECT_EQ(SelOf(view), Sel(4, 6));
    view.OnKeyDown(TokenEditKey::Left);
    EXPECT_EQ(SelOf(view), Sel(4, 4));   // a caret at the end of the editable span
    view.OnKeyDown(TokenEditKey::Left);
    EXPECT_EQ(SelOf(view), Sel(3, 3));   // one character at a time inside it
    view.OnKeyDown(TokenEditKey::Left);
    EXPECT_EQ(SelOf(view), Sel(0, 2));   // the span before, whole
    view.PlaceCaret(1);
    EXPECT_EQ(SelOf(view), Sel(0, 2));   // inside a non-editable span: all of it
}

TEST_F(TokenEditViewTest, TypingOnlyInsideEditableSpans) {
    SpanView view(FourSpans());
    view.SelectToken(*view.At(0));
    view.OnChar(U'x');
    EXPECT_EQ(view.Text(), "abcdefgh");
    view.SelectToken(*view.At(1));   // an editable span selected whole
    view.OnChar(U'x');
    EXPECT_EQ(view.Text(), "abcdefgh");
    view.PlaceCaret(3);
    view.OnChar(U'x');
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "cxd", "ef", "gh"}));
    view.SetSel(3, 4);
    view.OnChar(U'y');
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "cyd", "ef", "gh"}));
    EXPECT_TRUE(view.Consistent());
}

TEST_F(TokenEditViewTest, FreeTextMakesSpansOfItsOwn) {
    SpanView view({{"ab", FALSE, TRUE}}, TRUE);
    view.PlaceCaret(2);
    view.OnChar(U'z');
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "z"}));
    EXPECT_TRUE(view.At(1)->IsEditable());
    EXPECT_TRUE(view.Consistent());
}

TEST_F(TokenEditViewTest, BackspaceAndDeleteAtABoundary) {
    SpanView view(FourSpans());
    view.SetSel(4, 4);   // between cd and ef: Backspace works on cd
    view.Backspace();
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "c", "ef", "gh"}));
    view.SetSel(2, 2);   // between ab and c: Delete works on c
    view.OnKeyDown(TokenEditKey::Delete);
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "ef", "gh"}));   // its last character: the span goes
    view.SetSel(4, 4);   // after ef: Backspace removes the whole span
    view.Backspace();
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "gh"}));
    EXPECT_TRUE(view.Consistent());
    view.SetSel(4, 4);   // Delete at the very end does nothing
    view.OnKeyDown(TokenEditKey::Delete);
    EXPECT_EQ(view.Text(), "abgh");
}

TEST_F(TokenEditViewTest, BackspaceOnAWholeSpanRemovesTheOneInFrontOfIt) {
    SpanView view(FourSpans());
    view.SelectToken(*view.At(2));
    CToken* selected = view.At(2);
    view.Backspace();
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "ef", "gh"}));
    EXPECT_EQ(view.GetSelectedToken(), selected);
}

TEST_F(TokenEditViewTest, ASpanThatMayNotGoStopsTheDeletion) {
    SpanView view({{"ab", FALSE, TRUE}, {"cd", FALSE, TRUE}, {"END", FALSE, FALSE}});
    view.SetSel(0, 7);
    view.Backspace();
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"END"}));
    EXPECT_TRUE(view.Consistent());
    view.SetSel(0, 3);
    view.Backspace();   // the only span left may not go
    EXPECT_EQ(view.Text(), "END");
}

TEST_F(TokenEditViewTest, InsertionsKeepTheSpansBackToBack) {
    SpanView view(FourSpans());
    view.InsertTokenBefore(std::make_unique<CToken>(nullptr, FALSE), "XY", view.At(2));
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "cd", "XY", "ef", "gh"}));
    view.InsertTokenAfter(std::make_unique<CToken>(nullptr, FALSE), "Z", view.At(4));
    EXPECT_EQ(view.Text(), "abcdXYefghZ");
    view.SetSel(3, 3);   // inside cd: split there
    view.InsertTokenAtCaret(std::make_unique<CToken>(nullptr, FALSE), "-");
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "c", "-", "d", "XY", "ef", "gh", "Z"}));
    EXPECT_TRUE(view.Consistent());
    view.SetSel(0, 2);   // a selection is replaced
    view.InsertTokenAtCaret(std::make_unique<CToken>(nullptr, FALSE), "Q");
    EXPECT_EQ(view.Spans().front(), "Q");
    EXPECT_TRUE(view.Consistent());
}

TEST_F(TokenEditViewTest, MouseSelectionsSnapToSpans) {
    SpanView view(FourSpans());
    view.OnLButtonUp(1, 5);   // from inside ab into ef
    EXPECT_EQ(SelOf(view), Sel(0, 6));
    view.OnLButtonUp(3, 3);
    EXPECT_EQ(SelOf(view), Sel(3, 3));
    view.OnLButtonDown(5);
    EXPECT_EQ(SelOf(view), Sel(4, 6));
}

TEST_F(TokenEditViewTest, CaretOutsideASpanBeeps) {
    SpanView view(FourSpans());
    view.At(1)->SetCaret(view, 7);
    EXPECT_EQ(beeps, std::vector<UINT>{0});
}

TEST_F(TokenEditViewTest, PasteGoesOnlyIntoEditableSpans) {
    SpanView view(FourSpans());
    view.SetSel(0, 0);
    EXPECT_FALSE(view.CanPasteText(TRUE));
    EXPECT_FALSE(view.PasteText("zz"));
    EXPECT_EQ(view.Text(), "abcdefgh");
    view.SetSel(3, 3);
    EXPECT_TRUE(view.CanPasteText(TRUE));
    EXPECT_FALSE(view.CanPasteText(FALSE));
    EXPECT_TRUE(view.PasteText("zz"));
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "czzd", "ef", "gh"}));
    EXPECT_TRUE(view.Consistent());
}

TEST_F(TokenEditViewTest, ClearRemovesTheSelectionOrTheCharacterAfterTheCaret) {
    SpanView view(FourSpans());
    view.SetSel(2, 2);
    view.Clear();   // the character after the caret: c
    EXPECT_EQ(view.Spans(), (std::vector<std::string>{"ab", "d", "ef", "gh"}));
    view.SetSel(view.GetTextLength(), view.GetTextLength());
    view.Clear();
    EXPECT_EQ(view.Text(), "abdefgh");
}
