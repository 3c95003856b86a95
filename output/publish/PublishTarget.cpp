#include "PublishTarget.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace fs = std::filesystem;

PublishTarget::PublishTarget(const fs::path& target, const char* lpszTag) : m_target(target) {
    if (target.filename().empty()) return;
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + "." + lpszTag + "-XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    // mkstemp makes the file for its owner only; the published file gets
    // the permissions any new file of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    m_temporary = pattern;
}

PublishTarget::~PublishTarget() {
    if (m_temporary.empty()) return;
    std::error_code ec;
    fs::remove(m_temporary, ec);
}

bool PublishTarget::Commit() {
    if (m_temporary.empty()) return false;
    std::error_code ec;
    fs::rename(m_temporary, m_target, ec);
    if (ec) {
        fs::remove(m_temporary, ec);
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}
