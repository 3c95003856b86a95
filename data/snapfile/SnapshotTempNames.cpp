#include "data/snapfile/SnapshotTempNames.h"

#include "PathUtils.h"
#include "ProcessController.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <mutex>

namespace {

std::mutex g_nameLock;
DWORD g_dwLastNumber = 0;
bool g_bHasLast = false;

}  // namespace

CString MakeSnapshotTempName() {
    const CString folder = GetFullPath(PrefGetTempDirectory());
    const CString suffix = ZelGetString(IDS_SNAPSHOT_TEMP_SUFFIX);
    std::lock_guard<std::mutex> lock(g_nameLock);
    const DWORD dwTicks = ZelGetTickCount();
    DWORD dwNumber = (g_bHasLast && g_dwLastNumber >= dwTicks) ? g_dwLastNumber + 1 : dwTicks;
    CString path;
    for (;;) {
        CString name;
        name.Format("%lx", static_cast<unsigned long>(dwNumber));
        CombinePath(folder, name + suffix, path);
        if (!FileExists(path)) break;
        ++dwNumber;
    }
    g_dwLastNumber = dwNumber;
    g_bHasLast = true;
    return path;
}
