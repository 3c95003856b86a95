// The report wizard's window on the toolkit: the report's title, the choice
// of a list or a crosstab report, the catalog items that become its
// columns and, of those, the ones the report is grouped by. A crosstab
// report shows the crosstab page instead of the grouping: the selected
// catalog item is added to the rows, the columns or the cells (at most
// four), and Remove takes the selected edge item off again. Finish stays
// disabled until a list column is chosen, or a crosstab has a row, a column
// and a cell; what Finish builds is the headless model's
// (dialogs/report/model/WizardReport.h). It runs through the program's
// modal runner as "report-wizard".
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
    ID_REPORT_WIZARD_ADD_CELLS = 11252,
    ID_REPORT_WIZARD_ADD_COLUMNS = 11253,
    ID_REPORT_WIZARD_ADD_ROWS = 11254,
    ID_REPORT_WIZARD_REMOVE = 11255,
    ID_REPORT_WIZARD_ROWS = 11256,
    ID_REPORT_WIZARD_COLUMNS = 11257,
    ID_REPORT_WIZARD_CELLS = 11421,
    ID_REPORT_WIZARD_FINISH = 12325,
};

struct ReportWizardAnswer {
    std::string title;
    WizardReportChoices choices;
};

// wxID_OK when Finish was pressed (answer filled), else wxID_CANCEL.
int RunReportWizardDialog(wxWindow* pParent, IWxModalRunner& runner, const std::vector<WizardCatalogItem>& items,
                          ReportWizardAnswer& answer);
