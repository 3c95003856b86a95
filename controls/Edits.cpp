/*
 * Handles the keys of several number and mask edits and leaves the decisions to models:
 * NumEditAcceptsChar judges a single character for CNumEdit, FloatEditValue the whole text for
 * CFloatEdit, and PicMask keeps the text and selection of CPicEdit. A key event that is skipped
 * goes on to the native control; one that is not has been refused or carried out here.
 * CNumSpinCtrl keeps no number of its own and passes steps, range and value to its buddy
 * CFloatEdit. Keys and data changes in CPicEdit follow one order: the selection goes into the
 * mask, the mask changes, and ShowMask writes the result back.
 */
#include "Edits.h"

#include <wx/dialog.h>

#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/model/TextChars.h"

void ZelRefuseInput() { ZelMessageBeep(static_cast<UINT>(-1)); }

namespace {

// The text control's selection in characters.
void GetSel(const wxTextCtrl& edit, long& rFrom, long& rTo) { edit.GetSelection(&rFrom, &rTo); }

// The buffer utf8_str returns is temporary, so its bytes are copied into a string of their own.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

// ---- CNumEdit ----------------------------------------------------------------------

CNumEdit::CNumEdit(wxWindow* pParent, wxWindowID id, bool decimalsAllowed, bool negativesAllowed,
                   const wxString& value)
    : wxTextCtrl(pParent, id, value),
      m_decimalSeparator(PrefGetDecimalSeparator().IsEmpty() ? '.' : PrefGetDecimalSeparator()[0]),
      m_decimalsAllowed(decimalsAllowed),
      m_negativesAllowed(negativesAllowed) {
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) { OnChar(event); });
}

void CNumEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Navigation, deleting and the clipboard keys keep their handling.
    if (key == WXK_TAB || key == WXK_RETURN || key == WXK_DELETE || key == WXK_LEFT || key == WXK_RIGHT ||
        key == WXK_HOME || key == WXK_END || event.ControlDown() || event.GetUnicodeKey() == WXK_NONE) {
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    GetSel(*this, from, to);
    // Backspace is not among the keys let through above; it is put to the check as '\b'.
    const char32_t c = key == WXK_BACK ? U'\b' : static_cast<char32_t>(event.GetUnicodeKey());
    // The check sees the text as it was before the key, and only the start of the selection, not
    // its end.
    if (NumEditAcceptsChar(c, Utf8(GetValue()), static_cast<int>(from), m_decimalSeparator, m_decimalsAllowed,
                           m_negativesAllowed))
        event.Skip();
    else
        ZelRefuseInput();
}

CFocusEdit::CFocusEdit(wxWindow* pParent, wxWindowID id, bool decimalsAllowed, bool negativesAllowed)
    : CNumEdit(pParent, id, decimalsAllowed, negativesAllowed) {
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // For a lost focus GetWindow names the window that gains it; it is null when that window
        // is not one of the program's own, so readers have to test for it.
        m_pFocusGoneTo = event.GetWindow();
        event.Skip();
    });
}

// ---- CFloatEdit ----------------------------------------------------------------------

CFloatEdit::CFloatEdit(wxWindow* pParent, wxWindowID id) : wxTextCtrl(pParent, id, wxString()) {
    Bind(wxEVT_CHAR, &CFloatEdit::OnChar, this);
}

void CFloatEdit::GetFloatRange(float& rMinimum, float& rMaximum) const {
    rMinimum = m_value.minimum;
    rMaximum = m_value.maximum;
}

void CFloatEdit::SetFloatRange(float minimum, float maximum) {
    m_value.minimum = minimum;
    m_value.maximum = maximum;
}

// The step starts from the text now shown, typed or set. If the model has no text for the result,
// the edit stays as it was.
void CFloatEdit::StepBy(int n) { SetFloatValue(m_value.Stepped(GetFloatValue(), n)); }

int CFloatEdit::ValidateText(const std::string& text) {
    const int result = m_value.Validate(text);
    // The result is tested by bits: one with kOutOfRange set gets the range message, another
    // failure the not-a-number message. Without m_showErrors the caller only gets the result.
    if (m_showErrors && result != FloatEditValue::kValid)
        ZelMessageBoxText(ZelGetString(result & FloatEditValue::kOutOfRange ? IDS_FLOAT_EDIT_OUT_OF_RANGE
                                                                           : IDS_FLOAT_EDIT_NOT_A_NUMBER),
                          MB_OK | MB_ICONSTOP);
    return result;
}

int CFloatEdit::ValidateWindowText() { return ValidateText(Utf8(wxTextCtrl::GetValue())); }

bool CFloatEdit::SetFloatValue(float value) {
    std::string text;
    if (!m_value.TextOf(value, text)) return false;
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so setting a value does not look like
    // typing to the page.
    ChangeValue(wxString::FromUTF8(text));
    return true;
}

float CFloatEdit::GetFloatValue() const { return m_value.ValueOf(Utf8(wxTextCtrl::GetValue())); }

void CFloatEdit::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Backspace lies below 0x20 and so changes the text without a check here; ValidateWindowText
    // judges whatever stands in the edit afterwards.
    if (c == WXK_NONE || c < 0x20 || event.ControlDown()) {
        event.Skip();  // navigation and editing keys
        return;
    }
    if (c == ' ' || m_droppingBurst) return;  // a blank is swallowed
    // Taken before the change: after a bad character the edit goes back to this number, written
    // out by the model and fully selected, so that the next typing replaces it.
    const float before = GetFloatValue();
    // The character as the text control would insert it.
    long from = 0, to = 0;
    GetSel(*this, from, to);
    wxString text = wxTextCtrl::GetValue();
    // Typing 7 over the selected 2 of 12.5 has from 1 and to 2 and gives 17.5; with nothing
    // selected the character is just inserted. The control itself changes only after validation.
    text.replace(from, to - from, wxString(c));
    if (ValidateText(Utf8(text)) != FloatEditValue::kValid) {
        SetFloatValue(before);
        SelectAll();
        // A burst of typing is dropped after the first bad character: the
        // characters queued behind this one are ignored.
        m_droppingBurst = true;
        CallAfter([this] { m_droppingBurst = false; });
        return;
    }
    ChangeValue(text);
    // ChangeValue does not keep the caret, so it is put behind the new character, at 2 in the
    // example above.
    SetInsertionPoint(from + 1);
    m_value.MakeFormat(m_value.ValueOf(Utf8(text)));
}

// ---- CNumSpinCtrl ----------------------------------------------------------------------

CNumSpinCtrl::CNumSpinCtrl(wxWindow* pParent, wxWindowID id) : wxSpinButton(pParent, id) {
    // The range comes first, because a spin button keeps its position within it.
    wxSpinButton::SetRange(0, 1000);
    wxSpinButton::SetValue(kSpinBasePosition);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& event) {
        Step(1);
        event.Veto();  // the position stays at the base
    });
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& event) {
        Step(-1);
        event.Veto();
    });
}

// Taking a buddy sets it to 0, so a starting value has to be set after this call. Step and range
// go straight to the buddy as well and have no effect while there is none.
void CNumSpinCtrl::SetBuddy(CFloatEdit* pBuddy) {
    m_pBuddy = pBuddy;
    if (m_pBuddy != nullptr) m_pBuddy->SetFloatValue(0.0f);
}

void CNumSpinCtrl::SetStep(float step) {
    if (m_pBuddy != nullptr) m_pBuddy->SetStep(step);
}

float CNumSpinCtrl::GetStep() const { return m_pBuddy != nullptr ? m_pBuddy->GetStep() : 0.0f; }

void CNumSpinCtrl::GetFloatRange(float& rMinimum, float& rMaximum) const {
    // Without a buddy both references stay untouched, so the caller has to give them values
    // beforehand.
    if (m_pBuddy != nullptr) m_pBuddy->GetFloatRange(rMinimum, rMaximum);
}

void CNumSpinCtrl::SetFloatRange(float minimum, float maximum) {
    if (m_pBuddy != nullptr) m_pBuddy->SetFloatRange(minimum, maximum);
}

float CNumSpinCtrl::GetFloatValue() const { return m_pBuddy != nullptr ? m_pBuddy->GetFloatValue() : 0.0f; }

void CNumSpinCtrl::SetFloatValue(float value) {
    wxSpinButton::SetValue(kSpinBasePosition);
    if (m_pBuddy != nullptr) m_pBuddy->SetFloatValue(value);
}

void CNumSpinCtrl::Step(int delta) {
    // The button's position is only a resting place with room both ways; the number itself changes
    // in the buddy.
    if (SpinNeedsReset(wxSpinButton::GetValue(), delta)) wxSpinButton::SetValue(kSpinBasePosition);
    if (m_pBuddy != nullptr) m_pBuddy->StepBy(delta);
}

// ---- CPicEdit ----------------------------------------------------------------------------

CPicEdit::CPicEdit(wxWindow* pParent, wxWindowID id) : wxTextCtrl(pParent, id, wxString()) {
    Bind(wxEVT_KEY_DOWN, &CPicEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CPicEdit::OnChar, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // A press on an edit that already has the focus does not count. The flag is meant for the
        // focus event that follows the press, and it falls when the focus leaves.
        if (!HasFocus()) m_mouseActivated = true;
        event.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        m_mask.OnSetFocus(m_mouseActivated);
        CallAfter([this] { ShowMask(); });  // after the toolkit's own focus handling
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_mouseActivated = false;
        event.Skip();
    });
}

void CPicEdit::ShowMask() {
    const wxString text = wxString::FromUTF8(m_mask.GetDisplayText());
    // Unchanged text is not written again. The selection comes second, since ChangeValue would
    // disturb it.
    if (wxTextCtrl::GetValue() != text) ChangeValue(text);
    SetSelection(m_mask.GetSelectionStart(), m_mask.GetSelectionEnd());
}

// The user can move the selection with the mouse without the mask hearing of it, so it is fetched
// before the mask is told to edit.
void CPicEdit::TakeSelection() {
    long from = 0, to = 0;
    GetSel(*this, from, to);
    m_mask.SetSelection(static_cast<int>(from), static_cast<int>(to));
}

bool CPicEdit::SetMaskText(const std::string& mask) {
    m_mask.SetMaskText(mask);
    ShowMask();
    return true;
}

bool CPicEdit::SetMask(int id) {
    // A refused id leaves the display alone, whereas SetMaskText reports true in every case.
    if (!m_mask.SetMask(id)) return false;
    ShowMask();
    return true;
}

void CPicEdit::SetPromptChar(char32_t prompt) {
    TakeSelection();
    m_mask.SetPromptChar(prompt);
    ShowMask();
}

bool CPicEdit::SetData(const std::string& text) {
    TakeSelection();
    const bool ok = m_mask.SetData(text);
    // Shown before the result is returned, so the edit matches the mask after a failure too.
    ShowMask();
    return ok;
}

bool CPicEdit::SetDataAt(const std::string& text, int start) {
    TakeSelection();
    const bool ok = m_mask.SetDataAt(text, start);
    ShowMask();
    return ok;
}

void CPicEdit::ClearData() {
    TakeSelection();
    m_mask.ClearData();
    ShowMask();
}

// Comes after ShowMask in both key handlers, because Navigate can take the focus to another
// control.
void CPicEdit::Apply(const PicMask::Outcome& outcome) {
    if (outcome.beep) ZelRefuseInput();
    if (outcome.nextControl) Navigate(wxNavigationKeyEvent::IsForward);
    if (outcome.previousControl) Navigate(wxNavigationKeyEvent::IsBackward);
}

void CPicEdit::OnKeyDown(wxKeyEvent& event) {
    // Keys without a case below still go to the mask, as Other, together with the state of Shift
    // and Ctrl.
    PicMask::Key key = PicMask::Key::Other;
    switch (event.GetKeyCode()) {
    case WXK_BACK: key = PicMask::Key::Backspace; break;
    case WXK_DELETE: key = PicMask::Key::Delete; break;
    case WXK_HOME: key = PicMask::Key::Home; break;
    case WXK_END: key = PicMask::Key::End; break;
    case WXK_LEFT: key = PicMask::Key::Left; break;
    case WXK_RIGHT: key = PicMask::Key::Right; break;
    case WXK_INSERT: key = PicMask::Key::Insert; break;
    case 'C': key = PicMask::Key::C; break;
    case 'X': key = PicMask::Key::X; break;
    default: break;
    }
    TakeSelection();
    const PicMask::Outcome outcome = m_mask.OnKeyDown(key, event.ShiftDown(), event.ControlDown());
    // The clipboard takes the selection as it was, before a cut empties it.
    if (outcome.copy) Copy();
    // A skipped key down goes on to produce wxEVT_CHAR, which is how printable characters reach
    // OnChar; a key handled here produces none.
    if (outcome.passOn) {
        event.Skip();
        return;
    }
    ShowMask();
    Apply(outcome);
}

void CPicEdit::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || c < 0x20 || event.ControlDown()) {
        // Tab and Enter keep the dialog's navigation; Backspace was a key.
        if (c == WXK_TAB || c == WXK_RETURN || c == WXK_ESCAPE) event.Skip();
        // Other control characters and Ctrl combinations end here, so the native control cannot
        // change the text behind the mask's back.
        return;
    }
    TakeSelection();
    const PicMask::Outcome outcome = m_mask.OnChar(static_cast<char32_t>(c));
    // The typed character is never inserted by the control itself: the event is not skipped, and
    // the text shown is the mask's own, even when it refused the character.
    ShowMask();
    Apply(outcome);
}
