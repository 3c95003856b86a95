// A query's error list and error window, and the queries that decide which
// list errors go to: the outermost query of a nested run and the query whose
// references are being resolved (one of each per thread).
#include "AtQuery.h"
#include "data/errors/QueryErrorList.h"

namespace {

// Each thread has its own: the value-fetch worker runs a query of its own
// while the user-interface thread resolves and runs others.
thread_local AtQuery* g_pOutermostQuery = nullptr;
thread_local AtQuery* g_pResolvingQuery = nullptr;

}  // namespace

AtQuery* GetOutermostQuery() { return g_pOutermostQuery; }
void SetOutermostQuery(AtQuery* pQuery) { g_pOutermostQuery = pQuery; }

ZelLinkDocument* GetReportDocumentOfRun(const AtQuery* pInHand) {
    if (g_pOutermostQuery != nullptr && g_pOutermostQuery->GetReportDocument() != nullptr)
        return g_pOutermostQuery->GetReportDocument();
    return pInHand != nullptr ? pInHand->GetReportDocument() : nullptr;
}

AtQuery* GetCurrentResolvingQuery() { return g_pResolvingQuery; }
void SetCurrentResolvingQuery(AtQuery* pQuery) { g_pResolvingQuery = pQuery; }

ObjectID GetCurrentQueryId() {
    return g_pResolvingQuery != nullptr ? g_pResolvingQuery->GetQueryId() : ObjectID::GetNull();
}

CurrentQueryScope::CurrentQueryScope(AtQuery* pQuery) : m_pPrevious(g_pResolvingQuery) { g_pResolvingQuery = pQuery; }
CurrentQueryScope::~CurrentQueryScope() { g_pResolvingQuery = m_pPrevious; }

CObList& AtQuery::GetErrorList() {
    if (m_nQueryUse == QueryUse::Nested && g_pOutermostQuery != nullptr && g_pOutermostQuery != this)
        return g_pOutermostQuery->m_errors;
    return m_errors;
}

IQueryErrorWindow* AtQuery::GetErrorWindow() const {
    if (m_nQueryUse == QueryUse::Nested && g_pOutermostQuery != nullptr && g_pOutermostQuery != this)
        return g_pOutermostQuery->m_pErrorWindow;
    return m_pErrorWindow;
}

void AtQuery::SetErrorWindow(IQueryErrorWindow* pWindow) {
    if (m_nQueryUse == QueryUse::Nested && g_pOutermostQuery != nullptr && g_pOutermostQuery != this)
        g_pOutermostQuery->m_pErrorWindow = pWindow;
    else
        m_pErrorWindow = pWindow;
}

void AtQuery::ClearErrors(const CRuntimeClass* pClass, BOOL bForce) {
    const BOOL bNested = m_nQueryUse == QueryUse::Nested;
    if (!bNested || bForce) DeleteErrorsOfClass(GetErrorList(), pClass);
    if (pClass == nullptr && !bNested) {
        if (IQueryErrorWindow* pWindow = GetErrorWindow()) {
            SetErrorWindow(nullptr);
            pWindow->Close();
        }
    }
}
