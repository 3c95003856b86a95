// What the model classes of this library give the catalog file: the class
// names of the four trees, the archive forms of the two maps and the hooks
// run after loading and while saving.
//
// Naming a class through RUNTIME_CLASS keeps its registration linked into
// every program that opens catalogs.
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatFileParts.h"
#include "CatFileModelGlue.h"
#include "catalog/metareader/MetaMaintenance.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/ValueDependencyMap.h"

namespace {

using CatIdsMap = CIdsMap<CString, CString>;
// The catalog file handles the map as an untyped pointer, so creating, destroying and serializing
// must all use this one type. Deleting through the untyped pointer would not run the destructor.
void* CreateIdsMap() { return new CatIdsMap; }
void DestroyIdsMap(void* p) { delete static_cast<CatIdsMap*>(p); }
// One function serves both directions, because the archive itself knows whether it is storing or
// loading.
void SerializeIdsMap(MFCArchive& ar, void* p) { static_cast<CatIdsMap*>(p)->Serialize(ar); }

void* CreateValueDependencies() { return new ValueDependencyMap; }
void DestroyValueDependencies(void* p) { delete static_cast<ValueDependencyMap*>(p); }
void SerializeValueDependencies(MFCArchive& ar, void* p) { static_cast<ValueDependencyMap*>(p)->Serialize(ar); }
// The older archive form is set up for loading only; saving goes through the function above, in
// the current form.
void SerializeLegacyValueDependencies(MFCArchive& ar, void* p) {
    static_cast<ValueDependencyMap*>(p)->SerializeLegacy(ar);
}

// Answers null both when the object is not a root and when the root has no database. The callers
// below turn either case into an empty text.
AtDBase* DatabaseOf(CObject& root) {
    AtRoot* pRoot = DYNAMIC_DOWNCAST(AtRoot, &root);
    return pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
}
CString DatabaseCode(CatFile&, CObject& root) {
    AtDBase* pDatabase = DatabaseOf(root);
    return pDatabase != nullptr ? pDatabase->GetCode() : CString();
}
CString DatabaseName(CatFile&, CObject& root) {
    AtDBase* pDatabase = DatabaseOf(root);
    return pDatabase != nullptr ? CString(pDatabase->GetName()) : CString();
}

// The sign-on part of a connection text: the user id as stored and the
// prompt marks ("^" asks for the user id, "^?" for the password); a stored
// password is never handed out.
CString SignOnWithoutPassword(const CString& security) {
    CString result;
    int nWord = 0;
    // The loop has no step of its own: the two inner loops move the position past the blanks and
    // then past one word, so each round takes one word.
    for (int i = 0; i < security.GetLength();) {
        while (i < security.GetLength() && security[i] == ' ') ++i;
        const int nStart = i;
        while (i < security.GetLength() && security[i] != ' ') ++i;
        // Trailing blanks end here. Without this an empty word would follow and its first
        // character would be read.
        if (i == nStart) break;
        const CString word = security.Mid(nStart, i - nStart);
        // The count goes up for every word, kept or not, so only the very first passes by
        // position; later ones need the "^" in front. From "dba xyz ^?" the words "dba" and "^?"
        // are kept and "xyz" is dropped, giving "dba ^?".
        if (nWord++ == 0 || word[0] == '^') result += (result.IsEmpty() ? "" : " ") + word;
    }
    return result;
}

// Security, host, code and physical strings of the root's database,
// separated by ";".
CString ConnectionString(CatFile&, CObject& root) {
    AtDBase* pDatabase = DatabaseOf(root);
    if (pDatabase == nullptr) return CString();
    // All three separators are written even when a part is empty, so each part keeps its place:
    // security "dba xyz", no host, code "DB" and physical "phys" give "dba;;DB;phys".
    return SignOnWithoutPassword(pDatabase->GetSecurity()) + ";" + pDatabase->GetHost() + ";" + pDatabase->GetCode() +
           ";" + pDatabase->GetPhysical();
}

void FolderTreeLoaded(CatFile&, CObject& catList, CTime createTime) {
    if (AtCatList* pList = DYNAMIC_DOWNCAST(AtCatList, &catList)) {
        // The list has its time stamp before the visitor walks the tree, so it is already in place
        // while the nodes are being completed.
        pList->SetTimeStamp(createTime);
        AtNodePostDeserializeVisitor visitor;
        WalkNodeTree(pList, visitor);
    }
}

BOOL AdminAllowsUpgrade(CatFile&, CObject& admin) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    // Either condition is enough: a master catalog, or the creator being logged on. An object of
    // another class refuses the upgrade.
    return pAdmin != nullptr && (pAdmin->HasMasterCatalog() || pAdmin->IsCreatorLoggedOn());
}
void UpdateNewHeader(CatFile& file, CObject& admin) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    // Without a summary there is no header to bring up to date, and the call does nothing.
    if (pAdmin != nullptr && file.GetSummary() != nullptr) pAdmin->UpdateNewHeader(file.GetSummary());
}
BOOL IsCompatibleStamp(CatFile&, CObject& admin, CTime stamp) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    return pAdmin != nullptr && pAdmin->IsCompatibleCatalogStamp(stamp);
}

// A part is described in one of two ways: the four trees by the class name of their top object,
// the two maps by functions that create, destroy, store and load them.
CatFilePartCodec ModelPartCodec(CatFilePart part) {
    CatFilePartCodec codec;
    switch (part) {
        // The name comes from the class's static runtime information, so the pointer stays valid
        // after the codec has been copied.
        case CATFILE_PART_ROOT: codec.lpszClassName = RUNTIME_CLASS(AtRoot)->m_lpszClassName; break;
        case CATFILE_PART_MAP: codec.lpszClassName = RUNTIME_CLASS(AtMap)->m_lpszClassName; break;
        case CATFILE_PART_CATLIST: codec.lpszClassName = RUNTIME_CLASS(AtCatList)->m_lpszClassName; break;
        case CATFILE_PART_ADMIN: codec.lpszClassName = RUNTIME_CLASS(AtCatalogAdmin)->m_lpszClassName; break;
        case CATFILE_PART_VALUEDEPS:
            codec.pfnCreate = CreateValueDependencies;
            codec.pfnDestroy = DestroyValueDependencies;
            codec.pfnStore = SerializeValueDependencies;
            codec.pfnLoad = SerializeValueDependencies;
            // Only this map has an older form to read; the identifier map below sets no such
            // function.
            codec.pfnLoadLegacy = SerializeLegacyValueDependencies;
            break;
        case CATFILE_PART_IDSMAP:
            codec.pfnCreate = CreateIdsMap;
            codec.pfnDestroy = DestroyIdsMap;
            codec.pfnStore = SerializeIdsMap;
            codec.pfnLoad = SerializeIdsMap;
            break;
        // The installing loop asks for every part number, so a part without a model class here
        // gets a codec left at its defaults.
        default: break;
    }
    return codec;
}

CatFileModelHooks ModelHooks() {
    CatFileModelHooks hooks;
    hooks.pfnCheckDatabaseDefinitions = CheckDefinitionsAfterLoading;
    hooks.pfnDatabaseCode = DatabaseCode;
    hooks.pfnDatabaseName = DatabaseName;
    hooks.pfnConnectionString = ConnectionString;
    hooks.pfnFolderTreeLoaded = FolderTreeLoaded;
    hooks.pfnAdminAllowsUpgrade = AdminAllowsUpgrade;
    hooks.pfnUpdateNewHeader = UpdateNewHeader;
    hooks.pfnIsCompatibleStamp = IsCompatibleStamp;
    // The two cache functions are what CatFile's refresh calls for permissions and select values
    // are given to run; they come from the logon visitors and not from this namespace.
    hooks.pfnRefreshPermissionCache = RefreshFolderPermissionCache;
    hooks.pfnRefreshSelectValuesCache = RefreshFolderSelectValuesCache;
    return hooks;
}

}  // namespace

void InstallCatFileModelGlue() {
    // Goes through all part numbers, so a part added to the enumeration is registered as well,
    // with default values until ModelPartCodec has a case for it. This has to run before a catalog
    // is loaded or saved, as that is when the codecs and hooks are used.
    for (int i = 0; i < CATFILE_PART_COUNT; ++i) {
        const auto part = static_cast<CatFilePart>(i);
        CatFileSetPartCodec(part, ModelPartCodec(part));
    }
    CatFileSetModelHooks(ModelHooks());
}
