// The list box of a query's columns on the toolkit: the columns of one
// query (querydlg::QueryListColumns) in a multi-selection list, so that a
// dialog lets the user pick some of them. QueryLB lists every column or
// those over no described column; RPTQueryLB, the report dialogs' form,
// only the number columns.
#pragma once

#include <vector>

#include "controls/Lists.h"

class AtQCol;
class AtQuery;

class QueryLB : public DragDropList {
public:
    QueryLB(wxWindow* pParent, wxWindowID id, AtQuery* pQuery, bool bAllColumns,
            const wxSize& size = wxDefaultSize);
    // Empties the list and fills it from the query again (after the query
    // changed).
    virtual void Fill();
    // The columns of the selected entries, in the list's order.
    std::vector<AtQCol*> GetSelectedObjects() const;
    // The entry of the column, -1 for none.
    int FindObject(const AtQCol* pColumn) const;

protected:
    void FillWith(bool bNumbersOnly);

    AtQuery* m_pQuery;
    bool m_bAllColumns;
};

class RPTQueryLB : public QueryLB {
public:
    using QueryLB::QueryLB;
    void Fill() override { FillWith(true); }
};
