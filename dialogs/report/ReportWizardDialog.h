// The report wizard's window on the toolkit: the report's title, the choice
// of a list or a crosstab report, the catalog items that become its
// columns and, of those, the ones the report is grouped by. Finish stays
// disabled until a column is chosen; what Finish builds is the headless
// model's (dialogs/report/model/WizardReport.h). It runs through the
// program's modal runner as "report-wizard".
//
// The crosstab edges are chosen on the crosstab page, which is not built
// yet: the crosstab choice stays disabled.
#pragma once

#include <string>
#include <vector>

#include "dialogs/report/model/WizardCatalogItems.h"
#include "dialogs/report/model/WizardReport.h"

class IWxModalRunner;
class wxWindow;

enum ReportWizardControlId {
    ID_REPORT_WIZARD_TITLE = 11140,
    ID_REPORT_WIZARD_LIST = 11141,
    ID_REPORT_WIZARD_CROSSTAB = 11142,
    ID_REPORT_WIZARD_ITEMS = 11143,
    ID_REPORT_WIZARD_GROUPS = 11144,
    ID_REPORT_WIZARD_FINISH = 12325,
};

struct ReportWizardAnswer {
    std::string title;
    WizardReportChoices choices;
};

// wxID_OK when Finish was pressed (answer filled), else wxID_CANCEL.
int RunReportWizardDialog(wxWindow* pParent, IWxModalRunner& runner, const std::vector<WizardCatalogItem>& items,
                          ReportWizardAnswer& answer);
