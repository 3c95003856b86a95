#include "FileDialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "FileLocationPreferences.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportFile.h"
#include "app/ReportFileDialogRules.h"
#include "WxFileDialog.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A shortcut is a symbolic link here: its target.
std::string ShortcutTarget(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string TypeExtension(const std::string& filter, int nIndex) {
    const std::vector<FileDialogType> types = ParseFileDialogFilter(filter);
    return nIndex >= 0 && nIndex < static_cast<int>(types.size()) ? types[static_cast<size_t>(nIndex)].Extension()
                                                                   : std::string();
}

}  // namespace

bool AskOpenReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rLastFolder, std::string& rPath) {
    ZelFileDialogRequest request;
    request.bOpen = true;
    // The typed name is checked here (its extension may be missing).
    request.bMustExist = false;
    request.title = ZelGetString(IDS_OPEN_REPORT_TITLE);
    request.filter = ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES);
    request.folder = rLastFolder;
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(pParent, request, runner, "open-report", answer)) return false;
    const std::string chosen = ResolveOpenedFile(answer.path, TypeExtension(request.filter, answer.nFilterIndex), IsFile,
                                                 ShortcutTarget);
    if (chosen.empty()) {
        ZelMessageBoxById(IDS_REPORT_FILE_NOT_FOUND, MB_ICONSTOP, answer.path.c_str());
        return false;
    }
    rLastFolder = FolderOf(chosen);
    // A shortcut opens its target; the target must read as a report.
    const std::string target = ShortcutTarget(chosen).empty() ? chosen : ShortcutTarget(chosen);
    ReportFileHeader header;
    ReportFileContents contents;
    const ReportFileStatus status = ReadReportFile(target.c_str(), header, contents);
    if (status != REPORT_FILE_OK) {
        ZelMessageBoxById(ReportFileStatusMessage(status), MB_ICONSTOP, target.c_str(), header.GetVersionText().GetString());
        return false;
    }
    rPath = target;
    return true;
}

bool AskSaveAsPath(wxWindow* pParent, IWxModalRunner& runner, const std::string& currentPath, std::string& rLastFolder,
                   SaveAsChoice& rChoice) {
    ZelFileDialogRequest request;
    request.bOpen = false;
    request.bOverwritePrompt = true;
    request.title = ZelGetString(IDS_SAVE_AS_TITLE);
    request.filter = ZelGetString(IDS_FILTER_SAVE_TYPES);
    request.folder = rLastFolder.empty() ? FolderOf(currentPath) : rLastFolder;
    request.fileName = NameForChangedType(currentPath, TypeExtension(request.filter, SAVE_TYPE_REPORT));
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(pParent, request, runner, "save-as", answer)) return false;
    rChoice.nType = answer.nFilterIndex;
    rChoice.path = NameWithTypeExtension(answer.path, TypeExtension(request.filter, answer.nFilterIndex));
    rLastFolder = FolderOf(rChoice.path);
    return true;
}

bool AskCatalogPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath) {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_CATALOG_OPEN_TITLE);
    request.filter = ZelGetString(IDS_FILTER_CATALOGS);
    request.folder = PrefGetCatalogDirectory().GetString();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(pParent, request, runner, "open-catalog", answer)) return false;
    rPath = answer.path;
    return true;
}
