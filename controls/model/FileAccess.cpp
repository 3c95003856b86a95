/*
 * Finds a path's FileAccessState by opening it for reading and writing and then trying for an
 * exclusive lock without waiting. When the open fails, the error code decides whether the folder
 * is looked up or a read-only open is tried.
 */
#include "controls/model/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Whether the folder that would hold the file is there.
bool FolderExists(const std::string& path) {
    // A bare name has no folder part and counts as present. For "/a.txt" the slash is at 0, so the
    // root itself is checked instead of an empty string.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int ReadableState(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return kFileNotOpenable;
    close(fd);
    return kFileInUse;
}

}  // namespace

int GetFileAccessState(const char* path) {
    if (path == nullptr || *path == '\0') return kFileNotFound;
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        // Exclusive use: no one else holds a lock on it.
        const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);  // the lock goes with it
        return free ? kFileFree : kFileInUse;
    }
    // Nothing may run between the failed open and this line, as another call could overwrite
    // errno.
    switch (errno) {
    case ENOENT: return FolderExists(path) ? kFileNotFound : kFilePathNotFound;
    case ENOTDIR: return kFilePathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EBUSY: return ReadableState(path);
    default: return kFileOtherError;
    }
}
