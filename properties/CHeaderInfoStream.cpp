#include "CHeaderInfoStream.h"

#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "Storage.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A scalar held at p (possibly unaligned), or 0 when there is none.
template <typename T>
T CopyOut(const void* p) {
    T value = 0;
    if (p != nullptr) std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

CHeaderInfoStream::CHeaderInfoStream(GUID classId) : m_pSet(new CPropertySet(classId)) {
    m_pSet->SetFormatVersion(0);
    m_pSet->SetOSVersion(CPropertySet::DefaultOSVersion());
    m_pSet->SetClassID(classId);
}

CHeaderInfoStream::~CHeaderInfoStream() { delete m_pSet; }

BOOL CHeaderInfoStream::SetName(DWORD id, const char* name, CPropertySection* section) {
    if (section == nullptr || name == nullptr) return FALSE;
    if (section->GetID(name, nullptr)) return TRUE;
    return section->SetName(id, name);
}

BOOL CHeaderInfoStream::BeginSet(DWORD id, const char* name, CPropertySection* section) {
    if (section == nullptr) return FALSE;
    if (name != nullptr && *name != '\0') SetName(id, name, section);
    return TRUE;
}

void* CHeaderInfoStream::GetValue(DWORD id, DWORD* size, CPropertySection* section, DWORD type) {
    if (section == nullptr) return nullptr;
    CProperty* property = section->GetProperty(id);
    if (property == nullptr) return nullptr;
    const DWORD held = property->GetType();
    const bool matches = held == type || (type == VT_I4 && held == VT_UI4);
    return matches ? property->Get(size) : nullptr;
}

BOOL CHeaderInfoStream::SetString(DWORD id, const char* value, const char* name, CPropertySection* section) {
    if (!BeginSet(id, name, section)) return FALSE;
    return section->Set(id, const_cast<char*>(value), VT_LPSTR);
}

const char* CHeaderInfoStream::GetString(DWORD id, DWORD* size, CPropertySection* section) {
    return static_cast<const char*>(GetValue(id, size, section, VT_LPSTR));
}

BOOL CHeaderInfoStream::SetWord(DWORD id, WORD value, const char* name, CPropertySection* section) {
    if (!BeginSet(id, name, section)) return FALSE;
    return section->Set(id, &value, VT_I2);
}

WORD CHeaderInfoStream::GetWord(DWORD id, DWORD* size, CPropertySection* section) {
    return CopyOut<WORD>(GetValue(id, size, section, VT_I2));
}

BOOL CHeaderInfoStream::SetDWord(DWORD id, DWORD value, const char* name, CPropertySection* section) {
    if (!BeginSet(id, name, section)) return FALSE;
    return section->Set(id, &value, VT_I4);
}

DWORD CHeaderInfoStream::GetDWord(DWORD id, DWORD* size, CPropertySection* section) {
    return CopyOut<DWORD>(GetValue(id, size, section, VT_I4));
}

BOOL CHeaderInfoStream::SetBool(DWORD id, int value, const char* name, CPropertySection* section) {
    if (!BeginSet(id, name, section)) return FALSE;
    WORD stored = static_cast<WORD>(static_cast<unsigned>(value) & 0xFFFF);
    return section->Set(id, &stored, VT_BOOL);
}

BOOL CHeaderInfoStream::GetBool(DWORD id, DWORD* size, CPropertySection* section) {
    const WORD value = CopyOut<WORD>(GetValue(id, size, section, VT_BOOL));
    return value != 0 ? 1 : 0;
}

BOOL CHeaderInfoStream::SetFileTime(DWORD id, FILETIME* value, const char* name, CPropertySection* section) {
    if (!BeginSet(id, name, section)) return FALSE;
    return section->Set(id, value, VT_FILETIME);
}

FILETIME* CHeaderInfoStream::GetFileTime(DWORD id, DWORD* size, CPropertySection* section) {
    // Held as 8 bytes from a heap block; FILETIME needs only 4-byte alignment.
    return static_cast<FILETIME*>(GetValue(id, size, section, VT_FILETIME));
}

BOOL CHeaderInfoStream::SetBlob(DWORD id, void* data, DWORD length, const char* name, CPropertySection* section) {
    if (length > std::numeric_limits<DWORD>::max() - 4) return FALSE;
    if (!BeginSet(id, name, section)) return FALSE;
    auto* counted = static_cast<std::uint8_t*>(std::malloc(std::size_t{length} + 4));
    if (counted == nullptr) return FALSE;
    std::memcpy(counted, &length, 4);
    if (length != 0 && data != nullptr) std::memcpy(counted + 4, data, length);
    else if (length != 0) std::memset(counted + 4, 0, length);
    const BOOL result = section->Set(id, counted, VT_BLOB);
    std::free(counted);
    return result;
}

void* CHeaderInfoStream::GetBlob(DWORD id, DWORD* size, CPropertySection* section) {
    return GetValue(id, size, section, VT_BLOB);
}

BOOL CHeaderInfoStream::SetCatalogLinkPaths(const CatalogLinkIds& ids, const char* owner,
                                            const char* absolute, const char* relative,
                                            CPropertySection* section) {
    const BOOL a = SetString(ids.owner, owner, "CatalogLinkOwner", section);
    const BOOL b = SetString(ids.absolute, absolute, "CatalogLinkAbsolute", section);
    const BOOL c = SetString(ids.relative, relative, "CatalogLinkRelative", section);
    return a && b && c;
}

void CHeaderInfoStream::GetCatalogLinkPaths(const CatalogLinkIds& ids, char** owner, char** absolute,
                                            char** relative, CPropertySection* section) {
    if (owner) *owner = const_cast<char*>(GetString(ids.owner, nullptr, section));
    if (absolute) *absolute = const_cast<char*>(GetString(ids.absolute, nullptr, section));
    if (relative) *relative = const_cast<char*>(GetString(ids.relative, nullptr, section));
}

BOOL CHeaderInfoStream::SetStringList(DWORD id, CStringList& list, const char* name, CPropertySection* section) {
    if (list.GetCount() == 0) return TRUE;
    std::uint64_t total = 4;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) total += 4 + std::uint64_t(list.GetNext(pos).GetLength()) + 1;
    if (total > std::numeric_limits<DWORD>::max() - 4) return FALSE;

    auto* blob = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(total)));
    if (blob == nullptr) return FALSE;
    const DWORD count = static_cast<DWORD>(list.GetCount());
    std::memcpy(blob, &count, 4);
    std::size_t at = 4;
    pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const CString& text = list.GetNext(pos);
        const DWORD length = static_cast<DWORD>(text.GetLength()) + 1;
        std::memcpy(blob + at, &length, 4);
        std::memcpy(blob + at + 4, text.GetString(), length);  // the NUL included
        at += 4 + length;
    }
    const BOOL result = SetBlob(id, blob, static_cast<DWORD>(total), name, section);
    std::free(blob);
    return result;
}

DWORD CHeaderInfoStream::GetStringList(DWORD id, CStringList& list, CPropertySection* section) {
    DWORD size = 0;
    const auto* blob = static_cast<const std::uint8_t*>(GetBlob(id, &size, section));
    if (blob == nullptr || size < 4) return 0;
    DWORD count = 0;
    std::memcpy(&count, blob, 4);
    std::size_t at = 4;
    DWORD appended = 0;
    // Every length is checked against the bytes left, whatever the count says.
    for (DWORD i = 0; i < count && size - at >= 4; ++i) {
        DWORD length = 0;
        std::memcpy(&length, blob + at, 4);
        at += 4;
        if (length > size - at) break;
        const char* text = reinterpret_cast<const char*>(blob + at);
        const void* nul = std::memchr(text, 0, length);
        const std::size_t chars = nul ? static_cast<const char*>(nul) - text : length;
        try {
            list.AddTail(CString(text, static_cast<int>(chars)));
        } catch (...) {
            break;
        }
        ++appended;
        at += length;
    }
    return appended;
}

BOOL CHeaderInfoStream::WriteToStorage(IStorage* storage, CPropertySection* section, BOOL byName) {
    return section ? section->WriteToStorage(storage, byName) : FALSE;
}

BOOL CHeaderInfoStream::ReadFromStorage(IStorage* storage, CPropertySection* section, BOOL byName) {
    return section ? section->ReadFromStorage(storage, byName) : FALSE;
}

BOOL CHeaderInfoStream::WriteToStorage(const char* path, CPropertySection* section, BOOL byName) {
    if (path == nullptr || section == nullptr) return FALSE;
    try {
        ZelComPtr<IStorage> storage;
        if (FAILED(StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE, nullptr,
                                  0, storage.Put())))
            return FALSE;
        BOOL result = section->WriteToStorage(storage.Get(), byName);
        if (FAILED(storage->Commit(STGC_DEFAULT))) result = FALSE;
        return result;
    } catch (...) {
        return FALSE;
    }
}

BOOL CHeaderInfoStream::ReadFromStorage(const char* path, CPropertySection* section, BOOL byName) {
    if (path == nullptr || section == nullptr) return FALSE;
    try {
        ZelComPtr<IStorage> storage;
        if (FAILED(StgOpenStorage(path, nullptr, STGM_PRIORITY, nullptr, 0, storage.Put()))) return FALSE;
        return section->ReadFromStorage(storage.Get(), byName);
    } catch (...) {
        return FALSE;
    }
}
