/*
 * Turns menu ids into the application's command numbers through one table, then uses those numbers
 * both to decide whether a command is enabled and to run it. Publishing as HTML stands outside the
 * table and is recognised by its menu id. Running repeats the enabled test first, so a caller need
 * not have asked. Programs, documents and help open through the shared starter that
 * SetAppProgramStarter installs.
 */
#include "AppCommands.h"

#include "ChildFrame.h"
#include "HtmlPublishDialogs.h"
#include "MainFrame.h"
#include "PrefAccessors.h"
#include "WxToolkit.h"
#include "ZelService.h"
#include "app/AppToolCommands.h"
#include "app/ExternalTools.h"
#include "app/NewReportChoice.h"
#include "app/ZelApp.h"

namespace {

// The menus' ids of the application's command numbers (the toolkit's menu
// ids end at 0x7fff).
struct CommandId {
    int nMenuId;
    UINT nCommand;
};
// The first matching row wins, so a menu id belongs here once. The 41084 of ID_REPORT_NEW is
// compared literally in IsAppCommandEnabled and RunAppCommand, so the three change together.
constexpr CommandId kCommands[] = {
    {ID_REPORT_NEW, 41084},
    {ID_TOOLS_COMPANION, APP_CMD_COMPANION},
    {ID_TOOLS_SNAP_TO_GRID, APP_CMD_SNAP_TO_GRID},
    {ID_TOOLS_EXTERNAL_FIRST, APP_CMD_EXTERNAL_TOOL_FIRST},
    {ID_TOOLS_EXTERNAL_SECOND, APP_CMD_EXTERNAL_TOOL_SECOND},
    {ID_TOOLS_PROGRAM, APP_CMD_TOOL_PROGRAM},
    {ID_TOOLS_FOLDER_PROGRAM, APP_CMD_FOLDER_TOOL},
    {ID_TOOLS_SECOND_FOLDER_PROGRAM, APP_CMD_SECOND_FOLDER_TOOL},
    {ID_HELP_SUPPORT, APP_CMD_SUPPORT_PROGRAM},
    {ID_HELP_README, APP_CMD_DOC_INSTALL},
    {ID_HELP_RELEASE_NOTES, APP_CMD_DOC_SECOND},
    {ID_HELP_INDEX, APP_CMD_HELP_INDEX},
    {ID_HELP_FINDER, APP_CMD_HELP_FINDER},
    {ID_HELP_USING, APP_CMD_HELP_USING},
    {ID_HELP_CONTEXT, APP_CMD_CONTEXT_HELP},
};

UINT CommandOf(int nMenuId) {
    for (const CommandId& command : kCommands)
        if (command.nMenuId == nMenuId) return command.nCommand;
    // 0 means "not in the table"; IsAppCommand and IsAppCommandEnabled rely on it, so no row may
    // carry 0 as its number.
    return 0;
}

IProgramStarter& Starter() { return ZelService<IProgramStarter>::Get(); }

}  // namespace

void SetAppProgramStarter(IProgramStarter* pStarter) { ZelService<IProgramStarter>::Install(pStarter); }

IProgramStarter& AppProgramStarter() { return Starter(); }

bool IsAppCommand(int nCommand) { return nCommand == ID_FILE_PUBLISH_HTML || CommandOf(nCommand) != 0; }

bool IsAppCommandEnabled(int nCommand, const AppCommandContext& context) {
    if (nCommand == ID_FILE_PUBLISH_HTML)
        // The publisher formats on a reference printer of the report's
        // paper: no printer needs to be installed.
        return context.pActive != nullptr;
    const UINT nNumber = CommandOf(nCommand);
    if (nNumber == 41084) return PrefGetRestrictedMode() == 0 && MayCreateNewReports(context.app.Session());
    if (nNumber == APP_CMD_COMPANION) return IsCompanionProgramAvailable();
    if (ExternalTools::IsToolCommand(nNumber)) return context.app.Tools().IsEnabled(nNumber);
    if (IsDocumentCommand(nNumber)) return !AppDocumentFile(nNumber).IsEmpty();
    // Numbers no test above claims, such as snap-to-grid, are enabled just by being in the table;
    // an unknown menu id gave 0 and is refused.
    return nNumber != 0;
}

void RunAppCommand(int nCommand, const AppCommandContext& context) {
    // Also guards the dereference of pActive below: publishing counts as enabled only with an
    // active report.
    if (!IsAppCommandEnabled(nCommand, context)) return;
    if (nCommand == ID_FILE_PUBLISH_HTML) {
        PublishReportWindowAsHtml(*context.pActive, context.runner);
        return;
    }
    const UINT nNumber = CommandOf(nCommand);
    // If the main window is null or not a CMainFrame, the cast yields null and nothing happens.
    if (nNumber == 41084) {
        // With Ctrl the File-New sheet chooses; without it the report is
        // made as the preferences say.
        if (auto* pFrame = dynamic_cast<CMainFrame*>(context.pMainWindow)) pFrame->NewReport(ZelWxIsCtrlDown());
    } else if (nNumber == APP_CMD_COMPANION) {
        RunCompanionProgram(Starter(), nullptr);
    } else if (ExternalTools::IsToolCommand(nNumber)) {
        context.app.Tools().Run(Starter(), nNumber);
    } else if (nNumber == APP_CMD_SNAP_TO_GRID) {
        ToggleSnapToGrid();
    } else if (IsDocumentCommand(nNumber)) {
        RunDocumentCommand(Starter(), nNumber);
    } else if (IsHelpCommand(nNumber)) {
        RunHelpCommand(Starter(), nNumber, ZelWxIsCtrlDown());
    }
}

// Takes a help context directly, without the command table or the enabled test.
void ShowHelpContext(DWORD dwContext) { ShowApplicationHelp(Starter(), dwContext, ZEL_HELP_CONTEXT); }
