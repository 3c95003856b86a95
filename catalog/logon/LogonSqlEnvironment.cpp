#include "LogonSqlEnvironment.h"


namespace {

ILogonSqlEnvironment* g_pEnvironment = nullptr;

}  // namespace

ILogonSqlEnvironment* GetLogonSqlEnvironment() { return g_pEnvironment; }

ILogonSqlEnvironment* SetLogonSqlEnvironment(ILogonSqlEnvironment* pEnvironment) {
    ILogonSqlEnvironment* pOld = g_pEnvironment;
    g_pEnvironment = pEnvironment;
    return pOld;
}
