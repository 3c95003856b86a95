#include "QueryPromptAsking.h"

#include <vector>

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "PromptDialogs.h"
#include "PromptErrors.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptCollection.h"
#include "QueryReferenceScope.h"
#include "ZelAppContext.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "QueryCatalogSession.h"

namespace {

// The collected prompts a user answers: not answered by a drill filter, not
// a parameter prompt (those take their values from another query's row).
void SelectPromptsToAsk(const AtPromptHolder::List& collected, AtPromptHolder::List& toAsk) {
    for (POSITION pos = collected.GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = collected.GetNext(pos);
        const AtPrompt* prompt = holder->Get();
        if (prompt == nullptr || prompt->IsAnsweredByFilter() || prompt->IsParameterPrompt()) continue;
        if (toAsk.FindHolder(*holder) == nullptr) toAsk.AddTail(*holder);
    }
}

BOOL AnyWithoutValue(const AtPromptHolder::List& prompts) {
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = prompts.GetNext(pos)->Get();
        if (prompt != nullptr && !prompt->HasValue()) return TRUE;
    }
    return FALSE;
}

// With bOnlyMissing, the prompts are asked only while one has no value and
// the query has not run (a typed-in query must then prepare again).
BOOL ShouldAsk(AtQuery& query, const AtPromptHolder::List& toAsk, BOOL bOnlyMissing) {
    if (!bOnlyMissing) return TRUE;
    if (!AnyWithoutValue(toAsk)) return FALSE;
    if (query.IsTypeInQuery()) query.SetPrepared(FALSE);
    return !query.IsExecuted();
}

// A report pick list whose sources lead back to the report being run.
BOOL SourcesLeadBack(AtQuery& query, const char* lpszReportName) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
    return manager.CheckReportPickListSources(lpszReportName);
}

void AddCircularSourceError(AtQuery& query) {
    CString chain;
    GetReferenceChainText(chain);
    CObList* errors = GetOutermostErrorList();
    if (errors == nullptr) errors = &query.GetErrorList();
    QueryExeError* error = MakeSubQueryError(query.GetQueryId(), QueryErrorCode::PickListSourcesUnsatisfied, chain);
    AddErrorUnlessDuplicate(*errors, error);
}

BOOL HasAnswersAttached(const AtQuery& query) {
    return query.GetPromptAnswers() != nullptr && query.GetPromptAnswerCursor() != nullptr;
}

// The interactive road: answers attached, else the run-time dialog.
BOOL AskInteractively(AtQuery& query, const AtPromptHolder::List& toAsk, const char* lpszReportName) {
    BOOL goOn = TRUE;
    if (SourcesLeadBack(query, lpszReportName)) {
        AddCircularSourceError(query);
    } else if (HasAnswersAttached(query)) {
        ApplyQueryPromptAnswers(query, toAsk);
    } else {
        const int answer = GetPromptDialogs().AskRunPrompts(query, toAsk);
        goOn = answer == IDOK;
        if (goOn) {
            ApplyQueryPromptValues(query, toAsk);
            query.RefreshLocalSnapshots();
        }
        query.SetExecuted(TRUE);
    }
    CObList& errors = query.GetErrorList();
    if (HasErrors(errors) || HasWarnings(errors)) {
        ShowErrors(query);
        query.SetExecuted(TRUE);
        return FALSE;
    }
    return goOn;
}

}  // namespace

BOOL AskQueryPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) {
    int nResolution = 0;
    if (!query.PrepareReferences(nResolution, FALSE)) {
        ShowErrors(query);
        return FALSE;
    }
    if (bAsNested) query.SetQueryUse(QueryUse::Nested);

    ReportReferenceScope scope(&query);
    AtPromptHolder::List collected;
    BOOL unresolved = FALSE;
    // A catalog prompt that cannot be found stops the run (its errors are
    // shown); a query without prompts goes on.
    if (!CollectQueryPrompts(query, collected, &unresolved)) return !unresolved;
    query.ClearErrors(nullptr, TRUE);

    AtPromptHolder::List toAsk;
    SelectPromptsToAsk(collected, toAsk);
    // Nothing a user answers: the run goes on (parameter prompts and prompts
    // a drill filter answered have their values already).
    if (toAsk.IsEmpty()) return TRUE;
    if (!ShouldAsk(query, toAsk, bOnlyMissing)) return TRUE;

    if (query.GetCatalogSession().IsInteractive()) return AskInteractively(query, toAsk, lpszReportName);

    // Without a user nothing can be asked: the caller reports the error.
    if (SourcesLeadBack(query, lpszReportName)) throw PromptAnswerError(PromptAnswerError::kCircularSource);
    if (!HasAnswersAttached(query)) throw PromptAnswerError(PromptAnswerError::kCannotAsk);
    ApplyQueryPromptAnswers(query, toAsk);
    return TRUE;
}

void ApplyQueryPromptAnswers(AtQuery& query, const AtPromptHolder::List& prompts) {
    CStringList* answers = query.GetPromptAnswers();
    POSITION* cursor = query.GetPromptAnswerCursor();
    if (answers == nullptr || cursor == nullptr) return;
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    manager.ApplyAnswerList(prompts, *answers, *cursor);
}

void ApplyQueryPromptValues(AtQuery& query, const AtPromptHolder::List& prompts) {
    std::vector<IExprPromptHolder*> holders;
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) holders.push_back(prompts.GetNext(pos));
    const CObList& extra = query.GetExtraColumns();
    for (POSITION pos = extra.GetHeadPosition(); pos != nullptr;) {
        const auto* column = DYNAMIC_DOWNCAST(AtQCol, const_cast<CObList&>(extra).GetNext(pos));
        AtExpr* expression = column != nullptr ? column->GetExpression() : nullptr;
        if (expression != nullptr && expression->HasPromptToken()) expression->ApplyPromptAnswers(holders);
    }
}

BOOL AnswerQueryPromptsFromLinks(AtQuery& query) {
    AtPromptHolder::List collected;
    CollectQueryPrompts(query, collected);
    // Prompts that follow another are not collected: every prompt the
    // query's expressions use is looked at.
    CObList expressions;
    if (!query.CollectPromptExpressions(expressions, TRUE)) return TRUE;
    for (AtPrompt* prompt : PromptsOfExpressions(expressions)) {
        if (prompt->IsNeverAsked() || prompt->HasValue()) continue;
        AtPrompt* linked = prompt->GetLinkedPrompt();
        if (linked == nullptr) return FALSE;
        prompt->CopyValueFrom(AtPromptHolder(linked));
        if (!prompt->HasValue()) return FALSE;
    }
    return TRUE;
}
