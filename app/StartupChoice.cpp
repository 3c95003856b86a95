#include "StartupChoice.h"

#include "AppStartupFile.h"
#include "ZelApp.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"

bool ShowInvocationDialog(CZelApp& app, IStartupChoiceHost& host) {
    if (!ShouldShowStartupChoice(app)) return false;
    // The dialog is offered once per start.
    app.SetShowStartupDialog(false);
    StartupChoiceRequest request;
    request.bSupportEnabled = !PrefGetSupportFilePath().IsEmpty();
    request.bDontShow = PrefGetShowStartupDialog() == 0;
    const StartupChoiceAnswer answer = host.AskStartupChoice(request);
    PrefSetShowStartupDialog(answer.bDontShow ? 0 : 1, TRUE);
    if (!answer.ok) return true;
    switch (answer.choice) {
        case STARTUP_CHOICE_NEW_REPORT:
            host.NewReport(false);
            break;
        case STARTUP_CHOICE_NEW_FROM_TEMPLATE:
            host.NewReport(true);
            break;
        case STARTUP_CHOICE_OPEN_REPORT:
            host.OpenReportCommand();
            break;
        default:
            break;
    }
    return true;
}
