#include "QuerySnapshotTable.h"

#include "CObject.h"
#include "ZelService.h"

IQuerySnapshotTable* QuerySnapshotOf(CObject* pTable) { return dynamic_cast<IQuerySnapshotTable*>(pTable); }

IQueryXtabSnapshot* QueryXtabSnapshotOf(CObject* pTable) { return dynamic_cast<IQueryXtabSnapshot*>(pTable); }

// Process-wide: the query model makes the snapshot tables of the layer
// above it; InstallSnapshotServices installs them at start-up.
IQuerySnapshotFactory& GetQuerySnapshotFactory() { return ZelService<IQuerySnapshotFactory>::Get(); }

IQuerySnapshotFactory* SetQuerySnapshotFactory(IQuerySnapshotFactory* pFactory) {
    return ZelService<IQuerySnapshotFactory>::Install(pFactory);
}

namespace {
// Per thread, like every archive scope.
thread_local BOOL g_bReadingCrosstabSnapshot = FALSE;
}

BOOL IsReadingCrosstabSnapshot() { return g_bReadingCrosstabSnapshot; }

CrosstabSnapshotReadScope::CrosstabSnapshotReadScope(BOOL bCrosstab) : m_bPrevious(g_bReadingCrosstabSnapshot) {
    g_bReadingCrosstabSnapshot = bCrosstab;
}
CrosstabSnapshotReadScope::~CrosstabSnapshotReadScope() { g_bReadingCrosstabSnapshot = m_bPrevious; }
