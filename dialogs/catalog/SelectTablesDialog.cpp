/*
 * Lets the user pick tables from the open catalog and returns them in the caller's list. One
 * RestrictedMetaListModel, built with the active profile, feeds the list box, decides whether OK
 * is enabled and is what the chosen tables are collected from. rChosen and rKind are held by
 * reference and handed on only in OnOk, so a cancel leaves them as they were.
 */
#include "SelectTablesDialog.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "CollLists.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/model/SelectTables.h"

namespace {

class SelectTablesDialog : public wxDialog {
public:
    SelectTablesDialog(wxWindow* pParent, CatFile& catalog, const AtUserProfile* pProfile, CObList& rChosen, int& rKind)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(ZelGetString(IDS_SELECT_TABLES_TITLE)), wxDefaultPosition,
                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_pProfile(pProfile), m_rChosen(rChosen), m_rKind(rKind) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // A function instead of a pointer, so each call looks up the root afresh and gives null
        // for a closed catalog. It refers to the catalog, which must outlive the list.
        auto root = [&catalog]() -> AtRoot* { return catalog.IsOpen() ? catalog.GetRoot<AtRoot>() : nullptr; };
        m_pList = new HierListBox(this, kSelectTablesListId, std::make_unique<catdlg::RestrictedMetaListModel>(root, pProfile),
                                  HierListImageStrip(), wxDefaultPosition, wxSize(300, 260));
        pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pList->Rebuild();
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOk(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
        UpdateOk();
        CentreOnParent();
    }

private:
    // The list owns the model, and the type named here must be the one the constructor put in.
    catdlg::RestrictedMetaListModel& Model() { return m_pList->ModelAs<catdlg::RestrictedMetaListModel>(); }
    void UpdateOk() {
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(catdlg::SelectTablesOkEnabled(Model()));
    }
    void OnOk() {
        // The profile is dereferenced below, so without one OnOk returns and the dialog stays
        // open.
        if (!catdlg::SelectTablesOkEnabled(Model()) || m_pProfile == nullptr) return;
        wxBusyCursor wait;
        m_rKind = catdlg::CollectChosenTables(Model(), *m_pProfile, m_rChosen);
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }

    const AtUserProfile* m_pProfile;
    CObList& m_rChosen;
    int& m_rKind;
    HierListBox* m_pList = nullptr;
};

}  // namespace

bool RunSelectTables(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, CObList& rChosen, int& rKind) {
    auto* pAdmin = catalog.IsOpen() ? catalog.GetCatalogAdmin<AtCatalogAdmin>() : nullptr;
    // A closed catalog or a missing administration gives a null profile; the dialog still opens,
    // but OnOk collects nothing.
    SelectTablesDialog dialog(pParent, catalog, pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr, rChosen, rKind);
    return runner.Run(dialog, "select-tables") == wxID_OK;
}
