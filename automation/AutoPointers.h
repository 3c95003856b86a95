// The named pointers of the association records: each makes its wrapper
// from a source object on first use and keeps it without a reference of its
// own (AutoObject.h).
#pragma once

#include "AutoObject.h"

template <class T, class Source>
class CLazyAutoObjPtr : public CAutoObjectPtr {
public:
    explicit CLazyAutoObjPtr(Source* pSource) : m_pSource(pSource) {}
    CBaseAutoObject* Get() override {
        if (m_pObject == nullptr) m_pObject = new T(m_pSource);
        return m_pObject;
    }

private:
    Source* m_pSource;
};

// Registers a lazy pointer of the wrapper class T under the name.
template <class T, class Source>
void RegisterLazyPointer(CAutoObjAssoc& record, const char* lpszName, Source* pSource) {
    record.RegisterPointer(lpszName, new CLazyAutoObjPtr<T, Source>(pSource));
}
