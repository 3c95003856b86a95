/*
 * Lets the user pick one column from a tree. The tree's book holds the state: the rules in catdlg
 * read it to enable OK, to let the dialog close and to name the chosen column. RunDatabasePicker
 * returns that column, or null when the dialog ends without OK.
 */
#include "DatabasePickerDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/catalog/model/DatabasePicker.h"

namespace {

class DatabasePickerDialog : public wxDialog {
public:
    DatabasePickerDialog(wxWindow* pParent, AtParent* pRoot, const std::vector<AtTable*>& tables)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(ZelGetString(IDS_DATABASE_PICKER_TITLE)), wxDefaultPosition,
                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTree = new ZelTreeWindow(this, kDatabasePickerTreeId, wxDefaultPosition, wxSize(280, 260));
        catdlg::FillDatabasePicker(m_pTree->Book(), pRoot, tables);
        pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        // OK starts disabled until a selection or click makes the rules accept it. The result of
        // FindWindow is used unchecked, so the button sizer must be created before this line.
        FindWindow(wxID_OK)->Enable(false);
        FollowToolkitSelection(*m_pTree, [this] { FindWindow(wxID_OK)->Enable(catdlg::DatabasePickerOkEnabled(m_pTree->Book())); });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            FindWindow(wxID_OK)->Enable(catdlg::DatabasePickerOkEnabled(m_pTree->Book()));
            event.Skip();
        });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
            // EndModal goes past the button handler below, hence the check here.
            if (catdlg::DatabasePickerCloses(m_pTree->Book())) EndModal(wxID_OK);
            event.Skip();
        });
        // Returning without Skip keeps the event from wxDialog's own button handling, which would
        // close the dialog; Cancel passes through.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            // OK with nothing chosen does nothing.
            if (event.GetId() == wxID_OK && !catdlg::DatabasePickerCloses(m_pTree->Book())) return;
            event.Skip();
        });
        CentreOnParent();
    }
    AtColumn* Choice() const { return catdlg::DatabasePickerChoice(m_pTree->Book()); }

private:
    ZelTreeWindow* m_pTree = nullptr;
};

}  // namespace

AtColumn* RunDatabasePicker(wxWindow* pParent, IWxModalRunner& runner, AtParent* pRoot,
                            const std::vector<AtTable*>& tables) {
    DatabasePickerDialog dialog(pParent, pRoot, tables);
    if (runner.Run(dialog, "database-picker") != wxID_OK) return nullptr;
    // Read while the dialog still exists, since the choice comes from its tree's book.
    return dialog.Choice();
}
