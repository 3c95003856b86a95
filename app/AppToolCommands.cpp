#include "AppToolCommands.h"

#include "HelpPages.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "ProgramLauncher.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "services/monitor/UsageMonitor.h"

namespace {

constexpr int kFeatureHelp = 18;
constexpr int kFeatureTools = 88;
constexpr int kEventHelp = 5;

void MarkHelpEvent() {
    EventMonitor event(kEventHelp, "");
    MonitorScope scope(&event);
}

bool IsCurrentFolderGone() {
    char buf[4096];
    return getcwd(buf, sizeof buf) == nullptr;
}

}  // namespace

bool DesktopProgramStarter::StartCommand(const std::string& command) {
    int nError = 0;
    return StartCommandWithError(command, nError);
}

bool DesktopProgramStarter::StartCommandWithError(const std::string& command, int& rError) {
    rError = 0;
    return ZelStartProgram(ZelSplitCommandLine(CString(command.c_str())), rError) > 0;
}

bool DesktopProgramStarter::OpenDocument(const std::string& document) {
    int nError = 0;
    return ZelStartProgram({"xdg-open", document}, nError) > 0;
}

std::optional<HelpCall> RouteHelpCall(DWORD dwData, UINT nCommand) {
    const bool bTopBit = (dwData & 0x80000000u) != 0;
    const bool bCommandId = ((dwData >> 16) & 0xFu) == 1;
    HelpCall call{dwData, nCommand};
    if (nCommand == ZEL_HELP_CONTEXT) {
        switch (dwData) {
        case 0x20394: case 0x20097: case 0x27808: case 0x27806:
            return std::nullopt;
        case 0x20002: case 0x20003: case 0x20005: case 0x20006: case 0x20007:
            call = HelpCall{0, ZEL_HELP_FINDER};
            break;
        case 0x5E801:
            call.nCommand = ZEL_HELP_CONTEXTPOPUP;
            break;
        default:
            break;
        }
    }
    switch (call.dwData) {
    case 0x10077: call.dwData = 0x1A025; break;
    case 0x10078: call.dwData = 0x1A026; break;
    case 0x10079: call.dwData = 0x1A027; break;
    case 0x10128: call.dwData = 0x1A04D; break;
    case 0x1013B: call.dwData = 0x1A05A; break;
    default: break;
    }
    if (call.nCommand == ZEL_HELP_CONTEXT && (bTopBit || bCommandId)) call.nCommand = ZEL_HELP_CONTEXTPOPUP;
    return call;
}

std::string HelpPageOfCall(const HelpCall& call) {
    // The print preview's topic is the print dialog's page; every other
    // topic opens the index, which leads to the pages.
    if (call.dwData == 0x1E109) return "print";
    return kHelpIndexPage;
}

void ShowApplicationHelp(IProgramStarter& starter, DWORD dwData, UINT nCommand) {
    // The folder the program started in may be gone (a removed medium).
    if (IsCurrentFolderGone()) {
        const CString base = PrefCreate().ReadStringById(IDS_KEY_WORKING_FOLDER, "", IDS_SECTION_INSTALLATION);
        if (base.IsEmpty() || chdir(base.GetString()) != 0) (void)!chdir(ZelGetProgramFolder().c_str());
    }
    const std::optional<HelpCall> call = RouteHelpCall(dwData, nCommand);
    if (!call) return;
    ShowHelpPage(starter, HelpPageOfCall(*call));
}

bool IsHelpCommand(UINT nCommand) { return nCommand >= APP_CMD_HELP_INDEX && nCommand <= APP_CMD_DEFAULT_HELP; }

void RunHelpCommand(IProgramStarter& starter, UINT nCommand, bool bCtrl) {
    FeatureScope feature(kFeatureHelp);
    MarkHelpEvent();
    switch (nCommand) {
    case APP_CMD_HELP_FINDER: ShowApplicationHelp(starter, 0, ZEL_HELP_FINDER); break;
    case APP_CMD_HELP_USING: ShowApplicationHelp(starter, 0, ZEL_HELP_HELPONHELP); break;
    // Context help (the help of the item the user points at next) has no
    // pointer of its own here: it opens the index, as Ctrl does.
    case APP_CMD_CONTEXT_HELP:
    default:
        (void)bCtrl;
        ShowApplicationHelp(starter, 0, ZEL_HELP_INDEX);
        break;
    }
}

bool IsDocumentCommand(UINT nCommand) {
    return nCommand == APP_CMD_SUPPORT_PROGRAM || nCommand == APP_CMD_DOC_INSTALL || nCommand == APP_CMD_DOC_SECOND ||
           (nCommand >= APP_CMD_DOC_FIRST && nCommand <= APP_CMD_DOC_LAST);
}

CString AppDocumentFile(UINT nCommand) {
    if (nCommand == APP_CMD_SUPPORT_PROGRAM) return PrefGetSupportFilePath();
    if (nCommand == APP_CMD_DOC_INSTALL) return PrefGetFixedInstallFile();
    if (nCommand == APP_CMD_DOC_SECOND) return PrefGetInstallFileById(IDS_INSTALL_FILE_SECOND);
    if (nCommand >= APP_CMD_DOC_FIRST && nCommand <= APP_CMD_DOC_LAST) {
        // Each names its file by the text 2110 below its number.
        const UINT nText = nCommand - 2110;
        return *ZelGetString(nText) == '\0' ? CString() : PrefGetInstallFileById(nText);
    }
    return CString();
}

void RunDocumentCommand(IProgramStarter& starter, UINT nCommand) {
    const CString file = AppDocumentFile(nCommand);
    if (file.IsEmpty()) return;
    FeatureScope feature(kFeatureHelp);
    MarkHelpEvent();
    // The support file is a page the system's browser shows, as every
    // documentation file is.
    starter.OpenDocument(file.GetString());
}

bool IsCompanionProgramAvailable() {
    CString path;
    return PrefFindProgramFile(path) != 0;
}

bool RunCompanionProgram(IProgramStarter& starter, const char* lpszArgument) {
    FeatureScope feature(kFeatureTools);
    CString path;
    if (!PrefFindProgramFile(path)) {
        ZelMessageBoxById(IDS_COMPANION_NOT_FOUND, MB_ICONSTOP, ZelGetString(IDS_MACRO_RUNNER_FILE));
        return false;
    }
    // The command line splits its program off as the longest part that
    // names a file, so a folder with blanks stays one program.
    std::string command = std::string(path.GetString()) + " ";
    if (lpszArgument != nullptr) command += lpszArgument;
    return starter.StartCommand(command);
}

void ToggleSnapToGrid() {
    FeatureScope feature(80);
    PrefSetSnapToGrid(PrefGetSnapToGrid() ? 0 : 1, TRUE);
}

bool IsSnapToGridOn() { return PrefGetSnapToGrid() != 0; }
