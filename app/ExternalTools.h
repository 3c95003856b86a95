// The external tools of the Tools menu, without windows: where each of the
// five programs is looked for, whether its command is offered, and its start
// (by argument vector, never through a shell).
//
//   40006  the query tool: a program of the name IDS_EXTERNAL_TOOL_FIRST_NAME
//          beside the program or in the system folders
//          (FindProgramInSystemFolders); the path found is kept
//   40005  the viewer: the command the viewer registry names
//          (FindViewerCommand); the command found is kept
//   41035  the administrator: IDS_TOOL_PROGRAM_FILE, else
//          IDS_TOOL_PROGRAM_OTHER_FILE, beside the program, in the program
//          folder of the settings or along PATH
//   41047  the designer: the tool folder (key IDS_KEY_TOOL_FOLDER of the
//          installation section) + IDS_FOLDER_TOOL_FILE
//   41074  the browser: (key IDS_KEY_SECOND_TOOL_FOLDER, else the tool
//          folder) + IDS_SECOND_FOLDER_TOOL_FILE
//
// The first two are offered while their program is known or can be found;
// the other three as the start-up found them (CheckAvailability). A start
// that fails tells the user only for 40005 and 40006 (IDS_TOOL_START_FAILED
// with the system's error number); 41035 says IDS_TOOL_PROGRAM_MISSING when
// its program went since the start. Each start is a "Tools" feature use.
#pragma once

#include "CString.h"
#include "wintypes.h"

class IProgramStarter;

constexpr UINT APP_CMD_EXTERNAL_TOOL_SECOND = 40005;
constexpr UINT APP_CMD_EXTERNAL_TOOL_FIRST = 40006;
constexpr UINT APP_CMD_TOOL_PROGRAM = 41035;
constexpr UINT APP_CMD_FOLDER_TOOL = 41047;
constexpr UINT APP_CMD_SECOND_FOLDER_TOOL = 41074;

// The folder of the tool programs (empty when none is set).
CString GetToolFolder();
// The program of 41035 found along its places; FALSE when neither name is
// found.
BOOL FindToolProgram(CString& rPath);
// The programs of 41047 and 41074 (empty when no folder is set).
CString GetToolPath41047();
CString GetToolPath41074();

class ExternalTools {
public:
    // The start-up's look: which of 41035, 41047 and 41074 are there.
    void CheckAvailability();

    static bool IsToolCommand(UINT nCommand);
    // The command's enable rule (the first two look for their program).
    bool IsEnabled(UINT nCommand);
    // Starts the command's program; false when it did not start.
    bool Run(IProgramStarter& starter, UINT nCommand);

    const CString& GetExternalToolPath1() const { return m_strExternalToolPath1; }
    const CString& GetExternalToolPath2() const { return m_strExternalToolPath2; }

private:
    bool FindFirstTool();
    bool FindSecondTool();

    CString m_strExternalToolPath1;  // program of 40006
    CString m_strExternalToolPath2;  // command of 40005
    bool m_bToolAvailable41035 = false;
    bool m_bToolAvailable41047 = false;
    bool m_bToolAvailable41074 = false;
};
