/*
 * Shows the columns of a list query in a check list and turns clicks and buttons into edits of
 * that query. m_ids holds the column ids in line order and is the sole link from a list line to
 * its column, so Refill rebuilds it together with the lines. The editing handlers take the
 * selection as ids, pass the change to the model or to the column itself, and then call Refill,
 * which ends in UpdateButtons. JoinSnapshotDataPage adds the page to the notebook of a sheet whose
 * query has a matching data source kind.
 */
#include "dialogs/query/SnapshotDataPage.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "ListMetaQuery.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/model/QueryEditModel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// What the editor offers: the items of the edited query.
ExpressionEditorSetup EditorSetup(AtQuery* pQuery, const AtExpr* pExpression) {
    // Without an expression the editor starts as a calculation; otherwise it takes the kind of the
    // given one. The setup holds plain pointers to the query and the expression, so both have to
    // live until the dialog is done.
    ExpressionEditorSetup setup;
    setup.expression = pExpression;
    setup.kind = pExpression != nullptr ? pExpression->GetKind() : static_cast<int>(AtExpr::KindCalculation);
    setup.context.query = pQuery;
    setup.context.hasReportDocument = TRUE;
    std::vector<std::pair<CString, AtQuery*>> queries;
    // A null query is left out of the list, so the items are then built from an empty list instead
    // of a null entry.
    if (pQuery != nullptr) queries.emplace_back(CString(), pQuery);
    setup.items = DataItemsFromQueries(queries, pQuery);
    return setup;
}

}  // namespace

// The runner and the meta-query are kept by reference and must outlive the page. onConversion may
// be empty, in which case the convert button stays disabled.
SnapshotDataPage::SnapshotDataPage(wxWindow* pParent, IWxModalRunner& runner, ListMetaQuery& metaQuery,
                                   const ColumnMap& map, std::function<void(int)> onConversion)
    : wxPanel(pParent),
      m_runner(runner),
      m_metaQuery(metaQuery),
      m_model(metaQuery, map),
      m_onConversion(std::move(onConversion)) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pColumns = new wxCheckListBox(this, ID_SNAPDATA_COLUMNS, wxDefaultPosition, wxSize(240, 200), 0, nullptr,
                                    wxLB_EXTENDED);
    pSizer->Add(m_pColumns, 1, wxEXPAND | wxALL, 6);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    m_pNew = new wxButton(this, ID_SNAPDATA_NEW, Text(IDS_SNAPDATA_NEW));
    m_pEdit = new wxButton(this, ID_SNAPDATA_EDIT, Text(IDS_SNAPDATA_EDIT));
    m_pRemove = new wxButton(this, ID_SNAPDATA_REMOVE, Text(IDS_QUERY_DATA_REMOVE));
    m_pMark = new wxButton(this, ID_SNAPDATA_MARK, Text(IDS_SNAPDATA_MARK));
    auto* pConvert = new wxButton(this, ID_SNAPDATA_CONVERT, Text(IDS_SNAPDATA_CONVERT));
    for (wxButton* pButton : {m_pNew, m_pEdit, m_pRemove, m_pMark, pConvert})
        pButtons->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
    pSizer->Add(pButtons, 0, wxALL, 6);
    SetSizerAndFit(pSizer);

    m_pNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.Remove(SelectedIds());
        Refill();
    });
    // The lambda captures nothing but this and is copied into both Bind calls, so it may go out of
    // scope with the constructor.
    auto toggle = [this](wxCommandEvent&) {
        m_model.ToggleMarks(SelectedIds());
        Refill();
    };
    m_pMark->Bind(wxEVT_BUTTON, toggle);
    m_pColumns->Bind(wxEVT_LISTBOX_DCLICK, toggle);
    // A check box is the column's mark.
    m_pColumns->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        // The control has already flipped the box when this event arrives. The query's mark is
        // toggled to follow, and Refill then sets the box from IsMarked, so the query has the last
        // word. An index outside m_ids changes no mark.
        const int n = event.GetInt();
        if (n >= 0 && static_cast<size_t>(n) < m_ids.size()) m_model.ToggleMarks({m_ids[static_cast<size_t>(n)]});
        Refill();
    });
    m_pColumns->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // Offered only where the sheet converts queries.
    pConvert->Enable(static_cast<bool>(m_onConversion));
    pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_metaQuery.SetModified(TRUE);
        if (m_onConversion) m_onConversion(0);
    });
    // m_ids is still empty on this first call, so no selection is carried over.
    Refill();
}

std::vector<LONG> SnapshotDataPage::SelectedIds() const {
    std::vector<LONG> ids;
    for (size_t n = 0; n < m_ids.size(); ++n)
        if (m_pColumns->IsSelected(static_cast<int>(n))) ids.push_back(m_ids[n]);
    return ids;
}

void SnapshotDataPage::Refill() {
    // Selections are kept by column, not by line.
    const std::vector<LONG> selected = SelectedIds();
    m_ids.clear();
    m_metaQuery.GetColumnIds(m_ids);
    m_pColumns->Freeze();
    m_pColumns->Clear();
    for (size_t n = 0; n < m_ids.size(); ++n) {
        const LONG nId = m_ids[n];
        m_pColumns->Append(Wx(m_metaQuery.GetColumn(nId).GetName()));
        // Checking or selecting a line from code sends no list event, so this loop does not
        // re-enter the handlers above. For the same reason UpdateButtons is called by hand at the
        // end.
        m_pColumns->Check(static_cast<unsigned>(n), m_metaQuery.IsMarked(nId) != FALSE);
        if (std::find(selected.begin(), selected.end(), nId) != selected.end())
            m_pColumns->SetSelection(static_cast<int>(n));
    }
    m_pColumns->Thaw();
    UpdateButtons();
}

// The convert button is not touched here: its state is set once in the constructor.
void SnapshotDataPage::UpdateButtons() {
    const SnapshotDataButtons buttons = m_model.GetButtons(SelectedIds());
    m_pNew->Enable(buttons.bNew);
    m_pEdit->Enable(buttons.bEdit);
    m_pRemove->Enable(buttons.bRemove);
    m_pMark->Enable(buttons.bMark);
}

void SnapshotDataPage::OnNew() {
    // The query is marked as modified before the dialog runs, whatever the user then answers.
    m_metaQuery.SetModified(TRUE);
    ExpressionEditorSetup setup = EditorSetup(m_metaQuery.GetSourceQuery(), nullptr);
    setup.caption = ZelGetString(IDS_NEW_CALCULATION_CAPTION);
    setup.namingString = IDS_NEW_CALCULATION_CAPTION;
    CNamedExpressionEditorDlg dialog(this, m_runner, setup, FALSE);
    if (m_runner.Run(dialog, "query-new-calculation") != wxID_OK) return;
    std::unique_ptr<AtExpr> pExpression = dialog.GetExpression();
    if (!pExpression) return;
    // The name is copied out first, because the expression is moved away in the next call and the
    // order in which arguments are evaluated is not fixed.
    const CString name = pExpression->GetName();
    m_model.AddCalculation(std::move(pExpression), name);
    Refill();
}

void SnapshotDataPage::OnEdit() {
    // With several columns selected, the first in display order is the one edited.
    const std::vector<LONG> selected = SelectedIds();
    if (selected.empty()) return;
    m_metaQuery.SetModified(TRUE);
    Column column = m_metaQuery.GetColumn(selected.front());
    // The column's expression in the editor (a stored column's own, or a
    // calculation added here); the summary level stays as it is.
    ExpressionEditorSetup setup = EditorSetup(m_metaQuery.GetSourceQuery(), column.GetExpression());
    setup.caption = ZelGetString(IDS_DATADEF_CAPTION);
    CExpressionEditorDlg dialog(this, m_runner, setup);
    if (m_runner.Run(dialog, "query-edit-definition") != wxID_OK) return;
    std::unique_ptr<AtExpr> pExpression = dialog.GetExpression();
    if (!pExpression) return;
    // UpdateKind comes before release(), which leaves pExpression null and ends this method's
    // ownership of the expression.
    pExpression->UpdateKind();
    column.SetExpression(pExpression.release());
    Refill();
}

bool ReadsSnapshotRows(QueryEditModel& model) {
    const int nKind = model.GetQuery().GetDataSourceKind();
    return nKind == 1 || nKind == 2;
}

void JoinSnapshotDataPage(wxWindow& sheet, IWxModalRunner& runner, QueryEditModel& model) {
    if (!ReadsSnapshotRows(model)) return;
    // The cast gives null both when no window has the id and when that window is not a notebook;
    // the sheet then simply goes without the page.
    auto* pBook = dynamic_cast<wxNotebook*>(sheet.FindWindow(kQueryNotebookId));
    if (pBook == nullptr) return;
    // The conversion into a crosstab belongs to the sheet's crosstab pages;
    // until the sheet converts, the request leaves the query as it is.
    auto* pPage = new SnapshotDataPage(pBook, runner, model.GetMetaQuery(), ColumnMap::Instance(), nullptr);
    // The page was created as a child of the notebook, which destroys it along with its other
    // pages. Its empty conversion callback keeps the convert button disabled.
    pBook->AddPage(pPage, Text(IDS_SNAPDATA_PAGE));
}

}  // namespace querydlg
