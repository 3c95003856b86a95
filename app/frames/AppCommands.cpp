#include "AppCommands.h"

#include "HtmlPublishDialogs.h"

bool IsAppCommand(int nCommand) { return nCommand == ID_FILE_PUBLISH_HTML; }

bool IsAppCommandEnabled(int nCommand, const AppCommandContext& context) {
    switch (nCommand) {
    case ID_FILE_PUBLISH_HTML:
        // The publisher formats on a reference printer of the report's
        // paper: no printer needs to be installed.
        return context.pActive != nullptr;
    default:
        return false;
    }
}

bool GetAppCommandCheck(int, bool&) { return false; }

void RunAppCommand(int nCommand, const AppCommandContext& context) {
    if (!IsAppCommandEnabled(nCommand, context)) return;
    switch (nCommand) {
    case ID_FILE_PUBLISH_HTML:
        PublishReportWindowAsHtml(*context.pActive, context.runner);
        break;
    default:
        break;
    }
}
