// CObject, CRuntimeClass and the process-wide class registry.
#include "CObject.h"

#include "CArchive.h"
#include "Exceptions.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Classes by name. Several libraries may register the same name; the first
// one still loaded wins. The table is created on first use and deliberately
// never destroyed, so that libraries unloaded late in process exit can still
// unregister safely.
struct ClassRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<CRuntimeClass*>> byName;
};

// The function-local static is built on the first call, by one thread only, so classes can
// register from static constructors in whatever order those run.
ClassRegistry& Registry() {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

}  // namespace

// The null base pointer makes this record the end of the chain that IsDerivedFrom walks.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
// Stands after classCObject because objects in one source file are constructed in order of
// definition, so the record is filled before its address is passed on.
static const CRuntimeClassRegistration zelClassRegistration_CObject(&CObject::classCObject);

// Registering the same record twice has no effect. Different records under one name are kept in
// order of arrival, which FromName relies on. The map key is a copy of the name, so it doesn't
// point into a library's memory.
void CRuntimeClass::Register(CRuntimeClass* pClass) {
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto& entries = reg.byName[pClass->m_lpszClassName];
    for (CRuntimeClass* p : entries)
        if (p == pClass) return;
    entries.push_back(pClass);
}

void CRuntimeClass::Unregister(CRuntimeClass* pClass) {
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr) return;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byName.find(pClass->m_lpszClassName);
    if (it == reg.byName.end()) return;
    auto& entries = it->second;
    for (auto e = entries.begin(); e != entries.end(); ++e) {
        if (*e == pClass) {
            // Erasing invalidates the iterator, so the loop must stop here. One removal is enough,
            // since Register admits a record only once.
            entries.erase(e);
            break;
        }
    }
    // Dropping the empty list keeps names of unloaded classes from piling up. The next record left
    // in a list that isn't empty moves up to the front.
    if (entries.empty()) reg.byName.erase(it);
}

// The lock covers only the lookup. The returned record is not copied, so it is usable only as long
// as the library that holds it stays loaded.
CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    ClassRegistry& reg = Registry();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byName.find(lpszClassName);
    if (it == reg.byName.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

// Gives null for a class without a creation function. Running out of memory is turned into the
// memory exception that callers of this library expect; other exceptions pass through unchanged.
CObject* CRuntimeClass::CreateObject() const {
    if (m_pfnCreateObject == nullptr) return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

// Follows the base pointers upwards, starting with the class itself, so a class counts as derived
// from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) return TRUE;
        // The same class seen through another library's copy of its record.
        if (p->m_lpszClassName && pBaseClass->m_lpszClassName &&
            std::strcmp(p->m_lpszClassName, pBaseClass->m_lpszClassName) == 0 &&
            p->m_nObjectSize == pBaseClass->m_nObjectSize)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

// The derived parts are already destroyed at this point, so the pointer serves CArchive as an
// address and not as a complete object.
CObject::~CObject() { CArchive::ForgetEndedObject(this); }

void CObject::DoSerialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

// The answer depends on GetRuntimeClass, so a class without an override of its own is treated as
// its nearest base that has one.
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != ZEL_NOT_SERIALIZABLE_SCHEMA; }

CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClass) { return ar.ReadObject(pClass); }

// Returns the pointer unchanged or null. A null object is tested first, because IsKindOf needs an
// object to call.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject) {
    return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

const CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject) {
    return (pObject != nullptr && pObject->IsKindOf(pClass)) ? pObject : nullptr;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// ---- CDumpContext ----

CDumpContext afxDump;

CDumpContext& CDumpContext::operator<<(const char* lpsz) {
    if (lpsz) m_text += lpsz;
    return *this;
}
CDumpContext& CDumpContext::operator<<(const void* lp) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", lp);
    m_text += buf;
    return *this;
}
CDumpContext& CDumpContext::operator<<(int n) { m_text += std::to_string(n); return *this; }
CDumpContext& CDumpContext::operator<<(unsigned int n) { m_text += std::to_string(n); return *this; }
CDumpContext& CDumpContext::operator<<(long n) { m_text += std::to_string(n); return *this; }
CDumpContext& CDumpContext::operator<<(unsigned long n) { m_text += std::to_string(n); return *this; }
CDumpContext& CDumpContext::operator<<(double d) { m_text += std::to_string(d); return *this; }
// A null object is written as NULL, whereas a null string adds nothing. The object writes itself
// through Dump, which appends to this same text.
CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
    if (pOb == nullptr) return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject& ob) { return *this << &ob; }
