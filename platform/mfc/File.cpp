// CFile over POSIX descriptors, with share modes as advisory locks.
#include "CFile.h"

#include "NativePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Wraps a POSIX descriptor in CFile, turning failing system calls into CFileException and giving
// each open a share mode that other opens through this code respect. Open does the central work:
// it decodes the flags, opens the descriptor, checks the share mode, truncates if asked, and only
// then stores the descriptor and access rights in the object. Read, Write and SetLength test those
// stored rights before touching the file. The share locks belong to the open file description, so
// they last until the descriptor is closed, whether by Close, Abort or the destructor. The static
// functions at the end work on names alone and need no open file.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Share modes are kept as open-file-description locks on four bytes far
// beyond any real data: every open holds a read lock on the byte of each
// access it has and of each access it denies. An open conflicts when another
// open holds a lock on the "deny" byte of an access it wants, or on the
// "access" byte of an access it denies.
constexpr off_t kShareBase = static_cast<off_t>(0x7FFFFFFFFFFF0000LL);
constexpr off_t kAccessRead = kShareBase + 0;
constexpr off_t kAccessWrite = kShareBase + 1;
constexpr off_t kDenyRead = kShareBase + 2;
constexpr off_t kDenyWrite = kShareBase + 3;

// A lock request of the given type on len bytes from start.
struct flock RangeLock(short type, off_t start, off_t len) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    return fl;
}

// Answers 0, or the errno of the failure (EWOULDBLOCK for a conflict).
// Locking that the file system does not offer is skipped.
int SetShareLock(int fd, off_t byte) {
    struct flock fl = RangeLock(F_RDLCK, byte, 1);
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EAGAIN || errno == EACCES) return EWOULDBLOCK;
    return 0;
}

// Asks whether a write lock could be placed on the byte, without placing it. A write lock clashes
// with read locks of other opens but never with those of this descriptor's own open file
// description, so the marks just taken by ApplyShareMode do not count. A failing query is taken as
// "nobody holds it".
bool OthersHold(int fd, off_t byte) {
    struct flock fl = RangeLock(F_WRLCK, byte, 1);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

// Example: a first open that reads and denies writing locks kAccessRead and kDenyWrite. A second
// open that wants to write locks kAccessWrite, finds kDenyWrite held and gets EWOULDBLOCK. A third
// that reads and denies nothing finds kDenyRead free and succeeds.
int ApplyShareMode(int fd, bool wantRead, bool wantWrite, bool denyRead, bool denyWrite) {
    // Take ours first, then look for conflicts: two opens racing each other
    // then both see the other and both fail, never both succeed.
    const struct {
        bool on;
        off_t byte;
    } mine[] = {{wantRead, kAccessRead}, {wantWrite, kAccessWrite}, {denyRead, kDenyRead}, {denyWrite, kDenyWrite}};
    // These are read locks, which coexist, so several opens can mark the same byte. On failure the
    // marks already taken are not undone here; the caller must close fd, which drops them.
    for (const auto& m : mine)
        if (m.on)
            if (int e = SetShareLock(fd, m.byte)) return e;
    if ((wantRead && OthersHold(fd, kDenyRead)) || (wantWrite && OthersHold(fd, kDenyWrite)) ||
        (denyRead && OthersHold(fd, kAccessRead)) || (denyWrite && OthersHold(fd, kAccessWrite)))
        return EWOULDBLOCK;
    return 0;
}

}  // namespace

CFile::CFile() = default;

// Only stores the descriptor: no share locks are taken and no file name is recorded.
CFile::CFile(int hFile) : m_hFile(hFile) {}

// A constructor that throws gets no destructor call, so this relies on Open closing its descriptor
// on each failing path.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) throw e;
}

// Errors from close are ignored here, since a destructor must not throw; call Close to learn of
// them.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) ::close(m_hFile);
    m_hFile = hFileNull;
}

void CFile::ThrowErrno(int nErrno) const { CFileException::ThrowErrno(nErrno, m_strFileName); }

// Reports failure through the return value and, when given, pError. The descriptor and access
// members are set only after the last check, so a failed call leaves the object without an open
// file.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto fail = [&](int cause, int err) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = err;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };
    // Tested before m_strFileName is assigned, so that a refused second Open keeps the name of the
    // file already open.
    if (m_hFile != hFileNull) return fail(CFileException::generic, EBUSY);
    if (lpszFileName == nullptr || *lpszFileName == 0) return fail(CFileException::badPath, ENOENT);
    m_strFileName = lpszFileName;

    // The low two bits select the access. The value 3 is refused; otherwise the file is readable
    // unless modeWrite was given and writable unless modeRead was given.
    UINT access = nOpenFlags & 3;
    if (access == 3) return fail(CFileException::generic, EINVAL);
    bool wantRead = access != modeWrite;
    bool wantWrite = access != modeRead;
    UINT share = nOpenFlags & 0x70;
    // shareCompat is treated exactly like shareExclusive. A share value not named in these two
    // lines denies nothing.
    bool denyRead = share == shareCompat || share == shareExclusive || share == shareDenyRead;
    bool denyWrite = share == shareCompat || share == shareExclusive || share == shareDenyWrite;

    std::string native = ZelNativePath(lpszFileName);
    int oflags = O_CLOEXEC;
    if (nOpenFlags & modeCreate) oflags |= O_CREAT;
    // A write-only open still reads at the descriptor level, so that it can
    // hold the read locks of the share protocol.
    int fd = -1;
    if (wantWrite) {
        fd = ::open(native.c_str(), oflags | O_RDWR, 0666);
        // The file may grant write but not read permission, so a purely writing caller gets a
        // second try without read access.
        if (fd < 0 && errno == EACCES && !wantRead) fd = ::open(native.c_str(), oflags | O_WRONLY, 0666);
    } else {
        fd = ::open(native.c_str(), oflags | O_RDONLY, 0666);
    }
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        int err = errno;
        return fail(CFileException::ErrnoToException(err), err);
    }
    // Opening a directory read-only succeeds on POSIX, so directories have to be turned away
    // explicitly.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }
    if (int err = ApplyShareMode(fd, wantRead, wantWrite, denyRead, denyWrite)) {
        ::close(fd);
        return fail(err == EWOULDBLOCK ? CFileException::sharingViolation : CFileException::ErrnoToException(err), err);
    }
    // Truncate only once the share check has let us in.
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return fail(CFileException::ErrnoToException(err), err);
    }
    m_hFile = fd;
    m_nOpenFlags = nOpenFlags;
    m_bCanRead = wantRead;
    m_bCanWrite = wantWrite;
    m_bCloseOnDelete = TRUE;
    // Clears what an earlier failure may have left in a reused exception object.
    if (pError) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = -1;
        pError->m_strFileName = lpszFileName;
    }
    return TRUE;
}

// Seeking by 0 from the current place reports the position without moving it.
ULONGLONG CFile::GetPosition() const {
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

// An unknown nFrom raises the invalid argument exception, while a target before the start of the
// file raises badSeek. In a 10-byte file, Seek(-4, end) answers 6 and Seek(-11, end) throws. Going
// past the end is allowed; the file grows only when something is written there.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowInvalidArgException();
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        int err = errno;
        if (err == EINVAL) AfxThrowFileException(CFileException::badSeek, err, m_strFileName);
        ThrowErrno(err);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

// Extending fills the new part with zero bytes. The file position stays where it was, even if it
// now lies past the end.
void CFile::SetLength(ULONGLONG dwNewLen) {
    if (!m_bCanWrite) AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0) ThrowErrno(errno);
}

// Loops because read may deliver fewer bytes than asked. A result below nCount therefore means end
// of file, not an error: asking for 100 bytes with 60 left reads 60, then gets 0 and answers 60.
// Bytes already read are not reported if a later pass throws.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!m_bCanRead) AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    char* p = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_hFile, p + done, nCount - done);
        if (n < 0) {
            // A signal arrived before any data was transferred; the same request is repeated.
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Either all nCount bytes are written or an exception is thrown; in that case a leading part may
// already be in the file.
void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!m_bCanWrite) AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    const char* p = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        // Without this exit, a write that makes no progress would loop forever.
        if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    if (m_hFile == hFileNull || !m_bCanWrite) return;
    // EINVAL means the descriptor does not support syncing, such as a pipe, and EROFS is likewise
    // tolerated; neither is reported as a failed flush.
    if (::fdatasync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
    int fd = m_hFile;
    // The object is marked closed before close can fail, so a throw never leads to a second close
    // of the same descriptor, and calling Close again does nothing. EINTR is not retried because
    // Linux has already released the descriptor by then.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (fd != hFileNull && ::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

// Like Close, but drops any error instead of throwing, so it can be used while handling another
// failure.
void CFile::Abort() {
    if (m_hFile != hFileNull) ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

// A write lock needs a writable descriptor, so files open for reading get a shared lock instead.
// The request does not wait: a range locked by someone else gives lockViolation immediately.
void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    struct flock fl =
        RangeLock(m_bCanWrite ? F_WRLCK : F_RDLCK, static_cast<off_t>(dwPos), static_cast<off_t>(dwCount));
    if (::fcntl(m_hFile, F_OFD_SETLK, &fl) != 0) {
        int err = errno;
        AfxThrowFileException(err == EAGAIN || err == EACCES ? CFileException::lockViolation
                                                             : CFileException::ErrnoToException(err),
                              err, m_strFileName);
    }
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    struct flock fl = RangeLock(F_UNLCK, static_cast<off_t>(dwPos), static_cast<off_t>(dwCount));
    if (::fcntl(m_hFile, F_OFD_SETLK, &fl) != 0) ThrowErrno(errno);
}

namespace {

void FillStatus(const struct stat& st, const char* given, CFileStatus& rStatus) {
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    BYTE attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= CFile::directory;
    // Looks only at the owner's write bit, not at whether the calling user may write.
    if (!(st.st_mode & S_IWUSR)) attr |= CFile::readOnly;
    rStatus.m_attribute = attr;
    // A name longer than the buffer is cut to fit and still terminated.
    std::snprintf(rStatus.m_szFullName, sizeof rStatus.m_szFullName, "%s", given ? given : "");
}

}  // namespace

// Asks through the descriptor, so the answer concerns the open file even if its name has since
// changed.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    struct stat st {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0) return FALSE;
    FillStatus(st, m_strFileName, rStatus);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    if (lpszFileName == nullptr) return FALSE;
    struct stat st {};
    if (::stat(ZelNativePath(lpszFileName).c_str(), &st) != 0) return FALSE;
    FillStatus(st, lpszFileName, rStatus);
    return TRUE;
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    // Like the framework, renaming never replaces an existing file.
    std::string from = ZelNativePath(lpszOldName ? lpszOldName : "");
    std::string to = ZelNativePath(lpszNewName ? lpszNewName : "");
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        if (err == EINVAL || err == ENOSYS) {  // file system without the flag
            struct stat st {};
            // lstat does not follow links, so even a dangling symbolic link counts as an existing
            // target.
            if (::lstat(to.c_str(), &st) == 0) CFileException::ThrowErrno(EEXIST, lpszOldName);
            if (::rename(from.c_str(), to.c_str()) == 0) return;
            err = errno;
        }
        CFileException::ThrowErrno(err, lpszOldName);
    }
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (::unlink(ZelNativePath(lpszFileName ? lpszFileName : "").c_str()) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}

// Cuts after the last separator of either style. A colon counts only at index 1, as after a drive
// letter: "C:notes.txt" gives "notes.txt", but "dir/a:b.txt" gives "a:b.txt". Without a separator
// cut stays -1 and the whole path is returned.
CString CFile::GetFileName() const {
    const CString& path = m_strFileName;
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        char c = path.GetAt(i);
        if (c == '\\' || c == '/' || (c == ':' && i == 1)) cut = i;
    }
    return path.Mid(cut + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot at index 0 does not start an extension, so ".profile" stays whole; "a.tar.gz" becomes
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}
