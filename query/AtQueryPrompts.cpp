// The query's prompt bookkeeping of a run: collecting the prompts its
// expressions use, asking them, and the answers given as text. The work on
// the prompts themselves belongs to the query-prompt layer (QueryPromptRun.h).
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "QueryPromptRun.h"
#include "QuerySnapshotTable.h"

BOOL AtQuery::CollectPrompts() {
    m_nPromptState = 1;
    return GetQueryPromptRun().CollectPrompts(*this);
}

BOOL AtQuery::UsesMultiValuePrompt() {
    if (m_nPromptState == 0) CollectPrompts();
    return m_nPromptState == 2;
}

BOOL AtQuery::AskPrompts(BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) {
    return GetQueryPromptRun().AskPrompts(*this, bOnlyMissing, bAsNested, lpszReportName);
}

BOOL AnswerQueryPrompts(AtQuery& query, const std::vector<CString>& answers) {
    CStringList list;
    for (const CString& answer : answers) list.AddTail(answer);
    POSITION cursor = list.GetHeadPosition();
    // The answers live only for this asking step.
    struct Detach {
        AtQuery& query;
        ~Detach() { query.AttachPromptAnswers(nullptr, nullptr); }
    } detach{query};
    query.AttachPromptAnswers(&list, &cursor);
    return query.AskPrompts(FALSE, FALSE, nullptr);
}

void AtQuery::RefreshLocalSnapshots() {
    CObList tables;
    GetTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        // A table made from a report runs the report's query again with the
        // new answers when it is read next.
        IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(tables.GetNext(pos));
        if (pSnapshot != nullptr && pSnapshot->IsLocalSnapshot()) pSnapshot->ResetSource();
    }
}

void AtPowerQuery::MergeFilterExpressions(CObList& list, const CObList& added) {
    GetQueryPromptRun().LinkPromptsOfAddedExpressions(list, added);
    list.AddTail(const_cast<CObList*>(&added));
}
