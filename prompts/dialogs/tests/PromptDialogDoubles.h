// What the prompt dialogs' window tests share: a query that holds its
// prompt list, and a runner that answers each dialog by its name.
#pragma once

#include <wx/defs.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PromptOwners.h"
#include "WxModal.h"

namespace prompt_dialogs_test {

// A query that holds its prompt list and uses every prompt in it.
class ListedQuery : public IPromptQuery {
public:
    Kind GetPromptQueryKind() const override { return ListQuery; }
    const AtPromptHolder::List& GetPromptHolders() const override { return m_prompts; }
    void SetPromptHolders(const AtPromptHolder::List& list) override { m_prompts = list; }
    IPromptQuery* GetInnerQuery() const override { return nullptr; }
    AtExpr* GetDetailFilter() const override { return nullptr; }
    AtExpr* GetSummaryFilter() const override { return nullptr; }
    void GetColumnExpressions(std::vector<AtExpr*>&, std::vector<AtExpr*>&) const override {}
    BOOL CollectPromptExpressions(std::vector<AtExpr*>*) override { return FALSE; }
    BOOL CollectPrompts(AtPromptHolder::List& prompts) override {
        prompts = m_prompts;
        return TRUE;
    }
    void ReplacePrompts(const PromptExchange&) override {}
    BOOL AskPrompts(BOOL, BOOL, const char*) override { return TRUE; }
    void Invalidate(BOOL) override {}
    IPromptQueryColumn* FindColumnByObjectId(const ObjectID&) override { return nullptr; }
    int GetParameterVariableCount() override { return 0; }
    void SetPrepared(BOOL) override {}
    void GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>&) const override {}
    void EnterReportReferenceScope() override {}
    void LeaveReportReferenceScope() override {}

    AtPromptHolder::List m_prompts;
};

// Answers each dialog by its handler (cancelled without one) and keeps the
// names asked.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        auto handler = handlers.find(name);
        return handler != handlers.end() ? handler->second(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
    std::vector<std::string> asked;
};

}  // namespace prompt_dialogs_test
