// Start-up of the drill-through layer: queries reach their drill filters
// (DrillFilter.h) through the query model's prompt services, which this
// layer takes over for drill filters alone.
#pragma once

#include "QueryPromptList.h"

// The query model's services with the drill filters of this layer; every
// other service goes to the services installed before.
class DrillQueryServices : public IQueryPromptServices {
public:
    explicit DrillQueryServices(IQueryPromptServices& next) : m_next(next) {}

    IQueryPromptList* CreatePromptList() override { return m_next.CreatePromptList(); }
    void RemoveUnusedPrompts(AtQuery& query) override { m_next.RemoveUnusedPrompts(query); }
    void MovePrompts(AtQuery& source, AtQuery& target) override { m_next.MovePrompts(source, target); }
    void ClearPromptMap(AtQuery& query) override { m_next.ClearPromptMap(query); }

    // The filter's values answer the query's prompts (nothing for an object
    // that is not a drill filter, or a filter without values).
    void GiveDrillValuesToPrompts(AtQuery& query, CObject* pDrillFilter) override;
    // A new filter for the query's replaced detail (summary) filter pFilter.
    CObject* RebuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pFilter, BOOL bSummary) override;
    // A filter of the query from the values of the given one.
    CObject* BuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pDetailFilter,
                              AtExpr* pSummaryFilter) override;
    void CollectDrillFilterTables(CObject* pDrillFilter, CObList& tables) override;
    // The condition a run of the query uses for the drill filter's detail
    // (summary) side, with the answers of the prompts of the query's filter
    // of that side; null when the filter has no conditions.
    CExpr* BuildDrillCondition(AtQuery& query, CObject* pDrillFilter, BOOL bSummary, CObList& tables) override;
    BOOL HasUnansweredPrompt(AtQuery& query) override { return m_next.HasUnansweredPrompt(query); }
    BOOL CheckPromptAnswers(AtQuery& query, CObList& errors) override {
        return m_next.CheckPromptAnswers(query, errors);
    }
    const IExprPromptHolderMap* GetPromptMap(AtQuery& query) override { return m_next.GetPromptMap(query); }

private:
    IQueryPromptServices& m_next;
};

// Puts the drill-through layer's services on top of the query model's
// prompt services installed now (install it after the prompt layer).
// Further calls do nothing.
void InstallDrillLayer();
