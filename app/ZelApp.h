// The application object: the root of the program's shared state. It holds
// the catalog session (the one catalog object), the parsed command line, the
// printer defaults, the flags other subsystems read and write, and it brings
// the program up (InitInstance) and down (ExitInstance) in a fixed order.
//
// What it asks of the windows, of the other running instance and of the
// printer goes through the interfaces in AppParts, so that start-up and
// shut-down run headless; AppParts::pTrace, when given, records each step.
//
// The object installs itself as the application context (base/ZelAppContext.h)
// for its lifetime; GetZelApplication answers it. Only one lives at a time.
//
// User-interface thread only, except the background-query flag.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AppCommandLine.h"
#include "AppIdle.h"
#include "AppPrinter.h"
#include "AppWindows.h"
#include "ExternalTools.h"
#include "ZelAppContext.h"
#include "wintypes.h"

class CatalogSession;
class CatFile;
class IAppAutomation;
class ICatalogDocuments;
class ICatalogSessionUi;
class IInstanceChannel;

// Start modes the shell passes.
constexpr int APP_START_NORMAL = 0;
constexpr int APP_START_READ_ONLY = 3;

struct AppParts {
    IAppWindows& windows;
    IInstanceChannel& instances;
    IPrinterDevice& printer;
    ICatalogSessionUi& sessionUi;
    ICatalogDocuments& documents;
    AppTrace* pTrace = nullptr;
    IAppAutomation* pAutomation = nullptr;
};

class CZelApp : public ZelAppContext {
public:
    CZelApp(int startMode, const AppParts& parts);
    ~CZelApp() override;

    // Start-up over the arguments after the program's name. TRUE when the
    // program goes on to its message loop; FALSE when the start ended (after
    // a registration or instance-setting switch, a second instance, or a
    // failure).
    BOOL InitInstance(const std::vector<std::string>& args);
    // Shut-down; answers the exit code.
    int ExitInstance();

    CatalogSession& Session() { return *m_pSession; }
    CatFile& GetCatalog();
    const CZelCommandLineInfo& GetCommandLine() const { return m_cmdInfo; }
    const AppPrinterDefaults& GetPrinterDefaults() const { return m_printer; }
    // Print Setup's paper (ChoosePrinterPaper); false when the printer does
    // not offer it.
    bool ChooseDefaultPaper(int nPaper) { return ChoosePrinterPaper(m_printer, m_parts.printer, nPaper); }
    // The printer's paper of that size (FindPaperCode); 0 when none.
    int FindPaper(int nWidth, int nLength) { return FindPaperCode(m_parts.printer, nWidth, nLength); }
    IAppWindows& Windows() { return m_parts.windows; }
    // The program's automation; null for tests and tools without it.
    IAppAutomation* Automation() { return m_parts.pAutomation; }
    bool AllowsMultipleInstances();

    int GetStartMode() const { return m_nStartMode; }
    bool IsReadOnlyMode() const { return m_nStartMode == APP_START_READ_ONLY; }
    bool IsStartupComplete() const { return m_bStartupComplete; }
    bool ArePreferencesLoaded() const { return m_bPreferencesLoaded; }

    BOOL IsInteractive() const override;
    void SetInteractive(BOOL bInteractive) override;
    bool IsDatabaseConnected() const;
    void SetDatabaseConnected(bool bConnected);
    // Set and cleared by the value-fetch worker (any thread).
    bool IsBackgroundQuery() const { return m_bBackgroundQuery.load(); }
    void SetBackgroundQuery(bool b) { m_bBackgroundQuery.store(b); }

    // OLE operations in progress: new report objects are refused meanwhile.
    bool IsInPlaceActive() const { return m_nInPlaceActive != 0; }
    void SetInPlaceActive(bool bUp);

    // The kind (0 to 7) of the open print preview; -1 when none is open.
    // Another kind clears the set.
    void SetPreviewKind(int nKind);
    int GetPreviewKind() const;
    void ClearPreviewKind() { m_previewKinds = 0; }

    // Preferences cached at start-up.
    bool UsesDefaultTemplate() const { return m_bUseDefaultTemplate; }
    // The new-report mode a File New chose (the first activation of its
    // report reads it).
    void SetUsesDefaultTemplate(bool b) { m_bUseDefaultTemplate = b; }
    int GetDrillThroughMode() const { return m_nDrillThroughMode; }
    // The Options dialog's drill-through page changes it.
    void SetDrillThroughMode(int nMode) { m_nDrillThroughMode = nMode; }
    // The folder the drill-through browse dialog opens in: that of the
    // target chosen last (empty until one is).
    const std::string& GetReportFolder() const { return m_reportFolder; }
    void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }
    bool ShowsStartupDialog() const { return m_bShowStartupDialog; }
    void SetShowStartupDialog(bool b) { m_bShowStartupDialog = b; }

    // The macro run the next idle pass hands to the main frame.
    bool HasPendingAction() const { return m_bPendingAction; }
    const std::string& GetPendingFile() const { return m_strPendingFile; }
    UINT GetPendingMissingMessage() const { return m_nPendingAction; }
    void SetPendingMacro(const std::string& file, UINT nMissingMessage);
    // A report's start macro: the run asks the user first, naming the
    // report (a report file may come from anyone).
    void SetPendingStartMacro(const std::string& file, UINT nMissingMessage, const std::string& report);
    // The report whose start macro is pending; empty for a macro the user
    // chose (the start-up file, the Macros dialog).
    const std::string& GetPendingMacroReport() const { return m_strPendingReport; }
    void ClearPendingAction() { m_bPendingAction = false; }

    void SetExitCode(int nCode) { m_nExitCode = nCode; }

    // The recent-file list of the File menu, most recent first (at most
    // kRecentFileCount); read at start-up, written back at shut-down.
    static constexpr std::size_t kRecentFileCount = 4;
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    // The programs of the Tools menu, which the start looked for.
    ExternalTools& Tools() { return m_tools; }
    // The file goes on top (once), as an absolute path.
    void AddRecentFile(const std::string& path);
    // A file that could not be opened from the list leaves it.
    void RemoveRecentFile(const std::string& path);
    // Writes the list to the preferences at once (the entries up to the
    // first empty one).
    void SaveRecentFiles();
    AppIdleState& IdleState() { return m_idle; }

private:
    void Trace(const std::string& step);
    BOOL RunStartupSteps(const std::vector<std::string>& args);
    void DeleteWorkFiles();

    AppParts m_parts;
    ZelAppContext* m_pPreviousContext = nullptr;
    std::unique_ptr<CatalogSession> m_pSession;
    const std::chrono::steady_clock::time_point m_constructed = std::chrono::steady_clock::now();
    int m_nStartMode = APP_START_NORMAL;
    CZelCommandLineInfo m_cmdInfo;
    AppPrinterDefaults m_printer;
    int m_nExitCode = 0;

    bool m_bWindowClassRegistered = false;
    bool m_bServicesInstalled = false;
    bool m_bPreferencesLoaded = false;
    bool m_bStartupComplete = false;
    bool m_bAuditSessionOpen = false;
    bool m_bUseDefaultTemplate = false;
    int m_nDrillThroughMode = 0;
    std::string m_reportFolder;
    bool m_bShowStartupDialog = false;
    bool m_bClgStart = false;
    bool m_bPendingAction = false;
    std::string m_strPendingFile;
    std::string m_strPendingReport;
    UINT m_nPendingAction = 0;
    std::atomic<bool> m_bBackgroundQuery{false};
    unsigned m_nInPlaceActive = 0;
    BYTE m_previewKinds = 0;
    AppIdleState m_idle;
    std::vector<std::string> m_recentFiles;
    ExternalTools m_tools;
};

// The running application object; null when none is installed.
CZelApp* GetZelApplication();

// For code that has no CZelApp at hand: each forwards to the running
// application; without one there is no catalog, no connection and no
// background query.
CatFile* AppGetActiveCatalog();
BOOL AppIsDatabaseConnected();
void AppSetDatabaseConnected(BOOL bConnected);
BOOL AppIsBackgroundQuery();
void AppSetBackgroundQuery(BOOL bOn);
BOOL AppIsReadOnlyMode();
