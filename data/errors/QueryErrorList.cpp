/*
 * Keeps a list of query errors free of duplicates and answers questions about it. The elements are
 * plain CObject pointers, so each goes through AsError before it is used as an error, and the
 * yes-or-no questions are AnyError scans with different tests. What counts as a duplicate is
 * decided by the virtual IsSame of the error classes. An error that is refused or removed is
 * deleted here.
 */
#include "data/errors/QueryErrorList.h"

#include "CollLists.h"
#include "data/errors/QueryExeError.h"

namespace {

// The class check comes before the cast and also accepts derived classes; a null element gives
// null.
const QueryExeError* AsError(const CObject* pObject) {
    return pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(QueryExeError))
               ? static_cast<const QueryExeError*>(pObject)
               : nullptr;
}

// TRUE when some error of the list passes the test.
template <class Test>
BOOL AnyError(const CObList& errors, Test test) {
    // GetNext returns the current element and moves pos on, so the loop has no step of its own.
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        const QueryExeError* pError = AsError(errors.GetNext(pos));
        if (pError != nullptr && test(*pError)) return TRUE;
    }
    return FALSE;
}

BOOL ListHoldsSame(const CObList& errors, const QueryExeError& error) {
    // The listed error is the one asked, so its class's override decides: two crosstab errors of
    // code 307 with different arguments both stay.
    return AnyError(errors, [&](const QueryExeError& listed) { return listed.IsSame(error); });
}

}  // namespace

void AddErrorUnlessDuplicate(CObList& errors, QueryExeError*& pError) {
    if (pError == nullptr) return;
    if (ListHoldsSame(errors, *pError)) {
        delete pError;
        // The caller's pointer is cleared because its object is gone. After a successful add it
        // still points to the error, which the list now owns.
        pError = nullptr;
        return;
    }
    errors.AddTail(pError);
}

BOOL AddErrorIfNew(CObList& errors, QueryExeError* pError) {
    // The copy takes the reset to null, so the caller's own pointer is left unchanged and must not
    // be used after FALSE.
    QueryExeError* pKept = pError;
    AddErrorUnlessDuplicate(errors, pKept);
    return pKept != nullptr;
}

BOOL SameErrors(const CObList& first, const CObList& second) {
    // The search below runs one way only. Without this check a list with code 107 would equal one
    // with 107 and 108.
    if (first.GetCount() != second.GetCount()) return FALSE;
    for (POSITION pos = first.GetHeadPosition(); pos != nullptr;) {
        const QueryExeError* pError = AsError(first.GetNext(pos));
        if (pError == nullptr) continue;
        if (!AnyError(second, [&](const QueryExeError& other) { return pError->IsSame(other); })) return FALSE;
    }
    return TRUE;
}

BOOL HasErrorOfSeverity(const CObList& errors, int nSeverity) {
    // An exact match, not a threshold: a list with only a severity 2 error has no errors for
    // HasErrors.
    return AnyError(errors, [&](const QueryExeError& e) { return e.GetSeverity() == nSeverity; });
}

BOOL HasErrors(const CObList& errors) { return HasErrorOfSeverity(errors, QueryErrorSeverity::Error); }

BOOL HasWarnings(const CObList& errors) { return HasErrorOfSeverity(errors, QueryErrorSeverity::Warning); }

BOOL HasCatalogSyncError(const CObList& errors) {
    // This also covers InvalidQueryExprErr, which derives from the same base as the two
    // lost-catalog classes.
    return AnyError(errors, [](const QueryExeError& e) { return e.IsKindOf(RUNTIME_CLASS(CatalogReportSyncErr)); });
}

BOOL HasBlockingPermissionError(const CObList& errors) {
    return AnyError(errors, [](const QueryExeError& e) {
        return e.IsKindOf(RUNTIME_CLASS(GovPermissionErr)) && e.GetSeverity() == QueryErrorSeverity::Error;
    });
}

BOOL HasDeniedColumnError(const CObList& errors) {
    // GovDeniedColumnErr is not a GovPermissionErr, so HasBlockingPermissionError does not report
    // it even at severity 1.
    return AnyError(errors, [](const QueryExeError& e) { return e.IsKindOf(RUNTIME_CLASS(GovDeniedColumnErr)); });
}

void DeleteErrorsOfClass(CObList& errors, const CRuntimeClass* pClass) {
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        // Remembered before GetNext moves on, so that removing this node leaves pos valid.
        const POSITION current = pos;
        CObject* pObject = errors.GetNext(pos);
        if (AsError(pObject) == nullptr) continue;
        if (pClass != nullptr && !pObject->IsKindOf(pClass)) continue;
        errors.RemoveAt(current);
        delete pObject;
    }
}
