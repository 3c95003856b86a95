// Small routines between the program and its environment: the wait cursor
// and the status line, the help window, structured storage (release, commit,
// revert with a retry question), finding files of outside programs, starting a
// command without a shell, the security namespace check and the warning about
// a database driver named in the INI files.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>
#include <vector>

class CUIntArray;
class IStorage;
class IUnknown;

// ---- user interface --------------------------------------------------------

// The application's wait cursor: on (count +1), off (count -1), restored. The
// GUI installs the handler that shows it (the framework's DoWaitCursor with 1,
// -1 and 0); answers the handler before. Threading: each thread counts its
// own scopes; only the scopes of the thread that installed the handler (the
// user-interface thread) reach it, so a worker's query never moves the
// cursor. The handler is installed before any worker starts.
void BeginWaitCursor();
void EndWaitCursor();
void RestoreWaitCursor();
using ZelWaitCursorHandler = void (*)(int nCode);
ZelWaitCursorHandler ZelSetWaitCursorHandler(ZelWaitCursorHandler pfnHandler);
// The nesting count of this thread's wait cursor (never below 0).
int ZelGetWaitCursorCount();

// The wait cursor for the length of a scope; ended also when the scope is
// left by an exception.
class ZelWaitCursorScope {
public:
    ZelWaitCursorScope() { BeginWaitCursor(); }
    ~ZelWaitCursorScope() { EndWaitCursor(); }
    ZelWaitCursorScope(const ZelWaitCursorScope&) = delete;
    ZelWaitCursorScope& operator=(const ZelWaitCursorScope&) = delete;
};

// The text in the first pane of the status line, cleared after nSeconds when
// that is not 0.
void ShowStatusMessage(const char* lpszText, UINT nSeconds);

// The application's help-file path; the overview window is chosen by the
// suffix " >overview".
const CString& ZelGetHelpFilePath();
void ZelSetHelpFilePath(const char* lpszPath);
void UseOverviewHelpWindow();
void UseDefaultHelpWindow();

// A list box with several selected items.
class IZelMultiSelectListBox {
public:
    virtual ~IZelMultiSelectListBox() = default;
    // The number of selected items; negative on error.
    virtual int GetSelCount() const = 0;
    // Fills up to nMax indices; answers how many (negative on error).
    virtual int GetSelItems(int nMax, int* pIndices) const = 0;
};
// The selected indices in list order; empty on error or a short answer.
void GetSelectedItems(const IZelMultiSelectListBox& listBox, CUIntArray& rIndices);

// ---- structured storage ----------------------------------------------------

// Releases the storage when set and sets the pointer to null; the release
// result (0 for null).
ULONG ReleaseStorage(IStorage*& rpStorage);
// Commits the object's IStorage with the flags; 0 for null.
HRESULT CommitStorage(IUnknown*& rpObject, DWORD grfCommitFlags);
// Reverts the object's IStorage. While that fails for want of memory or open
// files, the user is asked (Retry, Cancel); answers the last result.
HRESULT RevertStorage(IUnknown*& rpObject);

// ---- outside programs and files --------------------------------------------

// Looks for "name.<string IDS_SHARED_LIBRARY_EXTENSION>" in: the folder of the INI value (section and
// key are string numbers; only when both are given and the value is set), the
// program's folder, and the Windows folder's msapps/<name>/, msapps/,
// system32/, system/ and the Windows folder itself. TRUE with rPath set to the
// first that exists.
BOOL FindSharedAppFile(const char* lpszName, CString& rPath, UINT nSectionId, UINT nKeyId);
// A program of that name (programs carry no extension here) in the places
// FindSharedAppFile looks in, without the INI folder. TRUE with rPath set to
// the first that exists.
BOOL FindProgramInSystemFolders(const char* lpszName, CString& rPath);
// A set path stays. Otherwise the registry value "Path" of the key named by
// string IDS_EXTERNAL_PROGRAM_KEY (HKEY_LOCAL_MACHINE) when that file exists, else
// FindSharedAppFile of string IDS_EXTERNAL_PROGRAM_NAME.
BOOL FindExternalProgram(CString& rPath);
// The system-information program: FindExternalProgram's places, then the
// program named by string IDS_EXTERNAL_PROGRAM_NAME along the search path,
// where this system keeps its programs.
BOOL FindSystemInfoProgram(CString& rPath);
// A set command stays. Otherwise the viewer named by string IDS_VIEWER_NAME among the
// values of the key named by string IDS_VIEWER_KEY (HKEY_LOCAL_MACHINE), else the file
// of that name in the system folder: string IDS_VIEWER_COMMAND, a blank and the quoted path.
BOOL FindViewerCommand(CString& rCommand);
// Starts the command as a new process without a shell (see ProgramLauncher.h)
// and does not wait for it. FALSE, after showing the system's text for the
// error, when it cannot be started. nShowState is accepted for the callers
// that pass one.
BOOL RunCommandLine(const char* lpszCommandLine, int nShowState);

// ---- security and databases -------------------------------------------------

// The security service's namespaces, as the namespace check asks them.
class IZelSecurityNamespaces {
public:
    virtual ~IZelSecurityNamespaces() = default;
    // The application's one-time initialisation of the service (0 success).
    virtual int InitSecurityService() = 0;
    // 0 or -2 for success.
    virtual int GetNamespaceCount(int& rCount) = 0;
    virtual int GetNamespaceList(int nCount, std::vector<std::string>& rNames) = 0;
};
// Installs the service (not owned; null: none, so every non-empty name is
// unknown); answers the one before.
IZelSecurityNamespaces* ZelSetSecurityNamespaces(IZelSecurityNamespaces* pService);

// TRUE for the empty name; FALSE for a name that starts or ends with white
// space or when the service cannot be asked; otherwise TRUE when the service
// knows the name (ignoring case).
BOOL IsKnownNamespace(const char* lpszName);

// For a database definition of DBMS code "OD": asks the user (message IDS_CONFIRM_DRIVER,
// Yes/No) when the driver its connection text names is marked as unsuitable
// in the system's odbcinst.ini; No gives FALSE. TRUE in every other case.
// The connection text is the definition's entry in the given INI file.
BOOL ConfirmDriverUse(const char* lpszDbmsCode, const char* lpszDefinitionName, const char* lpszIniFile);
// The same for a connection text as a definition holds it: its driver is
// the one it names, or that of the data source it names in the system's
// odbc.ini (user and system, as the driver manager reads them).
BOOL ConfirmOdbcDriverUse(const char* lpszDbmsCode, const char* lpszConnection);

// What the attach test of a database definition needs of a definition entry
// of the definition registry.
class IZelDefinitionEntry {
public:
    virtual ~IZelDefinitionEntry() = default;
    virtual CString GetLogicalName() const = 0;
    virtual CString GetPhysicalName() const = 0;
    virtual CString GetHostName() const = 0;
    virtual CString GetCode() const = 0;
    virtual CString GetSecurity() const = 0;
};

// The connect record built from an entry.
struct ZelConnectRecord {
    CString logical;
    CString physical;
    CString host;
    CString code;
    CString security;
};

// The SQL environment's attach test (it tells the user the outcome itself);
// the database layer installs it. Answers the one before.
using ZelAttachTest = BOOL (*)(const ZelConnectRecord& connect, const char* lpszUser, const char* lpszPassword);
ZelAttachTest ZelSetAttachTest(ZelAttachTest pfnTest);

// Runs the attach test for the entry with the user and password; FALSE when
// no database layer is installed.
BOOL TestDatabaseDefinition(const IZelDefinitionEntry& entry, const char* lpszUser, const char* lpszPassword);
