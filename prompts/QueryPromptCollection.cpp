/*
 * Walks the prompt tokens in a query's expressions and gathers the distinct prompts a run may have
 * to ask about. On the way a catalog prompt is replaced by a copy the query holds itself, and a
 * report prompt by the query's prompt of the same name, with the token pointed at the replacement.
 * Only then is it decided which pick lists may take several values, because that test reads the
 * prompt each token holds at that moment. The functions at the end work on plain expression lists:
 * they link added prompts to listed ones and stamp a source table name.
 */
#include "QueryPromptCollection.h"

#include <algorithm>
#include <vector>

#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "AtPickListPrompt.h"
#include "AtPowerQuery.h"
#include "ArchiveMode.h"
#include "AtQuery.h"
#include "Cloning.h"
#include "PromptQueryServices.h"
#include "QueryErrorDisplay.h"

namespace {

// A prompt token and the expression it was found in.
struct FoundToken {
    // Neither pointer is owned here; an expression with three prompt tokens gives three entries
    // that share its pointer.
    AtExprPromptToken* token;
    AtExpr* expression;
};

std::vector<FoundToken> PromptTokensOf(AtQuery& query, BOOL& hasExpressions) {
    std::vector<FoundToken> found;
    CObList list;
    hasExpressions = query.CollectPromptExpressions(list, TRUE);
    if (!hasExpressions) return found;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* expression = DYNAMIC_DOWNCAST(AtExpr, list.GetNext(pos));
        if (expression == nullptr) continue;
        std::vector<AtExprToken*> tokens;
        expression->FindPromptTokens(&tokens, TRUE);
        for (AtExprToken* token : tokens) {
            if (auto* prompt = dynamic_cast<AtExprPromptToken*>(token)) found.push_back({prompt, expression});
        }
    }
    return found;
}

// The query's holder of the same catalog prompt: the same name (ignoring
// case), or the same catalog identifier when the prompt has one.
AtPromptHolder* FindHolderOfCatalogPrompt(AtPromptHolder::List* own, const AtPrompt& prompt) {
    // The first match in list order wins, so an earlier holder with the same name beats a later
    // one with the same id. The hasId test keeps prompts without an id from matching each other on
    // their null ids.
    if (own == nullptr) return nullptr;
    const BOOL hasId = !prompt.GetCatalogId().IsNull();
    for (POSITION pos = own->GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = own->GetNext(pos);
        const AtPrompt* held = holder->Get();
        if (held == nullptr) continue;
        if (holder->MatchesName(prompt.GetName()) || (hasId && held->GetCatalogId() == prompt.GetCatalogId()))
            return holder;
    }
    return nullptr;
}

AtPromptHolder* FindHolderByName(AtPromptHolder::List* own, const CString& name) {
    if (own == nullptr) return nullptr;
    for (POSITION pos = own->GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = own->GetNext(pos);
        if (holder->MatchesName(name)) return holder;
    }
    return nullptr;
}

// A new copy of a catalog prompt takes over the answer the query's earlier
// holder of it had.
void TakeOverAnswer(AtPrompt& copy, const AtPrompt& earlier) {
    // Answers pass only between prompts of the same kind. A pick list copy returns here even when
    // the earlier prompt was of another kind, and then keeps what it was cloned with.
    if (AtPickListPrompt* pick = copy.AsPickList()) {
        if (const AtPickListPrompt* from = earlier.AsPickList()) {
            pick->SetSelectedValues(from->GetSelectedValues());
            pick->SetLinkedPrompt(from->GetLinkedPrompt());
        }
        return;
    }
    if (auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, &copy)) {
        if (const auto* from = DYNAMIC_DOWNCAST(AtDataSetPrompt, const_cast<AtPrompt*>(&earlier))) {
            set->SetReportPath(from->GetReportPath());
            set->SetColumnName(from->GetColumnName());
            set->SetColumnNumber(from->GetColumnNumber());
            set->SetValues(from->GetValues());
        }
        return;
    }
    if (!earlier.IsPickList() && !earlier.IsDataSetPrompt() && earlier.HasValue())
        copy.SetValueText(earlier.GetValueText());
}

// A crosstab's inner list query holds its catalog prompts too: its holder
// of the same name takes the crosstab's copy.
void ShareCopyWithInnerQuery(AtQuery& query, AtPrompt* copy) {
    auto* crosstab = query.IsXtabQuery() ? dynamic_cast<AtPowerQuery*>(&query) : nullptr;
    AtQuery* inner = crosstab != nullptr ? crosstab->GetInnerQuery() : nullptr;
    AtPromptHolder::List* holders = inner != nullptr ? PromptHoldersOf(*inner) : nullptr;
    if (holders == nullptr) return;
    for (POSITION pos = holders->GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = holders->GetNext(pos);
        const AtPrompt* held = holder->Get();
        // A report prompt that merely shares the name is left alone, and the search ends at the
        // first catalog prompt that matches.
        if (held != nullptr && held->IsCatalogReference() && holder->MatchesName(copy->GetName())) {
            holder->Assign(copy);
            return;
        }
    }
}

// The query's own copy of a catalog prompt, made and listed when it has
// none yet.
AtPrompt* QueryCopyOf(AtQuery& query, AtPrompt* prompt) {
    AtPromptHolder::List* own = PromptHoldersOf(query);
    QueryPromptMap* map = PromptMapOf(query);
    if (own == nullptr || map == nullptr) return prompt;  // a query that cannot hold prompts
    AtPromptHolder* found = FindHolderOfCatalogPrompt(own, *prompt);
    // A catalog prompt copied before is not cloned again. The query's holder is pointed at the
    // mapped copy, or a new one is added, so list and map agree on one object.
    if (AtPrompt* copy = map->FindCopy(prompt)) {
        if (found != nullptr) {
            found->Assign(copy);
        } else {
            AtPromptHolder holder(copy);
            own->AddTail(holder);
        }
        return copy;
    }
    auto* made = CloneAs<AtPrompt>(prompt, ZEL_ARCHIVE_PROMPT_COPY);
    if (made == nullptr) AfxThrowNotSupportedException();
    // The holder has to take its reference before the clone's own is released; the other way
    // round, the copy could be destroyed while still in use.
    AtPromptHolder copy(made);
    made->Release();  // the holder is the copy's only owner
    if (found != nullptr) {
        // The answer must be taken over before Assign, which makes the holder let go of the
        // earlier prompt.
        if (const AtPrompt* earlier = found->Get()) TakeOverAnswer(*copy.Get(), *earlier);
        found->Assign(copy.Get());
    } else {
        own->AddTail(copy);
    }
    map->Add(prompt, copy.Get());
    return copy.Get();
}

// The expressions that hold a token of the prompt all allow several values
// there.
BOOL AllowsSeveralValues(const std::vector<FoundToken>& tokens, const AtPrompt* prompt) {
    // The tokens give their prompt as an untyped address, so the cast to the interface comes
    // first: with several base classes, the address of the AtPrompt itself may differ.
    const void* object = static_cast<const IExprPrompt*>(prompt);
    std::vector<const AtExpr*> checked;
    for (const FoundToken& found : tokens) {
        if (found.token->GetPromptObject() != object) continue;
        if (std::find(checked.begin(), checked.end(), found.expression) != checked.end()) continue;
        checked.push_back(found.expression);
        if (!found.expression->UsesPromptOnlyAsList(object)) return FALSE;
    }
    // With no token holding the prompt the answer is FALSE. One expression that uses it other than
    // as a list is enough for FALSE too, even if another uses it only as a list.
    return !checked.empty();
}

}  // namespace

// FALSE means no expressions, no prompts to list, or a catalog prompt that was not found; only the
// last sets unresolved, which AskQueryPrompts needs to tell a stop from a run without prompts. The
// list is added to, not emptied.
BOOL CollectQueryPrompts(AtQuery& query, AtPromptHolder::List& prompts, BOOL* unresolved) {
    if (unresolved != nullptr) *unresolved = FALSE;
    query.SetMultiValueState(FALSE);
    BOOL hasExpressions = FALSE;
    const std::vector<FoundToken> tokens = PromptTokensOf(query, hasExpressions);
    if (!hasExpressions) return FALSE;

    AtPromptHolder::List* own = PromptHoldersOf(query);
    for (const FoundToken& found : tokens) {
        AtExprPromptToken* token = found.token;
        AtPrompt* prompt = token->GetHeldPrompt();
        if (prompt == nullptr) {
            if (!token->IsCatalogPromptRef()) continue;
            // A catalog prompt that cannot be found: the run cannot go on.
            token->ValidateToken(&query.GetErrorList(), FALSE);
            ShowErrors(query);
            if (unresolved != nullptr) *unresolved = TRUE;
            return FALSE;
        }
        if (prompt->IsNeverAsked() || prompt->HasLinkedPrompt()) continue;
        if (prompts.FindHolder(AtPromptHolder(prompt)) != nullptr) continue;

        if (prompt->IsCatalogReference()) {
            AtPrompt* copy = QueryCopyOf(query, prompt);
            if (copy != prompt) token->SetHolder(AtPromptHolder(copy));
            ShareCopyWithInnerQuery(query, copy);
            prompt = copy;
        } else if (AtPromptHolder* listed = FindHolderByName(own, prompt->GetName())) {
            // A report prompt: the token follows the query's prompt of that
            // name.
            if (listed->Get() != prompt) {
                token->SetHolder(*listed);
                prompt = listed->Get();
            }
        }
        // Checked again because the prompt may have changed above: two report prompts named Region
        // can both resolve to the query's one Region, which is listed once.
        AtPromptHolder listed(prompt);
        if (prompts.FindHolder(listed) == nullptr) prompts.AddTail(listed);
    }

    // Which pick lists take several values.
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* prompt = prompts.GetNext(pos)->Get();
        if (prompt == nullptr || !prompt->IsPickList()) continue;
        const BOOL several = AllowsSeveralValues(tokens, prompt);
        // BOOL is an int, so both sides are reduced to true or false before comparing; the setter
        // runs only on a real change.
        if ((prompt->IsMultiSelect() != FALSE) != (several != FALSE)) prompt->SetMultiSelect(several);
        if (several) query.SetMultiValueState(TRUE);
    }
    return !prompts.IsEmpty();
}

// Distinct by object, in order of first use: two prompt objects with the same name are both
// returned.
std::vector<AtPrompt*> PromptsOfExpressions(const CObList& expressions) {
    std::vector<AtPrompt*> prompts;
    for (POSITION pos = expressions.GetHeadPosition(); pos != nullptr;) {
        const auto* expression = DYNAMIC_DOWNCAST(AtExpr, const_cast<CObList&>(expressions).GetNext(pos));
        if (expression == nullptr) continue;
        std::vector<AtExprToken*> tokens;
        expression->FindPromptTokens(&tokens, TRUE);
        for (AtExprToken* token : tokens) {
            auto* prompt = dynamic_cast<AtPrompt*>(token->GetPrompt());
            if (prompt != nullptr && std::find(prompts.begin(), prompts.end(), prompt) == prompts.end())
                prompts.push_back(prompt);
        }
    }
    return prompts;
}

// The first listed prompt with the same name, letter case included, and the same data type becomes
// the leader. With a text Region listed, an added text Region follows it, while a numeric Region
// gets no link and loses one it had.
void LinkAddedPrompts(const CObList& list, const CObList& added) {
    const std::vector<AtPrompt*> listed = PromptsOfExpressions(list);
    for (AtPrompt* prompt : PromptsOfExpressions(added)) {
        if (prompt->IsParameterPrompt()) continue;
        AtPrompt* leader = nullptr;
        for (AtPrompt* candidate : listed) {
            if (candidate->IsParameterPrompt()) continue;
            if (candidate->GetName() == prompt->GetName() && candidate->GetDataType() == prompt->GetDataType()) {
                leader = candidate;
                break;
            }
        }
        // A prompt never follows itself.
        prompt->SetLinkedPrompt(leader != prompt ? leader : nullptr);
    }
}

// Parameter prompts are marked too, and a table name set earlier is replaced.
void MarkPromptSources(const CObList& expressions, const CString& tableName) {
    for (AtPrompt* prompt : PromptsOfExpressions(expressions)) prompt->SetSourceTableName(tableName);
}
