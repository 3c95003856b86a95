// An in-memory property set: the header values of a set and its sections,
// keyed by FMTID. The header values stay in memory; the property-set
// storage writes a header of its own.
#pragma once

#include "CObject.h"
#include "CollLists.h"
#include "wintypes.h"

class CProperty;
class CPropertySection;

class CPropertySet : public CObject {
public:
    CPropertySet();
    explicit CPropertySet(GUID classId);
    ~CPropertySet() override;
    CPropertySet(const CPropertySet&) = delete;
    CPropertySet& operator=(const CPropertySet&) = delete;

    WORD GetByteOrder() const { return m_byteOrder; }
    WORD GetFormatVersion() const { return m_formatVersion; }
    void SetFormatVersion(WORD version) { m_formatVersion = version; }
    DWORD GetOSVersion() const { return m_osVersion; }
    void SetOSVersion(DWORD version) { m_osVersion = version; }
    GUID GetClassID() const { return m_classId; }
    void SetClassID(GUID classId) { m_classId = classId; }
    DWORD GetCount() const { return m_sectionCount; }
    CObList* GetList() { return &m_sections; }

    // The first section of that FMTID, or NULL.
    CPropertySection* GetSection(GUID fmtid);
    // The section of that FMTID, appended empty when missing; NULL only
    // when memory runs out.
    CPropertySection* AddSection(GUID fmtid);
    // Appends and takes ownership; no check for a duplicate FMTID.
    void AddSection(CPropertySection* section);
    void Remove(GUID fmtid);
    void Remove(GUID fmtid, DWORD id);
    void RemoveAll();

    BOOL Set(GUID fmtid, DWORD id, void* value, DWORD type);
    BOOL Set(GUID fmtid, DWORD id, void* value);
    void* Get(GUID fmtid, DWORD id, DWORD* size);
    void* Get(GUID fmtid, DWORD id);
    CProperty* GetProperty(GUID fmtid, DWORD id);
    // Appends to an existing section, which then owns the property;
    // otherwise the caller keeps it.
    void AddProperty(GUID fmtid, CProperty* property);

    // The system version this library reports in a set's header: Windows
    // kind (2) in the high word, major and minor version in the low word.
    static DWORD DefaultOSVersion();

private:
    WORD m_byteOrder = 0xFFFE;
    WORD m_formatVersion = 0;
    DWORD m_osVersion;
    GUID m_classId{};
    DWORD m_sectionCount = 0;
    CObList m_sections;
};
