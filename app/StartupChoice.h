// The start-up choice after the start: offered only when the preferences
// and the start allow it (ShouldShowStartupChoice); its "do not show again"
// box is written back whether the dialog ended with OK or not; with OK a
// new report (without or with the choice of template) or File Open follows.
#pragma once

class CZelApp;

// Ways to begin.
constexpr int STARTUP_CHOICE_NEW_REPORT = 0;
constexpr int STARTUP_CHOICE_NEW_FROM_TEMPLATE = 1;
constexpr int STARTUP_CHOICE_OPEN_REPORT = 2;
constexpr int STARTUP_CHOICE_SUPPORT = 3;

struct StartupChoiceRequest {
    bool bSupportEnabled = false;  // a support program path is set
    bool bDontShow = false;        // the box's first state
};

struct StartupChoiceAnswer {
    bool ok = false;
    int choice = STARTUP_CHOICE_NEW_REPORT;
    bool bDontShow = false;
};

class IStartupChoiceHost {
public:
    virtual ~IStartupChoiceHost() = default;
    virtual StartupChoiceAnswer AskStartupChoice(const StartupChoiceRequest& request) = 0;
    virtual void NewReport(bool bAskForTemplate) = 0;
    virtual void OpenReportCommand() = 0;
};

// CZelApp::ShowInvocationDialog: false when the dialog was not offered.
bool ShowInvocationDialog(CZelApp& app, IStartupChoiceHost& host);
