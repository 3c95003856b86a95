// DrillFilterBuilder: turns a drill value list (DrillValueList.h) into the
// DrillFilter of a target query.
//
// Each value is matched against the target's columns: on a detail column
// (no aggregate in its expression) it becomes a condition of the detail
// side, on a summary column one of the summary side. The target's own
// filters are folded in; a prompt of such a filter is answered by a pair of
// the same name, whose value then stands in the filter's condition as a
// literal. A value without a matching column is not an error: it is listed
// as dropped, and the user is told (DrillFilterWarnings.h).
//
// The conditions are built with prompt markers in the places of the values
// and then resolved per value, so that every alternative of an OR group
// gets its own literal and two values of one name on the AND level share
// one condition with their own literals.
//
// A builder is short-lived: it builds one filter, which it hands to the
// caller (the target query takes it over).
#pragma once

#include "CollLists.h"
#include "wintypes.h"

#include <vector>

class AtExpr;
class AtPrompt;
class AtQuery;
class CExpr;
class DrillFilter;

class DrillFilterBuilder {
public:
    DrillFilterBuilder() = default;
    DrillFilterBuilder(const DrillFilterBuilder&) = delete;
    DrillFilterBuilder& operator=(const DrillFilterBuilder&) = delete;
    ~DrillFilterBuilder();

    // A new filter (the caller owns it) for the values on a target with the
    // given detail and summary filters (either may be null) and columns
    // (AtQCol objects).
    DrillFilter* Build(const CObList& values, AtExpr* pDetailFilter, AtExpr* pSummaryFilter, const CObList& columns);
    // A new filter from the existing one's values, for a target whose
    // detail (summary) filter was replaced: that side is built again, the
    // other side's condition is kept.
    DrillFilter* RebuildForDetailFilter(const DrillFilter& existing, AtExpr* pDetailFilter, const CObList& columns);
    DrillFilter* RebuildForSummaryFilter(const DrillFilter& existing, AtExpr* pSummaryFilter, const CObList& columns);

    // The last filter built (owned by whoever took it).
    DrillFilter* GetFilter() const { return m_pFilter; }

    // Answers the prompts of the query's prompt expressions from the pairs
    // among the values: each prompt that is not a parameter prompt takes the
    // value of the first pair, nested ones included, whose item name is the
    // prompt's name (case-sensitive). Other prompts are left alone.
    static void ApplyValuesToPrompts(const CObList& values, AtQuery& query);

private:
    // One side of a filter as built: its condition (owned until handed on)
    // and its two line lists.
    struct Side {
        CExpr* pCondition = nullptr;
        CObList* pApplied = nullptr;
        CObList* pDropped = nullptr;
    };

    // Which of the two sides to build again in a rebuild.
    enum class Rebuilt { detail, summary };

    DrillFilter* Rebuild(const DrillFilter& existing, AtExpr* pFilter, const CObList& columns, Rebuilt side);
    // Builds one side: the filter's condition with its prompts in value
    // marker mode, ANDed with the values' conditions on the columns, then
    // resolved per value. The side's lists are new.
    Side BuildFilter(AtExpr* pFilter, const CObList& columns);
    // The conditions of the values of list on the columns, ANDed; fills the
    // applied and dropped lists in the shape of the list.
    CExpr* BuildConditions(const CObList& list, const std::vector<AtPrompt*>& prompts, CObList& markers,
                           const CObList& columns, CObList& rApplied, CObList& rDropped);
    // Resolves the conjuncts that hold markers for each value of list (an
    // OR group per alternative) into rOut; the values that none of their
    // conjuncts could take go to rFailed.
    void ResolveValues(CObList& rOut, const CObList& conjuncts, const CObList& list, CObList& rFailed);
    // Hands the built parts to a new filter, which takes them over.
    DrillFilter* MakeFilter(const CObList* pValues, Side& detail, Side& summary, AtExpr* pDetailFilter,
                            AtExpr* pSummaryFilter);

    CObList* m_pWorking = nullptr;  // the working copy of the values, until a filter takes it
    CObList m_failed;               // working values no condition could take (dropped on both sides)
    DrillFilter* m_pFilter = nullptr;
};

// TRUE when the filter holds a prompt that is not a parameter prompt (its
// answer then goes into the drill filter's condition when a run asks).
BOOL HoldsDrillPrompt(const AtExpr& filter);
