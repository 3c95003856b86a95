/*
 * Supplies the prompt services for queries that have no prompts, and the access point to whichever
 * services are installed. Its answers let a run go on: questions about prompts get FALSE, null or
 * 0, and steps that could stop the run report success.
 */
#include "QueryPromptRun.h"

#include "AtQuery.h"
#include "ZelService.h"

namespace {

// A program without the prompt layer: queries hold no prompts.
class NoPromptRun : public IQueryPromptRun {
public:
    // The multi-value state is still reset, so that a query does not keep one from earlier; FALSE
    // means nothing was collected.
    BOOL CollectPrompts(AtQuery& query) override {
        query.SetMultiValueState(FALSE);
        return FALSE;
    }
    BOOL AskPrompts(AtQuery&, BOOL, BOOL, const char*) override { return TRUE; }
    // The value is left untouched; FALSE tells the caller to bind the parameter empty.
    BOOL GetParameterValue(AtQuery&, const CString&, ISqlMarkerPrompt*, QueryParameterValue&) override {
        return FALSE;
    }
    void SetOutputValue(AtQuery&, const CString&, ISqlMarkerPrompt*, BOOL, const CString&) override {}
    int GetPromptDataType(AtQuery&, const CString&, ISqlMarkerPrompt*) override { return 0; }
    BOOL HasPrompts(AtQuery&) override { return FALSE; }
    AtExprToken* MakePromptToken(AtQuery&, const CString&) override { return nullptr; }
    BOOL HasParameterPrompts(AtQuery&) override { return FALSE; }
    BOOL SharesParameterPrompts(AtQuery&, AtQuery&) override { return FALSE; }
    // 1 means nothing to do; 0 would be taken as a failure.
    int SyncWithQuery(AtQuery&) override { return 1; }
    void PropagateRowToParameters(AtQuery&, DWORD, const std::vector<AtQuery*>&) override {}
    void AddDataSetPromptsOfExpressions(AtQuery&) override {}
    // Without the prompt layer no expression holds a prompt token, so no
    // prompt waits for an answer.
    BOOL AnswerPromptsFromLinks(AtQuery& query) override {
        // Called for its reset of the multi-value state; its FALSE is no failure here.
        CollectPrompts(query);
        return TRUE;
    }
    void MarkPromptsWithSource(const CObList&, const CString&) override {}
    void LinkPromptsOfAddedExpressions(const CObList&, const CObList&) override {}
};

}  // namespace

IQueryPromptRun& QueryRunWithoutPrompts() {
    static NoPromptRun s_noPrompts;
    return s_noPrompts;
}

IQueryPromptRun& GetQueryPromptRun() { return ZelService<IQueryPromptRun>::Get(); }
