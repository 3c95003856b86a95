#include "StorageSnapshot.h"

#include "ComBase.h"

#include <algorithm>

namespace {

bool ReadWholeStream(IStream* pStream, ULONGLONG nSize, std::vector<BYTE>& bytes) {
    bytes.resize(static_cast<size_t>(nSize));
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        ULONG nRead = 0;
        const ULONG nWant = static_cast<ULONG>(std::min<size_t>(bytes.size() - nDone, 1u << 20));
        if (FAILED(pStream->Read(bytes.data() + nDone, nWant, &nRead)) || nRead == 0) return false;
        nDone += nRead;
    }
    return true;
}

void ReadInto(IStorage* pStorage, StorageSnapshot& snapshot, size_t& nBudget) {
    STATSTG own{};
    if (SUCCEEDED(pStorage->Stat(&own, STATFLAG_NONAME))) snapshot.clsid = own.clsid;
    IEnumSTATSTG* pEnum = nullptr;
    if (FAILED(pStorage->EnumElements(0, nullptr, 0, &pEnum)) || pEnum == nullptr) {
        snapshot.bComplete = false;
        return;
    }
    STATSTG stat{};
    ULONG nFetched = 0;
    while (pEnum->Next(1, &stat, &nFetched) == S_OK && nFetched == 1) {
        StorageSnapshot::Element element;
        element.name = stat.pwcsName != nullptr ? stat.pwcsName : "";
        CoTaskMemFree(stat.pwcsName);
        stat.pwcsName = nullptr;
        bool bKept = false;
        if (stat.type == STGTY_STORAGE) {
            IStorage* pSub = nullptr;
            if (SUCCEEDED(pStorage->OpenStorage(element.name.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ,
                                                nullptr, 0, &pSub)) &&
                pSub != nullptr) {
                element.pStorage = std::make_unique<StorageSnapshot>();
                ReadInto(pSub, *element.pStorage, nBudget);
                if (!element.pStorage->bComplete) snapshot.bComplete = false;
                pSub->Release();
                bKept = true;
            }
        } else if (stat.type == STGTY_STREAM && stat.cbSize.QuadPart <= nBudget) {
            IStream* pStream = nullptr;
            if (SUCCEEDED(pStorage->OpenStream(element.name.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0,
                                               &pStream)) &&
                pStream != nullptr) {
                bKept = ReadWholeStream(pStream, stat.cbSize.QuadPart, element.bytes);
                pStream->Release();
                if (bKept) nBudget -= element.bytes.size();
            }
        }
        if (bKept)
            snapshot.elements.push_back(std::move(element));
        else
            snapshot.bComplete = false;
    }
    pEnum->Release();
}

}  // namespace

const std::vector<BYTE>* StorageSnapshot::FindStream(const std::string& name) const {
    for (const Element& element : elements)
        if (!element.IsStorage() && element.name == name) return &element.bytes;
    return nullptr;
}

size_t StorageSnapshot::GetTotalBytes() const {
    size_t nTotal = 0;
    for (const Element& element : elements)
        nTotal += element.IsStorage() ? element.pStorage->GetTotalBytes() : element.bytes.size();
    return nTotal;
}

void ReadStorageSnapshot(IStorage* pStorage, StorageSnapshot& snapshot, size_t nByteLimit) {
    snapshot = StorageSnapshot{};
    if (pStorage == nullptr) {
        snapshot.bComplete = false;
        return;
    }
    size_t nBudget = nByteLimit;
    ReadInto(pStorage, snapshot, nBudget);
}

HRESULT WriteStorageSnapshot(const StorageSnapshot& snapshot, IStorage* pStorage) {
    if (pStorage == nullptr) return E_POINTER;
    HRESULT hr = pStorage->SetClass(snapshot.clsid);
    if (FAILED(hr)) return hr;
    constexpr DWORD dwMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
    for (const StorageSnapshot::Element& element : snapshot.elements) {
        if (element.IsStorage()) {
            IStorage* pSub = nullptr;
            hr = pStorage->CreateStorage(element.name.c_str(), dwMode, 0, 0, &pSub);
            if (FAILED(hr) || pSub == nullptr) return FAILED(hr) ? hr : E_FAIL;
            hr = WriteStorageSnapshot(*element.pStorage, pSub);
            if (SUCCEEDED(hr)) hr = pSub->Commit(STGC_DEFAULT);
            pSub->Release();
        } else {
            IStream* pStream = nullptr;
            hr = pStorage->CreateStream(element.name.c_str(), dwMode, 0, 0, &pStream);
            if (FAILED(hr) || pStream == nullptr) return FAILED(hr) ? hr : E_FAIL;
            ULONG nWritten = 0;
            if (!element.bytes.empty())
                hr = pStream->Write(element.bytes.data(), static_cast<ULONG>(element.bytes.size()), &nWritten);
            if (SUCCEEDED(hr) && nWritten != element.bytes.size()) hr = STG_E_WRITEFAULT;
            pStream->Release();
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}
