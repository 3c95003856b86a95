// One section of a property set: its FMTID, its properties in insertion
// order (the order they are written in), an in-memory dictionary of property
// names, and the transfer of the section to and from a storage.
//
// Names live in memory only unless the section is written by name; a
// section written by id carries ids and values and no dictionary.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CollLists.h"
#include "CollMaps.h"
#include "PropVariant.h"
#include "StorageInterfaces.h"

class CProperty;

class CPropertySection : public CObject {
public:
    CPropertySection();
    explicit CPropertySection(GUID fmtid);
    ~CPropertySection() override;
    CPropertySection(const CPropertySection&) = delete;
    CPropertySection& operator=(const CPropertySection&) = delete;

    GUID GetFormatID() const { return m_fmtid; }
    void SetFormatID(GUID fmtid) { m_fmtid = fmtid; }

    // Replaces the value and type of the property with that id, or appends
    // a new property. TRUE unless the new property cannot be allocated.
    BOOL Set(DWORD id, void* value, DWORD type);
    // Replaces the value of an existing property, keeping its type; FALSE
    // when there is none or its type is VT_EMPTY.
    BOOL Set(DWORD id, void* value);
    // The property's value (see CProperty::Get), NULL when there is none.
    void* Get(DWORD id, DWORD* size);
    void* Get(DWORD id);

    // The first property with that id, or NULL.
    CProperty* GetProperty(DWORD id);
    // Appends and takes ownership; no check for a duplicate id.
    void AddProperty(CProperty* property);
    void Remove(DWORD id);
    void RemoveAll();

    DWORD GetCount() const { return m_count; }
    CObList* GetList() { return &m_properties; }
    CObList* GetPropList() { return &m_properties; }
    DWORD GetSize() const { return m_size; }

    // Records a (lower-cased) name for an id; FALSE when the name is known.
    BOOL SetName(DWORD id, const char* name);
    // Finds the id recorded for a name, whatever its case.
    BOOL GetID(const char* name, DWORD* id);
    // The id recorded for a name; a new name gets the next custom id.
    DWORD GetCustomPropID(const char* name);
    BOOL SetSectionName(const char* name);
    const char* GetSectionName() const { return m_sectionName; }

    // Turns a value read from storage into a property (replacing the value
    // of a property with that id).
    void AddPropertyFromPropVariant(DWORD id, PROPVARIANT* value);

    // The whole section to or from a storage, by name or by id. Reading
    // merges: stored properties replace or join those in memory.
    BOOL WriteToStorage(IStorage* storage, BOOL byName);
    BOOL ReadFromStorage(IStorage* storage, BOOL byName);

private:
    BOOL ReadProperties(IStorage* storage, BOOL byName);

    GUID m_fmtid{};
    DWORD m_size = 0;
    CObList m_properties;
    DWORD m_count = 0;
    CMapStringToPtr m_names;
    CString m_sectionName;
    DWORD m_nextCustomId = 2;
};
