// The open-report dialog of the program's own (the toolkit's file dialog
// cannot leave files out of its listing): the folder shown with a button to
// its parent, the folder's entries as app/OpenReportListing.h lists them
// (a folder opens at a double click, a file is chosen at one), the file
// name box, the file types, the box that lists only the reports of the open
// catalog, the preview with the header's details of the selected file
// (OpenReportPreview.h), the buttons of app/OpenReportButtons.h (templates
// folder, base folder, add shortcut, the box of the alternate open and the
// template button a template page shows), and OK and Cancel. OK with a
// folder's name goes there; with a name that finds no file it tells so and
// stays open.
//
// Run by the name "open-report" through the program's modal runner.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "app/OpenReportButtons.h"
#include "app/OpenReportListing.h"

class IWxModalRunner;
class OpenReportPreviewPanel;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

constexpr int ID_OPEN_REPORT_FOLDER = 11190;
constexpr int ID_OPEN_REPORT_UP = 11191;
constexpr int ID_OPEN_REPORT_BODY = 11192;
constexpr int ID_OPEN_REPORT_LIST = 1121;
constexpr int ID_OPEN_REPORT_TYPES = 1136;
constexpr int ID_OPEN_REPORT_NAME = 1152;
constexpr int ID_OPEN_REPORT_CATALOG_FILTER = 11181;
constexpr int ID_OPEN_REPORT_TEMPLATES_FOLDER = 11170;
constexpr int ID_OPEN_REPORT_ALTERNATE_OPEN = 11179;
constexpr int ID_OPEN_REPORT_TEMPLATE_BUTTON = 11158;
constexpr int ID_OPEN_REPORT_ADD_SHORTCUT = 11201;
constexpr int ID_OPEN_REPORT_BASE_FOLDER = 11202;

class OpenReportDialog : public wxDialog {
public:
    OpenReportDialog(wxWindow* pParent, const std::string& title, OpenReportListing& listing,
                     OpenReportButtons& buttons);

    OpenReportListing& Listing() { return m_listing; }
    OpenReportButtons& Buttons() { return m_buttons; }
    OpenReportPreviewPanel& Preview() { return *m_pPreview; }
    // The file OK chose (a shortcut as it was chosen).
    const std::string& ChosenPath() const { return m_chosen; }
    // The template button closed the dialog.
    bool ClosedByTemplateButton() const { return m_bClosedByTemplate; }
    // The companion program is to open the chosen file.
    bool IsAlternateOpenChosen() const { return m_buttons.IsAlternateOpenChosen(m_chosen); }
    // The list's lines as shown (a folder ends with "/").
    std::vector<std::string> ShownEntries() const;

protected:
    // The listing shown again (after the folder, the type or a filter
    // changed).
    void ShowListing();
    // What a dialog made on this one adds to it: its own boxes in the row
    // of the catalog filter's box, and a word at each step. The catalog
    // filter's and the alternate open's boxes hidden and disabled.
    void AddOption(wxWindow* pControl);
    void HideOwnOptions();
    wxTextCtrl& NameBox() { return *m_pName; }
    // After the listing was shown; after a type was chosen (before the
    // listing is read again); after a file of the list was selected.
    virtual void OnListingShown() {}
    virtual void OnTypeChosen(int nType) { (void)nType; }
    virtual void OnFileSelected(const std::string& path) { (void)path; }
    // The file OK chose, before the dialog ends: false keeps it open.
    virtual bool AcceptsChosen(const std::string& path) {
        (void)path;
        return true;
    }

private:
    void OnSelect();
    void OnActivate();
    void OnOk();
    void OnTemplatesFolder();
    void UpdateButtons();

    OpenReportListing& m_listing;
    OpenReportButtons& m_buttons;
    wxTextCtrl* m_pFolder = nullptr;
    wxListBox* m_pList = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxChoice* m_pTypes = nullptr;
    wxCheckBox* m_pCatalogFilter = nullptr;
    OpenReportPreviewPanel* m_pPreview = nullptr;
    wxButton* m_pBaseFolder = nullptr;
    wxButton* m_pAddShortcut = nullptr;
    wxButton* m_pTemplateButton = nullptr;
    wxCheckBox* m_pAlternateOpen = nullptr;
    wxBoxSizer* m_pOptions = nullptr;
    bool m_bOwnOptionsHidden = false;
    std::string m_chosen;
    bool m_bClosedByTemplate = false;
};
