// The open-report dialog of the program's own (the toolkit's file dialog
// cannot leave files out of its listing): the folder shown with a button to
// its parent, the folder's entries as app/OpenReportListing.h lists them
// (a folder opens at a double click, a file is chosen at one), the file
// name box, the file types, the box that lists only the reports of the open
// catalog, the preview with the header's details of the selected file
// (OpenReportPreview.h), and OK and Cancel. OK with a folder's name goes
// there; with a name that finds no file it tells so and stays open.
//
// Run by the name "open-report" through the program's modal runner.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "app/OpenReportListing.h"

class IWxModalRunner;
class OpenReportPreviewPanel;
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

class OpenReportDialog : public wxDialog {
public:
    OpenReportDialog(wxWindow* pParent, const std::string& title, OpenReportListing& listing);

    OpenReportListing& Listing() { return m_listing; }
    OpenReportPreviewPanel& Preview() { return *m_pPreview; }
    // The file OK chose (a shortcut as it was chosen).
    const std::string& ChosenPath() const { return m_chosen; }
    // The list's lines as shown (a folder ends with "/").
    std::vector<std::string> ShownEntries() const;

private:
    void ShowListing();
    void OnSelect();
    void OnActivate();
    void OnOk();

    OpenReportListing& m_listing;
    wxTextCtrl* m_pFolder = nullptr;
    wxListBox* m_pList = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxChoice* m_pTypes = nullptr;
    wxCheckBox* m_pCatalogFilter = nullptr;
    OpenReportPreviewPanel* m_pPreview = nullptr;
    std::string m_chosen;
};
