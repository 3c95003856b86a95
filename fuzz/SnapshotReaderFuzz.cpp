// libFuzzer target for the snapshot file readers: the input is a header
// stream (its length in the first two bytes) followed by a data stream.
// Every length, count and column record must be checked against the bytes
// present; a stream that does not hold together is refused, and the rows of
// one that does are read to the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BaseServices.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "Storage.h"

namespace {

IStream* MemoryStreamOf(const uint8_t* data, size_t size) {
    IStream* pStream = nullptr;
    if (FAILED(CreateMemoryStream(&pStream))) return nullptr;
    ULONG n = 0;
    if (size > 0) pStream->Write(data, static_cast<ULONG>(size), &n);
    return pStream;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The object base's services, as a run without windows installs them.
    InstallBaseServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t nHeader = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (nHeader > size) nHeader = size;

    if (IStream* pHeader = MemoryStreamOf(data, nHeader)) {
        SnapshotHeaderRecord header;
        ReadSnapshotHeader(pHeader, header);
        pHeader->Release();
    }
    IStream* pData = MemoryStreamOf(data + nHeader, size - nHeader);
    if (pData == nullptr) return 0;
    SnapshotFileReader reader;
    if (reader.OpenStream(pData)) {
        std::vector<BYTE> row;
        const SnapshotDataLayout& layout = reader.GetLayout();
        for (ULONGLONG n = 0; n < layout.nRowsPresent && n < 4096; ++n) reader.ReadRow(n, row);
    }
    pData->Release();
    return 0;
}
