/*
 * Connects a query's expressions and prompt list with the prompt layer. One half works on the
 * prompts a query uses: it gathers the prompt expressions, takes the prompts from their tokens,
 * and from that set prunes the list, looks for missing answers or checks the given ones. The other
 * half, AtQueryPromptOwner, presents a query through the IPromptQuery interface so that a
 * PromptManager can work on it. Both reach the stored prompts through PromptHoldersOf, which gives
 * null when the query's list is not a QueryPromptHolderList, so callers must allow for that.
 */
#include "PromptQueryServices.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "NotBuilt.h"
#include "PromptAnswerCheck.h"
#include "PromptManager.h"
#include "PromptQueryRun.h"
#include "PromptRunServices.h"
#include "QueryPromptCollection.h"
#include "QueryReferenceScope.h"
#include "StringUtils.h"
#include "data/sql/SqlQuery.h"

namespace {

// The prompt expressions of a query, in the order the query gives them.
std::vector<AtExpr*> PromptExpressionsOf(AtQuery& query) {
    CObList list;
    std::vector<AtExpr*> expressions;
    // When the query answers FALSE the result is empty, which callers treat as a query that uses
    // no prompts.
    if (!query.CollectPromptExpressions(list, TRUE)) return expressions;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (auto* e = DYNAMIC_DOWNCAST(AtExpr, list.GetNext(pos))) expressions.push_back(e);
    }
    return expressions;
}

// The prompts of the expressions' prompt tokens, each object once.
void CollectTokenPrompts(const std::vector<AtExpr*>& expressions, AtPromptHolder::List& prompts) {
    for (AtExpr* e : expressions) {
        std::vector<AtExprToken*> tokens;
        e->FindPromptTokens(&tokens, TRUE);
        for (AtExprToken* token : tokens) {
            // A token whose prompt is null or not an AtPrompt gives an empty holder and is passed
            // over by the next test.
            AtPromptHolder holder(dynamic_cast<AtPrompt*>(token->GetPrompt()));
            if (holder.Get() != nullptr && prompts.FindHolder(holder) == nullptr) prompts.AddTail(holder);
        }
    }
}

// The exchange of the management dialog as the expressions' re-binding
// map.
class ExchangeMap : public IExprPromptHolderMap {
public:
    explicit ExchangeMap(const PromptExchange& exchange) : m_exchange(exchange) {}
    IExprPromptHolder* FindHolder(const IExprPrompt* prompt) const override {
        // The const_cast is there because the exchange is keyed by non-const pointers; the prompt
        // serves only as a lookup key here. A prompt that was not exchanged gives null.
        AtPrompt* replacement =
            m_exchange.FindReplacement(const_cast<AtPrompt*>(dynamic_cast<const AtPrompt*>(prompt)));
        if (replacement == nullptr) return nullptr;
        // The map owns the holders it hands out, and they last no longer than the map. Holding
        // them by unique_ptr keeps earlier results valid when the vector grows, and the vector is
        // mutable because this lookup is const.
        m_holders.emplace_back(std::make_unique<AtPromptHolder>(replacement));
        return m_holders.back().get();
    }

private:
    const PromptExchange& m_exchange;
    mutable std::vector<std::unique_ptr<AtPromptHolder>> m_holders;
};

// The index of a row of the query's run; a row of anything else is a
// programming error.
DWORD RowIndexOf(const IPromptRow& row) {
    // The cast is made on a pointer so that a foreign row type shows up as null and ends in an
    // invalid-argument exception.
    const auto* fetched = dynamic_cast<const QueryFetchedRow*>(&row);
    if (fetched == nullptr) AfxThrowInvalidArgException();
    return fetched->GetIndex();
}

// A query column whose values come from the fetched rows of its run.
class QueryColumnOfRows : public IPromptQueryColumn {
public:
    // Keeps a reference to the column, so the column must outlive this wrapper.
    explicit QueryColumnOfRows(AtQCol& column) : m_column(column) {}
    int GetDataType() const override { return m_column.GetDataType(); }
    BOOL IsNull(const IPromptRow& row) const override { return m_column.IsNull(RowIndexOf(row)); }
    CString FormatSqlValue(const IPromptRow& row) const override {
        return SqlLiteralValueText(m_column, RowIndexOf(row));
    }

private:
    AtQCol& m_column;
};

// The expressions of the query's columns (its own and its extra columns)
// whose values are texts: a prompt of theirs is shown in a text column.
std::vector<AtExpr*> TextColumnExpressionsOf(AtQuery& query) {
    std::vector<AtExpr*> expressions;
    // Expressions without prompts are gathered too; they do no harm, since the later search for
    // prompt tokens finds nothing in them.
    for (const CObList* list : {&query.GetOwnColumns(), &query.GetExtraColumns()}) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
            auto* column = DYNAMIC_DOWNCAST(AtQCol, const_cast<CObList*>(list)->GetNext(pos));
            if (column == nullptr || column->GetExpression() == nullptr) continue;
            if (column->GetDataType() == PromptType::String) expressions.push_back(column->GetExpression());
        }
    }
    return expressions;
}

const AtPromptHolder::List& EmptyList() {
    // A static list, because GetPromptHolders returns a reference that must stay valid after the
    // call.
    static const AtPromptHolder::List empty;
    return empty;
}

}  // namespace

// Keeps the first holder of each name and removes the later ones: from Region, City, Region the
// third goes. Holders without a prompt are left in place.
void QueryPromptHolderList::RemoveDuplicateNames() {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before anything is removed, so removing the entry at here does not
        // disturb the outer loop. The inner loop stops at here, so an entry is compared only with
        // those before it.
        POSITION here = pos;
        const AtPrompt* prompt = m_list.GetNext(pos)->Get();
        if (prompt == nullptr) continue;
        for (POSITION earlier = m_list.GetHeadPosition(); earlier != here;) {
            if (m_list.GetNext(earlier)->MatchesName(prompt->GetName())) {
                m_list.RemoveAt(here);
                break;
            }
        }
    }
}

AtPromptHolder::List* PromptHoldersOf(AtQuery& query) {
    auto* list = dynamic_cast<QueryPromptHolderList*>(&query.GetPromptList());
    return list != nullptr ? &list->GetList() : nullptr;
}

QueryPromptMap* PromptMapOf(AtQuery& query) {
    auto* list = dynamic_cast<QueryPromptHolderList*>(&query.GetPromptList());
    return list != nullptr ? &list->GetPromptMap() : nullptr;
}

void PromptQueryServices::ClearPromptMap(AtQuery& query) {
    if (QueryPromptMap* map = PromptMapOf(query)) map->RemoveAll();
}

const IExprPromptHolderMap* PromptQueryServices::GetPromptMap(AtQuery& query) {
    QueryPromptMap* map = PromptMapOf(query);
    // An empty map is reported as null, just like a missing one, so callers need a single test.
    return map != nullptr && !map->IsEmpty() ? map : nullptr;
}

// Usage is judged by the prompts in the expressions' tokens and not by name. If the query reports
// no prompt expressions, the used list is empty and every holder is removed.
void PromptQueryServices::RemoveUnusedPrompts(AtQuery& query) {
    AtPromptHolder::List used;
    CollectTokenPrompts(PromptExpressionsOf(query), used);
    AtPromptHolder::List* prompts = PromptHoldersOf(query);
    if (prompts == nullptr) return;
    for (POSITION pos = prompts->GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        if (used.FindHolder(*prompts->GetNext(pos)) == nullptr) prompts->RemoveAt(here);
    }
}

// Looks at the prompts the expressions use, not at the query's list, so a listed prompt that no
// expression uses does not count even when it has no value.
BOOL PromptQueryServices::HasUnansweredPrompt(AtQuery& query) {
    AtPromptHolder::List used;
    CollectTokenPrompts(PromptExpressionsOf(query), used);
    for (POSITION pos = used.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* prompt = used.GetNext(pos)->Get();
        if (prompt != nullptr && !prompt->HasValue()) return TRUE;
    }
    return FALSE;
}

// Stops at the first prompt whose check fails. Text columns are gathered separately because the
// check is told whether a prompt is shown in one.
BOOL PromptQueryServices::CheckPromptAnswers(AtQuery& query, CObList& errors) {
    AtPromptHolder::List used;
    CollectTokenPrompts(PromptExpressionsOf(query), used);
    AtPromptHolder::List shown;
    CollectTokenPrompts(TextColumnExpressionsOf(query), shown);
    for (POSITION pos = used.GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = used.GetNext(pos);
        AtPrompt* prompt = holder->Get();
        if (prompt == nullptr) continue;
        const BOOL bShown = shown.FindHolder(*holder) != nullptr;
        // The leading colons pick the free function; without them the name would mean this method.
        if (!::CheckPromptAnswers(*prompt, bShown, query.GetQueryId(), errors)) return FALSE;
        // A marker binds the answer of the query's prompt of that name,
        // which may be another object than the token's.
        AtPrompt* bound = FindMarkerPrompt(query, prompt->GetName(), prompt);
        // The bound prompt is checked only when it is a different object, so the same prompt is
        // not checked twice in this step. It is judged with the shown state of the token's prompt.
        if (bound != nullptr && bound != prompt &&
            !::CheckPromptAnswers(*bound, bShown, query.GetQueryId(), errors)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Moves the source query's prompts into the target's manager and then empties the source list. A
// source without a prompt list of the expected kind leaves both queries as they are.
void PromptQueryServices::MovePrompts(AtQuery& source, AtQuery& target) {
    AtQueryPromptOwner owner(target);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    AtPromptHolder::List* moving = PromptHoldersOf(source);
    if (moving == nullptr) return;
    for (POSITION pos = moving->GetHeadPosition(); pos != nullptr;) {
        AtPromptHolder* holder = moving->GetNext(pos);
        AtPrompt* prompt = holder->Get();
        if (prompt == nullptr) continue;
        AtPromptHolder named = manager.FindPrompt(prompt->GetName());
        // Only a different object under the same name is a clash. If the target has its own
        // Region, the incoming Region gets a unique name; if both queries hold the very same
        // object, its name stays.
        if (named.Get() != nullptr && named.Get() != prompt) {
            CString unique = prompt->GetName();
            manager.MakeUniqueName(unique);
            // The name is set on the prompt object itself, so everything that refers to that
            // object sees the new name.
            prompt->SetName(unique);
        }
        manager.AddPrompt(*holder);
    }
    moving->RemoveAll();
}

// ---------------------------------------------------------------- AtQueryPromptOwner

AtQueryPromptOwner::~AtQueryPromptOwner() = default;

// Gives null for a null pointer as well as for an IPromptQuery of another class.
AtQuery* QueryOfPromptOwner(IPromptQuery* query) {
    auto* owner = dynamic_cast<AtQueryPromptOwner*>(query);
    return owner != nullptr ? &owner->GetQuery() : nullptr;
}

AtQuery* QueryOfReport(IPromptReport* report) {
    return report != nullptr ? QueryOfPromptOwner(report->GetQuery()) : nullptr;
}

IPromptQuery::Kind AtQueryPromptOwner::GetPromptQueryKind() const {
    // The crosstab test comes first, so a crosstab is reported as such whatever class it derives
    // from. The typed-in test compares the exact runtime class name, so a class derived from it
    // under its own name does not match.
    if (m_query.IsXtabQuery()) return CrosstabQuery;
    if (CString(m_query.GetRuntimeClass()->m_lpszClassName) == "AtTypeInQuery") return TypeInQuery;
    if (m_query.IsKindOf(RUNTIME_CLASS(AtPowerQuery))) return ListQuery;
    return OtherQuery;
}

const AtPromptHolder::List& AtQueryPromptOwner::GetPromptHolders() const {
    const AtPromptHolder::List* own = PromptHoldersOf(m_query);
    return own != nullptr ? *own : EmptyList();
}

void AtQueryPromptOwner::SetPromptHolders(const AtPromptHolder::List& list) {
    AtPromptHolder::List* own = PromptHoldersOf(m_query);
    // A query made before the prompt layer was installed cannot hold prompts.
    if (own == nullptr) AfxThrowNotSupportedException();
    // GetPromptHolders returns a reference to this very list, so a caller may pass it straight
    // back; it is then left alone and not assigned to itself.
    if (own != &list) *own = list;
}

AtExpr* AtQueryPromptOwner::GetDetailFilter() const { return m_query.GetDetailFilter(); }
AtExpr* AtQueryPromptOwner::GetSummaryFilter() const { return m_query.GetSummaryFilter(); }

void AtQueryPromptOwner::GetColumnExpressions(std::vector<AtExpr*>& columns, std::vector<AtExpr*>& extra) const {
    auto collect = [](const CObList& list, std::vector<AtExpr*>& out) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* column = DYNAMIC_DOWNCAST(AtQCol, const_cast<CObList&>(list).GetNext(pos));
            if (column != nullptr && column->GetExpression() != nullptr) out.push_back(column->GetExpression());
        }
    };
    collect(m_query.GetOwnColumns(), columns);
    collect(m_query.GetExtraColumns(), extra);
}

// The result depends only on what this query holds: a vector that arrives with entries keeps them,
// and the answer is still FALSE when nothing was found. A null vector just asks the question.
BOOL AtQueryPromptOwner::CollectPromptExpressions(std::vector<AtExpr*>* expressions) {
    const std::vector<AtExpr*> found = PromptExpressionsOf(m_query);
    if (expressions != nullptr) expressions->insert(expressions->end(), found.begin(), found.end());
    return !found.empty();
}

BOOL AtQueryPromptOwner::CollectPrompts(AtPromptHolder::List& prompts) { return CollectQueryPrompts(m_query, prompts); }

void AtQueryPromptOwner::ReplacePrompts(const PromptExchange& exchange) {
    // One map serves all expressions, and the holders it creates are released when this method
    // returns.
    ExchangeMap map(exchange);
    for (AtExpr* e : PromptExpressionsOf(m_query)) e->RebindPrompts(map);
}

BOOL AtQueryPromptOwner::AskPrompts(BOOL onlyWhenNeeded, BOOL update, const char* reportPath) {
    return m_query.AskPrompts(onlyWhenNeeded, update, reportPath);
}

void AtQueryPromptOwner::Invalidate(BOOL rebuild) { m_query.Invalidate(rebuild); }

IPromptQueryColumn* AtQueryPromptOwner::FindColumnByObjectId(const ObjectID& id) {
    AtQCol* column = m_query.FindColumnById(id);
    if (column == nullptr) return nullptr;
    // The wrapper belongs to this owner object, so the returned pointer must not be deleted or
    // used after the owner is gone. Every successful call adds another wrapper, even for the same
    // column.
    m_columns.push_back(std::make_unique<QueryColumnOfRows>(*column));
    return m_columns.back().get();
}

int AtQueryPromptOwner::GetParameterVariableCount() {
    SqlQuery* statement = m_query.GetStatement();
    // The request is touched only while it is active; before that, or without a statement, the
    // count is 0.
    if (statement == nullptr || !statement->IsRequestActive()) return 0;
    return statement->GetRequest().GetParmVarCount();
}

void AtQueryPromptOwner::SetPrepared(BOOL prepared) { m_query.SetPrepared(prepared); }

// Columns without an expression are included, unlike in GetColumnExpressions, so positions in the
// two results need not agree: three columns, the second without an expression, give three names
// but two expressions.
void AtQueryPromptOwner::GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>& columns) const {
    const CObList& list = m_query.GetOwnColumns();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* column = DYNAMIC_DOWNCAST(AtQCol, const_cast<CObList&>(list).GetNext(pos));
        if (column != nullptr) columns.emplace_back(column->GetName(), column->GetDataType());
    }
}

// The member m_savedScopeQuery is handed to both scope functions, so entering and leaving must be
// done on the same owner object.
void AtQueryPromptOwner::EnterReportReferenceScope() { ::EnterReportReferenceScope(&m_query, m_savedScopeQuery); }

void AtQueryPromptOwner::LeaveReportReferenceScope() {
    ::LeaveReportReferenceScope(&m_query, m_savedScopeQuery);
    // Reset only after the scope function has used it, so that nothing is carried over into the
    // next scope.
    m_savedScopeQuery = nullptr;
}

ZelLinkDocument* AtQueryPromptOwner::GetReportDocument() const { return m_query.GetReportDocument(); }
