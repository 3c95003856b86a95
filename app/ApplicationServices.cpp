#include "ApplicationServices.h"

#include "AppToolCommands.h"
#include "ApplicationStyles.h"
#include "FormRecordNavigator.h"
#include "HelpPages.h"
#include "LocalDataFiles.h"
#include "OleFileThumbnails.h"
#include "ProductServices.h"
#include "ReportSourceOpener.h"
#include "ReportTextServices.h"
#include "SecurityNamespaces.h"
#include "ZelService.h"

void InstallApplicationServices() {
    // The services read the preferences; installing them twice changes
    // nothing, so a program that installed them already loses nothing.
    InstallProductServices();
    // Reports open as the sources of pick lists, data sets and snapshot
    // tables through the report files (in place of the prompt layer's
    // services, which cannot open a report).
    InstallReportSourceServices();
    // The tables dialog's folder source and the catalog tree's folder view
    // list the report files of the open catalog that keep their rows.
    InstallLocalDataFiles();
    // The program's styles, read from the styles profile: a report formatted
    // without windows finds its styles and conditional formats' styles as
    // the desktop does.
    InstallApplicationStyles();
    // Text frames show the open catalog's values, the sign-on and what the
    // report's document knows.
    InstallReportTextServices();
    // A data-bound form frame in screen layout keeps its current row in a
    // record navigator: without a window, one that has no buttons.
    InstallFormNavigatorFactory();
    // A catalog's namespace is checked against the machine's security file.
    InstallSecurityNamespaces();
    // Programs and documents start as the system starts them, unless a test
    // installed a starter that records them.
    static DesktopProgramStarter s_desktopStarter;
    if (ZelService<IProgramStarter>::Find() == nullptr) ZelService<IProgramStarter>::Install(&s_desktopStarter);
    // OLE items of files show the desktop's thumbnails (the windows add the
    // icons of the files' types).
    static DesktopThumbnailer s_thumbnailer;
    if (ZelService<OleFilePictureMaker>::Find() == nullptr) ZelService<OleFilePictureMaker>::Install(&s_thumbnailer);
    // The dialogs' Help buttons open the program's help pages.
    static ProgramHelpPages s_helpPages;
    if (ZelService<IDialogHelp>::Find() == nullptr) ZelService<IDialogHelp>::Install(&s_helpPages);
}

void EndApplicationServices() { EndProductServices(); }
