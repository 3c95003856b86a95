// The Generate Reports dialog on the toolkit ("generate-reports", over
// dialogs/catalog/model/ReportGeneration.h): the catalog's metadata tree with
// several entries selected (tables, databases and levels, or some columns
// of one table), Generate, which makes one report file per table from the
// template the user picks, the output folder with its Browse button (the
// folder picker, "generate-reports-folder"), and Cancel, which becomes Close
// after the first run. Closing stores the output folder for the next time.
// The report documents are the program's: they come in through
// IReportGenerationHost.
#pragma once

#include <string>

class CatFile;
class IWxModalRunner;
class wxWindow;

namespace catdlg {
class IReportGenerationHost;
}

// Runs the dialog until it is closed.
void RunGenerateReports(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, catdlg::IReportGenerationHost& host);

// The output folder the dialog starts in: the one stored at its last
// close when it still exists, else the default report folder.
std::string GenerateReportsStartFolder();

enum GenerateReportsControlId {
    kGenerateListId = 10894,
    kGenerateButtonId = 10895,
    kGenerateBrowseId = 10896,
    kGenerateFolderLineId = 10897,
};
