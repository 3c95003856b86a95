/*
 * Lets the user browse for a drill report, with two extra check boxes that narrow the listing. The
 * dialog passes each tick, folder change, type and selection to the DrillBrowseModel, which
 * decides what is kept, which boxes are enabled and whether a chosen file is accepted. A tick
 * changes the model first and then has ReadAgain read the folder under the new filters.
 * RunDrillBrowseDialog prepares the model and builds the listing and buttons that the dialog
 * refers to.
 */
#include "DrillBrowseDialog.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "DialogSupport.h"
#include "FileLocationPreferences.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/OpenReportButtons.h"
#include "app/ZelApp.h"
#include "catalog/catfile/CatFile.h"
#include "prompts/drill/DrillBrowseModel.h"

DrillBrowseDialog::DrillBrowseDialog(wxWindow* pParent, DrillBrowseModel& model, OpenReportListing& listing,
                                     OpenReportButtons& buttons)
    : OpenReportDialog(pParent, ZelGetString(IDS_DRILL_BROWSE_TITLE), listing, buttons), m_model(model) {
    HideOwnOptions();
    m_pCatalogOnly = new wxCheckBox(this, ID_DRILL_BROWSE_CATALOG_ONLY, DialogText(IDS_DRILL_BROWSE_CATALOG_ONLY));
    m_pMatchingOnly = new wxCheckBox(this, ID_DRILL_BROWSE_MATCHING_ONLY, DialogText(IDS_DRILL_BROWSE_MATCHING_ONLY));
    AddOption(m_pCatalogOnly);
    AddOption(m_pMatchingOnly);
    m_pCatalogOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        m_model.SetCatalogOnly(event.IsChecked() ? TRUE : FALSE);
        ReadAgain();
    });
    m_pMatchingOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        m_model.SetMatchingColumnsOnly(event.IsChecked() ? TRUE : FALSE);
        ReadAgain();
    });
    // A report without the columns leaves the listing while the box says
    // so.
    Listing().SetEntryFilter(
        [this](const std::string& folder, const std::string& name) {
            // The model is asked anew for each entry, so a changed box takes effect at the next
            // reading. The filter holds the dialog's pointer, so the listing must not be read once
            // the dialog is gone.
            return m_model.KeepsEntry(folder.c_str(), name.c_str()) != FALSE;
        });
    // This comes last because it needs both boxes and the entry filter in place.
    ReadAgain();
}

// SetValue sends no check box event, so showing the model's state does not start another reading.
void DrillBrowseDialog::ShowBoxes() {
    m_pCatalogOnly->SetValue(m_model.IsCatalogOnly() != FALSE);
    m_pMatchingOnly->SetValue(m_model.IsMatchingColumnsOnly() != FALSE);
    m_pCatalogOnly->Enable(m_model.IsCatalogBoxEnabled() != FALSE);
    m_pMatchingOnly->Enable(m_model.IsMatchingBoxEnabled() != FALSE);
}

void DrillBrowseDialog::ReadAgain() {
    // The name typed goes; the folder is read with the filters as they are.
    NameBox().ChangeValue(wxString());
    Listing().SetCatalogFilter(m_model.IsCatalogOnly() != FALSE);
    Listing().Refresh();
    ShowListing();
}

// ShowBoxes uses the box pointers, so a listing shown before the boxes exist is passed over.
// Otherwise the model hears of the folder first, since that may change what the boxes show.
void DrillBrowseDialog::OnListingShown() {
    // Another folder (or the same read again): nothing is selected.
    if (m_pCatalogOnly == nullptr) return;
    m_model.OnFolderChange();
    ShowBoxes();
}

void DrillBrowseDialog::OnTypeChosen(int nType) {
    const std::vector<FileDialogType>& types = Listing().Types();
    // The index counts from 0 in the listing's types; one outside the list leaves the model's type
    // as it was.
    if (nType < 0 || nType >= static_cast<int>(types.size())) return;
    m_model.SetFileType(types[static_cast<size_t>(nType)].description.c_str());
}

void DrillBrowseDialog::OnFileSelected(const std::string& path) { m_model.OnSelectionChange(path.c_str()); }

bool DrillBrowseDialog::AcceptsChosen(const std::string& path) { return m_model.Accept(path.c_str()) != FALSE; }

void RunDrillBrowseDialog(wxWindow* pParent, IWxModalRunner& runner, DrillBrowseModel& model) {
    // Initialize comes before the model's filter, folder and type index are read below.
    model.Initialize();
    CatalogStampCheck accepts;
    if (CZelApp* pApp = GetZelApplication(); pApp != nullptr && pApp->Session().IsCatalogOpen()) {
        accepts = [pApp](DWORD dwStamp) {
            // The session is asked again at each check, as the catalog may have been closed since
            // the dialog opened. Without an open catalog at the start, the check stays empty.
            return pApp->Session().IsCatalogOpen() &&
                   pApp->Session().Catalog().IsCompatibleStamp(CTime(static_cast<time_t>(dwStamp))) != FALSE;
        };
    }
    OpenReportListing listing(model.GetFilter().GetString(), model.GetInitialFolder().GetString(), std::move(accepts),
                              model.IsCatalogOnly() != FALSE);
    // The model counts filters from 1 and the listing from 0, so filter 1 becomes type 0.
    listing.SetType(model.GetFilterIndex() - 1);
    OpenReportButtons buttons(listing, PrefGetBaseDirectory().GetString(), {});
    DrillBrowseDialog dialog(pParent, model, listing, buttons);
    // The return code is not used: a chosen path reaches the model through AcceptsChosen.
    runner.Run(dialog, "drill-browse");
}
