/*
 * Backs COM task memory with the C heap and file times with zelstg::NowFileTime.
 */
#include "ComBase.h"

#include <cstdlib>

#include "impl/ElementTree.h"

// A request for 0 bytes still yields a real block, so null always means failure.
void* CoTaskMemAlloc(std::size_t cb) { return std::malloc(cb ? cb : 1); }

void CoTaskMemFree(void* pv) { std::free(pv); }

HRESULT CoFileTimeNow(FILETIME* now) {
    if (!now) return E_INVALIDARG;
    *now = zelstg::NowFileTime();
    return S_OK;
}
