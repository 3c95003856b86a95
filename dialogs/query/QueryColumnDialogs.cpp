/*
 * Runs a small modal dialog around a query's column list and returns the chosen columns. The list
 * is filled before the dialog is shown, and the choice is copied out in the OK handler.
 */
#include "QueryColumnDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "WxModal.h"
#include "dialogs/query/DialogEnd.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelDialog.h"
#include "dialogs/query/QueryColumnListBox.h"

namespace querydlg {

std::vector<AtQCol*> ChooseQueryColumns(wxWindow* pParent, IWxModalRunner& runner, AtQuery& query, bool bNumbersOnly,
                                        const std::function<void()>& recordUndo) {
    const UINT nTitle = bNumbersOnly ? IDS_QUERY_NUMBER_COLUMNS_TITLE : IDS_QUERY_COLUMNS_TITLE;
    CZelDialog dialog(pParent, bNumbersOnly ? 202 : 200, wxString::FromUTF8(ZelGetString(nTitle)));
    // Both forms are used through QueryLB; Fill is virtual, so the RPTQueryLB narrows the list to
    // number columns by itself. The dialog, as parent, deletes the list.
    QueryLB* pList = bNumbersOnly ? new RPTQueryLB(&dialog, kColumnChoiceListId, &query, true, wxSize(260, 200))
                                  : new QueryLB(&dialog, kColumnChoiceListId, &query, true, wxSize(260, 200));
    pList->Fill();
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pList, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.FindWindow(wxID_OK)->Enable(pList->GetCount() > 0);
    std::vector<AtQCol*> chosen;
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            // The undo step is recorded before the caller gets any column, thus before it can
            // change the report. An empty function is allowed.
            if (recordUndo) recordUndo();
            chosen = pList->GetSelectedObjects();
            EndDialogWith(dialog, wxID_OK);
        },
        wxID_OK);
    if (runner.Run(dialog, bNumbersOnly ? "number-columns" : "query-columns") != wxID_OK) return {};
    return chosen;
}

}  // namespace querydlg
