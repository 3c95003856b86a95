/*
 * Fills a list box with a query's columns and turns selected rows back into columns. Each row
 * stores its column's pointer as item data without owning it, so Fill has to run again after the
 * query's columns change.
 */
#include "QueryColumnListBox.h"

#include <cstdint>

#include "AtQCol.h"
#include "dialogs/query/model/QueryColumnList.h"

QueryLB::QueryLB(wxWindow* pParent, wxWindowID id, AtQuery* pQuery, bool bAllColumns, const wxSize& size)
    : DragDropList(pParent, id, Options{}, wxDefaultPosition, size), m_pQuery(pQuery), m_bAllColumns(bAllColumns) {}

void QueryLB::Fill() { FillWith(false); }

// A null query leaves the list empty. Freeze and Thaw must stay paired, or the list would no
// longer repaint.
void QueryLB::FillWith(bool bNumbersOnly) {
    Freeze();
    ResetContent();
    if (m_pQuery != nullptr)
        for (AtQCol* pColumn : querydlg::QueryListColumns(*m_pQuery, m_bAllColumns, bNumbersOnly))
            AddString(querydlg::QueryColumnText(*pColumn), reinterpret_cast<std::intptr_t>(pColumn));
    Thaw();
    Refresh();
}

std::vector<AtQCol*> QueryLB::GetSelectedObjects() const {
    std::vector<AtQCol*> selected;
    for (int i = 0; i < GetCount(); ++i)
        if (GetSel(i)) selected.push_back(reinterpret_cast<AtQCol*>(GetItemData(i)));
    return selected;
}

int QueryLB::FindObject(const AtQCol* pColumn) const {
    for (int i = 0; i < GetCount(); ++i)
        if (reinterpret_cast<const AtQCol*>(GetItemData(i)) == pColumn) return i;
    return -1;
}
