/*
 * Puts a column's expression into an editor panel beside an aggregate check box and a level list,
 * and hands the result back on OK. Edits in the panel pass through OnExpressionChanged to
 * m_levels, which decides whether the list has to be filled again, while a choice in the list goes
 * straight to m_levels. The column is given its new expression in TryOk, through m_levels.Apply,
 * once the editor has found it valid.
 */
#include "dialogs/query/DataDefinitionDialog.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
}  // namespace

CDataDefinitionDlg::CDataDefinitionDlg(wxWindow* pParent, IWxModalRunner& runner, AtQCol& column, AtQuery* pQuery,
                                       const ExprEditContext& context, const CString& caption)
    : CZelDialog(pParent, 294, Wx(caption.IsEmpty() ? CString(ZelGetString(IDS_DATADEF_CAPTION)) : caption),
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_column(column),
      m_levels(column, pQuery) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    const AtExpr* pExpression = column.GetExpression();
    // A column may have no expression yet: the editor then opens with the default kind, and the
    // aggregate box below starts clear.
    const int nKind = pExpression != nullptr ? pExpression->GetKind() : CExprEdit::kDefaultKind;
    m_pPanel = new ExprEditorPanel(this, runner, context, nullptr, nKind, FALSE);
    CExprEdit& editor = m_pPanel->Editor();
    std::vector<std::pair<CString, AtQuery*>> queries;
    if (pQuery != nullptr) queries.emplace_back(CString(), pQuery);
    editor.SetDataItems(DataItemsFromQueries(queries, pQuery));
    editor.SetExpression(pExpression, 0);
    m_pPanel->ShowEditorState();
    pSizer->Add(m_pPanel, 1, wxEXPAND | wxALL, 4);

    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pLevelsLabel = new wxStaticText(this, ID_DATADEF_LEVELS_LABEL, Wx(ZelGetString(IDS_DATADEF_LEVEL_LABEL)));
    m_pLevels = new wxChoice(this, ID_DATADEF_LEVELS);
    pRow->Add(m_pLevelsLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pRow->Add(m_pLevels, 1, wxEXPAND);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 4);
    m_pAggregate = new wxCheckBox(this, ID_DATADEF_AGGREGATE_OPTION, Wx(ZelGetString(IDS_DATADEF_AGGREGATE_OPTION)));
    m_pAggregate->SetValue(pExpression != nullptr && pExpression->GetAggregateOption());
    pSizer->Add(m_pAggregate, 0, wxALL, 4);
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);

    // Hidden until used: only a column neither grouped nor on the detail rows.
    m_pLevelsLabel->Show(m_levels.IsUsed());
    m_pLevels->Show(m_levels.IsUsed());
    // This first fill comes before SetSizerAndFit, so the dialog is sized with the entries already
    // in the list.
    if (m_levels.IsUsed()) OnExpressionChanged();
    SetSizerAndFit(pSizer);

    m_pPanel->SetChangeHandler([this] { OnExpressionChanged(); });
    m_pLevels->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_levels.OnLevelChanged(m_pLevels->GetSelection()); });
    // The handler does not call Skip, so after a refused OK the default handling of wxWidgets does
    // not close the dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

void CDataDefinitionDlg::OnExpressionChanged() {
    // The list is rebuilt only when the model reports a change; other edits leave its entries and
    // selection alone.
    if (m_levels.OnExpressionChanged(m_pPanel->Editor().HasAggregateWithoutFor() != FALSE)) ShowLevels();
}

void CDataDefinitionDlg::ShowLevels() {
    m_pLevels->Clear();
    for (const CString& entry : m_levels.GetEntries()) m_pLevels->Append(Wx(entry));
    // Clear dropped the selection, so it is taken from the model again. SetSelection sends no
    // wxEVT_CHOICE, so this does not run OnLevelChanged.
    m_pLevels->SetSelection(m_levels.GetSelection());
}

bool CDataDefinitionDlg::TryOk() {
    CExprEdit& editor = m_pPanel->Editor();
    if (!editor.IsValid(TRUE)) {
        m_pPanel->ShowEditorState();
        ZelMessageBeep(MB_ICONSTOP);
        return false;
    }
    // Detaching takes the expression out of the editor and passes its ownership on, so it has to
    // follow the validity check: a refused OK must leave the editor its expression.
    m_levels.Apply(std::unique_ptr<AtExpr>(editor.DetachExpression()), m_pAggregate->GetValue() ? TRUE : FALSE);
    // EndModal may only be called on a dialog shown modally; otherwise the return code alone
    // carries the result.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

bool RunDataDefinitionDialog(wxWindow* pParent, IWxModalRunner& runner, AtQCol& column, AtQuery* pQuery,
                             BOOL bHasReportDocument) {
    ExprEditContext context;
    context.query = pQuery;
    context.hasCatalog = TRUE;
    context.hasReportDocument = bHasReportDocument;
    CDataDefinitionDlg dialog(pParent, runner, column, pQuery, context);
    return runner.Run(dialog, "data-definition") == wxID_OK;
}
