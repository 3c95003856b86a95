// Query execution errors: every problem found while a query's references are
// checked, its SQL is generated, prepared and executed, or its rows are
// fetched becomes one of these objects and goes into the query's error list.
// The query shows the list once at the end of a run step: errors stop the
// run, warnings ask whether to go on.
//
// An error carries its texts (inserted into the message), a code (the
// numbers in QueryErrorCode), a message number of the text resource (0: the
// first argument is the message), a severity and the identifier of the query
// it belongs to. GetMessageText is the only way the program turns an error
// into text.
//
// Several classes carry a pointer to the object the error is about (a lost
// catalog column item, an unresolvable reference, an invalid expression).
// The pointer is an identity key only: two errors about the same object are
// the same error. It is never dereferenced, so an error kept in an undo
// snapshot after its object went away stays harmless.
//
// Stored form (in-memory copies only; queries never write their errors to a
// file): the arguments (framework string-array form), code, message number
// and severity as 16-bit words (code and severity read back sign-extended,
// the message number zero-extended: numbers run to 65535), the query id; the
// classes with an extra member append it (pointers in the machine's width,
// which the archive refuses in file mode).
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "ObjectID.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

// Error codes.
namespace QueryErrorCode {
constexpr int DatabaseLayer = 1;
constexpr int ProcessingLevelRefused = 100;
constexpr int LostCatalogColumn = 101;
constexpr int LostCatalogReference = 102;
constexpr int DeniedCatalogColumn = 103;
constexpr int PermissionRefused104 = 104;
constexpr int PermissionRefused105 = 105;
constexpr int PermissionRefused106 = 106;
constexpr int CircularReportReference = 107;
constexpr int PickListSourcesUnsatisfied = 108;
constexpr int TooManyTablesRefused = 109;
constexpr int InvalidExpression = 110;
constexpr int DistinctRefused = 111;
constexpr int PickListDisplayColumnMissing = 113;
constexpr int PickListUseColumnMissing = 114;
constexpr int NoUniqueColumnNames = 115;
constexpr int PickListSourceFailed = 116;
constexpr int SqlOverflow = 117;
// An answer given without the run-time dialog is not a value of its
// prompt's type, or does not fit where it is shown.
constexpr int PromptAnswerRefused = 118;
constexpr int TooManyTablesWarning = 300;
constexpr int RowLimitReached = 301;
constexpr int EstimatedTimeExceeded = 302;
constexpr int DistinctWarning = 303;
constexpr int PermissionWarning304 = 304;
constexpr int PermissionWarning305 = 305;
constexpr int PermissionWarning306 = 306;
constexpr int XtabFirst = 307;
constexpr int XtabLast = 311;
constexpr int ExecutionFailed = 500;
constexpr int RowsToRetrieveReached = 501;
constexpr int NestedReportNotOpened = 502;
constexpr int NestedReportItemMissing = 503;
}  // namespace QueryErrorCode

// Severities.
namespace QueryErrorSeverity {
constexpr int Warning = 0;        // the user may go on
constexpr int Error = 1;          // the run stops
constexpr int RunTimeStop = 2;    // a limit was reached or the execution failed
constexpr int DatabaseError = 3;  // the database layer reported it
}  // namespace QueryErrorSeverity

class QueryExeError : public ZelObject {
    DECLARE_DYNAMIC(QueryExeError)
public:
    // No arguments, code, message number and severity 0, the null query id.
    QueryExeError() = default;
    QueryExeError(const ObjectID& queryId, int nCode, int nMessageId, int nSeverity);
    ~QueryExeError() override = default;

    void Serialize(MFCArchive& ar) override;

    // The message number's text with the arguments inserted in order; the
    // plain text of the number without arguments; empty for number 0
    // without arguments.
    virtual void GetMessageText(CString& text) const;
    // The code as a 16-bit value.
    virtual WORD GetCode() const { return static_cast<WORD>(m_nCode); }
    // Same code and same query id; the classes with an extra member also
    // compare it.
    virtual BOOL IsSame(const QueryExeError& other) const;

    CString MessageText() const {
        CString text;
        GetMessageText(text);
        return text;
    }
    int GetCodeValue() const { return m_nCode; }
    int GetMessageId() const { return m_nMessageId; }
    int GetSeverity() const { return m_nSeverity; }
    void SetSeverity(int nSeverity) { m_nSeverity = nSeverity; }
    const ObjectID& GetQueryId() const { return m_queryId; }
    void SetQueryId(const ObjectID& id) { m_queryId = id; }

    const CStringArray& GetArguments() const { return m_arguments; }
    void AddArgument(const CString& text) { m_arguments.Add(text); }
    int GetArgumentCount() const { return static_cast<int>(m_arguments.GetSize()); }

protected:
    // Equal argument counts and texts.
    BOOL HasSameArguments(const QueryExeError& other) const;

private:
    CStringArray m_arguments;
    int m_nCode = 0;
    int m_nMessageId = 0;
    int m_nSeverity = 0;
    ObjectID m_queryId;
};

// ---- the classes without members of their own ------------------------------------

class BadSqlError : public QueryExeError {
    DECLARE_SERIAL(BadSqlError)
public:
    BadSqlError() = default;
    // Severity 1.
    BadSqlError(const ObjectID& queryId, int nCode, int nMessageId)
        : QueryExeError(queryId, nCode, nMessageId, QueryErrorSeverity::Error) {}
};

class RunTimeError : public QueryExeError {
    DECLARE_SERIAL(RunTimeError)
public:
    RunTimeError() = default;
    using QueryExeError::QueryExeError;
};

class SubQueryError : public QueryExeError {
    DECLARE_SERIAL(SubQueryError)
public:
    SubQueryError() = default;
    using QueryExeError::QueryExeError;
};

class SqlOverflowError : public QueryExeError {
    DECLARE_SERIAL(SqlOverflowError)
public:
    SqlOverflowError() = default;
    // Code 117, message IDS_QUERY_SQL_OVERFLOW, severity 1.
    explicit SqlOverflowError(const ObjectID& queryId);
};

// Crosstab checks: also the arguments must agree for two errors to be the
// same.
class XtabQueryError : public QueryExeError {
    DECLARE_SERIAL(XtabQueryError)
public:
    XtabQueryError() = default;
    using QueryExeError::QueryExeError;
    BOOL IsSame(const QueryExeError& other) const override;
};

// The error that the database layer reported: its text is the first
// argument (the short text; the second is the full text).
class QueryBrnError : public QueryExeError {
    DECLARE_SERIAL(QueryBrnError)
public:
    QueryBrnError() = default;
    // Code 1, message 0, severity 3, the null query id.
    QueryBrnError(LONG nStatus, const CString& shortText, const CString& fullText);

    void Serialize(MFCArchive& ar) override;
    void GetMessageText(CString& text) const override;
    BOOL IsSame(const QueryExeError& other) const override;
    LONG GetStatus() const { return m_nStatus; }

private:
    LONG m_nStatus = 0;
};

// ---- the catalog no longer answers what the report refers to -----------------------

class CatalogReportSyncErr : public QueryExeError {
    DECLARE_DYNAMIC(CatalogReportSyncErr)
public:
    CatalogReportSyncErr() = default;
    using QueryExeError::QueryExeError;
};

// An error about one object: the object's address is the identity key
// (never dereferenced, see the top of this file).
class ObjectKeyedErrorPart {
public:
    const void* GetSubject() const { return m_pSubject; }

protected:
    void SetSubject(const void* pSubject) { m_pSubject = pSubject; }
    void SerializeSubject(MFCArchive& ar);

private:
    const void* m_pSubject = nullptr;
};

// A catalog column item that the query uses is gone.
class LostCatalogColumnErr : public CatalogReportSyncErr, public ObjectKeyedErrorPart {
    DECLARE_SERIAL(LostCatalogColumnErr)
public:
    LostCatalogColumnErr() = default;
    // Code 101, message IDS_QUERY_LOST_CATALOG_COLUMN, severity 1. With an item the two arguments
    // are its path and its database column address; without one there are
    // none.
    LostCatalogColumnErr(const ObjectID& queryId, const CObject* pItem, const CString& itemPath,
                         const CString& columnAddress);
    void Serialize(MFCArchive& ar) override;
    BOOL IsSame(const QueryExeError& other) const override;
};

// A catalog value the query refers to cannot be resolved: a query-side
// catalog reference or a catalog prompt reference token.
class LostCatalogReferenceErr : public CatalogReportSyncErr, public ObjectKeyedErrorPart {
    DECLARE_SERIAL(LostCatalogReferenceErr)
public:
    LostCatalogReferenceErr() = default;
    // Code 102, message IDS_QUERY_LOST_CATALOG_REFERENCE, severity 1; one argument: the reference's
    // stored name text, or the token's text.
    LostCatalogReferenceErr(const ObjectID& queryId, const CObject* pReference, const CString& text);
    void Serialize(MFCArchive& ar) override;
    BOOL IsSame(const QueryExeError& other) const override;
};

// An expression of the query is invalid (kind 0), refers to an unusable
// value (1) or names an unknown user function (2).
class InvalidQueryExprErr : public CatalogReportSyncErr, public ObjectKeyedErrorPart {
    DECLARE_SERIAL(InvalidQueryExprErr)
public:
    InvalidQueryExprErr() = default;
    // Code 110, severity 1, the given message number.
    InvalidQueryExprErr(const ObjectID& queryId, int nKind, int nMessageId, const CObject* pExpression);
    void Serialize(MFCArchive& ar) override;
    // Same code, query id, expression and kind. Errors whose expression is
    // not known (made where only the texts are) compare their texts
    // instead, so two different unknown expressions stay two errors.
    BOOL IsSame(const QueryExeError& other) const override;
    int GetKind() const { return m_nKind; }

private:
    int m_nKind = 0;
};

// ---- the governor --------------------------------------------------------------------

class GovernorViolationErr : public QueryExeError {
    DECLARE_DYNAMIC(GovernorViolationErr)
public:
    GovernorViolationErr() = default;
    using QueryExeError::QueryExeError;
};

class GovLimitErr : public GovernorViolationErr {
    DECLARE_SERIAL(GovLimitErr)
public:
    GovLimitErr() = default;
    using GovernorViolationErr::GovernorViolationErr;
};

class GovPermissionErr : public GovernorViolationErr {
    DECLARE_SERIAL(GovPermissionErr)
public:
    GovPermissionErr() = default;
    using GovernorViolationErr::GovernorViolationErr;
};

// The governor denies a catalog column to the user class.
class GovDeniedColumnErr : public GovernorViolationErr, public ObjectKeyedErrorPart {
    DECLARE_SERIAL(GovDeniedColumnErr)
public:
    GovDeniedColumnErr() = default;
    // Code 103, message IDS_QUERY_DENIED_CATALOG_COLUMN, severity 1; with an item one argument, its
    // name.
    GovDeniedColumnErr(const ObjectID& queryId, const CObject* pItem, const CString& itemName);
    void Serialize(MFCArchive& ar) override;
    BOOL IsSame(const QueryExeError& other) const override;
};
