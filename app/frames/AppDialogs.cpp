#include "AppDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogSupport.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ErrorLog.h"
#include "WxModal.h"

namespace {

wxString Text(UINT id) { return DialogText(id); }
wxString Utf8(const std::string& text) { return DialogUtf8(text); }
void EndDialog(wxDialog& dialog, int nCode) { EndDialogWith(dialog, nCode); }

}  // namespace

void ShowErrorDetails(wxWindow* pParent, IWxModalRunner& runner, const std::string& message, const std::string& details) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_ERROR_DETAILS_TITLE), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, 11017, Utf8(message)), 0, wxALL, 8);
    // The short form first: the details show on request.
    auto* pDetails = new wxTextCtrl(&dialog, ID_ERROR_DETAILS_TEXT, Utf8(details), wxDefaultPosition, wxSize(420, 160),
                                    wxTE_MULTILINE | wxTE_READONLY);
    pDetails->Hide();
    pSizer->Add(pDetails, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* pShow = new wxButton(&dialog, ID_ERROR_DETAILS_BUTTON, Text(IDS_ERROR_DETAILS_BUTTON));
    pButtons->Add(pShow, 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(&dialog, wxID_OK), 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    pShow->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        pDetails->Show();
        pShow->Hide();
        dialog.Layout();
        dialog.Fit();
        pDetails->SetFocus();
    });
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    runner.Run(dialog, "error-details");
    AppendToErrorLog(details);
}

void ShowCellDetail(wxWindow* pParent, IWxModalRunner& runner, const std::string& text, const char* pCaption) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_CELL_DETAIL_TITLE), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (pCaption != nullptr && pCaption[0] != '\0') dialog.SetTitle(wxString::FromUTF8(pCaption));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxTextCtrl(&dialog, ID_CELL_DETAIL_TEXT, Utf8(text), wxDefaultPosition, wxSize(360, 160),
                               wxTE_MULTILINE | wxTE_READONLY),
                1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    runner.Run(dialog, "cell-detail");
}

StartupChoiceAnswer RunStartupChoiceDialog(wxWindow* pParent, IWxModalRunner& runner, const StartupChoiceRequest& request) {
    StartupChoiceAnswer answer;
    std::string title = ZelGetString(IDS_STARTUP_CHOICE_TITLE);
    ZelReplaceProductPlaceholders(title);
    wxDialog dialog(pParent, wxID_ANY, Utf8(title));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, UINT> buttons[] = {{ID_STARTUP_NEW_REPORT, IDS_STARTUP_NEW_REPORT},
                                            {ID_STARTUP_NEW_FROM_TEMPLATE, IDS_STARTUP_NEW_FROM_TEMPLATE},
                                            {ID_STARTUP_OPEN_REPORT, IDS_STARTUP_OPEN_REPORT},
                                            {ID_STARTUP_SUPPORT, IDS_STARTUP_SUPPORT}};
    int nChoice = STARTUP_CHOICE_NEW_REPORT;
    for (const auto& [nId, nText] : buttons) {
        auto* pButton = new wxButton(&dialog, nId, Text(nText));
        pSizer->Add(pButton, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
        const int nButtonChoice = nId == ID_STARTUP_NEW_REPORT          ? STARTUP_CHOICE_NEW_REPORT
                                  : nId == ID_STARTUP_NEW_FROM_TEMPLATE ? STARTUP_CHOICE_NEW_FROM_TEMPLATE
                                  : nId == ID_STARTUP_OPEN_REPORT       ? STARTUP_CHOICE_OPEN_REPORT
                                                                        : STARTUP_CHOICE_SUPPORT;
        // The support program is started only when its path is set; its
        // button keeps the dialog open.
        if (nId == ID_STARTUP_SUPPORT) pButton->Enable(request.bSupportEnabled);
        pButton->Bind(wxEVT_BUTTON, [&dialog, &nChoice, nButtonChoice](wxCommandEvent&) {
            nChoice = nButtonChoice;
            if (nButtonChoice != STARTUP_CHOICE_SUPPORT) EndDialog(dialog, wxID_OK);
        });
    }
    auto* pDontShow = new wxCheckBox(&dialog, ID_STARTUP_DONT_SHOW, Text(IDS_STARTUP_DONT_SHOW));
    pDontShow->SetValue(request.bDontShow);
    pSizer->Add(pDontShow, 0, wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxCLOSE), 0, wxALL | wxALIGN_RIGHT, 8);
    // Close takes the box's state; Escape leaves the preference as it was.
    bool bClosed = false;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() != wxID_CLOSE) return event.Skip();
        bClosed = true;
        EndDialog(dialog, wxID_CANCEL);
    });
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    const int nResult = runner.Run(dialog, "startup-choice");
    answer.ok = nResult == wxID_OK;
    answer.choice = nChoice;
    answer.bDontShow = answer.ok || bClosed ? pDontShow->GetValue() : request.bDontShow;
    return answer;
}
