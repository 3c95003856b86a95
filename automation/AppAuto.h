// The automation application object: the root object that clients reach
// through the program id, one per process (GetAppAuto), with its error
// members and the call levels of the members under way.
//
// What it needs of the program comes through IAutomationHost: the catalog
// session, the report documents, whether a long operation runs or a modal
// dialog is up, and the window members (a host without windows raises the
// not-built error for them).
#pragma once

#include "AutoObject.h"
#include "CString.h"
#include "app/AppAutomation.h"

#include <map>
#include <memory>
#include <vector>

class AtRepFr;
class CatalogSession;
class CObList;
class CZelDoc;
class IPrintJobUi;
class IAppWindows;
class IDrillFilterDialogs;

constexpr const char* AUTO_APPLICATION_PROGID = kApplicationProgId;

class IAutomationHost {
public:
    virtual ~IAutomationHost() = default;
    virtual CatalogSession& Session() = 0;
    // The program's full path.
    virtual CString GetFullName() = 0;
    // A long operation is running, or a modal dialog of the program is open.
    virtual BOOL IsLongOperationRunning() = 0;
    virtual BOOL IsModalDialogUp() = 0;
    // The error list of the SQL environment (null when none exists) and of
    // the active report's query (null without an active report).
    virtual CObList* GetEnvironmentErrors() = 0;
    virtual CObList* GetActiveReportQueryErrors() = 0;
    // The error list of the first open report whose query holds errors.
    virtual CObList* GetFirstReportErrors() = 0;
    virtual void SetNoQueryWarnings(BOOL bNoWarnings) = 0;
    // The busy state of the message filter.
    virtual void BeginBusyState() {}
    virtual void EndBusyState() {}
    // Asks the program to end.
    virtual void Quit() = 0;
    // Answers by prompt name that every report a client runs takes for its
    // prompts of those names (a batch run's); empty for none.
    virtual const std::map<CString, CString>& GetPromptAnswers() const;
    // The printer later printing uses (FileSetPrinter); FALSE (the printer
    // kept) when the system knows no printer of that name.
    virtual BOOL SetPrinter(const CString& name) = 0;
    // A print job of the report on the program's printer, without a dialog.
    virtual std::unique_ptr<IPrintJobUi> CreatePrintJobUi(const AtRepFr& report) = 0;
    // The query dialog over the document's query; raises the error of a
    // program with no dialog to show (no windows, or no user at the screen).
    virtual void EditQueryInDialog(CZelDoc& document) = 0;
    // The program's windows, which show the reports of clients; null for a
    // program without windows.
    virtual IAppWindows* Windows() { return nullptr; }
    // The main window (IAppWindows of app/AppWindows.h): -1 hidden or none,
    // 0 minimised, 1 maximised, 2 normal; -1 hides it.
    virtual int GetMainWindowState() = 0;
    virtual void SetMainWindowState(int nState) = 0;
    virtual void BringMainWindowToTop() = 0;
    virtual void ShowAboutBox() = 0;
    // The automation lock box over the main window (IAppWindows).
    virtual void ShowLockDialog() = 0;
    virtual void HideLockDialog() = 0;
    virtual bool IsLockDialogShown() = 0;
    // The dialogs that warn about a drill-through's dropped values, where
    // the program has windows; null otherwise (nobody to warn).
    virtual IDrillFilterDialogs* GetDrillFilterDialogs() { return nullptr; }
};

class CAppAuto : public CBaseAutoObject {
public:
    // The object of the process; its creation reference is the first
    // reference of whoever makes it.
    explicit CAppAuto(IAutomationHost& host);
    IAutomationHost& Host() { return m_host; }

    // ---- call levels ----
    // Refused (24608) while a long operation runs or a modal dialog is up,
    // after counting its levels.
    void EnterCall(BOOL bWait, BOOL bBusy);
    // TRUE while a level is left; the query-error check runs when the wait
    // level went down.
    BOOL LeaveCall(BOOL bAll);
    BOOL LeaveCallWithoutRefresh(BOOL bAll);
    long GetWaitNesting() const { return m_nWaitNesting; }
    long GetBusyNesting() const { return m_nBusyNesting; }

    short GetLastErrorNumber() const { return m_nLastError; }
    // What a waiting call does first: the SQL environment's errors go, the
    // next query error is the report's first again.
    void ResetQueryErrors();

    // FileSetPrinter: raises 24611 when no printer has the name.
    void SetPrinter(const CString& name);

    // ---- the running instance ----
    // Registers the object as the running instance (in the running-object
    // table under the program's path and this instance's name, and as the
    // active object of its program id, after telling an older instance to
    // revoke its registrations) and adjusts the external lock: bLock and
    // bNested add one, bLock alone takes one when none is held, no bLock
    // drops one. A held lock keeps the object alive.
    void RegisterRunning(BOOL bLock, BOOL bNested);
    // Drops one external lock (never below 0).
    void ReleaseExternalLock();
    // Removes every registration and every external lock.
    void RevokeRunning();
    long GetExternalLockCount() const { return m_nExternalLocks; }
    // Set when the main frame closes: its focus registers the object no
    // more.
    void SetClosing() { m_bClosing = TRUE; }
    BOOL IsClosing() const { return m_bClosing; }

    // The report documents clients opened, in the order they were opened;
    // a document's object leaves the list when it closes or dies.
    void AddReportDocument(CBaseAutoObject* pDocument);
    // The object of a document the user opened in a window (made on the
    // first request, kept in the list like a client's); null for none.
    CBaseAutoObject* ReportObjectOf(CZelDoc* pDocument);
    // A report window closed its document: the document's objects let it
    // go, and their later calls raise the error of a closed report.
    void ForgetClosedDocument(CZelDoc& document);
    // A client hands the program to the user: the lock box goes and the
    // program may talk to the user again.
    void HandToUser();
    // The user switch (Part of Visible and WindowState): the lock box goes,
    // the interactive flag follows, every report of the clients is shown
    // or hidden with the main window, and one external lock is taken
    // (user) or dropped.
    void SetUserControl(BOOL bUser);
    void RemoveReportDocument(CBaseAutoObject* pDocument);
    const std::vector<CBaseAutoObject*>& GetReportDocuments() const { return m_documents; }

    static const DispatchMap& ClassDispatchMap();

protected:
    ~CAppAuto() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    static void RecordError(UINT nNumber);
    BOOL Leave(BOOL bAll, BOOL bCheckErrors);
    void CheckQueryErrors();
    // The query errors of the active report: the host's, else those of the
    // report opened last; of the first open report whose query holds
    // errors (and that report's object).
    CObList* ActiveReportErrors();
    CObList* FirstReportErrors(CBaseAutoObject** ppDocument);

    // members
    void GetApplicationSelf(DispatchCall& call);
    void GetFullName(DispatchCall& call);
    void GetName(DispatchCall& call);
    void GetCatalogName(DispatchCall& call);
    void GetDatabaseConnected(DispatchCall& call);
    void GetCatalogOpened(DispatchCall& call);
    void GetWindowState(DispatchCall& call);
    void PutWindowState(DispatchCall& call);
    // The main window, the version, the printer and the report members
    // (AppAutoReportMembers.cpp).
    // The lock box while a client keeps the program from its user: shown
    // only over a visible main window of a program that is not interactive.
    void ShowLockDialog();
    void HideLockDialog();
    void Visible(DispatchCall& call);
    void Activate(DispatchCall& call);
    void ShowAboutBox(DispatchCall& call);
    void CreateStoredProcedure(DispatchCall& call);
    void GetAppVersionInfo(DispatchCall& call);
    void FileSetPrinter(DispatchCall& call);
    CBaseAutoObject* AdoptReport(std::unique_ptr<CZelDoc> pDocument);
    void OpenReportNoExecute(DispatchCall& call);
    void OpenDrillDownReport(DispatchCall& call);
    void ZqCreateEmptyReport(DispatchCall& call);
    void ZqCreateZelvorantExpression(DispatchCall& call);
    void GetCatalogForReport(DispatchCall& call);
    void GenerateReport(DispatchCall& call);
    void OpenReportWithBatchedResult(DispatchCall& call);
    // The catalog, database and user-class members (AppAutoCatalogMembers.cpp).
    void ConnectDatabase(DispatchCall& call);
    void DisconnectDatabase(DispatchCall& call);
    void UpdateCatalog(DispatchCall& call);
    void ChangeUserClass(DispatchCall& call);
    void ChangeAuthenticatedUserClass(DispatchCall& call);
    void CreateCatalog(DispatchCall& call);
    void CreateEmptyCatalog(DispatchCall& call);
    void AddTable(DispatchCall& call);
    void SetDBConnection(DispatchCall& call);
    void SetSRID(DispatchCall& call);
    void UseQueryWarnings(DispatchCall& call);
    void Interactive(DispatchCall& call);
    void Quit(DispatchCall& call);
    void GetActiveCatalog(DispatchCall& call);
    void GetDatabaseDefinitions(DispatchCall& call);
    void RebuildBatchDescription(DispatchCall& call);
    void BuildBatchDescription(DispatchCall& call);
    void BuildActiveReportBatchDes(DispatchCall& call);
    void DestroyBatchDescription(DispatchCall& call);
    void OpenCatalog(DispatchCall& call);
    void OpenReport(DispatchCall& call);
    void CloseCatalog(DispatchCall& call);
    void GetNextQueryError(DispatchCall& call);
    void GetActiveDocument(DispatchCall& call);
    void GetErrorDocument(DispatchCall& call);
    void GetErrorNumber(DispatchCall& call);
    void GetErrorString(DispatchCall& call);
    void GetPID(DispatchCall& call);
    void Revoke(DispatchCall& call);
    void SetExternalLock(BOOL bLocked);

    IAutomationHost& m_host;
    short m_nLastError = 0;
    unsigned short m_nNextQueryError = 0;
    BOOL m_bReportErrorsFirst = TRUE;
    long m_nWaitNesting = 0;
    long m_nBusyNesting = 0;
    std::vector<CBaseAutoObject*> m_documents;   // not owned
    // The reports opened over a batched result: one reference each, which
    // the object drops when it goes.
    std::vector<CBaseAutoObject*> m_keptDocuments;
    // The objects of the user's own reports (ActiveDocument): one reference
    // each, dropped when the report's window closes.
    std::vector<CBaseAutoObject*> m_userDocuments;
    DWORD m_dwActiveKey = 0;
    DWORD m_dwProgramKey = 0;
    DWORD m_dwInstanceKey = 0;
    long m_nExternalLocks = 0;
    BOOL m_bExternallyLocked = FALSE;
    BOOL m_bClosing = FALSE;
    // The user holds the program (SetUserControl): one of the locks.
    BOOL m_bUserLock = FALSE;
    void* m_pfnPreviousRecorder = nullptr;
};

// The object of the process, or null.
CAppAuto* GetAppAuto();

// The open catalog brought up to date from its master catalog even when its
// stamps say it is current; raises the update's error (24585 to 24590).
void UpdateOpenCatalogFromMaster(CatalogSession& session);

// The catalog a report file names, as stored, beside the report or in the
// catalog folder; empty when it names none or none is found.
CString FindReportCatalogFile(const CString& reportPath);

// The scopes of a member: enter on construction, leave on destruction.
class AutomationMemberScope {
public:
    AutomationMemberScope();
    ~AutomationMemberScope();
    AutomationMemberScope(const AutomationMemberScope&) = delete;
    AutomationMemberScope& operator=(const AutomationMemberScope&) = delete;
};

// The same without the query-error check on leaving (batch descriptions).
class AutomationWaitScope {
public:
    AutomationWaitScope();
    ~AutomationWaitScope();
    AutomationWaitScope(const AutomationWaitScope&) = delete;
    AutomationWaitScope& operator=(const AutomationWaitScope&) = delete;
};

// The host of a program without windows (tests, batch runs): the error
// lists are given by the caller; the window members are not built.
class HeadlessAutomationHost : public IAutomationHost {
public:
    // Without windows (null) the program has no main window: it reads as
    // hidden and nothing shows it.
    explicit HeadlessAutomationHost(CatalogSession& session, IAppWindows* pWindows = nullptr)
        : m_session(session), m_pWindows(pWindows) {}
    CatalogSession& Session() override { return m_session; }
    CString GetFullName() override;
    BOOL IsLongOperationRunning() override;
    // Set by a test, or a modal dialog of the windows.
    BOOL IsModalDialogUp() override;
    CObList* GetEnvironmentErrors() override { return pEnvironmentErrors; }
    CObList* GetActiveReportQueryErrors() override { return pActiveReportErrors; }
    CObList* GetFirstReportErrors() override { return pActiveReportErrors; }
    void SetNoQueryWarnings(BOOL b) override { noQueryWarnings = b; }
    // Marks the request; with windows the main window is asked to close.
    void Quit() override;
    const std::map<CString, CString>& GetPromptAnswers() const override { return promptAnswers; }
    // Through the system's print spooler (SpoolerPrinting.h).
    BOOL SetPrinter(const CString& name) override;
    std::unique_ptr<IPrintJobUi> CreatePrintJobUi(const AtRepFr& report) override;
    CString printer;
    BOOL modalDialogUp = FALSE;
    std::map<CString, CString> promptAnswers;
    BOOL noQueryWarnings = FALSE;
    BOOL quitAsked = FALSE;
    CObList* pEnvironmentErrors = nullptr;
    CObList* pActiveReportErrors = nullptr;

    int GetMainWindowState() override;
    void SetMainWindowState(int nState) override;
    void BringMainWindowToTop() override;
    void ShowAboutBox() override;
    void ShowLockDialog() override;
    void HideLockDialog() override;
    bool IsLockDialogShown() override;
    IDrillFilterDialogs* GetDrillFilterDialogs() override;
    // The query dialog of the windows, while the program is interactive.
    void EditQueryInDialog(CZelDoc& document) override;
    IAppWindows* Windows() override { return m_pWindows; }
    // Dialogs in place of the windows' (tests answer them).
    IDrillFilterDialogs* pDrillFilterDialogs = nullptr;

private:
    CatalogSession& m_session;
    IAppWindows* m_pWindows;
};

// The class factory: registers the creator of the application object under
// its program id. The object made for a client runs over host.
void RegisterAppAutoClassFactory(IAutomationHost* pHost);
void RevokeAppAutoClassFactory();
