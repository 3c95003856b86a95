/*
 * Maintains the catalog's tree of folders, each owning the nodes in its child list and deleting
 * them with itself. Searches go depth first in list order and stop at the first hit. A node added
 * through InsertAt gets its identifier, then its place, its unique name and its parent, in that
 * order. AtCatList, the top of the tree, makes identifiers from a time stamp and a stored counter,
 * builds folders of column items from tables, and takes over copies of a master catalog's nodes.
 * Nodes taken out with RemoveChild pass to the caller.
 */
#include "AtFolder.h"

#include <cstring>

#include "ArchiveMode.h"
#include "AtDbCol.h"
#include "AtExpr.h"
#include "AtTable.h"
#include "AtValue.h"
#include "Cloning.h"
#include "ExprTypes.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(AtFolder, AtNode, 0)
IMPLEMENT_SERIAL(AtCatList, AtFolder, 0)
IMPLEMENT_DYNAMIC(AtHotFileFolder, AtFolder)

namespace {

// Moves pos on before returning, so a caller that wants to remove the node must save the position
// first. The cast is unchecked; Serialize verifies the class of loaded children.
AtNode* NodeAt(const CObList& list, POSITION& pos) { return static_cast<AtNode*>(list.GetNext(pos)); }

// The data type of a value item; -1 for nodes that are not values.
int ValueTypeOf(const AtNode* pNode) {
    const auto* pValue = dynamic_cast<const AtValue*>(pNode);
    return pValue != nullptr ? pValue->GetDataType() : -1;
}

// The range test keeps the shift valid and turns away -1 for non-values. Example: mask 0x0A has
// bits 1 and 3 set, so it accepts types 1 and 3.
BOOL TypeInMask(int nType, DWORD dwMask) { return nType >= 0 && nType < 32 && ((1u << nType) & dwMask) != 0; }

}  // namespace

// ---- AtFolder --------------------------------------------------------------

AtFolder::~AtFolder() { DeleteChildren(); }

void AtFolder::DeleteChildren() {
    // Deleted as CObjects, so that whatever a damaged file put into the list
    // is still freed soundly.
    while (!m_children.IsEmpty()) delete m_children.RemoveHead();
}

void AtFolder::Serialize(MFCArchive& ar) {
    AtNode::Serialize(ar);
    SerializeObList(ar, m_children, TRUE);
    if (ar.IsLoading()) {
        // Each child is checked before the cast, because the later walks treat every entry as an
        // AtNode. A null or foreign object ends the load with a bad-class exception; a good one
        // gets this folder as its parent.
        for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
            CObject* pChild = m_children.GetNext(pos);
            if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(AtNode))) {
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
            }
            static_cast<AtNode*>(pChild)->SetParent(this);
        }
    }
}

// Each folder consumes one path segment. For "\Sales\North\Price", folder Sales matches "Sales"
// and hands "North\Price" to its children in turn.
AtNode* AtFolder::FindByName(const char* lpszPath, const CRuntimeClass* pClass) {
    if (lpszPath == nullptr) return nullptr;
    const char* p = lpszPath;
    if (*p == '\\') ++p;
    const char* pSlash = std::strchr(p, '\\');
    // The last segment can only name this folder itself, and only here does the class filter
    // count.
    if (pSlash == nullptr) {
        if (GetName().Compare(p) != 0) return nullptr;
        return pClass == nullptr || IsKindOf(pClass) ? this : nullptr;
    }
    // The first segment must be this folder's name, same length and bytes.
    const size_t nSegment = static_cast<size_t>(pSlash - p);
    // The length test is needed because strncmp looks at the segment's bytes alone: "Sales" would
    // otherwise match a folder named "SalesOld".
    if (nSegment != static_cast<size_t>(GetName().GetLength()) || std::strncmp(p, GetName(), nSegment) != 0) {
        return nullptr;
    }
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (AtNode* pFound = NodeAt(m_children, pos)->FindByName(pSlash + 1, nullptr)) return pFound;
    }
    return nullptr;
}

// Asks the children only; unlike FindByID, it does not compare the folder's own identifier.
AtNode* AtFolder::FindValueByID(const CatListID& id) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (AtNode* p = NodeAt(m_children, pos)->FindValueByID(id)) return p;
    }
    return nullptr;
}

// The whole subtree is handled with the same source, so a folder inserted together with its
// contents has its descendants' identifiers checked too.
void AtFolder::MakeIDUnique(IAtNodeIDSource* pSource) {
    AtNode::MakeIDUnique(pSource);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) NodeAt(m_children, pos)->MakeIDUnique(pSource);
}

void AtFolder::ResetID() {
    AtNode::ResetID();
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) NodeAt(m_children, pos)->ResetID();
}

void AtFolder::CollectReferencing(CObList* pObjects, CObList* pResults) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        NodeAt(m_children, pos)->CollectReferencing(pObjects, pResults);
    }
}

// TRUE also when just a descendant has the flag, so the answer does not prove that the folder
// itself carries it.
BOOL AtFolder::HasFlag(WORD wMask) const {
    if (AtNode::HasFlag(wMask)) return TRUE;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (NodeAt(m_children, pos)->HasFlag(wMask)) return TRUE;
    }
    return FALSE;
}

void AtFolder::UpdateValueDependencies(ValueDependencyMap* pMap) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        NodeAt(m_children, pos)->UpdateValueDependencies(pMap);
    }
}

AtNode* AtFolder::FindByID(const CatListID& id) {
    if (AtNode* p = AtNode::FindByID(id)) return p;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (AtNode* p = NodeAt(m_children, pos)->FindByID(id)) return p;
    }
    return nullptr;
}

void AtFolder::AppendChildKeepingID(AtNode* pChild) {
    if (pChild == nullptr) return;
    // The node must be in the list before the renaming, which finds it by its index and does
    // nothing for a node that is not a child.
    m_children.AddTail(pChild);
    MakeChildNameUnique(pChild);
}

void AtFolder::InsertAt(POSITION pos, BOOL bBefore, AtNode* pNode) {
    if (pNode == nullptr) return;
    pNode->MakeIDUnique(GetRootIDSource());
    // A null position appends, whatever bBefore says. InsertChildBefore and InsertChildAfter
    // therefore add at the end when the existing node is null or not a child here.
    if (pos == nullptr) {
        m_children.AddTail(pNode);
    } else if (bBefore) {
        m_children.InsertBefore(pos, pNode);
    } else {
        m_children.InsertAfter(pos, pNode);
    }
    // Runs after the insertion because the unique name is worked out from the node's index in the
    // list.
    MakeChildNameUnique(pNode);
    pNode->SetParent(this);
}

void AtFolder::AddChild(AtNode* pNode) { InsertAt(nullptr, FALSE, pNode); }

void AtFolder::InsertChildBefore(AtNode* pExisting, AtNode* pNode) {
    InsertAt(pExisting != nullptr ? m_children.Find(pExisting) : nullptr, TRUE, pNode);
}

void AtFolder::InsertChildAfter(AtNode* pExisting, AtNode* pNode) {
    InsertAt(pExisting != nullptr ? m_children.Find(pExisting) : nullptr, FALSE, pNode);
}

// A node that is not a direct child is left alone. A removed node is not deleted: it loses its
// parent and belongs to the caller.
void AtFolder::RemoveChild(AtNode* pNode) {
    POSITION pos = pNode != nullptr ? m_children.Find(pNode) : nullptr;
    if (pos == nullptr) return;
    m_children.RemoveAt(pos);
    pNode->SetParent(nullptr);
}

void AtFolder::ReplaceChild(AtNode* pOld, AtNode* pNew) {
    // The new node takes the old one's place in the order. The old node is not deleted, so the
    // caller must keep or free it.
    POSITION pos = pOld != nullptr ? m_children.Find(pOld) : nullptr;
    if (pos == nullptr || pNew == nullptr) return;
    m_children.SetAt(pos, pNew);
    MakeChildNameUnique(pNew);
}

int AtFolder::IndexOf(const AtNode* pNode) const {
    int nIndex = 0;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr; ++nIndex) {
        if (m_children.GetNext(pos) == pNode) return nIndex;
    }
    return -1;
}

void AtFolder::MakeChildNameUnique(AtNode* pNode) {
    const int nIndex = IndexOf(pNode);
    if (nIndex < 0) return;
    // The prompt name is updated after SetName so that it can follow the new name.
    pNode->SetName(MakeItemNameUnique(nIndex));
    pNode->UpdatePromptName();
}

void AtFolder::GetItemName(CString& rName, int nIndex) const {
    // An index outside the list gives an empty name.
    POSITION pos = m_children.FindIndex(nIndex);
    rName = pos != nullptr ? static_cast<const AtNode*>(m_children.GetAt(pos))->GetName() : CString();
}

BOOL AtFolder::HasPermittedValueOfType(DWORD dwTypeMask) const {
    // A folder that is not permitted hides everything below it, even permitted values. Subfolders
    // are searched by the same rule, so an empty one does not count.
    if (!IsPermitted()) return FALSE;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        const AtNode* pChild = NodeAt(m_children, pos);
        if (!pChild->IsPermitted()) continue;
        if (pChild->IsKindOf(RUNTIME_CLASS(AtFolder))) {
            if (static_cast<const AtFolder*>(pChild)->HasPermittedValueOfType(dwTypeMask)) return TRUE;
        } else if (TypeInMask(ValueTypeOf(pChild), dwTypeMask)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Looks at direct children only. A permitted child that is not a value, such as a subfolder,
// counts as content whatever it holds; a value must have a type in the mask. The mark is set first
// and cleared again when nothing qualifies, so the early return leaves it at 1.
BOOL AtFolder::UpdateContentMark(DWORD dwTypeMask) {
    SetContentMark(1);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        const AtNode* pChild = NodeAt(m_children, pos);
        if (!pChild->IsPermitted()) continue;
        const int nType = ValueTypeOf(pChild);
        if (nType < 0 || TypeInMask(nType, dwTypeMask)) return TRUE;
    }
    SetContentMark(0);
    return FALSE;
}

void AtFolder::UpdatePromptPathsInFolder(AtFolder* pFolder) {
    // Compares exact classes rather than using IsKindOf, so derived folders such as
    // AtHotFileFolder are skipped along with all they contain.
    if (pFolder == nullptr || pFolder->GetRuntimeClass() != RUNTIME_CLASS(AtFolder)) return;
    for (POSITION pos = pFolder->m_children.GetHeadPosition(); pos != nullptr;) {
        AtNode* pChild = NodeAt(pFolder->m_children, pos);
        if (pChild->GetRuntimeClass() == RUNTIME_CLASS(AtFolder)) {
            UpdatePromptPathsInFolder(static_cast<AtFolder*>(pChild));
        } else if (pChild->GetRuntimeClass() == RUNTIME_CLASS(AtExpr)) {
            const auto* pExpr = dynamic_cast<const AtExpr*>(pChild);
            if (pExpr != nullptr && pExpr->IsSingleBackslashPrompt()) pChild->UpdatePromptPath();
        }
    }
}

// ---- AtCatList -------------------------------------------------------------

AtCatList::AtCatList() { SetAccessStates(1, 1); }

void AtCatList::Serialize(MFCArchive& ar) {
    AtFolder::Serialize(ar);
    if (ar.IsStoring()) {
        // The counter is stored with the tree so that numbering goes on after a reload instead of
        // starting over. It follows the folder's data and must be read in that order.
        ar.WriteDWord(m_nIDCounter);
    } else {
        ar.ReadDWord(m_nIDCounter);
    }
}

AtNode* AtCatList::FindByName(const char* lpszPath, const CRuntimeClass* pClass) {
    (void)pClass;  // the class filter applies only where a folder is asked for its own name
    if (lpszPath == nullptr) return nullptr;
    // The list's own name is not part of a path: "\Sales\Price" goes to each child as
    // "Sales\Price", and the child matches the first segment.
    const char* p = lpszPath;
    if (*p == '\\') ++p;
    const CObList& children = GetChildren();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        if (AtNode* pFound = NodeAt(children, pos)->FindByName(p, nullptr)) return pFound;
    }
    return nullptr;
}

CatListID AtCatList::NewID() {
    // Without a time stamp no identifier can be made, and the counter stays as it is. Otherwise a
    // counter of 7 gives an identifier with 7 and leaves 8 for the next.
    if (m_timeStamp.GetTime() == 0) return CatListID::Null();
    return CatListID(m_timeStamp, static_cast<DWORD>(m_nIDCounter++));
}

BOOL AtCatList::MergeFromMaster(const AtCatList& master) {
    CObList& children = GetChildren();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        // Saved before NodeAt moves pos on, so that the entry can be removed while the walk
        // continues from the next one.
        POSITION at = pos;
        AtNode* pChild = NodeAt(children, pos);
        if (pChild->HasFlag(AT_NODE_FROM_MASTER)) {
            children.RemoveAt(at);
            delete pChild;
        }
    }
    const CObList& masterChildren = master.GetChildren();
    for (POSITION pos = masterChildren.GetHeadPosition(); pos != nullptr;) {
        const AtNode* pSource = NodeAt(masterChildren, pos);
        // The copy lets this list own and delete the node without touching the master's. A node
        // that cannot be cloned is passed over.
        auto* pCopy = static_cast<AtNode*>(Clone(pSource, ZEL_ARCHIVE_DEEP_COPY));
        if (pCopy == nullptr) continue;
        pCopy->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
        AddChild(pCopy);
    }
    // A deep copy of a column item carries over the cached column pointer, so values in this list
    // are told to forget it and look their column up again.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        if (auto* pValue = dynamic_cast<AtValue*>(NodeAt(children, pos))) pValue->ForgetResolvedValue();
    }
    return TRUE;
}

AtFolder* AtCatList::AddItemsFolder(CObList& columns, AtFolder* pParent, AtNode* pBefore, const CString& name,
                                    BOOL bCheckPermission) {
    if (pParent == nullptr) pParent = this;
    auto* pFolder = new AtFolder(nullptr, name, 0);
    // The folder joins the tree before its items do, so that items added below find the root's
    // identifier source through it.
    if (pBefore != nullptr) {
        pParent->InsertChildBefore(pBefore, pFolder);
    } else {
        pParent->AddChild(pFolder);
    }
    IAtCatalogMetadata* pCatalog = bCheckPermission ? GetCatalogMetadataSource() : nullptr;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtColumn*>(columns.GetNext(pos));
        // Columns the user class may not use are left out. With the check off or no catalog
        // source, every column gets an item.
        if (pCatalog != nullptr && !pCatalog->IsMetaPermitted(pColumn)) continue;
        CString itemName;
        pColumn->GetDisplayName(itemName);
        // Private, copy and snapshot are FALSE, so the item takes no ownership of the column and
        // finds it by address.
        auto* pItem = new AtExpr(new AtDbCol(pColumn, nullptr, itemName, 0, FALSE, FALSE, FALSE), nullptr, itemName, 0);
        // The item joins the folder as a tree node: re-keyed, named uniquely.
        if (auto* pNode = dynamic_cast<AtNode*>(static_cast<AtValue*>(pItem))) {
            pFolder->AddChild(pNode);
        } else {
            delete pItem;
        }
    }
    return pFolder;
}

AtFolder* AtCatList::AddTableFolder(AtTable* pTable, AtFolder* pParent, AtNode* pBefore, const char* lpszName) {
    if (pTable == nullptr) return nullptr;
    CString name(lpszName);
    // An empty name falls back to the table's display name. Unlike AddColumnsFolder, this path
    // checks permissions.
    if (name.IsEmpty()) pTable->GetDisplayName(name);
    return AddItemsFolder(pTable->GetChildList(), pParent, pBefore, name, TRUE);
}

void AtCatList::AddTableFolders(CObList& tables, AtFolder* pParent, AtNode* pBefore) {
    // Each folder goes directly before the same pBefore, which keeps the list's order: tables A
    // and B before X give A, B, X.
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        AddTableFolder(static_cast<AtTable*>(tables.GetNext(pos)), pParent, pBefore, "");
    }
}

AtFolder* AtCatList::AddColumnsFolder(CObList& columns, AtFolder* pParent, AtNode* pBefore) {
    CString name;
    // The folder is named after the first column's table, even if later columns come from others;
    // an empty list gives an empty name.
    if (!columns.IsEmpty()) {
        if (AtTable* pTable = static_cast<AtColumn*>(columns.GetHead())->GetTable()) pTable->GetDisplayName(name);
    }
    return AddItemsFolder(columns, pParent, pBefore, name, FALSE);
}

void AtCatList::RemoveAndDeleteNodes(CObList& nodes) {
    for (POSITION pos = nodes.GetHeadPosition(); pos != nullptr;) {
        AtNode* pNode = NodeAt(nodes, pos);
        if (pNode == nullptr) continue;
        // Each node is unlinked before deletion, or its folder would delete it again later. The
        // list must not hold both a folder and a node inside it, since deleting the folder frees
        // the node. Afterwards the list still holds the freed pointers.
        if (AtNode* pParent = pNode->GetParent()) {
            if (auto* pFolder = dynamic_cast<AtFolder*>(pParent)) pFolder->RemoveChild(pNode);
        }
        delete pNode;
    }
}

// ---- AtHotFileFolder ---------------------------------------------------------

const char* AtHotFileFolder::GetNameText() const {
    // One buffer per thread: the value-fetch worker's copies name folders too.
    thread_local CString result;
    // The returned pointer refers to this buffer, so it is good only until the next call on the
    // same thread.
    result.Empty();
    const CString& path = GetName();
    // Keeps the last separator of either kind. For "C:\data\sales.csv" nCut is 7 and Mid(8) gives
    // "sales.csv"; without a separator, -1 makes Mid(0) return the whole name.
    int nCut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '\\' || path[i] == '/') nCut = i;
    }
    result = path.Mid(nCut + 1);
    // An empty name or a path ending in a separator leaves no text, and callers get null instead.
    return result.IsEmpty() ? nullptr : result.GetString();
}
