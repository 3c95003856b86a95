// Share modes of open compound files, enforced with open-file-description
// byte-range locks. Unlike classic POSIX record locks, these belong to one
// open of the file: two opens inside one process conflict exactly as two
// processes do, and closing some other descriptor of the file drops nothing.
//
// Each open holds a shared lock on one marker byte per access it has (read,
// write) and per access it denies to others; it conflicts when another open
// holds the marker that matches. The marker bytes lie far beyond any real file
// content, so readers of the file never meet them. The protocol first places
// the markers and then checks, so of two simultaneous conflicting opens at
// least one fails and never both succeed.
#pragma once

#include "wintypes.h"

namespace zelstg {

struct ShareMode {
    bool read = false;
    bool write = false;
    bool denyRead = false;
    bool denyWrite = false;
};

class ShareLock {
public:
    ShareLock() = default;
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;
    ~ShareLock();

    // Takes ownership of fd and places the markers of mode on it. Answers
    // STG_E_SHAREVIOLATION when another open's access or denial conflicts,
    // STG_E_LOCKVIOLATION while another open is replacing the file; fd is
    // closed on failure.
    HRESULT Acquire(int fd, const ShareMode& mode);
    // For a file that does not exist yet: the mode its first descriptor will
    // carry (through Prepare and Adopt).
    void SetMode(const ShareMode& mode) { mode_ = mode; }
    // Places the same markers on the descriptor of a file that is about to
    // replace this one (nobody else knows it yet, so nothing can conflict);
    // the old descriptor stays until Adopt or Drop. Takes ownership of newFd
    // on success only.
    HRESULT Prepare(int newFd);
    // The replacement is in place: keep the new descriptor, close the old.
    void Adopt();
    // The replacement failed: forget and close the new descriptor.
    void Drop();
    // Marks this open as replacing the file (others then answer
    // STG_E_LOCKVIOLATION) or ends that.
    void SetReplacing(bool on);

    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    int pendingFd_ = -1;
    ShareMode mode_{};
};

}  // namespace zelstg
