/*
 * Hands out a fixed list of storage elements in order, with the element data and the names held in
 * two parallel vectors. A single cursor, next_, is shared by fetching, skipping, resetting and
 * cloning. Fetching joins the two vectors by giving the caller its own CoTaskMemAlloc copy of the
 * name, which the caller must free.
 */
#include "impl/EnumStatStg.h"

#include <cstring>
#include <new>

namespace zelstg {

EnumStatStg::EnumStatStg(std::vector<STATSTG> entries, std::vector<std::string> names)
    : entries_(std::move(entries)), names_(std::move(names)) {}

HRESULT EnumStatStg::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IEnumSTATSTG)) {
        AddRef();
        *ppv = static_cast<IEnumSTATSTG*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG EnumStatStg::AddRef() { return ++refs_; }

ULONG EnumStatStg::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT EnumStatStg::Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (!rgelt && celt) return STG_E_INVALIDPOINTER;
    // Without a count, a caller asking for several could not tell how many arrived; for one, S_OK
    // or S_FALSE says enough.
    if (!pceltFetched && celt > 1) return STG_E_INVALIDPARAMETER;
    ULONG n = 0;
    while (n < celt && next_ < entries_.size()) {
        STATSTG st = entries_[next_];
        const std::string& name = names_[next_];
        st.pwcsName = static_cast<char*>(CoTaskMemAlloc(name.size() + 1));
        if (!st.pwcsName) {
            // All or nothing: the names from this call are freed and the cursor steps back by n,
            // so a retry starts at the same element.
            for (ULONG i = 0; i < n; ++i) CoTaskMemFree(rgelt[i].pwcsName);
            next_ -= n;
            return STG_E_INSUFFICIENTMEMORY;
        }
        std::memcpy(st.pwcsName, name.c_str(), name.size() + 1);
        rgelt[n++] = st;
        ++next_;
    }
    if (pceltFetched) *pceltFetched = n;
    return n == celt ? S_OK : S_FALSE;
}

HRESULT EnumStatStg::Skip(ULONG celt) {
    const std::size_t left = entries_.size() - next_;
    // With 5 entries and next_ at 3, Skip(4) finds 2 left, parks at 5 and answers S_FALSE.
    if (celt > left) {
        next_ = entries_.size();
        return S_FALSE;
    }
    next_ += celt;
    return S_OK;
}

HRESULT EnumStatStg::Reset() {
    next_ = 0;
    return S_OK;
}

HRESULT EnumStatStg::Clone(IEnumSTATSTG** ppenum) {
    if (!ppenum) return STG_E_INVALIDPOINTER;
    auto* e = new (std::nothrow) EnumStatStg(entries_, names_);
    if (!e) return STG_E_INSUFFICIENTMEMORY;
    e->next_ = next_;
    *ppenum = e;
    return S_OK;
}

}  // namespace zelstg
