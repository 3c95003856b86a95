// The base of the summary classes: one owned property set, typed accessors
// for the properties of one of its sections, and the transfer of a section
// to and from an open storage or a compound file named by its path.
//
// Getters return pointers into the stored values; they stay valid until the
// property is set again or removed, or the object is destroyed. A property
// that is missing, or that holds another type than the accessor's (possible
// only in files written by other programs), reads as NULL or 0.
#pragma once

#include "CollLists.h"
#include "PropVariant.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

class CPropertySet;
class CPropertySection;

class CHeaderInfoStream {
public:
    explicit CHeaderInfoStream(GUID classId);
    ~CHeaderInfoStream();
    CHeaderInfoStream(const CHeaderInfoStream&) = delete;
    CHeaderInfoStream& operator=(const CHeaderInfoStream&) = delete;

    // The property ids of the three paths of a link to a catalog.
    struct CatalogLinkIds {
        DWORD owner;
        DWORD absolute;
        DWORD relative;
    };

protected:
    CPropertySet* GetPropertySet() { return m_pSet; }

    // TRUE without a change when the name is known already (for whatever id).
    BOOL SetName(DWORD id, const char* name, CPropertySection* section);

    // Setters record the name first when one is given (a refused name still
    // stores the value) and return the section's Set result.
    BOOL SetString(DWORD id, const char* value, const char* name, CPropertySection* section);
    const char* GetString(DWORD id, DWORD* size, CPropertySection* section);
    BOOL SetWord(DWORD id, WORD value, const char* name, CPropertySection* section);
    WORD GetWord(DWORD id, DWORD* size, CPropertySection* section);
    BOOL SetDWord(DWORD id, DWORD value, const char* name, CPropertySection* section);
    DWORD GetDWord(DWORD id, DWORD* size, CPropertySection* section);
    // Stores the low 16 bits of the value; reads 1 for any non-zero value.
    BOOL SetBool(DWORD id, int value, const char* name, CPropertySection* section);
    BOOL GetBool(DWORD id, DWORD* size, CPropertySection* section);
    BOOL SetFileTime(DWORD id, FILETIME* value, const char* name, CPropertySection* section);
    FILETIME* GetFileTime(DWORD id, DWORD* size, CPropertySection* section);
    BOOL SetBlob(DWORD id, void* data, DWORD length, const char* name, CPropertySection* section);
    void* GetBlob(DWORD id, DWORD* size, CPropertySection* section);
    // A string list as a blob: count, then per string its length (NUL
    // included) and its characters with the NUL. An empty list stores
    // nothing and answers TRUE.
    BOOL SetStringList(DWORD id, CStringList& list, const char* name, CPropertySection* section);
    // Appends the stored strings to the list and answers how many were
    // appended; a damaged blob gives the strings up to the damage.
    DWORD GetStringList(DWORD id, CStringList& list, CPropertySection* section);

    // The three paths of a link to a catalog (owner, absolute, relative), under
    // their standard names. Setting tries all three, TRUE only when all are
    // stored; getting fills only the pointers given.
    BOOL SetCatalogLinkPaths(const CatalogLinkIds& ids, const char* owner, const char* absolute,
                             const char* relative, CPropertySection* section);
    void GetCatalogLinkPaths(const CatalogLinkIds& ids, char** owner, char** absolute, char** relative,
                             CPropertySection* section);

    BOOL WriteToStorage(IStorage* storage, CPropertySection* section, BOOL byName);
    BOOL ReadFromStorage(IStorage* storage, CPropertySection* section, BOOL byName);
    BOOL WriteToStorage(const char* path, CPropertySection* section, BOOL byName);
    BOOL ReadFromStorage(const char* path, CPropertySection* section, BOOL byName);

    // The code page every summary section declares: the system's ANSI code
    // page, UTF-8.
    static WORD AnsiCodePage() { return CP_UTF8; }

private:
    // The value of a property of the expected type, or NULL.
    void* GetValue(DWORD id, DWORD* size, CPropertySection* section, DWORD type);
    // The start of every setter: FALSE without a section, else records the
    // name when one is given (a refused name still lets the value be stored).
    BOOL BeginSet(DWORD id, const char* name, CPropertySection* section);

    CPropertySet* m_pSet;
};
