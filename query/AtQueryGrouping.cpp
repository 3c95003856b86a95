// The grouping operations of a query: group, ungroup, move and associate
// columns, normalise, truncate levels; the names of new aggregate columns;
// the order of query columns. Every change of a column's kind or level goes
// through AtQCol::SetLevelMode.
#include <algorithm>
#include <cstdlib>

#include "AtExprAggregateTokens.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "CString.h"
#include "EnvHelpers.h"
#include "QColList.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// Grouped, or associated in mode 1.
BOOL IsGroupedLike(const AtQCol* pColumn) {
    // Either test is enough: the effective mode covers grouped columns, and the explicit
    // association brings in columns tied to a level by hand, so that they travel with their group
    // when levels shift.
    return pColumn->GetEffectiveLevelMode() == QColGrouping::Grouped ||
           pColumn->GetAssociationMode() == QColAssociation::Explicit;
}

// Moves a column to another level, keeping its kind.
void SetLevelKeepingKind(AtQCol* pColumn, int nLevel) {
    pColumn->SetLevelMode(pColumn->GetGroupingKind(), nLevel, TRUE);
}

// The wait cursor while a scope lasts.
struct WaitCursorScope {
    WaitCursorScope() { BeginWaitCursor(); }
    ~WaitCursorScope() { EndWaitCursor(); }
    // Copying is barred so that each begin is matched by exactly one end.
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

struct AggregateNameEntry {
    const CRuntimeClass* pClass;
    UINT nMessageId;
};

UINT AggregateNameMessage(const AtExprToken* pToken) {
    // The first match wins and IsKindOf also accepts derived classes, so an entry for a derived
    // class has to stand before the entry of its base.
    static const AggregateNameEntry kEntries[] = {
        {RUNTIME_CLASS(AtExprAggrRank), IDS_AGGREGATE_NAME_RANK},
        {RUNTIME_CLASS(AtExprAggrMovSum), IDS_AGGREGATE_NAME_MOVING_SUM},
        {RUNTIME_CLASS(AtExprAggrMovAvg), IDS_AGGREGATE_NAME_MOVING_AVG},
        {RUNTIME_CLASS(AtExprAggrNTile), IDS_AGGREGATE_NAME_NTILE},
        {RUNTIME_CLASS(AtExprAggrVariance), IDS_AGGREGATE_NAME_VARIANCE},
        {RUNTIME_CLASS(AtExprAggrTertile), IDS_AGGREGATE_NAME_TERTILE},
        {RUNTIME_CLASS(AtExprAggrStandardDeviation), IDS_AGGREGATE_NAME_STDDEV},
        {RUNTIME_CLASS(AtExprAggrPercentile), IDS_AGGREGATE_NAME_PERCENTILE},
        {RUNTIME_CLASS(AtExprAggrSum), IDS_AGGREGATE_NAME_SUM},
        {RUNTIME_CLASS(AtExprAggrMax), IDS_AGGREGATE_NAME_MAX},
        {RUNTIME_CLASS(AtExprAggrMin), IDS_AGGREGATE_NAME_MIN},
        {RUNTIME_CLASS(AtExprAggrAvg), IDS_AGGREGATE_NAME_AVG},
        {RUNTIME_CLASS(AtExprAggrCount), IDS_AGGREGATE_NAME_COUNT},
        {RUNTIME_CLASS(AtExprAggrPercentage), IDS_AGGREGATE_NAME_PERCENTAGE},
        {RUNTIME_CLASS(AtExprAggrDiff), IDS_AGGREGATE_NAME_DIFF},
    };
    if (pToken != nullptr) {
        for (const AggregateNameEntry& entry : kEntries)
            if (pToken->IsKindOf(entry.pClass)) return entry.nMessageId;
    }
    // Reached for a null token as well as for a class the table doesn't list.
    return IDS_AGGREGATE_NAME_OTHER;
}

}  // namespace

int AtQuery::GetMaxGroupLevel() const {
    int nMax = 0;
    // Only columns of the Grouped kind count here; an explicitly associated column doesn't raise
    // the maximum. With nothing grouped the result is 0.
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Grouped) nMax = std::max(nMax, c->GetLevel());
    });
    return nMax;
}

void AtQuery::GetGroupColumnsByLevel(std::vector<AtQCol*>& columns) const {
    // Level n sits at index n - 1. A level that no grouped column holds stays null, so callers
    // must test each entry: grouped levels 1 and 3 give three entries with a null in the middle.
    columns.assign(static_cast<size_t>(GetMaxGroupLevel()), nullptr);
    ForEachQCol(m_columns, [&](AtQCol* c) {
        // When several grouped columns share a level, the first in list order represents it.
        if (c->GetGroupingKind() == QColGrouping::Grouped && c->GetLevel() > 0 && columns[c->GetLevel() - 1] == nullptr)
            columns[c->GetLevel() - 1] = c;
    });
}

// Both ends of the range are included, and explicitly associated columns shift along with the
// grouped ones. pExcept, which may be null, keeps its level.
void AtQuery::ShiftGroupLevels(const AtQCol* pExcept, int nFrom, int nTo, int nDelta) {
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c == pExcept || !IsGroupedLike(c)) return;
        if (c->GetLevel() >= nFrom && c->GetLevel() <= nTo) SetLevelKeepingKind(c, c->GetLevel() + nDelta);
    });
}

void AtQuery::GroupColumn(AtQCol* pColumn, int nLevel, BOOL bNormalize) {
    if (pColumn == nullptr) return;
    if (nLevel == 0) {
        // Level 0 asks for a new deepest level, one below the present maximum, so no other column
        // has to move.
        pColumn->SetLevelMode(QColGrouping::Grouped, GetMaxGroupLevel() + 1, TRUE);
    } else {
        // Makes room before the column takes its level: inserting at 2 among levels 1, 2, 3 turns
        // 2 into 3 and 3 into 4, leaving 2 free.
        ShiftGroupLevels(pColumn, nLevel, 255, +1);
        pColumn->SetLevelMode(QColGrouping::Grouped, nLevel, TRUE);
    }
    if (bNormalize) NormalizeGrouping();
}

void AtQuery::UngroupColumn(AtQCol* pColumn, BOOL bNormalize) {
    if (pColumn == nullptr) return;
    if (pColumn->GetEffectiveLevelMode() == QColGrouping::Associated) {
        // An associated column holds no level of its own, so nothing else needs shifting.
        pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    } else if (pColumn->GetGroupingKind() == QColGrouping::Grouped) {
        // Read before the loop, because the loop sets this column's own level to 0 as well.
        const int nLevel = pColumn->GetLevel();
        ForEachQCol(m_columns, [&](AtQCol* c) {
            // The whole level goes at once: every grouped or explicitly associated column on it
            // becomes a detail column, not just the one passed in.
            if (IsGroupedLike(c) && c->GetLevel() == nLevel) c->SetLevelMode(QColGrouping::Detail, 0, FALSE);
        });
        // Closes the gap left behind: after level 2 of 1, 2, 3 is removed, level 3 becomes 2.
        ShiftGroupLevels(nullptr, nLevel + 1, 255, -1);
    } else {
        return;
    }
    if (bNormalize) NormalizeGrouping();
}

void AtQuery::MoveGroupLevel(AtQCol* pColumn, int nLevel, BOOL bNormalize) {
    if (pColumn == nullptr) return;
    const int nOld = pColumn->GetLevel();
    if (nOld == nLevel) return;
    // Decide every column's new level first, then apply them.
    std::vector<std::pair<AtQCol*, int>> moves;
    // All columns on the old level move together, and those between the two levels step one place
    // toward the vacated one. Moving 3 to 1 gives 3→1, 1→2, 2→3; moving 1 to 3 gives 1→3, 2→1,
    // 3→2.
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (!IsGroupedLike(c)) return;
        const int nCurrent = c->GetLevel();
        if (nCurrent == nOld)
            moves.emplace_back(c, nLevel);
        else if (nLevel < nOld && nCurrent >= nLevel && nCurrent <= nOld)
            moves.emplace_back(c, nCurrent + 1);
        else if (nLevel > nOld && nCurrent >= nOld && nCurrent <= nLevel)
            moves.emplace_back(c, nCurrent - 1);
    });
    for (auto& [c, nNew] : moves) SetLevelKeepingKind(c, nNew);
    if (bNormalize) NormalizeGrouping();
}

void AtQuery::AssociateColumn(AtQCol* pColumn, int nLevel) {
    if (pColumn == nullptr) return;
    // Neither shifts other levels nor normalises, unlike grouping.
    pColumn->SetLevelMode(QColGrouping::Associated, nLevel, FALSE);
}

BOOL AtQuery::NormalizeGrouping() {
    WaitCursorScope wait;
    CObList ordered;
    // The order is gathered into a separate list first, so the changes below don't disturb the
    // walk.
    OrderColumnsByDependency(ordered);
    ForEachQCol(ordered, [](AtQCol* c) {
        // Only automatic associations are reset to detail; explicit ones survive normalising.
        if (c->GetEffectiveLevelMode() == QColGrouping::Associated && c->GetAssociationMode() == QColAssociation::Automatic)
            c->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    });
    return TRUE;
}

void AtQuery::TruncateGroupLevels(int nLevel) {
    // Ungrouping a level moves the deeper ones up, so look again each time.
    for (;;) {
        // Truncating 1 to 4 at level 2 ungroups 3, which moves 4 up to 3, where the next pass
        // finds and ungroups it.
        AtQCol* pColumn = FindQCol(m_columns, [&](AtQCol* c) {
            return (c->GetGroupingKind() == QColGrouping::Grouped || c->GetAssociationMode() == QColAssociation::Explicit) &&
                   c->GetLevel() > nLevel;
        });
        if (pColumn == nullptr) break;
        const int nBefore = pColumn->GetLevel();
        if (pColumn->GetGroupingKind() == QColGrouping::Grouped)
            UngroupColumn(pColumn, FALSE);
        else
            pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
        // Without this exit, a column that kept both its level and its non-detail kind would be
        // found again forever.
        if (pColumn->GetLevel() == nBefore && pColumn->GetGroupingKind() != QColGrouping::Detail) break;  // no progress
    }
    // The ungrouping above passes FALSE, so normalising runs once, after the last change.
    NormalizeGrouping();
}

void AtQuery::UngroupGroupsWithoutPlacements() {
    CObList lonely;
    // Candidates are collected before any is ungrouped, since ungrouping changes the kinds and
    // levels of other columns too.
    ForEachQCol(m_columns, [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Grouped && c->IsGroupWithoutPlacements()) lonely.AddTail(c);
    });
    ForEachQCol(lonely, [&](AtQCol* c) {
        // Checked again because ungrouping an earlier column turns the others on its level into
        // detail columns.
        if (c->GetGroupingKind() == QColGrouping::Grouped) UngroupColumn(c, FALSE);
    });
    NormalizeGrouping();
}

CString AtQuery::MakeAggregateColumnName(const AtExprToken* pAggregate, const AtQCol* pColumn) const {
    CString enclosed = ZelGetString(IDS_AGGREGATE_NAME_OPEN);
    // Without a column the opening and closing texts stand with nothing between them.
    if (pColumn != nullptr) enclosed += pColumn->GetName();
    enclosed += ZelGetString(IDS_AGGREGATE_NAME_CLOSE);
    CString text;
    AfxFormatString1(text, AggregateNameMessage(pAggregate), enclosed);
    long nHighest = 0;
    // The number follows the highest one in use rather than the count, so gaps aren't refilled:
    // suffixes 1 and 4 lead to 5, and no matching name leads to 1.
    ForEachQCol(m_columns, [&](AtQCol* c) {
        const CString& name = c->GetName();
        if (name.GetLength() < text.GetLength() || name.Left(text.GetLength()) != text) return;
        const CString rest = name.Mid(text.GetLength());
        // strtol yields 0 when the rest doesn't start with a number, so such a name doesn't affect
        // the result.
        nHighest = std::max(nHighest, std::strtol(rest, nullptr, 10));
    });
    CString result;
    result.Format("%s%ld", static_cast<LPCTSTR>(text), nHighest + 1);
    return result;
}

void SortQueryColumns(CObList& columns) {
    CObList sorted;
    ForEachQCol(columns, [&](AtQCol* c) {
        POSITION after = nullptr;
        // An insertion sort searching from the tail: each column goes behind the last placed one
        // it isn't less than, so equal columns keep their original order.
        for (POSITION pos = sorted.GetTailPosition(); pos != nullptr;) {
            // GetPrev moves pos on, so the position of the examined element is kept for
            // InsertAfter.
            const POSITION current = pos;
            auto* pPlaced = static_cast<AtQCol*>(sorted.GetPrev(pos));
            if (!c->LessThan(*pPlaced)) {
                after = current;
                break;
            }
        }
        if (after != nullptr)
            sorted.InsertAfter(after, c);
        else
            sorted.AddHead(c);
    });
    columns.RemoveAll();
    // Only pointers move between the lists; the column objects are neither copied nor deleted.
    columns.AddTail(&sorted);
}
