/*
 * Builds a small modal form for a report path and one column, and keeps every decision in a
 * DataSetDialogModel bound to the caller's token. Typing, browsing and the preset path end in the
 * same path-changed step, which refills the column list from the model. OK closes the dialog only
 * after the model accepts the path; a refusal shows a message and leaves the form open.
 */
#include "DataSetDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "DialogSupport.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/DataSetDialogModel.h"

namespace {

void ShowColumns(wxChoice& columns, const DataSetDialogModel& model) {
    columns.Clear();
    for (const DataSetColumnEntry& entry : model.GetColumns()) columns.Append(DialogUtf8(entry.name.GetString()));
    columns.SetSelection(model.GetSelection() >= 0 ? model.GetSelection() : wxNOT_FOUND);
}

}  // namespace

int RunDataSetDialog(wxWindow* pParent, IWxModalRunner& runner, WORD wTypeMask, AtExprPromptToken& token) {
    DataSetDialogModel model(wTypeMask, token);
    wxDialog dialog(pParent, wxID_ANY, DialogText(IDS_DATASET_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pGrid = new wxFlexGridSizer(3, 6, 8);
    pGrid->AddGrowableCol(1);
    auto* pPath = new wxTextCtrl(&dialog, ID_DATASET_PATH, DialogUtf8(model.GetInitialFileName().GetString()),
                                 wxDefaultPosition, wxSize(320, -1));
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_DATASET_REPORT)), 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pPath, 1, wxEXPAND);
    pGrid->Add(new wxButton(&dialog, ID_DATASET_BROWSE, DialogText(IDS_PROMPT_DEF_BROWSE)));
    auto* pColumns = new wxChoice(&dialog, ID_DATASET_COLUMN);
    pGrid->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_DATASET_COLUMN)), 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pColumns, 1, wxEXPAND);
    // Fills the third cell of the second row, since the column choice has no button beside it; the
    // grid places items strictly in order, three to a row.
    pGrid->AddSpacer(0);
    pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    // A changed name drops the columns; a report lists its own at once.
    auto pathChanged = [&] {
        model.OnFileNameChanged(pPath->GetValue().utf8_string().c_str());
        model.OnColumnsFocus();
        ShowColumns(*pColumns, model);
    };
    // Runs once by hand because no text event comes for the value given to the constructor, so a
    // preset report shows its columns at once.
    pathChanged();
    pPath->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { pathChanged(); });
    pColumns->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { model.ChooseColumn(pColumns->GetSelection()); });
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        ZelFileDialogRequest request;
        request.filter = ZelGetString(IDS_FILTER_REPORTS);
        request.folder = model.GetInitialFolder().GetString();
        ZelFileDialogAnswer answer;
        // SetValue raises wxEVT_TEXT, so a browsed path refreshes the columns just as a typed one
        // does.
        if (ZelRunFileDialog(&dialog, request, runner, "data-set-report", answer))
            pPath->SetValue(DialogUtf8(answer.path));
    }, ID_DATASET_BROWSE);
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        const CString path = pPath->GetValue().utf8_string().c_str();
        // Only a report's query has the columns a data set reads.
        if (!DataSetDialogModel::IsReportFileName(path)) {
            ZelMessageBoxById(IDS_DATASET_NOT_A_REPORT, MB_ICONEXCLAMATION, path.GetString());
            return;
        }
        // Zero means accepted; any other value is the id of the text that explains the refusal.
        if (const UINT nRefusal = model.Accept(path)) {
            ZelMessageBoxById(nRefusal, MB_ICONEXCLAMATION);
            return;
        }
        EndDialogWith(dialog, wxID_OK);
    }, wxID_OK);
    // Both answers must be OK: a runner that reports OK while the handler above refused leaves the
    // dialog's own return code unset, and the caller gets IDCANCEL.
    return runner.Run(dialog, "data-set") == wxID_OK && dialog.GetReturnCode() == wxID_OK ? IDOK : IDCANCEL;
}
