// The prompt layer's services that sit on the query run: a pick list over
// catalog items (or a report's query) runs its query through the query's
// own road and reads its first rows; errors name the query whose run is in
// progress. The report documents' services (the report of a document,
// opening a report file) are the application's (ReportSourceServices):
// here they answer as a program with no report open, and opening one fails
// loudly. InstallPromptLayer installs these.
#pragma once

#include "PromptServices.h"

class AtQuery;

class PromptRunServices : public IPromptServices {
public:
    ObjectID GetCurrentQueryId() override;
    // Runs the query (its rows retrieved) and reads at most maxRows rows,
    // from the first: each use value written as the text of an SQL literal,
    // each display value in its type's default display format. A row whose use value
    // is missing gives no value. The result is closed afterwards.
    BOOL FetchPickListRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxRows,
                           std::vector<PicklistPair>& rows) override;
};

// The column's value in the row as the text of an SQL literal of its type
// (the format "BRN_SQL": numbers with a point, dates yyyy-mm-dd, times
// hh:mm:ss.sss, texts as they stand with their trailing blanks); empty for
// a missing value.
CString SqlLiteralValueText(const AtQCol& column, DWORD dwRow);
