/*
 * Shows a one-field modal dialog through the caller's runner and passes the code of the picked
 * paper to the application, whose answer becomes the result.
 */
#include "PrintSetupDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "DesktopPrinterDevice.h"
#include "DialogSupport.h"
#include "WxModal.h"
#include "ZelTextIds.h"
#include "app/ZelApp.h"

bool RunPrintSetup(wxWindow* pParent, CZelApp& app, IWxModalRunner& runner) {
    const std::vector<DesktopPaper> papers = DesktopPaperList();
    wxDialog dialog(pParent, wxID_ANY, DialogText(IDS_PAGE_SETUP_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_PAGE_SETUP_PAPER)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pPaper = new wxChoice(&dialog, ID_PAGE_SETUP_PAPER);
    // Stays 0 when no listed paper has the default's code, so the first entry is then preselected.
    int nShown = 0;
    for (const DesktopPaper& paper : papers) {
        const int n = pPaper->Append(DialogUtf8(paper.name));
        if (paper.nCode == app.GetPrinterDefaults().nPaper) nShown = n;
    }
    // An empty list has no entry to select; the selection then stays at -1, and OK ends at the
    // range check below with false.
    if (!papers.empty()) pPaper->SetSelection(nShown);
    pRow->Add(pPaper, 1, wxLEFT, 8);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 10);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->AddStretchSpacer();
    pButtons->Add(new wxButton(&dialog, wxID_OK));
    pButtons->Add(new wxButton(&dialog, wxID_CANCEL), 0, wxLEFT, 6);
    pSizer->Add(pButtons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    dialog.SetSizerAndFit(pSizer);
    dialog.Centre();
    if (runner.Run(dialog, "print-setup") != wxID_OK) return false;
    // Entries were appended in the order of papers to an unsorted choice, so the selection is also
    // the index into papers.
    const int nChosen = pPaper->GetSelection();
    if (nChosen < 0 || nChosen >= static_cast<int>(papers.size())) return false;
    return app.ChooseDefaultPaper(papers[static_cast<std::size_t>(nChosen)].nCode);
}
