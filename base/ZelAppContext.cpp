// The process-wide application context and its headless default.
#include "ZelAppContext.h"

#include <new>

#include "CFile.h"

#if ZEL_BASE_HAVE_SUPPORT
#include "ZelProduct.h"
#endif

namespace {
// Answers while no application object is installed: batch tools, tests and
// the time before the application object exists.
ZelAppContext& HeadlessContext() {
    static ZelAppContext context;
    return context;
}
ZelAppContext* g_pInstalled = nullptr;
}  // namespace

ZelAppContext::ZelAppContext() = default;

ZelAppContext::~ZelAppContext() = default;

CFile* ZelAppContext::GetSharedCloneStream() {
    if (!m_pCloneStream) m_pCloneStream.reset(new (std::nothrow) CMemFile);
    return m_pCloneStream.get();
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

ZelAppContext* GetZelApp() {
    return g_pInstalled != nullptr ? g_pInstalled : &HeadlessContext();
}

ZelAppContext* SetZelApp(ZelAppContext* pContext) {
    ZelAppContext* pPrevious = g_pInstalled;
    g_pInstalled = pContext;
    return pPrevious;
}
