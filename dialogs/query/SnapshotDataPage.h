// The snapshot data page of the query dialog: for a list query that reads
// its rows from a snapshot, the query's columns only (no catalog to pick
// from), with a new calculated column, a column's definition edited,
// columns added in this dialog removed, columns marked (the check boxes),
// and the conversion into a crosstab asked of the sheet. The rules are
// model/SnapshotDataPageModel.h's.
#pragma once

#include <functional>
#include <vector>

#include <wx/panel.h>

#include "dialogs/query/model/SnapshotDataPageModel.h"

class IWxModalRunner;
class ListMetaQuery;
class wxButton;
class wxCheckListBox;
class wxNotebook;

namespace querydlg {

class QueryEditModel;

enum SnapshotDataPageControlId {
    ID_SNAPDATA_NEW = 11053,
    ID_SNAPDATA_REMOVE = 11054,
    ID_SNAPDATA_EDIT = 11055,
    ID_SNAPDATA_MARK = 11061,
    ID_SNAPDATA_CONVERT = 11335,
    ID_SNAPDATA_COLUMNS = 11400,
};

class SnapshotDataPage : public wxPanel {
public:
    // onConversion: the sheet converts the query (code 0: into a crosstab).
    SnapshotDataPage(wxWindow* pParent, IWxModalRunner& runner, ListMetaQuery& metaQuery, const ColumnMap& map,
                     std::function<void(int)> onConversion);

    // The columns from the meta-query, then the buttons.
    void Refill();
    // The selected columns' ids, in display order.
    std::vector<LONG> SelectedIds() const;

private:
    void UpdateButtons();
    void OnNew();
    void OnEdit();

    IWxModalRunner& m_runner;
    ListMetaQuery& m_metaQuery;
    SnapshotDataPageModel m_model;
    std::function<void(int)> m_onConversion;
    std::vector<LONG> m_ids;
    wxCheckListBox* m_pColumns = nullptr;
    wxButton* m_pNew = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pMark = nullptr;
};

// The query reads its rows from a snapshot (data-source kind 1 or 2).
bool ReadsSnapshotRows(QueryEditModel& model);
// Adds the page to the query dialog's sheet when the query reads its rows
// from a snapshot.
void JoinSnapshotDataPage(wxWindow& sheet, IWxModalRunner& runner, QueryEditModel& model);

}  // namespace querydlg
