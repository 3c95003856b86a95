#include "QueryPromptValues.h"

#include "prompts/AtPickListPrompt.h"
#include "prompts/PromptManager.h"
#include "prompts/PromptQueryServices.h"
#include "query/AtQuery.h"
#include "query/QueryPromptRun.h"

namespace {

AtPrompt* FindQueryPrompt(AtQuery& query, const CString& name) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    AtPromptHolder holder = manager.FindPrompt(name);
    return holder.GetPrompt();
}

}  // namespace

BOOL SetQueryPromptValue(AtQuery& query, const CString& name, const CString& text) {
    AtPrompt* pPrompt = FindQueryPrompt(query, name);
    // A query built by a client knows its prompts only once it collected
    // them from its expressions.
    if (pPrompt == nullptr && GetQueryPromptRun().CollectPrompts(query)) pPrompt = FindQueryPrompt(query, name);
    if (pPrompt == nullptr) return FALSE;
    auto* pPickList = dynamic_cast<AtPickListPrompt*>(pPrompt);
    if (pPickList != nullptr && pPickList->IsMultiSelect()) {
        CStringArray values;
        PromptManager::SplitValueList(values, text, TRUE);
        pPickList->SetSelectedValues(values);
    } else {
        pPrompt->SetValueText(text);
    }
    return TRUE;
}

void ApplyNamedPromptAnswers(AtQuery& query, const std::map<CString, CString>& answers) {
    for (const auto& [name, text] : answers) SetQueryPromptValue(query, name, text);
}
