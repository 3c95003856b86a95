#include "ExprEnvironment.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "ZelAppContext.h"

namespace {
IExprEnvironment g_defaultEnvironment;
// Set at start-up, read by every thread.
IExprEnvironment* g_environment = nullptr;
// The innermost scope's environment on this thread.
thread_local IExprEnvironment* t_environment = nullptr;
}  // namespace

IExprEnvironment& GetExprEnvironment() {
    return t_environment != nullptr ? *t_environment : GetInstalledExprEnvironment();
}

IExprEnvironment& GetInstalledExprEnvironment() { return g_environment ? *g_environment : g_defaultEnvironment; }

ExprEnvironmentScope::ExprEnvironmentScope(IExprEnvironment* env) : m_previous(t_environment) { t_environment = env; }

ExprEnvironmentScope::~ExprEnvironmentScope() { t_environment = m_previous; }

IExprEnvironment* SetExprEnvironment(IExprEnvironment* env) {
    IExprEnvironment* previous = g_environment;
    g_environment = env;
    return previous;
}

BOOL IsExprFileOlderThan(WORD reportBuild, WORD catalogVersion) {
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE) return FALSE;
    if (GetZelApp()->GetLoadingReport() != nullptr) return IsReportBuildOlderThan(reportBuild);
    return IsFileBuildOlderThan(catalogVersion);
}
