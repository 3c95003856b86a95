// The process-wide application context; the archive marks of each thread.
#include "ZelAppContext.h"

#include <new>

#include "CFile.h"
#include "ZelService.h"

#if ZEL_BASE_HAVE_SUPPORT
#include "ZelProduct.h"
#endif

namespace {
// What the serializers of one thread are doing: the build gates read it and
// copies go through its stream. Per thread, so that a worker's reads and
// copies never mix with the user-interface thread's.
struct ArchiveThreadState {
    BOOL bLoadingCatalog = FALSE;
    BOOL bSavingCatalog = FALSE;
    IZelCatalogInUse* pCatalogBeingRead = nullptr;
    IZelCatalogInUse* pCatalogOfWork = nullptr;
    std::unique_ptr<CMemFile> pCloneStream;
};
thread_local ArchiveThreadState t_state;
}  // namespace

ZelAppContext::ZelAppContext() = default;

ZelAppContext::~ZelAppContext() = default;

BOOL ZelAppContext::IsLoadingCatalog() const { return t_state.bLoadingCatalog; }
void ZelAppContext::SetLoadingCatalog(BOOL bLoading) { t_state.bLoadingCatalog = bLoading; }
BOOL ZelAppContext::IsSavingCatalog() const { return t_state.bSavingCatalog; }
void ZelAppContext::SetSavingCatalog(BOOL bSaving) { t_state.bSavingCatalog = bSaving; }
IZelCatalogInUse* ZelAppContext::GetCatalogBeingRead() const { return t_state.pCatalogBeingRead; }
void ZelAppContext::SetCatalogBeingRead(IZelCatalogInUse* pCatalog) { t_state.pCatalogBeingRead = pCatalog; }
IZelCatalogInUse* ZelAppContext::GetCatalogOfWork() const { return t_state.pCatalogOfWork; }
void ZelAppContext::SetCatalogOfWork(IZelCatalogInUse* pCatalog) { t_state.pCatalogOfWork = pCatalog; }

CFile* ZelAppContext::GetSharedCloneStream() {
    if (!t_state.pCloneStream) t_state.pCloneStream.reset(new (std::nothrow) CMemFile);
    return t_state.pCloneStream.get();
}

CString ZelAppContext::GetVersionText() const {
#if ZEL_BASE_HAVE_SUPPORT
    return CString(ZelGetVersionText());
#else
    return CString("6.0.15972");
#endif
}

CString ZelAppContext::GetProductName() const {
#if ZEL_BASE_HAVE_SUPPORT
    return CString(ZelGetProductName());
#else
    return CString("Zelvorant");
#endif
}

ZelAppContext* GetZelApp() { return &ZelService<ZelAppContext>::Get(); }

ZelAppContext* SetZelApp(ZelAppContext* pContext) { return ZelService<ZelAppContext>::Install(pContext); }
