// The entry points of the compound-file layer: mode checks, then the file
// and the root storage object.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "NativePath.h"
#include "Storage.h"
#include "impl/CompoundFileIO.h"
#include "impl/StorageObjects.h"

using namespace zelstg;

namespace {

bool ValidShare(DWORD share) {
    return share == 0 || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE ||
           share == STGM_SHARE_DENY_READ || share == STGM_SHARE_DENY_NONE;
}

// Splits the mode word into the four facts that the lock markers express. Access is an
// enumeration, not a set of bits, so reading is anything but STGM_WRITE. STGM_READWRITE with
// STGM_SHARE_DENY_WRITE gives read, write and denyWrite; a share value of 0 denies nothing, just
// like STGM_SHARE_DENY_NONE.
ShareMode ShareModeOf(DWORD mode) {
    ShareMode m;
    const DWORD access = mode & STGM_ACCESS_MASK;
    m.read = access != STGM_WRITE;
    m.write = access != STGM_READ;
    const DWORD share = mode & STGM_SHARE_MASK;
    m.denyRead = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
    m.denyWrite = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;
    return m;
}

}  // namespace

HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD,
                       IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;

    std::string path;
    if (pstgPriority) {
        // The priority open names the file; it is given up for this open.
        STATSTG st{};
        HRESULT hr = pstgPriority->Stat(&st, STATFLAG_DEFAULT);
        // Released before the open below and whether or not Stat worked: once passed in, the
        // priority storage is used up, even if this call fails later.
        pstgPriority->Release();
        if (FAILED(hr)) return hr;
        path = st.pwcsName ? st.pwcsName : "";
        CoTaskMemFree(st.pwcsName);
    } else {
        if (!pwcsName) return STG_E_INVALIDNAME;
        path = pwcsName;
    }
    if (path.empty()) return STG_E_INVALIDNAME;

    const DWORD access = grfMode & STGM_ACCESS_MASK;
    DWORD share = grfMode & STGM_SHARE_MASK;
    const bool transacted = (grfMode & STGM_TRANSACTED) != 0;
    // 3 is the one value of the access field that names no access mode.
    if (access == 3 || !ValidShare(share)) return STG_E_INVALIDFLAG;
    if (grfMode & (STGM_CREATE | STGM_CONVERT)) return STG_E_INVALIDFLAG;
    if (grfMode & STGM_DELETEONRELEASE) return STG_E_INVALIDFUNCTION;
    DWORD mode = grfMode;
    if (grfMode & STGM_PRIORITY) {
        if (transacted || access != STGM_READ) return STG_E_INVALIDFLAG;
        // A priority open denies nothing to others, whatever share mode the caller passed. The
        // corrected value goes into mode, which both the locks and the storage object use.
        share = STGM_SHARE_DENY_NONE;
        mode = (mode & ~STGM_SHARE_MASK) | share;
    } else if (!transacted && access != STGM_READ && share != STGM_SHARE_EXCLUSIVE) {
        return STG_E_INVALIDFLAG;  // a direct writer must be alone
    }
    // Exclusion empties elements in the working copy. A direct storage has no separate copy, so
    // there it would empty the real contents.
    if (snbExclude && !transacted) return STG_E_INVALIDFUNCTION;

    std::unique_ptr<RootFile> file;
    std::shared_ptr<Element> tree;
    HRESULT hr = RootFile::Open(path, ShareModeOf(mode), file, tree);
    if (FAILED(hr)) return hr;
    auto* stg = new (std::nothrow) StorageImpl(std::move(file), std::move(tree), mode);
    if (!stg) return STG_E_INSUFFICIENTMEMORY;
    if (snbExclude) stg->ExcludeElements(snbExclude);
    *ppstgOpen = stg;
    return S_OK;
}

HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
    if (!ppstgOpen) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    const DWORD access = grfMode & STGM_ACCESS_MASK;
    const DWORD share = grfMode & STGM_SHARE_MASK;
    const bool transacted = (grfMode & STGM_TRANSACTED) != 0;
    if (access == STGM_READ || access == 3 || !ValidShare(share)) return STG_E_INVALIDFLAG;
    if (grfMode & STGM_PRIORITY) return STG_E_INVALIDFLAG;
    if ((grfMode & STGM_CREATE) && (grfMode & STGM_CONVERT)) return STG_E_INVALIDFLAG;
    // The same rule as in StgOpenStorage: direct mode needs exclusive access. Reading alone is
    // refused above, since creating a file writes it.
    if (!transacted && share != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
    // A null name is valid and asks for a temporary file; an empty one is an error.
    if (pwcsName && !*pwcsName) return STG_E_INVALIDNAME;

    std::unique_ptr<RootFile> file;
    std::shared_ptr<Element> tree;
    const HRESULT hr = RootFile::Create(pwcsName, ShareModeOf(grfMode), (grfMode & STGM_CREATE) != 0,
                                        (grfMode & STGM_CONVERT) != 0, file, tree);
    if (FAILED(hr)) return hr;
    // Set only after creation has succeeded, so a failed call does not delete a file that was
    // there before. Temporary files already have it set.
    if (grfMode & STGM_DELETEONRELEASE) file->SetDeleteOnRelease(true);
    auto* stg = new (std::nothrow) StorageImpl(std::move(file), std::move(tree), grfMode);
    if (!stg) return STG_E_INSUFFICIENTMEMORY;
    *ppstgOpen = stg;
    // Returns hr and not S_OK, because a conversion succeeds with STG_S_CONVERTED.
    return hr;
}

// Answers from the header alone, without reading the tree or placing share markers. A file that
// cannot be opened is reported as a missing file or a missing directory, depending on whether its
// parent directory exists.
HRESULT StgIsStorageFile(LPCOLESTR pwcsName) {
    if (!pwcsName || !*pwcsName) return STG_E_INVALIDNAME;
    const std::string native = ZelNativePath(pwcsName);
    HRESULT opened = S_OK;
    const int fd = zelstg::OpenRegularFile(native, O_RDONLY, opened);
    if (fd < 0) {
        if (opened == STG_E_FILENOTFOUND) {
            const auto slash = native.find_last_of('/');
            const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
            struct stat st {};
            return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND;
        }
        return opened;
    }
    HRESULT hr = zelstg::ProbeCompoundHeader(fd);
    // A damaged header behind a good signature still counts as a compound file here; opening it
    // may fail all the same.
    if (hr == STG_E_INVALIDHEADER) hr = S_OK;  // the signature is what makes a compound file
    close(fd);
    return hr;
}

HRESULT CreateMemoryStream(IStream** ppstm) {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    // The stream has no parent storage, and its element belongs to no tree, so the bytes live only
    // as long as the stream's element.
    try {
        *ppstm = new StreamImpl(nullptr, Element::NewStream(""), STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CreateMemoryStream(HANDLE hGlobal, BOOL, IStream** ppstm) {
    if (ppstm) *ppstm = nullptr;
    // Only a null handle is accepted, meaning fresh memory; a stream over an existing memory block
    // is refused.
    if (hGlobal) return E_INVALIDARG;
    return CreateMemoryStream(ppstm);
}
