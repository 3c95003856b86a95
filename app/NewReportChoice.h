// What a new report is made from, decided before its document is built:
// through the File-New sheet (a template, or none, and one of two options),
// or without it from the preferences (the default template); and the open
// catalog it needs, whose user class must be allowed to create reports.
//
// Windowless: the sheet, the messages and the Catalog Open command go
// through INewReportUi (the program's windows, or a test's answers).
#pragma once

#include <string>

#include "ZelMessageBox.h"
#include "wintypes.h"

class CatalogSession;

// The sheet's second end button: it ends the sheet with this code and sets
// the sheet's wizard mark.
constexpr int FILE_NEW_WIZARD_END = 12321;

struct FileNewSheetRequest {
    std::string title;
    // Preselected: the default template (may be empty or missing).
    std::string templatePath;
    // 1: the sheet chooses a template to apply to the open report (no
    // options, no wizard).
    int nMode = 0;
};

struct FileNewSheetAnswer {
    int nResult = IDCANCEL;  // IDOK, FILE_NEW_WIZARD_END or IDCANCEL
    bool bWizardMark = false;
    std::string templatePath;  // empty: a blank report
    // 1 when the second of the sheet's two options is chosen: a layout made
    // without the catalog's data (no catalog is needed for it).
    int nOption = 0;
};

class INewReportUi {
public:
    virtual ~INewReportUi() = default;
    virtual FileNewSheetAnswer RunFileNewSheet(const FileNewSheetRequest& request) = 0;
    // A message by text id (the stop messages of this check).
    virtual void Message(UINT nTextId, UINT nStyle) = 0;
    // The Catalog Open command, carried out before this returns.
    virtual void RunCatalogOpen() = 0;
};

// What the choice reads; FromPreferences takes the preferences and the
// application's two flags of the request.
struct NewReportSettings {
    bool bRestrictedMode = false;   // no new reports at all
    bool bAskForTemplate = true;    // File New shows the sheet
    bool bShellNewRequest = false;  // the request came from the shell or automation
    bool bUsesTemplate = false;     // new reports start from the default template
    std::string defaultTemplate;
    std::string catalogFolder;      // the folder the catalog is looked for in

    static NewReportSettings FromPreferences(bool bAskForTemplate, bool bShellNewRequest);
};

struct NewReportPlan {
    std::string templatePath;  // empty: a blank report
    int nOption = 0;
    // The application's new-report mode: the new report's first activation
    // runs the report wizard (set by the sheet's second end button, or by
    // the preference when the sheet is not shown).
    bool bWizardMode = false;
};

// False when no report is to be made (restricted, the sheet cancelled, or
// no catalog that may have a new report; the user was told).
bool ChooseNewReport(const NewReportSettings& settings, CatalogSession& session, INewReportUi& ui,
                     NewReportPlan& rPlan);

// Makes sure a catalog is open whose active user class may create reports;
// the Catalog Open command is offered in the catalog folder when none is
// open. A class that may not is told (a catalog opened for this is closed
// again). The current folder comes back however it ends.
bool CheckCatalogForNewReport(CatalogSession& session, INewReportUi& ui, const std::string& catalogFolder);

// Whether the open catalog's active user class may create reports (true
// without a catalog: the class is checked once one opens).
bool MayCreateNewReports(CatalogSession& session);
