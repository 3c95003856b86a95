/*
 * Loads a plug-in library, runs its one import entry and frees it again, answering whether the
 * entry ran and sending load failures and exceptions to the support log.
 */
#include "WebQueryImport.h"

#include "DynamicDll.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <string>

namespace {

class WebQueryLibrary : public CDynamicDll {
public:
    using Entry = void (*)();
    explicit WebQueryLibrary(const char* lpszFileName) : CDynamicDll(lpszFileName) { SetQuiet(TRUE); }
    Entry ImportEntry() { return ResolveEntry(m_pImport, "ImportXotQuery"); }

protected:
    // Empties the kept address, so that a pointer into a freed library is not used again.
    void ResetEntryPoints() override { m_pImport = nullptr; }

private:
    Entry m_pImport = nullptr;
};

// The text's "%s" (a printf format of one name) filled with the name.
std::string WithName(UINT nText, const char* lpszName) {
    std::string text = ZelGetString(nText);
    const size_t at = text.find("%s");
    // A text without "%s" is logged as it is.
    if (at != std::string::npos) text.replace(at, 2, lpszName);
    return text;
}

}  // namespace

bool RunWebQueryImport() { return RunWebQueryImport(ZelGetString(IDS_WEB_QUERY_LIBRARY)); }

bool RunWebQueryImport(const char* lpszLibraryFile) {
    WebQueryLibrary library(lpszLibraryFile);
    try {
        if (!library.Load()) {
            ZelSupportLog(WithName(IDS_LIBRARY_NOT_LOADED, lpszLibraryFile).c_str());
            return false;
        }
        WebQueryLibrary::Entry pImport = library.ImportEntry();
        if (pImport != nullptr) pImport();
        // Freed before the result is formed; pImport is then compared with null but no longer
        // called. A library without the entry gives false and no log line.
        library.Unload();
        return pImport != nullptr;
    } catch (...) {
        // Whatever the library let out: it is freed, the failure logged.
        library.Unload();
        ZelSupportLog(ZelGetString(IDS_WEB_QUERY_FAILED));
        return false;
    }
}
