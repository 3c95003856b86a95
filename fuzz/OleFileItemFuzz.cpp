// libFuzzer target for the reader of the OLE items this program makes from
// files: the input is an item's storage, a 32-bit little-endian length, the
// description of that many bytes (the rest when it claims more), and the
// embedded file's data after it. A damaged description must be refused,
// never read past its bytes; an accepted one is written again and must read
// back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/OleFileItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize < 4) return 0;
    size_t nDescription = size_t(pData[0]) | size_t(pData[1]) << 8 | size_t(pData[2]) << 16 | size_t(pData[3]) << 24;
    pData += 4;
    nSize -= 4;
    if (nDescription > nSize) nDescription = nSize;
    StorageSnapshot storage;
    storage.elements.push_back({"ZelFileItem", std::vector<BYTE>(pData, pData + nDescription), nullptr});
    storage.elements.push_back({"ZelFileData", std::vector<BYTE>(pData + nDescription, pData + nSize), nullptr});
    OleFileItem item;
    if (ReadOleFileItem(storage, item) != OleFileItemRead::ok) return 0;
    // Written again, the item reads back as it was.
    std::vector<BYTE> dib(40, 0);
    dib[0] = 40;
    dib[4] = 1;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    dib.insert(dib.end(), {0, 0, 0, 0});
    const auto pAgain = BuildOleFileItemStorage(item, DibBlock(dib), SIZE{100, 100});
    OleFileItem again;
    if (ReadOleFileItem(*pAgain, again) != OleFileItemRead::ok || again.kind != item.kind ||
        again.contentType != item.contentType || again.fileName != item.fileName || again.linkPath != item.linkPath ||
        again.bytes != item.bytes || again.size != item.size || again.modifiedNs != item.modifiedNs)
        std::abort();
    return 0;
}
