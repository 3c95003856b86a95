/*
 * Edits the folder tree of the catalog in use, working on the live objects that the catalog file
 * holds. The operations that insert or change nodes first test arguments, rights and names, then
 * link the node and refill the cached access states for the part of the tree it went into. Two
 * snapshots frame this work: the constructor copies the folder tree, and a successful Commit
 * replaces that copy with the saved state. Revert puts the copy back and then fetches the part
 * pointers again. Results are small codes whose meaning depends on the operation, so a code must
 * be read together with the method that gave it.
 */
#include "EditFoldersFacade.h"

#include "ArchiveMode.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "Cloning.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/ValueDependencyMap.h"

#include <new>

namespace {

// The program's column item: a single-value expression with one value
// reference that takes over the column value. Expressions are tree nodes, so
// the item goes straight into the folder and is stored with the folder list.
// Null (the value deleted) only when memory runs out.
AtNode* MakeExpressionColumnItem(AtDbCol* pValue, const char* lpszName) {
    // Running out of memory can show up as either exception type, the standard one or the MFC one,
    // so both end at the cleanup below.
    try {
        return new AtExpr(pValue, nullptr, lpszName, 0);
    } catch (const std::bad_alloc&) {
    } catch (const CMemoryException&) {
    }
    // The maker takes over the value whether it succeeds or not. A caller that gets null must
    // therefore not delete the value itself, and a replacement maker has to keep to the same rule.
    delete pValue;
    return nullptr;
}

// One pointer for the whole program, not one per facade. It is never null, because
// SetColumnItemMaker turns null into the default, so AddColumnItem calls it untested.
CEditFoldersFacade::ColumnItemMaker g_pfnColumnItemMaker = MakeExpressionColumnItem;

// Null for a null node, a node without a parent, or a parent that is not a folder. MoveItem and
// DeleteItem take null to mean that the node cannot be detached.
AtFolder* FolderOf(const AtNode* pNode) { return pNode != nullptr ? dynamic_cast<AtFolder*>(pNode->GetParent()) : nullptr; }

// Clears the master mark on the node and everything below it.
void ClearMasterMark(AtNode* pNode) {
    pNode->ModifyFlags(AT_NODE_FROM_MASTER, TRUE);
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) {
        CObList& children = pFolder->GetChildren();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            ClearMasterMark(static_cast<AtNode*>(children.GetNext(pos)));
    }
}

}  // namespace

// The answer lets a caller install a maker for a while and hand the earlier one back afterwards.
CEditFoldersFacade::ColumnItemMaker CEditFoldersFacade::SetColumnItemMaker(ColumnItemMaker pfnMaker) {
    ColumnItemMaker pfnPrevious = g_pfnColumnItemMaker;
    g_pfnColumnItemMaker = pfnMaker != nullptr ? pfnMaker : MakeExpressionColumnItem;
    return pfnPrevious;
}

// The catalog is fetched once and kept, so the facade stays with this catalog file for its whole
// life.
CEditFoldersFacade::CEditFoldersFacade() : m_pFile(GetCurrentCatFile()) {
    Attach();
    // The copy can only be taken after Attach, which loads the folder list when it is missing.
    if (m_pCatList != nullptr) m_foldersAtStart = m_pFile->CopyPart(CATFILE_PART_CATLIST);
}

// Without a catalog both pointers become null, and the operations that need them test for that.
void CEditFoldersFacade::Attach() {
    m_pCatList = m_pFile != nullptr ? m_pFile->GetCatList(CATFILE_LOAD_IF_MISSING) : nullptr;
    m_pAdmin = m_pFile != nullptr ? m_pFile->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING) : nullptr;
}

BOOL CEditFoldersFacade::Revert() {
    if (m_pFile == nullptr) return FALSE;
    // Reading the whole file again would also replace the tables, joins and
    // administration that the session works with (the logged-on class, the
    // connection, what the menus ask), so only the folder tree goes back.
    if (!m_pFile->RestorePart(m_foldersAtStart)) {
        // The edits stay in memory; nothing is saved without the user.
        m_pFile->SetPart(CATFILE_PART_CATLIST, m_pCatList);
        return FALSE;
    }
    // The restored tree need not be the object that m_pCatList pointed to, so the pointers are
    // fetched again before anyone uses them. Node pointers that a caller got before the Revert
    // must be looked up again as well.
    Attach();
    m_pFile->RefreshPermissionCache();
    m_pFile->RefreshSelectValuesCache();
    return TRUE;
}

BOOL CEditFoldersFacade::Commit() {
    if (m_pFile == nullptr || m_pCatList == nullptr) return FALSE;
    // The map is built from the tree as edited and handed to the catalog before Save, so that the
    // save includes it. It is not deleted here.
    auto* pMap = new ValueDependencyMap;
    m_pCatList->UpdateValueDependencies(pMap);
    m_pFile->SetValueDependencies(pMap);
    // The same objects go back: nothing is deleted, the catalog is marked
    // modified.
    m_pFile->SetCatList(m_pCatList);
    m_pFile->SetCatalogAdmin(m_pAdmin);
    // After a failed save the old snapshot stays, so Revert still goes back to the last successful
    // Commit, or to the start if there was none.
    if (!m_pFile->Save()) return FALSE;
    // What is saved is what a later Revert goes back to.
    m_foldersAtStart = m_pFile->CopyPart(CATFILE_PART_CATLIST);
    return TRUE;
}

// ---- names and tests ------------------------------------------------------------

CString CEditFoldersFacade::Trim(const char* lpszName) {
    CString name(lpszName != nullptr ? lpszName : "");
    name.TrimLeft();
    name.TrimRight();
    return name;
}

// The test sees the trimmed text: "  Sales  " passes, while "   " and a null pointer both come
// down to an empty name and fail.
BOOL CEditFoldersFacade::IsValidName(const char* lpszName) {
    const CString name = Trim(lpszName);
    return !name.IsEmpty() && name.Find('\\') < 0;
}

// Looks at direct children only, not at deeper folders. Upper and lower case count as different,
// so "Sales" does not collide with "sales". A null folder has no names in use.
BOOL CEditFoldersFacade::NameExistsIn(const AtFolder* pFolder, const char* lpszName) {
    if (pFolder == nullptr) return FALSE;
    const CString name = Trim(lpszName);
    const CObList& children = pFolder->GetChildren();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        const auto* pChild = static_cast<const AtNode*>(children.GetNext(pos));
        if (pChild->GetName().Compare(name) == 0) return TRUE;
    }
    return FALSE;
}

BOOL CEditFoldersFacade::IsFromMaster(const AtNode* pNode) {
    return pNode != nullptr && (pNode->GetEffectiveFlags() & AT_NODE_FROM_MASTER) != 0;
}

AtNode* CEditFoldersFacade::CloneNode(const AtNode* pNode) {
    auto* pCopy = static_cast<AtNode*>(Clone(pNode, ZEL_ARCHIVE_DEEP_COPY));
    if (pCopy == nullptr) return nullptr;
    // Nested master marks go too, so no part of the copy stays read-only.
    ClearMasterMark(pCopy);
    return pCopy;
}

// ---- caches ---------------------------------------------------------------------

void CEditFoldersFacade::RefreshPermissionCache(AtNode* pNode) {
    // The visitor needs the active profile, which comes from the administration. Without one the
    // caches stay as they are.
    if (pNode == nullptr || m_pAdmin == nullptr) return;
    DeterminePermissionCacheAtNodeVisitor visitor(m_pAdmin->GetActiveProfile());
    WalkNodeTree(pNode, visitor);
}

void CEditFoldersFacade::RefreshSelectValuesCache(AtNode* pNode) {
    if (pNode == nullptr || m_pAdmin == nullptr) return;
    DetermineSelectValuesCacheAtNodeVisitor visitor(m_pAdmin->GetActiveProfile());
    WalkNodeTree(pNode, visitor);
}

void CEditFoldersFacade::RefreshCaches(AtNode* pNode) {
    RefreshPermissionCache(pNode);
    RefreshSelectValuesCache(pNode);
}

// Expects a node that is in no folder at present; MoveItem detaches its item first. A null
// pBefore, or one that sits in another folder, is no error: the node then goes to the end.
void CEditFoldersFacade::Insert(AtNode* pNode, AtFolder* pParent, AtNode* pBefore) {
    if (pBefore != nullptr && pBefore->GetParent() == pParent) {
        pParent->InsertChildBefore(pBefore, pNode);
    } else {
        pParent->AddChild(pNode);
    }
    // Comes last, when the node already has its new parent.
    pNode->UpdatePromptPath();
}

// ---- operations -----------------------------------------------------------------

int CEditFoldersFacade::CreateFolder(const char* lpszName, AtFolder* pParent, AtFolder*& pNewFolder, AtNode* pBefore,
                                     BOOL bAllowDuplicate) {
    // Cleared before any test, so the caller finds null after every refusal.
    pNewFolder = nullptr;
    if (pParent == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (!IsValidName(lpszName)) return EDIT_FOLDERS_INVALID_NAME;
    if (!bAllowDuplicate && NameExistsIn(pParent, lpszName)) return EDIT_FOLDERS_NAME_USED;
    pNewFolder = new AtFolder(nullptr, lpszName, 0);
    Insert(pNewFolder, pParent, pBefore);
    RefreshCaches(pParent);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::AddTableFolder(AtTable* pTable, AtFolder* pParent, AtFolder*& pNewFolder,
                                       const char* lpszName) {
    pNewFolder = nullptr;
    if (pTable == nullptr || pParent == nullptr || m_pCatList == nullptr || m_pAdmin == nullptr)
        return CATALOG_FACADE_NO_OBJECT;
    if (!m_pAdmin->GetActiveProfile()->IsMetaPermittedInChain(pTable)) return EDIT_FOLDERS_DENIED;
    CString name(lpszName != nullptr ? lpszName : "");
    // A missing name falls back to the table's display name, and the validity test follows so that
    // it covers this name too.
    if (name.IsEmpty()) pTable->GetDisplayName(name);
    if (!IsValidName(name)) return EDIT_FOLDERS_INVALID_NAME;
    // The folder list makes the folder and is given its parent, so Insert is not called here. A
    // name already used in the parent is not refused by this method.
    pNewFolder = m_pCatList->AddTableFolder(pTable, pParent, nullptr, name);
    if (pNewFolder == nullptr) return EDIT_FOLDERS_NOT_MADE;
    RefreshCaches(pNewFolder);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::AddItem(const char* lpszName, AtNode* pItem, AtFolder* pParent, BOOL bAllowDuplicate) {
    if (pItem == nullptr || pParent == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (!IsValidName(lpszName)) return EDIT_FOLDERS_INVALID_NAME;
    // The name argument serves the tests only and is not written to the item. After any refusal
    // the caller still owns the item.
    if (!bAllowDuplicate && NameExistsIn(pParent, lpszName)) return EDIT_FOLDERS_NAME_USED;
    Insert(pItem, pParent, nullptr);
    RefreshCaches(pParent);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::AddColumnItem(AtColumn* pColumn, AtFolder* pParent, AtNode*& pNewItem, const char* lpszName,
                                      BOOL bAllowDuplicate) {
    pNewItem = nullptr;
    if (pColumn == nullptr || pParent == nullptr || m_pAdmin == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (!m_pAdmin->GetActiveProfile()->IsMetaPermittedInChain(pColumn)) return EDIT_FOLDERS_DENIED;
    CString name(lpszName != nullptr ? lpszName : "");
    if (name.IsEmpty()) pColumn->GetDisplayName(name);
    if (!IsValidName(name)) return EDIT_FOLDERS_INVALID_NAME;
    if (!bAllowDuplicate && NameExistsIn(pParent, name)) return EDIT_FOLDERS_NAME_USED;
    AtDbCol* pValue = nullptr;
    try {
        // The value has to exist before its data type can be asked. It is not in the tree yet, so
        // it can simply be deleted when the type turns out unusable.
        pValue = new AtDbCol(pColumn, nullptr, name, 0, FALSE, FALSE, FALSE);
    } catch (const std::bad_alloc&) {
        return EDIT_FOLDERS_NOT_MADE;
    } catch (const CMemoryException&) {
        return EDIT_FOLDERS_NOT_MADE;
    }
    if (pValue->GetDataType() == 0) {
        delete pValue;
        return EDIT_FOLDERS_NO_DATA_TYPE;
    }
    AtNode* pItem = g_pfnColumnItemMaker(pValue, name);  // takes over the value
    // Nothing to free here: the maker has already disposed of the value.
    if (pItem == nullptr) return EDIT_FOLDERS_NOT_MADE;
    Insert(pItem, pParent, nullptr);
    pNewItem = pItem;
    RefreshCaches(pParent);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::MoveItem(AtNode* pItem, AtFolder* pTarget, AtNode* pBefore, BOOL bAllowDuplicate) {
    if (pItem == nullptr || pTarget == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (IsFromMaster(pItem)) return EDIT_FOLDERS_FROM_MASTER;
    // A move within the same folder meets the item's own name. Moving "Region" to another place in
    // its own folder with bAllowDuplicate FALSE therefore answers 2, so reordering needs TRUE.
    if (!bAllowDuplicate && NameExistsIn(pTarget, pItem->GetName())) return EDIT_FOLDERS_MOVE_NAME_USED;
    // A folder placed below itself would form a loop that hangs on no other part of the tree.
    if (dynamic_cast<AtFolder*>(pItem) != nullptr && pTarget->IsDescendantOf(pItem))
        return EDIT_FOLDERS_MOVE_INTO_OWN_FOLDER;
    if (static_cast<AtNode*>(pTarget) == pItem) return EDIT_FOLDERS_MOVE_ONTO_ITSELF;
    AtFolder* pSource = FolderOf(pItem);
    if (pSource == nullptr) return CATALOG_FACADE_NO_OBJECT;  // the folder list itself
    pSource->RemoveChild(pItem);
    // By now the item has left its folder, so it cannot serve as its own insertion point; in that
    // case it goes to the end of the target.
    Insert(pItem, pTarget, pBefore != pItem ? pBefore : nullptr);
    RefreshCaches(pTarget);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::CopyItem(AtNode* pItem, AtFolder* pTarget, AtNode*& pCopy, AtNode* pBefore,
                                 BOOL bAllowDuplicate) {
    pCopy = nullptr;
    if (pItem == nullptr || pTarget == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (!bAllowDuplicate && NameExistsIn(pTarget, pItem->GetName())) return EDIT_FOLDERS_COPY_NAME_USED;
    // Items from the master may be copied, unlike moved or deleted ones, because the copy loses
    // the master mark.
    AtNode* pNew = CloneNode(pItem);
    if (pNew == nullptr) return CATALOG_FACADE_NO_OBJECT;
    // Null identifiers, so that inserting gives the copy fresh ones.
    pNew->ResetID();
    Insert(pNew, pTarget, pBefore);
    pCopy = pNew;
    // Follows Insert, when the copy has its new identifiers, and precedes the refresh, so that the
    // cached states are worked out with the copied entries in place.
    if (m_pAdmin != nullptr) m_pAdmin->CopyAccessEntries(pItem, pNew);
    RefreshCaches(pTarget);
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::DeleteItem(AtNode* pItem) {
    if (pItem == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (IsFromMaster(pItem)) return EDIT_FOLDERS_FROM_MASTER;
    AtFolder* pFolder = FolderOf(pItem);
    if (pFolder == nullptr) return CATALOG_FACADE_NO_OBJECT;
    pFolder->RemoveChild(pItem);
    // The access entries are purged by means of the node, so this must happen while it still
    // exists. RemoveChild only detaches it; the delete below frees it.
    if (m_pAdmin != nullptr) m_pAdmin->PurgeAccessEntries(pItem);
    delete pItem;
    return EDIT_FOLDERS_DONE;
}

int CEditFoldersFacade::RenameItem(AtNode* pItem, const char* lpszName) {
    if (pItem == nullptr) return CATALOG_FACADE_NO_OBJECT;
    if (IsFromMaster(pItem)) return EDIT_FOLDERS_FROM_MASTER;
    if (!IsValidName(lpszName)) return EDIT_FOLDERS_RENAME_INVALID_NAME;
    // For a node that is in no folder FolderOf gives null, and no name then counts as used.
    if (NameExistsIn(FolderOf(pItem), lpszName)) return EDIT_FOLDERS_RENAME_NAME_USED;
    pItem->SetName(lpszName);
    return EDIT_FOLDERS_DONE;
}
