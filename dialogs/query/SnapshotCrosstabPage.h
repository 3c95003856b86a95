// The snapshot crosstab page of the query dialog: in the Crosstab page's
// place for a crosstab query that reads its rows from a snapshot. The
// snapshot's columns are fixed, so no catalog items are offered: the
// column edge, the row edge and the cells stand in three trees, and drags
// reorder a tree or move items between the two edges (cells stay cells,
// edge items stay edge items). The totals boxes switch the row and column
// totals of every cell, one selected cell opens the summarization dialog,
// the advanced dialog and the conversion back into a list query are
// offered while the crosstab is complete. The rules are
// model/SnapshotCrosstabPageModel.h's.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "dialogs/query/QuerySheetPage.h"
#include "dialogs/query/model/SnapshotCrosstabPageModel.h"

class ColumnImpl;
class CrosstabMetaQuery;
class IWxModalRunner;
class wxButton;
class wxCheckBox;
template <class T>
class CZelTreeCtrl;

namespace querydlg {

enum SnapshotCrosstabControlId {
    kSnapXtabAdvancedId = 11305,
    kSnapXtabColumnsId = 11308,
    kSnapXtabRowsId = 11309,
    kSnapXtabConvertId = 11312,
    kSnapXtabCellsId = 11313,
    kSnapXtabSummarizationId = 11314,
    kSnapXtabRowTotalsId = 11317,
    kSnapXtabColumnTotalsId = 11318,
};

struct SnapshotCrosstabPageSetup {
    std::function<void(bool)> enableOk;   // the sheet's OK button
    std::function<void()> convertToList;  // the sheet turns the crosstab into a list query
};

class SnapshotCrosstabPage : public QuerySheetPage {
public:
    SnapshotCrosstabPage(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                         SnapshotCrosstabPageSetup setup);

    void OnSetActive() override;
    bool OnKillActive() override;

private:
    CZelTreeCtrl<ColumnImpl>& Tree(CrosstabTree tree) const { return *m_trees[static_cast<size_t>(tree)]; }
    std::vector<LONG> SelectedIds(CrosstabTree tree) const;
    void Refill();
    void ShowTotals();
    void UpdateButtons();

    IWxModalRunner& m_runner;
    CrosstabMetaQuery& m_metaQuery;
    SnapshotCrosstabPageModel m_model;
    SnapshotCrosstabPageSetup m_setup;
    std::array<CZelTreeCtrl<ColumnImpl>*, 3> m_trees{};
    wxCheckBox* m_pRowTotals = nullptr;
    wxCheckBox* m_pColumnTotals = nullptr;
    wxButton* m_pAdvanced = nullptr;
    wxButton* m_pConvert = nullptr;
    wxButton* m_pSummarization = nullptr;
};

}  // namespace querydlg
