#include "AtAdminEnvironment.h"

namespace {
IAtAdminEnvironment* g_pDefault = nullptr;
IAtAdminEnvironment* g_pInstalled = nullptr;
}  // namespace

IAtAdminEnvironment* AtDefaultAdminEnvironment() {
    // With nothing installed: no catalog, no metadata, nothing on disk.
    static IAtAdminEnvironment s_none;
    return g_pDefault != nullptr ? g_pDefault : &s_none;
}

IAtAdminEnvironment* AtSetDefaultAdminEnvironment(IAtAdminEnvironment* pEnv) {
    IAtAdminEnvironment* pPrevious = g_pDefault;
    g_pDefault = pEnv;
    return pPrevious;
}

IAtAdminEnvironment* AtGetAdminEnvironment() {
    return g_pInstalled != nullptr ? g_pInstalled : AtDefaultAdminEnvironment();
}

IAtAdminEnvironment* AtSetAdminEnvironment(IAtAdminEnvironment* pEnv) {
    IAtAdminEnvironment* pPrevious = g_pInstalled;
    g_pInstalled = pEnv;
    return pPrevious;
}
