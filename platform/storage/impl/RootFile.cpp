/*
 * Opens, creates and rewrites the disk file of a root storage. Opening takes the share locks first
 * and reads the element tree through the locked descriptor. Creation ends in the same write
 * routine as a later save: the tree goes into a temporary file in the target's directory, gets its
 * permissions and share markers, and is then renamed into place. The lock object moves to the new
 * descriptor only after the rename, so a failure up to then leaves the old file and its locks as
 * they were.
 */
#include "impl/RootFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <new>

#include "NativePath.h"
#include "StorageTestHooks.h"
#include "impl/CompoundFileIO.h"

namespace zelstg {

namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
ZelStorageCommitHook& Hook() {
    static ZelStorageCommitHook h;
    return h;
}

// The directory part, usable in a path: "/x/y" gives "/x", "/y" gives "/" and a bare "y" gives
// ".".
std::string DirName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Follows a symbolic link so that the replacement lands on the link's target.
std::string Resolve(const std::string& native) {
    char buf[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given, which
    // creation relies on.
    if (realpath(native.c_str(), buf)) return buf;
    return native;
}

// Works out the mode a plainly created file would get. The mask is read from /proc because umask()
// can only report it by changing it for the whole process. A line "Umask: 0077" gives 0666 & ~077
// = 0600; if no such line is found, 022 gives 0644.
mode_t NewFileMode() {
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    return static_cast<mode_t>(0666 & ~mask);
}

// A file without any write permission counts as read-only even for a user
// whose rights would let the write through (as a read-only attribute does).
bool IsReadOnlyFile(const struct stat& st) { return (st.st_mode & 0222) == 0; }

HRESULT MissingFileCode(const std::string& path) {
    return IsDirectory(DirName(path)) ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND;
}

HRESULT ReadAll(int fd, std::vector<BYTE>& out) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return StgCodeFromErrno(errno, false);
    try {
        out.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return StgCodeFromErrno(errno, false);
        // The file shrank after fstat; the resize below keeps only the bytes that really arrived.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return S_OK;
}

}  // namespace

// Unlinks only while the path still leads to the file this object holds, so a file that another
// open has put there survives. lock_ is destroyed after this body, so its descriptor is still open
// for the comparison.
RootFile::~RootFile() {
    if (deleteOnRelease_ && lock_.Fd() >= 0 && IsCurrent()) unlink(realPath_.c_str());
}

HRESULT RootFile::Open(const std::string& storedPath, const ShareMode& mode, std::unique_ptr<RootFile>& file,
                       std::shared_ptr<Element>& tree) {
    const std::string native = ZelNativePath(storedPath);
    if (native.empty()) return STG_E_INVALIDNAME;
    std::unique_ptr<RootFile> f(new RootFile);
    f->storedPath_ = storedPath;
    f->realPath_ = Resolve(native);

    HRESULT opened = S_OK;
    const int fd = OpenRegularFile(f->realPath_, mode.write ? O_RDWR : O_RDONLY, opened);
    if (fd < 0) return opened == STG_E_FILENOTFOUND ? MissingFileCode(f->realPath_) : opened;
    struct stat st {};
    if (fstat(fd, &st) != 0 || (mode.write && IsReadOnlyFile(st))) {
        close(fd);
        return STG_E_ACCESSDENIED;
    }
    HRESULT hr = f->lock_.Acquire(fd, mode);
    // Acquire has already closed fd on failure, so it must not be closed again here.
    if (FAILED(hr)) return hr;
    hr = ReadCompoundFile(f->lock_.Fd(), f->realPath_, tree);
    if (FAILED(hr)) return hr;
    file = std::move(f);
    return S_OK;
}

HRESULT RootFile::Create(LPCOLESTR storedPath, const ShareMode& mode, bool replace, bool convert,
                         std::unique_ptr<RootFile>& file, std::shared_ptr<Element>& tree) {
    std::unique_ptr<RootFile> f(new RootFile);
    auto root = Element::NewStorage("");
    HRESULT result = S_OK;

    if (!storedPath) {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelstg-XXXXXX";
        const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) return StgCodeFromErrno(errno, true);
        f->storedPath_ = f->realPath_ = tmpl;
        f->deleteOnRelease_ = true;
        HRESULT hr = f->lock_.Acquire(fd, mode);
        if (FAILED(hr)) {
            // The destructor would not remove the file here: with Acquire failed, lock_ has no
            // descriptor.
            unlink(tmpl.c_str());
            return hr;
        }
    } else {
        const std::string native = ZelNativePath(storedPath);
        if (native.empty()) return STG_E_INVALIDNAME;
        f->storedPath_ = storedPath;
        f->realPath_ = Resolve(native);
        struct stat st {};
        if (stat(f->realPath_.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return STG_E_ACCESSDENIED;
            if (!replace && !convert) return STG_E_FILEALREADYEXISTS;
            if (IsReadOnlyFile(st)) return STG_E_ACCESSDENIED;
            const int fd = open(f->realPath_.c_str(), O_CLOEXEC | O_RDWR);
            if (fd < 0) return StgCodeFromErrno(errno, true);
            // The old file is locked before anything is replaced, so a conflicting open elsewhere
            // stops the creation with the file untouched.
            HRESULT hr = f->lock_.Acquire(fd, mode);
            if (FAILED(hr)) return hr;
            if (convert) {
                auto contents = Element::NewStream("CONTENTS");
                hr = ReadAll(f->lock_.Fd(), contents->bytes->Data());
                if (FAILED(hr)) return hr;
                root->children.push_back(std::move(contents));
                result = STG_S_CONVERTED;
            }
        } else {
            // errno still comes from the stat above. Only ENOENT means the name is free; another
            // error says nothing about whether the file exists.
            if (errno != ENOENT) return StgCodeFromErrno(errno, true);
            if (!IsDirectory(DirName(f->realPath_))) return STG_E_PATHNOTFOUND;
            // There is no descriptor to lock yet. The mode is stored so that Prepare, called from
            // WriteTo, can place these markers on the new file.
            f->lock_.SetMode(mode);
            f->isNew_ = true;
        }
    }

    // Even an empty storage is written at once, so the file on disk is a compound file by the time
    // the caller gets it.
    HRESULT hr = f->WriteTo(*root, f->isNew_);
    if (FAILED(hr)) return hr;
    file = std::move(f);
    tree = std::move(root);
    return result;
}

HRESULT RootFile::Write(const Element& tree) { return WriteTo(tree, false); }

HRESULT RootFile::WriteTo(const Element& tree, bool mustNotExist) {
    // The same directory means the same file system, which rename needs. For "/d/a.stg" the
    // template is "/d/.a.stg.zel-XXXXXX", and mkostemp fills in the X's in place.
    std::string tmp = DirName(realPath_) + "/." + BaseName(realPath_) + ".zel-XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return StgCodeFromErrno(errno, true);

    // Opens that arrive while the file is being replaced are refused for the
    // moment (a lock violation, which callers retry).
    lock_.SetReplacing(true);
    HRESULT hr = WriteCompoundFile(fd, realPath_, tree);
    if (SUCCEEDED(hr)) {
        struct stat st {};
        // mkostemp creates files with mode 0600, so the replacement takes over the old file's
        // permission bits, or the usual ones for a new file.
        const mode_t perms = (!isNew_ && lock_.Fd() >= 0 && fstat(lock_.Fd(), &st) == 0)
                                 ? static_cast<mode_t>(st.st_mode & 07777)
                                 : NewFileMode();
        fchmod(fd, perms);
    }
    if (SUCCEEDED(hr)) {
        ZelStorageCommitHook hook;
        {
            std::lock_guard<std::mutex> g(HookMutex());
            // The hook is copied under the mutex and called outside it, so a hook may install
            // another one without a deadlock. It runs after the new file is written and before the
            // rename; a failure code from it abandons the write.
            hook = Hook();
        }
        if (hook) hr = hook(realPath_);
    }
    bool prepared = false;
    if (SUCCEEDED(hr)) {
        hr = lock_.Prepare(fd);
        prepared = SUCCEEDED(hr);
    }
    if (SUCCEEDED(hr)) {
        int rc;
        if (mustNotExist) {
            // Another process may have created the file since the stat in Create; RENAME_NOREPLACE
            // then fails instead of overwriting it.
            rc = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, realPath_.c_str(), RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // File systems without the no-replace rename: a hard link
                // fails just as well when the name is taken.
                rc = link(tmp.c_str(), realPath_.c_str());
                // After link the file has two names; the temporary one goes.
                if (rc == 0) unlink(tmp.c_str());
            }
        } else {
            rc = rename(tmp.c_str(), realPath_.c_str());
        }
        if (rc != 0) hr = StgCodeFromErrno(errno, true);
    }
    // Must come before Adopt, while lock_ still holds the descriptor that carries the marker. On
    // failure that descriptor stays in use, and a marker left on it would keep refusing other
    // opens.
    lock_.SetReplacing(false);
    if (FAILED(hr)) {
        // After a successful Prepare the descriptor belongs to lock_ and Drop closes it; before
        // that it is still ours to close.
        if (prepared)
            lock_.Drop();
        else
            close(fd);
        unlink(tmp.c_str());
        return hr;
    }
    lock_.Adopt();
    isNew_ = false;
    // The rename is a change to the directory, so the directory is synced too. This is best
    // effort: the new file is already in place, and a failure here does not change the answer.
    const int dirFd = open(DirName(realPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return S_OK;
}

bool RootFile::IsCurrent() const {
    struct stat onDisk {};
    struct stat mine {};
    if (lock_.Fd() < 0 || fstat(lock_.Fd(), &mine) != 0) return false;
    if (stat(realPath_.c_str(), &onDisk) != 0) return false;
    // A replacement by rename puts another inode under the same path, so equal device and inode
    // numbers mean the same file.
    return onDisk.st_dev == mine.st_dev && onDisk.st_ino == mine.st_ino;
}

}  // namespace zelstg

void ZelStorageSetCommitHook(ZelStorageCommitHook hook) {
    std::lock_guard<std::mutex> g(zelstg::HookMutex());
    zelstg::Hook() = std::move(hook);
}
