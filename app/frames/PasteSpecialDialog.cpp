/*
 * Offers a list of clipboard formats in a modal dialog and hands back the format of the chosen
 * row. The window fills its list in the order of the choices, and Choose uses the selected row as
 * an index into the same vector, so the two orders must stay equal.
 */
#include "PasteSpecialDialog.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ClipboardFormats.h"
#include "DialogSupport.h"
#include "WxModal.h"
#include "ZelTextIds.h"
#include "controls/ZelDialog.h"
#include "wintypes.h"

namespace {

constexpr unsigned kPasteSpecialTemplate = 60005;

// The name a format is offered under.
UINT NameOf(const PasteSpecialChoice& choice) {
    // A choice's own name wins. Without one, CF_BITMAP gets the bitmap name and any other format
    // the DIB name.
    if (choice.nNameId != 0) return choice.nNameId;
    return choice.nFormat == CF_BITMAP ? IDS_PASTE_BITMAP_FORMAT : IDS_PASTE_DIB_FORMAT;
}

class PasteSpecialWindow : public CZelDialog {
public:
    PasteSpecialWindow(wxWindow* pParent, const std::vector<PasteSpecialChoice>& choices)
        : CZelDialog(pParent, kPasteSpecialTemplate, DialogText(IDS_PASTE_SPECIAL_TITLE)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, wxID_ANY, DialogText(IDS_PASTE_SPECIAL_AS)), 0, wxLEFT | wxRIGHT | wxTOP, 6);
        m_pList = new wxListBox(this, ID_PASTE_SPECIAL_LIST, wxDefaultPosition, wxSize(280, 120));
        for (const PasteSpecialChoice& choice : choices) m_pList->Append(DialogText(NameOf(choice)));
        // An empty list has no row 0 to select.
        if (!choices.empty()) m_pList->SetSelection(0);
        pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 6);
        SetSizerAndFit(pSizer);
        // A double click on a format pastes it.
        m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    }
    int GetChosen() const { return m_pList->GetSelection(); }

private:
    wxListBox* m_pList = nullptr;
};

}  // namespace

// Writes rnFormat only when it returns true; after Cancel or without a selection the caller's
// value is untouched.
bool WindowPasteSpecialDialog::Choose(const std::vector<PasteSpecialChoice>& choices, UINT& rnFormat) {
    PasteSpecialWindow dialog(m_pParent, choices);
    if (m_runner.Run(dialog, "paste-special") != wxID_OK) return false;
    const int nChosen = dialog.GetChosen();
    // No selection is -1, which must be caught before the cast to size_t would make it a huge
    // index. With no choices OK therefore gives false.
    if (nChosen < 0 || static_cast<size_t>(nChosen) >= choices.size()) return false;
    rnFormat = choices[static_cast<size_t>(nChosen)].nFormat;
    return true;
}
