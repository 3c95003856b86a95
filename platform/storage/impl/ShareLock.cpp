/*
 * Turns share modes into byte-range locks and carries them from a file to its replacement. An open
 * goes through Acquire once; each later replacement goes through Prepare, and then Adopt or Drop.
 * Between those steps two descriptors are held, the current and the pending one, so the old file
 * stays locked until the new one has taken over.
 */
#include "impl/ShareLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "StgDefs.h"

namespace zelstg {

namespace {

// Marker bytes, far past the largest compound file.
constexpr off_t kMarkerBase = static_cast<off_t>(0x7FFF000000000000LL);
enum Marker : off_t { kHasRead = 0, kHasWrite = 1, kDeniesRead = 2, kDeniesWrite = 3, kReplacing = 4 };

int SetMarker(int fd, off_t marker, bool on) {
    struct flock fl {};
    // A shared lock, so several opens can hold the same marker at once. It needs a descriptor that
    // is open for reading.
    fl.l_type = on ? F_RDLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMarkerBase + marker;
    fl.l_len = 1;
    fl.l_pid = 0;
    int rc;
    do {
        rc = fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// True when an open other than this one holds the marker.
bool OthersHold(int fd, off_t marker) {
    struct flock fl {};
    // Asks whether an exclusive lock would fit. Any shared lock of another open blocks it, while
    // locks of this same open do not count. Nothing is actually locked.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMarkerBase + marker;
    fl.l_len = 1;
    fl.l_pid = 0;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// A file system without these locks (or out of lock records) cannot enforce
// share modes; the open then goes ahead unguarded rather than failing.
bool LockingUnavailable(int err) { return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS; }

HRESULT PlaceMarkers(int fd, const ShareMode& m) {
    // The order must match the Marker values 0 to 3, since the index is used as the marker.
    const bool wanted[4] = {m.read, m.write, m.denyRead, m.denyWrite};
    for (off_t i = 0; i < 4; ++i) {
        if (!wanted[i] || SetMarker(fd, i, true) == 0) continue;
        // S_FALSE tells Acquire to skip the conflict checks, yet still counts as success.
        if (LockingUnavailable(errno)) return S_FALSE;
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

}  // namespace

ShareLock::~ShareLock() {
    Drop();
    if (fd_ >= 0) close(fd_);  // closing the last descriptor releases its locks
}

HRESULT ShareLock::Acquire(int fd, const ShareMode& mode) {
    HRESULT hr = PlaceMarkers(fd, mode);
    if (hr == S_OK) {
        const bool conflict = (mode.read && OthersHold(fd, kDeniesRead)) ||
                              (mode.write && OthersHold(fd, kDeniesWrite)) ||
                              (mode.denyRead && OthersHold(fd, kHasRead)) ||
                              (mode.denyWrite && OthersHold(fd, kHasWrite));
        if (conflict)
            hr = STG_E_SHAREVIOLATION;
        else if (OthersHold(fd, kReplacing))
            hr = STG_E_LOCKVIOLATION;
    }
    if (FAILED(hr)) {
        // Closing also releases the markers that were already placed.
        close(fd);
        return hr;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    mode_ = mode;
    return S_OK;
}

HRESULT ShareLock::Prepare(int newFd) {
    // A descriptor left from an earlier attempt is closed first.
    Drop();
    HRESULT hr = PlaceMarkers(newFd, mode_);
    if (FAILED(hr)) return hr;
    pendingFd_ = newFd;
    return S_OK;
}

void ShareLock::Adopt() {
    if (pendingFd_ < 0) return;
    if (fd_ >= 0) close(fd_);
    fd_ = pendingFd_;
    pendingFd_ = -1;
}

void ShareLock::Drop() {
    if (pendingFd_ >= 0) close(pendingFd_);
    pendingFd_ = -1;
}

void ShareLock::SetReplacing(bool on) {
    // For a file not yet on disk there is no descriptor, and so nobody to warn.
    if (fd_ >= 0) SetMarker(fd_, kReplacing, on);
}

}  // namespace zelstg
