// The report wizard's window on the toolkit: a paged sheet with Back, Next,
// Finish and Cancel. Its pages, in order:
//
//   list, no placeholders   Title, Kind, Data, Grouping, Filter
//   list over a template    Title, Kind, Placeholders, Filter
//     whose query has placeholders
//   crosstab (with or       Title, Kind, Crosstab, Filter
//     without placeholders)
//
// The Title page names the report; the Kind page chooses a list or (when
// the report's data frame is a list) a crosstab; the Data page moves
// catalog items from the catalog tree into the tree of the report's
// columns (Add, a double click or a drag) and out again (Remove or the
// Delete key); the Grouping page groups the chosen columns in the order
// they are checked and may sum the number columns; the Crosstab page puts
// catalog items on the rows, the columns and the cells (by button or by a
// drag onto the edge's tree, before the item dropped on), moves them by a
// drag within an edge's tree or onto another edge's, proposes the edges of
// columns chosen on the Data page and of a template's placeholders (each
// binding an item put on it, or the first of its edge that takes it), and
// holds the two summary options (over a crosstab the report has already,
// each box starts checked, undecided or clear as the crosstab's cells have
// its summaries: all, some or none; a click on an undecided box clears
// it); the Placeholders page binds
// catalog items to the template's placeholders (Bind, a double click or a
// drag onto a placeholder) or adds them as plain columns; the Filter page
// is the query dialog's filter page over the report's query. Finish stays
// disabled until a list has a column, every required placeholder is bound,
// or a crosstab has a row, a column and a cell. What Finish builds is the
// headless model's (dialogs/report/model/WizardReport.h). It runs through
// the program's modal runner as "report-wizard".
#pragma once

#include <string>
#include <vector>

#include "dialogs/report/model/WizardReport.h"

class AtCatList;
class AtPowerQuery;
class IWxModalRunner;
class wxWindow;

enum ReportWizardControlId {
    ID_REPORT_WIZARD_PAGES = 11110,
    ID_REPORT_WIZARD_TITLE = 11111,
    ID_REPORT_WIZARD_HEADING = 11112,
    ID_REPORT_WIZARD_GROUPS = 11072,
    ID_REPORT_WIZARD_SUM_NUMBERS = 11149,
    ID_REPORT_WIZARD_PLACEHOLDER_CATALOG = 11241,
    ID_REPORT_WIZARD_PLACEHOLDERS = 11242,
    ID_REPORT_WIZARD_BIND = 11243,
    ID_REPORT_WIZARD_PLACEHOLDER_ADD = 11244,
    ID_REPORT_WIZARD_PLACEHOLDER_REMOVE = 11245,
    ID_REPORT_WIZARD_LIST = 11249,
    ID_REPORT_WIZARD_CROSSTAB = 11251,
    ID_REPORT_WIZARD_ADD_CELLS = 11252,
    ID_REPORT_WIZARD_ADD_COLUMNS = 11253,
    ID_REPORT_WIZARD_ADD_ROWS = 11254,
    ID_REPORT_WIZARD_REMOVE = 11255,
    ID_REPORT_WIZARD_ROWS = 11256,
    ID_REPORT_WIZARD_COLUMNS = 11257,
    // The first summary option sums each column over the row edge, the
    // second totals each row over the column edge.
    ID_REPORT_WIZARD_COLUMN_SUMMARY = 11264,
    ID_REPORT_WIZARD_ROW_SUMMARY = 11265,
    ID_REPORT_WIZARD_ROW_SUMMARY_PICTURE = 11342,
    ID_REPORT_WIZARD_COLUMN_SUMMARY_PICTURE = 11343,
    ID_REPORT_WIZARD_CELLS = 11421,
    ID_REPORT_WIZARD_DATA_CATALOG = 11480,
    ID_REPORT_WIZARD_DATA_COLUMNS = 11481,
    ID_REPORT_WIZARD_DATA_ADD = 11482,
    ID_REPORT_WIZARD_DATA_REMOVE = 11483,
    ID_REPORT_WIZARD_CROSSTAB_CATALOG = 11484,
    ID_REPORT_WIZARD_BACK = 12323,
    ID_REPORT_WIZARD_NEXT = 12324,
    ID_REPORT_WIZARD_FINISH = 12325,
};

// The pages by kind, for the tests that find them.
enum class ReportWizardPage { Title, Kind, Data, Group, Crosstab, Placeholders, Filter };

struct ReportWizardSetup {
    AtCatList* pCatalogRoot = nullptr;  // the open catalog's folders
    // The new report's query: its placeholders are bound, the filter page
    // edits its filter (the wizard changes nothing in it; Finish's build does).
    AtPowerQuery* pQuery = nullptr;
    bool bListFrame = false;  // the report's data frame is a list: it may become a crosstab
    // The template laid the list out for a crosstab (its name is the
    // crosstab frame's, IDS_CROSSTAB_FRAME_NAME): the Kind page starts on
    // Crosstab.
    bool bCrosstabFirst = false;
};

struct ReportWizardAnswer {
    std::string title;
    WizardReportChoices choices;
};

// wxID_OK when Finish was pressed (answer filled), else wxID_CANCEL.
int RunReportWizardDialog(wxWindow* pParent, IWxModalRunner& runner, const ReportWizardSetup& setup,
                          ReportWizardAnswer& answer);

// The page the shown sheet has in front (for the tests).
ReportWizardPage ShownReportWizardPage(wxWindow& sheet);
