// The six parts of an open catalog and how the catalog file stores them.
//
// The four trees (metadata root, join map, folder tree, administration) are
// stored as one object reference each and read back by their runtime class,
// found by name; the value-dependency map and the ids map are stored in
// archive forms of their own (CatFilePartHasOwnForm). The model classes that own these forms plug
// them in here (the catalog's services do it at start-up, see
// catalog/services/CatFileModelGlue.h), so that the file code needs none of
// their headers; tests plug in small stand-ins.
//
// What the open catalog asks of the model after loading and while saving
// goes through CatFileModelHooks in the same way; a hook left null does
// nothing (or answers FALSE / empty).
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"
#include "wintypes.h"

class CatFile;
class MFCArchive;

enum CatFilePart : int {
    CATFILE_PART_ROOT = 0,       // database metadata tree root (AtRoot)
    CATFILE_PART_MAP = 1,        // join map (AtMap)
    CATFILE_PART_CATLIST = 2,    // folder tree (AtCatList)
    CATFILE_PART_ADMIN = 3,      // catalog administration (AtCatalogAdmin)
    CATFILE_PART_VALUEDEPS = 4,  // value-dependency map
    CATFILE_PART_IDSMAP = 5,     // ids map
    CATFILE_PART_COUNT = 6,
};

inline bool CatFilePartHasOwnForm(CatFilePart part) {
    return part == CATFILE_PART_VALUEDEPS || part == CATFILE_PART_IDSMAP;
}

struct CatFilePartCodec {
    // The runtime class name of an object-reference part; the object read
    // must be of this class or derived from it.
    const char* lpszClassName = nullptr;
    // Parts with an own form (held as untyped pointers, since the maps need
    // not be framework objects): a new empty part, deleting one, and its
    // current form written and read (pfnLoadLegacy: the legacy form, value
    // dependencies only).
    void* (*pfnCreate)() = nullptr;
    void (*pfnDestroy)(void* pPart) = nullptr;
    void (*pfnStore)(MFCArchive& ar, void* pPart) = nullptr;
    void (*pfnLoad)(MFCArchive& ar, void* pPart) = nullptr;
    void (*pfnLoadLegacy)(MFCArchive& ar, void* pPart) = nullptr;
};

// The codec in use for a part, and replacing it (answers the previous one).
const CatFilePartCodec& CatFileGetPartCodec(CatFilePart part);
CatFilePartCodec CatFileSetPartCodec(CatFilePart part, const CatFilePartCodec& codec);

struct CatFileModelHooks {
    // After the contents were read: the metadata root checks its databases
    // against their definitions.
    void (*pfnCheckDatabaseDefinitions)(CatFile& file, CObject& root) = nullptr;
    // After the contents were read: the folder tree gets the catalog's
    // creation time and its post-load pass.
    void (*pfnFolderTreeLoaded)(CatFile& file, CObject& catList, CTime createTime) = nullptr;
    // The administration writes the master-catalog link and the last-saved-as
    // path into the catalog's summary (after reading, before writing).
    void (*pfnUpdateNewHeader)(CatFile& file, CObject& admin) = nullptr;
    // Whether a report's catalog stamp fits this catalog.
    BOOL (*pfnIsCompatibleStamp)(CatFile& file, CObject& admin, CTime stamp) = nullptr;
    // Whether the administration lets an older catalog be upgraded (it has a
    // master catalog, or the creator class is logged on).
    BOOL (*pfnAdminAllowsUpgrade)(CatFile& file, CObject& admin) = nullptr;
    // The two-letter database code, the database name and the connection
    // text of the metadata root's database (empty when there is none).
    CString (*pfnDatabaseCode)(CatFile& file, CObject& root) = nullptr;
    CString (*pfnDatabaseName)(CatFile& file, CObject& root) = nullptr;
    CString (*pfnConnectionString)(CatFile& file, CObject& root) = nullptr;
    // Permission and select-values caches of the folder tree for the active
    // user class.
    void (*pfnRefreshPermissionCache)(CatFile& file, CObject& catList, CObject& admin) = nullptr;
    void (*pfnRefreshSelectValuesCache)(CatFile& file, CObject& catList, CObject& admin) = nullptr;
};

const CatFileModelHooks& CatFileGetModelHooks();
CatFileModelHooks CatFileSetModelHooks(const CatFileModelHooks& hooks);

// Replaces one codec for the lifetime of the scope (tests, tools).
class CatFilePartCodecScope {
public:
    CatFilePartCodecScope(CatFilePart part, const CatFilePartCodec& codec)
        : m_part(part), m_previous(CatFileSetPartCodec(part, codec)) {}
    ~CatFilePartCodecScope() { CatFileSetPartCodec(m_part, m_previous); }
    CatFilePartCodecScope(const CatFilePartCodecScope&) = delete;
    CatFilePartCodecScope& operator=(const CatFilePartCodecScope&) = delete;

private:
    CatFilePart m_part;
    CatFilePartCodec m_previous;
};

class CatFileModelHooksScope {
public:
    explicit CatFileModelHooksScope(const CatFileModelHooks& hooks) : m_previous(CatFileSetModelHooks(hooks)) {}
    ~CatFileModelHooksScope() { CatFileSetModelHooks(m_previous); }
    CatFileModelHooksScope(const CatFileModelHooksScope&) = delete;
    CatFileModelHooksScope& operator=(const CatFileModelHooksScope&) = delete;

private:
    CatFileModelHooks m_previous;
};
