// The drill filter dialogs tell the user which values of a drill-through
// filter were applied to the target and which had to be dropped, and let
// the user switch the report's warning about dropped values off or on. The
// two flows below decide which dialog shows and what becomes of the
// report's warning option; the windowed program shows the dialogs.
#pragma once

#include "CollLists.h"
#include "wintypes.h"

// What a drill filter shows of itself.
struct DrillFilterSummary {
    BOOL hasConditions = FALSE;  // applied values
    BOOL hasDropped = FALSE;     // dropped values
    CStringList applied;         // the applied lines
    CStringList dropped;         // the dropped lines
};

class DrillFilter;

// What the filter shows of itself, into rSummary (its lines appended).
void SummarizeDrillFilter(const DrillFilter& filter, DrillFilterSummary& rSummary);

class IDrillFilterDialogs {
public:
    virtual ~IDrillFilterDialogs() = default;
    // Values were dropped (template 1007); TRUE when the user asked for the
    // details (the details button ends the dialog as Cancel does).
    virtual BOOL ShowDroppedWarning() = 0;
    // The details (template 1004): the dropped lines as a list, the applied
    // ones as one text, and the keep-warning box, initially ticked. Answers
    // the box.
    virtual BOOL ShowDroppedDetails(const CStringList& dropped, const CStringList& applied) = 0;
    // The report's filter with dropped values (template 1005): dropped
    // lines, applied lines (none: null) and the box showing the option.
    // Answers the box.
    virtual BOOL ShowReportFilterWithDropped(const CStringList& dropped, const CStringList* pApplied,
                                             BOOL bOption) = 0;
    // The report's filter with applied values only (template 1006).
    virtual void ShowReportFilter(const CStringList& applied) = 0;
};

// The lines joined with nothing between them (the connector lines carry
// their own blanks), as the dialogs and a report's text field show them.
CString JoinDrillFilterLines(const CStringList& lines);

// A drill-through report opened through automation: when values were
// dropped and the report asks for the warning, it is shown, and on request
// the details, whose cleared box clears the option. Answers the report's
// new warning option. (The filter is applied in any case.)
BOOL WarnAboutDroppedDrillValues(IDrillFilterDialogs& dialogs, const DrillFilterSummary& filter, BOOL bOption);

// The report view's command that shows the report's drill filter: nothing
// without a filter or with neither applied nor dropped values; otherwise the
// dialog that fits. Answers the new warning option, which only the dialogs
// with dropped values can change.
BOOL ShowReportDrillFilter(IDrillFilterDialogs& dialogs, const DrillFilterSummary* pFilter, BOOL bOption);
