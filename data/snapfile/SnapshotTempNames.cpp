#include "data/snapfile/SnapshotTempNames.h"

#include "NativePath.h"
#include "PathUtils.h"
#include "ProcessController.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::mutex g_nameLock;
DWORD g_dwLastNumber = 0;
bool g_bHasLast = false;

// Creates the empty file at the path unless a file of that name exists;
// the creation is atomic, so another process making names in the same
// folder never gets the same one. FALSE only when the name is taken.
bool ClaimName(const CString& path) {
    const int fd = ::open(ZelNativePath(path.Str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // A folder that cannot take the file fails later, where the file is
    // written and the failure is reported.
    return errno != EEXIST;
}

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
        if (ClaimName(path)) break;
        ++dwNumber;
    }
    g_dwLastNumber = dwNumber;
    g_bHasLast = true;
    return path;
}
