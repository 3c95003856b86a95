/*
 * Implements a storage object over an element tree, for roots and nested storages alike. base_ is
 * the state last committed and work_ the one being edited; in direct mode both are the same tree,
 * in transacted mode work_ is a clone. A nested storage's base_ is a node of its parent's work_,
 * so changes climb one level at a time until the root writes the file. Parents and open children
 * know each other by plain pointers, so whichever goes first must tell the other. After
 * invalidation an object answers STG_E_REVERTED.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "impl/EnumStatStg.h"
#include "impl/StorageObjects.h"

namespace zelstg {

namespace {

constexpr DWORD kChildStorageMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool WantsWrite(DWORD mode) { return (mode & STGM_ACCESS_MASK) != STGM_READ; }

bool Excludes(DWORD ciid, const IID* rgiid, const IID& iid) {
    for (DWORD i = 0; rgiid && i < ciid; ++i)
        if (IsEqualGUID(rgiid[i], iid)) return true;
    return false;
}

bool InSnb(SNB snb, const std::string& name) {
    for (SNB p = snb; p && *p; ++p)
        if (NamesEqual(*p, name)) return true;
    return false;
}

}  // namespace

StorageImpl::StorageImpl(std::unique_ptr<RootFile> file, std::shared_ptr<Element> tree, DWORD mode)
    : file_(std::move(file)), base_(std::move(tree)), mode_(mode), transacted_((mode & STGM_TRANSACTED) != 0) {
    // The clone gets new nodes but shares stream bytes, so opening transacted does not copy the
    // stream data.
    work_ = transacted_ ? CloneTree(*base_) : base_;
}

StorageImpl::StorageImpl(StorageImpl* parent, std::shared_ptr<Element> node, DWORD mode)
    : parent_(parent), base_(std::move(node)), mode_(mode), transacted_((mode & STGM_TRANSACTED) != 0) {
    work_ = transacted_ ? CloneTree(*base_) : base_;
}

// A transacted storage drops uncommitted changes here. The null test on base_ keeps an invalidated
// storage from writing. Children may outlive this object, so they are cut loose before their
// parent pointer would dangle.
StorageImpl::~StorageImpl() {
    // Direct roots keep their changes in memory until here (or a Commit); an
    // error at this point has nobody to report to, the file stays as it was.
    if (base_ && file_ && !transacted_ && dirty_ && CanWrite()) (void)file_->Write(*work_);
    InvalidateAllChildren();
    if (parent_) parent_->Forget(this);
}

HRESULT StorageImpl::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IStorage)) {
        AddRef();
        *ppv = static_cast<IStorage*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG StorageImpl::AddRef() { return ++refs_; }

ULONG StorageImpl::Release() {
    const ULONG left = --refs_;
    // The count is kept in a local because refs_ is gone after the delete.
    if (left == 0) delete this;
    return left;
}

// Cuts the storage and everything open below it off from the tree. With parent_ cleared, the
// destructor no longer calls Forget on a parent that may be gone by then.
void StorageImpl::Invalidate() {
    InvalidateAllChildren();
    base_.reset();
    work_.reset();
    parent_ = nullptr;
}

// Marks the change where it will have to be committed. A direct nested storage edits its parent's
// tree, so the mark climbs to the nearest transacted storage or the root. With a direct child
// inside a transacted root, only the root becomes dirty.
void StorageImpl::Touch() {
    if (!transacted_ && parent_)
        parent_->Touch();
    else
        dirty_ = true;
}

void StorageImpl::Adopt(OpenChild* child) { children_.push_back(child); }

void StorageImpl::Forget(OpenChild* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Write access needs the whole chain: a storage opened for writing under a read-only parent cannot
// write.
bool StorageImpl::CanWrite() const {
    if (!WantsWrite(mode_)) return false;
    return parent_ ? parent_->CanWrite() : true;
}

HRESULT StorageImpl::CheckUsable() const { return base_ ? S_OK : STG_E_REVERTED; }

bool StorageImpl::IsOpen(const Element* node) const {
    return std::any_of(children_.begin(), children_.end(), [&](OpenChild* c) { return c->Node() == node; });
}

void StorageImpl::InvalidateChildrenUnder(const Element* node) {
    // Matches are collected first because Forget changes children_, which would break the loop
    // over it.
    std::vector<OpenChild*> hit;
    for (OpenChild* c : children_)
        if (c->Node() == node) hit.push_back(c);
    for (OpenChild* c : hit) {
        Forget(c);
        c->Invalidate();
    }
}

void StorageImpl::InvalidateAllChildren() {
    std::vector<OpenChild*> all;
    // The list is emptied before the calls, so a child that reaches back to this storage cannot
    // disturb the loop.
    all.swap(children_);
    for (OpenChild* c : all) c->Invalidate();
}

HRESULT StorageImpl::CheckChildMode(DWORD grfMode, bool stream) const {
    if ((grfMode & STGM_ACCESS_MASK) == 3) return STG_E_INVALIDFLAG;
    // Elements must be opened exclusively. This goes with IsOpen, which refuses a second open of
    // the same element.
    if ((grfMode & STGM_SHARE_MASK) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
    if (grfMode & (STGM_PRIORITY | STGM_DELETEONRELEASE | STGM_CONVERT)) return STG_E_INVALIDFUNCTION;
    if (stream && (grfMode & STGM_TRANSACTED)) return STG_E_INVALIDFUNCTION;
    if (WantsWrite(grfMode) && !CanWrite()) return STG_E_ACCESSDENIED;
    return S_OK;
}

// Works only on a transacted storage, where work_ is a private clone. dirty_ is not set, so the
// exclusion alone is not committed, but a later change commits the emptied elements along with it.
void StorageImpl::ExcludeElements(SNB snb) {
    if (!work_ || !transacted_) return;
    for (auto& c : work_->children) {
        if (!InSnb(snb, c->name)) continue;
        if (c->isStorage)
            c->children.clear();
        else
            c->bytes = std::make_shared<StreamBytes>();
    }
}

HRESULT StorageImpl::CheckChildRequest(LPCOLESTR name, DWORD grfMode, bool stream) const {
    HRESULT hr = CheckUsable();
    if (SUCCEEDED(hr)) hr = CheckElementName(name);
    if (SUCCEEDED(hr)) hr = CheckChildMode(grfMode, stream);
    return hr;
}

// Frees the name for a new element. An existing one is removed only if STGM_CREATE is given and it
// is not open. There is no Touch here, because the callers call it after adding the new node.
HRESULT StorageImpl::ClearNameForCreate(LPCOLESTR name, DWORD grfMode) {
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    if (auto existing = work_->Find(name)) {
        if (!(grfMode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
        if (IsOpen(existing.get())) return STG_E_ACCESSDENIED;
        work_->Remove(existing.get());
    }
    return S_OK;
}

HRESULT StorageImpl::CreateStream(LPCOLESTR name, DWORD grfMode, DWORD, DWORD, IStream** ppstm) {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    HRESULT hr = CheckChildRequest(name, grfMode, true);
    if (FAILED(hr)) return hr;
    hr = ClearNameForCreate(name, grfMode);
    if (FAILED(hr)) return hr;
    auto node = Element::NewStream(name);
    work_->children.push_back(node);
    Touch();
    auto* s = new StreamImpl(this, std::move(node), grfMode);
    Adopt(s);
    *ppstm = s;
    return S_OK;
}

HRESULT StorageImpl::OpenStream(LPCOLESTR name, void*, DWORD grfMode, DWORD, IStream** ppstm) {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    HRESULT hr = CheckChildRequest(name, grfMode, true);
    if (FAILED(hr)) return hr;
    auto node = work_->Find(name);
    // An element of the wrong kind is reported as not found.
    if (!node || node->isStorage) return STG_E_FILENOTFOUND;
    if (IsOpen(node.get())) return STG_E_ACCESSDENIED;
    auto* s = new StreamImpl(this, std::move(node), grfMode);
    Adopt(s);
    *ppstm = s;
    return S_OK;
}

HRESULT StorageImpl::CreateStorage(LPCOLESTR name, DWORD grfMode, DWORD, DWORD, IStorage** ppstg) {
    if (!ppstg) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    HRESULT hr = CheckChildRequest(name, grfMode, false);
    if (FAILED(hr)) return hr;
    hr = ClearNameForCreate(name, grfMode);
    if (FAILED(hr)) return hr;
    auto node = Element::NewStorage(name);
    work_->children.push_back(node);
    Touch();
    auto* s = new StorageImpl(this, std::move(node), grfMode);
    Adopt(s);
    *ppstg = s;
    return S_OK;
}

HRESULT StorageImpl::OpenStorage(LPCOLESTR name, IStorage*, DWORD grfMode, SNB snbExclude, DWORD, IStorage** ppstg) {
    if (!ppstg) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    HRESULT hr = CheckChildRequest(name, grfMode, false);
    if (FAILED(hr)) return hr;
    if (snbExclude && !(grfMode & STGM_TRANSACTED)) return STG_E_INVALIDFUNCTION;
    auto node = work_->Find(name);
    if (!node || !node->isStorage) return STG_E_FILENOTFOUND;
    if (IsOpen(node.get())) return STG_E_ACCESSDENIED;
    auto* s = new StorageImpl(this, std::move(node), grfMode);
    // A null exclusion list matches no name, so this call then changes nothing.
    s->ExcludeElements(snbExclude);
    Adopt(s);
    *ppstg = s;
    return S_OK;
}

// Copies one element and its subtree through the public interfaces, so dest may be any IStorage.
// The interface exclusions apply to this element only; the recursion passes none.
HRESULT CopyElementInto(const Element& source, IStorage* dest, LPCOLESTR name, DWORD ciidExclude,
                        const IID* rgiidExclude) {
    HRESULT hr;
    if (source.isStorage) {
        if (Excludes(ciidExclude, rgiidExclude, IID_IStorage)) return S_OK;
        ZelComPtr<IStorage> sub;
        // An existing storage is opened and merged into; elements in it that the source lacks
        // stay. If the open fails, a new storage is created, replacing whatever element has the
        // name.
        hr = dest->OpenStorage(name, nullptr, kChildStorageMode, nullptr, 0, sub.Put());
        if (FAILED(hr)) hr = dest->CreateStorage(name, kChildStorageMode | STGM_CREATE, 0, 0, sub.Put());
        if (FAILED(hr)) return hr;
        for (const auto& c : source.children) {
            hr = CopyElementInto(*c, sub.Get(), c->name.c_str(), 0, nullptr);
            if (FAILED(hr)) return hr;
        }
        hr = sub->SetClass(source.clsid);
        if (SUCCEEDED(hr)) hr = sub->SetStateBits(source.stateBits, 0xFFFFFFFFu);
        if (SUCCEEDED(hr)) hr = sub->Commit(STGC_DEFAULT);
        if (FAILED(hr)) return hr;
    } else {
        if (Excludes(ciidExclude, rgiidExclude, IID_IStream)) return S_OK;
        ZelComPtr<IStream> out;
        hr = dest->CreateStream(name, kChildStorageMode | STGM_CREATE, 0, 0, out.Put());
        if (FAILED(hr)) return hr;
        std::vector<BYTE> buf(1 << 16);
        const ULONGLONG size = source.bytes->Size();
        // Copies in pieces of up to 65536 bytes. If the reads come back full, 150000 bytes take
        // three rounds: 65536, 65536 and 18928.
        for (ULONGLONG done = 0; done < size;) {
            ULONG got = 0;
            hr = source.bytes->ReadAt(done, buf.data(), static_cast<ULONG>(buf.size()), &got);
            // Zero bytes before the known end would make the loop run forever, so it counts as a
            // read error.
            if (SUCCEEDED(hr) && got == 0) hr = STG_E_READFAULT;
            ULONG put = 0;
            if (SUCCEEDED(hr)) hr = out->Write(buf.data(), got, &put);
            if (SUCCEEDED(hr) && put != got) hr = STG_E_WRITEFAULT;
            if (FAILED(hr)) return hr;
            done += got;
        }
    }
    (void)dest->SetElementTimes(name, &source.ctime, nullptr, &source.mtime);
    // The times are a courtesy: a destination that cannot set them still has a complete copy. The
    // null leaves the access time alone.
    return S_OK;
}

HRESULT StorageImpl::CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude, IStorage* pstgDest) {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!pstgDest) return STG_E_INVALIDPOINTER;
    // Only this very object is refused; a storage inside this one is allowed, thanks to the
    // snapshot.
    if (pstgDest == static_cast<IStorage*>(this)) return STG_E_ACCESSDENIED;
    // Copy from a snapshot: the destination may lie inside this storage.
    const auto snapshot = CloneTree(*work_);
    try {
        for (const auto& c : snapshot->children) {
            if (InSnb(snbExclude, c->name)) continue;
            hr = CopyElementInto(*c, pstgDest, c->name.c_str(), ciidExclude, rgiidExclude);
            if (FAILED(hr)) return hr;
        }
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    hr = pstgDest->SetClass(snapshot->clsid);
    // The full mask replaces all state bits instead of merging them. Elements copied before a
    // failure stay in the destination.
    if (SUCCEEDED(hr)) hr = pstgDest->SetStateBits(snapshot->stateBits, 0xFFFFFFFFu);
    return hr;
}

HRESULT StorageImpl::MoveElementTo(LPCOLESTR name, IStorage* pstgDest, LPCOLESTR newName, DWORD grfFlags) {
    HRESULT hr = CheckUsable();
    if (SUCCEEDED(hr)) hr = CheckElementName(name);
    if (SUCCEEDED(hr)) hr = CheckElementName(newName);
    if (FAILED(hr)) return hr;
    if (!pstgDest) return STG_E_INVALIDPOINTER;
    if (grfFlags != STGMOVE_MOVE && grfFlags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
    auto node = work_->Find(name);
    if (!node) return STG_E_FILENOTFOUND;
    const bool move = grfFlags == STGMOVE_MOVE;
    if (move && !CanWrite()) return STG_E_ACCESSDENIED;
    // A move destroys the source at the end, which would pull it from under an open object. A copy
    // may go ahead.
    if (move && IsOpen(node.get())) return STG_E_ACCESSDENIED;
    // Without this exit a move onto itself would copy the element over itself and then destroy the
    // only one left.
    if (pstgDest == static_cast<IStorage*>(this) && NamesEqual(name, newName)) return S_OK;
    const auto snapshot = CloneTree(*node);
    hr = CopyElementInto(*snapshot, pstgDest, newName, 0, nullptr);
    if (FAILED(hr)) return hr;
    // The source goes only after the copy has succeeded, so a failed move loses nothing here.
    return move ? DestroyElement(name) : S_OK;
}

HRESULT StorageImpl::Commit(DWORD grfCommitFlags) {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return S_OK;  // nothing can have changed
    if (file_) {
        // Checked before dirty_, so the caller hears that the file was replaced even when there is
        // nothing to write.
        if ((grfCommitFlags & STGC_ONLYIFCURRENT) && !file_->IsCurrent()) return STG_E_NOTCURRENT;
        if (!dirty_) return S_OK;
        hr = file_->Write(*work_);
        if (FAILED(hr)) return hr;
        // base_ gets its own clone, so later edits and a Revert start from what was just written.
        // work_ stays, and with it the nodes that open children use.
        if (transacted_) base_ = CloneTree(*work_);
        dirty_ = false;
        return S_OK;
    }
    // Changes of a direct nested storage are already in the parent's tree.
    if (!transacted_ || !dirty_) return S_OK;
    // Filled in place, because the parent's tree holds this very node. The copy brings the old
    // times along, so mtime must be set afterwards.
    AssignContents(*base_, *work_);
    base_->mtime = NowFileTime();
    dirty_ = false;
    // The change has moved up one level only; the parent or one of its ancestors must still commit
    // it or write it out.
    parent_->Touch();
    return S_OK;
}

HRESULT StorageImpl::Revert() {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!transacted_) return S_OK;
    // Open children point at nodes of the old work_, which is about to be replaced, so they end
    // here.
    InvalidateAllChildren();
    work_ = CloneTree(*base_);
    dirty_ = false;
    return S_OK;
}

HRESULT StorageImpl::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum) {
    if (!ppenum) return STG_E_INVALIDPOINTER;
    *ppenum = nullptr;
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    std::vector<STATSTG> entries;
    std::vector<std::string> names;
    for (const auto& c : work_->children) {
        STATSTG st{};
        st.type = c->isStorage ? STGTY_STORAGE : STGTY_STREAM;
        st.cbSize.QuadPart = c->isStorage ? 0 : c->bytes->Size();
        st.mtime = c->mtime;
        st.ctime = c->ctime;
        st.atime = c->atime;
        st.clsid = c->clsid;
        st.grfStateBits = c->stateBits;
        entries.push_back(st);
        // Pushed in step with entries, so index i means the same element in both. Names are kept
        // apart because the enumerator allocates a copy for each one it hands out.
        names.push_back(c->name);
    }
    auto* e = new (std::nothrow) EnumStatStg(std::move(entries), std::move(names));
    if (!e) return STG_E_INSUFFICIENTMEMORY;
    *ppenum = e;
    return S_OK;
}

HRESULT StorageImpl::DestroyElement(LPCOLESTR name) {
    HRESULT hr = CheckUsable();
    if (SUCCEEDED(hr)) hr = CheckElementName(name);
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    auto node = work_->Find(name);
    if (!node) return STG_E_FILENOTFOUND;
    // Unlike renaming or moving, destroying does not refuse an open element; its open object is
    // invalidated instead. node keeps the element alive until the function returns.
    InvalidateChildrenUnder(node.get());
    work_->Remove(node.get());
    Touch();
    return S_OK;
}

HRESULT StorageImpl::RenameElement(LPCOLESTR oldName, LPCOLESTR newName) {
    HRESULT hr = CheckUsable();
    if (SUCCEEDED(hr)) hr = CheckElementName(oldName);
    if (SUCCEEDED(hr)) hr = CheckElementName(newName);
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    auto node = work_->Find(oldName);
    if (!node) return STG_E_FILENOTFOUND;
    auto other = work_->Find(newName);
    // Finding the element itself is fine: names compare without case, so renaming "data" to "Data"
    // gets here and goes through.
    if (other && other != node) return STG_E_FILEALREADYEXISTS;
    if (IsOpen(node.get())) return STG_E_ACCESSDENIED;
    node->name = newName;
    Touch();
    return S_OK;
}

HRESULT StorageImpl::SetElementTimes(LPCOLESTR name, const FILETIME* pctime, const FILETIME* patime,
                                     const FILETIME* pmtime) {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    // A null name means this storage itself.
    std::shared_ptr<Element> node = work_;
    if (name) {
        hr = CheckElementName(name);
        if (FAILED(hr)) return hr;
        node = work_->Find(name);
        if (!node) return STG_E_FILENOTFOUND;
    }
    if (pctime) node->ctime = *pctime;
    if (patime) node->atime = *patime;
    if (pmtime) node->mtime = *pmtime;
    Touch();
    return S_OK;
}

HRESULT StorageImpl::SetClass(REFCLSID clsid) {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    work_->clsid = clsid;
    Touch();
    return S_OK;
}

HRESULT StorageImpl::SetStateBits(DWORD grfStateBits, DWORD grfMask) {
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    if (!CanWrite()) return STG_E_ACCESSDENIED;
    // Only bits in the mask change: with 0x0F stored, value 0x30 and mask 0x33 give 0x30 | 0x0C =
    // 0x3C.
    work_->stateBits = (grfStateBits & grfMask) | (work_->stateBits & ~grfMask);
    Touch();
    return S_OK;
}

HRESULT StorageImpl::Stat(STATSTG* st, DWORD grfStatFlag) {
    if (!st) return STG_E_INVALIDPOINTER;
    HRESULT hr = CheckUsable();
    if (FAILED(hr)) return hr;
    *st = STATSTG{};
    if (!(grfStatFlag & STATFLAG_NONAME)) {
        // A root reports the path its caller gave. StgOpenStorage depends on this when it reopens
        // the file of a priority storage. The copy is the caller's to free with CoTaskMemFree.
        const std::string& name = file_ ? file_->StoredPath() : work_->name;
        st->pwcsName = static_cast<char*>(CoTaskMemAlloc(name.size() + 1));
        if (!st->pwcsName) return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(st->pwcsName, name.c_str(), name.size() + 1);
    }
    st->type = STGTY_STORAGE;
    st->mtime = work_->mtime;
    st->ctime = work_->ctime;
    st->atime = work_->atime;
    st->grfMode = mode_;
    st->clsid = work_->clsid;
    st->grfStateBits = work_->stateBits;
    return S_OK;
}

}  // namespace zelstg
