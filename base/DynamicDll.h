// Run-time binding of an optional library: the library is named at
// construction, loaded on first use, and freed again by Unload. Derived
// binding classes add one cached entry point per function they call and
// resolve it through ResolveEntry.
//
// Where a library is loaded from: an absolute path (POSIX or Windows form)
// as given; a bare file name only from the program's own library folders (the
// folder of the module holding this code, then the folder of the executable),
// never along the current folder or the loader's search path. A Windows name
// "Name.dll" is also looked for as "libName.so". A relative path with a folder
// part is refused. Each failed attempt shows message IDS_LIBRARY_NOT_LOADED with the name.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>
#include <vector>

class CDynamicDll {
public:
    explicit CDynamicDll(const char* lpszFileName);
    virtual ~CDynamicDll();
    CDynamicDll(const CDynamicDll&) = delete;
    CDynamicDll& operator=(const CDynamicDll&) = delete;

    // TRUE when the library is loaded (loading it now when needed).
    BOOL Load();
    // Frees the library and forgets every entry point; TRUE when nothing was
    // loaded or freeing worked.
    BOOL Unload();

    BOOL IsLoaded() const { return m_hInstance != nullptr; }
    // A quiet binding shows no message when the library cannot be loaded
    // (its caller says so its own way).
    void SetQuiet(BOOL bQuiet) { m_bQuiet = bQuiet; }
    const CString& GetFileName() const { return m_fileName; }
    HINSTANCE GetInstance() const { return m_hInstance; }

    // The files a name is looked for at, in order.
    static std::vector<std::string> CandidatePaths(const CString& fileName);

protected:
    // Derived classes set every cached entry point back to null.
    virtual void ResetEntryPoints() {}

    // The entry point behind rCache, resolved on first use (loading the
    // library when needed); null when the library or the entry is missing.
    template <class F>
    F ResolveEntry(F& rCache, const char* lpszEntryName) {
        if (rCache == nullptr && Load()) rCache = reinterpret_cast<F>(LookUp(lpszEntryName));
        return rCache;
    }

private:
    void* LookUp(const char* lpszEntryName) const;
    void ReportLoadFailure() const;

    HINSTANCE m_hInstance = nullptr;
    CString m_fileName;
    BOOL m_bQuiet = FALSE;
};
