#include "EnvHelpers.h"

#include "platform/brannoc/BrnOdbcConfig.h"

#include "CollArrays.h"
#include "PathUtils.h"
#include "ProgramLauncher.h"
#include "StorageInterfaces.h"
#include "StringUtils.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelRegistry.h"
#include "ZelService.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* kOverviewSuffix = " >overview";

ZelWaitCursorHandler g_pfnWaitCursor = nullptr;
// The thread that installed the handler: only its scopes show the cursor.
std::thread::id g_waitCursorThread;
// Each thread counts its own scopes (the value-fetch worker runs queries
// that open them too).
thread_local int g_nWaitCursorCount = 0;
ZelAttachTest g_pfnAttachTest = nullptr;

void DoWaitCursor(int nCode) {
    if (nCode > 0) ++g_nWaitCursorCount;
    else if (nCode < 0 && g_nWaitCursorCount > 0) --g_nWaitCursorCount;
    if (g_pfnWaitCursor != nullptr && std::this_thread::get_id() == g_waitCursorThread) g_pfnWaitCursor(nCode);
}

CString& HelpFilePath() {
    static CString path;
    return path;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// folder + separator (of the folder's own form) + tail.
CString Join(const CString& folder, const char* lpszTail) {
    CString result = folder;
    if (!folder.IsEmpty() && !IsSeparator(folder.View().back()))
        result += (folder.Find('\\') >= 0 || folder.Find('/') < 0) ? '\\' : '/';
    result += lpszTail;
    return result;
}

}  // namespace

// ---- user interface --------------------------------------------------------

void BeginWaitCursor() { DoWaitCursor(1); }
void EndWaitCursor() { DoWaitCursor(-1); }
void RestoreWaitCursor() { DoWaitCursor(0); }

ZelWaitCursorHandler ZelSetWaitCursorHandler(ZelWaitCursorHandler pfnHandler) {
    ZelWaitCursorHandler previous = g_pfnWaitCursor;
    g_pfnWaitCursor = pfnHandler;
    g_waitCursorThread = std::this_thread::get_id();
    return previous;
}

int ZelGetWaitCursorCount() { return g_nWaitCursorCount; }

void ShowStatusMessage(const char* lpszText, UINT nSeconds) {
    ZelGetStatusBar()->ShowMessage(lpszText != nullptr ? lpszText : "", nSeconds);
}

const CString& ZelGetHelpFilePath() { return HelpFilePath(); }

void ZelSetHelpFilePath(const char* lpszPath) { HelpFilePath() = CString(lpszPath); }

void UseOverviewHelpWindow() {
    const CString& path = HelpFilePath();
    if (path.View().ends_with(kOverviewSuffix)) return;
    HelpFilePath() = path + kOverviewSuffix;
}

void UseDefaultHelpWindow() {
    const CString& path = HelpFilePath();
    if (!path.View().ends_with(kOverviewSuffix)) return;
    HelpFilePath() = path.Left(path.GetLength() - static_cast<int>(std::strlen(kOverviewSuffix)));
}

void GetSelectedItems(const IZelMultiSelectListBox& listBox, CUIntArray& rIndices) {
    rIndices.RemoveAll();
    const int count = listBox.GetSelCount();
    if (count <= 0) return;
    std::vector<int> indices(static_cast<size_t>(count));
    const int got = listBox.GetSelItems(count, indices.data());
    if (got < count) return;
    for (int index : indices) rIndices.Add(static_cast<UINT>(index));
}

// ---- structured storage ----------------------------------------------------

ULONG ReleaseStorage(IStorage*& rpStorage) {
    if (rpStorage == nullptr) return 0;
    const ULONG result = rpStorage->Release();
    rpStorage = nullptr;
    return result;
}

namespace {

// The object's IStorage (one reference, released by the caller); null when
// it has none.
IStorage* StorageOf(IUnknown* pObject) {
    void* pv = nullptr;
    if (pObject->QueryInterface(IID_IStorage, &pv) != S_OK || pv == nullptr) return nullptr;
    return static_cast<IStorage*>(pv);
}

}  // namespace

HRESULT CommitStorage(IUnknown*& rpObject, DWORD grfCommitFlags) {
    if (rpObject == nullptr) return S_OK;
    IStorage* pStorage = StorageOf(rpObject);
    if (pStorage == nullptr) return E_NOINTERFACE;
    const HRESULT hr = pStorage->Commit(grfCommitFlags);
    pStorage->Release();
    return hr;
}

HRESULT RevertStorage(IUnknown*& rpObject) {
    if (rpObject == nullptr) return S_OK;
    IStorage* pStorage = StorageOf(rpObject);
    if (pStorage == nullptr) return E_NOINTERFACE;
    HRESULT hr = pStorage->Revert();
    while (hr == STG_E_INSUFFICIENTMEMORY || hr == STG_E_TOOMANYOPENFILES) {
        if (ZelMessageBoxById(IDS_REVERT_RETRY, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY) break;
        hr = pStorage->Revert();
    }
    pStorage->Release();
    return hr;
}

// ---- outside programs and files --------------------------------------------

namespace {

// The first of the places FindSharedAppFile names that holds the file.
BOOL FindInSharedAppFolders(const char* lpszName, const CString& fileName, CString& rPath, UINT nSectionId,
                            UINT nKeyId) {
    std::vector<CString> candidates;
    if (nSectionId != 0 && nKeyId != 0) {
        CString folder;
        PrefReadProfileString(folder, ZelGetString(nSectionId), ZelGetString(nKeyId), "",
                              PrefGetIniFileForSection(nSectionId));
        if (!folder.IsEmpty()) candidates.push_back(Join(folder, fileName));
    }
    candidates.push_back(Join(CString(ZelGetProgramFolder()), fileName));
    const CString windows = ZelGetWindowsFolder();
    candidates.push_back(Join(Join(Join(windows, "msapps"), lpszName), fileName));
    candidates.push_back(Join(Join(windows, "msapps"), fileName));
    candidates.push_back(Join(Join(windows, "system32"), fileName));
    candidates.push_back(Join(Join(windows, "system"), fileName));
    candidates.push_back(Join(windows, fileName));
    for (const CString& candidate : candidates) {
        if (FileExists(candidate)) {
            rPath = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BOOL FindSharedAppFile(const char* lpszName, CString& rPath, UINT nSectionId, UINT nKeyId) {
    if (lpszName == nullptr || lpszName[0] == '\0') return FALSE;
    const CString fileName = CString(lpszName) + "." + ZelGetString(IDS_SHARED_LIBRARY_EXTENSION);
    return FindInSharedAppFolders(lpszName, fileName, rPath, nSectionId, nKeyId);
}

BOOL FindProgramInSystemFolders(const char* lpszName, CString& rPath) {
    if (lpszName == nullptr || lpszName[0] == '\0') return FALSE;
    // Programs carry no extension on this system: the bare name.
    return FindInSharedAppFolders(lpszName, CString(lpszName), rPath, 0, 0);
}

BOOL FindExternalProgram(CString& rPath) {
    if (!rPath.IsEmpty()) return TRUE;
    std::optional<std::string> value = ZelRegReadString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_EXTERNAL_PROGRAM_KEY), "Path");
    if (value && value->size() < 512 && FileExists(CString(*value))) {
        rPath = CString(*value);
        return TRUE;
    }
    return FindSharedAppFile(ZelGetString(IDS_EXTERNAL_PROGRAM_NAME), rPath, 0, 0);
}

BOOL FindSystemInfoProgram(CString& rPath) {
    if (FindExternalProgram(rPath)) return TRUE;
    const std::string program = ZelResolveProgram(ZelGetString(IDS_EXTERNAL_PROGRAM_NAME));
    if (program.empty()) return FALSE;
    rPath = CString(program);
    return TRUE;
}

BOOL FindViewerCommand(CString& rCommand) {
    if (!rCommand.IsEmpty()) return TRUE;
    const CString viewerName(ZelGetString(IDS_VIEWER_NAME));
    const CString command(ZelGetString(IDS_VIEWER_COMMAND));
    HKEY hKey = nullptr;
    if (ZelRegOpenKeyEx(HKEY_LOCAL_MACHINE, ZelGetString(IDS_VIEWER_KEY), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            char name[256];
            BYTE data[256];
            DWORD nameSize = sizeof name;
            DWORD dataSize = sizeof data;
            DWORD type = 0;
            LONG rc = ZelRegEnumValue(hKey, index, name, &nameSize, nullptr, &type, data, &dataSize);
            if (rc == ERROR_MORE_DATA) continue;
            if (rc != ERROR_SUCCESS) break;
            if (std::strcmp(name, viewerName) != 0) continue;
            size_t n = strnlen(reinterpret_cast<const char*>(data), dataSize);
            CString path(reinterpret_cast<const char*>(data), static_cast<int>(n));
            rCommand = command + " " + QuoteText(path);
            ZelRegCloseKey(hKey);
            return TRUE;
        }
        ZelRegCloseKey(hKey);
    }
    CString candidate = Join(ZelGetSystemFolder(), viewerName);
    if (FileExists(candidate)) {
        rCommand = command + " " + QuoteText(candidate);
        return TRUE;
    }
    return FALSE;
}

BOOL RunCommandLine(const char* lpszCommandLine, int nShowState) {
    (void)nShowState;
    std::vector<std::string> argv = ZelSplitCommandLine(CString(lpszCommandLine));
    int error = 0;
    const pid_t pid = ZelStartProgram(argv, error);
    if (pid < 0) {
        ZelMessageBoxText(std::strerror(error), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    ZelChildWatch reaper(pid);  // the program runs on; its end is collected
    return TRUE;
}

// ---- security and databases -------------------------------------------------

IZelSecurityNamespaces* ZelSetSecurityNamespaces(IZelSecurityNamespaces* pService) {
    return ZelService<IZelSecurityNamespaces>::Install(pService);
}

BOOL IsKnownNamespace(const char* lpszName) {
    const CString name(lpszName);
    if (name.IsEmpty()) return TRUE;
    if (IsWhiteSpace(name.View().front()) || IsWhiteSpace(name.View().back())) return FALSE;
    IZelSecurityNamespaces* pNamespaces = ZelService<IZelSecurityNamespaces>::Find();
    if (pNamespaces == nullptr || pNamespaces->InitSecurityService() != 0) return FALSE;
    int count = 0;
    int rc = pNamespaces->GetNamespaceCount(count);
    if (rc != 0 && rc != -2) return FALSE;
    if (count <= 0) return FALSE;
    std::vector<std::string> names;
    rc = pNamespaces->GetNamespaceList(count, names);
    if (rc != 0 && rc != -2) return FALSE;
    for (const std::string& known : names) {
        // The service hands out names in 255-byte fields.
        CString text(known.substr(0, 254));
        if (text.CompareNoCase(name) == 0) return TRUE;
    }
    return FALSE;
}

namespace {

// The driver of a connection text: the text after the driver mark up to
// the next ";", else the driver of the data source the text names.
std::string DriverOfConnection(const std::string& connection) {
    // Keys of a connection string are written in any case.
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string mark(ZelGetString(IDS_DRIVER_MARK));
    const size_t at = mark.empty() ? std::string::npos : upper(connection).find(upper(mark));
    if (at == std::string::npos) return BrnOdbcDriverOf(connection);
    const size_t start = at + mark.size();
    const size_t end = connection.find(';', start);
    std::string driver = connection.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A braced name, as connection strings write names with blanks.
    if (driver.size() >= 2 && driver.front() == '{' && driver.back() == '}') driver = driver.substr(1, driver.size() - 2);
    return driver;
}

}  // namespace

BOOL ConfirmOdbcDriverUse(const char* lpszDbmsCode, const char* lpszConnection) {
    if (lpszDbmsCode == nullptr || std::strcmp(lpszDbmsCode, "OD") != 0) return TRUE;
    if (lpszConnection == nullptr || *lpszConnection == '\0') return TRUE;
    const std::string driver = DriverOfConnection(lpszConnection);
    if (driver.empty()) return TRUE;
    const std::string setting = BrnOdbcDriverSetting(driver, ZelGetString(IDS_DRIVER_KEY));
    const std::string unsuitable(ZelGetString(IDS_DRIVER_UNSUITABLE));
    if (unsuitable.empty() || setting.find(unsuitable) == std::string::npos) return TRUE;
    return ZelMessageBoxById(IDS_CONFIRM_DRIVER, MB_YESNO | MB_ICONSTOP, driver.c_str()) != IDNO;
}

BOOL ConfirmDriverUse(const char* lpszDbmsCode, const char* lpszDefinitionName, const char* lpszIniFile) {
    if (lpszDbmsCode == nullptr || std::strcmp(lpszDbmsCode, "OD") != 0) return TRUE;
    if (lpszDefinitionName == nullptr || lpszIniFile == nullptr) return TRUE;
    const std::string connection =
        ZelProfileReadString(lpszIniFile, ZelGetString(IDS_CONNECTION_SECTION), lpszDefinitionName, "");
    return ConfirmOdbcDriverUse(lpszDbmsCode, connection.c_str());
}

ZelAttachTest ZelSetAttachTest(ZelAttachTest pfnTest) {
    ZelAttachTest previous = g_pfnAttachTest;
    g_pfnAttachTest = pfnTest;
    return previous;
}

BOOL TestDatabaseDefinition(const IZelDefinitionEntry& entry, const char* lpszUser, const char* lpszPassword) {
    if (g_pfnAttachTest == nullptr) return FALSE;
    ZelConnectRecord connect;
    connect.logical = entry.GetLogicalName();
    connect.physical = entry.GetPhysicalName();
    connect.host = entry.GetHostName();
    connect.code = entry.GetCode();
    connect.security = entry.GetSecurity();
    return g_pfnAttachTest(connect, lpszUser != nullptr ? lpszUser : "", lpszPassword != nullptr ? lpszPassword : "");
}
