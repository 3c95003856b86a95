#include "DistributedCatalog.h"

#include "ArchiveMode.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/joins/AtPath.h"
#include "catalog/admin/AtUserProfile.h"
#include "AtValue.h"
#include "CFile.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/catfile/CatFile.h"
#include "Cloning.h"
#include "EnvHelpers.h"
#include "MFCArchive.h"
#include "catalog/model/ValueDependencyMap.h"

#include <memory>
#include <vector>

namespace {

using IdsMap = CIdsMap<CString, CString>;

template <class T>
T* DeepCopy(const T* p) {
    return p != nullptr ? CloneAs<T>(p, ZEL_ARCHIVE_DEEP_COPY) : nullptr;
}

ValueDependencyMap* CopyDependencies(const ValueDependencyMap& source) {
    auto* pCopy = new ValueDependencyMap;
    for (const auto& [id, pSet] : source.GetEntries()) pCopy->InsertEntry(id, new CatListIDSet(*pSet));
    return pCopy;
}

// Through its stored form, so that the copy keeps the entry numbers too.
IdsMap* CopyIdsMap(const IdsMap& source) {
    auto pCopy = std::make_unique<IdsMap>();
    try {
        CMemFile file;
        {
            MFCArchive ar(&file, CArchive::store);
            const_cast<IdsMap&>(source).Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        MFCArchive ar(&file, CArchive::load);
        pCopy->Serialize(ar);
        ar.Close();
    } catch (...) {
        return nullptr;
    }
    return pCopy.release();
}

// Values of the folder tree keep weak pointers into the metadata tree; they
// must look their columns up again once the tree is replaced.
void ForgetResolvedValues(AtNode* pNode) {
    if (auto* pValue = dynamic_cast<AtValue*>(pNode)) pValue->ForgetResolvedValue();
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) {
        CObList& children = pFolder->GetChildren();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            ForgetResolvedValues(static_cast<AtNode*>(children.GetNext(pos)));
    }
}

// A copied join map may still point at the tables of the tree it was
// copied from.
void ResetJoinTables(AtMap& map) {
    CObList& joins = map.GetJoins();
    for (POSITION pos = joins.GetHeadPosition(); pos != nullptr;)
        static_cast<AtPath*>(joins.GetNext(pos))->ResetTableCache();
    map.DropJoinTree();
}

int MasterOpenResult(int nOpen) {
    switch (nOpen) {
        case CATFILE_OPEN_CANNOT_OPEN:
            return CATALOG_UPDATE_CANNOT_OPEN_MASTER;
        case CATFILE_OPEN_BAD_HEADER:
            return CATALOG_UPDATE_BAD_MASTER_HEADER;
        case CATFILE_OPEN_BAD_VERSION:
            return CATALOG_UPDATE_BAD_MASTER_VERSION;
        default:
            return CATALOG_UPDATE_FAILED;
    }
}

}  // namespace

BOOL CreateDistributedCopy(CatFile& client, CatFile& master, const char* lpszDescription) {
    if (!client.IsOpen() || &client == &master) return FALSE;
    AtRoot* pRoot = master.GetRoot(CATFILE_LOAD_IF_MISSING);
    AtCatList* pList = master.GetCatList(CATFILE_LOAD_IF_MISSING);
    AtCatalogAdmin* pAdmin = master.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    AtMap* pMap = master.GetMap(CATFILE_LOAD_IF_MISSING);
    ValueDependencyMap* pDeps = master.GetValueDependencies(CATFILE_LOAD_IF_MISSING);
    IdsMap* pIds = master.GetIdsMap(CATFILE_LOAD_IF_MISSING);
    if (pRoot == nullptr || pList == nullptr || pAdmin == nullptr || pMap == nullptr || pDeps == nullptr ||
        pIds == nullptr)
        return FALSE;

    // The client is written from copies: the master's objects stay the
    // master's, and the catalog file deletes what it holds.
    AtRoot* pRootCopy = DeepCopy(pRoot);
    AtCatList* pListCopy = DeepCopy(pList);
    AtCatalogAdmin* pAdminCopy = DeepCopy(pAdmin);
    AtMap* pMapCopy = DeepCopy(pMap);
    if (pRootCopy == nullptr || pListCopy == nullptr || pAdminCopy == nullptr || pMapCopy == nullptr) {
        delete pRootCopy;
        delete pListCopy;
        delete pAdminCopy;
        delete pMapCopy;
        return FALSE;
    }
    client.SetRoot(pRootCopy);
    client.SetCatList(pListCopy);
    client.SetCatalogAdmin(pAdminCopy);
    client.SetMap(pMapCopy);
    client.SetValueDependencies(CopyDependencies(*pDeps));
    IdsMap* pIdsCopy = CopyIdsMap(*pIds);
    if (pIdsCopy == nullptr) return FALSE;
    IdsMap* pOldIds = client.GetIdsMap(CATFILE_LOAD_NEVER);
    client.SetIdsMap(pIdsCopy);
    delete pOldIds;  // the catalog leaves a replaced ids map to whoever set it

    client.SetDescription(lpszDescription != nullptr ? lpszDescription : "");
    client.SetNameSpace(master.GetNameSpace());
    if (!client.Save()) return FALSE;

    // The client's own parts, as its file now holds them.
    AtCatalogAdmin* pClientAdmin = client.GetCatalogAdmin(CATFILE_LOAD_RELOAD);
    AtCatList* pClientList = client.GetCatList(CATFILE_LOAD_NEVER);
    if (pClientAdmin == nullptr || pClientList == nullptr) return FALSE;

    pClientAdmin->SetProfileFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);
    CObList& top = pClientList->GetChildren();
    for (POSITION pos = top.GetHeadPosition(); pos != nullptr;)
        static_cast<AtNode*>(top.GetNext(pos))->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);

    pClientAdmin->SetMasterCatalogPath(master.GetPathName());
    pClientAdmin->ClearDistributed();
    pClientAdmin->SetAutomaticUpdate(TRUE);
    pClientAdmin->AddCompatibleCatalogStamp(client.GetCreateTime(), master.GetCreateTime());

    client.SetCatList(pClientList);
    client.SetValueDependencies(client.GetValueDependencies(CATFILE_LOAD_NEVER));
    client.SetIdsMap(client.GetIdsMap(CATFILE_LOAD_NEVER));
    client.SetCatalogAdmin(pClientAdmin);
    return client.Save();
}

int UpdateFromMaster(CatFile& client, const CString& masterPath, BOOL bForce) {
    ZelWaitCursorScope wait;
    // A catalog is never its own master: merging itself would turn its own
    // items into master items.
    if (!client.IsOpen() || !client.IsOtherCatalog(masterPath)) return CATALOG_UPDATE_FAILED;
    if (client.GetCatalogAdmin(CATFILE_LOAD_NEVER) == nullptr || client.GetRoot(CATFILE_LOAD_NEVER) == nullptr ||
        client.GetCatList(CATFILE_LOAD_NEVER) == nullptr || client.GetValueDependencies(CATFILE_LOAD_NEVER) == nullptr ||
        client.GetIdsMap(CATFILE_LOAD_NEVER) == nullptr) {
        if (!client.ReadContents()) return CATALOG_UPDATE_FAILED;
    }

    CatFile master;
    const int nOpen = master.OpenFile(masterPath, FALSE);
    if (nOpen != CATFILE_OPEN_OK) return MasterOpenResult(nOpen);
    if (master.GetModificationTime() == client.GetUpdateTime() && !bForce) {
        master.Close();
        return CATALOG_UPDATE_DONE;
    }

    // Every part of the master first: a master without one changes nothing
    // of the client, its namespace included.
    AtCatList* pMasterList = master.GetCatList(CATFILE_LOAD_IF_MISSING);
    AtRoot* pMasterRoot = master.GetRoot(CATFILE_LOAD_IF_MISSING);
    AtMap* pMasterMap = master.GetMap(CATFILE_LOAD_IF_MISSING);
    AtCatalogAdmin* pMasterAdmin = master.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    ValueDependencyMap* pMasterDeps = master.GetValueDependencies(CATFILE_LOAD_IF_MISSING);
    IdsMap* pMasterIds = master.GetIdsMap(CATFILE_LOAD_IF_MISSING);
    AtCatList* pList = client.GetCatList(CATFILE_LOAD_NEVER);
    AtCatalogAdmin* pAdmin = client.GetCatalogAdmin(CATFILE_LOAD_NEVER);
    ValueDependencyMap* pDeps = client.GetValueDependencies(CATFILE_LOAD_NEVER);
    if (pMasterList == nullptr || pMasterRoot == nullptr || pMasterMap == nullptr || pMasterAdmin == nullptr ||
        pMasterDeps == nullptr || pMasterIds == nullptr || pList == nullptr || pAdmin == nullptr || pDeps == nullptr) {
        master.Close();
        return CATALOG_UPDATE_FAILED;
    }

    if (client.GetNameSpace().Compare(master.GetNameSpace()) != 0) client.SetNameSpace(master.GetNameSpace());

    BOOL bFailed = FALSE;
    BOOL bNotMerged = FALSE;

    // Entries of master items, seen before the merge replaces those items.
    std::vector<CatListID> masterKeys;
    for (const auto& entry : pDeps->GetEntries()) {
        AtNode* pNode = pList->FindByID(entry.first);
        if (pNode != nullptr && (pNode->GetEffectiveFlags() & AT_NODE_FROM_MASTER) != 0) masterKeys.push_back(entry.first);
    }

    if (pList->MergeFromMaster(*pMasterList) != TRUE) bFailed = TRUE;

    if (!bFailed) {
        // Items the master no longer has are gone from the client too, and so
        // is what they depended on; then the master's dependencies come in.
        // The visitor checks every entry before it changes any.
        for (const CatListID& id : masterKeys) {
            if (pList->FindByID(id) == nullptr) pDeps->RemoveEntry(id);
        }
        CValueDependenciesUpdateVisitor<CatListID> visitor(*pMasterDeps, *pList);
        if (!pDeps->Accept(visitor)) bFailed = TRUE;
    }

    if (!bFailed) {
        AtRoot* pRoot = DeepCopy(pMasterRoot);
        AtMap* pMap = DeepCopy(pMasterMap);
        if (pRoot == nullptr || pMap == nullptr) {
            delete pRoot;
            delete pMap;
            bFailed = TRUE;
        } else {
            ResetJoinTables(*pMap);
            client.SetRoot(pRoot);
            client.SetMap(pMap);
            ForgetResolvedValues(pList);
        }
    }

    if (!bFailed) {
        if (!pAdmin->MergeFromMaster(pMasterAdmin)) {
            bFailed = TRUE;
            bNotMerged = TRUE;
        } else {
            pAdmin->AddCompatibleCatalogStamp(client.GetCreateTime(), master.GetCreateTime());
        }
    }

    if (!bFailed) {
        if (!client.WriteContents()) {
            bFailed = TRUE;
        } else {
            client.GetHeader().SetUpdateTime(master.GetModificationTime());
            client.GetHeader().SetModificationTime(CTime::GetCurrentTime());
            if (!client.WriteHeader() || !client.Commit()) bFailed = TRUE;
        }
    }

    if (bFailed) {
        // Back to what the client's file holds: nothing half-merged stays.
        client.ReadHeader();
        client.ReadContents();
    }
    master.Close();

    if (!bFailed) {
        client.RefreshPermissionCache();
        client.RefreshSelectValuesCache();
    }
    if (bNotMerged) return CATALOG_UPDATE_ADMIN_NOT_MERGED;
    return bFailed ? CATALOG_UPDATE_FAILED : CATALOG_UPDATE_DONE;
}
