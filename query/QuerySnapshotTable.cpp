#include "QuerySnapshotTable.h"

#include "CObject.h"

IQuerySnapshotTable* QuerySnapshotOf(CObject* pTable) { return dynamic_cast<IQuerySnapshotTable*>(pTable); }

namespace {
BOOL g_bReadingCrosstabSnapshot = FALSE;
}

BOOL IsReadingCrosstabSnapshot() { return g_bReadingCrosstabSnapshot; }

CrosstabSnapshotReadScope::CrosstabSnapshotReadScope(BOOL bCrosstab) : m_bPrevious(g_bReadingCrosstabSnapshot) {
    g_bReadingCrosstabSnapshot = bCrosstab;
}
CrosstabSnapshotReadScope::~CrosstabSnapshotReadScope() { g_bReadingCrosstabSnapshot = m_bPrevious; }
