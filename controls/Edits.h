// The edits of the dialogs on the toolkit's text control:
//   CNumEdit     admits only an integer or decimal number as it is typed;
//   CFloatEdit   holds a float with a range, a step and growing decimals and
//                checks every keystroke (restoring the last good value);
//   CNumSpinCtrl a spin button that steps its CFloatEdit buddy;
//   CPicEdit     input through a picture mask (controls/model/PicMask.h).
// Each is made in the dialog in place of the template's edit, with the
// control id the dialog's handlers use:
//
//     m_pWidth = new CNumEdit(this, IDC_WIDTH, /*decimals*/ true, /*negatives*/ false);
//     m_pDate = new CPicEdit(this, IDC_DATE);
//     m_pDate->SetMaskText("9999-99-99");
#pragma once

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <string>

#include "controls/model/NumericInput.h"
#include "controls/model/PicMask.h"

class CNumEdit : public wxTextCtrl {
public:
    // The decimal separator is the preferences' (the locale's).
    CNumEdit(wxWindow* pParent, wxWindowID id, bool decimalsAllowed, bool negativesAllowed,
             const wxString& value = wxString());
    char GetDecimalSeparator() const { return m_decimalSeparator; }

protected:
    virtual void OnChar(wxKeyEvent& event);

private:
    char m_decimalSeparator;
    bool m_decimalsAllowed;
    bool m_negativesAllowed;
};

// A CNumEdit that tells its dialog where the focus went when it loses it.
class CFocusEdit : public CNumEdit {
public:
    CFocusEdit(wxWindow* pParent, wxWindowID id, bool decimalsAllowed, bool negativesAllowed);
    wxWindow* GetFocusGoneTo() const { return m_pFocusGoneTo; }

private:
    wxWindow* m_pFocusGoneTo = nullptr;
};

class CFloatEdit : public wxTextCtrl {
public:
    CFloatEdit(wxWindow* pParent, wxWindowID id);

    void StepBy(int n);
    float GetStep() const { return m_value.step; }
    void SetStep(float step) { m_value.step = step; }
    void GetFloatRange(float& rMinimum, float& rMaximum) const;
    // Does not re-check the text.
    void SetFloatRange(float minimum, float maximum);
    bool GetShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool show) { m_showErrors = show; }
    // FloatEditValue's results; with show errors on, a refusal is shown.
    int ValidateText(const std::string& text);
    int ValidateWindowText();
    // False (the text unchanged) outside the range.
    // (The toolkit's SetValue and GetValue are the text's.)
    bool SetFloatValue(float value);
    float GetFloatValue() const;
    int GetDecimals() const { return m_value.decimals; }

private:
    void OnChar(wxKeyEvent& event);
    FloatEditValue m_value;
    bool m_showErrors = false;
    bool m_droppingBurst = false;
};

class CNumSpinCtrl : public wxSpinButton {
public:
    CNumSpinCtrl(wxWindow* pParent, wxWindowID id);
    // The buddy's value becomes 0.
    void SetBuddy(CFloatEdit* pBuddy);
    CFloatEdit* GetBuddy() const { return m_pBuddy; }
    void SetStep(float step);
    float GetStep() const;
    void GetFloatRange(float& rMinimum, float& rMaximum) const;
    void SetFloatRange(float minimum, float maximum);
    float GetFloatValue() const;
    void SetFloatValue(float value);
    // One step of delta (the arrows' event runs it).
    void Step(int delta);

private:
    CFloatEdit* m_pBuddy = nullptr;
};

class CPicEdit : public wxTextCtrl {
public:
    CPicEdit(wxWindow* pParent, wxWindowID id);

    PicMask& Mask() { return m_mask; }
    bool SetMaskText(const std::string& mask);
    bool SetMask(int id);
    void SetPromptChar(char32_t prompt);
    bool SetData(const std::string& text);
    bool SetDataAt(const std::string& text, int start);
    std::string GetDataString(bool trim) const { return m_mask.GetDataString(trim); }
    void ClearData();

private:
    void ShowMask();      // the display text and the selection
    void TakeSelection();  // the window's selection into the mask
    void Apply(const PicMask::Outcome& outcome);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    PicMask m_mask;
    bool m_mouseActivated = false;
};

// The support library's beep for refused input.
void ZelRefuseInput();
