/*
 * Carries a typed-in statement with its prompts, columns and grouping between an AtTypeInQuery and
 * its editing form. SQLMetaQueryBuilder reads the query's token text and columns into a new
 * SQLMetaQuery; AtTypeInSQLQueryBuilder goes the other way, setting the prompts before the text
 * and later updating expressions, grouping and queued columns. Both directions, and the refresh
 * after a test prepare, pair column ids with query columns through a ColumnMap. Grouping edits go
 * straight to the GroupingModel, which is asked for its items by column id.
 */
#include "SQLMetaQuery.h"

#include <memory>
#include <vector>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtPrompt.h"
#include "AtQCol.h"
#include "AtTypeInQuery.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "GroupingModel.h"
#include "GroupingVisitors.h"
#include "MetaQueryOwners.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptCollection.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlQuery.h"

namespace {

// A prompt token's text with every "?" doubled, cut to what lies strictly
// between its first and last question mark: "?name?" for an ordinary
// prompt, nothing for a token whose text holds none.
CString PromptReferenceText(const AtExprToken& token) {
    CString text;
    token.GetText(text, nullptr);
    text.Replace("?", "??");
    const int nFirst = text.Find('?');
    const int nLast = text.ReverseFind('?');
    if (nFirst < 0 || nLast <= nFirst) return CString();
    return text.Mid(nFirst + 1, nLast - nFirst - 1);
}

}  // namespace

CString TypedSqlTextOf(const AtTypeInQuery& query) {
    CString text;
    for (const AtExprToken* pToken : query.GetSqlTokens()) {
        if (pToken->IsPromptToken()) {
            text += PromptReferenceText(*pToken);
            continue;
        }
        CString piece;
        pToken->GetText(piece, nullptr);
        text += piece;
    }
    return text;
}

// ---------------------------------------------------------------- SQLMetaQuery

BOOL SQLMetaQuery::GroupColumn(LONG nId) {
    // The answer is TRUE whatever the model does with the item, so callers cannot tell from it
    // whether the grouping changed. The other grouping edits below answer the same way.
    GetGroupingModel().GroupColumn(GetGroupingModel().GetItem(nId));
    return TRUE;
}

BOOL SQLMetaQuery::UngroupColumn(LONG nId) {
    GetGroupingModel().UngroupColumn(GetGroupingModel().GetItem(nId));
    return TRUE;
}

BOOL SQLMetaQuery::AssociateColumn(LONG nId, LONG nLevelId) {
    GroupingModel& model = GetGroupingModel();
    model.AssociateColumn(model.GetItem(nId), model.GetItem(nLevelId));
    return TRUE;
}

BOOL SQLMetaQuery::MakeDetail(LONG nId) {
    GetGroupingModel().MakeDetail(GetGroupingModel().GetItem(nId));
    return TRUE;
}

BOOL SQLMetaQuery::IsGroupingLevel(LONG nId) const {
    const GroupingItem item = GetGroupingModel().GetItem(nId);
    // The model can answer a null item, which counts as no level; the null test has to come before
    // IsGrouped.
    return !item.IsNull() && item.IsGrouped();
}

LONG SQLMetaQuery::GetLevelOf(LONG nId) const { return GetGroupingModel().GetItem(nId).GetParent().GetColumnId(); }

BOOL SQLMetaQuery::MoveLevel(LONG nId, LONG nTargetId) {
    GroupingModel& model = GetGroupingModel();
    model.MoveLevel(model.GetItem(nId), model.GetItem(nTargetId));
    return TRUE;
}

LONG SQLMetaQuery::AddColumn(const Column& column, LONG) { return MetaQuery::AddColumn(column); }

BOOL SQLMetaQuery::TestPrepare() {
    // The query is what gets prepared, so the editing form is written into it first. Anything but
    // a typed-in query ends the test here, before prompts or flags have been touched.
    auto* pQuery = dynamic_cast<AtTypeInQuery*>(AtQueryBuilder::Instance().BuildQuery(*this));
    if (pQuery == nullptr) return FALSE;
    // Prompts without an answer take a sample value of their type, so that
    // the statement can be prepared; they lose it again afterwards.
    AtPromptHolder::List prompts;
    CollectQueryPrompts(*pQuery, prompts);
    std::vector<AtPrompt*> sampled;
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* pPrompt = prompts.GetNext(pos)->Get();
        // Parameter prompts and prompts that already have a value are passed over, so the sampled
        // list holds just the prompts whose value was set here and may be cleared at the end.
        if (pPrompt == nullptr || pPrompt->IsParameterPrompt() || pPrompt->HasValue()) continue;
        pPrompt->SetSampleValue();
        sampled.push_back(pPrompt);
    }
    // The text may have changed since the copy was last prepared: it is
    // prepared again whatever its state says, which comes back afterwards.
    const BOOL bWasPrepared = pQuery->IsPrepared();
    pQuery->SetPrepared(FALSE);
    pQuery->BeginTestPrepare();
    // The database's refusal goes into the query's error list, for the
    // caller to show with its own words, not into a box of its own.
    SqlQuery* pStatement = pQuery->GetStatement();
    // The statement or its environment may be absent. The pointer is then null, errors are not
    // collected, and the prepare is still attempted.
    SqlEnvironment* pEnvironment = pStatement != nullptr && pStatement->HasEnvironment() ? &pStatement->GetEnvironment() : nullptr;
    if (pEnvironment != nullptr) pEnvironment->SetCollectingErrors(TRUE);
    BOOL bPrepared = FALSE;
    try {
        // Success takes both a prepare that reports success and a statement that counts as
        // prepared afterwards; after a failed prepare the second question is not asked.
        bPrepared = pQuery->PrepareIgnoringState() && pQuery->IsSqlPrepared();
    } catch (CException&) {
        // A CException counts as a refusal and stops here, so that the steps below still end the
        // collecting, restore the prepared state and clear the sample values.
        bPrepared = FALSE;
    }
    if (pEnvironment != nullptr) {
        pEnvironment->SetCollectingErrors(FALSE);
        if (!bPrepared) TakeStatementErrors(*pQuery);
    }
    pQuery->EndTestPrepare();
    pQuery->SetPrepared(bWasPrepared);
    // A prompt may have lost its sample value in the meantime, so it is asked again before being
    // cleared.
    for (AtPrompt* pPrompt : sampled)
        if (pPrompt->HasValue()) pPrompt->ClearValue();
    return bPrepared;
}

void SQLMetaQuery::RefreshFromQuery() {
    // The columns go first: the grouping is read through the ColumnMap, where newly described
    // columns must already have their ids.
    RefreshColumns();
    RebuildGrouping();
}

void SQLMetaQuery::RefreshColumns() {
    AtQuery* pQuery = GetReplacementQuery();
    if (pQuery == nullptr) return;
    ColumnMap& map = ColumnMap::Instance();
    // This one list serves both passes, the search for columns without an id and the search for
    // ids whose column is gone.
    const std::vector<AtQCol*> columns = QueryColumnsOf(pQuery->GetColumnList());
    for (AtQCol* pColumn : columns) {
        // A query column that has an id keeps its meta-query column, so refreshing twice does not
        // add it twice.
        if (map.GetId(pColumn) >= 0) continue;
        const Column column = MakeColumnForQueryColumn(pColumn);
        map.Register(column.GetId(), pColumn);
        AddColumn(column);
    }
    // The columns the statement no longer returns leave the meta-query and
    // the map.
    std::vector<std::pair<LONG, AtQCol*>> gone;
    // Entries are compared by pointer and collected first, because unregistering during the walk
    // could invalidate the iterator. If the map holds 1 for A and 2 for B, and the statement now
    // returns A and C, then C has just received a new id and the pair of 2 and B is collected.
    for (auto it = map.Begin(); it != map.End(); ++it) {
        BOOL bPresent = FALSE;
        for (AtQCol* pColumn : columns) bPresent = bPresent || pColumn == it->second;
        if (!bPresent) gone.emplace_back(it->first, it->second);
    }
    for (const auto& [nId, pColumn] : gone) {
        // The map can hold an id that the meta-query lacks. The map entry goes in either case.
        if (HasColumn(nId)) RemoveColumn(nId);
        map.Unregister(nId, pColumn);
    }
}

void SQLMetaQuery::RebuildGrouping() {
    AtQuery* pQuery = GetReplacementQuery();
    if (pQuery == nullptr) return;
    // The grouping is read into a fresh model that replaces the old one in a single assignment, so
    // levels of the former statement are not mixed with the new ones.
    GroupingModel model;
    model.SetGroupingFlag(FALSE);
    ReadQueryGrouping(model, *pQuery, *this, ColumnMap::Instance());
    GetGroupingModel() = model;
}

// ---------------------------------------------------------------- SQLMetaQueryBuilder

SQLMetaQueryBuilder::SQLMetaQueryBuilder(const MetaQueryBuildRequest& request)
    : AccessBuilder(request), m_pQuery(dynamic_cast<AtTypeInQuery*>(request.pQuery)), m_pMetaQuery(new SQLMetaQuery) {}

SQLMetaQueryBuilder::~SQLMetaQueryBuilder() { delete m_pMetaQuery; }

AtQuery* SQLMetaQueryBuilder::GetQuery() const { return m_pQuery; }

MetaQuery* SQLMetaQueryBuilder::DetachMetaQuery() {
    MetaQuery* pMetaQuery = m_pMetaQuery;
    // With the member cleared, the destructor deletes nothing and the caller owns the meta-query.
    m_pMetaQuery = nullptr;
    return pMetaQuery;
}

void SQLMetaQueryBuilder::BuildProperties() {
    AccessBuilder::BuildProperties();
    // The request must have carried an AtTypeInQuery, since the constructor's cast leaves m_pQuery
    // null for any other kind.
    m_pMetaQuery->SetSqlText(TypedSqlTextOf(*m_pQuery));
    m_pMetaQuery->SetStatementKind(m_pQuery->GetStatementKind());
    m_pMetaQuery->SetStatementOption(m_pQuery->GetStatementOption());
}

void SQLMetaQueryBuilder::BuildColumns() {
    for (AtQCol* pColumn : QueryColumnsOf(m_pQuery->GetColumnList())) {
        std::unique_ptr<Column> pNew = RegisterColumn(pColumn);
        // RegisterColumn may answer null, and such a query column gets no meta-query column.
        if (pNew) m_pMetaQuery->AddColumn(*pNew);
    }
    // Done after the loop, once the columns that a reference may name have been registered.
    ConvertItemReferences();
}

// ---------------------------------------------------------------- AtTypeInSQLQueryBuilder

AtTypeInSQLQueryBuilder::AtTypeInSQLQueryBuilder(AtTypeInQuery* pQuery, SQLMetaQuery* pMetaQuery, ColumnMap& map)
    : AtQueryAccessBuilder(map), m_pQuery(pQuery), m_pMetaQuery(pMetaQuery) {}

AtQuery* AtTypeInSQLQueryBuilder::GetTargetQuery() const { return m_pQuery; }
AtQuery* AtTypeInSQLQueryBuilder::GetQuery() const { return m_pQuery; }

void AtTypeInSQLQueryBuilder::Begin() {
    // The prompts first: the text's references are resolved against them.
    MetaQueryPromptOwner source(*m_pMetaQuery);
    PromptManager manager(&source, kAllPromptTypes, FALSE);
    AtQueryPromptOwner target(*m_pQuery);
    target.SetPromptHolders(manager.GetPromptHolders());
    m_pQuery->SetSqlText(m_pMetaQuery->GetSqlText(), !m_pQuery->IsPrepared());
    m_pQuery->SetStatementKind(m_pMetaQuery->GetStatementKind());
    m_pQuery->SetStatementOption(m_pMetaQuery->GetStatementOption());
}

void AtTypeInSQLQueryBuilder::UpdateExpressions() {
    for (const auto& [nId, column] : m_pMetaQuery->GetColumnTable()) {
        AtQCol* q = m_map.GetItem(nId);
        const AtExpr* pExpr = column.GetExpression();
        // Query columns passed over here keep the expression they have: those whose column has no
        // expression or one of kind 0.
        if (q == nullptr || pExpr == nullptr || pExpr->GetKind() == 0) continue;
        // The query column needs a copy of its own, because the rebinding below rewrites
        // references inside the expression and would otherwise alter the meta-query's column.
        q->SetExpression(CloneColumnExpression(column), FALSE);
    }
    RebindAllExpressions();
}

void AtTypeInSQLQueryBuilder::RebindAllExpressions() {
    for (const auto& entry : m_pMetaQuery->GetColumnTable())
        if (AtQCol* q = m_map.GetItem(entry.first)) RebindColumnExpression(q);
}

void AtTypeInSQLQueryBuilder::RebindColumnExpression(AtQCol* pColumn) { RebindExpression(pColumn->GetExpression(), nullptr); }

void AtTypeInSQLQueryBuilder::RebindExpression(AtExpr* pExpr, const CObList*) {
    if (pExpr == nullptr) return;
    // The list parameter plays no part: references are resolved by column id through m_map alone.
    ReplaceColumnReferences(*pExpr, m_map,
                            [&](const AtColumnRef& ref) -> AtQCol* { return m_map.GetItem(ref.GetColumnId()); });
}

void AtTypeInSQLQueryBuilder::WriteGrouping() {
    WriteGroupingModel(m_pMetaQuery->GetGroupingModel(), *m_pQuery, [&](LONG nId) { return m_map.GetItem(nId); },
                       TRUE);
}

void AtTypeInSQLQueryBuilder::ApplyQueuedItems() {
    // Works on the queues that CollectRemovedItems and CollectNewItems fill, so both must have run
    // before this.
    RemoveQueuedItems(*m_pQuery);
    AddQueuedItems(*m_pQuery);
}

void AtTypeInSQLQueryBuilder::RemoveQueuedItems(AtQuery& query) {
    for (AtQCol* q : DiscardedQueryColumns::Instance().GetColumns()) TakeOutOfQuery(query, q);
}

void AtTypeInSQLQueryBuilder::AddQueuedItems(AtQuery& query) {
    for (AtQCol* q : AddedQueryColumns::Instance().GetColumns()) query.AddColumn(q, -1, FALSE, TRUE);
}

void AtTypeInSQLQueryBuilder::VisitWritableColumns(ColumnVisitor& visitor) {
    // A typed-in query has no crosstab calculations: every column is
    // written.
    for (const auto& entry : m_pMetaQuery->GetColumnTable()) entry.second.Accept(visitor);
}

void AtTypeInSQLQueryBuilder::CollectNewItems(ReportQColVisitor& visitor) {
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    // The queue is a shared instance, so what an earlier write left in it is dropped before
    // collecting starts.
    added.RemoveAll();
    for (const auto& [nId, column] : m_pMetaQuery->GetColumnTable()) {
        if (m_map.GetItem(nId) != nullptr) continue;
        std::vector<AtQCol*> made;
        visitor.GetQueryColumnsOf(column, made);
        for (AtQCol* pMade : made) {
            if (pMade == nullptr) continue;
            // One column may yield several query columns. If id 4 yields q1 and q2, both are
            // queued for the query, but the second registration replaces the first and GetItem(4)
            // answers q2.
            m_map.Register(nId, pMade);
            added.Add(pMade);
        }
    }
}

void AtTypeInSQLQueryBuilder::CollectRemovedItems() {
    DiscardedQueryColumns& discarded = StartDiscarding();
    for (AtQCol* q : QueryColumnsOf(m_pQuery->GetColumnList())) {
        const LONG nId = m_map.GetId(q);
        // A negative id marks a query column the map does not know; it stays in the query, as do
        // columns the meta-query still has.
        if (nId < 0 || m_pMetaQuery->HasColumn(nId)) continue;
        m_map.Unregister(nId, q);
        QueueDiscarded(discarded, q);
    }
}
