/*
 * Finds the programs behind five menu commands, says which commands are enabled and starts them.
 * Three programs are looked for once by CheckAvailability, which must run before their commands
 * can be enabled. The other two are looked for when IsEnabled is asked, and their results are kept
 * in the object. Run passes through IsEnabled first and then hands a command line to the starter.
 */
#include "ExternalTools.h"

#include <string>

#include "AppToolCommands.h"
#include "EnvHelpers.h"
#include "PrefAccessors.h"
#include "PathUtils.h"
#include "PrefFolders.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "services/monitor/UsageMonitor.h"

namespace {

constexpr int kFeatureTools = 88;

CString InstallationValue(UINT nKey) {
    return PrefCreate().ReadStringById(nKey, "", IDS_SECTION_INSTALLATION);
}

CString InFolder(const CString& folder, UINT nFile) {
    // No folder means no path; otherwise the bare file name could be taken for a file in the
    // current folder.
    if (folder.IsEmpty()) return CString();
    CString path;
    return CombinePath(folder, CString(ZelGetString(nFile)), path);
}

// A program's path as one argument of the command line, whatever blanks it
// holds.
std::string QuotedProgram(const CString& path) { return "\"" + std::string(path.GetString()) + "\""; }

}  // namespace

CString GetToolFolder() { return InstallationValue(IDS_KEY_TOOL_FOLDER); }

BOOL FindToolProgram(CString& rPath) {
    // The order is the preference: the second name is tried only when the first is found nowhere.
    for (UINT nName : {IDS_TOOL_PROGRAM_FILE, IDS_TOOL_PROGRAM_OTHER_FILE}) {
        CString name = ZelGetString(nName);
        // The name goes in as a bare file name and is the path found when the call succeeds, which
        // is why it is made anew on each turn.
        if (PrefFindFileAlongPaths(name)) {
            rPath = name;
            return TRUE;
        }
    }
    return FALSE;
}

CString GetToolPath41047() { return InFolder(GetToolFolder(), IDS_FOLDER_TOOL_FILE); }

CString GetToolPath41074() {
    CString folder = InstallationValue(IDS_KEY_SECOND_TOOL_FOLDER);
    // Only the folder falls back; the file name looked for in it is still the second tool's own.
    if (folder.IsEmpty()) folder = GetToolFolder();
    return InFolder(folder, IDS_SECOND_FOLDER_TOOL_FILE);
}

void ExternalTools::CheckAvailability() {
    const CString path41047 = GetToolPath41047();
    const CString path41074 = GetToolPath41074();
    m_bToolAvailable41047 = !path41047.IsEmpty() && FileExists(path41047);
    m_bToolAvailable41074 = !path41074.IsEmpty() && FileExists(path41074);
    CString path41035;
    m_bToolAvailable41035 = FindToolProgram(path41035) != FALSE;
}

bool ExternalTools::IsToolCommand(UINT nCommand) {
    return nCommand == APP_CMD_EXTERNAL_TOOL_FIRST || nCommand == APP_CMD_EXTERNAL_TOOL_SECOND ||
           nCommand == APP_CMD_TOOL_PROGRAM || nCommand == APP_CMD_FOLDER_TOOL || nCommand == APP_CMD_SECOND_FOLDER_TOOL;
}

bool ExternalTools::FindFirstTool() {
    // A path once found is not checked again; if the program has gone since, the start itself
    // fails.
    if (!m_strExternalToolPath1.IsEmpty()) return true;
    return FindProgramInSystemFolders(ZelGetString(IDS_EXTERNAL_TOOL_FIRST_NAME), m_strExternalToolPath1) != FALSE;
}

bool ExternalTools::FindSecondTool() { return FindViewerCommand(m_strExternalToolPath2) != FALSE; }

bool ExternalTools::IsEnabled(UINT nCommand) {
    switch (nCommand) {
    case APP_CMD_EXTERNAL_TOOL_FIRST: return FindFirstTool();
    case APP_CMD_EXTERNAL_TOOL_SECOND: return FindSecondTool();
    case APP_CMD_TOOL_PROGRAM: return m_bToolAvailable41035;
    case APP_CMD_FOLDER_TOOL: return m_bToolAvailable41047;
    case APP_CMD_SECOND_FOLDER_TOOL: return m_bToolAvailable41074;
    default: return false;
    }
}

bool ExternalTools::Run(IProgramStarter& starter, UINT nCommand) {
    // IsEnabled does more than refuse here: for the first two commands it also fills the path or
    // command string used below, so it must come before the switch.
    if (!IsToolCommand(nCommand) || !IsEnabled(nCommand)) return false;
    FeatureScope feature(kFeatureTools);
    switch (nCommand) {
    case APP_CMD_EXTERNAL_TOOL_FIRST:
    case APP_CMD_EXTERNAL_TOOL_SECOND: {
        // The viewer's command names its program and its argument; the
        // query tool is the program alone.
        const std::string command = nCommand == APP_CMD_EXTERNAL_TOOL_FIRST ? QuotedProgram(m_strExternalToolPath1)
                                                                            : std::string(m_strExternalToolPath2.GetString());
        int nError = 0;
        if (starter.StartCommandWithError(command, nError)) return true;
        // The box has the error number as its insert: an error of 2 is shown as "2".
        ZelMessageBoxById(IDS_TOOL_START_FAILED, MB_ICONINFORMATION, std::to_string(nError).c_str());
        return false;
    }
    case APP_CMD_TOOL_PROGRAM: {
        // The program may have gone since the start found it.
        CString path;
        if (!FindToolProgram(path)) {
            ZelMessageBoxById(IDS_TOOL_PROGRAM_MISSING, MB_ICONSTOP, ZelGetString(IDS_TOOL_PROGRAM_FILE));
            return false;
        }
        return starter.StartCommand(QuotedProgram(path));
    }
    // The path is built again from the settings as they are now, while the enabling still rests on
    // what CheckAvailability saw.
    case APP_CMD_FOLDER_TOOL: return starter.StartCommand(QuotedProgram(GetToolPath41047()));
    // Only APP_CMD_SECOND_FOLDER_TOOL gets here, since IsToolCommand turned away everything else.
    default: return starter.StartCommand(QuotedProgram(GetToolPath41074()));
    }
}
