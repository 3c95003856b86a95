/*
 * Keeps a report's graph object: its archive form, its lists of query columns and the choice of
 * chart drawn for each instance. The options in m_pItems hold three lists: numeric columns that
 * can be charted, the chosen ones among them, and the other columns. CreateInstance drives the
 * drawing: it fills the lists when no column is available yet, has HasChartData rebuild and prune
 * them against the bound query, then picks a sample, current-row, grouped or row chart. m_pItems
 * can be null, so public entry points test it, while RefreshColumnLists and PruneChosenColumns
 * rely on their caller having done so.
 */
#include "AtGraph.h"
#include "ChartLibrary.h"
#include "GraphInstance.h"
#include "TDGChart.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "layout/model/ReportRoot.h"
#include "layout/format/AtDataFormat.h"
#include "layout/props/DefaultObjectFormats.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/props/ReportObjectVisitor.h"
#include "query/mediators/ReportQueryMediator.h"

IMPLEMENT_SERIAL(AtGraph, AtFrame, 0)

namespace {

// SQL type codes of numeric columns.
bool IsNumericSqlType(int nType) { return (nType >= 4 && nType <= 8) || nType == 11; }

// The first detail (ungrouped) column of the query, unbound when none.
ReportQColMediator FirstDetailColumn(const ReportQueryMediator& mediator) {
    QMedList columns;
    mediator.GetColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        // Returned by value because the list that holds the mediator ends with this function.
        // Level 0 marks a column that is not grouped.
        if (pColumn->IsBound() && pColumn->GetLevel() == 0) return *pColumn;
    }
    return ReportQColMediator();
}

}  // namespace

// Leaves the options unset: loading supplies them in Serialize, and the NewGraph constructor makes
// them for a graph placed by the user.
AtGraph::AtGraph() : m_valueFormat(AtDataFormat(0, FALSE, GetSqlFormatName())) {}

AtGraph::AtGraph(NewGraph) : AtGraph() {
    // Named as every new object is: the messages about placing it name it.
    SetName(ZelGetString(IDS_GRAPH_DEFAULT_NAME));
    m_pItems = std::make_unique<AtGraphDataItems>();
    InitChartLibrary();
}

AtGraph::~AtGraph() = default;

void AtGraph::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        AtFrame::Serialize(ar);
        ArchiveWriteObject(ar, m_pItems.get());
    } else {
        // Files from before this build hold only the plain object part. Reading the frame part
        // from them would consume bytes of the options record that follows, so the base of the
        // frame is called directly. Storing always writes the newer form.
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_GRAPH_FRAME_PART)) {
            AtRepObj::Serialize(ar);
        } else {
            AtFrame::Serialize(ar);
        }
        // The graph owns its options: a record that another owner claimed,
        // or anything but options, is refused.
        m_pItems.reset(ReadTypedOwnedObject<AtGraphDataItems>(ar));
        // A null record is refused too, so a graph that loaded without an exception has options.
        if (m_pItems == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    }
    InitChartLibrary();
}

// ---- AtRepObj operations ----

void AtGraph::Accept(ReportObjectVisitor& visitor) { visitor.VisitGraph(*this); }

BiDirReportObjectIter* AtGraph::CreateChildIterator() { return new NullBiDirReportObjectIter; }

void AtGraph::ResetBorder() { SetBorder(PrefGetDefaultBorder(DefaultBorderKind::Graph)); }

BOOL AtGraph::InsertObjects(CObList&, BOOL) { return FALSE; }

// A one-time request: the first call answers the flag and clears it, so later calls answer FALSE
// until it is set again.
BOOL AtGraph::TakeDataPageFirst() {
    const BOOL bFirst = m_dataPageFirst != 0;
    m_dataPageFirst = 0;
    return bFirst;
}

BOOL AtGraph::PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pParent) {
    if (pView == nullptr) return FALSE;
    // A rectangle without width or height, as from a click without a drag, keeps the present size.
    // One from (10, 10) to (110, 60) makes the graph 100 by 50.
    if (rect.right - rect.left != 0 && rect.bottom - rect.top != 0) {
        SetSize(SIZE{rect.right - rect.left, rect.bottom - rect.top});
    }
    // The graph is not placed yet, so it is tied to its future parent until this function returns.
    // The link must come before FindBand, which starts from the graph to find the band around it.
    TemporaryParent link(*this, pParent);
    // A graph with a query of its own has it defined first; a cancel opens
    // no sheet.
    if (GetQueryMediator() != nullptr && GetQueryMediator()->IsQuery(nullptr) && !pView->DefineFrameQuery(this))
        return FALSE;
    // Where the graph sits decides whether it charts the current row: in
    // the body of a list, or in a list's column-title band.
    AtRepObj* pBand = nullptr;
    BOOL bBody = FALSE;
    AtFrame* pList = FindBand(pBand, bBody, this);
    const BOOL bCurrentRow = pList != nullptr && pList->IsListFrame() && (bBody || (pBand != nullptr && pBand->AsFrame() != nullptr && pBand->AsFrame()->HasColumns()));
    if (m_pItems) m_pItems->SetCurrentRow(bCurrentRow);
    return pView->EditNewObject(this, kGraphSheetDataPage);
}

// Drops the removed columns from all three lists. The answer is FALSE whether or not anything was
// dropped.
BOOL AtGraph::RemoveColumnReferences(const QMedList& removed, CObList&, BOOL) {
    if (!m_pItems) return FALSE;
    AtGraphQCols& columns = m_pItems->GetColumns();
    for (QMedList* pList : {&columns.GetAvailable(), &columns.GetChosen(), &columns.GetOther()}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const POSITION at = pos;
            const ReportQColMediator* pColumn = pList->MediatorAt(pos);
            // The position moves on before the removal, because RemoveAt makes the removed entry's
            // position unusable.
            pList->GetNext(pos);
            if (pColumn->FindInList(removed) != nullptr) pList->RemoveAt(at);
        }
    }
    return FALSE;
}

// Adds the chosen columns to those the base class collects, skipping any already in the list.
// Available columns that are not chosen are left out, as the chart does not use them.
void AtGraph::CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) {
    AtRepObj::CollectColumnMediators(list, bConditions, nReserved);
    if (!m_pItems) return;
    const QMedList& chosen = m_pItems->GetColumns().GetChosen();
    for (POSITION pos = chosen.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        if (pColumn->FindInList(list) == nullptr) list.AddColumn(*pColumn);
    }
}

// Ties the graph's columns to the grouping they are to be charted by. A bound column leads to the
// next deeper grouping, or to the first detail column when there is none deeper; an unbound one
// leads to the outermost grouping, or to the first detail column of an ungrouped query.
void AtGraph::SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) {
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (pMediator == nullptr || !m_pItems) return;
    // A column of another query says nothing about this graph's groupings, so the present
    // association stays.
    if (column.IsBound() && column.GetColumnQueryId() != pMediator->GetQueryId()) return;
    QMedList grouped;
    pMediator->GetGroupedColumns(grouped);
    ReportQColMediator target = column;
    if (column.IsBound()) {
        const int nLevel = column.GetLevel();
        // With a maximum group level of 2, a column at level 1 takes the grouped column at index
        // 1, the second one, while a column at level 2 has nothing deeper and takes the first
        // detail column. If the query has no detail column, the given column itself remains the
        // target.
        if (nLevel >= pMediator->GetMaxGroupLevel()) {
            const ReportQColMediator detail = FirstDetailColumn(*pMediator);
            if (detail.IsBound()) target = detail;
        } else if (!grouped.IsEmpty()) {
            // The next deeper grouping: the grouped column at the index of
            // the column's level.
            POSITION pos = grouped.FindIndex(nLevel);
            if (pos != nullptr) target = *grouped.MediatorAt(pos);
        }
    } else if (!grouped.IsEmpty()) {
        target = *grouped.MediatorAt(grouped.GetHeadPosition());
    } else {
        const ReportQColMediator detail = FirstDetailColumn(*pMediator);
        if (detail.IsBound()) target = detail;
    }
    // Reached with an unbound column and a query that has neither grouped nor detail columns.
    if (!target.IsBound()) return;
    QMedList chosen;
    CollectColumnMediators(chosen, FALSE, 0);
    for (POSITION pos = chosen.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        chosen.GetNext(pos);
        if (pColumn->IsBound()) pColumn->AddUse(bLevel ? 1 : 0, target);
    }
}

void AtGraph::RemapReferencesDeep(ReportColumnRemap& map) {
    AtFrame::RemapReferencesDeep(map);
    if (m_pItems) m_pItems->GetColumns().RemapChosenColumns(map);
}

// Appends the numeric columns that each chosen column maps to and keeps the original entries. With
// A and B chosen and A mapped to C and D, of which only C is numeric, the list becomes A, B, C.
void AtGraph::RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved) {
    AtFrame::RemapColumnsForQuery(map, nReserved);
    if (!m_pItems) return;
    QMedList& chosen = m_pItems->GetColumns().GetChosen();
    // Only the entries that were there before: an entry appended here is
    // never walked, so a map that takes a column to itself ends.
    const INT_PTR nOriginal = chosen.GetCount();
    POSITION pos = chosen.GetHeadPosition();
    for (INT_PTR i = 0; i < nOriginal && pos != nullptr; ++i) {
        const ReportQColMediator* pColumn = chosen.MediatorAt(pos);
        // Advanced before anything is appended, so the position for the next original entry is
        // already taken.
        chosen.GetNext(pos);
        std::vector<ReportQColMediator*> mapped;
        if (!pColumn->FindInMap(map, mapped)) continue;
        for (ReportQColMediator* pMapped : mapped)
            if (pMapped != nullptr && pMapped->IsBound() && IsNumericSqlType(pMapped->GetSqlType()))
                chosen.AddColumn(*pMapped);
    }
}

// ---- column lists ----

BOOL AtGraph::IsGrouped() {
    // Without a bound query the graph counts as ungrouped, whatever the mediator's levels say.
    ReportQueryMediator* pMediator = FindQueryMediator();
    return pMediator != nullptr && pMediator->GetBoundQuery() != nullptr && pMediator->GetMaxGroupLevel() != 0;
}

BOOL AtGraph::HasColumnContext() {
    BOOL bFound = FALSE;
    ReportQColMediator column;
    FindColumnContext(bFound, column);
    return bFound && column.IsBound();
}

BOOL AtGraph::CanSwapSeries() {
    // Swapping needs two dimensions: at least two chosen columns, and a grouping or column context
    // to set against them. A current-row chart shows a single row and is excluded.
    return m_pItems && m_pItems->GetColumns().GetChosen().GetCount() >= 2 && (IsGrouped() || HasColumnContext()) &&
           !m_pItems->IsCurrentRow();
}

// Sorts the query's columns into the lists and makes the initial choice. It adds without clearing,
// so CreateInstance calls it only while no column is available; a second call on filled lists
// would enter the columns again.
void AtGraph::FillColumnsFromQuery(ReportQueryMediator* pMediator) {
    if (pMediator == nullptr || pMediator->GetBoundQuery() == nullptr || !m_pItems) return;
    QMedList columns;
    pMediator->GetColumns(columns);
    AtGraphQCols& lists = m_pItems->GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        if (IsNumericSqlType(pColumn->GetSqlType())) {
            lists.GetAvailable().AddColumn(*pColumn);
            // Every numeric column can be charted, but only those with described type 0 are chosen
            // from the start.
            if (pColumn->GetDescribedType() == 0) lists.GetChosen().AddColumn(*pColumn);
        } else {
            lists.GetOther().AddColumn(*pColumn);
        }
    }
}

// Rebuilds the available and other lists from the query but only prunes the chosen one, so that
// the user's choice outlives a refresh. Answers TRUE when at least one chosen column is left to
// chart. The caller must have checked m_pItems.
BOOL AtGraph::RefreshColumnLists(ReportQueryMediator& mediator) {
    AtGraphQCols& lists = m_pItems->GetColumns();
    lists.GetAvailable().RemoveAll();
    lists.GetOther().RemoveAll();
    QMedList columns;
    if (mediator.GetBoundQuery() != nullptr) mediator.GetColumns(columns);
    if (columns.IsEmpty()) {
        // With no columns at all, or no numeric one as tested further down, no earlier choice can
        // still hold.
        lists.GetChosen().RemoveAll();
        return FALSE;
    }
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        (IsNumericSqlType(pColumn->GetSqlType()) ? lists.GetAvailable() : lists.GetOther()).AddColumn(*pColumn);
    }
    if (lists.GetAvailable().IsEmpty()) {
        lists.GetChosen().RemoveAll();
        return FALSE;
    }
    // Comes after the refill, so that the choice is pruned against the new lists and not the
    // emptied ones.
    PruneChosenColumns();
    return !lists.GetChosen().IsEmpty();
}

void AtGraph::PruneChosenColumns() { m_pItems->GetColumns().PruneChosen(); }

// More than a test: it brings the column lists up to date with the query, or clears them when the
// query gives no columns.
BOOL AtGraph::HasChartData() {
    if (!m_pItems) return FALSE;
    ReportQueryMediator* pMediator = FindQueryMediator();
    QMedList columns;
    if (pMediator != nullptr && pMediator->GetBoundQuery() != nullptr) pMediator->GetColumns(columns);
    if (columns.IsEmpty()) {
        m_pItems->GetColumns().Clear();
        return FALSE;
    }
    // The mediator cannot be null here, since columns were obtained from it.
    return RefreshColumnLists(*pMediator);
}

// ---- formatting ----

InRepObj* AtGraph::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    const GraphInstanceOps& ops = GetGraphInstanceOps();
    // All four hooks are checked before any work, so no instance is made that could not be
    // finished.
    if (ops.create == nullptr || ops.chartSlot == nullptr || ops.renderChart == nullptr || ops.setPicture == nullptr) {
        ZEL_NOT_BUILT();
    }
    DWORD dwRow = pRow != nullptr ? *pRow : 0;
    ReportQueryMediator* pOwn = GetQueryMediator();
    if (pOwn != nullptr && pOwn->GetBoundQuery() != nullptr) {
        pOwn->EnsureQueryData();
        // The row passed in counts in the surrounding query; a graph with a bound query of its own
        // starts at that query's first row.
        dwRow = 0;
    }
    InRepObj* pInstance = ops.create(pDC, this, room, dwRow, pParent);
    if (pInstance == nullptr) return nullptr;
    if (!IsChartLibraryLoaded() || !m_pItems) {
        DrawPlaceholder(pInstance);
        return pInstance;
    }
    // Must run before HasChartData, which never adds to the chosen columns: a new graph would
    // otherwise have none and show the sample chart.
    if (m_pItems->GetColumns().GetAvailable().IsEmpty()) FillColumnsFromQuery(FindQueryMediator());
    ReportQueryMediator* pMediator = FindQueryMediator();
    // The address of the instance's chart pointer: the drawing methods put their chart there, and
    // the checks below look at what they left.
    TDGChart** ppSlot = ops.chartSlot(pInstance);
    if (!HasChartData()) {
        // Shown when there is no bound query or none of its columns can be charted.
        DrawSampleChart(ppSlot);
    } else if (m_pItems->IsCurrentRow()) {
        DrawCurrentRowChart(*pMediator, pInstance, ppSlot);
    } else if (IsGrouped()) {
        DrawGroupedChart(*pMediator, pInstance, ppSlot);
    } else {
        DrawRowsChart(*pMediator, pInstance, ppSlot);
    }
    // A grouped query without grouped columns makes no chart: no picture.
    if (*ppSlot == nullptr) return pInstance;
    // A chart that could not be loaded leaves the placeholder: the failure
    // is in the chart failure log, never in a box.
    if (!(*ppSlot)->IsLoaded()) {
        DrawPlaceholder(pInstance);
        return pInstance;
    }
    // Reached only with a loaded chart. The earlier exits still return the instance, so the graph
    // keeps its place in the layout without a picture of its data.
    ops.renderChart(pInstance, pDC);
    return pInstance;
}
