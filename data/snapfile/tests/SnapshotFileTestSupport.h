// What the snapshot file tests share: the golden streams written by hand
// from the file format, the columns and rows they describe, and a reader of
// a stream's bytes.
#pragma once

#include "data/snapfile/SnapshotFileFormat.h"
#include "Storage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace snaptest {

// The bytes of a golden file of hex pairs (comments after #).
inline std::vector<BYTE> ReadHexGolden(const std::string& name) {
    const char* lpszRoot = std::getenv("ZEL_SOURCE_DIR");
    std::ifstream in(std::string(lpszRoot != nullptr ? lpszRoot : ".") + "/data/snapfile/tests/golden/" + name);
    std::vector<BYTE> bytes;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string pair;
        while (words >> pair) bytes.push_back(static_cast<BYTE>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

// The three columns of the golden data stream.
inline SnapshotColumnList GoldenColumns() {
    SnapshotColumnList columns(3);
    columns[0] = {1, 4, 0, 0, 1, 0, "REGION"};
    columns[1] = {5, 4, 10, 0, 1, 1, "YR"};
    columns[2] = {8, 8, 15, 0, 1, 1, "AMT"};
    return columns;
}

// Its two rows, 18 bytes each.
inline std::vector<BYTE> GoldenRows() {
    std::vector<BYTE> rows = {'E', 'a', 's', 't', 0xE4, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x25, 0x40, 0,
                              'W', 'e', 's', 't', 0,    0,    0, 0, 1, 0, 0, 0, 0, 0, 0, 0,    0,    1};
    return rows;
}

// The whole content of a stream of the compound file at the path; empty
// when it cannot be read.
inline std::vector<BYTE> ReadStreamBytes(const CString& path, const CString& stream) {
    std::vector<BYTE> bytes;
    IStorage* pStorage = nullptr;
    if (FAILED(StgOpenStorage(path, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED, nullptr, 0, &pStorage)))
        return bytes;
    IStream* pStream = nullptr;
    if (SUCCEEDED(pStorage->OpenStream(stream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream))) {
        BYTE block[4096];
        ULONG n = 0;
        while (SUCCEEDED(pStream->Read(block, sizeof block, &n)) && n > 0) bytes.insert(bytes.end(), block, block + n);
        pStream->Release();
    }
    pStorage->Release();
    return bytes;
}

// A compound file with the given streams (name, bytes).
inline bool WriteCompoundFile(const CString& path, const std::vector<std::pair<CString, std::vector<BYTE>>>& streams) {
    IStorage* pStorage = nullptr;
    if (FAILED(StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage))) return false;
    bool ok = true;
    for (const auto& [name, bytes] : streams) {
        IStream* pStream = nullptr;
        ok = ok && SUCCEEDED(pStorage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
        ULONG n = 0;
        if (pStream != nullptr) {
            ok = ok && (bytes.empty() || SUCCEEDED(pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &n)));
            pStream->Release();
        }
    }
    ok = ok && SUCCEEDED(pStorage->Commit(STGC_DEFAULT));
    pStorage->Release();
    return ok;
}

}  // namespace snaptest
