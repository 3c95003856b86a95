// The objects handed out through IStorage, IStream and IEnumSTATSTG.
//
// A storage object works on a tree of elements. A transacted storage keeps a
// private working copy of its element and changes only that copy until
// Commit copies it back (into the parent's working tree, or, for the root,
// into the file). A direct storage works on its element in place.
//
// Open children (streams, sub-storages) are known to their storage, which
// invalidates them (STG_E_REVERTED) when it reverts, is released, or destroys
// their element.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Storage.h"
#include "impl/ElementTree.h"
#include "impl/RootFile.h"

namespace zelstg {

class StorageImpl;

// What a storage knows of each open child.
class OpenChild {
public:
    virtual void Invalidate() = 0;
    virtual const Element* Node() const = 0;

protected:
    ~OpenChild() = default;
};

class StreamImpl final : public IStream, public OpenChild {
public:
    // parent null: a free-standing (memory) stream.
    StreamImpl(StorageImpl* parent, std::shared_ptr<Element> node, DWORD mode);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT Clone(IStream** ppstm) override;

    void Invalidate() override;
    const Element* Node() const override { return node_.get(); }

private:
    ~StreamImpl();
    HRESULT PrepareWrite(ULONGLONG end);

    std::atomic<ULONG> refs_{1};
    StorageImpl* parent_;
    std::shared_ptr<Element> node_;  // null once invalidated
    DWORD mode_;
    ULONGLONG pos_ = 0;
};

class StorageImpl final : public IStorage, public OpenChild {
public:
    // A root storage over a file; tree is the file's committed state.
    StorageImpl(std::unique_ptr<RootFile> file, std::shared_ptr<Element> tree, DWORD mode);
    // A sub-storage; node is its element in the parent's working tree.
    StorageImpl(StorageImpl* parent, std::shared_ptr<Element> node, DWORD mode);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateStream(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStream** ppstm) override;
    HRESULT OpenStream(LPCOLESTR pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2, IStream** ppstm) override;
    HRESULT CreateStorage(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStorage** ppstg) override;
    HRESULT OpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                        IStorage** ppstg) override;
    HRESULT CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude, IStorage* pstgDest) override;
    HRESULT MoveElementTo(LPCOLESTR pwcsName, IStorage* pstgDest, LPCOLESTR pwcsNewName, DWORD grfFlags) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** ppenum) override;
    HRESULT DestroyElement(LPCOLESTR pwcsName) override;
    HRESULT RenameElement(LPCOLESTR pwcsOldName, LPCOLESTR pwcsNewName) override;
    HRESULT SetElementTimes(LPCOLESTR pwcsName, const FILETIME* pctime, const FILETIME* patime,
                            const FILETIME* pmtime) override;
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    void Invalidate() override;
    const Element* Node() const override { return base_.get(); }

    // Called by children.
    void Touch();  // a change reached this storage's working tree
    void Adopt(OpenChild* child);
    void Forget(OpenChild* child);
    bool CanWrite() const;
    RootFile* File() { return file_.get(); }

    // Elements named in snb open empty (transacted opens only).
    void ExcludeElements(SNB snb);

private:
    ~StorageImpl();
    HRESULT CheckUsable() const;
    bool IsOpen(const Element* node) const;
    void InvalidateChildrenUnder(const Element* node);
    void InvalidateAllChildren();
    HRESULT CheckChildMode(DWORD grfMode, bool stream) const;
    // Checks shared by every create/open of a child: usable, valid name, sound mode.
    HRESULT CheckChildRequest(LPCOLESTR name, DWORD grfMode, bool stream) const;
    // Makes room for a new child called name: refuses when read-only, when the
    // name is taken without STGM_CREATE, or when the old element is still open.
    HRESULT ClearNameForCreate(LPCOLESTR name, DWORD grfMode);

    std::atomic<ULONG> refs_{1};
    StorageImpl* parent_ = nullptr;
    std::unique_ptr<RootFile> file_;  // root only
    std::shared_ptr<Element> base_;   // committed state (null once invalidated)
    std::shared_ptr<Element> work_;   // the element changes go to; base_ when direct
    DWORD mode_;
    bool transacted_;
    bool dirty_ = false;
    std::vector<OpenChild*> children_;
};

// Copies one element (and its subtree) into dest under name.
HRESULT CopyElementInto(const Element& source, IStorage* dest, LPCOLESTR name, DWORD ciidExclude, const IID* rgiidExclude);

}  // namespace zelstg
