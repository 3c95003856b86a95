#include "QueryPromptValues.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "prompts/AtPickListPrompt.h"
#include "prompts/PromptManager.h"
#include "prompts/PromptQueryServices.h"
#include "query/AtQuery.h"
#include "query/QueryPromptRun.h"

#include <vector>

namespace {

AtPrompt* FindQueryPrompt(AtQuery& query, const CString& name) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    AtPromptHolder holder = manager.FindPrompt(name);
    return holder.GetPrompt();
}

void SetPromptText(AtPrompt& prompt, const CString& text) {
    auto* pPickList = dynamic_cast<AtPickListPrompt*>(&prompt);
    if (pPickList != nullptr && pPickList->IsMultiSelect()) {
        CStringArray values;
        PromptManager::SplitValueList(values, text, TRUE);
        pPickList->SetSelectedValues(values);
    } else {
        prompt.SetValueText(text);
    }
}

}  // namespace

BOOL SetQueryPromptValue(AtQuery& query, const CString& name, const CString& text) {
    AtPrompt* pPrompt = FindQueryPrompt(query, name);
    // A query built by a client knows its prompts only once it collected
    // them from its expressions.
    if (pPrompt == nullptr && GetQueryPromptRun().CollectPrompts(query)) pPrompt = FindQueryPrompt(query, name);
    BOOL bSet = FALSE;
    if (pPrompt != nullptr) {
        SetPromptText(*pPrompt, text);
        bSet = TRUE;
    }
    // The expressions' tokens may hold prompts of their own under the name
    // (a report read from its file): they take the answer too, so that the
    // run finds every prompt it uses answered.
    AtQueryPromptOwner owner(query);
    std::vector<AtExpr*> expressions;
    if (owner.CollectPromptExpressions(&expressions)) {
        std::vector<AtExprToken*> tokens;
        for (AtExpr* pExpression : expressions) pExpression->FindPromptTokens(&tokens, TRUE);
        for (AtExprToken* pToken : tokens) {
            auto* pUsed = dynamic_cast<AtPrompt*>(pToken->GetPrompt());
            if (pUsed == nullptr || pUsed == pPrompt || pUsed->GetName().CompareNoCase(name) != 0) continue;
            SetPromptText(*pUsed, text);
            bSet = TRUE;
        }
    }
    return bSet;
}

void ApplyNamedPromptAnswers(AtQuery& query, const std::map<CString, CString>& answers) {
    for (const auto& [name, text] : answers) SetQueryPromptValue(query, name, text);
}
