/*
 * Connects the query model's prompt services to the drill filters. Each override here takes the
 * filter as a plain CObject and casts it through AsDrillFilter. It then passes the work to the
 * filter itself or to a DrillFilterBuilder, together with the query's column list or its detail or
 * summary filter. InstallDrillLayer wraps the services in force at that moment, which go on
 * answering the calls that have nothing to do with drill filters.
 */
#include "DrillLayer.h"
#include "WebQuery.h"

#include "AtQuery.h"
#include "CExpr.h"
#include "DrillFilter.h"
#include "DrillFilterBuilder.h"
#include "ZelService.h"

namespace {

// Gives null for an object of another class, so each caller tests the result before using it.
DrillFilter* AsDrillFilter(CObject* pObject) { return DYNAMIC_DOWNCAST(DrillFilter, pObject); }

}  // namespace

void DrillQueryServices::GiveDrillValuesToPrompts(AtQuery& query, CObject* pDrillFilter) {
    const DrillFilter* pFilter = AsDrillFilter(pDrillFilter);
    if (pFilter != nullptr && pFilter->GetValues() != nullptr)
        DrillFilterBuilder::ApplyValuesToPrompts(*pFilter->GetValues(), query);
}

CObject* DrillQueryServices::RebuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pFilter,
                                                BOOL bSummary) {
    const DrillFilter* pExisting = AsDrillFilter(pDrillFilter);
    if (pExisting == nullptr) return nullptr;
    DrillFilterBuilder builder;
    return bSummary ? builder.RebuildForSummaryFilter(*pExisting, pFilter, query.GetColumnList())
                    : builder.RebuildForDetailFilter(*pExisting, pFilter, query.GetColumnList());
}

CObject* DrillQueryServices::BuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pDetailFilter,
                                              AtExpr* pSummaryFilter) {
    const DrillFilter* pGiven = AsDrillFilter(pDrillFilter);
    if (pGiven == nullptr || pGiven->GetValues() == nullptr) return nullptr;
    DrillFilterBuilder builder;
    return builder.Build(*pGiven->GetValues(), pDetailFilter, pSummaryFilter, query.GetColumnList());
}

void DrillQueryServices::CollectDrillFilterTables(CObject* pDrillFilter, CObList& tables) {
    if (const DrillFilter* pFilter = AsDrillFilter(pDrillFilter)) pFilter->CollectTables(tables);
}

CExpr* DrillQueryServices::BuildDrillCondition(AtQuery& query, CObject* pDrillFilter, BOOL bSummary,
                                               CObList& tables) {
    const DrillFilter* pFilter = AsDrillFilter(pDrillFilter);
    // Null here tells the caller that the filter adds no condition on either side, and tables is
    // left as it was.
    if (pFilter == nullptr || !pFilter->HasConditions()) return nullptr;
    CExprHolder condition(bSummary ? pFilter->BuildSummaryCondition(query.GetSummaryFilter())
                                   : pFilter->BuildDetailCondition(query.GetDetailFilter()));
    // The holder may be empty when the chosen side yields nothing; otherwise Release hands the
    // condition to the caller, who then owns it.
    if (condition) condition->CollectColumns(tables);
    return condition.Release();
}

void InstallDrillLayer() {
    // A web query target opens in the user's browser.
    InstallWebQueryLauncher();
    // The order matters: this object must take its reference to the earlier services before the
    // next line installs it. The other way round, m_next would refer to the object itself and a
    // forwarded call would never end.
    static DrillQueryServices services(GetQueryPromptServices());
    static const bool installed = (ZelService<IQueryPromptServices>::Install(&services), true);
    (void)installed;
}
