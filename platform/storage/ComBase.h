// The reference-counted interface root of the storage and running-object
// layers, the task allocator that frees names handed out by them, and a small
// owning pointer that releases on scope exit.
#pragma once

#include <utility>

#include "wintypes.h"

// Interface identifiers (the well-known values).
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
inline constexpr IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IStorage = {0x0000000b, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumSTATSTG = {0x0000000d, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IRunningObjectTable = {0x00000010, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr CLSID CLSID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Task allocator: every name returned in a STATSTG is allocated here.
void* CoTaskMemAlloc(std::size_t cb);
void CoTaskMemFree(void* pv);

// Current time (UTC) as a FILETIME.
HRESULT CoFileTimeNow(FILETIME* now);

// Owning interface pointer: releases what it holds when it goes out of scope.
// `Put()` clears it and gives the address to an out parameter.
template <class T>
class ZelComPtr {
public:
    ZelComPtr() = default;
    explicit ZelComPtr(T* p, bool addRef = false) : p_(p) {
        if (p_ && addRef) p_->AddRef();
    }
    ZelComPtr(const ZelComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ZelComPtr(ZelComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ZelComPtr& operator=(ZelComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ZelComPtr() { Reset(); }

    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    T** Put() {
        Reset();
        return &p_;
    }
    T* Detach() { return std::exchange(p_, nullptr); }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};
