// EditDefinitionLevels: the level list of the query dialog's Edit
// Definition (a column of the meta-query the dialog edits): the group level
// a list query's column is filed under or its summary is computed at. The
// list is shown for a column of a list meta-query that is no grouping level
// (a crosstab's columns never show it); it is filled again after every
// change of the edited expression, since typing an aggregate makes a plain
// column a summary and the other way round.
//
// A summary lists its natural level (named after the level it sits at),
// the whole report, then the grouping levels; a plain column "each row",
// then the levels. A query without levels adds the "no group levels"
// entry.
//
// User-interface thread only; windowless.
#pragma once

#include <vector>

#include "CString.h"
#include "GroupingItem.h"
#include "wintypes.h"

class MetaQuery;

namespace querydlg {

class EditDefinitionLevels {
public:
    EditDefinitionLevels(MetaQuery& metaQuery, LONG nColumnId);

    // The level list is shown.
    bool IsUsed() const { return m_bUsed; }
    // After a change of the edited expression: bSummary, it holds an
    // aggregate without a for clause; bDetailAggregate, a percentage or an
    // extended aggregate (a summary that needs the detail rows).
    void OnExpressionChanged(bool bSummary, bool bDetailAggregate);
    const std::vector<CString>& GetEntries() const { return m_entries; }
    int GetSelection() const { return m_nSelection; }
    // The user chose an entry.
    void OnLevelChanged(int nEntry);

    // OK, once the edited expression is the column's and the grouping model
    // has read it again: a level the user chose files the column there
    // (each row and the natural level: the detail level; the report: the
    // named level). Leaving the list alone leaves the column where the
    // grouping model put it.
    void Apply();

private:
    void Add(const CString& text, const GroupingItem& item);

    MetaQuery& m_metaQuery;
    LONG m_nColumnId;
    bool m_bUsed = false;
    bool m_bGroupingFlag = false;  // the grouping model's flag when the dialog opened
    std::vector<CString> m_entries;
    std::vector<GroupingItem> m_items;
    int m_nSelection = 0;
    bool m_bChanged = false;
    bool m_bClearsGroupingFlag = false;
};

}  // namespace querydlg
