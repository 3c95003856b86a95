// The database column picker without a window: the catalog's metadata
// (databases, qualification levels, tables, columns) in a plain tree whose
// items carry their metadata objects, and the column the picker answers for
// its current item. With a list of tables only those tables are offered;
// every other level is offered as it stands.
#pragma once

#include <vector>

#include "controls/model/TreeItemBook.h"

class AtColumn;
class AtParent;
class AtTable;

namespace catdlg {

// Fills the tree from the children of the metadata node (the catalog's
// root); an empty list of tables offers every table.
void FillDatabasePicker(TreeItemBook& tree, AtParent* pRoot, const std::vector<AtTable*>& tables);

// OK is enabled while the current item is a column; OK, or a double click,
// with any current item closes the picker (answering null on another
// level), without one it does nothing.
bool DatabasePickerOkEnabled(const TreeItemBook& tree);
bool DatabasePickerCloses(const TreeItemBook& tree);

// The picker's answer: the column of the current item, null on any other
// level or without one.
AtColumn* DatabasePickerChoice(const TreeItemBook& tree);

}  // namespace catdlg
