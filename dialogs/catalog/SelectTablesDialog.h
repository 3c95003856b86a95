// The select-tables dialog on the toolkit ("select-tables", over
// dialogs/catalog/model/SelectTables.h): the catalog's databases, levels,
// tables and columns that the active user class may use; OK hands over the
// chosen tables (kind 7) or columns (kind 8). The folders editor runs it to
// make folders from tables.
#pragma once

class CObList;
class CatFile;
class IWxModalRunner;
class wxWindow;

// TRUE when OK filled rChosen (not owned) and rKind.
bool RunSelectTables(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, CObList& rChosen, int& rKind);

enum SelectTablesControlId {
    kSelectTablesListId = 10693,
};
