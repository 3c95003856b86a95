/*
 * Edits a list query through a meta-query and writes the result back. The model either builds and
 * owns its meta-query or works on one lent to it. Edits change the meta-query and set its modified
 * flag; Apply then writes to the working copy when there is one, else to the query. Columns from
 * the catalog or a drag go through PlaceColumns, which binds them to placeholders or inserts them
 * in the list. The column map and the stores of added and discarded columns are shared instances,
 * so ending an edit empties them for all users.
 */
#include "QueryEditModel.h"
#include "PageColumnEdits.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQRef.h"
#include "AtQueryBuilder.h"
#include "Column.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "ExprTokenIds.h"
#include "GroupingModel.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "NotBuilt.h"
#include "dialogs/query/model/CatalogItemColumns.h"

namespace querydlg {

namespace {

// Query column data type of numbers.
constexpr int kNumberType = 2;

int TokenOf(Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal: return TokId::Equal;
        case Comparison::NotEqual: return TokId::NotEqual;
        case Comparison::Less: return TokId::LessThan;
        case Comparison::LessEqual: return TokId::LessEqual;
        case Comparison::Greater: return TokId::GreaterThan;
        case Comparison::GreaterEqual: return TokId::GreaterEqual;
    }
    // A value that no case names is treated as equality.
    return TokId::Equal;
}

bool ReadsAsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* pEnd = nullptr;
    std::strtod(text.c_str(), &pEnd);
    // The whole text must be consumed: "12.5" and "1e3" are numbers, "12a" is not. strtod reads
    // the decimal point of the current C locale and also accepts forms such as "inf".
    return pEnd != nullptr && *pEnd == '\0';
}

AtExprToken* ColumnToken(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}

}  // namespace

MetaQuery* BuildEditedMetaQuery(AtPowerQuery& query, IGovernedDocument* pDocument) {
    MetaQueryBuildRequest request;
    request.pQuery = &query;
    request.pDocument = pDocument;
    return MetaQueryBuilder::Instance().BuildMetaQueryToEdit(request);
}

QueryEditModel::Applied ApplyMetaQueryEdit(MetaQuery& metaQuery, AtQuery& query) {
    // A working copy is rebuilt even when the meta-query is not modified. Without a copy, the flag
    // decides, and since it is cleared after the write, a second call with no edit in between
    // answers Nothing.
    if (EditWorkingCopy(metaQuery, query) != nullptr) {
        AtQueryBuilder::Instance().BuildQuery(metaQuery);
        metaQuery.SetModified(FALSE);
        return QueryEditModel::Applied::IntoWorkingCopy;
    }
    if (!metaQuery.IsModified()) return QueryEditModel::Applied::Nothing;
    AtQueryBuilder::Instance().ApplyMetaQuery(&query, metaQuery, ColumnMap::Instance());
    metaQuery.SetModified(FALSE);
    return QueryEditModel::Applied::IntoQuery;
}

AtQuery* EditWorkingCopy(const MetaQuery& metaQuery, const AtQuery& query) {
    AtQuery* pCopy = metaQuery.GetReplacementQuery();
    // A replacement that is the query itself does not count as a copy; otherwise EndMetaQueryEdit
    // would be handed the query being edited and delete it.
    return pCopy != &query ? pCopy : nullptr;
}

// Takes ownership of the working copy, which may be null. The shared stores are emptied so that
// nothing paired or collected in this edit is met by the next one.
void EndMetaQueryEdit(AtQuery* pWorkingCopy) {
    delete pWorkingCopy;
    ColumnMap::Instance().Reset();
    AddedQueryColumns::Instance().RemoveAll();
    DiscardedQueryColumns::Instance().DeleteAll();
}

QueryEditModel::QueryEditModel(AtPowerQuery& query, IGovernedDocument* pDocument) : m_pQuery(&query) {
    ::MetaQuery* pBuilt = BuildEditedMetaQuery(query, pDocument);
    m_pOwned.reset(dynamic_cast<ListMetaQuery*>(pBuilt));
    // The cast gives null for another kind of meta-query, and m_pOwned then holds nothing, so the
    // built object has to be deleted here before the throw.
    if (!m_pOwned) {
        delete pBuilt;
        throw std::runtime_error("the query is no list query");
    }
    m_pMetaQuery = m_pOwned.get();
}

QueryEditModel::QueryEditModel(ListMetaQuery& metaQuery)
    : m_pQuery(dynamic_cast<AtPowerQuery*>(metaQuery.GetSourceQuery())), m_pMetaQuery(&metaQuery) {
    // The source query is preferred and the meta-query's own query is the fallback. m_pOwned stays
    // empty for a lent meta-query, so the destructor leaves it, its copy and the shared stores
    // alone.
    if (m_pQuery == nullptr) m_pQuery = dynamic_cast<AtPowerQuery*>(metaQuery.GetQuery());
    if (m_pQuery == nullptr) throw std::runtime_error("the meta-query has no list query");
}

QueryEditModel::~QueryEditModel() {
    if (!m_pOwned) return;
    // The working query a page built belongs to the edit, never to the
    // report.
    AtQuery* pCopy = GetWorkingCopy();
    // The copy was fetched first because GetWorkingCopy reads the meta-query. The meta-query goes
    // before the copy is deleted, so it never outlives the query it refers to.
    m_pOwned.reset();
    EndMetaQueryEdit(pCopy);
}

bool QueryEditModel::IsModified() const { return m_pMetaQuery->IsModified() != FALSE; }

std::vector<ColumnEntry> QueryEditModel::Columns() const {
    std::vector<LONG> ids;
    m_pMetaQuery->GetColumnIds(ids);
    std::vector<ColumnEntry> entries;
    for (LONG nId : ids) {
        ColumnEntry entry;
        entry.nId = nId;
        entry.name = std::string(m_pMetaQuery->GetColumn(nId).GetName());
        entry.bGrouped = m_pMetaQuery->IsGroupingLevel(nId) != FALSE;
        entry.nSortDirection = m_pMetaQuery->GetSortList().GetDirection(nId);
        entries.push_back(entry);
    }
    return entries;
}

// Inserts directly: unlike AddCatalogItems, it looks for no placeholder to bind to and does not
// mark the column.
LONG QueryEditModel::AddCatalogColumn(AtExpr& item, LONG nBeforeId) {
    Column column = CatalogItemColumn(item);
    m_pMetaQuery->InsertColumn(column, nBeforeId);
    m_pMetaQuery->SetModified(TRUE);
    return column.GetId();
}

bool QueryEditModel::CanAddItem(const AtNode& item) { return CanMakeColumnOfItem(item); }

namespace {

// The first column of the meta-query, from the target on (the start when
// the target is the null column), that takes the column into its
// bindings; the null column when none does.
Column FindBindablePlaceholder(const ListMetaQuery& metaQuery, const Column& column, LONG nTargetId) {
    std::vector<LONG> ids;
    metaQuery.GetColumnIds(ids);
    bool bReached = nTargetId == ColumnIds::Null;
    for (LONG nId : ids) {
        // Columns before the target are passed over: with 5, 8, 9 in the list and target 8, only 8
        // and 9 are tried. A target that is not in the list is never reached, and the result is
        // the null column.
        bReached = bReached || nId == nTargetId;
        if (!bReached) continue;
        const Column candidate = metaQuery.GetColumn(nId);
        if (candidate.CanBind(column)) return candidate;
    }
    return Column(ColumnIds::Null);
}

}  // namespace

namespace {

// The columns the catalog items give, in order; items that can become no
// column are left out. A catalog column stands for a column of a local
// data file, which the query reads through the file's own table among its
// local tables.
std::vector<Column> ColumnsForItems(ListMetaQuery& metaQuery, const std::vector<AtNode*>& items) {
    std::vector<Column> columns;
    AtQuery* pQuery = metaQuery.GetQuery();
    for (AtNode* pItem : items) {
        if (pItem == nullptr) continue;
        const Column column = ColumnOfCatalogItem(*pItem, pQuery != nullptr ? pQuery->GetItemRoot() : nullptr);
        if (!column.IsNull()) columns.push_back(column);
    }
    return columns;
}

// Calculations count as placeholders here. A drop onto one therefore searches for a binding place,
// and DropColumns neither moves nor copies one. PlaceholderHolding and CheckCompleteness tell the
// two apart themselves.
bool IsPlaceholder(const Column& column) {
    if (column.IsNull()) return false;
    const ColumnInfoVisitor info(column);
    return info.IsPlaceHolder() || info.IsCalculation();
}

}  // namespace

// Answers the ids in the order of the columns; an empty list returns before the modified flag is
// set. Onto a placeholder, each column searches again from the target on, so several columns can
// fill successive placeholders, and one that finds no place is appended. Onto another column it
// goes before that column, and with the null target it goes last.
std::vector<LONG> QueryEditModel::PlaceColumns(const std::vector<Column>& columns, const Column& target) {
    std::vector<LONG> ids;
    if (columns.empty()) return ids;
    m_pMetaQuery->SetModified(TRUE);
    const bool bOntoPlaceholder = IsPlaceholder(target);
    for (const Column& column : columns) {
        const Column place =
            bOntoPlaceholder ? FindBindablePlaceholder(*m_pMetaQuery, column, target.GetId()) : target;
        if (!place.IsNull() && place.CanBind(column)) {
            // A bound column takes the place through ReplaceColumn and is not marked; only the
            // branch that inserts into the list marks.
            m_pMetaQuery->ReplaceColumn(column, place);
        } else {
            // Placed in the list, it joins the marked columns: the report
            // lays out the marked columns of an edit.
            m_pMetaQuery->InsertColumn(column, bOntoPlaceholder || place.IsNull() ? ColumnIds::Null : place.GetId());
            m_pMetaQuery->MarkColumn(column.GetId());
        }
        ids.push_back(column.GetId());
    }
    return ids;
}

std::vector<LONG> QueryEditModel::AddCatalogItems(const std::vector<AtNode*>& items) {
    const std::vector<Column> columns = ColumnsForItems(*m_pMetaQuery, items);
    if (columns.empty()) return {};
    // The first placeholder (from the query's start) that takes the first
    // item is the target; without one the columns are appended.
    return PlaceColumns(columns, FindBindablePlaceholder(*m_pMetaQuery, columns.front(), ColumnIds::Null));
}

std::vector<LONG> QueryEditModel::DropCatalogItems(const std::vector<AtNode*>& items, LONG nTargetId) {
    return PlaceColumns(ColumnsForItems(*m_pMetaQuery, items), DropTarget(nTargetId));
}

// The answer holds the ids of columns newly made by the drop. A plain move within the list keeps
// its column and id and adds none, so an empty answer does not mean that nothing changed.
std::vector<LONG> QueryEditModel::DropColumns(const std::vector<LONG>& ids, LONG nTargetId, bool bCopy) {
    const bool bTarget = m_pMetaQuery->HasColumn(nTargetId);
    std::vector<LONG> order;
    m_pMetaQuery->GetColumnIds(order);
    std::vector<Column> dragged;
    // Ids that are neither in the list nor bound to a placeholder are dropped silently.
    for (LONG nId : ids)
        if (m_pMetaQuery->HasColumn(nId) || IsUnbindable(nId)) dragged.push_back(ShownColumn(nId));
    if (dragged.empty()) return {};
    if (bCopy) {
        m_pMetaQuery->SetModified(TRUE);
        std::vector<Column> copies;
        for (const Column& column : dragged) {
            // A copy leaves placeholders and calculations out and goes on with the rest, whereas a
            // move is refused as a whole.
            if (IsPlaceholder(column)) continue;
            copies.push_back(DuplicateCalculation(column, order, m_pMetaQuery->GetColumnTable()));
        }
        return PlaceColumns(copies, DropTarget(nTargetId));
    }
    // A move lands before a column of the query or below them all; a bound
    // column is no place to move to.
    if (nTargetId != ColumnIds::Null && !bTarget) return {};
    // One placeholder or calculation among the dragged columns refuses the move for all of them,
    // before the modified flag is set.
    if (std::any_of(dragged.begin(), dragged.end(), IsPlaceholder)) return {};
    m_pMetaQuery->SetModified(TRUE);
    const Column target = bTarget ? m_pMetaQuery->GetColumn(nTargetId) : Column(ColumnIds::Null);
    std::vector<LONG> placed;
    for (const Column& column : dragged) {
        // A column dropped on itself stays where it is while the others move.
        if (column.GetId() == nTargetId) continue;
        if (!m_pMetaQuery->HasColumn(column.GetId())) {
            // A bound column leaves its placeholder first, so that a copy
            // dropped back on it finds it free; the copy is placed as a
            // dropped item is.
            const Column copy = MakeColumnForExpression(column.GetExpression());
            m_pMetaQuery->DropColumn(column);
            const std::vector<LONG> made = PlaceColumns({copy}, target);
            placed.insert(placed.end(), made.begin(), made.end());
        } else if (IsPlaceholder(target)) {
            // Into the placeholder (or the next one that takes it): a copy
            // binds there and the column leaves the list.
            const Column place = FindBindablePlaceholder(*m_pMetaQuery, column, target.GetId());
            // A column that no placeholder from the target on can take stays in the list
            // unchanged.
            if (place.IsNull()) continue;
            const Column copy = MakeColumnForExpression(column.GetExpression());
            m_pMetaQuery->ReplaceColumn(copy, place);
            // Deleted only after its copy is bound, so the column is not lost when no place is
            // found above.
            m_pMetaQuery->DeleteColumn(column.GetId());
            placed.push_back(copy.GetId());
        } else {
            // Each column goes before the same target, which keeps the dragged order: 1 and 2
            // dropped on 9 end as 1, 2, 9.
            m_pMetaQuery->MoveColumn(column.GetId(), bTarget ? nTargetId : ColumnIds::Null);
        }
    }
    return placed;
}

// A column of the list is deleted, while a bound one only leaves its placeholder, which stays. Any
// other id answers false and leaves the modified flag as it was.
bool QueryEditModel::RemoveColumn(LONG nId) {
    if (m_pMetaQuery->HasColumn(nId)) {
        m_pMetaQuery->DeleteColumn(nId);
    } else if (IsUnbindable(nId)) {
        m_pMetaQuery->DropColumn(ShownColumn(nId));
    } else {
        return false;
    }
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

std::vector<Column> QueryEditModel::BoundColumns(LONG nPlaceholderId) const {
    std::vector<Column> bound;
    if (!m_pMetaQuery->HasColumn(nPlaceholderId)) return bound;
    const Column column = m_pMetaQuery->GetColumn(nPlaceholderId);
    if (!IsPlaceholder(column)) return bound;
    const ColumnInfoVisitor info(column);
    for (const Column& each : info.GetBoundColumns())
        if (!each.IsNull()) bound.push_back(each);
    return bound;
}

Column QueryEditModel::ShownColumn(LONG nId) const {
    if (nId == ColumnIds::Null) return Column(ColumnIds::Null);
    // This lookup is also used for bound columns, which HasColumn does not report; RemoveColumn,
    // DropColumns and EditColumnDefinition rely on that.
    return m_pMetaQuery->FindColumnById(nId);
}

Column QueryEditModel::PlaceholderHolding(LONG nId) const {
    std::vector<LONG> ids;
    m_pMetaQuery->GetColumnIds(ids);
    for (LONG nPlaceholder : ids) {
        const ColumnInfoVisitor info(m_pMetaQuery->GetColumn(nPlaceholder));
        // Columns bound in a calculation do not count as held, so they cannot be unbound, dragged
        // or removed through their id.
        if (!info.IsPlaceHolder() || info.IsCalculation()) continue;
        for (const Column& bound : info.GetBoundColumns())
            if (bound.GetId() == nId) return m_pMetaQuery->GetColumn(nPlaceholder);
    }
    return Column(ColumnIds::Null);
}

// A column that is in the list is never unbindable, even if a placeholder holds it too; callers
// treat it as a list column first.
bool QueryEditModel::IsUnbindable(LONG nId) const {
    return nId != ColumnIds::Null && !m_pMetaQuery->HasColumn(nId) && !PlaceholderHolding(nId).IsNull();
}

// A bound column stands for the placeholder that holds it, so a drop on it lands on that
// placeholder. An id found nowhere gives the null column, which PlaceColumns takes as the end of
// the list.
Column QueryEditModel::DropTarget(LONG nTargetId) const {
    if (m_pMetaQuery->HasColumn(nTargetId)) return m_pMetaQuery->GetColumn(nTargetId);
    return nTargetId == ColumnIds::Null ? Column(ColumnIds::Null) : PlaceholderHolding(nTargetId);
}

// Stops at the first column that makes the query incomplete, so nShown then covers only the
// columns up to it. A plain column, a placeholder with two bindings and an unbound direct
// placeholder give 1 + 2 = 3 shown and incomplete.
QueryEditModel::Completeness QueryEditModel::CheckCompleteness() const {
    Completeness result;
    std::vector<LONG> ids;
    m_pMetaQuery->GetColumnIds(ids);
    for (LONG nId : ids) {
        const ColumnInfoVisitor info(m_pMetaQuery->GetColumn(nId));
        if (info.IsPlaceHolder()) {
            const ColumnList& bound = info.GetBoundColumns();
            // An indirect placeholder may stay unbound; a direct one holds
            // the place of a column the report needs.
            if (bound.empty()) {
                result.bComplete = info.IsDirectColumn() == FALSE;
            } else {
                result.nShown += bound.size();
                // A null column as the first binding counts as not filled, whether or not the
                // placeholder is direct.
                result.bComplete = !bound.front().IsNull();
            }
        } else if (!info.IsCalculation()) {
            ++result.nShown;
        }
        if (!result.bComplete) break;
    }
    return result;
}

LONG QueryEditModel::AddCalculation(AtExpr* pExpression) {
    // The expression must not be null. Its kind is settled before the column is made over it, as
    // in AddCalculatedColumn; here the column gets no name and is marked as well.
    pExpression->UpdateKind();
    Column column(pExpression, "", FALSE);
    m_pMetaQuery->InsertColumn(column, -1);
    m_pMetaQuery->MarkColumn(column.GetId());
    m_pMetaQuery->SetModified(TRUE);
    return column.GetId();
}

// Takes over the expression on each path: the column keeps it, or it is released when the id is
// unknown. Null is accepted only for an unknown id, since the other paths use the expression at
// once.
bool QueryEditModel::EditColumnDefinition(LONG nId, AtExpr* pExpression) {
    if (IsUnbindable(nId)) {
        // A bound column has no grouping or sort entry of its own: the
        // query column the write makes for it takes the new expression.
        pExpression->UpdateKind();
        ShownColumn(nId).SetExpression(pExpression);
        m_pMetaQuery->SetColumnsChanged(TRUE);
        m_pMetaQuery->SetModified(TRUE);
        return true;
    }
    if (!m_pMetaQuery->HasColumn(nId)) {
        if (pExpression != nullptr) pExpression->Release();
        return false;
    }
    pExpression->UpdateKind();
    Column column = m_pMetaQuery->GetColumn(nId);
    // The local column is a handle on a shared body, so the new expression reaches the
    // meta-query's column without being written back.
    column.SetExpression(pExpression);
    const ColumnChangeSet changes = ColumnChangeSet::Changed(column);
    // Grouping and sorting are told of the change once the column has its new expression, and the
    // summaries are normalized after that, over the refreshed grouping.
    m_pMetaQuery->GetGroupingModel().Refresh(changes);
    m_pMetaQuery->GetSortList().ApplyChanges(changes);
    m_pMetaQuery->NormalizeSummaries();
    m_pMetaQuery->SetColumnsChanged(TRUE);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

void QueryEditModel::ToggleMarks(const std::vector<LONG>& ids) {
    ToggleColumnMarks(*m_pMetaQuery, ids);
    m_pMetaQuery->SetModified(TRUE);
}

bool QueryEditModel::IsMarked(LONG nId) const { return m_pMetaQuery->IsMarked(nId) != FALSE; }

bool QueryEditModel::MoveColumn(LONG nId, LONG nBeforeId) {
    // A move before itself is refused and leaves the modified flag alone.
    if (!m_pMetaQuery->HasColumn(nId) || nId == nBeforeId) return false;
    m_pMetaQuery->MoveColumn(nId, nBeforeId);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

void QueryEditModel::SetFilter(int nKind, AtExpr* pFilter) {
    // Kind 0 is the detail filter; any other value sets the summary filter.
    m_pMetaQuery->GetFilterSet().SetFilter(nKind == 0 ? FilterKind::Detail : FilterKind::Summary, pFilter);
    m_pMetaQuery->SetModified(TRUE);
}

bool QueryEditModel::SetGrouped(LONG nId, bool bGrouped) {
    if (!m_pMetaQuery->HasColumn(nId)) return false;
    const BOOL bDone = bGrouped ? m_pMetaQuery->GroupColumn(nId) : m_pMetaQuery->UngroupColumn(nId);
    // The flag follows the outcome: a grouping or ungrouping that was not carried out does not
    // count as an edit.
    if (bDone) m_pMetaQuery->SetModified(TRUE);
    return bDone != FALSE;
}

bool QueryEditModel::SetDetailFilter(LONG nId, Comparison comparison, const std::string& value) {
    if (!m_pMetaQuery->HasColumn(nId)) return false;
    const Column column = m_pMetaQuery->GetColumn(nId);
    const AtExpr* pColumnExpr = column.GetExpression();
    // A number constant needs both a number column and a text that reads as one. "12" against a
    // text column and "abc" against a number column both become string constants.
    const bool bNumber = pColumnExpr != nullptr && pColumnExpr->GetDataType() == kNumberType && ReadsAsNumber(value);
    auto* pFilter = new AtExpr(AtExpr::KindFilter);
    pFilter->AddToken(ColumnToken(column));
    pFilter->AddToken(CreateExprToken(TokenOf(comparison)));
    if (bNumber)
        pFilter->AddToken(new AtExprNumberConstant(value.c_str()));
    else
        pFilter->AddToken(new AtExprStringConstant(value.c_str()));
    // Parsed once column, operator and constant are all in place, in that order. The result
    // replaces the whole detail filter rather than adding a condition to it.
    pFilter->Parse();
    m_pMetaQuery->GetFilterSet().SetFilter(FilterKind::Detail, pFilter);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

void QueryEditModel::ClearDetailFilter() {
    // With no filter set there is nothing to clear, and the meta-query is not marked modified.
    if (!HasDetailFilter()) return;
    m_pMetaQuery->GetFilterSet().SetFilter(FilterKind::Detail, nullptr);
    m_pMetaQuery->SetModified(TRUE);
}

bool QueryEditModel::HasDetailFilter() const {
    return m_pMetaQuery->GetFilterSet().GetFilter(FilterKind::Detail) != nullptr;
}

bool QueryEditModel::SetSortDirection(LONG nId, int nDirection) {
    // Directions are 0 to 2; a value outside that range or an unknown column changes nothing.
    if (!m_pMetaQuery->HasColumn(nId) || nDirection < 0 || nDirection > 2) return false;
    m_pMetaQuery->GetSortList().SetDirection(nId, nDirection);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

bool QueryEditModel::GeneratedSql(std::string& sql) {
    // The copy stays the meta-query's: the column map pairs the meta-query's
    // columns with the copy's columns from now on.
    auto* pList = dynamic_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery));
    // On this path sql carries a message instead of a statement, so the return value has to be
    // checked before the text is used.
    if (pList == nullptr) {
        sql = "the query could not be built";
        return false;
    }
    CString text;
    // The error objects are deleted here after the run; the caller learns of them only through the
    // result.
    CObList errors;
    const BOOL bOk = pList->GenerateSql(text, &errors);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
    // The text is handed out even when generation failed; only the return value tells the two
    // cases apart.
    sql = std::string(text);
    return bOk != FALSE;
}

// Once the meta-query holds a working copy the edit goes there, and the query itself is left as it
// was.
QueryEditModel::Applied QueryEditModel::Apply() { return ApplyMetaQueryEdit(*m_pMetaQuery, *m_pQuery); }

AtQuery* QueryEditModel::GetWorkingCopy() const { return EditWorkingCopy(*m_pMetaQuery, *m_pQuery); }

std::unique_ptr<AtQuery> QueryEditModel::TakeWorkingCopy() {
    // The copy is fetched before the meta-query's pointer is cleared. From then on the caller owns
    // it, and the destructor finds no copy to delete. The result is null when there was none.
    std::unique_ptr<AtQuery> pCopy(GetWorkingCopy());
    m_pMetaQuery->SetReplacementQuery(nullptr);
    return pCopy;
}

}  // namespace querydlg
