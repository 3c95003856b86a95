/*
 * Edits a catalog's properties in a modal dialog and saves them on OK. ReadCatalogProperties
 * supplies the values for the controls, and Apply reads them back into a fresh copy that
 * ApplyCatalogProperties checks and saves. That function puts its questions through the
 * ICatalogPropertiesUi given to the dialog, here answered by message boxes and the caller's text
 * callback. Only a Saved result ends the dialog with OK.
 */
#include "CatalogPropertiesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/model/CatalogProperties.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

class MessageBoxPropertiesUi : public catdlg::ICatalogPropertiesUi {
public:
    explicit MessageBoxPropertiesUi(std::function<void(const std::string&)> show) : m_show(std::move(show)) {}
    bool ConfirmMakeDistributed() override {
        return ZelMessageBoxById(IDS_CATPROPS_ASK_DISTRIBUTE, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void NamespaceRefused() override { ZelMessageBoxById(IDS_CATPROPS_UNKNOWN_NAMESPACE, MB_OK | MB_ICONEXCLAMATION); }
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    void ShowCatalogText(const std::string& text) override {
        if (m_show) m_show(text);
    }

private:
    std::function<void(const std::string&)> m_show;
};

class CatalogPropertiesDialog : public wxDialog {
public:
    CatalogPropertiesDialog(wxWindow* pParent, CatFile& catalog, catdlg::ICatalogPropertiesUi& ui)
        : wxDialog(pParent, wxID_ANY, Text(IDS_CATPROPS_TITLE)), m_catalog(catalog), m_ui(ui) {
        const catdlg::CatalogProperties properties = catdlg::ReadCatalogProperties(catalog);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 6));
        pGrid->AddGrowableCol(1);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_CATPROPS_DESCRIPTION)), 0, wxALIGN_CENTER_VERTICAL);
        m_pDescription = new wxTextCtrl(this, kCatPropsDescriptionId, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
        m_pDescription->SetMaxLength(catdlg::kCatalogDescriptionMax);
        pGrid->Add(m_pDescription, 1, wxEXPAND);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_CATPROPS_NAMESPACE)), 0, wxALIGN_CENTER_VERTICAL);
        m_pNamespace = new wxTextCtrl(this, kCatPropsNamespaceId);
        pGrid->Add(m_pNamespace, 1, wxEXPAND);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        m_pDistributed = new wxCheckBox(this, kCatPropsDistributedId, Text(IDS_CATPROPS_DISTRIBUTED));
        pSizer->Add(m_pDistributed, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

        // The master catalog's section; without a master link the dialog
        // is shorter and the section's controls are disabled.
        auto* pMaster = new wxBoxSizer(wxVERTICAL);
        auto* pPathRow = new wxBoxSizer(wxHORIZONTAL);
        pPathRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_CATPROPS_MASTER_PATH)), 0, wxALIGN_CENTER_VERTICAL);
        m_pMasterPath = new wxTextCtrl(this, kCatPropsMasterPathId);
        pPathRow->Add(m_pMasterPath, 1, wxLEFT | wxRIGHT, 8);
        m_pBrowse = new wxButton(this, kCatPropsBrowseId, Text(IDS_CATPROPS_BROWSE));
        pPathRow->Add(m_pBrowse);
        pMaster->Add(pPathRow, 0, wxEXPAND | wxBOTTOM, 6);
        m_pAutomaticUpdate = new wxCheckBox(this, kCatPropsAutomaticUpdateId, Text(IDS_CATPROPS_AUTOMATIC_UPDATE));
        pMaster->Add(m_pAutomaticUpdate);
        pSizer->Add(pMaster, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizer(pSizer);

        // The values are still filled in below for the hidden section, so Apply reads back what
        // the catalog holds instead of blanks.
        if (!properties.hasMaster) {
            for (wxWindow* pWindow : {static_cast<wxWindow*>(m_pMasterPath), static_cast<wxWindow*>(m_pBrowse),
                                      static_cast<wxWindow*>(m_pAutomaticUpdate)})
                pWindow->Enable(false);
            // The second argument makes the hiding recursive, so the path row nested in this sizer
            // goes with it. Fit comes after this, which is what makes the dialog shorter.
            pSizer->Hide(pMaster, true);
        }
        m_pDescription->Enable(properties.creatorLoggedOn);
        m_pNamespace->Enable(properties.creatorLoggedOn);
        Fill(properties);
        Fit();

        // The path goes in as the starting value and comes back changed only if the browse
        // succeeds; a cancelled browse leaves the field as it was.
        m_pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            std::string path = m_pMasterPath->GetValue().utf8_string();
            if (catdlg::BrowseMasterCatalog(path)) m_pMasterPath->SetValue(wxString::FromUTF8(path));
        });
        // The event isn't skipped, so the toolkit's own OK handling does not close the dialog
        // after a refusal. EndModal is valid only inside a modal loop; outside one just the return
        // code is set.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (!Apply()) return;
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        CentreOnParent();
    }

private:
    // Used for the first display and again after a failed save. ChangeValue sets the text without
    // sending a text event.
    void Fill(const catdlg::CatalogProperties& properties) {
        m_pDescription->ChangeValue(wxString::FromUTF8(properties.description));
        m_pNamespace->ChangeValue(wxString::FromUTF8(properties.nameSpace));
        m_pDistributed->SetValue(properties.distributed);
        m_pMasterPath->ChangeValue(wxString::FromUTF8(properties.masterPath));
        m_pAutomaticUpdate->SetValue(properties.automaticUpdate);
    }
    // OK: TRUE when the catalog is saved and the dialog may end.
    bool Apply() {
        // Starting from a fresh read keeps the members without a control, such as hasMaster and
        // creatorLoggedOn, at the catalog's values. Disabled fields still hold what Fill put there
        // and are written back unchanged.
        catdlg::CatalogProperties edited = catdlg::ReadCatalogProperties(m_catalog);
        edited.description = m_pDescription->GetValue().utf8_string();
        edited.nameSpace = m_pNamespace->GetValue().utf8_string();
        edited.distributed = m_pDistributed->GetValue();
        edited.masterPath = m_pMasterPath->GetValue().utf8_string();
        edited.automaticUpdate = m_pAutomaticUpdate->GetValue();
        switch (catdlg::ApplyCatalogProperties(m_catalog, edited, m_ui)) {
            case catdlg::CatalogPropertiesResult::Saved: return true;
            // After a failed save the controls show what the catalog now holds. StayOpen leaves
            // the user's typing in place so it can be corrected.
            case catdlg::CatalogPropertiesResult::SaveFailed: Fill(catdlg::ReadCatalogProperties(m_catalog)); break;
            case catdlg::CatalogPropertiesResult::StayOpen: break;
        }
        return false;
    }

    CatFile& m_catalog;
    catdlg::ICatalogPropertiesUi& m_ui;
    wxTextCtrl* m_pDescription = nullptr;
    wxTextCtrl* m_pNamespace = nullptr;
    wxCheckBox* m_pDistributed = nullptr;
    wxTextCtrl* m_pMasterPath = nullptr;
    wxButton* m_pBrowse = nullptr;
    wxCheckBox* m_pAutomaticUpdate = nullptr;
};

}  // namespace

bool RunCatalogProperties(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog,
                          std::function<void(const std::string&)> showCatalogText) {
    // Declared before the dialog, which keeps a reference to it: locals are destroyed in reverse
    // order, so the ui outlives the dialog.
    MessageBoxPropertiesUi ui(std::move(showCatalogText));
    CatalogPropertiesDialog dialog(pParent, catalog, ui);
    return runner.Run(dialog, "catalog-properties") == wxID_OK;
}
