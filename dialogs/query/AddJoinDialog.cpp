#include "AddJoinDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "AtExpr.h"
#include "WxModal.h"
#include "dialogs/query/DialogEnd.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtTable.h"
#include "controls/ZelDialog.h"
#include "expreditor/ExprEditCtrl.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

bool RunAddJoinDialog(wxWindow* pParent, IWxModalRunner& runner, AddJoinModel& model, const ExprEditContext& context,
                      bool& rbNewPath) {
    rbNewPath = false;
    CZelDialog dialog(pParent, 1014, Text(model.IsEditingJoin() ? IDS_EDIT_JOIN_TITLE : IDS_ADD_JOIN_TITLE));
    auto* pFirst = new wxChoice(&dialog, kJoinFirstTableId);
    auto* pSecond = new wxChoice(&dialog, kJoinSecondTableId);
    for (AtTable* pTable : model.Tables()) {
        const wxString name = wxString::FromUTF8(static_cast<const char*>(pTable->GetName()));
        pFirst->Append(name);
        pSecond->Append(name);
    }
    auto* pNewJoin = new wxButton(&dialog, kJoinNewId, Text(IDS_ADD_JOIN_NEW));
    auto* pEditor = new ExprEditorPanel(&dialog, runner, context, model.GetShownCondition(), AtExpr::KindJoin, FALSE);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(pFirst, 1, wxRIGHT, 4);
    pRow->Add(pSecond, 1, wxRIGHT, 4);
    pRow->Add(pNewJoin);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(pEditor, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);

    auto show = [&] {
        pNewJoin->Show(!model.IsEditingJoin());
        pNewJoin->Enable(model.IsNewJoinEnabled() && !model.AreEditorsEnabled());
        pEditor->Enable(model.IsEditingJoin() || model.AreEditorsEnabled());
        dialog.FindWindow(wxID_OK)->Enable(model.CanOk());
    };
    if (model.IsEditingJoin()) {
        pFirst->SetSelection(model.GetFirstSelection());
        pSecond->SetSelection(model.GetSecondSelection());
        pFirst->Disable();
        pSecond->Disable();
    }
    auto tablesChanged = [&](wxCommandEvent&) {
        model.SelectTables(pFirst->GetSelection(), pSecond->GetSelection());
        pEditor->Editor().SetExpression(model.GetShownCondition());
        pEditor->ShowEditorState();
        show();
    };
    pFirst->Bind(wxEVT_CHOICE, tablesChanged);
    pSecond->Bind(wxEVT_CHOICE, tablesChanged);
    pNewJoin->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        model.OnNewJoin();
        show();
    });
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            // An invalid or empty condition keeps the dialog open, with the
            // error marked in the editor.
            if (!pEditor->Editor().IsValid(TRUE)) {
                pEditor->ShowEditorState();
                ZelMessageBeep(MB_ICONSTOP);
                return;
            }
            if (model.Ok(std::unique_ptr<AtExpr>(pEditor->Editor().DetachExpression()), rbNewPath))
                EndDialogWith(dialog, wxID_OK);
            else
                ZelMessageBeep(MB_ICONSTOP);
        },
        wxID_OK);
    show();
    return runner.Run(dialog, "add-join") == wxID_OK;
}

}  // namespace querydlg
