// The program's file dialogs on the common file dialog: the open-report
// dialog (reports and templates; a name typed without its extension takes
// the type's; the file's header must read as a report's), the Save As
// dialog with its save types, and the catalog open dialog. Each remembers
// the folder it was left in for the next one.
#pragma once

#include <string>

class IWxModalRunner;
class wxWindow;

// The kinds of report file Save As offers, in the order of its types.
constexpr int SAVE_TYPE_REPORT = 0;
constexpr int SAVE_TYPE_TEMPLATE = 1;

struct SaveAsChoice {
    std::string path;
    int nType = SAVE_TYPE_REPORT;
};

// Names "open-report": false when cancelled or when the chosen file is
// not a report (the user was told why).
bool AskOpenReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rLastFolder, std::string& rPath);
// Names "save-as".
bool AskSaveAsPath(wxWindow* pParent, IWxModalRunner& runner, const std::string& currentPath, std::string& rLastFolder,
                   SaveAsChoice& rChoice);
// Names "open-catalog".
bool AskCatalogPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath);
