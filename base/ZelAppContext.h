// The part of the application object that model code calls, without any GUI.
//
// Model code reaches the application through GetZelApp(), a process-wide
// service (ZelService<ZelAppContext>). The real application object derives
// from ZelAppContext and installs itself with SetZelApp; runs without it
// install a plain ZelAppContext (InstallBaseServices, BaseServices.h): not
// loading anything, interactive, the product's names. With nothing
// installed GetZelApp raises the not-installed error.
//
// The marks (loading catalog, saving catalog, catalog being read) are values
// of the installed context, one set per thread. Whoever sets one restores it
// when the work ends, also on an exception: use the scope objects at the end
// of this header. The build of a file being read is not among them: the
// archive that reads the file carries it (BuildGates.h).
//
// User-interface thread only.
#pragma once

#include <memory>

#include "CString.h"
#include "wintypes.h"

class CFile;
class CMemFile;

// A report document whose body an archive reads from its file
// (IArchive::SetLoadingReport).
class IZelLoadingReport {
public:
    virtual ~IZelLoadingReport() = default;
    // The build number read from the report file's header (the build of the
    // program that wrote it).
    virtual WORD GetFileBuild() const = 0;
    // The signature text read from the report file's header (the version
    // text of the program that wrote it); empty when not known.
    virtual CString GetSignatureText() const { return CString(); }
};

// A catalog file as the build gates see it.
class IZelCatalogInUse {
public:
    virtual ~IZelCatalogInUse() = default;
    // The format version (build number) stored in the catalog's header.
    virtual WORD GetStoredVersion() const = 0;
    // The two-letter code and the name of the catalog's database; empty
    // when not known.
    virtual CString GetDatabaseCode() { return CString(); }
    virtual CString GetDatabaseName() { return CString(); }
};

class ZelAppContext {
public:
    ZelAppContext();
    virtual ~ZelAppContext();
    ZelAppContext(const ZelAppContext&) = delete;
    ZelAppContext& operator=(const ZelAppContext&) = delete;

    // The marks (loading and saving a catalog, the catalog being read) and
    // the shared copy stream belong to the thread that asks: each thread
    // that reads or writes archives has its own, whatever context is
    // installed.

    // TRUE only while a catalog's contents are being read.
    virtual BOOL IsLoadingCatalog() const;
    virtual void SetLoadingCatalog(BOOL bLoading);

    // TRUE while a catalog's contents are being written.
    virtual BOOL IsSavingCatalog() const;
    virtual void SetSavingCatalog(BOOL bSaving);

    // The application's open catalog, null when none is open. Not owned.
    virtual IZelCatalogInUse* GetOpenCatalog() const { return m_pOpenCatalog; }
    virtual void SetOpenCatalog(IZelCatalogInUse* pCatalog) { m_pOpenCatalog = pCatalog; }

    // The catalog whose contents are being read when one is (set by the
    // catalog reader for that time), else the catalog the thread works for,
    // else the open catalog.
    virtual IZelCatalogInUse* GetCatalogInUse() const {
        IZelCatalogInUse* pBeingRead = GetCatalogBeingRead();
        if (pBeingRead != nullptr) return pBeingRead;
        IZelCatalogInUse* pOfWork = GetCatalogOfWork();
        return pOfWork != nullptr ? pOfWork : GetOpenCatalog();
    }
    virtual IZelCatalogInUse* GetCatalogBeingRead() const;
    virtual void SetCatalogBeingRead(IZelCatalogInUse* pCatalog);
    // The catalog of the work in hand on the calling thread when it is not
    // the open one (a query of another catalog runs), else null.
    virtual IZelCatalogInUse* GetCatalogOfWork() const;
    virtual void SetCatalogOfWork(IZelCatalogInUse* pCatalog);

    // TRUE when errors and questions may be shown to a user.
    virtual BOOL IsInteractive() const { return m_bInteractive; }
    virtual void SetInteractive(BOOL bInteractive) { m_bInteractive = bInteractive; }

    // The program's version text (written into catalog headers and
    // summaries) and product name (heads the catalog contents report).
    virtual CString GetVersionText() const;
    virtual CString GetProductName() const;

    // The shared copy stream that in-memory copies write to and read back
    // from (rewound before and after each use, never closed by its users):
    // a memory file of the calling thread; null when none could be made.
    virtual CFile* GetSharedCloneStream();

    // Diagnostic trace; the application keeps no trace.
    virtual void TraceCategory(const char* lpszCategory, const char* lpszFormat, ...) {
        (void)lpszCategory;
        (void)lpszFormat;
    }

private:
    BOOL m_bInteractive = TRUE;
    IZelCatalogInUse* m_pOpenCatalog = nullptr;
};

// The installed application context; raises the not-installed error naming
// the service when none is. Never null.
ZelAppContext* GetZelApp();
// Installs pContext (not owned; null uninstalls) and answers the one
// installed before (null when none was).
ZelAppContext* SetZelApp(ZelAppContext* pContext);

// ---- scopes: each sets one value and puts the previous one back ----------

// Installs an application context for the lifetime of the scope.
class ZelAppScope {
public:
    explicit ZelAppScope(ZelAppContext* pContext) : m_pPrevious(SetZelApp(pContext)) {}
    ~ZelAppScope() { SetZelApp(m_pPrevious); }
    ZelAppScope(const ZelAppScope&) = delete;
    ZelAppScope& operator=(const ZelAppScope&) = delete;

private:
    ZelAppContext* m_pPrevious;
};

// The marks below act on the context installed when the scope begins.
class LoadingCatalogScope {
public:
    explicit LoadingCatalogScope(BOOL bLoading = TRUE)
        : m_pApp(GetZelApp()), m_bPrevious(m_pApp->IsLoadingCatalog()) {
        m_pApp->SetLoadingCatalog(bLoading);
    }
    ~LoadingCatalogScope() { m_pApp->SetLoadingCatalog(m_bPrevious); }
    LoadingCatalogScope(const LoadingCatalogScope&) = delete;
    LoadingCatalogScope& operator=(const LoadingCatalogScope&) = delete;

private:
    ZelAppContext* m_pApp;
    BOOL m_bPrevious;
};

class SavingCatalogScope {
public:
    explicit SavingCatalogScope(BOOL bSaving = TRUE)
        : m_pApp(GetZelApp()), m_bPrevious(m_pApp->IsSavingCatalog()) {
        m_pApp->SetSavingCatalog(bSaving);
    }
    ~SavingCatalogScope() { m_pApp->SetSavingCatalog(m_bPrevious); }
    SavingCatalogScope(const SavingCatalogScope&) = delete;
    SavingCatalogScope& operator=(const SavingCatalogScope&) = delete;

private:
    ZelAppContext* m_pApp;
    BOOL m_bPrevious;
};

// The catalog whose contents are being read (see GetCatalogInUse).
// The application's open catalog for the lifetime of the scope.
class OpenCatalogScope {
public:
    explicit OpenCatalogScope(IZelCatalogInUse* pCatalog)
        : m_pApp(GetZelApp()), m_pPrevious(m_pApp->GetOpenCatalog()) {
        m_pApp->SetOpenCatalog(pCatalog);
    }
    ~OpenCatalogScope() { m_pApp->SetOpenCatalog(m_pPrevious); }
    OpenCatalogScope(const OpenCatalogScope&) = delete;
    OpenCatalogScope& operator=(const OpenCatalogScope&) = delete;

private:
    ZelAppContext* m_pApp;
    IZelCatalogInUse* m_pPrevious;
};

class CatalogBeingReadScope {
public:
    explicit CatalogBeingReadScope(IZelCatalogInUse* pCatalog)
        : m_pApp(GetZelApp()), m_pPrevious(m_pApp->GetCatalogBeingRead()) {
        m_pApp->SetCatalogBeingRead(pCatalog);
    }
    ~CatalogBeingReadScope() { m_pApp->SetCatalogBeingRead(m_pPrevious); }
    CatalogBeingReadScope(const CatalogBeingReadScope&) = delete;
    CatalogBeingReadScope& operator=(const CatalogBeingReadScope&) = delete;

private:
    ZelAppContext* m_pApp;
    IZelCatalogInUse* m_pPrevious;
};

// The catalog the calling thread works for (see GetCatalogInUse).
class CatalogOfWorkScope {
public:
    explicit CatalogOfWorkScope(IZelCatalogInUse* pCatalog)
        : m_pApp(GetZelApp()), m_pPrevious(m_pApp->GetCatalogOfWork()) {
        m_pApp->SetCatalogOfWork(pCatalog);
    }
    ~CatalogOfWorkScope() { m_pApp->SetCatalogOfWork(m_pPrevious); }
    CatalogOfWorkScope(const CatalogOfWorkScope&) = delete;
    CatalogOfWorkScope& operator=(const CatalogOfWorkScope&) = delete;

private:
    ZelAppContext* m_pApp;
    IZelCatalogInUse* m_pPrevious;
};

class InteractiveScope {
public:
    explicit InteractiveScope(BOOL bInteractive) : m_pApp(GetZelApp()), m_bPrevious(m_pApp->IsInteractive()) {
        m_pApp->SetInteractive(bInteractive);
    }
    ~InteractiveScope() { m_pApp->SetInteractive(m_bPrevious); }
    InteractiveScope(const InteractiveScope&) = delete;
    InteractiveScope& operator=(const InteractiveScope&) = delete;

private:
    ZelAppContext* m_pApp;
    BOOL m_bPrevious;
};
