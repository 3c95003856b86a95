/*
 * Decides which drill filter dialogs to show from a summary taken off the filter. Both dialog
 * functions receive the warning option and return its new value, which the caller has to keep.
 */
#include "DrillFilterWarnings.h"

#include "DrillFilter.h"

void SummarizeDrillFilter(const DrillFilter& filter, DrillFilterSummary& rSummary) {
    rSummary.hasConditions = filter.HasConditions();
    rSummary.hasDropped = filter.HasDroppedValues();
    filter.GetAppliedLines(rSummary.applied);
    filter.GetDroppedLines(rSummary.dropped);
}

CString JoinDrillFilterLines(const CStringList& lines) {
    CString text;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) text += lines.GetNext(pos);
    return text;
}

BOOL WarnAboutDroppedDrillValues(IDrillFilterDialogs& dialogs, const DrillFilterSummary& filter, BOOL bOption) {
    if (!filter.hasDropped || !bOption) return bOption;
    if (!dialogs.ShowDroppedWarning()) return bOption;
    // Reached only with the option on; declining here is the one way this function turns it off.
    return dialogs.ShowDroppedDetails(filter.dropped, filter.applied) ? bOption : FALSE;
}

BOOL ShowReportDrillFilter(IDrillFilterDialogs& dialogs, const DrillFilterSummary* pFilter, BOOL bOption) {
    if (pFilter == nullptr || (!pFilter->hasConditions && !pFilter->hasDropped)) return bOption;
    if (!pFilter->hasDropped) {
        dialogs.ShowReportFilter(pFilter->applied);
        return bOption;
    }
    // A null applied list tells the dialog that there are no conditions. Here the returned box
    // state replaces the option in both directions.
    const BOOL bBox = dialogs.ShowReportFilterWithDropped(pFilter->dropped,
                                                         pFilter->hasConditions ? &pFilter->applied : nullptr, bOption);
    return bBox ? TRUE : FALSE;
}
