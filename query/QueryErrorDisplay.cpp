/*
 * Turns the errors collected in a query's list into text, shows them, and decides whether the run
 * may go on. TakeStatementErrors first brings over what the statement's SQL environment gathered;
 * ShowErrors then judges the list, errors before warnings. For a nested query that list can be the
 * outermost query's, so the query id on each error tells whose it is.
 */
#include "QueryErrorDisplay.h"

#include "AtQuery.h"
#include "QueryReferenceScope.h"
#include "QueryRunPresenter.h"
#include "ZelAppContext.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/SqlQuery.h"
#include "QueryCatalogSession.h"

namespace {

// In a warning box the severity is not looked at; elsewhere anything that is neither error nor
// warning gets the general heading.
UINT HeadingOf(const QueryExeError& error, BOOL bWarningBox) {
    if (bWarningBox) return IDS_QUERY_WARNINGS_HEADING;
    switch (error.GetSeverity()) {
        case QueryErrorSeverity::Error:
            return IDS_QUERY_ERRORS_HEADING;
        case QueryErrorSeverity::Warning:
            return IDS_QUERY_WARNINGS_HEADING;
        default:
            return IDS_QUERY_OTHER_ERRORS_HEADING;
    }
}

}  // namespace

CString FormatErrorListText(const CObList& errors, BOOL bWarningBox) {
    CString text;
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        const auto* pError = DYNAMIC_DOWNCAST(QueryExeError, errors.GetNext(pos));
        if (pError == nullptr) continue;
        text += ZelGetString(HeadingOf(*pError, bWarningBox));
        text += "\r\n";
        text += pError->MessageText();
        text += "\r\n\r\n";
    }
    return text;
}

BOOL ShowErrors(AtQuery& query, HWND hParent) {
    CObList& errors = query.GetErrorList();
    if (errors.IsEmpty()) return TRUE;
    // An open window stops the run even if the list now holds nothing but warnings.
    if (query.GetErrorWindow() != nullptr) return FALSE;
    const BOOL bNested = query.GetQueryUse() == QueryUse::Nested;
    const BOOL bInteractive = query.GetCatalogSession().IsInteractive();

    if (HasErrors(errors)) {
        // A nested query or one without a user opens no window, yet the answer is still FALSE and
        // the errors stay in the list for the caller.
        if (!bNested && bInteractive) {
            IQueryErrorWindow* pWindow =
                GetQueryRunPresenter().OpenErrorWindow(query, errors, FormatErrorListText(errors, FALSE), hParent);
            if (pWindow != nullptr) query.SetErrorWindow(pWindow);
        }
        return FALSE;
    }
    if (!HasWarnings(errors)) return TRUE;

    // The warnings this query shows: a nested query only its own, a drill
    // target leaves the crosstab warnings out (the drill filter made them).
    CObList shown;
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        auto* pError = DYNAMIC_DOWNCAST(QueryExeError, errors.GetNext(pos));
        if (pError == nullptr || pError->GetSeverity() != QueryErrorSeverity::Warning) continue;
        if (bNested && !(pError->GetQueryId() == query.GetQueryId())) continue;
        if (query.HasDrillFilter() && pError->IsKindOf(RUNTIME_CLASS(XtabQueryError))) continue;
        shown.AddTail(pError);
    }
    // Warnings that were all filtered out raise no question: a nested query whose list holds two
    // warnings of other queries simply goes on.
    if (shown.IsEmpty()) return TRUE;

    const BOOL bGoOn = bInteractive ? GetQueryRunPresenter().AskGoOnAfterWarnings(FormatErrorListText(shown, TRUE))
                                    : query.GetGoOnAtWarnings();
    if (bGoOn && bNested) {
        // Accepted warnings of a nested query leave the outermost list.
        if (CObList* pOutermost = GetOutermostErrorList()) {
            // The walk runs over the borrowed list, so removing from the outermost one does not
            // disturb it. An entry is deleted only after it was found and unlinked there, which
            // keeps that list free of dangling pointers.
            for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
                CObject* pError = shown.GetNext(pos);
                if (POSITION at = pOutermost->Find(pError)) {
                    pOutermost->RemoveAt(at);
                    delete pError;
                }
            }
        }
    }
    return bGoOn;
}

void TakeStatementErrors(AtQuery& query) {
    SqlQuery* pStatement = query.GetStatement();
    if (pStatement == nullptr || !pStatement->HasEnvironment()) return;
    CObList& collected = pStatement->GetEnvironment().GetErrorList();
    while (!collected.IsEmpty()) {
        auto* pError = dynamic_cast<QueryExeError*>(collected.RemoveHead());
        if (pError == nullptr) continue;
        // The id must be this query's own, because ShowErrors compares it when it picks the
        // warnings of a nested query.
        pError->SetQueryId(query.GetQueryId());
        AddErrorUnlessDuplicate(query.GetErrorList(), pError);
    }
}

CString QueryRunFailureText(const AtQuery& query) {
    // The cast is there only because GetErrorList is not const; the list is just read.
    CObList& errors = const_cast<AtQuery&>(query).GetErrorList();
    for (POSITION pos = errors.GetTailPosition(); pos != nullptr;) {
        const auto* pError = dynamic_cast<const QueryBrnError*>(errors.GetPrev(pos));
        if (pError == nullptr) continue;
        CString text;
        pError->GetMessageText(text);
        // An error without text is passed over for an earlier one: with "A" followed by an empty
        // message, the answer is "A".
        if (!text.IsEmpty()) return text;
    }
    return ZelGetString(IDS_DB_ERROR);
}
