/*
 * Forwards the getter and setter to ZelService, which keeps the installed environment.
 */
#include "AtAdminEnvironment.h"

#include "ZelService.h"

IAtAdminEnvironment* AtGetAdminEnvironment() { return &ZelService<IAtAdminEnvironment>::Get(); }

IAtAdminEnvironment* AtSetAdminEnvironment(IAtAdminEnvironment* pEnv) {
    return ZelService<IAtAdminEnvironment>::Install(pEnv);
}
