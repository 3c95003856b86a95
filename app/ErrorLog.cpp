/*
 * Appends records to a log file shared between programs, holding one lock from finding the end to
 * the last byte so that records of programs using the same lock do not mix.
 */
#include "ErrorLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "FileLocationPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

std::string ErrorLogPath() {
    std::string folder = PrefGetCatalogDirectory().GetString();
    // "/a" and "/a/" give the same path; an empty folder gives the bare file name, relative to the
    // current folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + ZelGetString(IDS_ERROR_LOG_NAME);
}

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from what was done.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AppendToErrorLogAt(const std::string& path, const std::string& text) {
    // One handle for the probe, the position and the writing: a log that
    // another program holds locked is left alone.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // Measured under the lock, so the end cannot be out of date.
    const off_t end = lseek(fd, 0, SEEK_END);
    bool bDone = end >= 0;
    if (bDone && end > 0)
        bDone = WriteAll(fd, std::string("\r\n\r\n") + ZelGetString(IDS_ERROR_LOG_SEPARATOR) + "\r\n\r\n");
    if (bDone) bDone = WriteAll(fd, text);
    flock(fd, LOCK_UN);
    close(fd);
    return bDone;
}

bool AppendToErrorLog(const std::string& text) { return AppendToErrorLogAt(ErrorLogPath(), text); }
