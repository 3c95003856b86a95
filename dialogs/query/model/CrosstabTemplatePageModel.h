// The crosstab template page without windows: the rows, columns and cells
// of a crosstab template (placeholders and calculations over them), two
// item templates (a new placeholder, a new calculation) that become items
// of an edge, items moved and copied between and within the edges, items
// removed with the calculations that depend on a removed placeholder, and
// the row and column totals of every cell. OK needs a row item and a cell.
//
// The placeholder and expression editors it opens and what it tells the
// sheet go through ICrosstabTemplateHost.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Column.h"
#include "dialogs/query/model/CrosstabEdges.h"

class AtExpr;
class CrosstabMetaQuery;

namespace querydlg {

enum class ColumnChange { Added, Removed, Changed };

class ICrosstabTemplateHost {
public:
    virtual ~ICrosstabTemplateHost() = default;
    // The placeholder dialog on the column (the null column for a new
    // one): the edited placeholder after OK (an existing one keeps its id),
    // nothing after Cancel.
    virtual std::optional<Column> RunPlaceholderEdit(const Column& placeholder) = 0;
    // The named expression editor on a new calculation; null after Cancel.
    virtual std::unique_ptr<AtExpr> RunNewCalculation() = 0;
    // The definition editor on the column; true after OK.
    virtual bool RunEditDefinition(const Column& column) = 0;
    virtual void EnableOK(bool bEnable) = 0;
    // "Query Conversion" with 1.
    virtual void PostConversion() = 0;
    // The sheet's query-name map learns of one column's change.
    virtual void ColumnsChanged(ColumnChange change, const Column& column) = 0;
};

enum class ItemTemplate { Placeholder = 0, Calculation = 1 };

class CrosstabTemplatePageModel {
public:
    CrosstabTemplatePageModel(CrosstabMetaQuery& metaQuery, ICrosstabTemplateHost& host);

    CrosstabMetaQuery& GetMetaQuery() const { return m_metaQuery; }
    std::vector<LONG> Ids(CrosstabList list) const { return CrosstabListIds(m_metaQuery, list); }
    std::vector<CrosstabTreeEntry> Entries(CrosstabList list) const { return CrosstabTreeEntries(m_metaQuery, list); }

    void Activate();
    void Leave();

    // ---- totals boxes: 0 unchecked, 1 checked, 2 mixed
    int RowTotalsCheck() const;
    int ColumnTotalsCheck() const;
    int ClickRowTotals(int nClickedState);
    int ClickColumnTotals(int nClickedState);

    // ---- a new item from a template, appended to the list
    void AddFromTemplate(ItemTemplate source, CrosstabList target);
    // ---- drops between and within the edges (-1: no target item)
    void Drop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId, bool bCopy);
    void Remove(CrosstabList list, const std::vector<LONG>& ids);
    void Edit(CrosstabList list, LONG nId);
    void Convert();

    bool IsComplete() const;
    void UpdateCompleteness();
    bool IsConvertEnabled() const { return m_bConvertEnabled; }

private:
    void Append(CrosstabList list, const Column& column, LONG nBeforeId);
    void RemoveFromList(CrosstabList list, LONG nId);
    void RemoveOne(CrosstabList list, LONG nId, bool bWithDependants);
    // Calculations that refer to the column take the replacement instead.
    void Repoint(const Column& from, const Column& to);

    CrosstabMetaQuery& m_metaQuery;
    ICrosstabTemplateHost& m_host;
    bool m_bConvertEnabled = false;
};

}  // namespace querydlg
