/*
 * Builds two small modal dialogs for filter values, one to type them and one to pick them from a
 * list. Both are run through the modal runner, and their controls are read afterwards, while the
 * dialog still exists. The caller's vector is replaced only once the runner has returned OK, so a
 * cancel leaves it as it was.
 */
#include "FilterValueDialogs.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "view/commands/ValueFilterCommands.h"

namespace {

// Program texts are UTF-8, so they are converted explicitly; the plain wxString constructor would
// read them in the current locale's encoding.
wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

bool EnterFilterValueTexts(wxWindow* pParent, IWxModalRunner& runner, int nKind, const std::string& label,
                           const std::string& hint, const std::string& first, const std::string& second,
                           std::vector<std::string>& values) {
    // The dialog lives on the stack and deletes its child controls when it goes, so the pointers
    // below are good only until the function returns.
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_FILTER_ENTRY_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    if (!label.empty()) pSizer->Add(new wxStaticText(&dialog, wxID_ANY, Wx(label)), 0, wxALL, 8);
    const bool bList = nKind == viewcmd::kEntryList;
    const bool bTwo = nKind == viewcmd::kEntryTwoValues;
    auto* pGrid = new wxFlexGridSizer(2, 6, 8);
    pGrid->AddGrowableCol(1);
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(bList ? IDS_FILTER_ENTRY_LIST : IDS_FILTER_ENTRY_FIRST)), 0,
               wxALIGN_TOP);
    auto* pFirst = new wxTextCtrl(&dialog, wxID_ANY, Wx(first), wxDefaultPosition, bList ? wxSize(260, 140) : wxSize(260, -1),
                                  bList ? wxTE_MULTILINE : 0);
    pGrid->Add(pFirst, 1, wxEXPAND);
    // Stays null unless two values are asked for, and later tells whether there is a second text
    // to answer.
    wxTextCtrl* pSecond = nullptr;
    if (bTwo) {
        pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_FILTER_ENTRY_SECOND)), 0, wxALIGN_CENTER_VERTICAL);
        pSecond = new wxTextCtrl(&dialog, wxID_ANY, Wx(second), wxDefaultPosition, wxSize(260, -1));
        pGrid->Add(pSecond, 1, wxEXPAND);
    }
    pSizer->Add(pGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    if (!hint.empty()) pSizer->Add(new wxStaticText(&dialog, wxID_ANY, Wx(hint)), 0, wxALL, 8);
    pSizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    pFirst->SetFocus();
    if (runner.Run(dialog, "filter-values") != wxID_OK) return false;
    values.clear();
    // A list of "10", an empty line and "20" answers two values, and an empty box answers none,
    // still with true. The other kinds answer one or two texts exactly, even when a field was left
    // empty.
    if (bList) {
        // One value a line; an empty line stands for a missing value only
        // where the list starts with the selection's, so it is dropped.
        wxStringTokenizer lines(pFirst->GetValue(), "\r\n", wxTOKEN_STRTOK);
        while (lines.HasMoreTokens()) values.push_back(lines.GetNextToken().utf8_string());
    } else {
        values.push_back(pFirst->GetValue().utf8_string());
        if (pSecond != nullptr) values.push_back(pSecond->GetValue().utf8_string());
    }
    return true;
}

bool PickFilterValueTexts(wxWindow* pParent, IWxModalRunner& runner, const std::string& column,
                          const std::string& operatorText, int nPicks,
                          const std::vector<std::pair<std::string, std::string>>& pairs,
                          std::vector<std::string>& picked) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_FILTER_PICK_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, Wx(column + " " + operatorText)), 0, wxALL, 8);
    const UINT nPrompt = nPicks == 1 ? IDS_FILTER_PICK_ONE : nPicks == 2 ? IDS_FILTER_PICK_TWO : IDS_FILTER_PICK_ANY;
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, Text(nPrompt)), 0, wxLEFT | wxRIGHT, 8);
    // Extended selection does not limit the number of rows, so for two picks the count is checked
    // when OK is pressed.
    auto* pList = new wxListBox(&dialog, wxID_ANY, wxDefaultPosition, wxSize(260, 180), 0, nullptr,
                                nPicks == 1 ? wxLB_SINGLE : wxLB_EXTENDED);
    // Rows follow the order of pairs, so that a chosen row number leads back to its pair below.
    for (const auto& pair : pairs) pList->Append(Wx(pair.first));
    pSizer->Add(pList, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    // OK only with as many picks as the operator takes.
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        wxArrayInt chosen;
        pList->GetSelections(chosen);
        // With nPicks 2, three chosen rows are refused; with 0, one row is enough but none is
        // refused.
        const bool bRight = nPicks == 0 ? !chosen.empty() : static_cast<int>(chosen.size()) == nPicks;
        if (!bRight) {
            ZelMessageBoxById(IDS_FILTER_PICK_REFUSED, MB_OK | MB_ICONEXCLAMATION,
                              std::to_string(nPicks == 0 ? 1 : nPicks).c_str());
            // Returning without Skip keeps the event from the dialog's own OK handling, so the
            // dialog stays open for another try.
            return;
        }
        event.Skip();
    }, wxID_OK);
    if (runner.Run(dialog, "filter-pick-values") != wxID_OK) return false;
    wxArrayInt chosen;
    pList->GetSelections(chosen);
    picked.clear();
    // The second text of the pair is answered, not the one shown, and a row number outside pairs
    // is passed over.
    for (int n : chosen)
        if (n >= 0 && static_cast<size_t>(n) < pairs.size()) picked.push_back(pairs[static_cast<size_t>(n)].second);
    // An OK that yields no value counts as a cancel for the caller, though picked has been emptied
    // by then.
    return !picked.empty();
}
