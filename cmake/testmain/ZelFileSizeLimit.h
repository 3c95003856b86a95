// While one lives, regular files of this process cannot grow past a given
// size: a write beyond it fails as on a full disk (EFBIG), after writing
// what still fits. The tests' stand-in for a full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>

class ZelFileSizeLimit {
public:
    explicit ZelFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ZelFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ZelFileSizeLimit(const ZelFileSizeLimit&) = delete;
    ZelFileSizeLimit& operator=(const ZelFileSizeLimit&) = delete;
    bool Ok() const { return ok_; }

private:
    struct rlimit old_ {};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};
