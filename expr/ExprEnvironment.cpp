#include "ExprEnvironment.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "ZelAppContext.h"

namespace {
IExprEnvironment g_defaultEnvironment;
IExprEnvironment* g_environment = nullptr;
}  // namespace

IExprEnvironment& GetExprEnvironment() { return g_environment ? *g_environment : g_defaultEnvironment; }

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
