/*
 * Turns an error code into a new error object with the help of constant tables, one for each of
 * five error classes, that pair a code with its message number and severity. The functions with a
 * table share one path: FindCode looks up the code, a miss returns null before anything is
 * allocated, and a hit is constructed and then given its arguments, if it takes any. The
 * invalid-expression function has no table and picks its message by kind. Arguments must be added
 * in the order of the message's inserts, because QueryExeError::GetMessageText passes them on in
 * that order.
 */
#include "data/errors/QueryErrorFactories.h"

#include "AtExprToken.h"
#include "AtValue.h"
#include "ZelTextIds.h"
#include "data/errors/QueryExeError.h"

namespace {

// The message number is a UINT like the resource ids, while the error constructors take an int,
// hence the casts below; numbers up to 65535 fit both.
struct CodeEntry {
    int nCode;
    UINT nMessageId;
    int nSeverity;
};

// The entry of nCode in the table, or null.
template <size_t N>
const CodeEntry* FindCode(const CodeEntry (&table)[N], int nCode) {
    // N comes from the array argument, so the loop covers exactly the rows of the table passed in
    // and a new row needs no change here.
    for (const CodeEntry& entry : table)
        if (entry.nCode == nCode) return &entry;
    // Code 502 given to MakeRunTimeError ends here, since that table holds only 500 and 501.
    return nullptr;
}

using namespace QueryErrorCode;
constexpr int kWarning = QueryErrorSeverity::Warning;
constexpr int kError = QueryErrorSeverity::Error;

constexpr CodeEntry kRunTimeCodes[] = {
    {ExecutionFailed, IDS_QUERY_EXECUTION_FAILED, QueryErrorSeverity::RunTimeStop},
    {RowsToRetrieveReached, IDS_QUERY_ROWS_TO_RETRIEVE_REACHED, QueryErrorSeverity::RunTimeStop},
};

// The messages of 113, 114 and 503 have two inserts, those of 107, 108 and 502 one, which is why
// the second text is optional.
constexpr CodeEntry kSubQueryCodes[] = {
    {CircularReportReference, IDS_QUERY_CIRCULAR_REPORT_REFERENCE, kError},
    {PickListSourcesUnsatisfied, IDS_QUERY_PICK_LIST_SOURCES_UNSATISFIED, kError},
    {PickListDisplayColumnMissing, IDS_QUERY_PICK_LIST_DISPLAY_COLUMN_MISSING, kError},
    {PickListUseColumnMissing, IDS_QUERY_PICK_LIST_USE_COLUMN_MISSING, kError},
    {NestedReportNotOpened, IDS_QUERY_NESTED_REPORT_NOT_OPENED, kError},
    {NestedReportItemMissing, IDS_QUERY_NESTED_REPORT_ITEM_MISSING, kError},
};

constexpr CodeEntry kXtabCodes[] = {
    {307, IDS_QUERY_CROSSTAB_307, kError}, {308, IDS_QUERY_CROSSTAB_308, kError},
    {309, IDS_QUERY_CROSSTAB_309, kError}, {310, IDS_QUERY_CROSSTAB_310, kError},
    {311, IDS_QUERY_CROSSTAB_311, kError},
};

// A table count over the limit has two codes, 109 as an error and 300 as a warning, so IsSame
// keeps the two apart.
constexpr CodeEntry kGovLimitCodes[] = {
    {TooManyTablesRefused, IDS_QUERY_TOO_MANY_TABLES_REFUSED, kError},
    {TooManyTablesWarning, IDS_QUERY_TOO_MANY_TABLES_WARNING, kWarning},
    {RowLimitReached, IDS_QUERY_ROW_LIMIT_REACHED, kWarning},
    {EstimatedTimeExceeded, IDS_QUERY_ESTIMATED_TIME_EXCEEDED, kWarning},
};

// The severity does not follow from the code's range: 111 is a warning like 303 to 306, while 100
// and 104 to 106 are errors. HasBlockingPermissionError depends on this column.
constexpr CodeEntry kGovPermissionCodes[] = {
    {ProcessingLevelRefused, IDS_QUERY_PROCESSING_LEVEL_REFUSED, kError},
    {PermissionRefused104, IDS_QUERY_PERMISSION_REFUSED_104, kError},
    {PermissionRefused105, IDS_QUERY_PERMISSION_REFUSED_105, kError},
    {PermissionRefused106, IDS_QUERY_PERMISSION_REFUSED_106, kError},
    {DistinctRefused, IDS_QUERY_DISTINCT_REFUSED, kWarning},
    {DistinctWarning, IDS_QUERY_DISTINCT_WARNING, kWarning},
    {PermissionWarning304, IDS_QUERY_PERMISSION_WARNING_304, kWarning},
    {PermissionWarning305, IDS_QUERY_PERMISSION_WARNING_305, kWarning},
    {PermissionWarning306, IDS_QUERY_PERMISSION_WARNING_306, kWarning},
};

// Indexed by the kind, so the order must stay 0, 1, 2. A further kind also needs the range check
// in MakeInvalidQueryExprError widened.
constexpr UINT kInvalidExprMessages[] = {IDS_EXPR_INVALID, IDS_EXPR_UNUSABLE_REFERENCE,
                                         IDS_EXPR_UNDEFINED_FUNCTION};

}  // namespace

QueryExeError* MakeRunTimeError(const ObjectID& queryId, int nCode, const CString& text) {
    const CodeEntry* pEntry = FindCode(kRunTimeCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    auto* pError = new RunTimeError(queryId, nCode, static_cast<int>(pEntry->nMessageId), pEntry->nSeverity);
    pError->AddArgument(text);
    return pError;
}

QueryExeError* MakeSubQueryError(const ObjectID& queryId, int nCode, const CString& text,
                                 const CString* pSecondText) {
    const CodeEntry* pEntry = FindCode(kSubQueryCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    auto* pError = new SubQueryError(queryId, nCode, static_cast<int>(pEntry->nMessageId), pEntry->nSeverity);
    pError->AddArgument(text);
    // An empty second text still counts as an argument; only a null pointer leaves it out.
    if (pSecondText != nullptr) pError->AddArgument(*pSecondText);
    return pError;
}

QueryExeError* MakeXtabQueryError(const ObjectID& queryId, int nCode, const CString& first, const CString& second,
                                  int nSeverity) {
    const CodeEntry* pEntry = FindCode(kXtabCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    // The severity is the caller's, so the lookup serves to check the code and to get the message
    // number.
    auto* pError = new XtabQueryError(queryId, nCode, static_cast<int>(pEntry->nMessageId), nSeverity);
    pError->AddArgument(first);
    pError->AddArgument(second);
    return pError;
}

QueryExeError* MakeInvalidQueryExprError(const ObjectID& queryId, int nKind, const AtValue* pExpression,
                                         const AtExprToken* pFunctionToken) {
    // Keeps the array index in range: kind 3 or -1 returns here before kInvalidExprMessages is
    // read.
    if (pExpression == nullptr || nKind < 0 || nKind > 2) return nullptr;
    // Checked before the error is created, so that no half-built object has to be freed.
    if (nKind == 2 && pFunctionToken == nullptr) return nullptr;
    auto* pError = new InvalidQueryExprErr(queryId, nKind, static_cast<int>(kInvalidExprMessages[nKind]), pExpression);
    // The path must come first: it is insert %1 for each kind, and the function text of kind 2 is
    // %2.
    pError->AddArgument(pExpression->GetPath());
    if (nKind == 2) {
        CString functionText;
        pFunctionToken->GetText(functionText, nullptr);
        pError->AddArgument(functionText);
    }
    return pError;
}

QueryExeError* MakeGovLimitError(const ObjectID& queryId, int nCode, const CString& first, const CString& second) {
    const CodeEntry* pEntry = FindCode(kGovLimitCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    auto* pError = new GovLimitErr(queryId, nCode, static_cast<int>(pEntry->nMessageId), pEntry->nSeverity);
    // Both texts are added for each code; the message of 301 takes the row limit as %1 and as %2.
    pError->AddArgument(first);
    pError->AddArgument(second);
    return pError;
}

QueryExeError* MakeGovPermissionError(const ObjectID& queryId, int nCode) {
    const CodeEntry* pEntry = FindCode(kGovPermissionCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    // Without arguments GetMessageText returns the plain text of the message number.
    return new GovPermissionErr(queryId, nCode, static_cast<int>(pEntry->nMessageId), pEntry->nSeverity);
}
