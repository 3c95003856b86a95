/*
 * Keeps a text and an ordered list of spans over it, and turns keys, typing, pasting and mouse
 * input into changes of both. Input goes to the span at the selection, whose virtual methods
 * decide what is allowed and call back into the view to move the caret or edit. EditReplaceSel and
 * EditBackspace change only the text and the selection; ShiftTokensAfter and Reflow change only
 * the spans, and the view's DeleteRange leaves the text alone too. An edit must therefore pair the
 * two, or span positions no longer match the text. Neighbouring spans share their boundary
 * position.
 */
#include "expreditor/model/TokenEditView.h"

#include "ZelMessageBox.h"
#include "controls/model/TextChars.h"

#include <algorithm>

namespace {

std::u32string CharsOf(const CString& text) { return ZelUtf8ToChars(std::string(text.GetString())); }

bool IsWordChar(char32_t c) { return c != U' ' && c != U'\t' && c != U'\n' && c != U'\r'; }

}  // namespace

// ---------------------------------------------------------------- CToken

void CToken::Reinit(void* owner) {
    m_owner = owner;
    m_start = 0;
    // Ending before its start, the span matches no position in TokenAt until it has a length and a
    // place.
    m_end = -1;
    m_deletable = TRUE;
}

void CToken::SetCaret(CTokenEditView& view, int pos) {
    if (pos < m_start || pos > m_end) {
        ZelMessageBeep(0);
        return;
    }
    if (m_editable || pos == m_start || pos == m_end)
        view.SetSel(pos, pos);
    else
        view.SetSel(m_start, m_end);
}

void CToken::MoveLeft(CTokenEditView& view, int pos) {
    const int selStart = view.GetSelStart();
    const int selEnd = view.GetSelEnd();
    if (!m_editable) {
        // A caret at the span's end first selects it. With read-only spans 0..3 and 3..6 and the
        // second selected, Left asks the first, as TokenAt(3) finds it: in free text PlaceCaret(3)
        // leaves a caret between them, otherwise PlaceCaret(2) selects the first.
        if (selStart == selEnd && selStart == m_end)
            view.SelectToken(*this);
        else
            view.PlaceCaret(view.AllowsFreeText() ? selStart : selStart - 1);
        return;
    }
    // Here the selection lies behind this span, which was asked only because it ends where the
    // selection starts; Left collapses the selection to that boundary.
    if (selStart == m_end && selEnd > m_end)
        view.PlaceCaret(pos);
    else
        view.PlaceCaret(pos - 1);
}

void CToken::MoveRight(CTokenEditView& view, int pos) {
    // A selection that starts here collapses to its end. A caret at 0 fails the last test and
    // steps to 1 instead, which selects a span that reaches further than that.
    if (!m_editable && view.AllowsFreeText() && view.GetSelStart() == m_start && view.GetSelEnd() != 0)
        view.PlaceCaret(pos);
    else
        view.PlaceCaret(pos + 1);
}

void CToken::OnChar(CTokenEditView& view, char32_t ch) {
    if (m_editable) view.EditReplaceSel(std::u32string(1, ch));
}

int CToken::DeleteRange(CTokenEditView& view, int a, int b) {
    if (!m_editable) return m_deletable;
    // A caret removes the character in front of it (none at the span's
    // start); a range removes itself.
    const bool caret = a == b;
    const int step = caret ? (a > m_start ? 1 : 0) : b - a;
    if (step > 0) {
        // For a caret at 7 in a span 5..9 this selects 6..7, ends the span at 8 and moves later
        // spans back by 1 before the text loses the character.
        view.SetSel(caret ? a - 1 : a, b);
        m_end -= step;
        view.ShiftTokensAfter(this, -step);
        view.EditBackspace();
    }
    return GetLength() == 0;
}

int CToken::SetSel(CTokenEditView& view, int a, int b) {
    view.SetSel(a, b);
    return 1;
}

int CToken::EnterEdit(CTokenEditView&) { return 0; }

// ---------------------------------------------------------------- lookups

CString CTokenEditView::GetTextUtf8() const { return CString(ZelCharsToUtf8(m_text).c_str()); }

CToken* CTokenEditView::TokenAt(int pos) const {
    if (m_tokens.empty()) return nullptr;
    pos = std::max(pos, 0);
    // Both ends count, so a shared boundary belongs to the earlier span: with 0..3 and 3..6,
    // position 3 gives the first. Past the last end the last span is returned, so the result is
    // null only when there are no spans.
    for (const auto& token : m_tokens)
        if (token->GetStart() <= pos && pos <= token->GetEnd()) return token.get();
    return m_tokens.back().get();
}

CToken* CTokenEditView::TokenCovering(int a, int b) const {
    if (m_tokens.empty()) return nullptr;
    for (const auto& token : m_tokens)
        if (token->GetStart() <= a && token->GetEnd() >= b) return token.get();
    // The last span is also the answer when no single span covers the range, so a non-null result
    // does not prove coverage.
    return m_tokens.back().get();
}

CToken* CTokenEditView::GetSelectedToken() const {
    for (const auto& token : m_tokens) {
        if (token->GetStart() > m_selStart) break;
        if (token->GetStart() == m_selStart && token->GetEnd() == m_selEnd) return token.get();
    }
    return nullptr;
}

CToken* CTokenEditView::GetCurrentToken() const {
    if (m_tokens.empty()) return nullptr;
    for (const auto& token : m_tokens) {
        if (token->GetStart() > m_selStart) break;
        // Unlike TokenAt, the end is excluded: with 0..3 and 3..6, position 3 gives the second
        // span.
        if (token->GetStart() <= m_selStart && m_selStart < token->GetEnd()) return token.get();
    }
    return m_tokens.back().get();
}

BOOL CTokenEditView::IsTokenInSelection(const CToken& token) const {
    return m_selStart <= token.GetStart() && m_selEnd >= token.GetEnd();
}

std::vector<CToken*> CTokenEditView::GetTokensInSelection() const {
    std::vector<CToken*> list;
    for (const auto& token : m_tokens)
        if (IsTokenInSelection(*token)) list.push_back(token.get());
    return list;
}

CString CTokenEditView::GetTokenText(const CToken& token) const {
    // substr throws when its start is past the text's end, so positions are clamped first.
    const int start = std::clamp(token.GetStart(), 0, GetTextLength());
    const int end = std::clamp(token.GetEnd(), start, GetTextLength());
    return CString(ZelCharsToUtf8(m_text.substr(start, end - start)).c_str());
}

std::vector<std::unique_ptr<CToken>>::iterator CTokenEditView::Find(const CToken* token) {
    return std::find_if(m_tokens.begin(), m_tokens.end(), [token](const auto& t) { return t.get() == token; });
}

int CTokenEditView::IndexOf(const CToken* token) const {
    for (size_t i = 0; i < m_tokens.size(); ++i)
        if (m_tokens[i].get() == token) return static_cast<int>(i);
    return -1;
}

CToken* CTokenEditView::NextToken(const CToken* token) const {
    const int index = IndexOf(token);
    if (index < 0 || index + 1 >= GetTokenCount()) return nullptr;
    return m_tokens[index + 1].get();
}

CToken* CTokenEditView::PreviousToken(const CToken* token) const {
    const int index = IndexOf(token);
    if (index <= 0) return nullptr;
    return m_tokens[index - 1].get();
}

// ---------------------------------------------------------------- caret

void CTokenEditView::SetSel(int a, int b) {
    // Holds 0 <= m_selStart <= m_selEnd <= text length, on which the edits that index m_text rely;
    // ends given in reverse are swapped.
    const int length = GetTextLength();
    a = std::clamp(a, 0, length);
    b = std::clamp(b, 0, length);
    if (b < a) std::swap(a, b);
    m_selStart = a;
    m_selEnd = b;
}

void CTokenEditView::SelectTokenContaining(int pos) {
    for (const auto& token : m_tokens)
        if (token->GetStart() <= pos && pos < token->GetEnd()) {
            SelectToken(*token);
            return;
        }
}

void CTokenEditView::PlaceCaret(int pos) {
    const int oldStart = m_selStart;
    const int oldEnd = m_selEnd;
    pos = std::max(pos, 0);
    CToken* token = TokenAt(pos);
    // Without free text every position in a read-only span selects it, its edges too; in free text
    // only a position strictly inside does, so the caret can rest between spans.
    if (token && !token->IsEditable() &&
        (!m_freeText || (pos > token->GetStart() && pos < token->GetEnd())))
        SelectToken(*token);
    else if (token && token->IsEditable())
        token->SetCaret(*this, pos);
    else
        SetSel(pos, pos);
    // No notice goes out when a range that started at pos was selected before. FALSE stands for a
    // caret move that leaves the spans as they are.
    if (!(oldStart == pos && oldStart != oldEnd)) OnTokensChanged(FALSE);
}

void CTokenEditView::SnapSelection() {
    int s = m_selStart;
    int e = m_selEnd;
    for (const auto& token : m_tokens) {
        const int start = token->GetStart();
        const int end = token->GetEnd();
        if (start > e) break;
        if (token->IsEditable()) {
            // An editable span is taken in up to its far edge only when the selection comes from
            // outside: for a span 3..7, 4..6 stays and 1..5 becomes 1..7. A read-only span pushes
            // out either end that falls inside it.
            if (s < start && e > start && e < end) e = end;
            if (s > start && s < end && e > end) s = start;
        } else {
            if (s > start && s < end) s = start;
            if (e > start && e < end) e = end;
        }
    }
    if (CToken* covering = TokenCovering(s, e))
        covering->SetSel(*this, s, e);
    else
        SetSel(s, e);
}

// ---------------------------------------------------------------- spans

void CTokenEditView::InsertAtIndex(size_t index, std::unique_ptr<CToken> token) {
    m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(index), std::move(token));
}

void CTokenEditView::AppendToken(std::unique_ptr<CToken> token, const CString& text) {
    const std::u32string chars = CharsOf(text);
    token->SetLength(static_cast<int>(chars.size()));
    token->MoveTo(m_tokens.empty() ? 0 : m_tokens.back()->GetEnd());
    m_tokens.push_back(std::move(token));
    // The caret goes to the end first, or the new text would replace the current selection.
    SetSel(GetTextLength(), GetTextLength());
    EditReplaceSel(chars);
}

void CTokenEditView::InsertTokenBefore(std::unique_ptr<CToken> token, const CString& text, CToken* before) {
    const int index = before ? IndexOf(before) : -1;
    if (index < 0) {
        AppendToken(std::move(token), text);
        return;
    }
    const std::u32string chars = CharsOf(text);
    const int length = static_cast<int>(chars.size());
    // Taken now because the offsets below move this span: inserting 4 characters between 0..3 and
    // 3..5 gives 3..7 and 7..9, and the text must still go in at 3.
    const int at = before->GetStart();
    token->SetLength(length);
    token->MoveTo(index == 0 ? 0 : m_tokens[index - 1]->GetEnd());
    InsertAtIndex(static_cast<size_t>(index), std::move(token));
    for (size_t i = static_cast<size_t>(index) + 1; i < m_tokens.size(); ++i) m_tokens[i]->Offset(length);
    SetSel(at, at);
    EditReplaceSel(chars);
}

void CTokenEditView::InsertTokenAfter(std::unique_ptr<CToken> token, const CString& text, CToken* after) {
    CToken* next = NextToken(after);
    if (next)
        InsertTokenBefore(std::move(token), text, next);
    else
        AppendToken(std::move(token), text);
}

void CTokenEditView::InsertTokenAtCaret(std::unique_ptr<CToken> token, const CString& text) {
    DeleteSelection();
    const int caret = m_selStart;
    CToken* at = TokenAt(caret);
    if (!at) {
        AppendToken(std::move(token), text);
    } else if (at->GetStart() < caret && caret < at->GetEnd()) {
        // Splits the span without touching the text: 0..10 with the caret at 4 becomes 0..4 and a
        // new span 4..10, and the inserted one goes in between.
        std::unique_ptr<CToken> rest = CreateToken();
        rest->MoveTo(caret);
        rest->SetLength(at->GetEnd() - caret);
        at->SetLength(caret - at->GetStart());
        CToken* restPtr = rest.get();
        InsertAtIndex(static_cast<size_t>(IndexOf(at)) + 1, std::move(rest));
        InsertTokenBefore(std::move(token), text, restPtr);
    } else if (caret == at->GetStart()) {
        InsertTokenBefore(std::move(token), text, at);
    } else {
        InsertTokenAfter(std::move(token), text, at);
    }
}

// Places the span only; its characters must be in m_text already. If no span starts at pos, it
// goes to the end of the list.
void CTokenEditView::InsertTokenAt(std::unique_ptr<CToken> token, int pos) {
    token->MoveTo(pos);
    const int length = token->GetLength();
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i]->GetStart() != pos) continue;
        for (size_t j = i; j < m_tokens.size(); ++j) m_tokens[j]->Offset(length);
        InsertAtIndex(i, std::move(token));
        return;
    }
    m_tokens.push_back(std::move(token));
}

void CTokenEditView::DeleteToken(CToken* token) {
    auto it = Find(token);
    if (it == m_tokens.end()) return;
    SelectToken(*token);
    const int length = token->GetLength();
    // For an empty span the selection is a mere caret, and EditBackspace would take the character
    // in front of it.
    if (length != 0) EditBackspace();
    // Must come before the erase, as the shift looks the span up in the list.
    ShiftTokensAfter(token, -length);
    m_tokens.erase(Find(token));
    OnTokensChanged(TRUE);
    PlaceCaret(m_selStart);
}

// The caller gets the span; the text and the other spans' positions stay as they were.
std::unique_ptr<CToken> CTokenEditView::DetachToken(CToken* token) {
    auto it = Find(token);
    if (it == m_tokens.end()) return nullptr;
    std::unique_ptr<CToken> owned = std::move(*it);
    m_tokens.erase(it);
    return owned;
}

void CTokenEditView::DeleteSelection() {
    if (m_selStart == m_selEnd) return;
    DeleteSelectedTokens();
    EditBackspace();
}

void CTokenEditView::ShiftTokensAfter(const CToken* token, int delta) {
    const int index = IndexOf(token);
    if (index < 0) return;
    for (size_t i = static_cast<size_t>(index) + 1; i < m_tokens.size(); ++i) m_tokens[i]->Offset(delta);
}

void CTokenEditView::Reflow() {
    int pos = 0;
    for (const auto& token : m_tokens) {
        token->MoveTo(pos);
        pos = token->GetEnd();
    }
}

void CTokenEditView::RemoveAllTokens() {
    m_tokens.clear();
    m_text.clear();
    m_selStart = m_selEnd = 0;
}

std::unique_ptr<CToken> CTokenEditView::CreateToken() { return std::make_unique<CToken>(nullptr, TRUE); }

int CTokenEditView::DeleteRange(int a, int b) {
    if (b - a <= 0) return b - a;
    size_t i = 0;
    // Spans keep their old start positions throughout the loop, so a and b stay comparable; Reflow
    // closes the gaps afterwards. Range 2..8 over spans 0..4, 4..6 and 6..10 cuts 2 from the
    // first, erases the second and cuts 2 from the third, leaving 0..2 and 2..4.
    while (i < m_tokens.size()) {
        CToken& token = *m_tokens[i];
        if (token.GetStart() >= b) break;
        if (token.GetEnd() < a) {
            ++i;
            continue;
        }
        if (token.GetStart() >= a && token.GetEnd() <= b) {
            if (token.IsDeletable()) {
                m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // A span that may not go stops the deletion in front of it.
            b = token.GetStart();
            // Narrows the selection as well, so that an edit of the selected text afterwards
            // removes the same part.
            SetSel(a, b);
            break;
        }
        if (a >= token.GetStart() && b <= token.GetEnd())
            token.Grow(-(b - a));
        else if (a < token.GetStart())
            token.Grow(-(b - token.GetStart()));
        else
            token.Grow(a - token.GetEnd());
        ++i;
    }
    Reflow();
    OnTokensChanged(TRUE);
    // What the edit is to remove: up to a span that may not go.
    return b - a;
}

// ---------------------------------------------------------------- input

void CTokenEditView::EditReplaceSel(const std::u32string& text) {
    if (m_selStart == m_selEnd && text.empty()) return;
    m_text.replace(static_cast<size_t>(m_selStart), static_cast<size_t>(m_selEnd - m_selStart), text);
    m_selStart = m_selEnd = m_selStart + static_cast<int>(text.size());
    // OnChar reads this flag to learn whether a span accepted the character.
    m_modified = TRUE;
}

void CTokenEditView::EditBackspace() {
    if (m_selStart != m_selEnd) {
        EditReplaceSel(std::u32string());
    } else if (m_selStart > 0) {
        m_text.erase(static_cast<size_t>(m_selStart - 1), 1);
        m_selStart = m_selEnd = m_selStart - 1;
        m_modified = TRUE;
    }
}

void CTokenEditView::OnKeyDown(TokenEditKey key) {
    switch (key) {
    // Only the direction is noted here; the deletion runs when character 8 reaches OnChar. The
    // Delete key sends that character itself.
    case TokenEditKey::Backspace: m_forwardDelete = FALSE; break;
    case TokenEditKey::Home:
    case TokenEditKey::End:
    case TokenEditKey::PageUp:
    case TokenEditKey::PageDown:
    case TokenEditKey::Up:
    case TokenEditKey::Down: {
        // The plain edit's moves over lines: Home and End to the line's
        // ends, the others to the text's ends.
        int pos = m_selStart;
        if (key == TokenEditKey::Home) {
            while (pos > 0 && m_text[static_cast<size_t>(pos - 1)] != U'\n') --pos;
        } else if (key == TokenEditKey::End) {
            while (pos < GetTextLength() && m_text[static_cast<size_t>(pos)] != U'\n') ++pos;
        } else if (key == TokenEditKey::PageUp || key == TokenEditKey::Up) {
            pos = 0;
        } else {
            pos = GetTextLength();
        }
        // Collapsing first means PlaceCaret finds no old range and sends its notice in every case.
        SetSel(pos, pos);
        PlaceCaret(m_selStart);
        break;
    }
    case TokenEditKey::Left:
        if (CToken* token = TokenAt(m_selStart))
            token->MoveLeft(*this, m_selStart);
        else
            PlaceCaret(m_selStart - 1);
        break;
    case TokenEditKey::Right:
        if (CToken* token = TokenAt(m_selEnd))
            token->MoveRight(*this, m_selEnd);
        else
            PlaceCaret(m_selEnd + 1);
        break;
    case TokenEditKey::Delete:
        m_forwardDelete = TRUE;
        OnChar(8);
        break;
    case TokenEditKey::F2:
        if (CToken* token = GetSelectedToken()) AnnotateToken(*token);
        break;
    case TokenEditKey::Other: break;
    }
}

void CTokenEditView::OnChar(char32_t ch) {
    if (ch == 8) {
        TypeCharacter(8);
        return;
    }
    const int s = m_selStart;
    const int e = m_selEnd;
    const int length0 = GetTextLength();
    CToken* token = TokenCovering(s, e);
    if (!m_freeText &&
        (!token || !token->IsEditable() || (s <= token->GetStart() && e >= token->GetEnd())))
        return;
    const BOOL saved = m_modified;
    // The flag is cleared to find out whether the character changed the text, since a span may
    // refuse it; the old value is merged back at the end.
    m_modified = FALSE;
    if (token && token->IsEditable())
        token->OnChar(*this, ch);
    else
        EditReplaceSel(std::u32string(1, ch));
    if (m_modified) {
        // The new length minus what the old text had without the selection: 10 characters with
        // 4..6 replaced by one give 9 + 6 - 10 - 4 = 1.
        const int inserted = GetTextLength() + e - length0 - s;
        DeleteRange(s, e);
        // DeleteRange may have destroyed the span, so its pointer is looked up in the list before
        // it is used.
        if (token && IndexOf(token) >= 0 && token->IsEditable()) {
            token->Grow(inserted);
            ShiftTokensAfter(token, inserted);
        } else if (m_freeText) {
            std::unique_ptr<CToken> typed = CreateToken();
            typed->SetLength(inserted);
            InsertTokenAt(std::move(typed), s);
        }
    }
    m_modified = saved || m_modified;
}

void CTokenEditView::TypeCharacter(char32_t) {
    const std::vector<CToken*> inside = GetTokensInSelection();
    int s = m_selStart;
    int e = m_selEnd;
    if (inside.size() >= 2) {
        DeleteSelectedTokens();
        EditBackspace();
        OnTokensChanged(TRUE);
        // A boundary belongs to the earlier span in TokenAt, so after Delete the caret goes one on
        // to reach the span that follows.
        PlaceCaret(m_forwardDelete ? s + 1 : s);
        return;
    }
    if (inside.size() == 1 && !m_forwardDelete) {
        // A span selected whole stands for a caret in front of it.
        CToken* selected = inside.front();
        // Only the span before is destroyed, so the selected one stays valid, and its position has
        // already moved back when it is selected again.
        if (CToken* before = PreviousToken(selected)) DeleteToken(before);
        SelectToken(*selected);
        OnTokensChanged(TRUE);
        return;
    }
    CToken* token = nullptr;
    if (inside.empty()) {
        if (m_forwardDelete && s == e) {
            // Delete works on the character after the caret, and so on the
            // span that follows a boundary.
            if (s >= GetTextLength()) return;
            // At 3 between 0..3 and 3..6 the pair becomes 4, 4: TokenCovering then finds the
            // second span, and an editable one loses the character before 4.
            ++s;
            ++e;
        }
        token = TokenCovering(s, e);
    } else {
        token = inside.front();
    }
    if (!token) return;
    if (token->DeleteRange(*this, s, e)) {
        // Saved first, because DeleteToken destroys the span.
        const int start = token->GetStart();
        DeleteToken(token);
        PlaceCaret(m_forwardDelete ? start + 1 : start);
    }
}

BOOL CTokenEditView::CanPasteText(BOOL clipboardHasText) const {
    if (!clipboardHasText) return FALSE;
    const CToken* token = TokenAt(m_selStart);
    if (token && token->IsEditable()) return TRUE;
    return m_freeText;
}

BOOL CTokenEditView::PasteText(const CString& text) {
    const BOOL saved = m_modified;
    const int length0 = GetTextLength();
    const int s = m_selStart;
    const int e = m_selEnd;
    CToken* token = TokenAt(s);
    const std::u32string chars = CharsOf(text);
    if (token && token->IsEditable() && !(s <= token->GetStart() && e >= token->GetEnd())) {
        const int n = DeleteSelectedTokens();
        EditReplaceSel(chars);
        // Adding n back makes up for the characters that went with the selection: 10 characters, 2
        // of them removed and 5 pasted, leave 13, and 13 + 2 - 10 = 5 is the growth.
        token->Grow(GetTextLength() + n - length0);
        Reflow();
    } else if (m_freeText) {
        const int n = DeleteSelectedTokens();
        EditReplaceSel(chars);
        std::unique_ptr<CToken> pasted = CreateToken();
        pasted->SetLength(GetTextLength() + n - length0);
        InsertTokenAt(std::move(pasted), s);
    } else {
        return FALSE;
    }
    // The span may have gone with the selection; if it is still listed, it ends up selected whole
    // through its own SetSel.
    if (token && IndexOf(token) >= 0)
        token->SetSel(*this, token->GetStart(), token->GetEnd());
    else
        SnapSelection();
    m_modified = saved || m_modified;
    return TRUE;
}

void CTokenEditView::Clear() {
    if (m_selStart != m_selEnd) {
        OnChar(8);
        return;
    }
    if (IsCaretAtEnd()) return;
    PlaceCaret(m_selStart + 1);
    OnChar(8);
}

void CTokenEditView::OnLButtonDown(int pos) {
    SetSel(pos, pos);
    PlaceCaret(m_selStart);
}

void CTokenEditView::OnLButtonUp(int selStart, int selEnd) {
    SetSel(selStart, selEnd);
    SnapSelection();
}

void CTokenEditView::OnLButtonDblClk() {
    if (GetSelectedToken()) return;
    CToken* token = TokenAt(m_selStart);
    if (!token) return;
    if (!token->IsEditable()) {
        SelectToken(*token);
        return;
    }
    // The plain edit selects the word at the caret, here kept inside the span.
    int a = m_selStart;
    int b = m_selStart;
    while (a > token->GetStart() && IsWordChar(m_text[static_cast<size_t>(a - 1)])) --a;
    while (b < token->GetEnd() && IsWordChar(m_text[static_cast<size_t>(b)])) ++b;
    // Between two blanks neither loop moves, and this leaves a caret.
    SetSel(a, b);
}
