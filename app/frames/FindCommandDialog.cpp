#include "FindCommandDialog.h"

#include "ReportPageView.h"

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "view/commands/FindCommands.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

class MessageFindHost : public IFindCommandHost {
public:
    void ShowNotFound(const CString& findText) override {
        ZelMessageBoxById(IDS_FIND_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION, findText.GetString());
    }
    // The dialog is modal and gone by now: nothing to remember.
    void RememberFailure() override {}
};

}  // namespace

bool FindAgain(const ViewCommandTarget& target, ViewFindSettings& settings) {
    MessageFindHost host;
    return FindNext(target, settings, host);
}

bool FindAgainFromKey(ReportPageView& view) {
    std::optional<ViewCommandTarget> target = view.CommandTarget();
    ViewFindSettings& settings = view.FindSettings();
    if (!target || !settings.bRepeatAllowed || !CanFind(*target, settings)) return false;
    const bool bFound = FindAgain(*target, settings);
    view.Refresh();
    return bFound;
}

bool RunFindCommandDialog(wxWindow* pParent, IWxModalRunner& runner, const ViewCommandTarget& target,
                          ViewFindSettings& settings) {
    if (!CanFind(target, settings)) return false;
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_FIND_DIALOG_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_FIND_DIALOG_WHAT)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* pText = new wxTextCtrl(&dialog, ID_FIND_TEXT, wxString::FromUTF8(settings.findText.GetString()),
                                 wxDefaultPosition, wxSize(240, -1));
    pRow->Add(pText, 1);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
    auto* pWhole = new wxCheckBox(&dialog, ID_FIND_WHOLE_WORD, Text(IDS_FIND_DIALOG_WHOLE_WORD));
    pWhole->SetValue(settings.bWholeWord);
    auto* pCase = new wxCheckBox(&dialog, ID_FIND_MATCH_CASE, Text(IDS_FIND_DIALOG_MATCH_CASE));
    pCase->SetValue(settings.bMatchCase);
    auto* pUp = new wxRadioButton(&dialog, ID_FIND_UP, Text(IDS_FIND_DIALOG_UP), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    auto* pDown = new wxRadioButton(&dialog, ID_FIND_DOWN, Text(IDS_FIND_DIALOG_DOWN));
    (settings.bSearchDown ? pDown : pUp)->SetValue(true);
    pSizer->Add(pWhole, 0, wxLEFT | wxRIGHT, 8);
    pSizer->Add(pCase, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pDirection = new wxBoxSizer(wxHORIZONTAL);
    pDirection->Add(pUp, 0, wxRIGHT, 12);
    pDirection->Add(pDown);
    pSizer->Add(pDirection, 0, wxALL, 8);
    auto* pButtons = new wxStdDialogButtonSizer;
    auto* pFind = new wxButton(&dialog, wxID_OK, Text(IDS_FIND_DIALOG_FIND_NEXT));
    pFind->SetDefault();
    pButtons->AddButton(pFind);
    pButtons->AddButton(new wxButton(&dialog, wxID_CANCEL));
    pButtons->Realize();
    pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    pText->SelectAll();
    pText->SetFocus();
    if (runner.Run(dialog, "report-find") != wxID_OK) return false;
    settings.SetFindParameters(pDown->GetValue(), pWhole->GetValue(), pCase->GetValue(),
                               CString(pText->GetValue().utf8_str().data()));
    return FindAgain(target, settings);
}
