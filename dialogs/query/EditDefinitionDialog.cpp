/*
 * Adds a level list to the named expression editor when m_levels has a use for one. The base class
 * calls OnTokensChanged after each edit, and FillLevels then passes what the expression contains
 * to m_levels and rebuilds the list from its entries. The chosen level stays in m_levels for the
 * caller to apply.
 */
#include "dialogs/query/EditDefinitionDialog.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "AtExpr.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

CEditDefinitionDlg::CEditDefinitionDlg(wxWindow* pParent, IWxModalRunner& runner, const ExpressionEditorSetup& setup,
                                       MetaQuery& metaQuery, LONG nColumnId)
    : CNamedExpressionEditorDlg(pParent, runner, setup, FALSE), m_levels(metaQuery, nColumnId) {
    // Returning here leaves m_pLevels null, which OnTokensChanged tests before it fills anything.
    if (!m_levels.IsUsed()) return;
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pLabel = new wxStaticText(this, ID_EDITDEF_LEVELS_LABEL,
                                wxString::FromUTF8(ZelGetString(IDS_DATADEF_LEVEL_LABEL)));
    m_pLevels = new wxChoice(this, ID_EDITDEF_LEVELS);
    pRow->Add(m_pLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pRow->Add(m_pLevels, 1, wxEXPAND);
    // Above the OK and Cancel row.
    m_pSizer->Insert(m_pSizer->GetItemCount() - 1, pRow, 0, wxEXPAND | wxALL, 4);
    m_pLevels->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_levels.OnLevelChanged(m_pLevels->GetSelection()); });
    // The base constructor set the expression before this list existed, so the first fill is made
    // here.
    FillLevels();
    Fit();
}

void CEditDefinitionDlg::OnTokensChanged() {
    if (m_pLevels != nullptr) FillLevels();
}

void CEditDefinitionDlg::FillLevels() {
    const CExprEdit& editor = Editor().Editor();
    const AtExpr* pWorking = editor.GetWorkingExpression();
    const bool bDetailAggregate =
        pWorking != nullptr && (pWorking->ContainsPercentage() || pWorking->ContainsExtendedAggregate());
    m_levels.OnExpressionChanged(editor.HasAggregateWithoutFor() != FALSE, bDetailAggregate);
    m_pLevels->Clear();
    for (const CString& entry : m_levels.GetEntries()) m_pLevels->Append(wxString::FromUTF8(entry.GetString()));
    // A selection outside the entries selects nothing: with three entries, 0 to 2 are taken, -1
    // and 3 are not.
    if (m_levels.GetSelection() >= 0 && m_levels.GetSelection() < static_cast<int>(m_pLevels->GetCount()))
        m_pLevels->SetSelection(m_levels.GetSelection());
}
