#include "AppInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "NotBuilt.h"
#include "ZelConfigPaths.h"
#include "ZelRegistry.h"

LocalInstanceChannel::~LocalInstanceChannel() {
    if (m_lockFd >= 0) close(m_lockFd);
}

bool LocalInstanceChannel::AllowsMultipleInstances() {
    const std::optional<DWORD> value = ZelRegReadDword(HKEY_CLASSES_ROOT, kAppSettingsKey, kMultipleInstancesValue);
    return value && *value != 0;
}

void LocalInstanceChannel::WriteMultipleInstances(bool bAllow) {
    ZelRegWriteDword(HKEY_CLASSES_ROOT, kAppSettingsKey, kMultipleInstancesValue, bAllow ? 1 : 0);
}

namespace {

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] == '/' ? std::string(runtime) : ZelConfigFolder();
}

}  // namespace

std::string LocalInstanceChannel::LockPath() { return LockFolder() + "/zelvorant.lock"; }

bool LocalInstanceChannel::TryLockFirstInstance() {
    if (m_lockFd >= 0) return true;
    // The configuration folder may not be there yet on a first start.
    mkdir(LockFolder().c_str(), 0700);
    const int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file that cannot be made must not keep the program from
    // starting: the start goes on as the first instance.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

// The running instance listens for the file only once its main frame runs.
void LocalInstanceChannel::HandToFirstInstance(const std::string&) { ZEL_NOT_BUILT(); }
