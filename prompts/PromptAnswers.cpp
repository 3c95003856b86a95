// The prompt manager's asking and answering: what is left to ask, answers
// from lists and from automation's pending text, batched answers, asking
// again, and the parameter prompts of linked queries.
#include "PromptManager.h"

#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtParameterPrompt.h"
#include "AtPickListPrompt.h"
#include "AtReportPickListPrompt.h"
#include "EnvHelpers.h"
#include "ExprTokenIds.h"
#include "FileLocation.h"
#include "PathUtils.h"
#include "ProcessController.h"
#include "PromptErrors.h"
#include "PromptServices.h"
#include "StringUtils.h"
#include "TextUtils.h"
#include "ZelPreferences.h"

namespace {

// The wait cursor for the lifetime of the scope.
class WaitCursor {
public:
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
    // Copying is ruled out because each copy's destructor would end the wait cursor once more than
    // it was begun.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The query's report-reference scope for the lifetime of the scope.
class ReportReferenceScope {
public:
    // A null query makes the scope do nothing at either end, so callers can pass m_query without
    // testing it.
    explicit ReportReferenceScope(IPromptQuery* query) : m_query(query) {
        if (m_query != nullptr) m_query->EnterReportReferenceScope();
    }
    ~ReportReferenceScope() {
        if (m_query != nullptr) m_query->LeaveReportReferenceScope();
    }
    // A copy would leave the query's scope a second time without having entered it.
    ReportReferenceScope(const ReportReferenceScope&) = delete;
    ReportReferenceScope& operator=(const ReportReferenceScope&) = delete;

private:
    IPromptQuery* m_query;
};

// The pieces of an answer text split at "|" (an escaped "|" stays in its
// piece), and the inverse: pieces joined again with their "|" escaped.
void SplitAnswers(const CString& text, CStringList& answers) { SplitAtUnescapedSeparator(text, answers, "|"); }

// Joins from the given position to the tail; a null position gives an empty text. With a backslash
// as the escape character, the pieces "a|b" and "c" become "a\|b|c", which splits at the second
// bar alone.
CString JoinAnswers(const CStringList& answers, POSITION from) {
    const CString escape(PrefGetEscapeCharacter());
    CString text;
    for (POSITION pos = from; pos != nullptr;) {
        CString piece = answers.GetNext(pos);
        piece.Replace("|", escape + "|");
        text += piece;
        // GetNext has already moved pos on, so null here means the last piece, which gets no
        // separator after it.
        if (pos != nullptr) text += "|";
    }
    return text;
}

// Judges a prompt by its own kind and state. CollectAnswerablePrompts does not use this test; it
// goes by linked prompts instead, so the two lists can differ.
BOOL IsAnswerable(const AtPrompt* prompt) {
    return prompt != nullptr && !prompt->IsSuperseded() && !prompt->IsParameterPrompt() &&
           !prompt->IsDataSetPrompt();
}

std::vector<CString> ToVector(const CStringArray& values) {
    return std::vector<CString>(values.GetData(), values.GetData() + values.GetSize());
}

void ToArray(const std::vector<CString>& values, CStringArray& array) {
    array.RemoveAll();
    for (const CString& v : values) array.Add(v);
}

}  // namespace

// ================================================================ what is left to ask

BOOL PromptManager::HasPromptsToAsk() {
    // Three sources are tried, and one is enough: a catalog reference among the collected prompts,
    // a filter's data-set prompt whose report has prompts itself, and the prompts the query uses.
    // The kinds skipped in this loop are skipped for the catalog test alone; the later steps apply
    // their own conditions.
    BOOL catalogReference = FALSE;
    for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = m_collected.GetNext(pos)->Get();
        if (prompt == nullptr || prompt->IsSuperseded() || prompt->IsParameterPrompt() || prompt->IsDataSetPrompt() ||
            prompt->IsNeverAsked()) {
            continue;
        }
        if (prompt->IsCatalogReference()) catalogReference = TRUE;
    }
    if (catalogReference) return TRUE;
    if (FilterSourcesHavePrompts()) return TRUE;
    AtPromptHolder::List answerable;
    CollectAnswerablePrompts(answerable);
    return !answerable.IsEmpty();
}

BOOL PromptManager::FilterSourcesHavePrompts() {
    AtExpr* filters[4];
    // FALSE means there are no filters to look at. After TRUE single entries can still be null, so
    // each is tested before use.
    if (!GetFourFilters(filters)) return FALSE;
    for (AtExpr* filter : filters) {
        if (filter != nullptr && ExpressionSourceHasPrompts(filter)) return TRUE;
    }
    return FALSE;
}

BOOL PromptManager::ExpressionSourceHasPrompts(AtExpr* expression) {
    // Data sets are named from where the report the manager works in is.
    FileLocation* base = m_report != nullptr ? m_report->GetFileLocation() : nullptr;
    for (AtExprToken* token : expression->GetTokenList()) {
        // A data-set token standing alone is a stored data set not yet read
        // as a prompt: nothing is known of its report's prompts here.
        if (token->GetId() != TokId::Prompt) continue;
        // Both casts let null through, so a prompt token without a prompt, or with one of another
        // kind, ends at the test below.
        auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, dynamic_cast<AtPrompt*>(token->GetPrompt()));
        if (set == nullptr) continue;
        // Starts as the stored path, so without a base location, or when LocateFile finds nothing,
        // the existence test below runs on the path as stored.
        CString found = set->GetReportPath();
        if (base != nullptr && base->LocateFile(set->GetReportPath(), found, ZEL_LOCATE_REPORT, FALSE)) {
            // Asking the question has a side effect: the located path replaces the stored one in
            // the prompt, and later uses of the prompt start from it.
            set->SetReportPath(found);
        }
        // A report that is missing, cannot be opened or has no query counts as having no prompts,
        // and the search goes on with the next token.
        if (!FileExistsAtPath(found)) continue;
        std::unique_ptr<IPromptReport> report = GetPromptServices().OpenReport(found);
        // The query is reached through the report, which this pass of the loop owns; the pointer
        // must not be kept beyond it.
        IPromptQuery* query = report != nullptr ? report->GetQuery() : nullptr;
        if (query != nullptr && query->CollectPromptExpressions(nullptr)) return TRUE;
    }
    return FALSE;
}

// Adds to the list it is given without clearing it, and leaves out a holder that is already there.
// Capturing, matching and applying batched values all walk this same selection, so a change to its
// conditions changes all three together.
void PromptManager::CollectAnswerablePrompts(AtPromptHolder::List& prompts) {
    if (m_query == nullptr) return;
    AtPromptHolder::List used;
    if (!m_query->CollectPrompts(used)) return;
    for (POSITION pos = used.GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = used.GetNext(pos);
        // A prompt with a linked prompt is left out of the answerable ones, as is an empty holder.
        if (holder->Get() == nullptr || holder->Get()->HasLinkedPrompt()) continue;
        if (prompts.FindHolder(*holder) == nullptr) prompts.AddTail(*holder);
    }
}

// Works from the prompts already collected, not from the query, and adds them without looking for
// duplicates.
void PromptManager::ListAnswerablePrompts(AtPromptHolder::List& prompts) const {
    for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = m_collected.GetNext(pos);
        if (IsAnswerable(holder->Get())) prompts.AddTail(*holder);
    }
}

// ================================================================ automation's pending answers

int PromptManager::SyncWithQuery() {
    // The result is 1 when the query has no prompts to fill or all have what they need, and 0 when
    // there is no bound query or a needed answer is not to be had. Prompts are put in order first,
    // because the pending answers carry no names and are handed out by position.
    if (m_query == nullptr || !IsQueryBound()) return 0;
    std::vector<AtExpr*> expressions;
    if (!m_query->CollectPromptExpressions(&expressions)) return 1;

    std::vector<AtExprToken*> tokens;
    for (AtExpr* e : expressions) e->FindPromptTokens(&tokens, TRUE);
    AtPromptHolder::List used;
    for (AtExprToken* token : tokens) {
        auto* prompt = dynamic_cast<AtPrompt*>(token->GetPrompt());
        if (prompt == nullptr) {
            // Skipping such a token would move the following answers onto the wrong prompts, so
            // the sync stops with an error that tells a lost catalog prompt from a token that has
            // none.
            throw PromptAnswerError(token->IsCatalogPromptRef() ? PromptAnswerError::kLostCatalogPrompt
                                                                : PromptAnswerError::kTokenWithoutPrompt);
        }
        AtPromptHolder holder(prompt);
        // A prompt answered by a filter takes no place in the order, and one used by several
        // tokens takes one place and so one answer.
        if (!prompt->IsAnsweredByFilter() && used.FindHolder(holder) == nullptr) used.AddTail(holder);
    }

    // Order them by the query's own list (names without regard to case);
    // a prompt displaced from its place goes to the tail, so that no answer
    // shifts onto another prompt.
    const AtPromptHolder::List& listed = m_query->GetPromptHolders();
    // Keyed by the 1-based place in the query's list, and the map is walked in ascending order.
    // With Region and Year listed and Year, Other and Region used, Region gets 1 and Year 2; Other
    // is not listed, keeps place 0 and goes to the tail, giving Region, Year, Other.
    std::map<int, AtPromptHolder> places;
    AtPromptHolder::List tail;
    for (POSITION pos = used.GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = used.GetNext(pos);
        int place = 0;
        int index = 1;
        for (POSITION lp = listed.GetHeadPosition(); lp != nullptr; ++index) {
            if (listed.GetNext(lp)->MatchesName(holder->Get()->GetName())) {
                place = index;
                break;
            }
        }
        if (place == 0) {
            tail.AddTail(*holder);
            continue;
        }
        auto it = places.find(place);
        // Two used prompts can match the same listed name. The later one takes the place and the
        // earlier one moves to the tail, so neither is lost.
        if (it != places.end()) tail.AddTail(it->second);
        places[place] = *holder;
    }
    AtPromptHolder::List ordered;
    for (auto& [place, holder] : places) ordered.AddTail(holder);
    ordered += tail;
    if (ordered.IsEmpty()) return 1;

    // Automation leaves its answers with the report being run; its nested
    // sources take theirs from the same list.
    IPromptReport* report = GetReportBeingRun();
    BOOL needsAnswers = FALSE;
    for (POSITION pos = ordered.GetHeadPosition(); pos != nullptr && !needsAnswers;) {
        const AtPrompt* prompt = ordered.GetNext(pos)->Get();
        // A prompt that already has a value still counts when the report wants every prompt
        // answered. Parameter prompts never count, since their values come from rows of another
        // query.
        needsAnswers = !prompt->IsParameterPrompt() &&
                       (!prompt->HasValue() || (report != nullptr && report->AnswersEveryPrompt()));
    }
    if (!needsAnswers) return 1;
    // Answers are needed from here on, so a missing report, no pending answers or an empty list is
    // a failure and not an empty success.
    if (report == nullptr || !report->AreAnswersPending()) return 0;
    CStringList answers;
    SplitAnswers(report->GetPendingAnswerText(), answers);
    if (answers.IsEmpty()) return 0;

    // ApplyAnswerList moves this position past the answers it uses; null afterwards means the list
    // is used up.
    POSITION position = answers.GetHeadPosition();
    ApplyAnswerList(ordered, answers, position);
    // The rest stays for the next query, from where the answers really
    // stopped (a pick list's source may have taken some of them).
    if (position != nullptr) {
        report->SetPendingAnswerText(JoinAnswers(answers, position));
    } else {
        // The pending flag is dropped along with the text, so a later sync that needs answers
        // stops at its pending test.
        report->SetPendingAnswerText(CString());
        report->SetAnswersPending(FALSE);
    }
    // Cleared even when answers remain: a later query taking from the rest needs answers just for
    // prompts that have no value yet.
    report->SetAnswerEveryPrompt(FALSE);
    // A prompt that needed an answer and got none is a failure, not a
    // silent run with an unanswered prompt.
    for (POSITION pos = ordered.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = ordered.GetNext(pos)->Get();
        if (!prompt->IsParameterPrompt() && !prompt->HasValue()) return 0;
    }
    return 1;
}

// Appends to values without clearing it. A single-value prompt gets exactly one entry whatever the
// answer holds, while with several values allowed "A,B" gives "A" and "B".
void PromptManager::SplitValueList(CStringArray& values, const CString& answer, BOOL bMultiValue) {
    CStringList pieces;
    SplitAtUnescapedSeparator(answer, pieces, ",");
    if (!bMultiValue) {
        // One value: the whole answer, a comma in it included ("29999,5"
        // under a comma locale, "Smith, John"); an escaped comma reads as
        // it always did.
        CString whole;
        // Puts back the commas that the split removed: "29999,5" was split into "29999" and "5"
        // and is one value again.
        for (POSITION pos = pieces.GetHeadPosition(); pos != nullptr;) {
            whole += pieces.GetNext(pos);
            if (pos != nullptr) whole += ",";
        }
        values.Add(whole);
        return;
    }
    for (POSITION pos = pieces.GetHeadPosition(); pos != nullptr;) values.Add(pieces.GetNext(pos));
}

// Hands out answers in the order of the prompts and stops when either list ends, so prompts beyond
// the last answer are left untouched. The position is both input and output: the caller learns
// from it where the next query has to go on.
void PromptManager::ApplyAnswerList(const AtPromptHolder::List& prompts, CStringList& answers, POSITION& position) {
    for (POSITION pp = prompts.GetHeadPosition(); pp != nullptr && position != nullptr;) {
        AtPrompt* prompt = prompts.GetNext(pp)->Get();
        if (prompt == nullptr) continue;
        CStringArray values;
        if (AtPickListPrompt* pick = prompt->AsPickList()) {
            // Kept because loading the pick values can itself use up answers, for prompts in the
            // source of the list. The loop condition guarantees that it is not null.
            const POSITION before = position;
            BOOL loaded = FALSE;
            {
                // The inner block ends the report-reference scope right after loading, before the
                // next answer is read.
                ReportReferenceScope scope(m_query);
                loaded = pick->LoadPickValues(&answers, &position);
            }
            if (pick->HasUseValues() && loaded && position != nullptr) {
                CStringArray shown;
                SplitValueList(shown, answers.GetNext(position), pick->IsMultiSelect());
                for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
                    // The answer names what the list shows, but the use value is what gets
                    // selected: if "North" is shown for use value "1", the answer "North" selects
                    // "1". A text with no use value found is taken as it stands.
                    const CString use = pick->UseValueForDisplay(shown[i]);
                    values.Add(use.IsEmpty() ? shown[i] : use);
                }
            } else {
                // Goes back to the answer the prompt began with. If loading had used the last
                // answer, position would be null here and GetNext would have nothing to read.
                position = before;
                SplitValueList(values, answers.GetNext(position), pick->IsMultiSelect());
            }
            pick->SetSelectedValues(values);
            pick->SyncSelectedIndexes();
            continue;
        }
        if (auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, prompt)) {
            // The data set takes every remaining answer; its sub-query hands
            // them on to its report's own prompts, which take theirs from
            // the list. A report that cannot be opened takes them all.
            BOOL opened = FALSE;
            {
                ReportReferenceScope scope(m_query);
                opened = set->LoadFromReport(&answers, &position);
            }
            if (!opened) {
                // Walks with a position of its own and then sets the caller's to null, which ends
                // the outer loop and tells SyncWithQuery that nothing is left over.
                for (POSITION rest = position; rest != nullptr;) values.Add(answers.GetNext(rest));
                set->SetValues(values);
                position = nullptr;
            }
            continue;
        }
        SplitValueList(values, answers.GetNext(position), prompt->IsMultiSelect());
        prompt->SetValueText(values.IsEmpty() ? CString() : values[0]);
    }
}

// ================================================================ batched answers

void PromptManager::CaptureBatchedValues(BatchedPromptValues& batch) {
    // Records the present values under the prompts' names. A name already in the batch is
    // overwritten and other entries stay, so a batch can gather the prompts of several queries.
    AtPromptHolder::List prompts;
    CollectAnswerablePrompts(prompts);
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* prompt = prompts.GetNext(pos)->Get();
        BatchedPromptValue value;
        value.dataType = prompt->GetDataType();
        if (const auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, prompt)) {
            value.listForm = TRUE;
            value.values = ToVector(set->GetValues());
        } else if (prompt->IsMultiSelect() && prompt->AsPickList() != nullptr) {
            const AtPickListPrompt* pick = prompt->AsPickList();
            value.listForm = TRUE;
            value.values = ToVector(pick->GetSelectedValues());
            if (pick->HasUseValues()) {
                value.hasSecondValues = TRUE;
                // secondValues runs parallel to values: the entry at an index is the text shown
                // for the use value at the same index. ApplyBatchedValues relies on this when it
                // rebuilds the pick list.
                for (const CString& use : value.values) value.secondValues.push_back(pick->DisplayForUseValue(use));
            }
        } else {
            // A pick list that takes one value is stored here as text too, and is restored through
            // SetValueText.
            value.valueText = prompt->GetValueText();
        }
        batch[prompt->GetName()] = value;
    }
}

// Tells whether the batch can answer the present prompts: each must be found by name with the same
// data type and the same form. Values are not compared.
BOOL PromptManager::BatchedValuesMatch(const BatchedPromptValues& batch) {
    AtPromptHolder::List prompts;
    CollectAnswerablePrompts(prompts);
    // A batch may hold more than is needed: three entries can serve two prompts, but one entry
    // cannot.
    if (batch.size() < static_cast<size_t>(prompts.GetCount())) return FALSE;
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = prompts.GetNext(pos)->Get();
        auto it = batch.find(prompt->GetName());
        if (it == batch.end() || it->second.dataType != prompt->GetDataType()) return FALSE;
        // Data sets are captured in list form whatever IsMultiSelect says of them, so the
        // comparison below would be wrong for them.
        if (prompt->IsDataSetPrompt()) continue;
        // Both sides are compared with FALSE first because a BOOL may hold any nonzero number; 1
        // and 2 both count as true here.
        if ((it->second.listForm != FALSE) != (prompt->IsMultiSelect() != FALSE)) return FALSE;
    }
    return TRUE;
}

// Does not test the fit itself: a prompt missing from the batch keeps its value, and data types
// are not compared. BatchedValuesMatch is the test to make beforehand.
void PromptManager::ApplyBatchedValues(const BatchedPromptValues& batch) {
    AtPromptHolder::List prompts;
    CollectAnswerablePrompts(prompts);
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* prompt = prompts.GetNext(pos)->Get();
        auto it = batch.find(prompt->GetName());
        if (it == batch.end()) continue;
        const BatchedPromptValue& value = it->second;
        CStringArray values;
        ToArray(value.values, values);
        if (auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, prompt)) {
            set->ClearValue();
            set->SetValues(values);
        } else if (AtPickListPrompt* pick = prompt->IsMultiSelect() ? prompt->AsPickList() : nullptr) {
            if (pick->HasUseValues()) {
                CStringArray display;
                ToArray(value.secondValues, display);
                // Gives the list the captured pairs of shown text and use value, so the selection
                // set next has its entries without the source being read again.
                pick->SetPickValues(display, values);
            }
            pick->SetSelectedValues(values);
        } else {
            prompt->SetValueText(value.valueText);
        }
    }
}

namespace {
// Null when no batch report is set or it keeps no values; both copy methods then do nothing. The
// values belong to the report, and the pointer is used at once and not stored.
BatchedPromptValues* BatchReportValues() {
    IPromptReport* report = GetPromptServices().GetBatchReport();
    return report != nullptr ? report->GetBatchedPromptValues() : nullptr;
}
}  // namespace

void PromptManager::CopyBatchedValuesToReport(const BatchedPromptValues& values) {
    BatchedPromptValues* target = BatchReportValues();
    if (target == nullptr) return;
    // Merges into the report's values: a name already there is replaced and the others are kept.
    for (const auto& [name, value] : values) (*target)[name] = value;
}

void PromptManager::CopyBatchedValuesFromReport(BatchedPromptValues& values) {
    const BatchedPromptValues* source = BatchReportValues();
    if (source == nullptr) return;
    for (const auto& [name, value] : *source) values[name] = value;
}

void PromptManager::ClearBatchedPromptTokens() {
    AtExpr* filters[4];
    if (!GetFourFilters(filters)) return;
    for (AtExpr* filter : filters) {
        if (filter == nullptr) continue;
        for (AtExprToken* token : filter->GetTokenList()) {
            // Tested before the token id, because a stored data set not yet read as a prompt has
            // another id and would be skipped by the next line.
            if (auto* stored = dynamic_cast<AtExprDataSetToken*>(token)) stored->ClearCachedSubquery();
            if (token->GetId() != TokId::Prompt) continue;
            if (auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, dynamic_cast<AtPrompt*>(token->GetPrompt())))
                set->ClearValue();
        }
    }
}

// ================================================================ asking again

BOOL PromptManager::ReaskPrompts() {
    if (m_query == nullptr || !IsQueryBound()) return FALSE;
    BOOL reset = FALSE;
    BOOL asked = FALSE;
    {
        WaitCursor wait;
        // The pick lists are emptied before the prompts are asked, so that asking does not find
        // choices loaded for earlier answers.
        reset = ResetCascadingPickLists();
        if (reset) {
            ProcessControllerInfo info;
            info.kind = 1;
            info.pumpMessages = TRUE;
            info.allowCancel = TRUE;
            SetProcessController(info);
        }
        asked = m_query->AskPrompts(FALSE, FALSE, nullptr);
    }
    // A crosstab query is invalidated when the asking succeeded; after a refusal or cancel that
    // returns FALSE it stays as it is.
    if (asked && m_query->GetPromptQueryKind() == IPromptQuery::CrosstabQuery) m_query->Invalidate(TRUE);
    // Replaces the controller set above with a default one. Without a reset none was set here, so
    // nothing is touched.
    if (reset) SetProcessController(ProcessControllerInfo());
    return asked;
}

// TRUE means that at least one pick list was emptied; clearing a data-set prompt does not count.
// Without a base location or an owner's prompt list nothing is changed.
BOOL PromptManager::ResetCascadingPickLists() {
    if (BaseLocation() == nullptr) return FALSE;
    const AtPromptHolder::List* prompts = OwnerPromptList();
    if (prompts == nullptr) return FALSE;
    BOOL reset = FALSE;
    for (POSITION pos = prompts->GetHeadPosition(); pos != nullptr;) {
        AtPrompt* prompt = prompts->GetNext(pos)->Get();
        // Overwritten for each prompt of the walk, so afterwards the member holds the kind of the
        // last one.
        m_editedKind = PromptKindOf(prompt);
        if (auto* set = DYNAMIC_DOWNCAST(AtDataSetPrompt, prompt)) {
            set->ClearValue();
            continue;
        }
        auto* pick = DYNAMIC_DOWNCAST(AtReportPickListPrompt, prompt);
        if (pick == nullptr) continue;
        // The source report is opened just to look at its prompts and is released at the end of
        // this pass; query and sourcePrompts are valid no longer than that.
        std::unique_ptr<IPromptReport> source = OpenSourceReport(pick->GetReportPath(), nullptr);
        IPromptQuery* query = source != nullptr ? source->GetQuery() : nullptr;
        if (query == nullptr) continue;
        const AtPromptHolder::List& sourcePrompts = query->GetPromptHolders();
        for (POSITION sp = sourcePrompts.GetHeadPosition(); sp != nullptr;) {
            // A list cascades when its source report has a report pick list among its own prompts,
            // as a list of cities would whose report first asks for a region from another report.
            // One such prompt is enough, hence the break below.
            if (DYNAMIC_DOWNCAST(AtReportPickListPrompt, sourcePrompts.GetNext(sp)->Get()) == nullptr) continue;
            pick->ClearPickValues();
            pick->DropSourceQuery();
            reset = TRUE;
            break;
        }
    }
    return reset;
}

// ================================================================ parameters of linked queries

BOOL PromptManager::HasPromptExpressions() { return m_query != nullptr && m_query->CollectPromptExpressions(nullptr); }

BOOL PromptManager::HasParameterPrompts() const {
    if (m_query == nullptr) return FALSE;
    const AtPromptHolder::List& prompts = m_query->GetPromptHolders();
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = prompts.GetNext(pos)->Get();
        if (prompt != nullptr && prompt->IsParameterPrompt()) return TRUE;
    }
    return FALSE;
}

// Looks for a parameter fed by the column in the report's other queries. The manager's own query
// is passed over, so its own parameters do not make a column linked.
BOOL PromptManager::IsColumnLinked(const ObjectID& columnId) {
    if (m_report == nullptr) return FALSE;
    std::vector<IPromptQuery*> queries;
    m_report->GetQueries(queries);
    for (IPromptQuery* query : queries) {
        if (query == m_query) continue;
        const AtPromptHolder::List& prompts = query->GetPromptHolders();
        for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
            const auto* parameter = DYNAMIC_DOWNCAST(AtParameterPrompt, prompts.GetNext(pos)->Get());
            if (parameter != nullptr && parameter->IsParameterFor(columnId)) return TRUE;
        }
    }
    return FALSE;
}

// The direction matters: the parameter belongs to the other query and its column to this one.
// Parameters of this query that refer to columns of the other are not considered.
BOOL PromptManager::SharesParameters(IPromptQuery& other) {
    if (m_query == nullptr) return FALSE;
    const AtPromptHolder::List& prompts = other.GetPromptHolders();
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const auto* parameter = DYNAMIC_DOWNCAST(AtParameterPrompt, prompts.GetNext(pos)->Get());
        if (parameter != nullptr && m_query->FindColumnByObjectId(parameter->GetColumnID()) != nullptr) return TRUE;
    }
    return FALSE;
}

// Rebuilds the list that PropagateParameterValues walks, so it has to run first, and again when
// the queries change. The list holds plain pointers and does not keep the queries alive.
BOOL PromptManager::FindLinkedQueries(const std::vector<IPromptQuery*>& queries) {
    m_linkedQueries.clear();
    for (IPromptQuery* query : queries) {
        if (query != nullptr && query != m_query && SharesParameters(*query)) m_linkedQueries.push_back(query);
    }
    return !m_linkedQueries.empty();
}

// Carries one row of this query into the parameters of the linked queries. A linked query can have
// parameters fed from elsewhere; their columns are not found here and they are passed over.
void PromptManager::PropagateParameterValues(const IPromptRow& row) {
    if (m_query == nullptr) return;
    for (IPromptQuery* linked : m_linkedQueries) {
        const AtPromptHolder::List& prompts = linked->GetPromptHolders();
        for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
            auto* parameter = DYNAMIC_DOWNCAST(AtParameterPrompt, prompts.GetNext(pos)->Get());
            if (parameter == nullptr) continue;
            IPromptQueryColumn* column = m_query->FindColumnByObjectId(parameter->GetColumnID());
            if (column == nullptr || column->IsNull(row)) continue;
            const CString text = column->FormatSqlValue(row);
            // An unchanged value must not invalidate the linked query. For rows with 7, 7 and 8
            // the second 7 changes nothing, and the query is invalidated again at 8.
            if (text == parameter->GetValueText()) continue;
            parameter->SetValueText(text);
            linked->Invalidate(TRUE);
            // Comes after Invalidate so that the prepared mark stands whatever Invalidate does to
            // it. It is set for queries with parameter variables, where a new value need not
            // change the statement.
            if (linked->GetParameterVariableCount() > 0) linked->SetPrepared(TRUE);
            // Type 0 means not yet known: the column's type fills it in once, and a type that is
            // already set is left alone.
            if (parameter->GetDataType() == 0) parameter->SetDataType(column->GetDataType());
        }
    }
}
