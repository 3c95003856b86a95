/*
 * Holds a section's properties in memory and moves them to and from an OLE property set inside an
 * IStorage. The list owns the CProperty objects and is searched from its head by id, while a
 * separate map turns lower-cased names into ids. Writing stores the list one property at a time.
 * Reading enumerates the stored set and passes the values through AddPropertyFromPropVariant into
 * Set, so a stored value replaces the one held under the same id.
 */
#include "CPropertySection.h"

#include "CProperty.h"
#include "PropertySetStorage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

// Ids from here on belong to the property-set format itself.
constexpr DWORD kFirstReservedId = 0xFFFF;
// New names get ids from here on when a section is written by name.
constexpr PROPID kFirstNameId = 3;

// Ids are kept in the name map as pointer values that are not dereferenced. Going through
// uintptr_t lets a 32-bit id survive the round trip where pointers are wider.
void* IdAsPointer(DWORD id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
DWORD PointerAsId(void* p) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(p)); }

// SetName and GetID must fold case the same way, or recorded names would no longer be found.
CString Lowered(const char* name) {
    CString key(name);
    key.MakeLower();
    return key;
}

// Releases an interface pointer on every way out.
template <class T>
struct Released {
    // Stays null until a call fills it, so an early return releases nothing. Locals are destroyed
    // in reverse order, so a property storage goes before the set storage it came from.
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
};

}  // namespace

CPropertySection::CPropertySection() = default;

CPropertySection::CPropertySection(GUID fmtid) : m_fmtid(fmtid) {}

CPropertySection::~CPropertySection() { RemoveAll(); }

BOOL CPropertySection::Set(DWORD id, void* value, DWORD type) {
    if (CProperty* existing = GetProperty(id)) {
        existing->Set(id, value, type);
        return TRUE;
    }
    std::unique_ptr<CProperty> property(new (std::nothrow) CProperty(id, value, type));
    if (property == nullptr) return FALSE;
    try {
        AddProperty(property.get());
    } catch (...) {
        return FALSE;
    }
    // The list owns the property only once AddProperty has returned. Until then the unique_ptr
    // frees it if appending throws.
    property.release();
    return TRUE;
}

BOOL CPropertySection::Set(DWORD id, void* value) {
    CProperty* existing = GetProperty(id);
    if (existing == nullptr || existing->GetType() == VT_EMPTY) return FALSE;
    existing->Set(id, value, existing->GetType());
    return TRUE;
}

void* CPropertySection::Get(DWORD id, DWORD* size) {
    CProperty* property = GetProperty(id);
    return property ? property->Get(size) : nullptr;
}

void* CPropertySection::Get(DWORD id) { return Get(id, nullptr); }

CProperty* CPropertySection::GetProperty(DWORD id) {
    POSITION pos = m_properties.GetHeadPosition();
    while (pos != nullptr) {
        auto* property = static_cast<CProperty*>(m_properties.GetNext(pos));
        if (property->GetID() == id) return property;
    }
    return nullptr;
}

void CPropertySection::AddProperty(CProperty* property) {
    m_properties.AddTail(property);
    m_count = static_cast<DWORD>(m_properties.GetCount());
}

void CPropertySection::Remove(DWORD id) {
    POSITION pos = m_properties.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on, so the current position is kept for RemoveAt. The loop stops at
        // the first match; a second property with the same id would stay.
        const POSITION at = pos;
        auto* property = static_cast<CProperty*>(m_properties.GetNext(pos));
        if (property->GetID() == id) {
            m_properties.RemoveAt(at);
            delete property;
            break;
        }
    }
    m_count = static_cast<DWORD>(m_properties.GetCount());
}

// The list holds plain pointers, so the objects are deleted before it is emptied. Recorded names
// and the next custom id are kept.
void CPropertySection::RemoveAll() {
    POSITION pos = m_properties.GetHeadPosition();
    while (pos != nullptr) delete static_cast<CProperty*>(m_properties.GetNext(pos));
    m_properties.RemoveAll();
    m_count = 0;
}

BOOL CPropertySection::SetName(DWORD id, const char* name) {
    if (name == nullptr) return FALSE;
    try {
        const CString key = Lowered(name);
        void* known = nullptr;
        if (m_names.Lookup(key, known)) return FALSE;
        m_names.SetAt(key, IdAsPointer(id));
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CPropertySection::GetID(const char* name, DWORD* id) {
    if (name == nullptr) return FALSE;
    try {
        void* found = nullptr;
        if (!m_names.Lookup(Lowered(name), found)) return FALSE;
        if (id != nullptr) *id = PointerAsId(found);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// In a new section "Alpha" gets 2, "ALPHA" finds 2 again and "Beta" gets 3. The counter moves only
// when the name was recorded, so a null name returns the next id without using it up.
DWORD CPropertySection::GetCustomPropID(const char* name) {
    DWORD id = 0;
    if (GetID(name, &id)) return id;
    id = m_nextCustomId;
    if (SetName(id, name)) ++m_nextCustomId;
    return id;
}

BOOL CPropertySection::SetSectionName(const char* name) {
    try {
        m_sectionName = name;
    } catch (...) {
        m_sectionName.Empty();
    }
    return TRUE;
}

void CPropertySection::AddPropertyFromPropVariant(DWORD id, PROPVARIANT* value) {
    if (value == nullptr) return;
    const DWORD type = value->vt;
    switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_UI4:
    case VT_I8:
    case VT_FILETIME:
    // These four have no held form: the property keeps id and type only.
    case VT_ERROR:
    case VT_UI1:
    case VT_UI2:
    case VT_UI8:
        // The members of the value union share one address, so this pointer serves all the scalar
        // types above and the type tells them apart.
        Set(id, &value->cVal, type);
        return;
    case VT_LPSTR:
        if (value->pszVal != nullptr) Set(id, value->pszVal, type);
        return;
    case VT_LPWSTR:
        if (value->pwszVal != nullptr) Set(id, value->pwszVal, type);
        return;
    case VT_CLSID:
        if (value->puuid != nullptr) Set(id, value->puuid, type);
        return;
    case VT_BLOB:
    case VT_BLOB_OBJECT: {
        const DWORD n = value->blob.cbSize;
        // The limit keeps n + 4 within 32 bits. An empty blob is accepted and becomes a lone zero
        // count; a blob of 3 bytes becomes a block of 7.
        if (n > std::numeric_limits<DWORD>::max() - 4 || (n != 0 && value->blob.pBlobData == nullptr)) return;
        auto* counted = static_cast<std::uint8_t*>(std::malloc(std::size_t{n} + 4));
        if (counted == nullptr) return;
        std::memcpy(counted, &n, 4);
        if (n != 0) std::memcpy(counted + 4, value->blob.pBlobData, n);
        Set(id, counted, type);
        std::free(counted);
        return;
    }
    case VT_CF: {
        // The clipboard data is a counted block: its first word is the count
        // n, and the value becomes 4 + n bytes. Files of older builds kept 8
        // bytes fewer than that; the missing tail reads as zeros. A count
        // further beyond the bytes present marks a damaged value.
        const CLIPDATA* clip = value->pclipdata;
        if (clip == nullptr || clip->cbSize < 8 || clip->pClipData == nullptr) return;
        // cbSize also counts the 4-byte format tag, which is not part of pClipData. With cbSize
        // 24, 20 bytes are present: a count of 24 wants 28 and is accepted with 8 zero bytes at
        // the end, while a count of 25 wants 29 and is refused.
        const std::size_t available = clip->cbSize - 4;
        DWORD n = 0;
        std::memcpy(&n, clip->pClipData, 4);
        const std::size_t wanted = std::size_t{n} + 4;
        if (wanted > available + 8 || wanted < 4 + 0 || n > std::numeric_limits<DWORD>::max() - 4) return;
        auto* counted = static_cast<std::uint8_t*>(std::calloc(wanted, 1));
        if (counted == nullptr) return;
        std::memcpy(counted, clip->pClipData, wanted < available ? wanted : available);
        Set(id, counted, type);
        std::free(counted);
        return;
    }
    default:
        return;
    }
}

BOOL CPropertySection::WriteToStorage(IStorage* storage, BOOL byName) {
    if (storage == nullptr) return FALSE;
    BOOL result = FALSE;
    try {
        Released<IPropertySetStorage> sets;
        if (SUCCEEDED(StgCreatePropSetStg(storage, 0, &sets.p))) {
            Released<IPropertyStorage> set;
            if (SUCCEEDED(sets.p->Create(m_fmtid, nullptr, PROPSETFLAG_ANSI,
                                         STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, &set.p))) {
                result = TRUE;
                POSITION pos = m_properties.GetHeadPosition();
                while (pos != nullptr) {
                    auto* property = static_cast<CProperty*>(m_properties.GetNext(pos));
                    // Id 0 is the set's name dictionary, which the property storage maintains
                    // itself.
                    if (property->GetID() == PID_DICTIONARY) continue;
                    // Nothing to store for a property without a value (one
                    // of a type that reading could not hold, for example).
                    if (property->GetRawValue() == nullptr) continue;
                    PROPSPEC propSpec{};
                    if (byName) {
                        propSpec.ulKind = PRSPEC_LPWSTR;
                        propSpec.lpwstr = property->GetName();
                    } else {
                        propSpec.ulKind = PRSPEC_PROPID;
                        propSpec.propid = property->GetID();
                    }
                    // A property that fails makes the result FALSE but does not stop the loop, so
                    // the ones after it are still written.
                    if (!property->FillPropVariant() ||
                        FAILED(set.p->WriteMultiple(1, &propSpec, property->GetPropVariant(), kFirstNameId)))
                        result = FALSE;
                }
                // Written out now, so that a failure counts.
                if (FAILED(set.p->Commit(STGC_DEFAULT))) result = FALSE;
            }
        }
    } catch (...) {
        result = FALSE;
    }
    try {
        storage->Commit(STGC_DEFAULT);
    } catch (...) {
        result = FALSE;
    }
    return result;
}

BOOL CPropertySection::ReadFromStorage(IStorage* storage, BOOL byName) {
    if (storage == nullptr) return FALSE;
    try {
        return ReadProperties(storage, byName);
    } catch (...) {
        return FALSE;
    }
}

BOOL CPropertySection::ReadProperties(IStorage* storage, BOOL byName) {
    Released<IPropertySetStorage> sets;
    if (FAILED(StgCreatePropSetStg(storage, 0, &sets.p))) return FALSE;
    Released<IPropertyStorage> set;
    if (FAILED(sets.p->Open(m_fmtid, STGM_SHARE_EXCLUSIVE | STGM_READ, &set.p))) return FALSE;
    Released<IEnumSTATPROPSTG> entries;
    if (FAILED(set.p->Enum(&entries.p))) return FALSE;

    BOOL result = TRUE;
    STATPROPSTG stat{};
    ULONG fetched = 0;
    while (entries.p->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        // The name is copied at once so that every way on frees it.
        CString name;
        const bool named = stat.lpwstrName != nullptr;
        if (named) name = stat.lpwstrName;
        CoTaskMemFree(stat.lpwstrName);

        PROPSPEC propSpec{};
        DWORD id = stat.propid;
        if (byName) {
            // Properties without a name cannot be addressed in a section
            // kept by name (the code page is one of them).
            if (!named) continue;
            // The stored id is dropped in favour of the one this section gives the name. Reading
            // the same name again therefore finds the same property and replaces its value.
            id = GetCustomPropID(name);
            propSpec.ulKind = PRSPEC_LPWSTR;
            propSpec.lpwstr = name;
        } else {
            propSpec.ulKind = PRSPEC_PROPID;
            propSpec.propid = id;
        }

        PROPVARIANT value{};
        if (FAILED(set.p->ReadMultiple(1, &propSpec, &value))) {
            // One unreadable value does not end the reading. A FALSE result can thus leave the
            // section with the other values already merged.
            result = FALSE;
            continue;
        }
        // Ids 0 and 1, the dictionary and the code page, are left out, as are ids from 0xFFFF up.
        // A code page set in memory therefore survives a read.
        if (id >= PID_FIRST_USABLE && id < kFirstReservedId) {
            AddPropertyFromPropVariant(id, &value);
            if (byName)
                if (CProperty* property = GetProperty(id)) property->SetName(name);
        }
        // Frees what ReadMultiple allocated, so it has to come after the value has been taken
        // over.
        PropVariantClear(&value);
    }
    return result;
}
