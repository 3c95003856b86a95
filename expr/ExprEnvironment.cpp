/*
 * Finds the environment that answers the expression library's questions to outer layers: the
 * thread's scope pointer first, then the installed service, then a static default, so callers get
 * a reference in every case.
 */
#include "ExprEnvironment.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "ZelAppContext.h"
#include "ZelService.h"

namespace {
IExprEnvironment g_defaultEnvironment;
// The innermost scope's environment on this thread.
thread_local IExprEnvironment* t_environment = nullptr;
}  // namespace

IExprEnvironment& GetExprEnvironment() {
    return t_environment != nullptr ? *t_environment : GetInstalledExprEnvironment();
}

IExprEnvironment& GetInstalledExprEnvironment() {
    IExprEnvironment* pInstalled = ZelService<IExprEnvironment>::Find();
    return pInstalled != nullptr ? *pInstalled : g_defaultEnvironment;
}

ExprEnvironmentScope::ExprEnvironmentScope(IExprEnvironment* env) : m_previous(t_environment) { t_environment = env; }

// Scopes on one thread must end in reverse order of creation, or a stale pointer is restored.
ExprEnvironmentScope::~ExprEnvironmentScope() { t_environment = m_previous; }

IExprEnvironment* SetExprEnvironment(IExprEnvironment* env) { return ZelService<IExprEnvironment>::Install(env); }

BOOL IsExprFileOlderThan(const CArchive& ar, WORD reportBuild, WORD catalogVersion) {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return FALSE;
    // While a report loads, catalogVersion is not consulted at all.
    if (GetArchiveLoadingReport(ar) != nullptr) return IsReportBuildOlderThan(ar, reportBuild);
    return IsFileBuildOlderThan(ar, catalogVersion);
}
