/*
 * Keeps one process-wide table that maps names to live COM objects. Registering adds an entry and
 * returns a cookie, the only key by which the entry can be revoked, while lookups go by name.
 * Entries, cookie counter and lookups share one mutex. A name may be registered more than once,
 * and the newest entry still present answers for it.
 */
#include "RunningObjectTable.h"

#include <mutex>
#include <string>
#include <vector>

#include "impl/ElementTree.h"

namespace {

class RunningObjectTable final : public IRunningObjectTable {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IRunningObjectTable)) {
            *ppv = static_cast<IRunningObjectTable*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The table lives as long as the process.
    ULONG AddRef() override { return 2; }
    // The counts are constants and nothing is deleted, so unbalanced calls do no harm.
    ULONG Release() override { return 1; }

    HRESULT Register(DWORD grfFlags, IUnknown* punk, LPCSTR name, DWORD* cookie) override {
        if (!punk || !name || !cookie) return E_INVALIDARG;
        *cookie = 0;
        std::lock_guard<std::mutex> g(mutex_);
        const bool known = FindLocked(name) != nullptr;
        // Cookies count up from 1, which leaves the 0 stored above to mean that nothing was
        // registered.
        Entry e{++lastCookie_, name, punk, (grfFlags & ROTFLAGS_REGISTRATIONKEEPSALIVE) != 0};
        // Without the keep-alive flag the table holds a bare pointer, so the registrant must
        // revoke the entry before its object goes away.
        if (e.strong) punk->AddRef();
        entries_.push_back(std::move(e));
        *cookie = entries_.back().cookie;
        return known ? MK_S_MONIKERALREADYREGISTERED : S_OK;
    }

    HRESULT Revoke(DWORD cookie) override {
        IUnknown* release = nullptr;
        bool found = false;
        {
            std::lock_guard<std::mutex> g(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->cookie == cookie) {
                    if (it->strong) release = it->object;
                    entries_.erase(it);
                    found = true;
                    break;
                }
        }
        if (release) release->Release();  // outside the lock: it may revoke more
        return found ? S_OK : E_INVALIDARG;
    }

    HRESULT IsRunning(LPCSTR name) override {
        if (!name) return E_INVALIDARG;
        std::lock_guard<std::mutex> g(mutex_);
        return FindLocked(name) ? S_OK : S_FALSE;
    }

    HRESULT GetObject(LPCSTR name, IUnknown** ppunk) override {
        if (!name || !ppunk) return E_INVALIDARG;
        *ppunk = nullptr;
        std::lock_guard<std::mutex> g(mutex_);
        IUnknown* obj = FindLocked(name);
        if (!obj) return MK_E_UNAVAILABLE;
        // The reference is taken under the lock; otherwise a Revoke on another thread could
        // release the object between the lookup and this call.
        obj->AddRef();
        *ppunk = obj;
        return S_OK;
    }

private:
    struct Entry {
        DWORD cookie;
        std::string name;
        IUnknown* object;
        bool strong;
    };

    // The caller must hold mutex_. The search runs from the back: with cookies 1 and 2 under one
    // name it finds 2, and after 2 is revoked, 1 again.
    IUnknown* FindLocked(const char* name) const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (zelstg::NamesEqual(it->name, name)) return it->object;
        return nullptr;
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
    DWORD lastCookie_ = 0;
};

}  // namespace

HRESULT GetRunningObjectTable(DWORD, IRunningObjectTable** pprot) {
    if (!pprot) return E_INVALIDARG;
    static RunningObjectTable table;
    *pprot = &table;
    return S_OK;
}
