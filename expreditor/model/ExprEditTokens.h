// The spans of the expression editor: each stands for one expression token
// and owns it until the editor hands the tokens back to the expression.
// String, number and masked (date, time, date-time, interval) constants are
// typed into with rules of their own; every other token is a plain span,
// selected and removed whole.
#pragma once

#include "expreditor/model/TokenEditView.h"

#include <memory>

class AtExprToken;

class CExprEditToken : public CToken {
public:
    CExprEditToken(AtExprToken* token, BOOL editable);
    ~CExprEditToken() override;

    AtExprToken* GetExprToken() const { return static_cast<AtExprToken*>(m_owner); }
    BOOL OwnsToken() const { return m_ownsToken; }
    // The expression token goes back to the expression: the span no longer
    // deletes it.
    void ReleaseOwnership() { m_ownsToken = FALSE; }

private:
    BOOL m_ownsToken = TRUE;
};

// A string constant " 'value' ": the caret stays between the apostrophes.
class CExprEditStringConst : public CExprEditToken {
public:
    explicit CExprEditStringConst(AtExprToken* token) : CExprEditToken(token, TRUE) {}
    void SetCaret(CTokenEditView& view, int pos) override;
    void MoveLeft(CTokenEditView& view, int pos) override;
    void MoveRight(CTokenEditView& view, int pos) override;
    int DeleteRange(CTokenEditView& view, int a, int b) override;
    int SetSel(CTokenEditView& view, int a, int b) override;
    int EnterEdit(CTokenEditView& view) override;
};

// A number (or boolean) constant " value ": digits, a leading minus sign
// and the decimal separator only.
class CExprEditNumberConst : public CExprEditToken {
public:
    CExprEditNumberConst(AtExprToken* token, char decimalSeparator)
        : CExprEditToken(token, TRUE), m_decimalSeparator(decimalSeparator) {}
    void SetCaret(CTokenEditView& view, int pos) override;
    void MoveLeft(CTokenEditView& view, int pos) override;
    void MoveRight(CTokenEditView& view, int pos) override;
    void OnChar(CTokenEditView& view, char32_t ch) override;
    int DeleteRange(CTokenEditView& view, int a, int b) override;
    int SetSel(CTokenEditView& view, int a, int b) override;
    int EnterEdit(CTokenEditView& view) override;

private:
    char m_decimalSeparator;
};

// A date, time, date-time or interval constant in a fixed pattern: one
// digit is selected at a time and overtyped; the separators never move.
class CExprEditMaskedConst : public CExprEditToken {
public:
    explicit CExprEditMaskedConst(AtExprToken* token) : CExprEditToken(token, TRUE) {}
    void SetCaret(CTokenEditView& view, int pos) override;
    void MoveLeft(CTokenEditView& view, int pos) override;
    void MoveRight(CTokenEditView& view, int pos) override;
    void OnChar(CTokenEditView& view, char32_t ch) override;
    int DeleteRange(CTokenEditView& view, int a, int b) override;
    int SetSel(CTokenEditView& view, int a, int b) override;
    int EnterEdit(CTokenEditView& view) override;

private:
    int NextDigit(const CTokenEditView& view, int pos) const;
    int PreviousDigit(const CTokenEditView& view, int pos) const;
    void GoTo(CTokenEditView& view, int p);
};

// The span for an expression token, by the token's kind; it owns the token.
std::unique_ptr<CExprEditToken> CreateEditToken(AtExprToken* token, char decimalSeparator);
