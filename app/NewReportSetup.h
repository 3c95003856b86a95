// The set-up of a new report when its window is first activated: the report
// wizard (when new reports start from the default template and the report
// has a data frame) or the query dialog gives the report its data; a set-up
// that is abandoned closes the new report again, without asking. It runs
// once: the document's first-activation marker is cleared on every way
// out, and later activations only show the window.
//
// Windowless: the wizard, the query dialog and the report's views go
// through INewReportSetupUi.
#pragma once

#include <memory>
#include <string>

#include "CollLists.h"
#include "wintypes.h"

class CZelDoc;

// The report wizard's end when it built the report.
constexpr int REPORT_WIZARD_FINISH = 12325;

// What the finished wizard hands on.
struct ReportWizardResult {
    std::string title;  // the text of its title page
    bool bCrosstab = false;
    // The three column lists of a crosstab layout (not owned).
    CObList firstList, secondList, thirdList;
    bool bFirstSummary = false, bSecondSummary = false;
    bool bTotals = false;
};

class INewReportSetupUi {
public:
    virtual ~INewReportSetupUi() = default;
    // IDCANCEL or REPORT_WIZARD_FINISH (with the result filled).
    virtual int RunReportWizard(CZelDoc& document, ReportWizardResult& result) = 0;
    // IDOK or IDCANCEL.
    virtual int RunQueryDialog(CZelDoc& document) = 0;
    virtual void Message(UINT nTextId, UINT nStyle) = 0;
    // File Close of the new report, run after the set-up returned.
    virtual void PostFileClose() = 0;
    // The report's view: its selection, the sum aggregate applied to it,
    // its undo history, and the views' update after the layout changed.
    virtual bool HasSelection() = 0;
    virtual void ApplySumToSelection() = 0;
    virtual void ClearSelection() = 0;
    virtual void ClearUndo() = 0;
    virtual void UpdateViews(int nHint) = 0;
};

// bShellNewRequest: the report came from the shell or automation (no
// set-up); bUseDefaultTemplate: the application's new-report mode.
void RunNewReportSetup(CZelDoc& document, bool bShellNewRequest, bool bUseDefaultTemplate, INewReportSetupUi& ui);
