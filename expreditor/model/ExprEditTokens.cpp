/*
 * Gives the spans of expression constants their own rules for caret, typing, selection and
 * deletion, and picks the span type for a token in a factory. The view calls a span with text
 * positions; the span clamps them to the part that may be edited and leaves the change itself to
 * CToken. A step out of a span goes back through the view's PlaceCaret, which hands control to the
 * neighbour. A non-zero result of DeleteRange asks the caller to remove the whole span.
 */
#include "expreditor/model/ExprEditTokens.h"

#include "AtExprToken.h"
#include "ExprTokenIds.h"

#include <algorithm>

CExprEditToken::CExprEditToken(AtExprToken* token, BOOL editable) : CToken(token, editable) {}

CExprEditToken::~CExprEditToken() {
    // Whoever keeps the expression token must call ReleaseOwnership before the span is destroyed,
    // or the token is released here.
    if (m_ownsToken && m_owner) GetExprToken()->Release();
}

namespace {

// One caret step (direction -1 left, +1 right) in a constant whose value
// stands between width delimiter characters at each end: from the
// delimiters the step leaves the constant for its neighbour.
void StepInDelimited(CToken& token, CTokenEditView& view, int pos, int width, int direction) {
    // Positions on or beside a delimiter count as the outer edge, so the step ends beyond the
    // span. With a string at 10..19 and width 2, a left step from 12 becomes 10 - 1 = 9 and goes
    // to the view, while one from 14 gives 13 and stays.
    if (direction < 0 ? pos - token.GetStart() <= width : token.GetEnd() - pos <= width)
        pos = direction < 0 ? token.GetStart() : token.GetEnd();
    const int p = pos + direction;
    if (p < token.GetStart() || p > token.GetEnd())
        view.PlaceCaret(p);
    else
        token.SetCaret(view, p);
}

}  // namespace

// ---------------------------------------------------------------- string

void CExprEditStringConst::SetCaret(CTokenEditView& view, int pos) {
    if (pos == m_start || pos == m_start + 1)
        CToken::SetCaret(view, m_start + 2);
    else if (pos == m_end || pos == m_end - 1)
        CToken::SetCaret(view, m_end - 2);
    else
        CToken::SetCaret(view, pos);
}

void CExprEditStringConst::MoveLeft(CTokenEditView& view, int pos) { StepInDelimited(*this, view, pos, 2, -1); }
void CExprEditStringConst::MoveRight(CTokenEditView& view, int pos) { StepInDelimited(*this, view, pos, 2, +1); }

int CExprEditStringConst::DeleteRange(CTokenEditView& view, int a, int b) {
    // Length 4 is two blanks and two apostrophes, an empty value: the next delete then takes the
    // whole span. Deleting the last character of a value only leaves it empty.
    if ((a <= m_start && b >= m_end) || GetLength() == 4) return 1;
    if (a < m_start + 2) a = m_start + 2;
    if (b > m_end - 2) b = m_end - 2;
    if (b < a || b <= m_start + 2) return 0;
    if (a == b)
        SetCaret(view, a);
    else
        SetSel(view, a, b);
    CToken::DeleteRange(view, a, b);
    return 0;
}

int CExprEditStringConst::SetSel(CTokenEditView& view, int a, int b) {
    if (!(a <= m_start && b >= m_end)) {
        if (a < m_start + 2) a = m_start + 2;
        if (b > m_end - 2) b = m_end - 2;
        // Clamping can cross the ends: 0..1 in a string at 0..9 becomes 2..1 and then the caret
        // 2..2.
        b = std::max(a, b);
    }
    return CToken::SetSel(view, a, b);
}

int CExprEditStringConst::EnterEdit(CTokenEditView& view) {
    SetCaret(view, m_start + 2);
    return 1;
}

// ---------------------------------------------------------------- number

void CExprEditNumberConst::SetCaret(CTokenEditView& view, int pos) {
    if (pos == m_start) pos = m_start + 1;
    if (pos == m_end) pos = m_end - 1;
    CToken::SetCaret(view, pos);
}

void CExprEditNumberConst::MoveLeft(CTokenEditView& view, int pos) { StepInDelimited(*this, view, pos, 1, -1); }
void CExprEditNumberConst::MoveRight(CTokenEditView& view, int pos) { StepInDelimited(*this, view, pos, 1, +1); }

void CExprEditNumberConst::OnChar(CTokenEditView& view, char32_t ch) {
    const bool digit = ch >= U'0' && ch <= U'9';
    const bool minus = ch == U'-' && view.GetSelStart() == m_start + 1;
    // The cast keeps a char above 127 from turning into a huge char32_t by sign extension; '\0'
    // means that no separator is accepted.
    const bool separator = m_decimalSeparator != '\0' && ch == static_cast<unsigned char>(m_decimalSeparator);
    if (digit || minus || separator) CToken::OnChar(view, ch);
}

int CExprEditNumberConst::DeleteRange(CTokenEditView& view, int a, int b) {
    if (a <= m_start && b >= m_end) return 1;
    if (a <= m_start) a = m_start + 1;
    if (b >= m_end) b = m_end - 1;
    if (b >= a && b > m_start + 1) {
        if (a == b)
            SetCaret(view, a);
        else
            SetSel(view, a, b);
        CToken::DeleteRange(view, a, b);
    }
    // Below 3 only the two delimiters are left, so unlike a string an emptied number goes at once:
    // a backspace behind the 7 of " 7 " leaves length 2 and returns 1.
    return GetLength() < 3;
}

int CExprEditNumberConst::SetSel(CTokenEditView& view, int a, int b) {
    if (!(a <= m_start && b >= m_end)) {
        if (a <= m_start) a = m_start + 1;
        if (b >= m_end) b = m_end - 1;
        b = std::max(a, b);
    }
    return CToken::SetSel(view, a, b);
}

int CExprEditNumberConst::EnterEdit(CTokenEditView& view) {
    view.SetSel(m_start + 1, m_start + 2);
    return 1;
}

// ---------------------------------------------------------------- masked

namespace {
bool IsDigitAt(const CTokenEditView& view, int p) {
    if (p < 0 || p >= view.GetTextLength()) return false;
    const char32_t c = view.GetText()[static_cast<size_t>(p)];
    return c >= U'0' && c <= U'9';
}
}  // namespace

int CExprEditMaskedConst::NextDigit(const CTokenEditView& view, int pos) const {
    for (int p = std::max(pos, m_start); p < m_end; ++p)
        if (IsDigitAt(view, p)) return p;
    // One beyond the end rather than the end itself, so that GoTo moves on into the next span.
    return m_end + 1;
}

int CExprEditMaskedConst::PreviousDigit(const CTokenEditView& view, int pos) const {
    for (int p = std::min(pos, m_end - 1); p >= m_start; --p)
        if (IsDigitAt(view, p)) return p;
    return m_start - 1;
}

// Selects the digit at p, or leaves the span for its neighbour.
void CExprEditMaskedConst::GoTo(CTokenEditView& view, int p) {
    if (p >= m_start && p < m_end) {
        view.SetSel(p, p + 1);
        return;
    }
    // Past the end of the whole text there is no neighbour to go to.
    if (p > m_end && view.TokenAt(p) == this) {
        // PlaceCaret would give the position back to this last span, whose SetCaret would find no
        // digit and call GoTo again without end.
        view.SetSel(m_end, m_end);
        return;
    }
    view.PlaceCaret(p);
}

void CExprEditMaskedConst::SetCaret(CTokenEditView& view, int pos) { GoTo(view, NextDigit(view, pos)); }
// Left passes the selection's start and Right its end, which is already past the selected digit,
// so only this one steps back. In 12:30 at 0..5 with the 2 selected, Right scans from 2 over the
// colon to 3; Left from 3 scans from 2 back to 1.
void CExprEditMaskedConst::MoveLeft(CTokenEditView& view, int pos) { GoTo(view, PreviousDigit(view, pos - 1)); }
void CExprEditMaskedConst::MoveRight(CTokenEditView& view, int pos) { GoTo(view, NextDigit(view, pos)); }

void CExprEditMaskedConst::OnChar(CTokenEditView& view, char32_t ch) {
    if (ch < U'0' || ch > U'9') return;
    // Only a selected digit is overtyped; a caret takes the next digit.
    if (view.GetSelEnd() - view.GetSelStart() != 1 || !IsDigitAt(view, view.GetSelStart())) {
        const int p = NextDigit(view, view.GetSelStart());
        if (p >= m_end) return;
        view.SetSel(p, p + 1);
    }
    CToken::OnChar(view, ch);
    view.PlaceCaret(view.GetSelEnd());
}

// Part of a pattern is never removed; only a range over the whole span asks for its removal.
int CExprEditMaskedConst::DeleteRange(CTokenEditView&, int a, int b) { return a <= m_start && b >= m_end; }

int CExprEditMaskedConst::SetSel(CTokenEditView& view, int a, int b) {
    if (a <= m_start && b >= m_end) return CToken::SetSel(view, a, b);
    a = NextDigit(view, a);
    return CToken::SetSel(view, a, a >= m_end ? a : a + 1);
}

int CExprEditMaskedConst::EnterEdit(CTokenEditView& view) {
    const int p = NextDigit(view, m_start);
    if (p >= m_end) return 0;
    view.SetSel(p, p + 1);
    return 1;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<CExprEditToken> CreateEditToken(AtExprToken* token, char decimalSeparator) {
    switch (token->GetId()) {
    case TokId::StringConst: return std::make_unique<CExprEditStringConst>(token);
    case TokId::NumberConst:
    case TokId::BooleanConst: return std::make_unique<CExprEditNumberConst>(token, decimalSeparator);
    case TokId::DateConst:
    case TokId::TimeConst:
    case TokId::DateTimeConst:
    case TokId::IntervalConst: return std::make_unique<CExprEditMaskedConst>(token);
    default: {
        CString text;
        // GetText's result alone decides: non-zero makes a read-only span, zero an editable one;
        // the text is dropped.
        const BOOL standard = token->GetText(text, nullptr);
        return std::make_unique<CExprEditToken>(token, !standard);
    }
    }
}
