/*
 * Edits a metadata node's name and alias and hands both back as strings. A NameEntry made over the
 * node decides which controls apply and judges the input, while the dialog only shows its
 * decisions. The handlers capture RunNameEntry's locals by reference, so they must not run after
 * it returns. The outputs are written only once Accept has let the entry pass and the dialog has
 * ended with OK.
 */
#include "NameEntryDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FileLocationPreferences.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/FolderPicker.h"
#include "dialogs/catalog/model/NameEntry.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

}  // namespace

bool RunNameEntry(wxWindow* pParent, IWxModalRunner& runner, MetaTreeNode& node, const MetaNodeList* pTopLevel,
                  CString& rName, CString& rAlias) {
    catdlg::NameEntry entry(node, pTopLevel);
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_NAME_ENTRY_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pGrid = new wxFlexGridSizer(2, 6, 6);
    pGrid->AddGrowableCol(1);
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_NAME_ENTRY_NAME)), 0, wxALIGN_CENTER_VERTICAL);
    // Only the chosen one of the two name edits is shown.
    const int nNameId = entry.UsesWideNameEdit() ? kNameEntryWideNameId : kNameEntryNameId;
    // The wide edit is 360 pixels and the other 260, each under its own id, so a lookup by id must
    // use the one that UsesWideNameEdit selects.
    auto* pName = new wxTextCtrl(&dialog, nNameId, wxString::FromUTF8(entry.EditablePart().GetString()),
                                 wxDefaultPosition, wxSize(entry.UsesWideNameEdit() ? 360 : 260, -1));
    auto* pNameRow = new wxBoxSizer(wxHORIZONTAL);
    pNameRow->Add(pName, 1, wxEXPAND);
    auto* pBrowse = new wxButton(&dialog, kNameEntryBrowseId, Text(IDS_NAME_ENTRY_BROWSE));
    pNameRow->Add(pBrowse, 0, wxLEFT, 6);
    pBrowse->Show(entry.IsFolderLevel() != FALSE);
    pGrid->Add(pNameRow, 1, wxEXPAND);
    auto* pAliasLabel = new wxStaticText(&dialog, kNameEntryAliasLabelId, Text(IDS_NAME_ENTRY_ALIAS));
    auto* pAlias = new wxTextCtrl(&dialog, kNameEntryAliasId, wxString::FromUTF8(entry.Alias().GetString()));
    // Without an alias the label and edit stay visible but disabled, so the layout is the same for
    // every node.
    pAliasLabel->Enable(entry.HasAlias() != FALSE);
    pAlias->Enable(entry.HasAlias() != FALSE);
    pGrid->Add(pAliasLabel, 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pAlias, 1, wxEXPAND);
    pSizer->Add(pGrid, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // The folder in the edit, else the catalog folder, to start from.
        std::string start = pName->GetValue().utf8_string();
        if (start.empty()) start = PrefGetCatalogDirectory().GetString();
        CBrowseFolderDialog browse(&dialog, start.c_str(), ZelGetString(IDS_NAME_ENTRY_BROWSE_TITLE), runner);
        // A cancelled folder browser leaves the typed name as it was.
        if (browse.DoModal() == IDOK) pName->SetValue(wxString::FromUTF8(browse.GetPath()));
    }, kNameEntryBrowseId);
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        UINT nMessage = 0;
        CString insert;
        // Accept has three ways out here: a refusal shows its message and keeps the dialog open, a
        // question goes on only after Yes, and any other outcome closes the dialog with OK.
        const int nOutcome = entry.Accept(pName->GetValue().utf8_string().c_str(),
                                          pAlias->GetValue().utf8_string().c_str(), nMessage, insert);
        if (nOutcome == catdlg::NAME_ENTRY_REFUSED) {
            ZelMessageBoxById(nMessage, MB_OK | MB_ICONINFORMATION, insert.IsEmpty() ? nullptr : insert.GetString());
            return;
        }
        if (nOutcome == catdlg::NAME_ENTRY_ASK &&
            ZelMessageBoxById(nMessage, MB_YESNO | MB_ICONQUESTION, insert.GetString()) != IDYES)
            return;
        if (dialog.IsModal()) dialog.EndModal(wxID_OK);
        else dialog.SetReturnCode(wxID_OK);
    }, wxID_OK);
    // Both results must be OK. In this function the return code becomes wxID_OK only through the
    // handler above, after Accept, so an OK from the runner alone does not release the outputs.
    if (runner.Run(dialog, "name-entry") != wxID_OK || dialog.GetReturnCode() != wxID_OK) return false;
    rName = entry.GetName();
    if (const CString* pNewAlias = entry.GetAlias()) rAlias = *pNewAlias;
    return true;
}
