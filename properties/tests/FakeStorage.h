// An in-memory storage of streams only, for tests that need to see or
// damage the stored bytes, or make writing fail.
#pragma once

#include "StorageInterfaces.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A stream over a byte vector that it shares with the storage's map, so a write shows in
// FakeStorage::streams at once and the bytes outlive the stream. Streams opened on the same name
// see the same bytes but each moves its own position. The object starts with one reference, which
// belongs to whoever receives it, and deletes itself when the last one is released.
class FakeStream final : public IStream {
public:
    FakeStream(std::shared_ptr<std::vector<std::uint8_t>> bytes, bool failWrites)
        : bytes_(std::move(bytes)), failWrites_(failWrites) {}

    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        // The position is clamped to the size before the subtraction, because the unsigned
        // difference would wrap if SetSize had cut the vector below pos_. With 10 bytes, pos_ at 8
        // and cb of 5, n is 2. At or past the end n is 0 and the result is still S_OK, so a short
        // read shows only in pcbRead.
        const std::size_t n = std::min<std::size_t>(cb, bytes_->size() - std::min(bytes_->size(), pos_));
        if (n) std::memcpy(pv, bytes_->data() + pos_, n);
        pos_ += n;
        if (pcbRead) *pcbRead = static_cast<ULONG>(n);
        return S_OK;
    }
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        // Fails before the bytes or the position change, and leaves pcbWritten unset.
        if (failWrites_) return STG_E_MEDIUMFULL;
        // The vector only grows here: 4 bytes written at the start of 10 leave 10, so a shorter
        // rewrite needs SetSize to drop the tail.
        if (bytes_->size() < pos_ + cb) bytes_->resize(pos_ + cb);
        if (cb) std::memcpy(bytes_->data() + pos_, pv, cb);
        pos_ += cb;
        if (pcbWritten) *pcbWritten = cb;
        return S_OK;
    }
    // The position only moves forward, with reads and writes; starting over takes a new stream
    // from OpenStream.
    HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        bytes_->resize(static_cast<std::size_t>(size.QuadPart));
        return S_OK;
    }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG* stat, DWORD) override {
        // Zeroing also leaves pwcsName null, so the caller gets no name to free, whichever flag it
        // passed.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes_->size();
        return S_OK;
    }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
    ULONG refs_ = 1;
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;
    std::size_t pos_ = 0;
    bool failWrites_;
};

class FakeStorage final : public IStorage {
public:
    // Streams by name; tests read and change them directly.
    std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> streams;
    // Handed to each stream as it is created or opened; a later change does not reach streams
    // already open.
    bool failWrites = false;
    int commits = 0;

    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack: counting only.
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return --refs_; }
    // The count starts at 1 for the storage's owner, so 1 means that each added reference has been
    // given back.
    ULONG References() const { return refs_; }

    HRESULT CreateStream(LPCOLESTR name, DWORD, DWORD, DWORD, IStream** ppstm) override {
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        // With failWrites set, the map keeps what it had under this name. Otherwise a new empty
        // vector replaces the entry, whatever the mode says, and a stream still open on the old
        // vector goes on with bytes the map no longer holds.
        if (!failWrites) streams[name] = bytes;
        *ppstm = new FakeStream(bytes, failWrites);
        return S_OK;
    }
    HRESULT OpenStream(LPCOLESTR name, void*, DWORD, DWORD, IStream** ppstm) override {
        auto it = streams.find(name);
        if (it == streams.end()) {
            *ppstm = nullptr;
            return STG_E_FILENOTFOUND;
        }
        *ppstm = new FakeStream(it->second, failWrites);
        return S_OK;
    }
    HRESULT CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override {
        ++commits;
        return S_OK;
    }
    HRESULT Revert() override { return S_OK; }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT DestroyElement(LPCOLESTR name) override {
        // erase returns 0 or 1 here. A stream that is still open keeps its bytes through its own
        // shared pointer.
        return streams.erase(name) ? S_OK : STG_E_FILENOTFOUND;
    }
    HRESULT RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override { return E_NOTIMPL; }
    HRESULT SetClass(REFCLSID) override { return E_NOTIMPL; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

private:
    ULONG refs_ = 1;
};
