// The column edits the query dialog's snapshot and template pages share:
// marks toggled, columns deleted and calculations added, each marking the
// meta-query modified.
#pragma once

#include <memory>
#include <vector>

#include "ColumnMap.h"
#include "wintypes.h"

class AtExpr;
class ListMetaQuery;

namespace querydlg {

// Marks each column that is not marked and unmarks the others.
void ToggleColumnMarks(ListMetaQuery& metaQuery, const std::vector<LONG>& ids);
// Deletes the columns; the change set records what went.
ColumnChangeSet DeleteColumns(ListMetaQuery& metaQuery, const std::vector<LONG>& ids);
// A new calculated column over the expression (taken, its kind settled), last.
ColumnChangeSet AddCalculatedColumn(ListMetaQuery& metaQuery, std::unique_ptr<AtExpr> pExpression, const CString& name);

}  // namespace querydlg
