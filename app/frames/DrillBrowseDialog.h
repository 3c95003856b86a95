// The drill-through browse dialog: the open-report dialog in which a target
// editor picks its target (a report, or a query-definition file), with two
// boxes of its own in place of the catalog filter's and the alternate
// open's: reports of the open catalog only (the catalog filter), and
// reports that take the target's drill columns only (a report whose column
// list lacks one of them is left out of the listing). What the boxes do,
// which files OK takes and what outlives the dialog is the browse model's
// (prompts/drill/DrillBrowseModel.h).
//
// Run by the name "drill-browse" through the program's modal runner.
#pragma once

#include "OpenReportDialog.h"

class DrillBrowseModel;
class IWxModalRunner;
class wxCheckBox;

constexpr int ID_DRILL_BROWSE_CATALOG_ONLY = 11446;
constexpr int ID_DRILL_BROWSE_MATCHING_ONLY = 11445;

class DrillBrowseDialog : public OpenReportDialog {
public:
    DrillBrowseDialog(wxWindow* pParent, DrillBrowseModel& model, OpenReportListing& listing,
                      OpenReportButtons& buttons);

    wxCheckBox& CatalogOnlyBox() const { return *m_pCatalogOnly; }
    wxCheckBox& MatchingOnlyBox() const { return *m_pMatchingOnly; }

private:
    void OnListingShown() override;
    void OnTypeChosen(int nType) override;
    void OnFileSelected(const std::string& path) override;
    bool AcceptsChosen(const std::string& path) override;
    // The boxes as the model has them; the folder read again.
    void ShowBoxes();
    void ReadAgain();

    DrillBrowseModel& m_model;
    wxCheckBox* m_pCatalogOnly = nullptr;
    wxCheckBox* m_pMatchingOnly = nullptr;
};

// The dialog over the model, started in its folder at its file type with
// the catalog filter as its boxes say (a catalog open or not); the chosen
// target goes to the model's list.
void RunDrillBrowseDialog(wxWindow* pParent, IWxModalRunner& runner, DrillBrowseModel& model);
