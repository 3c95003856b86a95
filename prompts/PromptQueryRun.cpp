/*
 * Answers a running query's questions about its prompts. Values that go into or come out of a
 * parameter marker pass through FindMarkerPrompt, which settles which prompt object stands behind
 * the marker. Questions about the query's prompts as a set wrap the query in an AtQueryPromptOwner
 * and put a PromptManager over it for the length of one call. The remaining methods hand over to
 * the free functions for collecting, asking and linking. Nothing is remembered here between calls.
 */
#include "PromptQueryRun.h"

#include <memory>

#include "AtExprPromptToken.h"
#include "AtPickListPrompt.h"
#include "AtPrompt.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryPromptAsking.h"
#include "QueryPromptCollection.h"

// A name match in the query's list wins over the marker's own prompt, and the first matching
// holder decides. An empty name skips the list altogether. The final cast gives null both for a
// null marker prompt and for one that is not an AtPrompt.
AtPrompt* FindMarkerPrompt(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt) {
    if (!promptName.IsEmpty()) {
        if (AtPromptHolder::List* pHolders = PromptHoldersOf(query)) {
            for (POSITION pos = pHolders->GetHeadPosition(); pos != nullptr;) {
                AtPromptHolder* pHolder = pHolders->GetNext(pos);
                if (pHolder != nullptr && pHolder->MatchesName(promptName)) return pHolder->GetPrompt();
            }
        }
    }
    return dynamic_cast<AtPrompt*>(pMarkerPrompt);
}

BOOL PromptQueryRun::GetParameterValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt,
                                       QueryParameterValue& value) {
    // Cleared before the lookup, so a caller that gets FALSE sees default fields and not those of
    // the marker handled before.
    value = QueryParameterValue();
    AtPrompt* pPrompt = FindMarkerPrompt(query, promptName, pMarkerPrompt);
    if (pPrompt == nullptr) return FALSE;
    const AtPickListPrompt* pPickList = pPrompt->AsPickList();
    // Only a pick list that is also multi-select takes the first branch. With "A" and "B" selected
    // it binds "A"; a single-select pick list binds its value text like any other prompt.
    value.text = pPickList != nullptr && pPrompt->IsMultiSelect() ? pPickList->GetSelectedValue(0) : pPrompt->GetValueText();
    value.nSqlType = static_cast<SHORT>(pPrompt->GetParameterType());
    value.nSize = static_cast<DWORD>(pPrompt->GetParameterLength());
    value.nPrecision = static_cast<SHORT>(pPrompt->GetPrecision());
    value.nScale = static_cast<SHORT>(pPrompt->GetScale());
    value.bNullable = pPrompt->GetParameterFlag() != 0;
    return TRUE;
}

void PromptQueryRun::SetOutputValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt,
                                    BOOL bNull, const CString& text) {
    AtPrompt* pPrompt = FindMarkerPrompt(query, promptName, pMarkerPrompt);
    if (pPrompt == nullptr) return;
    pPrompt->SetNullValue(bNull);
    pPrompt->SetValueText(text);
    // Every other prompt of the query with that name takes the value too.
    if (AtPromptHolder::List* pHolders = PromptHoldersOf(query)) {
        for (POSITION pos = pHolders->GetHeadPosition(); pos != nullptr;) {
            AtPromptHolder* pHolder = pHolders->GetNext(pos);
            AtPrompt* pOther = pHolder != nullptr ? pHolder->GetPrompt() : nullptr;
            // Compares with the name of the prompt that was found, not with promptName, so prompts
            // of the same name are also reached when the marker's own prompt was used. The prompt
            // already set above is skipped.
            if (pOther == nullptr || pOther == pPrompt || !pHolder->MatchesName(pPrompt->GetName())) continue;
            pOther->SetNullValue(bNull);
            pOther->SetValueText(text);
        }
    }
}

// A marker with no prompt behind it gives 0.
int PromptQueryRun::GetPromptDataType(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt) {
    const AtPrompt* pPrompt = FindMarkerPrompt(query, promptName, pMarkerPrompt);
    return pPrompt != nullptr ? pPrompt->GetDataType() : 0;
}

BOOL PromptQueryRun::HasPrompts(AtQuery& query) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    return manager.HasPrompts();
}

AtExprToken* PromptQueryRun::MakePromptToken(AtQuery& query, const CString& name) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    const AtPromptHolder holder = manager.FindPrompt(name);
    // The token is built from the holder and not from the manager, which is gone once this
    // returns. An unknown name gives null, so the caller has to test the result.
    return holder.Get() != nullptr ? new AtExprPromptToken(holder) : nullptr;
}

BOOL PromptQueryRun::CollectPrompts(AtQuery& query) {
    // The list is scratch space: it is dropped on return and the caller learns only whether the
    // collection succeeded.
    AtPromptHolder::List collected;
    return CollectQueryPrompts(query, collected);
}

BOOL PromptQueryRun::AskPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) {
    return AskQueryPrompts(query, bOnlyMissing, bAsNested, lpszReportName);
}

BOOL PromptQueryRun::HasParameterPrompts(AtQuery& query) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    return manager.HasParameterPrompts();
}

BOOL PromptQueryRun::SharesParameterPrompts(AtQuery& query, AtQuery& other) {
    AtQueryPromptOwner owner(query);
    // The other query needs only an owner, because the manager of the first query does the
    // comparing.
    AtQueryPromptOwner otherOwner(other);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    return manager.SharesParameters(otherOwner);
}

int PromptQueryRun::SyncWithQuery(AtQuery& query) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, TRUE);
    return manager.SyncWithQuery();
}

void PromptQueryRun::PropagateRowToParameters(AtQuery& query, DWORD dwRow, const std::vector<AtQuery*>& others) {
    // The linked list holds plain pointers into these owners. Each owner is allocated on its own,
    // so its address stays the same while the vector grows, and the vector is declared before the
    // manager so that it is destroyed after it.
    std::vector<std::unique_ptr<AtQueryPromptOwner>> owners;
    std::vector<IPromptQuery*> linked;
    for (AtQuery* other : others) {
        if (other == nullptr) continue;
        owners.push_back(std::make_unique<AtQueryPromptOwner>(*other));
        linked.push_back(owners.back().get());
    }
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    // The row travels as a bare index wrapped in a QueryFetchedRow; the query's columns unwrap it
    // again when their values are read. Without linked queries nothing is propagated.
    if (manager.FindLinkedQueries(linked)) manager.PropagateParameterValues(QueryFetchedRow(dwRow));
}

BOOL PromptQueryRun::AnswerPromptsFromLinks(AtQuery& query) { return AnswerQueryPromptsFromLinks(query); }

void PromptQueryRun::MarkPromptsWithSource(const CObList& expressions, const CString& tableName) {
    MarkPromptSources(expressions, tableName);
}

void PromptQueryRun::LinkPromptsOfAddedExpressions(const CObList& list, const CObList& added) {
    LinkAddedPrompts(list, added);
}
