// The two exceptions of SQL generation (thrown by value, caught by
// reference):
//   CCExprGenerationException  the conversion of an expression met something
//                              it cannot convert; only the conversion itself
//                              catches it, and then yields a failed-conversion
//                              node.
//   CSqlGenerationError        a statement cannot be written as it stands (a
//                              failed conversion, a lost column, a node
//                              without SQL); the query's generation run
//                              catches it and reports the message.
#pragma once

#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"
#include "ZelTextIds.h"

class CCExprGenerationException : public CException {
    DECLARE_DYNAMIC(CCExprGenerationException)
public:
    CCExprGenerationException() = default;
    explicit CCExprGenerationException(DWORD dwCode) : m_dwCode(dwCode) {}
    DWORD GetCode() const { return m_dwCode; }

private:
    DWORD m_dwCode = 0;
};

// Throws a new CCExprGenerationException carrying the code.
[[noreturn]] void ThrowCExprGenerationException(DWORD dwCode = 0);

class CSqlGenerationError : public CException {
    DECLARE_DYNAMIC(CSqlGenerationError)
public:
    // "An expression could not be turned into SQL."
    static constexpr UINT nFailedConversion = IDS_SQLGEN_FAILED_CONVERSION;
    // "A column of the catalog is missing; the SQL statement cannot be written."
    static constexpr UINT nMissingColumn = IDS_SQLGEN_MISSING_COLUMN;
    // "SQL was generated outside a generation run."
    static constexpr UINT nNoGenerationRun = IDS_SQLGEN_NO_GENERATION_RUN;
    // "A query column has no SQL expression."
    static constexpr UINT nUnresolvedColumn = IDS_SQLGEN_UNRESOLVED_COLUMN;
    // "The condition of a join cannot be turned into SQL."
    static constexpr UINT nJoinCondition = IDS_SQLGEN_JOIN_CONDITION;

    explicit CSqlGenerationError(UINT nMessageId, const CString& detail = CString())
        : m_nMessageId(nMessageId), m_detail(detail) {}
    UINT GetMessageId() const { return m_nMessageId; }
    // What the message is about (an expression's text, a column name), or empty.
    const CString& GetDetail() const { return m_detail; }
    // The message text, followed by the detail when there is one.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

private:
    UINT m_nMessageId;
    CString m_detail;
};
