/*
 * Runs a modal tree of catalog folders and items and hands back the item chosen. A single test,
 * catdlg::PickerChoice over the tree's book, decides whether OK is enabled, whether a double click
 * ends the dialog, whether a press of OK is let through and what is returned. RunCatalogPicker
 * turns a cancelled run into null.
 */
#include "CatalogPickerDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/catalog/model/CatalogPicker.h"

namespace {

class CatalogPickerDialog : public wxDialog {
public:
    CatalogPickerDialog(wxWindow* pParent, AtFolder* pRoot, WORD typeMask, BYTE filters)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(ZelGetString(IDS_CATALOG_PICKER_TITLE)), wxDefaultPosition,
                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTree = new ZelTreeWindow(this, kCatalogPickerTreeId, wxDefaultPosition, wxSize(280, 260));
        catdlg::FillCatalogPicker(m_pTree->Book(), pRoot, typeMask, filters);
        pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        // Nothing is chosen yet. The button exists only from CreateButtonSizer on, so this lookup
        // has to follow it.
        FindWindow(wxID_OK)->Enable(false);
        FollowToolkitSelection(*m_pTree, [this] { FindWindow(wxID_OK)->Enable(catdlg::PickerChoice(m_pTree->Book()) != nullptr); });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            FindWindow(wxID_OK)->Enable(catdlg::PickerChoice(m_pTree->Book()) != nullptr);
            event.Skip();
        });
        // A folder opens and closes; an item is the answer.
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
            if (catdlg::PickerChoice(m_pTree->Book()) != nullptr) EndModal(wxID_OK);
            event.Skip();
        });
        // Bound without an id, so Cancel arrives here too and reaches the toolkit's own handling
        // through Skip; returning without Skip swallows the press.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            // OK on a folder, or with nothing chosen, keeps the dialog open.
            if (event.GetId() == wxID_OK && catdlg::PickerChoice(m_pTree->Book()) == nullptr) return;
            event.Skip();
        });
        CentreOnParent();
    }
    AtValue* Choice() const { return catdlg::PickerChoice(m_pTree->Book()); }

private:
    ZelTreeWindow* m_pTree = nullptr;
};

}  // namespace

AtValue* RunCatalogPicker(wxWindow* pParent, IWxModalRunner& runner, AtFolder* pRoot, WORD typeMask, BYTE filters) {
    CatalogPickerDialog dialog(pParent, pRoot, typeMask, filters);
    if (runner.Run(dialog, "catalog-picker") != wxID_OK) return nullptr;
    // The choice is read from the tree control, a child of the dialog, so it must be taken before
    // the dialog goes out of scope.
    return dialog.Choice();
}
