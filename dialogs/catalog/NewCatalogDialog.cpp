/*
 * Collects the settings for a new catalog and has the model make it in the caller's CatFile. OK
 * stays disabled until there is a file name and a selected database. Pressing it builds a request
 * from the controls and runs the creation while the dialog is still open, so after a failure the
 * user can correct the entries and try again. RunNewCatalog turns the runner's result and the
 * dialog's joins flag into its answer.
 */
#include "NewCatalogDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DefnEntryManager.h"
#include "CatalogTablesDialog.h"
#include "TablesWarningDialogs.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "dialogs/catalog/model/NewCatalogModel.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

class NewCatalogDialog : public wxDialog {
public:
    // A non-empty presetPath fixes the file: its edit and Browse are disabled, and Ok skips the
    // path check. An empty one leaves the choice to the user.
    NewCatalogDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, const CString& presetPath,
                     const CString& defaultFolder)
        : wxDialog(pParent, wxID_ANY, Text(IDS_NEWCAT_TITLE)), m_runner(runner), m_catalog(catalog),
          m_bFileGiven(!presetPath.IsEmpty()), m_defaultFolder(defaultFolder) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(3, wxSize(8, 6));
        pGrid->AddGrowableCol(1);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_NEWCAT_FILE_LABEL)), 0, wxALIGN_CENTER_VERTICAL);
        m_pFile = new wxTextCtrl(this, kNewCatFileId, wxString::FromUTF8(presetPath.GetString()), wxDefaultPosition,
                                 wxSize(300, -1));
        pGrid->Add(m_pFile, 1, wxEXPAND);
        m_pBrowse = new wxButton(this, kNewCatBrowseId, Text(IDS_NEWCAT_BROWSE));
        pGrid->Add(m_pBrowse);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_NEWCAT_DESCRIPTION_LABEL)), 0, wxALIGN_CENTER_VERTICAL);
        m_pDescription = new wxTextCtrl(this, kNewCatDescriptionId);
        pGrid->Add(m_pDescription, 1, wxEXPAND);
        // The grid has three columns, and only the file row has a button in the third. The other
        // rows need this filler, or the next label would move up into the empty cell.
        pGrid->AddSpacer(1);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_NEWCAT_DATABASE_LABEL)), 0, wxALIGN_CENTER_VERTICAL);
        m_pDatabase = new wxChoice(this, kNewCatDatabaseId);
        for (const CDefnEntry& entry : CDefnEntryManager::Get().GetEntryList())
            m_pDatabase->Append(wxString::FromUTF8(entry.GetLogicalString()));
        // With no database definitions nothing is selected, so UpdateOk keeps OK disabled.
        if (m_pDatabase->GetCount() > 0) m_pDatabase->SetSelection(0);
        pGrid->Add(m_pDatabase, 1, wxEXPAND);
        pGrid->AddSpacer(1);
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_NEWCAT_KIND_LABEL)), 0, wxALIGN_CENTER_VERTICAL);
        m_pKind = new wxChoice(this, kNewCatKindId);
        // The ids must run in order without gaps, since the position in this list is what Ok sends
        // as nKindIndex: the first text gives 0, the third gives 2.
        for (UINT id = IDS_CATALOG_KIND_1; id <= IDS_CATALOG_KIND_4; ++id) m_pKind->Append(Text(id));
        m_pKind->SetSelection(0);
        pGrid->Add(m_pKind, 1, wxEXPAND);
        pGrid->AddSpacer(1);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        // wxRB_GROUP starts the group and the next button joins it, so choosing one clears the
        // other.
        m_pSelect = new wxRadioButton(this, kNewCatSelectTablesId, Text(IDS_NEWCAT_SELECT_TABLES), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
        m_pAll = new wxRadioButton(this, kNewCatAllTablesId, Text(IDS_NEWCAT_ALL_TABLES));
        m_pSelect->SetValue(true);
        pSizer->Add(m_pSelect, 0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(m_pAll, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        if (m_bFileGiven) {
            m_pFile->Enable(false);
            m_pBrowse->Enable(false);
        }

        m_pFile->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
        m_pDatabase->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateOk(); });
        m_pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
        // The event is not skipped, so wxDialog's own OK handling does not run, and a false from
        // Ok leaves the dialog open.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (!Ok()) return;
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        // Sets the first state of OK by hand, as filling the controls above happened before the
        // handlers were bound.
        UpdateOk();
        CentreOnParent();
    }

private:
    // Needs the button sizer to exist already, because the result of FindWindow is used without a
    // test.
    void UpdateOk() {
        FindWindow(wxID_OK)->Enable(!m_pFile->GetValue().IsEmpty() && m_pDatabase->GetSelection() != wxNOT_FOUND);
    }
    void Browse() {
        ZelFileDialogRequest request;
        request.bOpen = false;
        request.title = ZelGetString(IDS_NEWCAT_TITLE);
        request.filter = ZelGetString(IDS_FILTER_CATALOGS);
        request.folder = m_defaultFolder.GetString();
        request.bOverwritePrompt = false;  // OK asks before a file is replaced
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(this, request, m_runner, "new-catalog-file", answer)) return;
        // SetValue sends a text event, unlike ChangeValue, so the chosen path also runs UpdateOk.
        m_pFile->SetValue(wxString::FromUTF8(answer.path));
    }
    bool Ok() {
        catdlg::NewCatalogRequest request;
        // The limit counts UTF-8 bytes: a path of 300 ASCII letters keeps its first 259, and a
        // shorter one is unchanged.
        request.path = m_pFile->GetValue().utf8_string().substr(0, 259).c_str();
        if (!m_bFileGiven && !catdlg::CheckNewCatalogPath(request.path, m_defaultFolder)) {
            // After a refused path OK stays disabled until the file name or the database selection
            // changes, as those events call UpdateOk.
            FindWindow(wxID_OK)->Enable(false);
            return false;
        }
        request.description = m_pDescription->GetValue().utf8_string().c_str();
        request.databaseName = m_pDatabase->GetStringSelection().utf8_string().c_str();
        // GetSelection is -1 when nothing is selected; the first kind, index 0, is then taken.
        request.nKindIndex = m_pKind->GetSelection() < 0 ? 0 : m_pKind->GetSelection();
        request.bSelectTables = m_pSelect->GetValue();
        // This dialog is the parent of whatever the creation has to ask, which is why it must
        // still be open here.
        WxTablesEditUi ui(this, m_runner);
        return catdlg::CreateNewCatalog(m_catalog, request, ui, &m_bNeedsJoins) != FALSE;
    }

public:
    // Filled by CreateNewCatalog and public so that RunNewCatalog can read it after the run.
    BOOL m_bNeedsJoins = FALSE;

private:
    IWxModalRunner& m_runner;
    CatFile& m_catalog;
    const bool m_bFileGiven;
    const CString m_defaultFolder;
    wxTextCtrl* m_pFile = nullptr;
    wxButton* m_pBrowse = nullptr;
    wxTextCtrl* m_pDescription = nullptr;
    wxChoice* m_pDatabase = nullptr;
    wxChoice* m_pKind = nullptr;
    wxRadioButton* m_pSelect = nullptr;
    wxRadioButton* m_pAll = nullptr;
};

}  // namespace

bool RunNewCatalog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, const CString& presetPath,
                   const CString& defaultFolder, BOOL* pbNeedsJoins) {
    NewCatalogDialog dialog(pParent, runner, catalog, presetPath, defaultFolder);
    const bool bMade = runner.Run(dialog, "new-catalog") == wxID_OK;
    // Combined with bMade, so a dialog that did not end with OK reports FALSE whatever an earlier
    // attempt left in the flag.
    if (pbNeedsJoins != nullptr) *pbNeedsJoins = bMade && dialog.m_bNeedsJoins;
    return bMade;
}
