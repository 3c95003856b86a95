/*
 * Finds and installs the logon's SQL environment through the ZelService slot for its interface
 * type.
 */
#include "LogonSqlEnvironment.h"

#include "ZelService.h"

ILogonSqlEnvironment* GetLogonSqlEnvironment() { return ZelService<ILogonSqlEnvironment>::Find(); }

ILogonSqlEnvironment* SetLogonSqlEnvironment(ILogonSqlEnvironment* pEnvironment) {
    return ZelService<ILogonSqlEnvironment>::Install(pEnvironment);
}
