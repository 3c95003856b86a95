/*
 * Turns clicks and typing into calls on a listing and a button model, and redraws the controls
 * from what those two then report. A change of folder, type or catalog filter goes to the model
 * first and then through ShowListing, which refills the list, clears the selection and ends with
 * UpdateButtons and the derived dialog's hook. OK, Enter in the name box, a double click on a file
 * and the template button all end in OnOk, where m_chosen is set. Both models are held by
 * reference and must outlive the dialog.
 */
#include "OpenReportDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogSupport.h"
#include "OpenReportPreview.h"
#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

OpenReportDialog::OpenReportDialog(wxWindow* pParent, const std::string& title, OpenReportListing& listing,
                                   OpenReportButtons& buttons)
    : wxDialog(pParent, wxID_ANY, DialogUtf8(title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_listing(listing),
      m_buttons(buttons) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pTop = new wxBoxSizer(wxHORIZONTAL);
    m_pFolder = new wxTextCtrl(this, ID_OPEN_REPORT_FOLDER, wxString(), wxDefaultPosition, wxSize(360, -1), wxTE_READONLY);
    pTop->Add(new wxStaticText(this, wxID_ANY, DialogText(IDS_OPEN_DIALOG_LOOK_IN)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pTop->Add(m_pFolder, 1, wxEXPAND | wxRIGHT, 6);
    pTop->Add(new wxButton(this, ID_OPEN_REPORT_UP, DialogText(IDS_OPEN_DIALOG_UP)));
    pSizer->Add(pTop, 0, wxEXPAND | wxALL, 8);

    // The list and the preview in one panel (its picture is what tests
    // compare: the folder's path above differs from run to run).
    auto* pBody = new wxPanel(this, ID_OPEN_REPORT_BODY);
    auto* pBodySizer = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListBox(pBody, ID_OPEN_REPORT_LIST, wxDefaultPosition, wxSize(260, 220), 0, nullptr, wxLB_SINGLE);
    m_pPreview = new OpenReportPreviewPanel(pBody);
    pBodySizer->Add(m_pList, 1, wxEXPAND | wxRIGHT, 8);
    pBodySizer->Add(m_pPreview, 0, wxEXPAND);
    pBody->SetSizer(pBodySizer);
    pSizer->Add(pBody, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* pGrid = new wxFlexGridSizer(2, 6, 8);
    pGrid->AddGrowableCol(1);
    m_pName = new wxTextCtrl(this, ID_OPEN_REPORT_NAME, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    pGrid->Add(new wxStaticText(this, wxID_ANY, DialogText(IDS_OPEN_DIALOG_FILE_NAME)), 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(m_pName, 1, wxEXPAND);
    m_pTypes = new wxChoice(this, ID_OPEN_REPORT_TYPES);
    // The types are appended in the order of Types(), so the row chosen later can be passed to
    // SetType as the type's index.
    for (const FileDialogType& type : m_listing.Types()) m_pTypes->Append(DialogUtf8(type.description));
    m_pTypes->SetSelection(m_listing.TypeIndex());
    pGrid->Add(new wxStaticText(this, wxID_ANY, DialogText(IDS_OPEN_DIALOG_TYPES)), 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(m_pTypes, 1, wxEXPAND);
    pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
    m_pOptions = new wxBoxSizer(wxVERTICAL);
    m_pCatalogFilter = new wxCheckBox(this, ID_OPEN_REPORT_CATALOG_FILTER, DialogText(IDS_OPEN_DIALOG_CATALOG_FILTER));
    m_pOptions->Add(m_pCatalogFilter, 0);
    m_pAlternateOpen = new wxCheckBox(this, ID_OPEN_REPORT_ALTERNATE_OPEN, DialogText(IDS_OPEN_DIALOG_ALTERNATE_OPEN));
    m_pOptions->Add(m_pAlternateOpen, 0, wxTOP, 8);
    pSizer->Add(m_pOptions, 0, wxLEFT | wxRIGHT, 8);
    auto* pFolders = new wxBoxSizer(wxHORIZONTAL);
    pFolders->Add(new wxButton(this, ID_OPEN_REPORT_TEMPLATES_FOLDER, DialogText(IDS_OPEN_DIALOG_TEMPLATES_FOLDER)), 0,
                  wxRIGHT, 6);
    m_pBaseFolder = new wxButton(this, ID_OPEN_REPORT_BASE_FOLDER, DialogText(IDS_OPEN_DIALOG_BASE_FOLDER));
    pFolders->Add(m_pBaseFolder, 0, wxRIGHT, 6);
    m_pAddShortcut = new wxButton(this, ID_OPEN_REPORT_ADD_SHORTCUT, DialogText(IDS_OPEN_DIALOG_ADD_SHORTCUT));
    pFolders->Add(m_pAddShortcut);
    pSizer->Add(pFolders, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pEnd = new wxBoxSizer(wxHORIZONTAL);
    m_pTemplateButton = new wxButton(this, ID_OPEN_REPORT_TEMPLATE_BUTTON, DialogText(IDS_OPEN_DIALOG_USE_TEMPLATE));
    // Shown or hidden before the sizer is fitted, so that a hidden button takes no room. Later
    // updates change only whether it is enabled.
    m_pTemplateButton->Show(m_buttons.IsTemplateButtonShown());
    pEnd->Add(m_pTemplateButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pEnd->Add(CreateButtonSizer(wxOK | wxCANCEL), 0);
    pSizer->Add(pEnd, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(pSizer);
    CentreOnParent();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_listing.GoUp()) ShowListing();
    }, ID_OPEN_REPORT_UP);
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnActivate(); });
    m_pTypes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The hook runs while the listing still has the old type; SetType and the refresh follow.
        OnTypeChosen(m_pTypes->GetSelection());
        m_listing.SetType(m_pTypes->GetSelection());
        ShowListing();
    });
    m_pCatalogFilter->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        m_listing.SetCatalogFilter(event.IsChecked());
        ShowListing();
    });
    m_pAlternateOpen->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        m_buttons.SetAlternateOpenChosen(event.IsChecked());
        UpdateButtons();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTemplatesFolder(); }, ID_OPEN_REPORT_TEMPLATES_FOLDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The name box is emptied whether or not the move to the base folder succeeds; ChangeValue
        // raises no text event.
        m_pName->ChangeValue(wxString());
        if (m_buttons.GoToBaseFolder()) ShowListing();
    }, ID_OPEN_REPORT_BASE_FOLDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_buttons.AddShortcut();
        UpdateButtons();
        // UpdateButtons can disable the button that was just pressed, and a disabled control
        // cannot keep the keyboard focus, so the focus is moved on.
        m_pBaseFolder->SetFocus();
    }, ID_OPEN_REPORT_ADD_SHORTCUT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Set before OnOk, so that the flag already holds when OnOk ends the dialog.
        m_bClosedByTemplate = true;
        OnOk();
        // No file was chosen (the dialog stays): the next OK is a plain one.
        if (m_chosen.empty()) m_bClosedByTemplate = false;
    }, ID_OPEN_REPORT_TEMPLATE_BUTTON);
    m_pName->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOk(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // What the user types goes into the file name from the start, as in
    // any open dialog (the folder line above it only shows the folder).
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        // Skipping lets the toolkit's own initialisation of the dialog run as well.
        event.Skip();
        m_pName->SetFocus();
    });
    // During this constructor a virtual call reaches only this class's version, so a derived
    // dialog gets no OnListingShown for this first listing.
    ShowListing();
}

std::vector<std::string> OpenReportDialog::ShownEntries() const {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < m_pList->GetCount(); ++i) lines.push_back(m_pList->GetString(i).utf8_string());
    return lines;
}

// Redraws all that depends on the listing. Rows are appended in the order of Entries(), and
// OnSelect and OnActivate use a row's number as an index into it, so the list must not be sorted
// or filtered here. The "/" after a folder is for display only; the entry's name stays without it.
// Setting the boxes from code raises no events, so the handlers do not call back into this method.
// OnListingShown comes last, so what a derived dialog sets there is not overwritten by this
// refresh.
void OpenReportDialog::ShowListing() {
    m_pFolder->ChangeValue(DialogUtf8(m_listing.Folder()));
    m_pList->Clear();
    for (const OpenReportEntry& entry : m_listing.Entries())
        m_pList->Append(DialogUtf8(entry.bFolder ? entry.name + "/" : entry.name));
    m_pCatalogFilter->Enable(m_listing.IsCatalogFilterOffered() && !m_bOwnOptionsHidden);
    m_pCatalogFilter->SetValue(m_listing.IsCatalogFilterOn());
    m_pPreview->ShowSelection(std::string());
    m_buttons.Select(std::string());
    UpdateButtons();
    OnListingShown();
}

// The control joins the options' sizer, and the dialog's smallest size is worked out again so that
// the new row fits.
void OpenReportDialog::AddOption(wxWindow* pControl) {
    m_pOptions->Add(pControl, 0, wxTOP, 8);
    GetSizer()->SetSizeHints(this);
}

void OpenReportDialog::HideOwnOptions() {
    // The flag is needed besides Disable, because ShowListing and UpdateButtons set the enabled
    // state of these boxes anew at each refresh and would otherwise turn them on again.
    m_bOwnOptionsHidden = true;
    for (wxCheckBox* pBox : {m_pCatalogFilter, m_pAlternateOpen}) {
        pBox->Disable();
        pBox->Hide();
    }
    GetSizer()->SetSizeHints(this);
}

// Copies the button model's state to the controls, so it has to follow each call that changes the
// model. The alternate open box is also read back from the model, which may differ from what the
// user last ticked.
void OpenReportDialog::UpdateButtons() {
    m_pBaseFolder->Enable(m_buttons.IsBaseFolderButtonEnabled());
    m_pAddShortcut->Enable(m_buttons.IsShortcutButtonEnabled());
    m_pTemplateButton->Enable(m_buttons.IsTemplateButtonEnabled());
    m_pAlternateOpen->Enable(m_buttons.IsAlternateOpenOffered() && !m_bOwnOptionsHidden);
    m_pAlternateOpen->SetValue(m_buttons.AlternateOpenBox());
}

// Goes to the templates folder under the preferred directory. When that fails, a message names the
// folder's path, and the list and the typed name stay as they were; only the preview has been
// cleared.
void OpenReportDialog::OnTemplatesFolder() {
    m_pPreview->ShowSelection(std::string());
    const std::string directory = PrefGetTemplateDirectory().GetString();
    if (!m_buttons.GoToTemplatesFolder(directory)) {
        const std::string message = std::string(ZelGetString(IDS_TEMPLATE_FOLDER_NOT_CREATED)) +
                                    m_listing.PathOf(OpenReportButtons::TemplatesFolder(directory));
        ZelMessageBoxText(message.c_str(), MB_ICONSTOP);
        return;
    }
    m_pName->ChangeValue(wxString());
    ShowListing();
}

// Passes the selected row on to the button model, and for a file also to the name box, the preview
// and the derived dialog. A folder clears the preview but leaves the name box alone, so a name
// typed earlier survives a click on a folder. The buttons are updated last, when the model knows
// the new entry and OnFileSelected has run.
void OpenReportDialog::OnSelect() {
    const int nIndex = m_pList->GetSelection();
    if (nIndex == wxNOT_FOUND || nIndex >= static_cast<int>(m_listing.Entries().size())) return;
    const OpenReportEntry& entry = m_listing.Entries()[static_cast<std::size_t>(nIndex)];
    m_buttons.Select(entry.name);
    if (entry.bFolder) {
        m_pPreview->ShowSelection(std::string());
    } else {
        m_pName->ChangeValue(DialogUtf8(entry.name));
        m_pPreview->ShowSelection(m_listing.PathOf(entry.name));
        OnFileSelected(m_listing.PathOf(entry.name));
    }
    UpdateButtons();
}

// Opens a folder or accepts a file at a double click. For a file OnOk reads the name box, so this
// relies on the selection event of the first click having put the name there.
void OpenReportDialog::OnActivate() {
    const int nIndex = m_pList->GetSelection();
    if (nIndex == wxNOT_FOUND || nIndex >= static_cast<int>(m_listing.Entries().size())) return;
    // A copy, not a reference: moving to the folder can replace the entries while its name is
    // still in use.
    const OpenReportEntry entry = m_listing.Entries()[static_cast<std::size_t>(nIndex)];
    if (!entry.bFolder) {
        OnOk();
        return;
    }
    m_pName->ChangeValue(wxString());
    if (m_listing.GoToFolder(entry.name)) ShowListing();
}

// Takes the name box's text as a folder first and as a file second. With "sales" typed and a
// folder of that name present, the dialog goes there and empties the box; otherwise Choose looks
// for a file, and an empty result brings the message and leaves the typed text to be corrected. An
// empty box does nothing.
void OpenReportDialog::OnOk() {
    const std::string typed = m_pName->GetValue().utf8_string();
    if (typed.empty()) return;
    if (m_listing.GoToFolder(typed)) {
        // A folder's name: the dialog goes there.
        m_pName->ChangeValue(wxString());
        ShowListing();
        return;
    }
    const std::string chosen = m_listing.Choose(typed);
    if (chosen.empty()) {
        ZelMessageBoxById(IDS_REPORT_FILE_NOT_FOUND, MB_ICONSTOP, m_listing.PathOf(typed).c_str());
        return;
    }
    // A refusal returns before m_chosen is set, so ChosenPath stays empty; the template button's
    // handler depends on this to take its flag back.
    if (!AcceptsChosen(chosen)) return;
    m_chosen = chosen;
    EndDialogWith(*this, wxID_OK);
}
