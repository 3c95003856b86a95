// What a query's run asks of the prompt layer about the prompts behind the
// parameter markers of its prepared statement: the value and declared type
// each marker is bound with, the data type of a marker's prompt, and the
// values that output parameters give back. The rest of a run's prompt work
// (collecting and asking) goes to the services installed before.
#pragma once

#include "QueryPromptRun.h"

class AtPrompt;

class PromptQueryRun : public IQueryPromptRun {
public:
    explicit PromptQueryRun(IQueryPromptRun& next) : m_next(next) {}

    BOOL CollectPrompts(AtQuery& query) override { return m_next.CollectPrompts(query); }
    BOOL AskPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) override {
        return m_next.AskPrompts(query, bOnlyMissing, bAsNested, lpszReportName);
    }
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
    BOOL HasParameterPrompts(AtQuery& query) override { return m_next.HasParameterPrompts(query); }
    BOOL SharesParameterPrompts(AtQuery& query, AtQuery& other) override {
        return m_next.SharesParameterPrompts(query, other);
    }
    int SyncWithQuery(AtQuery& query) override { return m_next.SyncWithQuery(query); }
    void PropagateRowToParameters(AtQuery& query, DWORD dwRow, const std::vector<AtQuery*>& others) override {
        m_next.PropagateRowToParameters(query, dwRow, others);
    }
    void AddDataSetPromptsOfExpressions(AtQuery& query) override { m_next.AddDataSetPromptsOfExpressions(query); }

private:
    IQueryPromptRun& m_next;
};

// The prompt behind a marker: the query's prompt of that name (ignoring
// case), else the one the marker was written for; null when neither.
AtPrompt* FindMarkerPrompt(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt);
