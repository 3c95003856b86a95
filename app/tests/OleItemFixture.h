// Report files that hold an OLE item, for the tests: the storage that an
// OLE server leaves for its item (its own stream, its native data, a
// sub-storage and the cached presentation), written through the
// compound-file layer into a report file.
#pragma once

#include <string>
#include <vector>

#include "Storage.h"
#include "app/ContainerItem.h"
#include "wintypes.h"

namespace oletest {

// An 8 x 8 true-colour bitmap of one colour (blue, green, red).
inline std::vector<BYTE> SolidDib(BYTE b, BYTE g, BYTE r) {
    std::vector<BYTE> dib(40, 0);
    auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = BYTE(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 8);
    put32(8, 8);
    dib[12] = 1;
    dib[14] = 24;
    put32(20, 8 * 8 * 3);
    for (int i = 0; i < 64; ++i) dib.insert(dib.end(), {b, g, r});
    return dib;
}

// The presentation stream an OLE server caches in its item's storage.
inline std::vector<BYTE> PresentationStream(DWORD dwFormat, const std::vector<BYTE>& data) {
    std::vector<BYTE> out;
    auto put32 = [&](DWORD v) {
        for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
    };
    put32(0xFFFFFFFFu);
    put32(dwFormat);
    put32(4);  // no target device
    put32(1);  // content aspect
    put32(0xFFFFFFFFu);
    put32(2);
    put32(0);
    put32(5000);
    put32(3000);
    put32(DWORD(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline void WriteStream(IStorage* pStorage, const char* lpszName, const std::vector<BYTE>& bytes) {
    IStream* pStream = nullptr;
    if (pStorage->CreateStream(lpszName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &pStream) != S_OK)
        return;
    ULONG nWritten = 0;
    pStream->Write(bytes.data(), ULONG(bytes.size()), &nWritten);
    pStream->Release();
}

// Adds the storage of item dwItem to the report file at path: the server's
// stream, native data, a sub-storage and (unless empty) the presentation.
inline bool AddOleItemStorage(const std::string& path, DWORD dwItem, const std::vector<BYTE>& presentation) {
    IStorage* pRoot = nullptr;
    if (StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                       &pRoot) != S_OK)
        return false;
    constexpr DWORD dwMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
    IStorage* pItem = nullptr;
    bool bDone = pRoot->CreateStorage(CZelCntrItem::GetStorageName(dwItem).GetString(), dwMode, 0, 0, &pItem) == S_OK;
    if (bDone) {
        WriteStream(pItem, "\001Ole", std::vector<BYTE>(20, 0x01));
        WriteStream(pItem, "CONTENTS", std::vector<BYTE>{'n', 'a', 't', 'i', 'v', 'e', 0, 0xFF, 0x7F});
        if (!presentation.empty()) WriteStream(pItem, "\002OlePres000", presentation);
        IStorage* pSub = nullptr;
        bDone = pItem->CreateStorage("ObjectPool", dwMode, 0, 0, &pSub) == S_OK;
        if (bDone) {
            WriteStream(pSub, "Part", std::vector<BYTE>(300, 0x5A));
            pSub->Commit(STGC_DEFAULT);
            pSub->Release();
        }
        pItem->Commit(STGC_DEFAULT);
        pItem->Release();
    }
    bDone = bDone && pRoot->Commit(STGC_DEFAULT) == S_OK;
    pRoot->Release();
    return bDone;
}

}  // namespace oletest
