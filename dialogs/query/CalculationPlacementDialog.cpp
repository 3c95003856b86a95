/*
 * Asks in a small modal dialog where a new calculation goes and turns the checked button into a
 * placement through PlacementOfButtons. The dialog lives on the stack for the one run, and an end
 * other than OK gives nullopt, so the caller has to be ready for no answer.
 */
#include "CalculationPlacementDialog.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelDialog.h"

namespace querydlg {

namespace PC = PlacementControl;

std::optional<CalculationPlacement> AskCalculationPlacement(wxWindow* pParent, IWxModalRunner& runner) {
    CZelDialog dialog(pParent, 999, wxString::FromUTF8(ZelGetString(IDS_PLACEMENT_TITLE)));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts the group here; the next two buttons join it because they follow without
    // the flag, so keep the three together and in this order.
    auto* pCells = new wxRadioButton(&dialog, PC::Cells, wxString::FromUTF8(ZelGetString(IDS_PLACEMENT_CELLS)),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* pRows = new wxRadioButton(&dialog, PC::Rows, wxString::FromUTF8(ZelGetString(IDS_PLACEMENT_ROWS)));
    auto* pColumns = new wxRadioButton(&dialog, PC::Columns, wxString::FromUTF8(ZelGetString(IDS_PLACEMENT_COLUMNS)));
    for (wxRadioButton* pButton : {pCells, pRows, pColumns}) pSizer->Add(pButton, 0, wxALL, 6);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    pCells->SetValue(true);
    if (runner.Run(dialog, "calculation-placement") != wxID_OK) return std::nullopt;
    return PlacementOfButtons(pCells->GetValue(), pRows->GetValue(), pColumns->GetValue());
}

}  // namespace querydlg
