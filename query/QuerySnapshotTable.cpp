#include "QuerySnapshotTable.h"

#include "CObject.h"
#include "NotBuilt.h"

IQuerySnapshotTable* QuerySnapshotOf(CObject* pTable) { return dynamic_cast<IQuerySnapshotTable*>(pTable); }

IQueryXtabSnapshot* QueryXtabSnapshotOf(CObject* pTable) { return dynamic_cast<IQueryXtabSnapshot*>(pTable); }

namespace {

class NotBuiltSnapshotFactory : public IQuerySnapshotFactory {
public:
    // Not built yet: the data layer's snapshot tables are not installed.
    CObject* CreateLocalSnapshot() override { ZEL_NOT_BUILT(); }
    CObject* CreateRemoteSnapshot(AtQuery&) override { ZEL_NOT_BUILT(); }
    CObject* CreateXtabSnapshot() override { ZEL_NOT_BUILT(); }
    CObject* CreateHotFileTable(const char*, AtParent*) override { ZEL_NOT_BUILT(); }
};

NotBuiltSnapshotFactory g_notBuiltFactory;
IQuerySnapshotFactory* g_pSnapshotFactory = nullptr;

}  // namespace

IQuerySnapshotFactory& GetQuerySnapshotFactory() {
    return g_pSnapshotFactory != nullptr ? *g_pSnapshotFactory : g_notBuiltFactory;
}

IQuerySnapshotFactory* SetQuerySnapshotFactory(IQuerySnapshotFactory* pFactory) {
    IQuerySnapshotFactory* pPrevious = g_pSnapshotFactory;
    g_pSnapshotFactory = pFactory;
    return pPrevious;
}

namespace {
BOOL g_bReadingCrosstabSnapshot = FALSE;
}

BOOL IsReadingCrosstabSnapshot() { return g_bReadingCrosstabSnapshot; }

CrosstabSnapshotReadScope::CrosstabSnapshotReadScope(BOOL bCrosstab) : m_bPrevious(g_bReadingCrosstabSnapshot) {
    g_bReadingCrosstabSnapshot = bCrosstab;
}
CrosstabSnapshotReadScope::~CrosstabSnapshotReadScope() { g_bReadingCrosstabSnapshot = m_bPrevious; }
