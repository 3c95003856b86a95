// The masked, numeric and float edits and the spin control in a dialog,
// driven by key events as the toolkit delivers them.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/dialog.h>

#include "controls/Edits.h"

TEST_F(ControlsWindowTest, TheMaskedEditShowsItsMaskAndTakesTypingThroughIt) {
    wxDialog dialog(nullptr, wxID_ANY, "Value");
    auto* pEdit = new CPicEdit(&dialog, 700);
    pEdit->SetMaskText("9999-99-99");
    EXPECT_EQ(pEdit->GetValue(), "    -  -  ");
    pEdit->SetFocus();
    pEdit->SetSelection(0, 0);
    Type(*pEdit, "2021x0507");
    EXPECT_EQ(pEdit->GetValue(), "2021-05-07");
    EXPECT_EQ(beeps.size(), 1u);  // the x
    EXPECT_EQ(pEdit->GetDataString(false), "20210507");
    // Backspace closes the gap behind the caret.
    pEdit->SetSelection(10, 10);
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_BACK);
    EXPECT_EQ(pEdit->GetValue(), "2021-05-0 ");
    long from = 0, to = 0;
    pEdit->GetSelection(&from, &to);
    EXPECT_EQ(from, 9);
    // Home goes to the first digit; typing overwrites there.
    Key(*pEdit, wxEVT_KEY_DOWN, WXK_HOME);
    Type(*pEdit, "1");
    EXPECT_EQ(pEdit->GetValue(), "1021-05-0 ");
    EXPECT_FALSE(pEdit->SetMask(7));
    EXPECT_EQ(pEdit->GetValue(), "1021-05-0 ");
}

TEST_F(ControlsWindowTest, TheNumericEditRefusesWhatIsNoNumber) {
    wxDialog dialog(nullptr, wxID_ANY, "Size");
    auto* pEdit = new CNumEdit(&dialog, 701, true, true, "12");
    pEdit->SetInsertionPointEnd();
    Key(*pEdit, wxEVT_CHAR, 'a');
    Key(*pEdit, wxEVT_CHAR, '-');  // not at the start
    EXPECT_EQ(beeps.size(), 2u);
    pEdit->SetInsertionPoint(0);
    Key(*pEdit, wxEVT_CHAR, '-');  // at the start: passed on to the edit
    Key(*pEdit, wxEVT_CHAR, pEdit->GetDecimalSeparator());
    EXPECT_EQ(beeps.size(), 2u);
    pEdit->ChangeValue(wxString("1") + pEdit->GetDecimalSeparator() + "5");
    Key(*pEdit, wxEVT_CHAR, pEdit->GetDecimalSeparator());
    EXPECT_EQ(beeps.size(), 3u);
}

TEST_F(ControlsWindowTest, TheFloatEditKeepsItsRangeAndTheSpinStepsIt) {
    wxDialog dialog(nullptr, wxID_ANY, "Prompt");
    auto* pEdit = new CFloatEdit(&dialog, 702);
    auto* pSpin = new CNumSpinCtrl(&dialog, 703);
    pSpin->SetBuddy(pEdit);
    EXPECT_EQ(pEdit->GetValue(), "0");
    pSpin->SetFloatRange(0, 10);
    EXPECT_TRUE(pEdit->SetFloatValue(1));
    pEdit->SetInsertionPointEnd();
    Key(*pEdit, wxEVT_CHAR, '1');  // "11": above the range
    EXPECT_EQ(pEdit->GetValue(), "1");
    long from = 0, to = 0;
    pEdit->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 1);  // the restored value is selected
    Key(*pEdit, wxEVT_CHAR, '7');  // the rest of the burst is dropped
    EXPECT_EQ(pEdit->GetValue(), "1");
    Pump();
    pEdit->SetInsertionPointEnd();
    Key(*pEdit, wxEVT_CHAR, '.');
    Key(*pEdit, wxEVT_CHAR, '5');
    EXPECT_FLOAT_EQ(pEdit->GetFloatValue(), 1.5f);
    EXPECT_EQ(pEdit->GetDecimals(), 1);
    pSpin->SetStep(4);
    pSpin->Step(1);
    EXPECT_EQ(pEdit->GetValue(), "5.5");
    pSpin->Step(2);
    EXPECT_EQ(pEdit->GetValue(), "10.0");  // clamped to the maximum
    EXPECT_FALSE(pEdit->SetFloatValue(11));
    pEdit->ChangeValue("abc");
    EXPECT_FLOAT_EQ(pEdit->GetFloatValue(), 0.0f);
}
