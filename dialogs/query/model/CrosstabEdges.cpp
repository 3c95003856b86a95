/*
 * Gives a crosstab meta-query's rows, columns and cells one common interface, selected by a list
 * value. Id lookup is the base: membership tests and tree entries are built on it, the latter by
 * letting the display visitor write into a recorder in place of a real tree. The remaining
 * functions classify and copy columns, translate summary states for check boxes, and pass a
 * placeholder's change on to the columns calculated from it.
 */
#include "CrosstabEdges.h"

#include <algorithm>

#include "AtExpr.h"
#include "ColumnMaking.h"
#include "ColumnVisitors.h"
#include "CrosstabMetaQuery.h"
#include "DisplayVisitors.h"

namespace querydlg {

std::vector<LONG> CrosstabListIds(const CrosstabMetaQuery& metaQuery, CrosstabList list) {
    switch (list) {
        case CrosstabList::Rows: return metaQuery.GetRowItemIds();
        case CrosstabList::Columns: return metaQuery.GetColumnItemIds();
        case CrosstabList::Cells: break;
    }
    // Cells have no ready id list as the edges do, so it is gathered from their columns.
    std::vector<LONG> ids;
    for (const auto& pCell : metaQuery.GetCells()) ids.push_back(pCell->column.GetId());
    return ids;
}

bool CrosstabListHolds(const CrosstabMetaQuery& metaQuery, CrosstabList list, LONG nId) {
    const std::vector<LONG> ids = CrosstabListIds(metaQuery, list);
    return std::find(ids.begin(), ids.end(), nId) != ids.end();
}

namespace {

// The display visitor's inserts as entries.
class EntryRecorder : public IColumnTree {
public:
    // No entry has a remembered state here, so the visitor is told that nothing was found.
    BOOL FindSavedState(const ColumnImpl*, int&) const override { return FALSE; }
    void* InsertItem(ColumnImpl* pObject, const CString& text, ColumnImpl* pParent, int nImage, int, BOOL, int, BOOL,
                     DWORD, BOOL, BOOL) override {
        CrosstabTreeEntry entry;
        entry.nId = Column(pObject).GetId();
        // The parent arrives as a column, not as a handle returned earlier, so its id can be read
        // directly; -1 marks a top-level entry.
        entry.nParentId = pParent != nullptr ? Column(pParent).GetId() : -1;
        entry.text = text.GetString();
        entry.nImage = nImage;
        entries.push_back(entry);
        return &entries.back();
    }
    void EnsureVisible(void*) override {}

    std::vector<CrosstabTreeEntry> entries;
};

}  // namespace

std::vector<CrosstabTreeEntry> CrosstabTreeEntries(CrosstabMetaQuery& metaQuery, CrosstabList list) {
    EntryRecorder recorder;
    recorder.entries.reserve(64);
    for (LONG nId : CrosstabListIds(metaQuery, list)) {
        // Each column gets a fresh visitor, but they share one recorder, so the entries follow the
        // order of the list.
        DisplayVisitor visitor(recorder, metaQuery);
        metaQuery.GetColumn(nId).Accept(visitor);
    }
    // The move is needed because a member of a local object is not moved from implicitly on
    // return; without it the entries would be copied.
    return std::move(recorder.entries);
}

CrosstabColumnKind::CrosstabColumnKind(const Column& column) {
    const ColumnInfoVisitor info(column);
    bPlaceholder = info.IsPlaceHolder() != FALSE;
    // Only a calculated placeholder answers as a calculation: a data
    // column on a calculated expression is a plain column here.
    bCalcPlaceholder = info.IsCalculation() != FALSE;
    bOption = info.IsPlaceHolderOption() != FALSE;
    bDirect = info.IsDirectColumn() != FALSE;
    nDataType = info.GetDataType();
    bound = info.GetBoundColumns();
}

Column CopyCrosstabColumn(const Column& column) {
    const ColumnInfoVisitor info(column);
    if (info.IsPlaceHolder())
        return Column(info.GetName(), info.GetPromptText(), info.GetDataType(), info.IsDirectColumn(),
                      info.IsSingleValued(), info.IsPlaceHolderOption());
    // The expression is cloned so that the copy and its source can be changed independently.
    return Column(CloneColumnExpression(column), column.GetName(), FALSE);
}

int SummaryCheckState(int nSummaryState) {
    // A state other than the two named ones shows as unchecked.
    return nSummaryState == CrosstabMetaQuery::AllSummaries ? 1 : nSummaryState == CrosstabMetaQuery::SomeSummaries ? 2 : 0;
}

// Meant for the two edges: a value other than Rows is answered for the column edge.
int EdgeSummaryCheck(CrosstabMetaQuery& metaQuery, CrosstabList edge) {
    return SummaryCheckState(edge == CrosstabList::Rows ? metaQuery.GetRowSummaryState()
                                                        : metaQuery.GetColumnSummaryState());
}

int ClickEdgeSummaries(CrosstabMetaQuery& metaQuery, CrosstabList edge, int nClickedState) {
    const int nState = nClickedState == 1 ? 1 : 0;
    metaQuery.SetModified(TRUE);
    if (edge == CrosstabList::Rows)
        metaQuery.SetRowSummaries(nState);
    else
        metaQuery.SetColumnSummaries(nState);
    metaQuery.SetLayoutChanged(TRUE);
    return nState;
}

void UpdateCalculatedPlaceholders(CrosstabMetaQuery& metaQuery, const Column& placeholder, const Column& column) {
    // The loop walks its own copy of the table, while each visitor asks the meta-query for the
    // table as it stands at that moment.
    const MetaQueryColumnTable columns = metaQuery.GetColumnTable();
    for (const auto& entry : columns) {
        // A null column picks the visitor without a new column, which is how Unbind on the
        // crosstab page reports a column that left.
        if (column.IsNull()) {
            CalcUpdateVisitor visitor(placeholder, &metaQuery.GetGroupingModel(), metaQuery.GetColumnTable());
            entry.second.Accept(visitor);
        } else {
            CalcUpdateVisitor visitor(placeholder, column, &metaQuery.GetGroupingModel(), metaQuery.GetColumnTable());
            entry.second.Accept(visitor);
        }
    }
}

}  // namespace querydlg
