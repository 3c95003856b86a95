#include "OutputFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// The umask as the kernel reports it, without changing it (changing it for a
// moment would race with other threads creating files).
bool ReadUmask(mode_t& rMask) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        rMask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
        return true;
    }
    return false;
}

// Why a file of the target folder may not be replaced, from one status
// call by its name in the folder; empty when it may (or is not there). As
// OutputTargetRefusal, but most files of an earlier run are the user's own
// and writable, which their status alone tells.
std::string ReplacementRefusalAt(int nFolderFd, const char* lpszName) {
    struct stat st {};
    if (::fstatat(nFolderFd, lpszName, &st, 0) != 0) return std::string();
    if (S_ISDIR(st.st_mode)) return SystemErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return std::string();
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return SystemErrorText(EACCES);
    const uid_t user = ::geteuid();
    if (user == 0 || (st.st_uid == user && (st.st_mode & S_IWUSR) != 0)) return std::string();
    if (::faccessat(nFolderFd, lpszName, W_OK, AT_EACCESS) != 0) return SystemErrorText(errno);
    return std::string();
}

// Unlinks every entry of the open folder; only system calls, so that it
// may run in a process forked from one with other threads.
void UnlinkEntries(int nFolderFd) {
    alignas(8) char buffer[32768];
    for (;;) {
        const long nRead = ::syscall(SYS_getdents64, nFolderFd, buffer, sizeof buffer);
        if (nRead <= 0) return;
        for (long at = 0; at < nRead;) {
            // struct linux_dirent64: inode, offset, record length, type, name.
            unsigned short nRecord = 0;
            std::memcpy(&nRecord, buffer + at + 16, sizeof nRecord);
            const char* lpszName = buffer + at + 19;
            if (std::strcmp(lpszName, ".") != 0 && std::strcmp(lpszName, "..") != 0) ::unlinkat(nFolderFd, lpszName, 0);
            at += nRecord;
        }
    }
}

// Closes every descriptor but the two.
void CloseAllBut(int nFirst, int nSecond) {
    const auto low = static_cast<unsigned>(std::min(nFirst, nSecond));
    const auto high = static_cast<unsigned>(std::max(nFirst, nSecond));
    if (low > 0) ::close_range(0, low - 1, 0);
    if (high > low + 1) ::close_range(low + 1, high - 1, 0);
    ::close_range(high + 1, ~0u, 0);
}

}  // namespace

mode_t NewOutputFileMode() {
    mode_t mask = 0;
    if (!ReadUmask(mask)) {
        mask = ::umask(0);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

std::string SystemErrorText(int nErrno) { return std::generic_category().message(nErrno); }

std::string OutputTargetRefusal(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return std::string();
    if (S_ISDIR(st.st_mode)) return SystemErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return std::string();
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return SystemErrorText(errno);
    // The superuser may write any file; one that grants nobody a write is
    // still meant to stay as it is.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return SystemErrorText(EACCES);
    return std::string();
}

// ---- OutputTempFile --------------------------------------------------------------------------

OutputTempFile::OutputTempFile(const fs::path& target, const char* lpszTag) : m_target(target) {
    if (target.filename().empty()) {
        m_error = SystemErrorText(EISDIR);
        return;
    }
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + "." + lpszTag + "-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = SystemErrorText(errno);
        return;
    }
    // mkostemp makes the file for its owner only; the output gets the
    // permissions any new file of the user gets.
    if (::fchmod(fd, NewOutputFileMode()) != 0 || ::close(fd) != 0) {
        m_error = SystemErrorText(errno);
        ::unlink(pattern.c_str());
        return;
    }
    m_temporary = pattern;
}

OutputTempFile::~OutputTempFile() {
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

bool OutputTempFile::Commit(std::string& error) {
    if (m_temporary.empty()) {
        error = m_error;
        return false;
    }
    error = OutputTargetRefusal(m_target);
    if (error.empty() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) error = SystemErrorText(errno);
    if (!error.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

// ---- OutputTempFolder ------------------------------------------------------------------------

OutputTempFolder::OutputTempFolder(const fs::path& folder, const std::string& baseName, const char* lpszTag,
                                   OldFiles oldFiles)
    : m_folder(folder), m_oldFiles(oldFiles) {
    std::string pattern = (folder / ("." + baseName + "." + lpszTag + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_error = SystemErrorText(errno);
        return;
    }
    m_temporary = pattern;
}

OutputTempFolder::~OutputTempFolder() {
    if (m_temporary.empty()) return;
    TakeBackMovedFiles();
    CloseFolders();
    std::error_code ignored;
    fs::remove_all(m_temporary, ignored);
}

void OutputTempFolder::CloseFolders() {
    if (m_nTemporaryFd >= 0) ::close(m_nTemporaryFd);
    if (m_nTargetFd >= 0) ::close(m_nTargetFd);
    m_nTemporaryFd = m_nTargetFd = -1;
}

bool OutputTempFolder::ListTarget() {
    if (m_temporary.empty()) return false;
    m_targetNames.clear();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder, ec)) m_targetNames.insert(entry.path().filename().string());
    if (ec) return false;
    m_targetNames.erase(m_temporary.filename().string());
    m_bTargetEmpty = m_targetNames.empty();
    m_bTargetListed = OpenFolders();
    return m_bTargetListed;
}

bool OutputTempFolder::OpenFolders() {
    if (m_nTemporaryFd < 0) m_nTemporaryFd = ::open(m_temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_nTemporaryFd >= 0 && m_nTargetFd < 0) m_nTargetFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_nTemporaryFd >= 0 && m_nTargetFd >= 0;
}

void OutputTempFolder::MoveNewFile(const std::string& name) {
    // A folder that held nothing takes the whole run at once at the commit.
    if (!m_bTargetListed || m_bTargetEmpty || m_targetNames.count(name) != 0) return;
    // A file of the name that came meanwhile is not replaced: the move then
    // fails, and Commit deals with the file.
    if (::renameat2(m_nTemporaryFd, name.c_str(), m_nTargetFd, name.c_str(), RENAME_NOREPLACE) != 0) return;
    // The file as moved (its inode and change time: a file made later in
    // its place may get the freed inode again, not the same change time).
    MovedFile moved{name};
    struct stat st {};
    if (::fstatat(m_nTargetFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        moved.inode = st.st_ino;
        moved.changed = st.st_ctim;
    }
    m_moved.push_back(std::move(moved));
}

void OutputTempFolder::TakeBackMovedFiles() {
    for (const MovedFile& moved : m_moved) {
        struct stat st {};
        if (::fstatat(m_nTargetFd, moved.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == moved.inode &&
            st.st_ctim.tv_sec == moved.changed.tv_sec && st.st_ctim.tv_nsec == moved.changed.tv_nsec)
            ::unlinkat(m_nTargetFd, moved.name.c_str(), 0);
    }
    m_moved.clear();
}

bool OutputTempFolder::Commit(const std::string& lastName, std::string& error) {
    error.clear();
    if (m_temporary.empty()) {
        error = m_error;
        return false;
    }
    // Moved between the two folders' descriptors: no path is walked again.
    if (!OpenFolders()) {
        error = m_folder.string() + ": " + SystemErrorText(errno);
        return false;
    }
    // Only a file already in the target folder can refuse its replacement:
    // the folder's names are read once, and only those the run replaces are
    // checked, each once (a first publish of thousands of pages checks none).
    // A name of both folders is a file the run replaces: its one status
    // call decides. Nothing is held per name (a folder of a million rows'
    // pages holds tens of thousands).
    std::error_code ec;
    bool bListed = true;
    bool bOnlyRunFiles = true;
    {
        std::unordered_set<std::string> moved;
        for (const MovedFile& file : m_moved) moved.insert(file.name);
        const std::string own = m_temporary.filename().string();
        fs::directory_iterator entries(m_folder, ec);
        for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
            const std::string name = entries->path().filename().string();
            if (name == own) continue;
            struct stat st {};
            if (::fstatat(m_nTemporaryFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (moved.count(name) == 0) bOnlyRunFiles = false;
                continue;
            }
            const std::string refusal = ReplacementRefusalAt(m_nTargetFd, name.c_str());
            if (!refusal.empty()) {
                error = (m_folder / name).string() + ": " + refusal;
                return false;
            }
        }
        bListed = !ec;
    }
    if (bListed && bOnlyRunFiles && ExchangeFolders()) return true;

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_temporary, ec)) names.push_back(entry.path().filename().string());
    if (ec) {
        error = ec.message();
        return false;
    }
    // The last name at the end; the rest in a fixed order.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if ((a == lastName) != (b == lastName)) return b == lastName;
        return a < b;
    });
    // A folder that could not be listed: any file may be one it replaces.
    if (!bListed)
        for (const std::string& name : names) {
            const std::string refusal = OutputTargetRefusal(m_folder / name);
            if (!refusal.empty()) {
                error = (m_folder / name).string() + ": " + refusal;
                return false;
            }
        }
    for (const std::string& name : names) {
        if (::renameat(m_nTemporaryFd, name.c_str(), m_nTargetFd, name.c_str()) != 0) {
            error = (m_folder / name).string() + ": " + SystemErrorText(errno);
            return false;
        }
    }
    CloseFolders();
    m_moved.clear();
    fs::remove(m_temporary, ec);
    m_temporary.clear();
    return true;
}

bool OutputTempFolder::ExchangeFolders() {
    // The target by its name in its parent folder, which the exchange
    // renames: it must be the very folder the run wrote into.
    std::error_code ec;
    fs::path target = fs::absolute(m_folder, ec).lexically_normal();
    if (ec) return false;
    if (target.filename().empty()) target = target.parent_path();
    const std::string targetName = target.filename().string();
    if (targetName.empty() || targetName == "." || targetName == "..") return false;
    const int nParentFd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nParentFd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } parentCloser{nParentFd};
    struct stat byName {}, opened {}, parent {}, own {};
    if (::fstatat(nParentFd, targetName.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(m_nTargetFd, &opened) != 0 || ::fstat(nParentFd, &parent) != 0 || ::fstat(m_nTemporaryFd, &own) != 0)
        return false;
    // Not a link to the folder, a mount point or another user's folder,
    // and no access lists or other attributes the new folder would lack.
    if (!S_ISDIR(byName.st_mode) || byName.st_dev != opened.st_dev || byName.st_ino != opened.st_ino ||
        parent.st_dev != opened.st_dev || opened.st_uid != ::geteuid() || ::flistxattr(m_nTargetFd, nullptr, 0) != 0)
        return false;
    // The new folder is to be what the old one was to its users.
    if (own.st_gid != opened.st_gid && ::fchown(m_nTemporaryFd, static_cast<uid_t>(-1), opened.st_gid) != 0)
        return false;
    if (::fchmod(m_nTemporaryFd, opened.st_mode & 07777) != 0) return false;
    // Files moved early go back into the run's folder, each only while it
    // is still the file that was moved.
    for (const MovedFile& moved : m_moved) {
        struct stat st {};
        if (::fstatat(m_nTargetFd, moved.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_ino != moved.inode ||
            ::renameat2(m_nTargetFd, moved.name.c_str(), m_nTemporaryFd, moved.name.c_str(), RENAME_NOREPLACE) != 0)
            return false;
    }
    m_moved.clear();
    // Out of the target folder to stand beside it, then the two exchanged.
    const std::string ownName = m_temporary.filename().string();
    if (::renameat2(m_nTargetFd, ownName.c_str(), nParentFd, ownName.c_str(), RENAME_NOREPLACE) != 0) return false;
    if (::renameat2(nParentFd, ownName.c_str(), nParentFd, targetName.c_str(), RENAME_EXCHANGE) != 0) {
        // Back inside the target, where the files are moved one by one (the
        // descriptors follow the folder wherever it stands).
        if (::renameat2(nParentFd, ownName.c_str(), m_nTargetFd, ownName.c_str(), RENAME_NOREPLACE) != 0)
            m_temporary = target.parent_path() / ownName;
        return false;
    }
    CloseFolders();
    m_temporary.clear();
    // The old folder, now beside the new one, holds the earlier run's files.
    RemoveOldFolder(nParentFd, ownName);
    return true;
}

void OutputTempFolder::RemoveOldFolder(int nParentFd, const std::string& name) const {
    // A target that held nothing (a first publish into a new folder) leaves
    // an empty folder: it goes at once, without a process to remove it.
    if (::unlinkat(nParentFd, name.c_str(), AT_REMOVEDIR) == 0) return;
    const int nFd = ::openat(nParentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0) return;
    if (m_oldFiles == OldFiles::RemovedAfterCommit) {
        // A grandchild that init adopts, so that nobody need wait for it:
        // the child only starts it and ends, and is waited for here. After
        // the fork only system calls run (other threads may hold locks).
        const pid_t child = ::fork();
        if (child == 0) {
            const pid_t grandchild = ::fork();
            if (grandchild <= 0) {
                // Nothing of the program's stays open in it (a pipe it
                // writes to would not end), and it yields to everything
                // else. Without a grandchild the child removes them itself.
                if (grandchild == 0) {
                    CloseAllBut(nFd, nParentFd);
                    ::setpriority(PRIO_PROCESS, 0, 10);
                }
                UnlinkEntries(nFd);
                ::unlinkat(nParentFd, name.c_str(), AT_REMOVEDIR);
            }
            ::_exit(0);
        }
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            ::close(nFd);
            return;
        }
    }
    UnlinkEntries(nFd);
    ::close(nFd);
    ::unlinkat(nParentFd, name.c_str(), AT_REMOVEDIR);
}
