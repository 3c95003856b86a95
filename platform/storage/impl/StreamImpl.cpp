#include <algorithm>
#include <cstring>
#include <new>

#include "impl/StorageObjects.h"

namespace zelstg {

namespace {

// Stream sizes are 32-bit in the compound files written here.
constexpr ULONGLONG kMaxStreamSize = 0xFFFFFFFFull;

char* DupName(const std::string& s) {
    char* p = static_cast<char*>(CoTaskMemAlloc(s.size() + 1));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

}  // namespace

StreamImpl::StreamImpl(StorageImpl* parent, std::shared_ptr<Element> node, DWORD mode)
    : parent_(parent), node_(std::move(node)), mode_(mode) {}

StreamImpl::~StreamImpl() {
    if (parent_) parent_->Forget(this);
}

HRESULT StreamImpl::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IStream) || IsEqualGUID(riid, IID_ISequentialStream)) {
        AddRef();
        *ppv = static_cast<IStream*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG StreamImpl::AddRef() { return ++refs_; }

ULONG StreamImpl::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

void StreamImpl::Invalidate() {
    parent_ = nullptr;
    node_.reset();
}

HRESULT StreamImpl::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (pcbRead) *pcbRead = 0;
    if (!node_) return STG_E_REVERTED;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    if ((mode_ & STGM_ACCESS_MASK) == STGM_WRITE) return STG_E_ACCESSDENIED;
    ULONG got = 0;
    HRESULT hr = node_->bytes->ReadAt(pos_, pv, cb, &got);
    if (FAILED(hr)) return hr;
    pos_ += got;
    if (pcbRead) *pcbRead = got;
    return S_OK;
}

HRESULT StreamImpl::PrepareWrite(ULONGLONG end) {
    if (!node_) return STG_E_REVERTED;
    if ((mode_ & STGM_ACCESS_MASK) == STGM_READ) return STG_E_ACCESSDENIED;
    if (parent_ && !parent_->CanWrite()) return STG_E_ACCESSDENIED;
    if (end > kMaxStreamSize) return STG_E_MEDIUMFULL;
    // Bytes shared with another tree (the committed state, a copy) are copied
    // before they change.
    if (node_->bytes.use_count() > 1) {
        try {
            node_->bytes = std::make_shared<StreamBytes>(*node_->bytes);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }
    return node_->bytes->Materialize();
}

HRESULT StreamImpl::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    HRESULT hr = PrepareWrite(pos_ + cb);
    if (FAILED(hr)) return hr;
    if (cb == 0) return S_OK;
    auto& data = node_->bytes->Data();
    try {
        if (data.size() < pos_ + cb) data.resize(static_cast<std::size_t>(pos_ + cb));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    std::memcpy(data.data() + pos_, pv, cb);
    pos_ += cb;
    node_->mtime = NowFileTime();
    if (parent_) parent_->Touch();
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
}

HRESULT StreamImpl::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    if (!node_) return STG_E_REVERTED;
    ULONGLONG base;
    switch (dwOrigin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = pos_; break;
    case STREAM_SEEK_END: base = node_->bytes->Size(); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    const LONGLONG move = dlibMove.QuadPart;
    ULONGLONG target;
    if (move < 0) {
        const ULONGLONG back = static_cast<ULONGLONG>(-(move + 1)) + 1;
        if (back > base) return STG_E_INVALIDFUNCTION;
        target = base - back;
    } else {
        if (static_cast<ULONGLONG>(move) > kMaxStreamSize || base + static_cast<ULONGLONG>(move) > kMaxStreamSize)
            return STG_E_INVALIDFUNCTION;
        target = base + static_cast<ULONGLONG>(move);
    }
    pos_ = target;
    if (plibNewPosition) plibNewPosition->QuadPart = pos_;
    return S_OK;
}

HRESULT StreamImpl::SetSize(ULARGE_INTEGER libNewSize) {
    HRESULT hr = PrepareWrite(libNewSize.QuadPart);
    if (FAILED(hr)) return hr;
    auto& data = node_->bytes->Data();
    if (data.size() == libNewSize.QuadPart) return S_OK;
    try {
        data.resize(static_cast<std::size_t>(libNewSize.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_MEDIUMFULL;
    }
    node_->mtime = NowFileTime();
    if (parent_) parent_->Touch();
    return S_OK;
}

HRESULT StreamImpl::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) {
    if (pcbRead) pcbRead->QuadPart = 0;
    if (pcbWritten) pcbWritten->QuadPart = 0;
    if (!node_) return STG_E_REVERTED;
    if (!pstm) return STG_E_INVALIDPOINTER;
    std::vector<BYTE> buf(1 << 16);
    ULONGLONG left = cb.QuadPart, readTotal = 0, writtenTotal = 0;
    HRESULT hr = S_OK;
    while (left > 0) {
        const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(left, buf.size()));
        ULONG got = 0;
        hr = Read(buf.data(), want, &got);
        if (FAILED(hr) || got == 0) break;
        readTotal += got;
        ULONG put = 0;
        hr = pstm->Write(buf.data(), got, &put);
        writtenTotal += put;
        if (FAILED(hr)) break;
        left -= got;
    }
    if (pcbRead) pcbRead->QuadPart = readTotal;
    if (pcbWritten) pcbWritten->QuadPart = writtenTotal;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT StreamImpl::Commit(DWORD) { return node_ ? S_OK : STG_E_REVERTED; }
HRESULT StreamImpl::Revert() { return node_ ? S_OK : STG_E_REVERTED; }
HRESULT StreamImpl::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT StreamImpl::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT StreamImpl::Stat(STATSTG* st, DWORD grfStatFlag) {
    if (!st) return STG_E_INVALIDPOINTER;
    if (!node_) return STG_E_REVERTED;
    *st = STATSTG{};
    if (!(grfStatFlag & STATFLAG_NONAME)) {
        st->pwcsName = DupName(node_->name);
        if (!st->pwcsName) return STG_E_INSUFFICIENTMEMORY;
    }
    st->type = STGTY_STREAM;
    st->cbSize.QuadPart = node_->bytes->Size();
    st->mtime = node_->mtime;
    st->ctime = node_->ctime;
    st->atime = node_->atime;
    st->grfMode = mode_;
    return S_OK;
}

HRESULT StreamImpl::Clone(IStream** ppstm) {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!node_) return STG_E_REVERTED;
    auto* clone = new (std::nothrow) StreamImpl(parent_, node_, mode_);
    if (!clone) return STG_E_INSUFFICIENTMEMORY;
    clone->pos_ = pos_;
    if (parent_) parent_->Adopt(clone);
    *ppstm = clone;
    return S_OK;
}

}  // namespace zelstg
