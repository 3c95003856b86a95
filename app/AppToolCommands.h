// The application's tools, launch-free documentation and help commands,
// without windows: which file or program each command opens and whether it
// is offered, the companion program, snapping to the grid, and the routing
// of help requests to the program's help pages. Programs and documents are started
// through IProgramStarter; the desktop's starts them as the system does
// (DesktopProgramStarter), tests record them.
#pragma once

#include <optional>
#include <string>

#include "CString.h"
#include "wintypes.h"

// Command numbers.
constexpr UINT APP_CMD_COMPANION = 40004;
constexpr UINT APP_CMD_SUPPORT_PROGRAM = 40030;
constexpr UINT APP_CMD_DOC_INSTALL = 40031;
constexpr UINT APP_CMD_DOC_SECOND = 40032;
constexpr UINT APP_CMD_DOC_FIRST = 40040;  // 40040..40049
constexpr UINT APP_CMD_DOC_LAST = 40049;
constexpr UINT APP_CMD_SNAP_TO_GRID = 39940;
constexpr UINT APP_CMD_HELP_INDEX = 57666;
constexpr UINT APP_CMD_HELP_FINDER = 57667;
constexpr UINT APP_CMD_HELP_USING = 57668;
constexpr UINT APP_CMD_CONTEXT_HELP = 57669;
constexpr UINT APP_CMD_HELP = 57670;
constexpr UINT APP_CMD_DEFAULT_HELP = 57671;

// Help commands of a help call.
constexpr UINT ZEL_HELP_CONTEXT = 1;
constexpr UINT ZEL_HELP_INDEX = 3;
constexpr UINT ZEL_HELP_HELPONHELP = 4;
constexpr UINT ZEL_HELP_CONTEXTPOPUP = 8;
constexpr UINT ZEL_HELP_FINDER = 0x0B;

// Process-wide because the menus, the toolbars and the help buttons of every
// window start programs, and tests must be able to record every start.
// InstallApplicationServices installs the desktop's form.
class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    // Starts the command line (program and arguments); false when it could
    // not be started.
    virtual bool StartCommand(const std::string& command) = 0;
    // StartCommand, with the system's error number in rError when the start
    // fails (0 from a starter that has none to tell).
    virtual bool StartCommandWithError(const std::string& command, int& rError) {
        rError = 0;
        return StartCommand(command);
    }
    // Opens the document (a file or an address) in the program the system
    // keeps for it.
    virtual bool OpenDocument(const std::string& document) = 0;
};

// The system's way: a command line split into its program (found by its
// full path or along the search path) and arguments; documents through
// xdg-open.
class DesktopProgramStarter : public IProgramStarter {
public:
    bool StartCommand(const std::string& command) override;
    bool StartCommandWithError(const std::string& command, int& rError) override;
    bool OpenDocument(const std::string& document) override;
};

// A help request as the help file takes it.
struct HelpCall {
    DWORD dwData = 0;
    UINT nCommand = ZEL_HELP_CONTEXT;
    bool operator==(const HelpCall&) const = default;
};
// What a help request becomes: some topics show no help (none); the
// window-level help ids open the help finder; five command ids stand for
// others; a command help id asked as a topic shows as a pop-up.
std::optional<HelpCall> RouteHelpCall(DWORD dwData, UINT nCommand);
// The help page of a call (HelpPages.h): the print preview's topic opens
// the print page, any other the index.
std::string HelpPageOfCall(const HelpCall& call);
// Routes the request and opens its help page (a message names a page that
// is missing). The current folder becomes the base folder when it is gone.
void ShowApplicationHelp(IProgramStarter& starter, DWORD dwData, UINT nCommand);
// The help commands of the Help menu (Ctrl held: context help opens the
// index).
void RunHelpCommand(IProgramStarter& starter, UINT nCommand, bool bCtrl);
bool IsHelpCommand(UINT nCommand);

// The documentation or support file of a command; empty when it is missing
// (the command is disabled).
CString AppDocumentFile(UINT nCommand);
bool IsDocumentCommand(UINT nCommand);
// Opens the command's file (the support program is started).
void RunDocumentCommand(IProgramStarter& starter, UINT nCommand);

// The companion program (the macro program beside the application): started
// with a blank and the argument after its path (the blank also without an
// argument); IDS_COMPANION_NOT_FOUND with its file name when it cannot be
// found. False when it was not started.
bool RunCompanionProgram(IProgramStarter& starter, const char* lpszArgument);
bool IsCompanionProgramAvailable();

// Snap to grid on or off, written at once.
void ToggleSnapToGrid();
bool IsSnapToGridOn();
