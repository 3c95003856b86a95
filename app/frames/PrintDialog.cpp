/*
 * Builds the print dialog from a PrintDialogData, lets the modal runner show it, and writes the
 * controls' values back only on OK. The dialog lives on the stack and owns its controls, so they
 * can still be read after the runner returns. "All pages" has no field of its own: it is the range
 * from 1 to kPrintAllPages, recognised on the way in and written on the way out.
 */
#include "PrintDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stockitem.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "controls/ZelDialog.h"
#include "WxPrintSpool.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

bool RunPrintDialog(wxWindow* pParent, IWxModalRunner& runner, PrintDialogData& data) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_PRINT_DIALOG_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 6));

    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_PRINT_DIALOG_PRINTER)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pPrinter = new wxChoice(&dialog, ID_PRINT_PRINTER);
    for (const std::string& name : ZelListPrinters()) pPrinter->Append(wxString::FromUTF8(name));
    // The file printer is offered even if the list lacks it, so the choice has at least one entry
    // and selecting index 0 below is valid.
    if (pPrinter->FindString(kWxFilePrinterName) == wxNOT_FOUND) pPrinter->Append(kWxFilePrinterName);
    // An empty name selects the first printer, and so does a name that is no longer in the list.
    const int nChosen = data.printer.empty() ? 0 : pPrinter->FindString(wxString::FromUTF8(data.printer));
    pPrinter->SetSelection(nChosen == wxNOT_FOUND ? 0 : nChosen);
    pGrid->Add(pPrinter, 1, wxEXPAND);

    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_PRINT_DIALOG_FILE)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pFile = new wxTextCtrl(&dialog, ID_PRINT_FILE, wxString::FromUTF8(data.port));
    pGrid->Add(pFile, 1, wxEXPAND);

    // wxRB_GROUP starts a new group; the range button made next without it joins this one, so the
    // two exclude each other.
    auto* pAll = new wxRadioButton(&dialog, ID_PRINT_ALL, Text(IDS_PRINT_DIALOG_ALL), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    pGrid->Add(pAll);
    // An empty cell keeps the two-column grid in step; without it the range button would land in
    // the right column.
    pGrid->AddSpacer(0);
    auto* pRange = new wxRadioButton(&dialog, ID_PRINT_RANGE, Text(IDS_PRINT_DIALOG_PAGES));
    pGrid->Add(pRange, 0, wxALIGN_CENTER_VERTICAL);
    auto* pRangeRow = new wxBoxSizer(wxHORIZONTAL);
    // A range that starts later is no "all": 3 to kPrintAllPages selects the range button and
    // shows both numbers.
    const bool bAll = data.toPage == kPrintAllPages && data.fromPage <= 1;
    auto* pFrom = new wxSpinCtrl(&dialog, ID_PRINT_FROM, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                 kPrintAllPages, data.fromPage);
    // With all pages chosen the field starts at 1 instead of showing the kPrintAllPages marker.
    auto* pTo = new wxSpinCtrl(&dialog, ID_PRINT_TO, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                               kPrintAllPages, bAll ? 1 : data.toPage);
    pRangeRow->Add(pFrom);
    pRangeRow->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_PRINT_DIALOG_TO)), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    pRangeRow->Add(pTo);
    pGrid->Add(pRangeRow);
    (bAll ? pAll : pRange)->SetValue(true);

    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_PRINT_DIALOG_COPIES)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pCopies = new wxSpinCtrl(&dialog, ID_PRINT_COPIES, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                   999, data.copies);
    pGrid->Add(pCopies);
    pGrid->AddSpacer(0);
    auto* pCollate = new wxCheckBox(&dialog, ID_PRINT_COLLATE, Text(IDS_PRINT_DIALOG_COLLATE));
    pCollate->SetValue(data.collate);
    pGrid->Add(pCollate);
    pSizer->Add(pGrid, 1, wxEXPAND | wxALL, 10);

    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->Add(new wxButton(&dialog, ID_PRINT_HELP, wxGetStockLabel(wxID_HELP)));
    // Bound on the dialog by id, which the button's event reaches as it travels up to its parent.
    // Help leaves the dialog open.
    dialog.Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ZelShowDialogHelp("print", 0); }, ID_PRINT_HELP);
    pButtons->AddStretchSpacer();
    pButtons->Add(new wxButton(&dialog, wxID_OK));
    pButtons->Add(new wxButton(&dialog, wxID_CANCEL), 0, wxLEFT, 6);
    pSizer->Add(pButtons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    dialog.SetSizerAndFit(pSizer);
    dialog.Centre();

    // Any result but OK leaves data untouched, so the caller keeps its earlier values.
    if (runner.Run(dialog, "print") != wxID_OK) return false;
    data.printer = pPrinter->GetStringSelection().utf8_string();
    // A file name typed while another printer is selected is dropped, so port is filled only for
    // the file printer.
    data.port = data.printer == kWxFilePrinterName ? pFile->GetValue().utf8_string() : std::string();
    // The number fields count only with the range button set: 3 and 5 give pages 3 to 5, while
    // with "all" they are ignored and 1 to kPrintAllPages is stored, which the next showing
    // recognises as all.
    if (pRange->GetValue()) {
        data.fromPage = pFrom->GetValue();
        data.toPage = pTo->GetValue();
    } else {
        data.fromPage = 1;
        data.toPage = kPrintAllPages;
    }
    data.copies = pCopies->GetValue();
    data.collate = pCollate->GetValue();
    return true;
}
