// The drill filter dialogs of the desktop program (IDrillFilterDialogs on
// the toolkit): the warning that values were dropped with its details
// button, the details with the keep-warning box, and a report's filter with
// or without dropped values. Each runs through the program's modal runner
// by its name: "drill-dropped-warning", "drill-dropped-details",
// "drill-report-filter-dropped" and "drill-report-filter".
#pragma once

#include <functional>

#include "prompts/drill/DrillFilterWarnings.h"

class IWxModalRunner;
class wxWindow;

// The ids of the dialogs' controls.
enum DrillFilterControlId {
    ID_DRILL_REPORT_APPLIED = 11431,
    ID_DRILL_REPORT_DROPPED = 11433,
    ID_DRILL_WARNING_DETAILS = 11435,
    ID_DRILL_DETAILS_KEEP = 11436,
    ID_DRILL_DETAILS_DROPPED = 11439,
    ID_DRILL_DETAILS_APPLIED = 11440,
    ID_DRILL_FILTER_APPLIED = 11443,
    ID_DRILL_REPORT_KEEP = 11444,
};

class DesktopDrillFilterDialogs : public IDrillFilterDialogs {
public:
    // parent() may answer null (no main window yet).
    DesktopDrillFilterDialogs(IWxModalRunner& runner, std::function<wxWindow*()> parent)
        : m_runner(runner), m_parent(std::move(parent)) {}

    BOOL ShowDroppedWarning() override;
    BOOL ShowDroppedDetails(const CStringList& dropped, const CStringList& applied) override;
    BOOL ShowReportFilterWithDropped(const CStringList& dropped, const CStringList* pApplied, BOOL bOption) override;
    void ShowReportFilter(const CStringList& applied) override;

private:
    IWxModalRunner& m_runner;
    std::function<wxWindow*()> m_parent;
};
