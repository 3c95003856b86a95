/*
 * Tracks which query is resolving report references, which one is outermost, and which reports are
 * open between them. Entering and leaving must be paired, innermost first, because each caller
 * holds the query to restore. Entering a nested report adds its path to the chain or, when the
 * path is already there, reports the circle to the outermost query and throws.
 */
#include "QueryReferenceScope.h"

#include "AtQuery.h"
#include "Exceptions.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

namespace {

void EndChain() { GetReportNameChain().RemoveAll(); }

// The error goes to the outermost list (the current query's own list when
// no chain runs), then the reference stops.
[[noreturn]] void AddAndStop(QueryExeError* pError) {
    CObList* pList = GetOutermostErrorList();
    AtQuery* pCurrent = GetCurrentResolvingQuery();
    if (pList == nullptr && pCurrent != nullptr) pList = &pCurrent->GetErrorList();
    // Without any list to take it, the error is deleted here; the exception is thrown either way.
    if (pList != nullptr)
        AddErrorUnlessDuplicate(*pList, pError);
    else
        delete pError;
    AfxThrowUserException();
}

}  // namespace

void EnterReportReferenceScope(AtQuery* pQuery, AtQuery*& rpSaved) {
    rpSaved = GetCurrentResolvingQuery();
    SetCurrentResolvingQuery(pQuery);
    // A null or nested query becomes current but leaves the outermost query and its chain alone.
    if (pQuery == nullptr || pQuery->GetQueryUse() != QueryUse::Ordinary) return;
    if (GetOutermostQuery() == nullptr || GetOutermostQuery() == pQuery) {
        EndChain();
        SetOutermostQuery(pQuery);
    }
}

void LeaveReportReferenceScope(AtQuery* pQuery, AtQuery* pSaved) {
    // If A is outermost and B was entered inside it, leaving B keeps the chain and only makes A
    // current again; leaving A clears both.
    if (GetOutermostQuery() == nullptr || GetOutermostQuery() == pQuery) {
        EndChain();
        SetOutermostQuery(nullptr);
    }
    SetCurrentResolvingQuery(pSaved);
}

CObList* GetOutermostErrorList() {
    AtQuery* pOutermost = GetOutermostQuery();
    return pOutermost != nullptr ? &pOutermost->GetOwnErrorList() : nullptr;
}

void GetReferenceChainText(CString& text) {
    CStringList& chain = GetReportNameChain();
    for (POSITION pos = chain.GetHeadPosition(); pos != nullptr;) {
        const CString& name = chain.GetNext(pos);
        if (!text.IsEmpty()) text += " -> ";
        text += name;
    }
}

BOOL IsReportInChain(const CString& reportPath) {
    CStringList& chain = GetReportNameChain();
    for (POSITION pos = chain.GetHeadPosition(); pos != nullptr;) {
        if (chain.GetNext(pos) == reportPath) return TRUE;
    }
    return FALSE;
}

void EnterNestedReportReference(const CString& reportPath) {
    if (IsReportInChain(reportPath)) {
        // With A and B in the chain, a second reference to A gives "A -> B -> A".
        CString text;
        GetReferenceChainText(text);
        if (!text.IsEmpty()) text += " -> ";
        text += reportPath;
        AddAndStop(MakeSubQueryError(GetCurrentQueryId(), QueryErrorCode::CircularReportReference, text));
    }
    GetReportNameChain().AddTail(reportPath);
}

void FailNestedReportReference(int nCode, const CString& text, const CString* pSecondText) {
    AddAndStop(MakeSubQueryError(GetCurrentQueryId(), nCode, text, pSecondText));
}
