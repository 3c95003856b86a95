// Helpers of the tree-node tests: archives over memory files, byte
// literals, a report being loaded with a given build.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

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

// Reads the bytes through fn and answers how many of them were left unread.
template <class Fn>
ULONGLONG LoadBytes(const Bytes& bytes, Fn&& fn) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    ULONGLONG nLeft = 0;
    {
        MFCArchive ar(&file, CArchive::load);
        fn(ar);
        CArchive& inner = ar;
        try {
            for (;;) {
                BYTE by;
                inner >> by;
                ++nLeft;
            }
        } catch (CArchiveException&) {
        }
    }
    return nLeft;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}
inline Bytes Word(WORD w) { return {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)}; }
inline Bytes DWord(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
}
// The framework's short string form: BYTE length, then the bytes.
inline Bytes Str(const std::string& s) {
    Bytes out{static_cast<BYTE>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A report document being loaded, written by the given build.
class TestReport : public IZelLoadingReport {
public:
    explicit TestReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};
