// Shared helpers of the storage tests: a private temporary folder per test
// and short ways to write and read whole streams.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Storage.h"
#include "ZelTestFolder.h"

// gtest builds a fresh fixture for each test, so temp_ exists before SetUp runs and no two tests
// share a folder. dir_ stays empty until SetUp has checked temp_, so PathOf gives a folder path
// only after that. A derived fixture with its own SetUp must call this one first.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Ok());
        dir_ = temp_.Path();
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    zeltest::TempFolder temp_{"zelstg-test"};
    std::filesystem::path dir_;
};

inline HRESULT WriteStream(IStorage* stg, const char* name, const std::string& bytes) {
    ZelComPtr<IStream> s;
    HRESULT hr = stg->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.Put());
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A write that reports success but stored fewer bytes counts as a failure too.
    if (SUCCEEDED(hr) && written != bytes.size()) hr = E_FAIL;
    return hr;
}

// The whole stream's bytes, or "<error XXXXXXXX>" when it cannot be read.
inline std::string ReadStream(IStorage* stg, const char* name) {
    ZelComPtr<IStream> s;
    // The cast to unsigned keeps a negative HRESULT at eight digits: E_FAIL gives "<error
    // 80004005>".
    auto error = [](HRESULT hr) {
        char text[32];
        snprintf(text, sizeof text, "<error %08X>", static_cast<unsigned>(hr));
        return std::string(text);
    };
    HRESULT hr = stg->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, s.Put());
    if (FAILED(hr)) return error(hr);
    std::string out;
    char buf[4096];
    for (;;) {
        ULONG got = 0;
        hr = s->Read(buf, sizeof buf, &got);
        if (FAILED(hr)) return error(hr);
        // The end is told by the zero count, not by the result code, so S_OK and S_FALSE both work
        // here.
        if (got == 0) break;
        out.append(buf, got);
    }
    return out;
}

inline HRESULT OpenChild(IStorage* stg, const char* name, DWORD mode, IStorage** out) {
    return stg->OpenStorage(name, nullptr, mode | STGM_SHARE_EXCLUSIVE, nullptr, 0, out);
}

struct ElementInfo {
    std::string name;
    DWORD type;
    ULONGLONG size;
};

// A failed enumeration gives an empty list, the same answer as an empty storage.
inline std::vector<ElementInfo> ListElements(IStorage* stg) {
    std::vector<ElementInfo> out;
    ZelComPtr<IEnumSTATSTG> e;
    if (FAILED(stg->EnumElements(0, nullptr, 0, e.Put()))) return out;
    STATSTG st;
    ULONG got = 0;
    while (e->Next(1, &st, &got) == S_OK && got == 1) {
        out.push_back({st.pwcsName, st.type, st.cbSize.QuadPart});
        // The name belongs to the caller of Next; push_back has already copied it into a
        // std::string.
        CoTaskMemFree(st.pwcsName);
    }
    return out;
}

constexpr DWORD kTxRW = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE;
constexpr DWORD kTxR = STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE;
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
