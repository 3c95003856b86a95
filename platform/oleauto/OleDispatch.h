// How an automation member reports a failure to its client: a dispatch
// exception (thrown by value, caught by reference) that carries an
// automation error number of the string table and a description. And the
// bracket around an automation member: a member that is called while
// another one is still under way on the thread (an earlier member waits
// and dispatches window messages) is refused as busy.
#pragma once

#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"

class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(WORD wCode, const char* lpszDescription, UINT nHelpContext, SCODE scError = 0);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    WORD m_wCode;                // the automation error number
    CString m_strDescription;
    DWORD m_dwHelpContext;       // the same number
    SCODE m_scError;             // the database layer's status, for a database failure; else 0
};

// Raises the automation error: the description is the given text, or the
// string-table text of the number when there is none (null).
[[noreturn]] void ThrowAutomationError(UINT nError, const char* lpszText = nullptr);

// Raises the automation error of a database failure: the description is
// the database layer's explanation (the number's own text when the layer
// gives none), the layer's status goes with it.
[[noreturn]] void ThrowAutomationDatabaseError(UINT nError, const char* lpszLayerText, int nLayerStatus);

// Brackets one automation member on the calling thread. Entering while
// another member is under way on the thread raises the busy error.
class AutomationCallScope {
public:
    AutomationCallScope();
    ~AutomationCallScope();
    AutomationCallScope(const AutomationCallScope&) = delete;
    AutomationCallScope& operator=(const AutomationCallScope&) = delete;

    // Raises the busy error while a member is under way on the thread,
    // without entering (a property that hands out a new object).
    static void CheckNotBusy();
};
