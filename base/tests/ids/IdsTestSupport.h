// Helpers of the identifier, copy and container tests: archives over memory
// files, byte literals and a report being loaded.
#pragma once

#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

#include <initializer_list>
#include <vector>

using Bytes = std::vector<BYTE>;

template <class Fn>
Bytes StoreBytes(Fn&& fn) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

// Reads the bytes through fn; answers how many bytes fn consumed.
template <class Fn>
ULONGLONG LoadBytes(const Bytes& bytes, Fn&& fn) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    MFCArchive ar(&file, CArchive::load);
    fn(ar);
    return bytes.size() - ar.BytesLeftHint();
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}
inline Bytes DWord(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
}

// A report document of a given build, installed as the loading report.
class FakeReport : public IZelLoadingReport {
public:
    explicit FakeReport(WORD nBuild) : m_nBuild(nBuild) {}
    WORD GetFileBuild() const override { return m_nBuild; }

private:
    WORD m_nBuild;
};
