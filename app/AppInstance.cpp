#include "AppInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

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

void LocalInstanceChannel::HandToFirstInstance(const std::string& file) {
    // Nobody listening (the first instance has no main window yet) leaves
    // nothing to do: the file is not opened, as a user sees at once.
    SendInstanceRequest(file);
}

std::string InstanceRequestListener::SocketPath() { return LockFolder() + "/zelvorant.sock"; }

namespace {

// A request is one line; longer than a path can be it is refused.
constexpr size_t kMaxRequest = 4096;

bool FillAddress(sockaddr_un& address) {
    const std::string path = InstanceRequestListener::SocketPath();
    if (path.size() >= sizeof address.sun_path) return false;
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string AbsolutePath(const std::string& file) {
    if (file.empty() || file.front() == '/') return file;
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf) == nullptr) return file;
    return std::string(buf) + "/" + file;
}

}  // namespace

InstanceRequestListener::~InstanceRequestListener() {
    if (m_fd < 0) return;
    close(m_fd);
    unlink(SocketPath().c_str());
}

bool InstanceRequestListener::Listen() {
    if (m_fd >= 0) return true;
    sockaddr_un address{};
    if (!FillAddress(address)) return false;
    mkdir(LockFolder().c_str(), 0700);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only the holder of the instance lock listens, so a socket left by an
    // instance that ended without cleaning up is stale.
    unlink(address.sun_path);
    const mode_t previous = umask(0177);
    const bool bBound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bBound || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

std::vector<std::string> InstanceRequestListener::TakeRequests() {
    std::vector<std::string> requests;
    if (m_fd < 0) return requests;
    for (;;) {
        const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        ucred peer{};
        socklen_t length = sizeof peer;
        const bool bSameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
        std::string line;
        if (bSameUser) {
            // The sender writes its line and closes; a short wait covers a
            // sender that is slow to write.
            pollfd wait{client, POLLIN, 0};
            char buf[512];
            while (line.size() <= kMaxRequest && poll(&wait, 1, 500) > 0) {
                const ssize_t n = read(client, buf, sizeof buf);
                if (n <= 0) break;
                line.append(buf, static_cast<size_t>(n));
                if (line.find('\n') != std::string::npos) break;
            }
        }
        close(client);
        if (!bSameUser || line.size() > kMaxRequest || line.find('\n') == std::string::npos) continue;
        requests.push_back(line.substr(0, line.find('\n')));
    }
    return requests;
}

bool SendInstanceRequest(const std::string& file) {
    sockaddr_un address{};
    if (!FillAddress(address) || file.find('\n') != std::string::npos) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool bSent = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const std::string line = AbsolutePath(file) + "\n";
    size_t done = 0;
    while (bSent && done < line.size()) {
        const ssize_t n = send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n <= 0) bSent = false;
        else done += static_cast<size_t>(n);
    }
    close(fd);
    return bSent;
}
