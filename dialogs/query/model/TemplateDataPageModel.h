// TemplateDataPageModel: what the query dialog's template data page decides
// without a window, for the query of a list template. Its columns are
// placeholders (a name, a prompt text and a data type that a report made
// from the template binds to real columns) and calculations over them; the
// page adds both, marks, removes, copies and reorders columns, and offers
// the conversion into a crosstab for a list report of two columns or more.
#pragma once

#include <memory>
#include <vector>

#include "ColumnMap.h"
#include "wintypes.h"

class AtExpr;
class ListMetaQuery;

namespace querydlg {

struct TemplateDataButtons {
    bool bNewPlaceholder = false;
    bool bNewCalculation = false;
    bool bEdit = false;
    bool bMark = false;
    bool bRemove = false;
    bool bConvert = false;
};

class TemplateDataPageModel {
public:
    // bListReport: the data frame of the template's report is a list frame.
    TemplateDataPageModel(ListMetaQuery& metaQuery, bool bListReport);

    // The buttons for the selected columns (ids in display order); a
    // selection marks the meta-query modified.
    TemplateDataButtons GetButtons(const std::vector<LONG>& selected);
    // A filter of the query or another calculation refers to the column.
    bool IsInUse(LONG nId) const;

    // Each command marks the meta-query modified.
    void ToggleMarks(const std::vector<LONG>& selected);
    // Removes the selected columns unless one of them is in use.
    ColumnChangeSet Remove(const std::vector<LONG>& selected);
    // A new placeholder, last; not marked.
    ColumnChangeSet AddPlaceholder(const Column& placeholder);
    // A new calculation over the expression (taken), last; marked at once.
    ColumnChangeSet AddCalculation(std::unique_ptr<AtExpr> pExpression, const CString& name);
    // A drag with Ctrl: a copy of each column (a calculation over a copy of
    // its expression, a placeholder with the same name, prompt text, type
    // and switches), last.
    ColumnChangeSet CopyColumns(const std::vector<LONG>& selected);
    // A drag without Ctrl: the columns before the target (-1: at the end).
    void MoveColumns(const std::vector<LONG>& selected, LONG nBeforeId);

private:
    ListMetaQuery& m_metaQuery;
    bool m_bListReport;
};

}  // namespace querydlg
