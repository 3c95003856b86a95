/*
 * Runs a pick list's query and copies its first rows into pairs of texts, so that callers need
 * nothing of the result after it is closed.
 */
#include "PromptRunServices.h"

#include "AtPickListPrompt.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "layout/format/DisplayValueFormat.h"

CString SqlLiteralValueText(const AtQCol& column, DWORD dwRow) {
    CString text;
    if (column.IsNull(dwRow)) return text;
    column.GetFormattedValueText(dwRow, text, TRUE, FALSE);
    return text;
}

ObjectID PromptRunServices::GetCurrentQueryId() { return ::GetCurrentQueryId(); }

BOOL PromptRunServices::FetchPickListRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxRows,
                                          std::vector<PicklistPair>& rows) {
    rows.clear();
    if (maxRows <= 0) return TRUE;
    // A new query retrieves nothing until told to.
    query.SetOptionB(1);
    if (!query.Execute(TRUE, FALSE)) {
        // A failed run closes its result too and leaves rows empty, since they were cleared on
        // entry.
        query.CloseResult();
        return FALSE;
    }
    DWORD dwRow = 0;
    // The run may have fetched rows already; reading then starts at index 0, and otherwise the
    // first row is fetched here.
    BOOL bRow = query.GetFetchedRowCount() > 0 || query.FetchFirstRow(dwRow);
    while (bRow && rows.size() < static_cast<size_t>(maxRows)) {
        // A skipped row does not count towards maxRows: with maxRows 2 and use values null, A, B,
        // both A and B are returned.
        if (!use.IsNull(dwRow)) {
            PicklistPair pair;
            pair.use = SqlLiteralValueText(use, dwRow);
            if (display != nullptr && !display->IsNull(dwRow))
                display->GetValueText(dwRow, pair.display, MakeDefaultDisplayFormat(display->GetDataType()));
            rows.push_back(pair);
        }
        DWORD dwNext = 0;
        bRow = query.FetchNextRow(dwRow, dwNext, FALSE);
        dwRow = dwNext;
    }
    query.CloseResult();
    return TRUE;
}
