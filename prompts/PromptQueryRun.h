// What a query's run asks of the prompt layer: collecting the prompts its
// expressions use and asking them (QueryPromptCollection.h,
// QueryPromptAsking.h); the value and declared type each parameter marker
// of the prepared statement is bound with, the data type of a marker's
// prompt and the values that output parameters give back; and the
// parameter prompts that tie the queries of one report together. Typed
// SQL's prompt tokens go to the services installed before.
#pragma once

#include "QueryPromptRun.h"

class AtPrompt;

class PromptQueryRun : public IQueryPromptRun {
public:
    explicit PromptQueryRun(IQueryPromptRun& next) : m_next(next) {}

    BOOL CollectPrompts(AtQuery& query) override;
    BOOL AskPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) override;
    // The query's prompt of that name, else the marker's own prompt: a pick
    // list that takes several values binds its first selected value, any
    // other prompt its answer.
    BOOL GetParameterValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt,
                           QueryParameterValue& value) override;
    void SetOutputValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt, BOOL bNull,
                        const CString& text) override;
    int GetPromptDataType(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt) override;

    // Typed SQL: the query holds prompts; a prompt token over its prompt of
    // that name (exact).
    BOOL HasPrompts(AtQuery& query) override;
    AtExprToken* MakePromptToken(AtQuery& query, const CString& name) override;
    BOOL HasParameterPrompts(AtQuery& query) override;
    BOOL SharesParameterPrompts(AtQuery& query, AtQuery& other) override;
    int SyncWithQuery(AtQuery& query) override;
    void PropagateRowToParameters(AtQuery& query, DWORD dwRow, const std::vector<AtQuery*>& others) override;
    void AddDataSetPromptsOfExpressions(AtQuery& query) override { m_next.AddDataSetPromptsOfExpressions(query); }
    BOOL AnswerPromptsFromLinks(AtQuery& query) override;
    void MarkPromptsWithSource(const CObList& expressions, const CString& tableName) override;
    void LinkPromptsOfAddedExpressions(const CObList& list, const CObList& added) override;

private:
    IQueryPromptRun& m_next;
};

// The prompt behind a marker: the query's prompt of that name (ignoring
// case), else the one the marker was written for; null when neither.
AtPrompt* FindMarkerPrompt(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt);
