// The database column picker on the toolkit: the catalog's databases, their
// qualification levels, tables and columns (dialogs/catalog/model/
// DatabasePicker.h). OK is enabled on a column; OK or a double click closes
// the picker on any item, answering the column, or none on another level.
// Run by the name "database-picker" through the program's modal runner.
#pragma once

#include <vector>

class AtColumn;
class AtParent;
class AtTable;
class IWxModalRunner;
class wxWindow;

// The chosen column, or null when the user cancelled or closed the picker
// on a level that is no column. An empty list of tables offers every table.
AtColumn* RunDatabasePicker(wxWindow* pParent, IWxModalRunner& runner, AtParent* pRoot,
                            const std::vector<AtTable*>& tables);

enum DatabasePickerControlId { kDatabasePickerTreeId = 10335 };
