#include "ApplicationServices.h"

#include "AppToolCommands.h"
#include "HelpPages.h"
#include "ProductServices.h"
#include "ReportSourceOpener.h"
#include "ZelService.h"

void InstallApplicationServices() {
    // The services read the preferences; installing them twice changes
    // nothing, so a program that installed them already loses nothing.
    InstallProductServices();
    // Reports open as the sources of pick lists, data sets and snapshot
    // tables through the report files (in place of the prompt layer's
    // services, which cannot open a report).
    InstallReportSourceServices();
    // Programs and documents start as the system starts them, unless a test
    // installed a starter that records them.
    static DesktopProgramStarter s_desktopStarter;
    if (ZelService<IProgramStarter>::Find() == nullptr) ZelService<IProgramStarter>::Install(&s_desktopStarter);
    // The dialogs' Help buttons open the program's help pages.
    static ProgramHelpPages s_helpPages;
    if (ZelService<IDialogHelp>::Find() == nullptr) ZelService<IDialogHelp>::Install(&s_helpPages);
}

void EndApplicationServices() { EndProductServices(); }
