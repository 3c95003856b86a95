// The ready-made patterns that the format dialogs offer for each kind and
// section, built from the locale settings (FormatLocale.h) in the localized
// form. Headless: the dialogs put the list into their combo boxes.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

// The predefined patterns for the kind and section (0 positive, 1 negative,
// 2 zero, 3 missing); empty for a section outside 0 to 3.
std::vector<CString> BuildPredefinedPatterns(int nKind, int nSection);

// What FillPatternCombo needs of a combo box.
class IPatternCombo {
public:
    virtual ~IPatternCombo() = default;
    virtual CString GetEditText() const = 0;
    virtual void SetEditText(const CString& text) = 0;
    virtual void ResetContent() = 0;
    virtual void AddString(const CString& text) = 0;
};

// Fills the combo box's list with the predefined patterns for the kind and
// section and keeps its edit text; a section outside 0 to 3 leaves the box
// untouched.
void FillPatternCombo(IPatternCombo& combo, int nKind, int nSection);

// The date letters of a system date picture rewritten into the localized
// letters; quoted runs, escaped characters and AM/PM markers stay.
CString LocalizeDateLetters(const CString& text);
