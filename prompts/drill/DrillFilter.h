// DrillFilter: the filter that a drill-through puts on the query of its
// target report. It restricts the target to the values the user drilled
// from: the values (prompt values and nested groups of them, see
// DrillValueList.h) became SQL conditions on the matching columns of the
// target, combined with the target's own detail and summary filters, whose
// prompts a value of the same name may answer. The filter also records
// which values were applied and which were dropped because the target has
// no column for them or they are no values of their column's type; its
// display lines tell the user (the drill filter dialogs, a report's text
// field, the web drill-through).
//
// DrillFilterBuilder makes filters; the target query owns the one attached
// to it.
//
// Ownership: the filter owns its value list, its two conditions, and the
// four line lists with their nested lists. The line lists share the
// builder's working copies of the values (a value dropped on both sides
// stands in both dropped lists): the filter frees each value once.
#pragma once

#include "CExpr.h"
#include "CollLists.h"
#include "DrillFilterElement.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <cstddef>
#include <vector>

class AtExpr;
class AtQCol;
class MFCArchive;

class DrillFilter : public ZelObject {
    DECLARE_SERIAL(DrillFilter)
public:
    // What a builder hands to a new filter. The filter takes over every
    // list and condition; the two filter expressions are the target
    // query's (not owned). working: the builder's working copy of the
    // values, whose values the line lists share (not stored).
    struct Parts {
        CObList* pValues = nullptr;
        CExpr* pNewDetail = nullptr;
        CExpr* pNewSummary = nullptr;
        AtExpr* pDetailFilter = nullptr;
        AtExpr* pSummaryFilter = nullptr;
        CObList* pAppliedDetail = nullptr;
        CObList* pDroppedDetail = nullptr;
        CObList* pAppliedSummary = nullptr;
        CObList* pDroppedSummary = nullptr;
        CObList* pWorking = nullptr;
    };

    DrillFilter() = default;
    explicit DrillFilter(const Parts& parts);
    DrillFilter(const DrillFilter&) = delete;
    DrillFilter& operator=(const DrillFilter&) = delete;
    ~DrillFilter() override;

    // The copy of the value list the filter was built from (null after
    // loading a stream that holds none).
    const CObList* GetValues() const { return m_pValues; }
    // The target query's filters the filter was built from; not stored.
    AtExpr* GetDetailFilter() const { return m_pDetailFilter; }
    AtExpr* GetSummaryFilter() const { return m_pSummaryFilter; }
    // The new conditions of the two sides as built: the target's filter
    // combined with the drill conditions on its detail (summary) columns.
    // The filter keeps them; null when a side has none.
    CExpr* GetNewDetailFilter() const { return m_newDetail.Get(); }
    CExpr* GetNewSummaryFilter() const { return m_newSummary.Get(); }
    // The line lists (values in the shape of the value list; null after
    // loading a stream that holds none).
    const CObList* GetAppliedDetail() const { return m_pAppliedDetail; }
    const CObList* GetDroppedDetail() const { return m_pDroppedDetail; }
    const CObList* GetAppliedSummary() const { return m_pAppliedSummary; }
    const CObList* GetDroppedSummary() const { return m_pDroppedSummary; }

    // Both applied lists exist and one of them is not empty.
    BOOL HasConditions() const;
    // The same for the dropped lists.
    BOOL HasDroppedValues() const;
    // The filter has conditions and an applied value, nested ones
    // included, is bound to the column.
    BOOL IsColumnFiltered(const AtQCol& column) const;

    // The applied lines: those of the applied detail and then of the
    // applied summary values, with connectors, so one connector joins the
    // two sides. The dropped lines: the dropped values alone.
    void GetAppliedLines(CStringList& rLines) const;
    void GetDroppedLines(CStringList& rLines) const;
    // Appends the lines of a value list (level 0: the top list's connector
    // is AND).
    static void GetLines(CStringList& rLines, const CObList& values, BOOL bConnectors, int nLevel = 0);
    // The applied values in their plain form, detail side and summary side.
    void GetAppliedValues(std::vector<DrillFilterElement>& rDetail, std::vector<DrillFilterElement>& rSummary) const;

    // The condition that a run of the target query uses for a side: a new
    // node owned by the caller, null when the side has none. When the
    // target's filter of that side (the query's current one: pFilter)
    // holds a prompt that is not a parameter prompt, its prompts carry
    // their answers now: the filter's condition is built again and its
    // conjuncts join the new condition's in one simplified AND. Otherwise
    // a copy of the new condition. Built afresh for each run, so the stored
    // conditions never hold the markers of one run.
    CExpr* BuildDetailCondition(AtExpr* pFilter) const;
    CExpr* BuildSummaryCondition(AtExpr* pFilter) const;
    // Adds the tables the two new conditions read.
    void CollectTables(CObList& rTables) const;

    // Values (an owned object list, or the null tag), new detail and new
    // summary condition (objects), then applied detail, dropped detail,
    // applied summary and dropped summary (owned object lists). The filter
    // expressions are not stored. A stream whose lists hold anything but
    // values and lists, one list in two places, or values bound to columns
    // that no query read before holds, is refused.
    void Serialize(MFCArchive& ar) override;

private:
    void FreeAll();
    // After a read begun at the archive's load mark nMark: claims for the
    // filter the lists and the values they reach. FALSE when they are not a
    // sound tree of values bound to columns read before (an element of
    // another kind or owner, a list in two places, a column no query
    // holds); whatever is not the filter's is then taken out of its lists,
    // and what this read made and nobody holds is freed.
    BOOL AdoptLoaded(MFCArchive& ar, size_t nMark);

    CObList* m_pValues = nullptr;
    CExprHolder m_newDetail;
    CExprHolder m_newSummary;
    AtExpr* m_pDetailFilter = nullptr;   // not owned
    AtExpr* m_pSummaryFilter = nullptr;  // not owned
    CObList* m_pAppliedDetail = nullptr;
    CObList* m_pDroppedDetail = nullptr;
    CObList* m_pAppliedSummary = nullptr;
    CObList* m_pDroppedSummary = nullptr;
    CObList* m_pWorking = nullptr;
};
