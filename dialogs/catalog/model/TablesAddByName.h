// Adding one named table of the database to the open catalog without a
// window (the automation method): the table is looked up in the database
// with its levels - a single level name moved to the level the database
// has, or tried at both levels - and written into the catalog with its
// columns, which is then saved.
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace catdlg {

class EditTablesModel;

// The model was attached (tree mode TABLES_TREE_BY_NAME). Level names may
// be null or empty. TRUE when the table is in the catalog and the catalog
// was saved; FALSE otherwise (nothing shown, the catalog file as it was).
BOOL AddTableByName(EditTablesModel& model, const char* lpszDatabase, const char* lpszFirstLevel,
                    const char* lpszSecondLevel, const char* lpszTable);

// TRUE when the database lists exactly that table (the name compared with
// case, trailing blanks ignored); the levels may be swapped on the way
// (rFirst and rSecond then hold the levels it was found at). A name with a
// quote is never looked up.
BOOL FindTableInDatabase(CString& rFirst, CString& rSecond, const CString& table, BOOL& bSynonym);

}  // namespace catdlg
