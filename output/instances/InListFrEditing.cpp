// The list instance as a drop target: drop zones, insertion markers, new
// columns from objects dropped from outside and columns moved in the list.
#include "output/instances/InListFr.h"

#include "NotBuilt.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "output/instances/InXListFr.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

#include <algorithm>

namespace {

// The strip at the top of a list that takes query columns, and the
// crosstab's left strip; units of 0.1 mm.
constexpr int kDropStrip = 20;
// The insertion marker's widths.
constexpr int kMarkerWidth = 8;

bool IsCrosstabBody(AtRepObj* pBody) {
    const ReportQueryMediator* pMediator = pBody != nullptr ? pBody->FindQueryMediator() : nullptr;
    return pMediator != nullptr && pMediator->IsQuery(nullptr) && pMediator->IsXtabQuery();
}

// The list query's columns that the objects show, each once, in their
// order: for a crosstab the inner query's columns they stand for. Empty
// when one of them shows a column of another query, a summary or none at
// all: such a column cannot go across this list.
std::vector<AtQCol*> OwnQueryColumnsOf(const std::vector<AtRepObj*>& objects, const ReportQueryMediator& mediator) {
    const BOOL bCrosstab = mediator.IsXtabQuery();
    AtQuery* pQuery = bCrosstab ? mediator.GetInnerQueryMediator().GetQuery() : mediator.GetQuery();
    std::vector<AtQCol*> columns;
    if (pQuery == nullptr) return columns;
    for (AtRepObj* pObject : objects) {
        QMedList shown;
        pObject->CollectColumnMediators(shown, FALSE, 0);
        if (shown.IsEmpty()) return {};
        for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
            AtQCol* pColumn = shown.MediatorAt(pos)->GetQCol();
            shown.GetNext(pos);
            if (pColumn != nullptr && bCrosstab && pColumn->GetAssociatedColumn() != nullptr)
                pColumn = pColumn->GetAssociatedColumn();
            if (pColumn == nullptr || pQuery->GetColumnList().Find(pColumn) == nullptr) return {};
            // What goes across heads columns of values: a summary has no
            // values to head them with.
            if (pColumn->IsAggregate() || pColumn->HasAggregateThroughReferences()) return {};
            if (std::find(columns.begin(), columns.end(), pColumn) == columns.end()) columns.push_back(pColumn);
        }
    }
    return columns;
}

// The crosstab titles over the list's cells (a level of what goes across),
// as opposed to the row headings' own titles.
bool IsAcrossTitleOf(AtRepObj* pObject, const AtListFr& list) {
    auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
    return pTitle != nullptr && pTitle->GetFormatRole() != 0 && pTitle->GetBand() != nullptr &&
           pTitle->GetBand() == list.GetTitleBand();
}

// The bodies of the columns the crosstab titles span (each once), in place
// of the titles; other objects as they are.
std::vector<AtRepObj*> TitlesAsColumnBodies(const std::vector<AtRepObj*>& objects) {
    std::vector<AtRepObj*> bodies;
    auto add = [&bodies](AtRepObj* pObject) {
        if (pObject != nullptr && std::find(bodies.begin(), bodies.end(), pObject) == bodies.end())
            bodies.push_back(pObject);
    };
    for (AtRepObj* pObject : objects) {
        auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
        if (pTitle == nullptr) {
            add(pObject);
            continue;
        }
        CObList leaves;
        pTitle->CollectTitles(leaves);
        for (POSITION pos = leaves.GetHeadPosition(); pos != nullptr;) {
            auto* pLeaf = static_cast<AtXTitleFr*>(leaves.GetNext(pos));
            add(pLeaf->GetTitledEntry() != nullptr ? pLeaf->GetTitledEntry()->GetEntryObject() : nullptr);
        }
    }
    return bodies;
}

// The list's column that shows the inner query's column (through the
// crosstab's column for it, or itself) heads the rows' groups of it from
// a group header.
void ShowGroupInHeader(AtListFr& list, AtQCol* pInner) {
    for (int n = 0; n < list.GetColumnCount(); ++n) {
        AtDetail* pColumn = list.GetColumnAt(n);
        if (pColumn == nullptr || pColumn->GetBody() == nullptr) continue;
        QMedList shown;
        pColumn->GetBody()->CollectColumnMediators(shown, FALSE, 0);
        if (shown.GetCount() != 1) continue;
        AtQCol* pShown = shown.MediatorAt(shown.GetHeadPosition())->GetQCol();
        if (pShown == pInner || (pShown != nullptr && pShown->GetAssociatedColumn() == pInner)) {
            list.ShowGroupValueInHeader(*pColumn, TRUE);
            return;
        }
    }
}

const ReportQueryMediator* AcrossTarget(AtListFr& list) {
    const ReportQueryMediator* pMediator = list.FindQueryMediator();
    if (pMediator == nullptr || !pMediator->IsQuery(nullptr) || pMediator->IsTypeInQuery()) return nullptr;
    return pMediator;
}

}  // namespace

int InListFr::ColumnAt(const POINT& client, AtDetail*& rpColumn, BOOL bDropMode, BOOL bSplitHalves, int* pnInsertX,
                       BOOL bAcceptRepeats, BOOL bCrosstabTitles) const {
    rpColumn = nullptr;
    if (bDropMode && (client.y < kDropStrip || (m_pTitles != nullptr && client.y < GetHeaderHeight())))
        return DROP_QUERY_COLUMNS;
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    int x = m_scrollOffset.x + (bFrame ? m_nColumnGap : 0);
    const int nDivisor = bSplitHalves ? 2 : 1;
    int nZone = DROP_AMONG_COLUMNS;
    const CObList& columns = list.GetColumns();
    for (POSITION pos = m_pFirstColumn != nullptr ? columns.Find(m_pFirstColumn) : columns.GetHeadPosition();
         pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        const int nWidth = GetColumnWidth(*pColumn);
        if (nWidth < 1) continue;
        if (client.x > x && client.x < x + nWidth && bCrosstabTitles && IsCrosstabBody(pColumn->GetBody())) {
            if (pColumn->GetBody()->GetFormatRole() == 0) {
                nZone = DROP_CROSSTAB_LEVEL;
            } else if (client.x < kDropStrip) {
                QMedList grouped;
                pColumn->GetBody()->FindQueryMediator()->GetGroupedColumns(grouped);
                if (grouped.IsEmpty()) nZone = DROP_CROSSTAB_LEVEL;
            }
        }
        if ((bAcceptRepeats || !pColumn->IsRepeatCopy()) && x + nWidth / nDivisor >= client.x) {
            rpColumn = pColumn;
            break;
        }
        x += nWidth;
    }
    if (pnInsertX != nullptr) {
        int nRight = GetClientSize().cx;
        if (m_bVScroll) nRight -= m_barThickness.cx;
        *pnInsertX = std::min(x, nRight);
    }
    return nZone;
}

BOOL InListFr::CanDropObjectsIn(int nZone, const std::vector<AtRepObj*>& objects) const {
    if (IsKindOf(RUNTIME_CLASS(InXListFr))) {
        // A crosstab takes only objects of its own query.
        const ReportQueryMediator* pOwn = GetListFrame().FindQueryMediator();
        for (AtRepObj* pObject : objects) {
            const ReportQueryMediator* pMediator = pObject->FindQueryMediator();
            if (pOwn == nullptr || pMediator == nullptr || !pOwn->HasSameQuery(*pMediator)) return FALSE;
        }
    }
    if (nZone == DROP_QUERY_COLUMNS) {
        for (AtRepObj* pObject : objects)
            if (!pObject->IsKindOf(RUNTIME_CLASS(AtTextFr)) || pObject->GetFormatRole() != 0) return FALSE;
        // Only the list's own query columns can go across it.
        const ReportQueryMediator* pTarget = AcrossTarget(GetListFrame());
        if (pTarget == nullptr || OwnQueryColumnsOf(objects, *pTarget).empty()) return FALSE;
    }
    return TRUE;
}

DWORD InListFr::GetDropMarker(const POINT& client, int nDropMode, const std::vector<AtRepObj*>& objects,
                              RECT& rMarker) const {
    const BOOL bTitles = AreAcrossTitles(objects);
    AtDetail* pColumn = nullptr;
    int nInsertX = 0;
    const int nZone = ColumnAt(client, pColumn, nDropMode == 2, TRUE, &nInsertX, FALSE, bTitles);
    if (!CanDropObjectsIn(nZone, objects)) return 0;
    rMarker = GetPageClientRect();
    if (nZone == DROP_QUERY_COLUMNS) {
        rMarker.bottom = std::min(rMarker.bottom, rMarker.top + kDropStrip);
        return 21;
    }
    // A bar at the insertion x (client space from the page client left).
    const int x = rMarker.left + nInsertX;
    rMarker.left = x - kMarkerWidth;
    rMarker.right = x + kMarkerWidth;
    return nZone == DROP_CROSSTAB_LEVEL ? 21 : 16;
}

BOOL InListFr::InsertColumnObjectsAt(CDC* pDC, const std::vector<AtRepObj*>& objects, const POINT& client) {
    AtListFr& list = GetListFrame();
    const ReportQueryMediator* pMediator = list.FindQueryMediator();
    // A crosstab's plain title band gives way to a crosstab band first, so
    // that the new columns get titles of their levels. The page is formatted
    // again afterwards: this instance's old title band is not drawn again.
    if (pMediator != nullptr && pMediator->IsQuery(nullptr) && pMediator->IsXtabQuery()) {
        AtColumnTitles* pBand = list.GetTitleBand();
        if (pBand != nullptr && !pBand->IsKindOf(RUNTIME_CLASS(AtXColumnTitles))) {
            list.DeleteTitleBand();
            list.CreateTitleBand();
        }
    }
    AtDetail* pBefore = nullptr;
    ColumnAt(client, pBefore, FALSE, TRUE, nullptr, TRUE, FALSE);
    for (AtRepObj* pObject : objects) {
        pObject->AdaptToParent(pDC, &list);
        list.AddColumn(pObject, pBefore);
    }
    return TRUE;
}

BOOL InListFr::InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE&) {
    std::vector<AtRepObj*> columns;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        columns.push_back(static_cast<AtRepObj*>(objects.GetNext(pos)));
    if (!InsertColumnObjectsAt(pDC, columns, point)) return FALSE;
    objects.RemoveAll();
    return TRUE;
}

BOOL InColumnTitles::InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) {
    InListFr* pList = FindOwningList();
    if (pList == nullptr) return FALSE;
    POINT inList = point;
    for (const InRepObj* pAt = this; pAt != nullptr && pAt != pList; pAt = pAt->GetParent()) pAt->AddClientOrigin(inList);
    return pList->InsertObjectsAt(pDC, objects, inList, grabOffset);
}

BOOL InListFr::DropColumnsAt(const std::vector<AtRepObj*>& dropped, const POINT& client,
                             const std::function<void()>& beforeChange, ColumnMove* pMove) {
    AtListFr& list = GetListFrame();
    // Crosstab titles stand for the columns they span.
    const std::vector<AtRepObj*> objects = TitlesAsColumnBodies(dropped);
    for (AtRepObj* pObject : objects)
        if (pObject->GetParent() != &list || list.FindColumnOf(pObject) == nullptr) return FALSE;
    AtDetail* pTarget = nullptr;
    ColumnAt(client, pTarget, FALSE, TRUE, nullptr, FALSE, FALSE);
    std::vector<AtDetail*> moved;
    const CObList& columns = list.GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (!pColumn->IsRepeatCopy() &&
            std::find(objects.begin(), objects.end(), pColumn->GetBody()) != objects.end())
            moved.push_back(pColumn);
    }
    if (moved.empty() || !WouldMoveColumns(moved, pTarget)) return FALSE;
    if (beforeChange) beforeChange();
    return MoveColumns(moved, pTarget, pMove);
}

BOOL InListFr::WouldMoveColumns(const std::vector<AtDetail*>& moved, AtDetail* pTarget) const {
    if (moved.empty()) return FALSE;
    const AtListFr& list = GetListFrame();
    const CObList& columns = list.GetColumns();
    POSITION last = columns.Find(moved.back());
    if (last == nullptr) return FALSE;
    columns.GetNext(last);
    AtDetail* pAfter = last != nullptr ? static_cast<AtDetail*>(columns.GetAt(last)) : nullptr;
    // Right after itself, at the end already, or onto itself: nothing moves.
    if (pAfter == pTarget) return FALSE;
    return std::find(moved.begin(), moved.end(), pTarget) == moved.end() ? TRUE : FALSE;
}

BOOL InListFr::MoveColumns(const std::vector<AtDetail*>& moved, AtDetail* pTarget, ColumnMove* pMove) {
    if (!WouldMoveColumns(moved, pTarget)) return FALSE;
    AtListFr& list = GetListFrame();
    if (pMove != nullptr) {
        pMove->moved = moved;
        pMove->pTarget = pTarget;
        pMove->before.clear();
        const CObList& columns = list.GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            pMove->before.push_back(static_cast<AtDetail*>(columns.GetNext(pos)));
        const auto at = [pMove](AtDetail* pColumn) {
            return std::find(pMove->before.begin(), pMove->before.end(), pColumn) - pMove->before.begin();
        };
        pMove->bRight = pTarget == nullptr || at(pTarget) > at(moved.back()) ? TRUE : FALSE;
        // A crosstab's titles and a body that is a whole frame are laid out
        // with the page: those pages are formatted again.
        const ReportQueryMediator* pMediator = list.FindQueryMediator();
        pMove->bInPlace = pMediator == nullptr || !pMediator->IsQuery(nullptr) || !pMediator->IsXtabQuery();
        for (AtDetail* pColumn : moved)
            if (pColumn->GetBody() != nullptr && pColumn->GetBody()->GetKindCode() == 1) pMove->bInPlace = false;
    }
    list.MoveColumnsBefore(moved, pTarget);
    return TRUE;
}

void InListFr::FollowColumnMove(const ColumnMove& move) {
    // The first column of this instance (its panel's) stays the first:
    // the target when the block goes before it, else the first column
    // after a moved first column that does not move.
    AtDetail* pNewFirst = m_pFirstColumn;
    const auto moves = [&move](AtDetail* pColumn) {
        return std::find(move.moved.begin(), move.moved.end(), pColumn) != move.moved.end();
    };
    if (m_pFirstColumn != nullptr && m_pFirstColumn == move.pTarget && !move.moved.empty()) {
        pNewFirst = move.moved.front();
    } else if (m_pFirstColumn != nullptr && moves(m_pFirstColumn)) {
        auto it = std::find(move.before.begin(), move.before.end(), m_pFirstColumn);
        while (it != move.before.end() && moves(*it)) ++it;
        pNewFirst = it != move.before.end() ? *it : move.moved.front();
    }
    ApplyColumnMove(move.moved, move.pTarget, move.bRight, m_pFirstColumn, pNewFirst);
}

int InListFr::GetAcrossInsertionLevel(const POINT& client) const {
    auto* pTitles = dynamic_cast<InXColumnTitles*>(m_pTitles.get());
    if (pTitles == nullptr) return 0;
    POINT inTitles = client;
    ToPagePoint(inTitles);
    pTitles->FromPagePoint(inTitles);
    return std::max(0, pTitles->GetDropLevelAt(inTitles));
}

BOOL InListFr::AddDroppedColumns(const std::vector<AtRepObj*>& objects, const POINT& client,
                                 const std::function<void()>& beforeChange) {
    AtListFr& list = GetListFrame();
    const ReportQueryMediator* pMediator = AcrossTarget(list);
    if (pMediator == nullptr) return FALSE;
    const std::vector<AtQCol*> dropped = OwnQueryColumnsOf(objects, *pMediator);
    if (dropped.empty()) return FALSE;
    const BOOL bCrosstab = pMediator->IsXtabQuery();
    // What goes across already: the crosstab's column items, outermost
    // level first; a plain list has none.
    std::vector<AtQCol*> across;
    if (bCrosstab) {
        if (auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pMediator->GetQuery())) {
            const CObList& items = pCrosstab->GetColumnItems();
            for (POSITION pos = items.GetHeadPosition(); pos != nullptr;)
                across.push_back(static_cast<AtQCol*>(items.GetNext(pos)));
        }
    }
    std::vector<AtQCol*> added;
    for (AtQCol* pColumn : dropped)
        if (std::find(across.begin(), across.end(), pColumn) == across.end()) added.push_back(pColumn);
    // Columns already across stay where they are: nothing to do.
    if (added.empty()) return FALSE;
    const size_t nIndex = std::min(across.size(), static_cast<size_t>(GetAcrossInsertionLevel(client)));
    across.insert(across.begin() + static_cast<std::ptrdiff_t>(nIndex), added.begin(), added.end());
    if (beforeChange) beforeChange();
    // The formats the user gave to the levels below follow them down.
    if (auto* pBand = dynamic_cast<AtXColumnTitles*>(list.GetTitleBand()))
        pBand->ShiftLevelFormats(static_cast<int>(nIndex) + 1, static_cast<int>(added.size()));
    CObList columns;
    for (AtQCol* pColumn : across) columns.AddTail(pColumn);
    // The rows keep every grouped column that does not go across; no totals
    // are asked for.
    list.InsertQueryColumns(columns, nullptr, nullptr, 0, 0, bCrosstab);
    return TRUE;
}

BOOL InListFr::AreAcrossTitles(const std::vector<AtRepObj*>& objects) const {
    const AtListFr& list = GetListFrame();
    return !objects.empty() && std::all_of(objects.begin(), objects.end(),
                                           [&list](AtRepObj* pObject) { return IsAcrossTitleOf(pObject, list); });
}

BOOL InListFr::RegroupCrosstabLevels(const std::vector<AtRepObj*>& titles, const std::function<void()>& beforeChange) {
    AtListFr& list = GetListFrame();
    const ReportQueryMediator* pMediator = AcrossTarget(list);
    if (pMediator == nullptr || !pMediator->IsXtabQuery() || !AreAcrossTitles(titles)) return FALSE;
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pMediator->GetQuery());
    if (pCrosstab == nullptr) return FALSE;
    std::vector<AtQCol*> across;
    const CObList& items = pCrosstab->GetColumnItems();
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) across.push_back(static_cast<AtQCol*>(items.GetNext(pos)));
    // The levels of the titles, deepest first, so that taking one out
    // leaves the positions of the others as they were.
    std::vector<int> levels;
    for (AtRepObj* pObject : titles) {
        const int nLevel = static_cast<AtXTitleFr*>(pObject)->GetNestingLevel();
        if (nLevel >= 1 && static_cast<size_t>(nLevel) <= across.size() &&
            std::find(levels.begin(), levels.end(), nLevel) == levels.end())
            levels.push_back(nLevel);
    }
    if (levels.empty()) return FALSE;
    std::sort(levels.begin(), levels.end(), std::greater<>());
    if (beforeChange) beforeChange();
    auto* pBand = dynamic_cast<AtXColumnTitles*>(list.GetTitleBand());
    std::vector<AtQCol*> regrouped;
    for (int nLevel : levels) {
        regrouped.insert(regrouped.begin(), across[static_cast<size_t>(nLevel - 1)]);
        across.erase(across.begin() + (nLevel - 1));
        // The level's formats go with it; the deeper ones move up.
        if (pBand != nullptr) pBand->ShiftLevelFormats(nLevel + 1, -1);
    }
    CObList columns;
    for (AtQCol* pColumn : across) columns.AddTail(pColumn);
    // What leaves the titles is grouped in the inner query already: the rows
    // take it with every other grouped column. With nothing left across the
    // list is the inner query's list again.
    list.InsertQueryColumns(columns, nullptr, nullptr, 0, 0, TRUE);
    // Each level taken down groups the rows: its value heads its group.
    for (AtQCol* pColumn : regrouped) ShowGroupInHeader(list, pColumn);
    return TRUE;
}
