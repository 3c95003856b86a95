/*
 * Turns an export request into a finished file, or into an automation error that says why there is
 * none. The filter exports find and load a library, may hand it settings through its automation
 * entry, and pass the dlopen handle down through ExportThroughFilter to ExportToFile. There the
 * report and the target are checked, an ExportFilterHost runs the filter into a temporary file,
 * and Commit puts that file in the target's place. The handle has one owner at a time: whoever
 * passes it on gives up closing it. The hot file export takes no filter and lets the document
 * write.
 */
#include "DocumentExport.h"

#include "AtQuery.h"
#include "ExportDocument.h"
#include "ExportFilterHost.h"
#include "ExportFormatInfo.h"
#include "OutputFiles.h"
#include "ZelFilterVersion.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The dlopen handle, closed unless released.
class ModuleHandle {
public:
    explicit ModuleHandle(void* h) : m_h(h) {}
    ~ModuleHandle() {
        if (m_h != nullptr) dlclose(m_h);
    }
    // A copy would call dlclose a second time for one dlopen.
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    void* Get() const { return m_h; }
    // Gives the handle to the caller, who must close it from then on; the destructor then finds
    // null and does nothing.
    void* Release() {
        void* h = m_h;
        m_h = nullptr;
        return h;
    }

private:
    void* m_h;
};

// The library of a file name, found by the filter scan; a path with a
// folder counts only when the folder is the filter folder.
std::string ScannedLibrary(const char* lpszLibrary, const std::string& filterFolder) {
    // An empty answer means refused or not found, and LoadScannedLibrary turns it into a null
    // handle.
    if (lpszLibrary == nullptr || *lpszLibrary == 0) return std::string();
    const fs::path given(lpszLibrary);
    if (given.has_parent_path()) {
        std::error_code ec;
        // Both folders are made canonical before they are compared, so a spelling with ".." or a
        // symbolic link still matches the filter folder it leads to.
        const fs::path folder = fs::weakly_canonical(given.parent_path(), ec);
        if (ec || folder != fs::weakly_canonical(fs::path(filterFolder), ec)) return std::string();
    }
    // Only the file name goes on to the scan, so the path that gets loaded is the scan's and not
    // the caller's.
    return FindScannedFilterLibrary(given.filename().string(), filterFolder);
}

void* LoadScannedLibrary(const std::string& path) {
    // An empty path must not reach dlopen, which on glibc answers it with the handle of the main
    // program.
    if (path.empty()) return nullptr;
    // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of an
    // export; RTLD_LOCAL keeps the entry names, which the filters share, out of the lookups of
    // other libraries.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The automation error of the number with the reason after its text.
[[noreturn]] void ThrowWithReason(UINT nNumber, const std::string& reason) {
    const std::string text = std::string(ZelGetString(nNumber)) + (reason.empty() ? "" : " " + reason);
    ThrowAutomationError(nNumber, text.c_str());
}

}  // namespace

void ExportReport(IExportDocument& document, const char* lpszFileName, const char* lpszLibrary, BOOL* pbSucceeded,
                  const std::string& filterFolder) {
    // Set before the first check, so that a caller who catches the automation error finds FALSE
    // here.
    if (pbSucceeded) *pbSucceeded = FALSE;
    const std::string library = ScannedLibrary(lpszLibrary, filterFolder);
    CefInfo format(library.c_str(), CefInfo::kKindFilterLibrary);
    // The empty name is tested first, so IsUsable is asked only about a library that the scan
    // found.
    if (library.empty() || !format.IsUsable(document.IsSnapshotData())) ThrowAutomationError(IDS_EXPORT_FORMAT_NOT_USABLE);
    if (lpszFileName == nullptr || *lpszFileName == 0) ThrowAutomationError(IDS_EXPORT_FILE_NOT_CREATED);
    void* hModule = LoadScannedLibrary(library);
    if (hModule == nullptr) ThrowAutomationError(IDS_EXPORT_FILTER_NOT_LOADED);
    // The handle is not closed here on any path: ExportThroughFilter passes it to ExportToFile,
    // which owns it.
    const BOOL bDone = ExportThroughFilter(document, lpszFileName, hModule, library);
    if (pbSucceeded) *pbSucceeded = bDone;
}

void ExportReportAsDelimitedText(IExportDocument& document, const char* lpszFileName, int nHeadings, int nQuotes,
                                 const char* lpszDelimiter, int nLineEnd, BOOL* pbSucceeded) {
    if (pbSucceeded) *pbSucceeded = FALSE;
    const std::string library = FindScannedFilterLibrary(ZelGetString(IDS_EXPORT_LIBRARY_DELIMITED));
    // Closes the library on the throw and on the early return below, until Release hands it on.
    ModuleHandle module(LoadScannedLibrary(library));
    if (module.Get() == nullptr) ThrowAutomationError(IDS_EXPORT_FILTER_NOT_LOADED);
    auto params = reinterpret_cast<ExportParams4AutomationFn>(
        dlsym(module.Get(), ZelGetString(IDS_EXPORT_ENTRY_AUTOMATION)));
    // This return raises no error; the caller learns of it only from *pbSucceeded, still FALSE.
    if (params == nullptr) return;  // without the entry nothing is exported
    // The entry takes 16-bit numbers, so the three settings must lie within -32768 to 32767. They
    // reach the export only through the library itself, which is why the same handle stays open
    // and goes on to the run.
    params(static_cast<int16_t>(nHeadings), static_cast<int16_t>(nQuotes), lpszDelimiter, static_cast<int16_t>(nLineEnd));
    const BOOL bDone = ExportThroughFilter(document, lpszFileName, module.Release(), library);
    if (pbSucceeded) *pbSucceeded = bDone;
}

namespace {

void ExportThroughNamedLibrary(IExportDocument& document, const char* lpszFileName, UINT nLibraryId,
                               BOOL* pbSucceeded) {
    ExportReport(document, lpszFileName, ZelGetString(nLibraryId), pbSucceeded);
}

// A format whose filter takes one flag through its automation entry.
void ExportWithFlag(IExportDocument& document, const char* lpszFileName, UINT nLibraryId, const BOOL* pbFlag,
                    BOOL* pbSucceeded) {
    if (pbSucceeded) *pbSucceeded = FALSE;
    const std::string library = FindScannedFilterLibrary(ZelGetString(nLibraryId));
    ModuleHandle module(LoadScannedLibrary(library));
    if (module.Get() == nullptr) ThrowAutomationError(IDS_EXPORT_FILTER_NOT_LOADED);
    using FlagFn = void (*)(int32_t);
    auto params = reinterpret_cast<FlagFn>(dlsym(module.Get(), ZelGetString(IDS_EXPORT_ENTRY_AUTOMATION)));
    if (params == nullptr) return;  // without the entry nothing is exported
    // Without a flag the entry is not called and the filter keeps its own setting; a given flag
    // arrives as 1 or 0, so a BOOL of 5 is sent as 1.
    if (pbFlag != nullptr) params(*pbFlag ? 1 : 0);
    const BOOL bDone = ExportThroughFilter(document, lpszFileName, module.Release(), library);
    if (pbSucceeded) *pbSucceeded = bDone;
}

}  // namespace

void ExportReportAsSql(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    ExportThroughNamedLibrary(document, lpszFileName, IDS_EXPORT_LIBRARY_SQL, pbSucceeded);
}

void ExportReportAsText(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    ExportThroughNamedLibrary(document, lpszFileName, IDS_EXPORT_LIBRARY_TEXT, pbSucceeded);
}

void ExportReportAsSpreadsheetFilter(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    ExportThroughNamedLibrary(document, lpszFileName, IDS_EXPORT_LIBRARY_SPREADSHEET, pbSucceeded);
}

void ExportReportAsData(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    ExportThroughNamedLibrary(document, lpszFileName, IDS_EXPORT_LIBRARY_DATA, pbSucceeded);
}

void ExportReportAsQueryDefinition(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    // Refused before a library is looked for, since a report over a snapshot has no query
    // definition to give.
    if (document.IsSnapshotData()) ThrowAutomationError(IDS_EXPORT_FORMAT_NOT_USABLE);
    ExportThroughNamedLibrary(document, lpszFileName, IDS_EXPORT_LIBRARY_QUERY_DEFINITION, pbSucceeded);
}

void ExportReportAsLotus(IExportDocument& document, const char* lpszFileName, const BOOL* pbFlag,
                         BOOL* pbSucceeded) {
    ExportWithFlag(document, lpszFileName, IDS_EXPORT_LIBRARY_LOTUS, pbFlag, pbSucceeded);
}

void ExportReportAsDbase(IExportDocument& document, const char* lpszFileName, const BOOL* pbFlag,
                         BOOL* pbSucceeded) {
    ExportWithFlag(document, lpszFileName, IDS_EXPORT_LIBRARY_DBASE, pbFlag, pbSucceeded);
}

void ExportReportAsHotfile(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded) {
    if (pbSucceeded) *pbSucceeded = FALSE;
    if (document.IsReportTemplate()) ThrowAutomationError(IDS_EXPORT_TEMPLATE_REFUSED);
    if (lpszFileName == nullptr || *lpszFileName == 0) ThrowAutomationError(IDS_EXPORT_FILE_NOT_CREATED);
    // The document writes straight to the given path: neither the temporary file nor the default
    // report folder of ExportToFile is used here.
    const BOOL bDone = document.WriteHotfile(lpszFileName);
    if (pbSucceeded) *pbSucceeded = bDone;
}

BOOL ExportThroughFilter(IExportDocument& document, const char* lpszFileName, void* hModule,
                         const std::string& libraryPath) {
    // A library whose version information cannot be opened counts as one that needs no data.
    auto info = ZelFilterVersionInfo::OpenFile(libraryPath);
    return ExportToFile(document, lpszFileName, hModule, info != nullptr && info->NeedsData());
}

BOOL ExportToFile(IExportDocument& document, const char* lpszFileName, void* hModule, BOOL bNeedsData) {
    // Takes over the handle before the first check, so that each throw below closes the library.
    ModuleHandle module(hModule);
    if (document.IsReportTemplate()) ThrowAutomationError(IDS_EXPORT_TEMPLATE_REFUSED);
    // A filter that needs data can do without a connection over a snapshot, or with a hot file
    // attached while the catalog has no database. With the hot file but a catalog that does have a
    // database, the export is refused.
    if (bNeedsData && !document.IsSnapshotData() && !document.IsDatabaseConnected() &&
        (document.CatalogHasDatabase() || !document.HasHotFileAttached()))
        ThrowAutomationError(IDS_EXPORT_NO_DATABASE);

    if (lpszFileName == nullptr || *lpszFileName == 0) ThrowAutomationError(IDS_EXPORT_FILE_NOT_CREATED);
    fs::path target(lpszFileName);
    // A bare name such as "sales.csv" goes into the default report folder when that is set and
    // exists, else it stays relative to the current folder. "./sales.csv" has a parent path and is
    // not moved.
    if (!target.has_parent_path()) {
        const std::string folder = static_cast<const char*>(document.GetDefaultReportFolder());
        std::error_code ec;
        if (!folder.empty() && fs::is_directory(folder, ec)) target = fs::path(folder) / target;
    }
    // Catches a path that ends in a separator, such as "reports/", which names a folder and no
    // file.
    if (target.filename().empty()) ThrowAutomationError(IDS_EXPORT_FILE_NOT_CREATED);
    // A target the user may not write is refused as writing into it would be.
    if (const std::string refusal = OutputTargetRefusal(target); !refusal.empty())
        ThrowWithReason(IDS_EXPORT_FILE_NOT_CREATED, refusal + ".");
    // The target itself is not touched before the export succeeded: the
    // check that it can be made there creates the temporary file instead,
    // with the mode of a new file of the user.
    OutputTempFile temporary(target, "zelexport");
    if (!temporary.IsOpen()) ThrowWithReason(IDS_EXPORT_FILE_NOT_CREATED, temporary.GetError() + ".");

    AtQuery* pQuery = document.GetExportQuery();
    BOOL bDone = FALSE;
    // Declared outside the block because the host, which holds the text, is gone when the text is
    // needed.
    CString failure;
    // The queries are run only for a filter that needs data; a report without a query falls
    // through as a failed export.
    if (pQuery != nullptr && (!bNeedsData || document.RunReportQueries())) {
        // The host now owns the library and closes it at the end of this block, before Commit
        // renames the file.
        ExportFilterHost host(module.Release(), temporary.GetPath());
        bDone = host.Run(*pQuery, document, bNeedsData);
        failure = host.GetFailureText();
    }
    if (bDone) {
        std::string why;
        // The filter has succeeded here, yet the export still fails when the rename does, with the
        // reason in the error.
        if (!temporary.Commit(why)) ThrowWithReason(IDS_EXPORT_FILE_NOT_CREATED, why + ".");
        return TRUE;
    }
    // Nobody saw the filter's messages in a run without windows: the caller
    // gets them (automation, the sample job, the log).
    if (!document.IsInteractive()) ThrowWithReason(IDS_EXPORT_FAILED, failure.GetString());
    // The user at the screen has been told by the host's message boxes, so a plain FALSE is
    // enough.
    return FALSE;
}
