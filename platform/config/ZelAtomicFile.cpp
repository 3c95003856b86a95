/*
 * Reads files whole and replaces them through a temporary sibling. The order of a write is fixed:
 * fill, fsync, close, then rename, so the target's name never points at data that was not flushed
 * first. A hook can refuse a step, which takes the same clean-up path as a real failure.
 */
#include "ZelAtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<ZelAtomicWriteFaultHook> g_faultHook{nullptr};

bool StepAllowed(const char* step) {
    ZelAtomicWriteFaultHook hook = g_faultHook.load();
    return hook == nullptr || hook(step);
}

// write() may take fewer bytes than asked: if 4 of 10 go out, the loop continues at p + 4 with n =
// 6. A signal that interrupts it before any byte is written leads to a retry.
bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

void ZelSetAtomicWriteFaultHook(ZelAtomicWriteFaultHook hook) { g_faultHook.store(hook); }

bool ZelReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // open() with O_RDONLY succeeds on a folder too, so the file type is checked before reading.
    if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;  // end, or an unreadable part: keep what we have
        out.append(buf, static_cast<std::size_t>(r));
    }
    ::close(fd);
    return true;
}

bool ZelWriteFileAtomic(const std::string& path, const std::string& data, ZelNewFileMode newFileMode) {
    std::size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
    // A sibling of the target is on the same file system, which rename() needs. mkostemp writes
    // the chosen name over the X's, hence the writable, NUL-terminated copy.
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    if (!StepAllowed("create")) return false;
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    auto fail = [&]() {
        ::close(fd);
        ::unlink(name.data());
        return false;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        fchmod(fd, old.st_mode & 07777);
    } else if (newFileMode == ZelNewFileMode::Readable) {
        const mode_t mask = umask(0);
        umask(mask);
        // fchmod ignores the umask, so it is taken off by hand: a umask of 022 gives 0644.
        if (fchmod(fd, 0666 & ~mask) != 0) return fail();
    }

    if (!StepAllowed("write") || !WriteAll(fd, data.data(), data.size())) return fail();
    if (!StepAllowed("sync") || fsync(fd) != 0) return fail();
    // close() can still report a write error. The descriptor must not be closed a second time, so
    // this branch does not use fail().
    if (::close(fd) != 0) {
        ::unlink(name.data());
        return false;
    }
    if (!StepAllowed("rename") || ::rename(name.data(), path.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    // Make the rename itself durable; failure here does not undo the write.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}
