/*
 * Holds one environment pointer for the whole process; the getter answers the default environment
 * while the installed pointer is null.
 */
#include "AtAdminEnvironment.h"

namespace {
IAtAdminEnvironment* g_pInstalled = nullptr;
}  // namespace

IAtAdminEnvironment* AtGetAdminEnvironment() {
    return g_pInstalled != nullptr ? g_pInstalled : AtDefaultAdminEnvironment();
}

IAtAdminEnvironment* AtSetAdminEnvironment(IAtAdminEnvironment* pEnv) {
    IAtAdminEnvironment* pPrevious = g_pInstalled;
    g_pInstalled = pEnv;
    return pPrevious;
}
