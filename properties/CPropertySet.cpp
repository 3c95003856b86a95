/*
 * Keeps a list of sections keyed by FMTID and forwards property calls to the matching one. The set
 * owns its sections, which in turn own their properties, so removing a section ends the life of
 * everything below it. Lookups walk the list from the head; only AddSection and the Set overload
 * that takes a type create a section that is missing.
 */
#include "CPropertySet.h"

#include "CProperty.h"
#include "CPropertySection.h"

#include <memory>
#include <new>

DWORD CPropertySet::DefaultOSVersion() {
    // Version 6.0 in the stored (major low byte, minor high byte) order.
    constexpr WORD kVersion = 0x0006;
    // Gives 0x00020006: kind 2 in the high word, major version 6 in the lowest byte and minor
    // version 0 above it.
    return 0x20000u | kVersion;
}

CPropertySet::CPropertySet() : m_osVersion(DefaultOSVersion()) {}

CPropertySet::CPropertySet(GUID classId) : m_osVersion(DefaultOSVersion()), m_classId(classId) {}

CPropertySet::~CPropertySet() { RemoveAll(); }

CPropertySection* CPropertySet::GetSection(GUID fmtid) {
    POSITION pos = m_sections.GetHeadPosition();
    while (pos != nullptr) {
        auto* section = static_cast<CPropertySection*>(m_sections.GetNext(pos));
        if (section->GetFormatID() == fmtid) return section;
    }
    return nullptr;
}

// Looks for the FMTID first, so repeated calls return the same section. The unique_ptr keeps
// ownership until the append has succeeded.
CPropertySection* CPropertySet::AddSection(GUID fmtid) {
    if (CPropertySection* existing = GetSection(fmtid)) return existing;
    std::unique_ptr<CPropertySection> section(new (std::nothrow) CPropertySection(fmtid));
    if (section == nullptr) return nullptr;
    try {
        AddSection(section.get());
    } catch (...) {
        return nullptr;
    }
    return section.release();
}

void CPropertySet::AddSection(CPropertySection* section) {
    m_sections.AddTail(section);
    m_sectionCount = static_cast<DWORD>(m_sections.GetCount());
}

// Deletes the first section with that FMTID. Pointers to it obtained earlier from GetSection or
// AddSection, or to its properties, are invalid afterwards.
void CPropertySet::Remove(GUID fmtid) {
    POSITION pos = m_sections.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION at = pos;
        auto* section = static_cast<CPropertySection*>(m_sections.GetNext(pos));
        if (section->GetFormatID() == fmtid) {
            m_sections.RemoveAt(at);
            delete section;
            break;
        }
    }
    m_sectionCount = static_cast<DWORD>(m_sections.GetCount());
}

void CPropertySet::Remove(GUID fmtid, DWORD id) {
    if (CPropertySection* section = GetSection(fmtid)) section->Remove(id);
}

void CPropertySet::RemoveAll() {
    POSITION pos = m_sections.GetHeadPosition();
    while (pos != nullptr) delete static_cast<CPropertySection*>(m_sections.GetNext(pos));
    m_sections.RemoveAll();
    m_sectionCount = 0;
}

BOOL CPropertySet::Set(GUID fmtid, DWORD id, void* value, DWORD type) {
    CPropertySection* section = AddSection(fmtid);
    if (section == nullptr) return FALSE;
    section->Set(id, value, type);
    return TRUE;
}

// Without a type there is nothing to create a property from, so a missing section is not added and
// the result is FALSE.
BOOL CPropertySet::Set(GUID fmtid, DWORD id, void* value) {
    CPropertySection* section = GetSection(fmtid);
    return section ? section->Set(id, value) : FALSE;
}

void* CPropertySet::Get(GUID fmtid, DWORD id, DWORD* size) {
    CPropertySection* section = GetSection(fmtid);
    return section ? section->Get(id, size) : nullptr;
}

void* CPropertySet::Get(GUID fmtid, DWORD id) { return Get(fmtid, id, nullptr); }

CProperty* CPropertySet::GetProperty(GUID fmtid, DWORD id) {
    CPropertySection* section = GetSection(fmtid);
    return section ? section->GetProperty(id) : nullptr;
}

void CPropertySet::AddProperty(GUID fmtid, CProperty* property) {
    if (CPropertySection* section = GetSection(fmtid)) section->AddProperty(property);
}
