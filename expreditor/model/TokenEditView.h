// The token edit: an edit text made of spans (CToken), each saying whether
// the user may type inside it (editable) and whether a deletion may remove
// it (deletable). The view keeps the caret, the selection, typing,
// deletion, pasting and mouse clicks inside the spans' rules: a
// non-editable span is selected as a whole, characters go only into
// editable spans (unless free text is allowed), and a deletion removes
// whole spans or characters inside editable ones while every other span
// keeps its place.
//
// The view owns the edit's text and selection itself; a window only shows
// them and hands its keys, characters and clicks to the operations below
// (the expression editor's window does, expreditor/ExprEditCtrl.h).
// Positions count characters (one UTF-8 sequence is one character), and a
// line break is one character, so every caret step is one position.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

class CTokenEditView;

class CToken {
public:
    CToken(void* owner, BOOL editable) : m_owner(owner), m_editable(editable) {}
    virtual ~CToken() = default;
    CToken(const CToken&) = delete;
    CToken& operator=(const CToken&) = delete;

    void* GetOwner() const { return m_owner; }
    int GetStart() const { return m_start; }
    int GetEnd() const { return m_end; }
    int GetLength() const { return m_end - m_start; }
    BOOL IsEditable() const { return m_editable; }
    BOOL IsDeletable() const { return m_deletable; }
    void SetLength(int length) { m_end = m_start + length; }
    void Grow(int n) { m_end += n; }
    void Offset(int n) {
        m_start += n;
        m_end += n;
    }
    void MoveTo(int start) {
        const int length = GetLength();
        m_start = start;
        m_end = start + length;
    }
    void SetDeletable(BOOL deletable) { m_deletable = deletable; }
    // A null owner keeps the editable flag and resets the rest as at
    // construction (the span no longer stands for anything).
    void Reinit(void* owner);

    // The caret and deletion rules; the base rules below are those of a
    // plain span, the constants of the expression editor have their own.
    virtual void SetCaret(CTokenEditView& view, int pos);
    virtual void MoveLeft(CTokenEditView& view, int pos);
    virtual void MoveRight(CTokenEditView& view, int pos);
    virtual void OnChar(CTokenEditView& view, char32_t ch);
    // Removes the range a..b inside the span; nonzero: the caller removes
    // the whole span.
    virtual int DeleteRange(CTokenEditView& view, int a, int b);
    virtual int SetSel(CTokenEditView& view, int a, int b);
    // Nonzero when the span took the caret for typing.
    virtual int EnterEdit(CTokenEditView& view);

protected:
    void* m_owner;
    int m_start = 0;
    int m_end = -1;
    BOOL m_editable;
    BOOL m_deletable = TRUE;
};

// The keys the view reads (the others get the plain edit's handling).
enum class TokenEditKey { Backspace, PageUp, PageDown, End, Home, Left, Up, Right, Down, Delete, F2, Other };

class CTokenEditView {
public:
    explicit CTokenEditView(BOOL freeText = FALSE) : m_freeText(freeText) {}
    virtual ~CTokenEditView() = default;
    CTokenEditView(const CTokenEditView&) = delete;
    CTokenEditView& operator=(const CTokenEditView&) = delete;

    // The text and the selection (start <= end; a caret when equal).
    const std::u32string& GetText() const { return m_text; }
    CString GetTextUtf8() const;
    int GetTextLength() const { return static_cast<int>(m_text.size()); }
    int GetSelStart() const { return m_selStart; }
    int GetSelEnd() const { return m_selEnd; }
    BOOL GetModified() const { return m_modified; }
    void SetModified(BOOL modified) { m_modified = modified; }
    BOOL AllowsFreeText() const { return m_freeText; }
    BOOL IsForwardDelete() const { return m_forwardDelete; }

    // Lookups.
    const std::vector<std::unique_ptr<CToken>>& GetTokens() const { return m_tokens; }
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    CToken* TokenAt(int pos) const;
    CToken* TokenCovering(int a, int b) const;
    CToken* GetSelectedToken() const;
    CToken* GetCurrentToken() const;
    BOOL IsTokenInSelection(const CToken& token) const;
    std::vector<CToken*> GetTokensInSelection() const;
    CString GetTokenText(const CToken& token) const;
    CToken* NextToken(const CToken* token) const;
    CToken* PreviousToken(const CToken* token) const;
    CToken* LastToken() const { return m_tokens.empty() ? nullptr : m_tokens.back().get(); }
    int IndexOf(const CToken* token) const;

    // Caret and selection.
    void SetSel(int a, int b);
    void SelectToken(const CToken& token) { SetSel(token.GetStart(), token.GetEnd()); }
    void SelectTokenContaining(int pos);
    void PlaceCaret(int pos);
    void SnapSelection();
    BOOL IsCaretAtEnd() const { return m_selStart == GetTextLength(); }

    // Changing the spans (each keeps them back to back from position 0).
    void AppendToken(std::unique_ptr<CToken> token, const CString& text);
    void InsertTokenBefore(std::unique_ptr<CToken> token, const CString& text, CToken* before);
    void InsertTokenAfter(std::unique_ptr<CToken> token, const CString& text, CToken* after);
    void InsertTokenAtCaret(std::unique_ptr<CToken> token, const CString& text);
    void InsertTokenAt(std::unique_ptr<CToken> token, int pos);
    void DeleteToken(CToken* token);
    void DeleteSelection();
    int DeleteSelectedTokens() { return DeleteRange(m_selStart, m_selEnd); }
    void ShiftTokensAfter(const CToken* token, int delta);
    void Reflow();
    void RemoveAllTokens();
    // Takes a span out of the list without deleting it (or its text).
    std::unique_ptr<CToken> DetachToken(CToken* token);

    // Input as the window hands it over.
    void OnKeyDown(TokenEditKey key);
    void OnChar(char32_t ch);
    // A paste of text; FALSE when the rules refuse it.
    BOOL PasteText(const CString& text);
    BOOL CanPasteText(BOOL clipboardHasText) const;
    void Clear();
    void OnLButtonDown(int pos);
    void OnLButtonUp(int selStart, int selEnd);
    void OnLButtonDblClk();

    // The plain edit's handling, for the spans' rules: the selection
    // replaced by text, a Backspace (the selection, or the character before
    // the caret, removed).
    void EditReplaceSel(const std::u32string& text);
    void EditBackspace();

    // Hooks and overridable steps.
    virtual std::unique_ptr<CToken> CreateToken();
    virtual void OnTokensChanged(BOOL reparse) { (void)reparse; }
    // Takes the range out of the spans (not out of the text); answers the
    // length the edit is to remove, which a span that may not go cuts short.
    virtual int DeleteRange(int a, int b);
    virtual void TypeCharacter(char32_t ch);
    // F2 on the selected span: its help text (nothing here).
    virtual BOOL AnnotateToken(CToken& token) {
        (void)token;
        return FALSE;
    }

protected:
    std::vector<std::unique_ptr<CToken>>::iterator Find(const CToken* token);
    void InsertAtIndex(size_t index, std::unique_ptr<CToken> token);

    std::vector<std::unique_ptr<CToken>> m_tokens;
    std::u32string m_text;
    int m_selStart = 0;
    int m_selEnd = 0;
    BOOL m_modified = FALSE;
    BOOL m_freeText;
    BOOL m_forwardDelete = FALSE;
};
