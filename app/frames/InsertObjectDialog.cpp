/*
 * Lets the user name a file by typing or browsing and hands back its path with the link setting.
 * The text field holds the only copy of the path: GetChoice reads it afresh for the OK button's
 * state, the OK handler, the browse dialog's starting point and the final result. Every change of
 * the field goes through UpdateOk.
 */
#include "app/frames/InsertObjectDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/DialogEnd.h"

#include <filesystem>

namespace {

constexpr UINT kInsertObjectTemplateId = 916;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

D_InsertObject::D_InsertObject(wxWindow* pParent, IWxModalRunner& runner)
    : CZelDialog(pParent, kInsertObjectTemplateId, Text(IDS_INSERT_OBJECT_TITLE)), m_runner(runner) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_INSERT_OBJECT_FILE)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pFile = new wxTextCtrl(this, IDC_INSERT_OBJECT_FILE, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    pRow->Add(m_pFile, 1, wxEXPAND | wxRIGHT, 6);
    auto* pBrowse = new wxButton(this, IDC_INSERT_OBJECT_BROWSE, Text(IDS_INSERT_OBJECT_BROWSE));
    pRow->Add(pBrowse);
    pSizer->Add(pRow, 0, wxALL | wxEXPAND, 8);
    m_pLink = new wxCheckBox(this, IDC_INSERT_OBJECT_LINK, Text(IDS_INSERT_OBJECT_LINK));
    pSizer->Add(m_pLink, 0, wxLEFT | wxRIGHT, 8);
    auto* pHint = new wxStaticText(this, wxID_ANY, Text(IDS_INSERT_OBJECT_HINT));
    pHint->Wrap(420);
    pSizer->Add(pHint, 0, wxALL, 8);
    pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(pSizer);

    m_pFile->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
    // The path is tested again here, so an OK event that arrives with an empty path leaves the
    // dialog open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!GetChoice().path.empty()) querydlg::EndDialogWith(*this, wxID_OK);
    }, wxID_OK);
    UpdateOk();
    m_pFile->SetFocus();
}

InsertObjectChoice D_InsertObject::GetChoice() const {
    InsertObjectChoice choice;
    // GetValue returns a copy, so trimming both ends leaves the field as typed. A field of blanks
    // only counts as empty and keeps OK disabled.
    choice.path = std::string(m_pFile->GetValue().Trim().Trim(false).utf8_str().data());
    choice.bLink = m_pLink->GetValue();
    return choice;
}

void D_InsertObject::UpdateOk() {
    if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(!GetChoice().path.empty());
}

void D_InsertObject::Browse() {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_INSERT_OBJECT_BROWSE_TITLE);
    // The browse dialog starts from the current entry: "/data/a.pdf" gives folder "/data" and file
    // name "a.pdf".
    const std::filesystem::path current(GetChoice().path);
    request.folder = current.parent_path().string();
    request.fileName = current.filename().string();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(this, request, m_runner, "insert-object-browse", answer)) return;
    // SetValue raises wxEVT_TEXT, which runs UpdateOk; ChangeValue would leave OK in its old
    // state.
    m_pFile->SetValue(wxString::FromUTF8(answer.path));
    m_pFile->SetFocus();
}

// On cancel rChoice keeps the caller's values.
bool ChooseInsertObjectFile(wxWindow* pParent, IWxModalRunner& runner, InsertObjectChoice& rChoice) {
    D_InsertObject dialog(pParent, runner);
    if (runner.Run(dialog, "insert-object") != wxID_OK) return false;
    rChoice = dialog.GetChoice();
    return !rChoice.path.empty();
}
