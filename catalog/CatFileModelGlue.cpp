// What the model classes of this library give the catalog file: the class
// names of the four trees, the archive forms of the two maps and the hooks
// run after loading and while saving.
//
// A model class takes part only when its source is part of the library
// (CatFile.cmake tells this file through CATFILE_HAVE_<class> definitions);
// naming a class through RUNTIME_CLASS also keeps its registration linked
// into every program that opens catalogs.
#include "CatFile.h"
#include "CatFileParts.h"

#if __has_include("CIdsMap.h")
#include "CIdsMap.h"
// Set from the presence of the header, unlike the other CATFILE_HAVE_ names, which are only tested
// here.
#define CATFILE_HAVE_IDSMAP 1
#endif
#if defined(CATFILE_HAVE_ValueDependencyMap)
#include "ValueDependencyMap.h"
#endif
#if defined(CATFILE_HAVE_AtMeta)
#include "AtMeta.h"
#endif
#if defined(CATFILE_HAVE_AtFolder)
#include "AtFolder.h"
#endif
#if defined(CATFILE_HAVE_AtCatalogAdmin)
#include "AtCatalogAdmin.h"
#endif
#if defined(CATFILE_HAVE_AtMap)
#include "AtMap.h"
#endif

namespace {

#ifdef CATFILE_HAVE_IDSMAP
using CatIdsMap = CIdsMap<CString, CString>;
// The codec passes maps around as untyped pointers. The casts in the next two functions hold only
// for objects made here, so the three must keep naming the same type.
void* CreateIdsMap() { return new CatIdsMap; }
void DestroyIdsMap(void* p) { delete static_cast<CatIdsMap*>(p); }
void SerializeIdsMap(MFCArchive& ar, void* p) { static_cast<CatIdsMap*>(p)->Serialize(ar); }
#endif

#ifdef CATFILE_HAVE_ValueDependencyMap
void* CreateValueDependencies() { return new ValueDependencyMap; }
// The cast restores the type before the delete; deleting through a void pointer would not run the
// destructor.
void DestroyValueDependencies(void* p) { delete static_cast<ValueDependencyMap*>(p); }
void SerializeValueDependencies(MFCArchive& ar, void* p) { static_cast<ValueDependencyMap*>(p)->Serialize(ar); }
// Used only as the codec's pfnLoadLegacy. Ordinary storing and loading both go through
// SerializeValueDependencies.
void SerializeLegacyValueDependencies(MFCArchive& ar, void* p) {
    static_cast<ValueDependencyMap*>(p)->SerializeLegacy(ar);
}
#endif

#ifdef CATFILE_HAVE_AtMeta
// Answers null both when the root is not an AtRoot and when it has no database; the two hooks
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
#endif

#ifdef CATFILE_HAVE_AtFolder
// Gives the folder tree the creation time passed in as its time stamp. A list of another class is
// left as it is.
void FolderTreeLoaded(CatFile&, CObject& catList, CTime createTime) {
    if (AtCatList* pList = DYNAMIC_DOWNCAST(AtCatList, &catList)) pList->SetTimeStamp(createTime);
}
#endif

#ifdef CATFILE_HAVE_AtCatalogAdmin
// Either condition is enough: a master catalog or the creator being logged on. An object that is
// not an AtCatalogAdmin refuses the upgrade.
BOOL AdminAllowsUpgrade(CatFile&, CObject& admin) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    return pAdmin != nullptr && (pAdmin->HasMasterCatalog() || pAdmin->IsCreatorLoggedOn());
}
// Does nothing unless the file has a summary, since that summary is what the administration object
// fills in.
void UpdateNewHeader(CatFile& file, CObject& admin) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    if (pAdmin != nullptr && file.GetSummary() != nullptr) pAdmin->UpdateNewHeader(file.GetSummary());
}
// An object of another class counts as incompatible, so the check fails closed.
BOOL IsCompatibleStamp(CatFile&, CObject& admin, CTime stamp) {
    AtCatalogAdmin* pAdmin = DYNAMIC_DOWNCAST(AtCatalogAdmin, &admin);
    return pAdmin != nullptr && pAdmin->IsCompatibleCatalogStamp(stamp);
}
#endif

}  // namespace

// Builds the starting codec of one part. The four tree parts get only a class name, while the two
// map parts get functions that create, destroy, store and load them. When a tree's class is not
// compiled in, its name is still given as a literal, so the codec names the same class either way;
// a map without its class keeps the codec's initial values.
CatFilePartCodec CatFileDefaultPartCodec(CatFilePart part) {
    CatFilePartCodec codec;
    switch (part) {
        case CATFILE_PART_ROOT:
#ifdef CATFILE_HAVE_AtMeta
            codec.lpszClassName = RUNTIME_CLASS(AtRoot)->m_lpszClassName;
#else
            codec.lpszClassName = "AtRoot";
#endif
            break;
        case CATFILE_PART_MAP:
#ifdef CATFILE_HAVE_AtMap
            codec.lpszClassName = RUNTIME_CLASS(AtMap)->m_lpszClassName;
#else
            codec.lpszClassName = "AtMap";
#endif
            break;
        case CATFILE_PART_CATLIST:
#ifdef CATFILE_HAVE_AtFolder
            codec.lpszClassName = RUNTIME_CLASS(AtCatList)->m_lpszClassName;
#else
            codec.lpszClassName = "AtCatList";
#endif
            break;
        case CATFILE_PART_ADMIN:
#ifdef CATFILE_HAVE_AtCatalogAdmin
            codec.lpszClassName = RUNTIME_CLASS(AtCatalogAdmin)->m_lpszClassName;
#else
            codec.lpszClassName = "AtCatalogAdmin";
#endif
            break;
        case CATFILE_PART_VALUEDEPS:
#ifdef CATFILE_HAVE_ValueDependencyMap
            codec.pfnCreate = CreateValueDependencies;
            codec.pfnDestroy = DestroyValueDependencies;
            // Store and load share one function, so Serialize has to take the direction from the
            // archive it is given.
            codec.pfnStore = SerializeValueDependencies;
            codec.pfnLoad = SerializeValueDependencies;
            codec.pfnLoadLegacy = SerializeLegacyValueDependencies;
#endif
            break;
        case CATFILE_PART_IDSMAP:
#ifdef CATFILE_HAVE_IDSMAP
            // Unlike the value dependencies, this map sets no pfnLoadLegacy.
            codec.pfnCreate = CreateIdsMap;
            codec.pfnDestroy = DestroyIdsMap;
            codec.pfnStore = SerializeIdsMap;
            codec.pfnLoad = SerializeIdsMap;
#endif
            break;
        // A value outside the six parts handled above gets the codec just as it was constructed.
        default: break;
    }
    return codec;
}

// Hooks whose model class is not compiled in keep the value that CatFileModelHooks gives them, so
// a new hook needs a usable initial value there.
CatFileModelHooks CatFileDefaultModelHooks() {
    CatFileModelHooks hooks;
#ifdef CATFILE_HAVE_AtMeta
    hooks.pfnDatabaseCode = DatabaseCode;
    hooks.pfnDatabaseName = DatabaseName;
#endif
#ifdef CATFILE_HAVE_AtFolder
    hooks.pfnFolderTreeLoaded = FolderTreeLoaded;
#endif
#ifdef CATFILE_HAVE_AtCatalogAdmin
    hooks.pfnAdminAllowsUpgrade = AdminAllowsUpgrade;
    hooks.pfnUpdateNewHeader = UpdateNewHeader;
    hooks.pfnIsCompatibleStamp = IsCompatibleStamp;
#endif
    return hooks;
}

// Asks for the join map with CATFILE_LOAD_NEVER and does nothing when no AtMap comes back. Without
// AtMap in the build the call has no effect.
void CatFile::RemoveJoinsFor(const CObList& tables, const CObList& columns) {
#ifdef CATFILE_HAVE_AtMap
    if (AtMap* pMap = DYNAMIC_DOWNCAST(AtMap, GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER)))
        pMap->RemoveJoinsFor(tables, columns);
#else
    (void)tables;
    (void)columns;
#endif
}

// Looks the map up in the same way as RemoveJoinsFor. With no map at hand, result stays as the
// caller passed it, so an unchanged list does not prove that no join refers to the objects.
void CatFile::CollectJoinsReferring(const CObList& objects, CObList& result) {
#ifdef CATFILE_HAVE_AtMap
    if (AtMap* pMap = DYNAMIC_DOWNCAST(AtMap, GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER)))
        pMap->CollectJoinsReferring(objects, result);
#else
    (void)objects;
    (void)result;
#endif
}
