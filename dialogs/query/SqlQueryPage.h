// The SQL page of the query dialog's sheet for a typed-in SQL query: the
// statement as one text (a prompt written as its name between question
// marks, ?Order Year?), edited in place; Prompt... puts the token of a
// prompt the user chooses (or defines) in place of the selection; Check has the database prepare it
// (nothing runs) and says whether it took it; OK refuses a statement the
// database does not prepare, with the database's own message, and keeps the
// sheet open on this page. A query that reads a snapshot shows its text
// read-only.
#pragma once

#include "dialogs/query/QuerySheetPage.h"

class SQLMetaQuery;
class wxWindow;

namespace querydlg {

QuerySheetPage* MakeSqlPage(wxWindow* pParent, SQLMetaQuery& metaQuery);

}  // namespace querydlg
