// Helpers of the collection tests: archives over memory, byte texts and a
// small serializable object.
#pragma once

#include "CArchive.h"
#include "CFile.h"
#include "CObject.h"

#include <cstdio>
#include <string>
#include <vector>

namespace colltest {

using Bytes = std::vector<BYTE>;

// "02 00 ff" -> {0x02, 0x00, 0xFF}; 'text' inside quotes adds its bytes.
inline Bytes Hex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            size_t end = text.find('\'', i + 1);
            for (size_t j = i + 1; j < end; ++j) out.push_back(static_cast<BYTE>(text[j]));
            i = end + 1;
        } else {
            out.push_back(static_cast<BYTE>(std::stoi(text.substr(i, 2), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

// The bytes that fill(ar) writes into a storing archive.
template <class F>
Bytes Store(F fill) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fill(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

// Runs read(ar) on a loading archive over the bytes; answers the number of
// bytes left unread.
template <class F>
ULONGLONG Load(const Bytes& bytes, F read) {
    CMemFile file;
    if (!bytes.empty()) {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
    }
    CArchive ar(&file, CArchive::load);
    read(ar);
    ULONGLONG left = ar.BytesLeftHint();
    ar.Close();
    return left;
}

}  // namespace colltest

// A serializable object with one number, to put into object collections.
class ZelCollTestItem : public CObject {
    DECLARE_SERIAL(ZelCollTestItem)
public:
    ZelCollTestItem() = default;
    explicit ZelCollTestItem(DWORD n) : m_n(n) {}
    void DoSerialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    DWORD m_n = 0;
};
