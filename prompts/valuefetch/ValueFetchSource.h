// What a value-fetch worker reads the values of one column through: a
// one-column query made for the purpose (QueryValueFetchSource.h), run and
// fetched on the worker. Everything the source needs of the model is copied
// when it is made, on the user-interface thread, so the worker shares no
// model object with it.
#pragma once

#include "CString.h"
#include "wintypes.h"

class CObList;

class IValueFetchSource {
public:
    virtual ~IValueFetchSource() = default;
    // On the worker: checks the set-up and runs the query. FALSE when either
    // failed; the error list then tells why (empty: the set-up).
    virtual BOOL Run() = 0;
    // Fetches the first row, resp. the row after dwRow (rows count from 0);
    // FALSE at the end of the result or on a failure (the error list tells
    // which).
    virtual BOOL FetchFirstRow() = 0;
    virtual BOOL FetchNextRow(DWORD dwRow) = 0;
    virtual BOOL IsNull(DWORD dwRow) = 0;
    // The value of the row as shown and as an SQL literal.
    virtual void GetTexts(DWORD dwRow, CString& display, CString& sqlLiteral) = 0;
    // The errors of the run; the worker takes out the first one.
    virtual CObList& GetErrorList() = 0;
    // On the worker, at its end: gives up the results.
    virtual void Release() = 0;
    // Why Run failed when the error list does not tell (a set-up that could
    // not be made); empty otherwise.
    virtual CString GetFailureReason() const = 0;
};
