#include "QueryErrorFactories.h"

#include "AtExprToken.h"
#include "AtValue.h"
#include "QueryErrorMessages.h"
#include "QueryExeError.h"

namespace {

struct CodeEntry {
    int nCode;
    UINT nMessageId;
    int nSeverity;
};

// The entry of nCode in the table, or null.
template <size_t N>
const CodeEntry* FindCode(const CodeEntry (&table)[N], int nCode) {
    for (const CodeEntry& entry : table)
        if (entry.nCode == nCode) return &entry;
    return nullptr;
}

using namespace QueryErrorCode;
namespace Msg = QueryErrorMessage;
constexpr int kWarning = QueryErrorSeverity::Warning;
constexpr int kError = QueryErrorSeverity::Error;

constexpr CodeEntry kRunTimeCodes[] = {
    {ExecutionFailed, Msg::ExecutionFailed, QueryErrorSeverity::RunTimeStop},
    {RowsToRetrieveReached, Msg::RowsToRetrieveReached, QueryErrorSeverity::RunTimeStop},
};

constexpr CodeEntry kSubQueryCodes[] = {
    {CircularReportReference, Msg::CircularReportReference, kError},
    {PickListSourcesUnsatisfied, Msg::PickListSourcesUnsatisfied, kError},
    {PickListDisplayColumnMissing, Msg::PickListDisplayColumnMissing, kError},
    {PickListUseColumnMissing, Msg::PickListUseColumnMissing, kError},
    {NestedReportNotOpened, Msg::NestedReportNotOpened, kError},
    {NestedReportItemMissing, Msg::NestedReportItemMissing, kError},
};

constexpr CodeEntry kXtabCodes[] = {
    {307, Msg::Xtab307, kError}, {308, Msg::Xtab308, kError}, {309, Msg::Xtab309, kError},
    {310, Msg::Xtab310, kError}, {311, Msg::Xtab311, kError},
};

constexpr CodeEntry kGovLimitCodes[] = {
    {TooManyTablesRefused, Msg::TooManyTablesRefused, kError},
    {TooManyTablesWarning, Msg::TooManyTablesWarning, kWarning},
    {RowLimitReached, Msg::RowLimitReached, kWarning},
    {EstimatedTimeExceeded, Msg::EstimatedTimeExceeded, kWarning},
};

constexpr CodeEntry kGovPermissionCodes[] = {
    {ProcessingLevelRefused, Msg::ProcessingLevelRefused, kError},
    {PermissionRefused104, Msg::PermissionRefused104, kError},
    {PermissionRefused105, Msg::PermissionRefused105, kError},
    {PermissionRefused106, Msg::PermissionRefused106, kError},
    {DistinctRefused, Msg::DistinctRefused, kWarning},
    {DistinctWarning, Msg::DistinctWarning, kWarning},
    {PermissionWarning304, Msg::PermissionWarning304, kWarning},
    {PermissionWarning305, Msg::PermissionWarning305, kWarning},
    {PermissionWarning306, Msg::PermissionWarning306, kWarning},
};

constexpr UINT kInvalidExprMessages[] = {Msg::InvalidExpression, Msg::UnusableReference, Msg::UndefinedFunction};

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
    if (pSecondText != nullptr) pError->AddArgument(*pSecondText);
    return pError;
}

QueryExeError* MakeXtabQueryError(const ObjectID& queryId, int nCode, const CString& first, const CString& second,
                                  int nSeverity) {
    const CodeEntry* pEntry = FindCode(kXtabCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    auto* pError = new XtabQueryError(queryId, nCode, static_cast<int>(pEntry->nMessageId), nSeverity);
    pError->AddArgument(first);
    pError->AddArgument(second);
    return pError;
}

QueryExeError* MakeInvalidQueryExprError(const ObjectID& queryId, int nKind, const AtValue* pExpression,
                                         const AtExprToken* pFunctionToken) {
    if (pExpression == nullptr || nKind < 0 || nKind > 2) return nullptr;
    if (nKind == 2 && pFunctionToken == nullptr) return nullptr;
    auto* pError = new InvalidQueryExprErr(queryId, nKind, static_cast<int>(kInvalidExprMessages[nKind]), pExpression);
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
    pError->AddArgument(first);
    pError->AddArgument(second);
    return pError;
}

QueryExeError* MakeGovPermissionError(const ObjectID& queryId, int nCode) {
    const CodeEntry* pEntry = FindCode(kGovPermissionCodes, nCode);
    if (pEntry == nullptr) return nullptr;
    return new GovPermissionErr(queryId, nCode, static_cast<int>(pEntry->nMessageId), pEntry->nSeverity);
}
