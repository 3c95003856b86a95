/*
 * Lets the user choose one catalog value of a permitted type from a tree. A single test,
 * GetChosenValue, decides what may be chosen: it enables OK after a click and guards TryOk, which
 * the button and a double click both go through. The dialog therefore cannot end with wxID_OK
 * while a folder, several nodes or a value of another type is selected.
 */
#include "expreditor/CatalogItemPicker.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "AtValue.h"
#include "ExprTypes.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/CatalogTrees.h"

CatalogItemPicker::CatalogItemPicker(wxWindow* pParent, AtCatList* pCatalogRoot, WORD typeMask)
    : CZelDialog(pParent, 287, wxString::FromUTF8(ZelGetString(IDS_EXPR_CATALOG_PICKER_TITLE)),
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_typeMask(typeMask) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pTree = new CatalogItemTree(this, ID_CATALOG_PICKER_TREE, pCatalogRoot, wxSize(300, 320));
    pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(pSizer);
    const auto follow = [this](ZelTreeEvent& event) {
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(GetChosenValue() != nullptr);
        event.Skip();
    };
    m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, follow);
    // A double click chooses an item as OK does (a folder opens or closes).
    m_pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
        // Ending the dialog waits until the tree has finished handling this event. TryOk tests the
        // selection again when it runs.
        if (GetChosenValue() != nullptr) CallAfter([this] { TryOk(); });
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(false);
}

AtValue* CatalogItemPicker::GetChosenValue() const {
    const std::vector<AtNode*> chosen = m_pTree->SelectedNodes();
    if (chosen.size() != 1) return nullptr;
    // Folders fail this cast, so only values reach the type test.
    auto* pValue = dynamic_cast<AtValue*>(chosen.front());
    if (pValue == nullptr) return nullptr;
    return IsTypeInMask(pValue->GetDataType(), m_typeMask) ? pValue : nullptr;
}

bool CatalogItemPicker::TryOk() {
    if (GetChosenValue() == nullptr) return false;
    // EndModal is valid only in a modal run; otherwise just the return code is recorded.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}
