// The administration's environment over the catalog file in use: its path,
// creation time and caches, its folder tree and its metadata tree: the
// product's environment, installed at start-up. No SQL environment exists
// below the catalog yet, so isolation levels stay at "none".
#include "AtCatFileEnvironment.h"
#include "catalog/admin/AtAdminEnvironment.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "ZelService.h"

namespace {

// Keeps no data of its own. Each answer that needs the catalog looks it up at the time of the
// call, so catalogs can be opened and closed without installing the environment again. Without a
// catalog the answers are empty values, null or FALSE.
class AtCatFileAdminEnvironment : public IAtAdminEnvironment {
public:
    BOOL HasCurrentCatalog() const override { return GetCurrentCatFile() != nullptr; }
    CString GetCurrentCatalogPath() const override {
        const CatFile* pFile = GetCurrentCatFile();
        return pFile != nullptr ? pFile->GetPathName() : CString();
    }
    CTime GetCurrentCatalogCreateTime() const override {
        const CatFile* pFile = GetCurrentCatFile();
        return pFile != nullptr ? pFile->GetCreateTime() : CTime();
    }
    void OnUserClassChosen() override {
        if (CatFile* pFile = GetCurrentCatFile()) {
            // The class is marked as chosen before the two caches are refreshed. With no catalog
            // in use the whole call does nothing.
            pFile->SetUserClassChosen(TRUE);
            pFile->RefreshPermissionCache();
            pFile->RefreshSelectValuesCache();
        }
    }
    BOOL FolderTreeHolds(const CatListID& id) override {
        CatFile* pFile = GetCurrentCatFile();
        AtCatList* pList = pFile != nullptr ? pFile->GetCatList<AtCatList>() : nullptr;
        return pList != nullptr && pList->FindByID(id) != nullptr;
    }
    void GetFolderChildren(AtNode* pNode, CObList& rChildren) override {
        // Nodes that are not folders have no children to give and leave the caller's list as it
        // was.
        AtFolder* pFolder = DYNAMIC_DOWNCAST(AtFolder, pNode);
        if (pFolder == nullptr) return;
        // Appends to whatever the list already holds. Only pointers are copied, so the nodes still
        // belong to the folder.
        rChildren.AddTail(&pFolder->GetChildren());
    }
    CObject* GetMetaParent(CObject* pMeta) override {
        AtMeta* p = DYNAMIC_DOWNCAST(AtMeta, pMeta);
        return p != nullptr ? p->GetParent() : nullptr;
    }
    MetaListID GetMetaID(const CObject* pMeta) override {
        // The cast only satisfies the macro, which works on a non-const pointer; the result is
        // const again and nothing is changed through it.
        const AtMeta* p = DYNAMIC_DOWNCAST(AtMeta, const_cast<CObject*>(pMeta));
        return p != nullptr ? p->GetID() : MetaListID();
    }
    CObject* FindMetaByID(const MetaListID& id) override {
        CatFile* pFile = GetCurrentCatFile();
        AtRoot* pRoot = pFile != nullptr ? pFile->GetRoot<AtRoot>() : nullptr;
        return pRoot != nullptr ? pRoot->FindByID(id) : nullptr;
    }
    BOOL IsMetaColumn(const CObject* pMeta) override {
        // Null is tested first because IsKindOf is called on the object itself. Classes derived
        // from AtColumn count as columns too.
        return pMeta != nullptr && pMeta->IsKindOf(RUNTIME_CLASS(AtColumn));
    }
    void CollectMetaTables(CObject* pMeta, CObList& rTables) override {
        if (AtMeta* p = DYNAMIC_DOWNCAST(AtMeta, pMeta)) p->CollectTables(rTables);
    }
    void GetTableColumns(CObject* pTable, CObList& rColumns) override {
        AtParent* p = DYNAMIC_DOWNCAST(AtParent, pTable);
        if (p == nullptr) return;
        // GetNext answers the current child and moves the position on. Only direct children are
        // looked at, and those that are not columns are skipped.
        for (POSITION pos = p->GetChildList().GetHeadPosition(); pos != nullptr;) {
            CObject* pChild = p->GetChildList().GetNext(pos);
            if (IsMetaColumn(pChild)) rColumns.AddTail(pChild);
        }
    }
    BOOL ReadCatalogCreateTime(const CString& path, CTime& rTime) override {
        CatFile master;
        // Opens the other catalog in a file object of its own and for shared reading. When that
        // fails, rTime keeps the value the caller gave it.
        if (master.Open(path, CATFILE_MODE_SHARED_READ, TRUE) != CATFILE_OPEN_OK) return FALSE;
        rTime = master.GetCreateTime();
        master.Close();
        return TRUE;
    }
};

}  // namespace

void InstallCatFileAdminEnvironment() {
    // Static, because the service keeps a pointer to it after this function has returned. A second
    // call finds it installed and changes nothing.
    static AtCatFileAdminEnvironment env;
    // A test that installed a fake first keeps it.
    if (ZelService<IAtAdminEnvironment>::Find() == nullptr) AtSetAdminEnvironment(&env);
}
