/*
 * Keeps the state behind one query: its columns, sorts, detail marks, run flags, batched result,
 * data source choice and table numbers. Columns live in a main list, whose order is the column
 * order, and a list of extra ones; most lookups and expression changes walk these lists. Edits to
 * the list or the sorts mostly end in Invalidate, which drops the prepared and executed states and
 * passes the change on to the query behind a snapshot. Settings are read through a governor
 * context built from this query and its catalog session. SQL generation takes its correlation
 * numbers from here, starting from a base per nested query.
 */
#include "AtQuery.h"

#include <algorithm>
#include <functional>
#include <set>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtQCol.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "Cloning.h"
#include "CollLists.h"
#include "catalog/admin/GovernorSetting.h"
#include "ListHelpers.h"
#include "QColList.h"
#include "QueryCatalogSession.h"
#include "QueryClassNames.h"
#include "data/errors/QueryErrorList.h"
#include "NotBuilt.h"
#include "PrefAccessors.h"
#include "QueryPromptList.h"
#include "QuerySnapshotTable.h"
#include "catalog/admin/SettingStateTable.h"
#include "ZelAppContext.h"

IMPLEMENT_DYNAMIC(AtQuery, ZelObject)

namespace {

// The base of the next nested query's correlation numbers; an outermost
// query's SQL generation starts it again at 0.
// Per thread: the bases name the correlations within one statement, and the
// outermost query's generation starts them again, so the value-fetch
// worker's generation keeps a count of its own.
thread_local WORD g_wNextCorrelationBase = 0;

}  // namespace

// ---- construction ---------------------------------------------------------------------

AtQuery::AtQuery() { InitMembers(FALSE); }

// Makes a new query with its starting options. InitMembers has to come first, because it creates
// the prompt list and the run resource and clears the state that the later calls build on.
AtQuery::AtQuery(BOOL bFixedColumnList) {
    InitMembers(bFixedColumnList);
    m_nDataSourceSetting = bFixedColumnList ? 4 : 0;
    m_nSourceDataSourceKind = m_nDataSourceSetting;
    m_wSampleRowCount = 30;
    m_wIncremental = 1;
    m_wCompletionSound = static_cast<WORD>(PrefGetNewQueryOptionB());
    m_wDataSource3Marker = 0;
    m_wOptionC = 0;
    m_wStoredWordB = 0;
    m_dwStoredWordC = 0;
    m_wRowLimitOn = 0;
    m_nRetrieveRowLimit = -1;
    const DWORD dwBlobLimit = PrefGetNewQueryOptionC();
    // A preference of 0 counts as not set and gives 256; a preference of 1000 is taken as it is.
    m_dwTextBlobLimit = dwBlobLimit != 0 ? dwBlobLimit : 256u;
    m_wTextBlobLimitOn = 1;
    // Comes before SetColumnListFixed, which for a list that is not fixed takes the lower of this
    // level and the governor's. Starting from 0xFFFF lets the governor's value through: a governed
    // 3 gives 3. With a fixed list the level stays at 0xFFFF, which means unrestricted.
    SetProcessingLevel(0xFFFF);
    SetColumnListFixed(bFixedColumnList);
    m_bDetailFilterDisabled = 0;
    m_bSummaryFilterDisabled = 0;
}

void AtQuery::InitMembers(BOOL bFixedColumnList) {
    m_bFixedColumnList = bFixedColumnList ? 1 : 0;
    // Option word B says whether a run retrieves rows. A flag preference: on
    // unless it is set to 0, so a new query fetches what it runs. Both
    // constructors take it: a query made with the plain one and built in
    // code runs like any new query (with the word at 0 its run would answer
    // success with no rows), and one read from a file or copied takes the
    // word it was stored with, which every stored layout carries.
    m_wOptionB = PrefGetNewQueryOptionA() != 0 ? 1 : 0;
    m_pPrompts = GetQueryPromptServices().CreatePromptList();
    m_resource = QueryRunResourceRef::Adopt(CreateQueryRunResource(this));
    ResetQuery();
}

// Sets the query back to one that was never run, with a new identifier. The drill filter and
// snapshot pointers are overwritten without being released, so this suits a query that holds
// neither, as during construction.
void AtQuery::ResetQuery() {
    m_resultSql.Empty();
    m_sourceSqlText.Empty();
    m_lastSqlText.Empty();
    m_pDrillFilter = nullptr;
    m_pSnapshotTable = nullptr;
    m_bExecuted = m_bPrepared = m_bResultsValid = m_bSourceQueryBound = m_bRefreshNeeded = 0;
    m_bSqlPrepared = m_bSnapshotAtPrepare = 0;
    m_created = CTime::GetCurrentTime();
    m_bStatementFlags[0] = TRUE;
    m_bNeedsRebuild = 1;
    m_wGenerationNumber = 1;
    // Needs the snapshot pointer already at null, as set above: Invalidate then stops at this
    // query and does not look for a source query.
    Invalidate(TRUE);
    m_queryId.Reset();
    m_queryId.Generate(ObjectID::OwnerFromAddress(this));
    ClearBatchedResult();
}

AtQuery::~AtQuery() {
    // The rows this query fetched go with it: the row buffer would
    // otherwise call back into a query that is gone. A copy of this query
    // that shares its rows and took them over (the report an undo step
    // brings back, read while this one still stood) keeps them: the buffer
    // fetches for that copy from now on.
    if (m_resource && m_resource->GetTableBuffer() != nullptr &&
        m_resource->GetTableBuffer()->GetOwner() == static_cast<ITableBufferOwner*>(this)) {
        // The buffer's owner and the owner recorded in the resource are two separate entries. A
        // copy that took the rows over has put itself in the resource, so a recorded owner other
        // than this query is the one the buffer is handed to.
        AtQuery* pHeir = m_resource->GetTableBufferOwner();
        if (pHeir != nullptr && pHeir != this) {
            m_resource->GetTableBuffer()->HandOver(static_cast<ITableBufferOwner*>(this),
                                                   static_cast<ITableBufferOwner*>(pHeir));
        } else {
            // With no other query recorded, the rows have no further user and the result is
            // cleared and closed while this query can still answer the buffer.
            ClearResult();
            CloseResult();
        }
    }
    SetLayoutAttachment(nullptr);
    ForgetMarkers();
    DeleteColumnList(m_columns);
    DeleteColumnList(m_extraColumns);
    DeleteColumnList(m_blobColumns);
    ClearErrors(nullptr, FALSE);
    // A nested query leaves the outermost list alone; its own list goes.
    DeleteErrorsOfClass(m_errors, nullptr);
    ReleaseKeptObjects();
    // The two setters do the releasing: the snapshot table gives back a count, as others may hold
    // it too, while the drill filter is deleted.
    SetSnapshotTable(nullptr);
    SetDrillFilter(nullptr);
    GetQueryPromptServices().ClearPromptMap(*this);
    delete m_pPrompts;
    // The resource can be shared with a copy and outlive this query, so its record of the owner is
    // cleared, but not when another query has taken that place. The outermost query pointer is
    // treated in the same way.
    if (m_resource && m_resource->GetTableBufferOwner() == this) m_resource->SetTableBufferOwner(nullptr);
    if (GetOutermostQuery() == this) SetOutermostQuery(nullptr);
}

// Takes ownership of the attachment and deletes the previous one. Setting the same object again
// must return early, or the object would be deleted and then stored.
void AtQuery::SetLayoutAttachment(CObject* pAttachment) {
    if (pAttachment == m_pLayoutAttachment) return;
    delete m_pLayoutAttachment;
    m_pLayoutAttachment = pAttachment;
}

// RemoveHead takes the column off the list before it is deleted, so the list holds no pointer to a
// destroyed column while the destructor runs.
void AtQuery::DeleteColumnList(CObList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

namespace {

// Releases every object of the lists once (a stored graph may list an
// object in two places) and empties them: counted objects are released,
// others deleted.
class OnceReleaser {
public:
    void operator()(CObject* pObject) {
        // The set is asked before the object is touched. An object met a second time may be gone
        // already, so its address is compared and nothing is read through it.
        if (pObject == nullptr || !m_released.insert(pObject).second) return;
        if (pObject->IsKindOf(RUNTIME_CLASS(ZelObject)))
            static_cast<ZelObject*>(pObject)->Release();
        else
            delete pObject;
    }
    void Empty(CObList& list) {
        while (!list.IsEmpty()) (*this)(list.RemoveHead());
    }

private:
    std::set<CObject*> m_released;
};

}  // namespace

void AtQuery::ReleaseKeptObjects() {
    // One releaser serves the three lists and the join path, so its memory spans them: an object
    // found in both m_keptObjects and m_joinObjects gives back one count. A releaser for each list
    // would release it twice.
    OnceReleaser release;
    for (CObList* pList : {&m_copyOnlyObjects, &m_keptObjects, &m_joinObjects}) release.Empty(*pList);
    release(m_pJoinPath);
    m_pJoinPath = nullptr;
}

void AtQuery::PurgeRetiredColumns() { OnceReleaser().Empty(m_copyOnlyObjects); }

// Takes over a count that the caller holds, since none is added here. The new pointer is stored
// before the old table is released, so code that runs during the release sees the new table.
void AtQuery::SetSnapshotTable(CObject* pTable) {
    if (pTable == m_pSnapshotTable) return;
    CObject* pOld = m_pSnapshotTable;
    m_pSnapshotTable = pTable;
    if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(ZelObject))) static_cast<ZelObject*>(pOld)->Release();
}

void AtQuery::SetDrillFilter(CObject* pFilter) {
    if (pFilter == m_pDrillFilter) return;
    delete m_pDrillFilter;
    m_pDrillFilter = pFilter;
}

// ---- columns ------------------------------------------------------------------------------

void AtQuery::AddColumn(AtQCol* pColumn, int nIndex, BOOL bToExtra, BOOL bInvalidate) {
    // The index counts from 0, unlike GetColumnAt. With columns A, B and C, index 1 puts the new
    // column between A and B, while -1, 3 or anything larger appends it. For an extra column the
    // index is ignored. A caller that passes FALSE for bInvalidate must invalidate the query
    // itself when the change matters to a run.
    if (pColumn == nullptr) return;
    pColumn->SetQuery(this);
    if (bToExtra) {
        m_extraColumns.AddTail(pColumn);
    } else if (nIndex == -1 || nIndex >= GetColumnCount() || nIndex < 0) {
        m_columns.AddTail(pColumn);
    } else {
        m_columns.InsertBefore(m_columns.FindIndex(nIndex), pColumn);
    }
    if (bInvalidate) Invalidate(TRUE);
}

void AtQuery::MoveColumns(const CObList& list, int nIndex) {
    // The column the moved ones go before, skipping forward past moved ones.
    AtQCol* pBefore = nullptr;
    // The index refers to the list as it stands before anything is taken out. With A, B, C, D,
    // moving A to index 2 picks C as the column to go before and gives B, A, C, D. A negative
    // index, one past the end, or nothing but moved columns from there on leaves pBefore null, and
    // the columns are appended.
    if (nIndex >= 0) {
        for (POSITION pos = m_columns.FindIndex(nIndex); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(m_columns.GetNext(pos));
            if (!ListContains(list, pColumn)) {
                pBefore = pColumn;
                break;
            }
        }
    }
    ForEachQCol(list, [&](AtQCol* pColumn) {
        if (POSITION pos = m_columns.Find(pColumn)) m_columns.RemoveAt(pos);
    });
    // The position is looked up after the removals, because removing an element makes its position
    // useless. pBefore is not among the moved columns, so it is still in the list. Inserting each
    // one before the same position keeps the order they have in the given list.
    POSITION before = pBefore != nullptr ? m_columns.Find(pBefore) : nullptr;
    ForEachQCol(list, [&](AtQCol* pColumn) {
        if (before != nullptr)
            m_columns.InsertBefore(before, pColumn);
        else
            m_columns.AddTail(pColumn);
    });
}

// Counts from 1, so 0 is free to mean no column. It pairs with GetColumnIndex, which answers 0 for
// a column outside the main list, and that 0 gives null here.
AtQCol* AtQuery::GetColumnAt(int n) const {
    if (n <= 0 || n > GetColumnCount()) return nullptr;
    return static_cast<AtQCol*>(m_columns.GetAt(m_columns.FindIndex(n - 1)));
}

int AtQuery::GetColumnIndex(const AtQCol* pColumn) const {
    const INT_PTR i = IndexOf(m_columns, pColumn);
    return i < m_columns.GetCount() ? static_cast<int>(i) + 1 : 0;
}

// Looks from nStartIndex, counted from 1, to the end, then falls back to a match before it. With
// the name at 2, 4 and 7, start 5 finds 7. Start 8 finds 2 through FindColumnByName and 7 through
// FindColumnNearestBefore, which keeps replacing the earlier match. Data type 0 accepts every
// type, and the name comparison respects case.
AtQCol* AtQuery::FindNamedColumn(const char* lpszName, int nStartIndex, int nDataType, BOOL bLastBefore) const {
    AtQCol* pBefore = nullptr;
    int nPosition = 0;
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(m_columns.GetNext(pos));
        ++nPosition;
        if (nDataType != 0 && pColumn->GetDataType() != nDataType) continue;
        if (pColumn->GetName() != lpszName) continue;
        if (nPosition >= nStartIndex) return pColumn;
        if (pBefore == nullptr || bLastBefore) pBefore = pColumn;
    }
    return pBefore;
}

AtQCol* AtQuery::FindColumnByName(const char* lpszName, int nStartIndex, int nDataType) const {
    return FindNamedColumn(lpszName, nStartIndex, nDataType, FALSE);
}

AtQCol* AtQuery::FindColumnNearestBefore(const char* lpszName, int nStartIndex, int nDataType) const {
    return FindNamedColumn(lpszName, nStartIndex, nDataType, TRUE);
}

// Differs from the searches above: it compares the database name without regard to case, needs the
// exact data type (0 is no wildcard here), and goes on to the extra columns when the main list has
// no match.
AtQCol* AtQuery::FindColumnByTypeAndName(const char* lpszName, int nDataType) const {
    auto test = [&](AtQCol* pColumn) {
        return pColumn->GetDataType() == nDataType && pColumn->GetDatabaseName().CompareNoCase(lpszName) == 0;
    };
    if (AtQCol* pColumn = FindQCol(m_columns, test)) return pColumn;
    return FindQCol(m_extraColumns, test);
}

AtQCol* AtQuery::FindColumnById(const ObjectID& id) const {
    auto test = [&](AtQCol* pColumn) { return pColumn->GetObjectID() == id; };
    if (AtQCol* pColumn = FindQCol(m_columns, test)) return pColumn;
    return FindQCol(m_extraColumns, test);
}

BOOL AtQuery::ColumnCountDiffers(const CObList& columns) const {
    if (IsTypeInQuery()) return FALSE;
    return columns.GetCount() != m_columns.GetCount();
}

// Puts the columns of data type 8, the ones GetBlobColumns gathers, at the end. With A, B of type
// 8, C and an extra X the result is A, C, X, B. An extra column keeps its place in the middle
// whatever its type.
void AtQuery::GetReportColumns(CObList& list) {
    list.RemoveAll();
    CObList& columns = GetColumnList();
    ForEachQCol(columns, [&](AtQCol* c) {
        if (c->GetDataType() != 8) list.AddTail(c);
    });
    ForEachQCol(m_extraColumns, [&](AtQCol* c) { list.AddTail(c); });
    ForEachQCol(columns, [&](AtQCol* c) {
        if (c->GetDataType() == 8) list.AddTail(c);
    });
}

void AtQuery::GetBlobColumns(CObList& list) {
    list.RemoveAll();
    ForEachQCol(GetColumnList(), [&](AtQCol* c) {
        if (c->GetDataType() == 8) list.AddTail(c);
    });
}

BOOL AtQuery::HasDescribedColumns() const {
    return FindQCol(m_columns, [](AtQCol* c) { return c->IsDescribedColumn(); }) != nullptr;
}

BOOL AtQuery::DependsOnValue(const AtQCol* pColumn) const {
    auto depends = [&](AtQCol* c) { return c->GetExpression() != nullptr && c->GetExpression()->DependsOn(pColumn); };
    return FindQCol(m_columns, depends) != nullptr || FindQCol(m_extraColumns, depends) != nullptr;
}

void AtQuery::InlineColumnReferences(AtQCol* pColumn) {
    auto inlineIn = [&](AtQCol* c) {
        // The column itself is left out, as its expression would otherwise be inserted into
        // itself.
        if (c != pColumn && c->GetExpression() != nullptr) c->GetExpression()->InlineColumn(pColumn);
    };
    ForEachQCol(m_columns, inlineIn);
    ForEachQCol(m_extraColumns, inlineIn);
}

void AtQuery::InlineReferencesToColumns(const CObList& list) {
    ForEachQCol(list, [&](AtQCol* c) { InlineColumnReferences(c); });
}

void AtQuery::CollectBaseColumns(std::vector<AtValue*>& list) const {
    ForEachQCol(m_columns, [&](AtQCol* c) {
        // A column with an associated column contributes the base columns of that one's expression
        // instead of its own. Extra columns are not looked at.
        const AtQCol* pSource = c->GetAssociatedColumn() != nullptr ? c->GetAssociatedColumn() : c;
        if (pSource->GetExpression() != nullptr) pSource->GetExpression()->CollectBaseColumns(list);
    });
}

BOOL AtQuery::ReplaceBaseValues(const std::map<AtValue*, AtValue*>& map) {
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->GetExpression() != nullptr) c->GetExpression()->ReplaceValues(map);
    });
    // TRUE says nothing about whether a value from the map was found in an expression.
    return TRUE;
}

void AtQuery::ForgetUserFunctionBindings() {
    auto forget = [](AtQCol* c) {
        if (c->GetExpression() != nullptr) c->GetExpression()->ForgetUserFunctionDefinitions();
    };
    ForEachQCol(m_columns, forget);
    ForEachQCol(m_extraColumns, forget);
}

// Takes the column out of the query without deleting it; afterwards it belongs to the caller. The
// steps depend on their order: the copy and the ungrouping need the column still attached, while
// the blob and table checks need it gone from the lists.
void AtQuery::RemoveColumn(AtQCol* pColumn) {
    if (pColumn == nullptr) return;
    const BOOL bBlob = pColumn->GetDataType() == 8;
    if (bBlob) {
        if (CObject* pCopy = Clone(pColumn, ZEL_ARCHIVE_QUERY_COPY)) m_blobColumns.AddTail(pCopy);
    }
    if (pColumn->GetGroupingKind() == QColGrouping::Grouped && pColumn->GetQuery() != nullptr)
        pColumn->GetQuery()->UngroupColumn(pColumn, TRUE);
    if (POSITION pos = m_columns.Find(pColumn))
        m_columns.RemoveAt(pos);
    else if (POSITION extra = m_extraColumns.Find(pColumn))
        m_extraColumns.RemoveAt(extra);

    if (bBlob && m_resource) {
        CObList blobs;
        GetBlobColumns(blobs);
        // When the last blob column has left, the resource's flag and bindings go, and so do the
        // copies kept in m_blobColumns, including the one made above. While others remain, the
        // copies stay.
        if (blobs.IsEmpty()) {
            m_resource->SetBlobFlag(FALSE);
            m_resource->ResetBlobBindings();
            DeleteColumnList(m_blobColumns);
        } else {
            m_resource->SetBlobFlag(TRUE);
        }
    }

    const int nSortPosition = pColumn->GetSortPosition();
    // Closes the gap in the sort positions. With sorts at 1, 2 and 3, removing the second moves
    // the third to 2. A column without a sort, or with position 0, leaves no gap.
    if (pColumn->GetSortOrder() != QColSort::None && nSortPosition != 0) {
        ForEachQCol(m_columns, [&](AtQCol* c) {
            if (c->GetSortOrder() != QColSort::None && c->GetSortPosition() > nSortPosition) {
                c->SetSort(c->GetSortOrder(), c->GetSortPosition() - 1);
                InvalidateForChange();
            }
        });
    }

    if (IsExecuted() || IsPrepared()) {
        // For a query already prepared or run, dropping a column under select distinct can merge
        // rows, so the result no longer holds. Otherwise it holds unless a table goes too: if the
        // column used T1 and T2 and the remaining query has T1 alone, the loop finds T2 missing
        // and invalidates.
        if (GovernorFlag(GSE_SELECT_DISTINCT)) {
            Invalidate(TRUE);
        } else {
            CObList removedTables, tables;
            pColumn->CollectTables(removedTables);
            GetTables(tables);
            for (POSITION pos = removedTables.GetHeadPosition(); pos != nullptr;) {
                if (!ListContains(tables, removedTables.GetNext(pos))) {
                    Invalidate(TRUE);
                    break;
                }
            }
        }
    }
    // Must stay last, because the ungrouping above reaches the query through the column.
    pColumn->ClearQuery();
}

// ---- detail and marked columns ---------------------------------------------------------

void AtQuery::GetDetailColumns(CObList& list) {
    const int nMaxLevel = GetMaxGroupLevel();
    ForEachQCol(m_columns, [&](AtQCol* c) {
        const int nMode = c->GetEffectiveLevelMode();
        // Leaves out grouped columns, and columns of any mode but Detail that sit below the
        // deepest level. With a maximum level of 2, a Detail column at level 1 is listed; one that
        // is neither Detail nor Grouped is listed at level 2 but not at level 1. The list is added
        // to, not emptied first.
        const BOOL bGroupedBelow = nMode != QColGrouping::Detail && c->GetLevel() < nMaxLevel;
        const BOOL bGroupedAny = nMode == QColGrouping::Grouped;
        if (!bGroupedAny && !bGroupedBelow) list.AddTail(c);
    });
}

void AtQuery::MarkColumns(const CObList& list) {
    // Old marks are cleared first, so the given list replaces the marking instead of adding to it.
    ForEachQCol(m_columns, [](AtQCol* c) { c->SetDetailColumn(FALSE); });
    ForEachQCol(list, [](AtQCol* c) { c->SetDetailColumn(TRUE); });
}

void AtQuery::GetMarkedColumns(CObList& list) {
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->IsDetailColumn()) list.AddTail(c);
    });
}

void AtQuery::MarkDetailColumns() {
    CObList details;
    GetDetailColumns(details);
    MarkColumns(details);
}

BOOL AtQuery::IsDetailQuery() {
    CObList marked;
    GetMarkedColumns(marked);
    if (!marked.IsEmpty()) return FALSE;
    CObList details;
    GetDetailColumns(details);
    if (details.IsEmpty()) return TRUE;
    // A single detail column does not make a detail query, nor do several that are all summaries.
    // Two detail columns, one of them not a summary, do.
    if (details.GetCount() > 1 && FindQCol(details, [](AtQCol* c) { return !c->IsSummary(); }) != nullptr) return TRUE;
    return FALSE;
}

BOOL AtQuery::HasOtherPlainColumn(const AtQCol* pColumn) const {
    return FindQCol(m_columns, [&](AtQCol* c) {
               return c != pColumn && c->GetEffectiveLevelMode() == QColGrouping::Detail &&
                      !c->HasAggregateThroughReferences();
           }) != nullptr;
}

void AtQuery::ResetColumnPlacements() {
    ForEachQCol(m_columns, [](AtQCol* c) { c->ResetPlacements(); });
}

// ---- order of evaluation -------------------------------------------------------------------

BOOL AtQuery::OrderColumnsByDependency(CObList& list) {
    // Visits depth first and lists a column after those it refers to. The set is not cleared,
    // which ends circles: if A uses B and B uses A, the way back to A is refused and the order is
    // B, A. A column reached beyond the depth limit is in the set but not in the list, so the
    // result is FALSE. The caller passes an empty list, as the counts are compared.
    std::set<const AtQCol*> visiting;
    std::function<void(AtQCol*, int)> visit = [&](AtQCol* pColumn, int nDepth) {
        if (ListContains(list, pColumn) || !visiting.insert(pColumn).second || nDepth > kMaxExprReferenceDepth) return;
        if (AtExpr* pExpr = pColumn->GetExpression()) {
            std::vector<AtQCol*> referenced;
            pExpr->CollectReferencedValues(referenced);
            for (AtQCol* pUsed : referenced)
                if (pUsed != pColumn && ListContains(m_columns, pUsed)) visit(pUsed, nDepth + 1);
        }
        AddUnique(list, pColumn);
    };
    ForEachQCol(m_columns, [&](AtQCol* c) { visit(c, 0); });
    return list.GetCount() == m_columns.GetCount();
}

void AtQuery::RefreshAggregateStates() {
    CObList ordered;
    // Referenced columns come first, so their cached state is up to date before the columns that
    // use them are asked.
    OrderColumnsByDependency(ordered);
    ForEachQCol(ordered, [&](AtQCol* c) {
        const BOOL bOnlyInDetail = c->IsOnlyInDetail();
        // Compares with the old cache before it is overwritten below. A change matters to a run
        // just where a percentage is involved, so other columns refresh their cache without losing
        // the result.
        if (bOnlyInDetail != c->GetOnlyInDetailCache() && c->HasPercentage()) Invalidate(TRUE);
        c->SetOnlyInDetailCache(bOnlyInDetail);
    });
}

// ---- sorts ----------------------------------------------------------------------------------------

int AtQuery::GetMaxSortPosition() const {
    int nMax = 0;
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->GetSortOrder() != QColSort::None) nMax = std::max(nMax, c->GetSortPosition());
    });
    return nMax;
}

void AtQuery::SetColumnSort(AtQCol* pColumn, int nPosition, int nOrder) {
    if (pColumn == nullptr) return;
    // Position 0 means after the existing sorts: with sorts at 1 and 2 the column gets 3. A call
    // that changes nothing returns below before the invalidation, so the run's result is kept.
    if (nPosition == 0) nPosition = GetMaxSortPosition() + 1;
    if (pColumn->GetSortPosition() == nPosition && pColumn->GetSortOrder() == nOrder) return;
    pColumn->SetSort(nOrder, nPosition);
    InvalidateForChange();
}

void AtQuery::ClearSortsAbove(int nPosition) {
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->GetSortPosition() > nPosition) {
            c->SetSort(QColSort::None, 0);
            InvalidateForChange();
        }
    });
}

// Makes the positions run from 1 without gaps: 2, 5, 5, 9 become 1, 2, 3, 4. The strict comparison
// picks the first of two equal positions, so ties keep their order in the list. The work is done
// on a copy of the list, and nothing is invalidated here.
void AtQuery::RenumberSorts(const CObList& list) {
    CObList rest;
    ForEachQCol(list, [&](AtQCol* c) {
        if (c->GetSortOrder() != QColSort::None) rest.AddTail(c);
    });
    int nNext = 1;
    while (!rest.IsEmpty()) {
        POSITION lowest = nullptr;
        for (POSITION pos = rest.GetHeadPosition(); pos != nullptr;) {
            const POSITION current = pos;
            auto* c = static_cast<AtQCol*>(rest.GetNext(pos));
            if (lowest == nullptr || c->GetSortPosition() < static_cast<AtQCol*>(rest.GetAt(lowest))->GetSortPosition())
                lowest = current;
        }
        auto* pColumn = static_cast<AtQCol*>(rest.GetAt(lowest));
        pColumn->SetSort(pColumn->GetSortOrder(), nNext++);
        rest.RemoveAt(lowest);
    }
}

// ---- run state ------------------------------------------------------------------------------------

void AtQuery::Invalidate(BOOL bRebuild) {
    // m_bResultsValid is left alone; InvalidateForChange and ClearResultsAndInvalidate clear it
    // before they come here. The run statistics are reset when bRebuild is set.
    m_bExecuted = 0;
    m_bPrepared = 0;
    m_bSourceQueryBound = 0;
    m_bNeedsRebuild = 1;
    if (bRebuild) m_runStats[0] = m_runStats[1] = QueryRunRecord();
    if (m_pSnapshotTable == nullptr || IsXtabQuery()) return;
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    AtQuery* pSource = pSnapshot != nullptr ? pSnapshot->GetSourceQuery() : nullptr;
    // A source that leads back here is not followed again (the depth is
    // this thread's).
    thread_local int nDepth = 0;
    if (pSource != nullptr && pSource != this && nDepth < 16) {
        ++nDepth;
        pSource->Invalidate(bRebuild);
        --nDepth;
    }
}

void AtQuery::InvalidateForChange() {
    // Results read from a snapshot are marked stale when a catalog is open. In other cases the
    // mark stays and the query is merely set to be rebuilt.
    if (UsesSnapshotSource() && GetCatalogSession().GetCatFile() != nullptr) m_bResultsValid = 0;
    Invalidate(TRUE);
}

void AtQuery::ClearResultsAndInvalidate() {
    m_bResultsValid = 0;
    Invalidate(TRUE);
}

BOOL AtQuery::GetResetMark() const { return m_resource ? m_resource->GetResetMark() : FALSE; }

void AtQuery::ClearResetMark() {
    if (m_resource) m_resource->SetResetMark(FALSE);
}

void AtQuery::KeepSnapshotFile() {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    if (pSnapshot != nullptr && pSnapshot->IsLocalSnapshot()) pSnapshot->KeepFile();
}

BOOL AtQuery::HasSameSnapshot(const AtQuery& other) const {
    IQuerySnapshotTable* pMine = QuerySnapshotOf(m_pSnapshotTable);
    IQuerySnapshotTable* pTheirs = QuerySnapshotOf(other.GetSnapshotTable());
    // Two queries without a snapshot do not count as having the same one, since both must have a
    // table before the names are compared.
    return pMine != nullptr && pTheirs != nullptr && pMine->GetSnapshotName() == pTheirs->GetSnapshotName();
}

void AtQuery::SetColumnListFixed(BOOL bFixed) {
    m_bFixedColumnList = bFixed ? 1 : 0;
    if (!bFixed) ResetProcessingLevel();
}


void AtQuery::SetQueryUse(int nUse) {
    m_nQueryUse = nUse;
    // Once set, this stays on when the use changes later, as no other value clears it here.
    if (nUse == QueryUse::Nested) m_bOnceNested = 1;
}

// Returns the earlier setting so that a caller can change it for a while and then put it back.
BOOL AtQuery::SetKeepResource(BOOL bKeep) {
    const BOOL bPrevious = m_bStatementFlags[3];
    m_bStatementFlags[3] = bKeep;
    return bPrevious;
}

namespace {

// A batched-result text as the batch run hands it over: blanks and control
// characters (tab to carriage return) around it are not part of the value.
CString TrimmedBatchText(const char* lpszText) {
    CString text(lpszText != nullptr ? lpszText : "");
    text.Trim();
    return text;
}

}  // namespace

void AtQuery::SetBatchedResult(const char* lpszTable, const char* lpszOverflowMap, int nOverflowTables,
                               const char* lpszSql) {
    m_resultTable = TrimmedBatchText(lpszTable);
    m_overflowMap = TrimmedBatchText(lpszOverflowMap);
    m_nOverflowTables = nOverflowTables;
    // The SQL text is kept exactly as the batch run sent it.
    m_resultSql = lpszSql != nullptr ? lpszSql : "";
}

void AtQuery::SetBatchedConnection(const char* lpszName, const char* lpszLocation, const char* lpszType,
                                   const char* lpszUser, const char* lpszPassword) {
    // The texts are trimmed before the separator is looked for, so a blank after it does not hide
    // it. One separator is removed: "a|b|" becomes "a|b", and "a||" becomes "a|".
    m_resultDatabase = TrimmedBatchText(lpszName);
    m_resultLocation = TrimmedBatchText(lpszLocation);
    // A location ends in one separator when the batch run wrote it.
    if (!m_resultLocation.IsEmpty() && m_resultLocation[m_resultLocation.GetLength() - 1] == '|')
        m_resultLocation = m_resultLocation.Left(m_resultLocation.GetLength() - 1);
    m_resultType = TrimmedBatchText(lpszType);
    m_resultUser = TrimmedBatchText(lpszUser);
    m_resultPassword = TrimmedBatchText(lpszPassword);
}

void AtQuery::ClearBatchedResult() {
    m_resultTable.Empty();
    m_overflowMap.Empty();
    m_resultSql.Empty();
    m_nOverflowTables = 0;
    m_resultColumns.RemoveAll();
    m_bBatchedReport = 0;
    m_resultDatabase.Empty();
    m_resultLocation.Empty();
    m_resultType.Empty();
    m_resultUser.Empty();
    m_resultPassword.Empty();
    m_bBatchedUnsaved = 0;
    m_bBatchedToBeRead = 0;
}

// ---- data source ------------------------------------------------------------------------------------

int AtQuery::GetDataSourceSetting() const {
    // The marker counts when the setting is 0: 0 with the marker reads as 3, while 4 with the
    // marker stays 4.
    return (m_nDataSourceSetting == 0 && m_wDataSource3Marker != 0) ? 3 : m_nDataSourceSetting;
}

void AtQuery::SetDataSourceFields(int nSetting, int nSourceKind, BOOL bMarker3) {
    m_nDataSourceSetting = nSetting;
    m_nSourceDataSourceKind = nSourceKind;
    m_wDataSource3Marker = bMarker3 ? 1 : 0;
}

int AtQuery::ComputeDataSourceKind() {
    GovernorSetting setting;
    const GovernorContext context = GetGovernorContext();
    GetGovernorSetting(setting, GSE_DATA_SOURCE_KIND, &context);
    DWORD dwKind = 0;
    // Three outcomes: a governed kind wins, a governed value that gives no kind counts as 0, and
    // with no value the query's own setting is used.
    if (setting.GetKindValue(dwKind)) return static_cast<int>(dwKind);
    // Without a governed value the query's own choice stands.
    return setting.HasValue() ? 0 : GetDataSourceSetting();
}

BOOL AtQuery::UsesSnapshotSource() {
    const int nKind = GetDataSourceKind();
    // Kinds 1 and 4 use a snapshot whatever the query is for. Kinds 2 and 3 do so unless the query
    // was marked NoSnapshotRedirect, and other kinds do not.
    return nKind == 1 || nKind == 4 || ((nKind == 2 || nKind == 3) && m_nQueryUse != QueryUse::NoSnapshotRedirect);
}

BOOL AtQuery::HasRemoteSnapshot() const {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    return !m_resultTable.IsEmpty() && pSnapshot != nullptr && pSnapshot->IsRemoteSnapshot();
}

// ---- governor and references -----------------------------------------------------------------------

GovernorContext AtQuery::GetGovernorContext() const {
    GovernorContext context;
    context.pQuery = const_cast<AtQuery*>(this);
    context.pTable = GetCatalogSession().GetSettingStateTable();
    return context;
}

QueryCatalogSession& AtQuery::GetCatalogSession() const {
    return m_pCatalogSession != nullptr ? *m_pCatalogSession : GetCurrentCatalogSession();
}

void AtQuery::SetCatalogSession(QueryCatalogSession* pSession) {
    if (m_pCatalogSession == pSession) return;
    // Stored before the source query is told. If the sources lead back here, the comparison above
    // then finds the session already set and ends the round.
    m_pCatalogSession = pSession;
    if (AtQuery* pSource = GetSnapshotSourceQuery(); pSource != nullptr && pSource != this)
        pSource->SetCatalogSession(pSession);
}

BOOL AtQuery::GovernorFlag(int nSetting) const {
    GovernorSetting setting;
    const GovernorContext context = GetGovernorContext();
    GetGovernorSetting(setting, nSetting, &context);
    if (setting.GetFlag()) return TRUE;
    int nPermission = 0;
    return setting.GetPermissionValue(nPermission) && nPermission != 0;
}

LONG AtQuery::GetBlobTextLimit() const {
    GovernorSetting setting;
    const GovernorContext context = GetGovernorContext();
    GetGovernorSetting(setting, GSE_TEXT_BLOB_LIMIT, &context);
    DWORD dwLimit = 0;
    if (setting.GetCountValue(dwLimit)) return static_cast<LONG>(dwLimit);
    // -1 stands for no governed limit, which keeps it apart from a limit of 0.
    return -1;
}

void AtQuery::SetProcessingLevel(WORD wLevel) {
    m_wProcessingLevel = wLevel;
    m_bProcessingRestricted = wLevel != 0xFFFF ? 1 : 0;
}

void AtQuery::ResetProcessingLevel() {
    // Cleared ahead of the early return, so references are resolved again for a local file too.
    m_bReferencesResolved = 0;
    // A local-file database has no processing levels.
    if (!GetCatalogSession().HasOtherDatabaseCode()) return;
    GovernorSetting setting;
    const GovernorContext context = GetGovernorContext();
    GetGovernorSetting(setting, GSE_QUERY_PROCESSING, &context);
    WORD wGovernor = 0xFFFF;
    if (!setting.GetShortValue(wGovernor)) wGovernor = 0xFFFF;
    // A governed 0 or a missing value means no restriction. The result is the lower of the two
    // levels: own 0xFFFF with governor 2 gives 2, own 1 with governor 2 gives 1, and own 0 counts
    // as not set and gives 2. Because the result replaces the own level, repeating the call cannot
    // raise a level other than 0.
    if (wGovernor == 0) wGovernor = 0xFFFF;
    const WORD wOwn = m_wProcessingLevel;
    SetProcessingLevel(wOwn == 0 ? wGovernor : std::min(wOwn, wGovernor));
}

BOOL AtQuery::PrepareReferences(int& rnResult, BOOL bForce) {
    const int nKind = GetDataSourceKind();
    // A current snapshot or stored SQL can run without looking up the catalog, so the references
    // count as resolved with result 0. While the source text is being built, stored SQL does not
    // give this shortcut.
    if (((nKind == 1 || nKind == 4) && IsSnapshotCurrent()) || (UsesStoredSql() && !IsBuildingSourceText())) {
        m_bReferencesResolved = 1;
        rnResult = 0;
        return TRUE;
    }
    return ResolveReferences(rnResult, bForce);
}

BOOL AtQuery::ResolveReferencesOnly() {
    int nResult = 0;
    return ResolveReferences(nResult, FALSE);
}

int AtQuery::GetCorrelationBase() {
    if (m_nQueryUse == QueryUse::NoSnapshotRedirect) return 0;
    // A nested query gets its base on first use and keeps it, so generating again yields the same
    // numbers; 0 means none was given yet. After a reset the first nested query gets 256 and the
    // next 512, which leaves room for 256 tables in each before the ranges meet.
    if (m_nQueryUse == QueryUse::Nested && !IsXtabQuery() && m_wCorrelationBase == 0) {
        g_wNextCorrelationBase = static_cast<WORD>(g_wNextCorrelationBase + 256);
        m_wCorrelationBase = g_wNextCorrelationBase;
    }
    return m_wCorrelationBase;
}

void ResetCorrelationBaseCounter() { g_wNextCorrelationBase = 0; }

void AtQuery::NumberTables() {
    CObList tables;
    GetTables(tables);
    const int nBase = GetCorrelationBase();
    int n = 0;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = tables.GetNext(pos);
        // The counter moves for real tables alone, so other objects in the list leave no gap. With
        // base 256 the tables get 257, 258 and so on; with base 0 they start at 1.
        if (pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(AtTable)))
            static_cast<AtTable*>(pObject)->SetCorrelationNumber(static_cast<WORD>(nBase + ++n));
    }
}

void AtQuery::NumberTablesSaving(const CObList& tables) {
    const int nBase = GetCorrelationBase();
    int n = 0;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = tables.GetNext(pos);
        if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(AtTable))) continue;
        auto* pTable = static_cast<AtTable*>(pObject);
        WORD wOld = 0;
        // Keeps the number from before the first renumbering. A table at 3 that is renumbered to
        // 257 and later to 513 goes back to 3. The map holds plain pointers, so the tables must
        // exist until RestoreTableNumbers has run.
        if (!m_savedTableNumbers.Lookup(pTable, wOld)) m_savedTableNumbers.SetAt(pTable, pTable->GetCorrelationNumber());
        pTable->SetCorrelationNumber(static_cast<WORD>(nBase + ++n));
    }
}

void AtQuery::RestoreTableNumbers() {
    for (POSITION pos = m_savedTableNumbers.GetStartPosition(); pos != nullptr;) {
        void* pKey = nullptr;
        WORD wNumber = 0;
        m_savedTableNumbers.GetNextAssoc(pos, pKey, wNumber);
        static_cast<AtTable*>(pKey)->SetCorrelationNumber(wNumber);
    }
    // Emptied so that the next saving records the numbers current at that time instead of these
    // old ones.
    m_savedTableNumbers.RemoveAll();
}

// ---- class tests ---------------------------------------------------------------------------------

BOOL AtQuery::IsXtabQuery() const { return IsQueryOfClass(this, kXtabQueryClassName); }
// These tests go by class name, so this base code needs no header of the derived query classes.
BOOL AtQuery::IsPowerQuery() const { return IsQueryOfClass(this, kPowerQueryClassName); }
BOOL AtQuery::IsTypeInQuery() const { return IsQueryOfClass(this, kTypeInQueryClassName); }
