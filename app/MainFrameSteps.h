// What the main frame decides without its window: its title, where it
// first appears and how its placement is kept in the preferences, and the
// three deferred steps of the start that the application posts to it (the
// command-line file, the start-up action, the pending macro run).
#pragma once

#include <optional>
#include <string>

#include "Geometry.h"
#include "wintypes.h"

class CZelApp;

// "Title" without an active report, "Title - [Report]" with one.
std::string MainFrameTitle(const std::string& frameTitle, const std::string* pReportTitle);

// The stored placement (preference FramePlacement) on a screen of the size
// given: a rectangle (left, top, width, height) when any of its four values
// is not 0; none leaves the toolkit's default place and size.
std::optional<RECT> InitialFramePlacement(int nScreenWidth, int nScreenHeight, int nCaptionHeight);

// The size change of the frame: a minimise stores nothing; a maximise
// stores StartMaximized 1; a restore stores StartMaximized 0 and the
// window's rectangle (left, top, right, bottom) as its placement. Each is
// written at once.
enum class FrameSizeKind { Restored, Minimized, Maximized };
void StoreFramePlacement(FrameSizeKind kind, const RECT& windowRect);

// What the deferred steps ask of the main frame and the application.
class IDeferredStepHost {
public:
    virtual ~IDeferredStepHost() = default;
    // The SQL environment could be made (it reported its failure itself).
    virtual bool HasSqlEnvironment() = 0;
    virtual void OpenCommandLineFile() = 0;
    virtual bool IsCatalogOpen() = 0;
    // Queues the start-up action step after the events queued so far.
    virtual void PostStartupAction() = 0;
    virtual bool IsCtrlDown() = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual void OpenCatalogFile(const std::string& path) = 0;
    virtual void ReportPathError(const std::string& path) = 0;
    virtual void ShowInvocationDialog() = 0;
    virtual void RunMacro(const std::string& path, UINT nMissingMessage) = 0;
    // Whether the start macro the report names may run; without a user
    // nothing runs.
    virtual bool ConfirmReportMacro(const std::string& /*report*/, const std::string& /*path*/) { return false; }
};

// The end of an interactive start: the command-line file, then the start-up
// action when no catalog is open; the start-up file scheduled as a macro
// run unless the start is automated.
void RunCommandLineFileStep(CZelApp& app, IDeferredStepHost& host);
// The start-up action of the preferences (1: the last catalog, 2: the
// start-up catalog), then the start-up choice; nothing while Ctrl is held.
void RunStartupActionStep(IDeferredStepHost& host);
// The pending macro run; nothing while Ctrl is held (the request stays
// cleared: the idle pass cleared it when it posted the step). A report's
// start macro runs only when the host confirms it.
void RunPendingMacroStep(CZelApp& app, IDeferredStepHost& host);
