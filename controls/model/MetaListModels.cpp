/*
 * Supplies the rows, texts and images of several hierarchical lists over catalog metadata, joins
 * and user classes. The models share the HierListModel interface: FillChildren receives null for
 * the top level or an opened object, and hands rows over through AddObject, while the other
 * methods answer questions about one row's object. The metadata lists read their objects' children
 * anew at each fill, whereas JoinListModel keeps its own node tree, because one table can appear
 * under several others. Objects travel as void*, so each model must cast back to the very type it
 * passed in.
 */
#include "controls/model/MetaListModels.h"

#include <algorithm>
#include <string>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

// The pointer must have been an AtMeta* when it became void*, since static_cast adjusts nothing
// here. That is why the GetParentObject methods convert an AtParent* to AtMeta* before returning
// it.
AtMeta* Meta(void* pObject) { return static_cast<AtMeta*>(pObject); }

// Returns a snapshot of the child list, so callers may filter it freely. An object that is no
// AtParent, and null as well, gives an empty vector, so callers need no test of their own.
std::vector<AtMeta*> ChildrenOf(const AtMeta* pMeta) {
    std::vector<AtMeta*> children;
    const auto* pParent = dynamic_cast<const AtParent*>(pMeta);
    if (pParent == nullptr) return children;
    const CObList& list = pParent->GetChildList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (auto* pChild = dynamic_cast<AtMeta*>(list.GetNext(pos))) children.push_back(pChild);
    return children;
}

bool IsTable(const AtMeta* pMeta) { return dynamic_cast<const AtTable*>(pMeta) != nullptr; }

// A table's display name, else the object's name (the lists of chosen
// tables, of a database's tables and of joins).
std::string TableOrName(const AtMeta* pMeta) {
    CString text;
    if (const auto* pTable = dynamic_cast<const AtTable*>(pMeta)) pTable->GetDisplayName(text);
    else text = pMeta->GetName();
    return std::string(text);
}

// Levels of local result files: the table shows its file's name.
bool IsFileLevel(const AtParent* pParent) {
    const auto* pLevel = dynamic_cast<const AtTblParent*>(pParent);
    return pLevel != nullptr &&
           (pLevel->GetLevelKind() == AT_LEVEL_LOCAL_DATABASE || pLevel->GetLevelKind() == AT_LEVEL_LOCAL_FOLDER);
}

}  // namespace

int MetaObjectKind(const AtMeta* pMeta) {
    // Columns are tested before the AtParent check, which answers 0 for whatever cannot hold
    // children. Null fails each cast and ends as 0 too.
    if (dynamic_cast<const AtColumn*>(pMeta) != nullptr) return 8;
    if (dynamic_cast<const AtParent*>(pMeta) == nullptr) return 0;
    if (dynamic_cast<const AtDBase*>(pMeta) != nullptr) return 2;
    if (dynamic_cast<const AtRoot*>(pMeta) != nullptr) return 1;
    if (IsTable(pMeta)) return 7;
    const auto* pLevel = dynamic_cast<const AtTblParent*>(pMeta);
    if (pLevel == nullptr) return 0;
    switch (pLevel->GetLevelKind()) {
        case AT_LEVEL_CATALOG: return 5;
        case AT_LEVEL_SCHEMA:
        case AT_LEVEL_UNSETTLED: return 6;
        case AT_LEVEL_LOCAL_DATABASE: return 3;
        case AT_LEVEL_LOCAL_FOLDER: return 4;
        default: return 0;
    }
}

// Unlike AtMetaListModel::GetObjectImages this gives an image for any object: catalog levels, the
// root and even null fall through to kCellLevel.
int MetaImageForObject(const AtMeta* pMeta) {
    if (IsTable(pMeta)) return kCellTable;
    if (dynamic_cast<const AtDBase*>(pMeta) != nullptr) return kCellDatabase;
    const auto* pLevel = dynamic_cast<const AtTblParent*>(pMeta);
    const int kind = pLevel != nullptr ? pLevel->GetLevelKind() : -1;
    if (kind == AT_LEVEL_SCHEMA || kind == AT_LEVEL_UNSETTLED) return kCellSchemaLevel;
    if (kind == AT_LEVEL_LOCAL_DATABASE || kind == AT_LEVEL_LOCAL_FOLDER) return kCellFileLevel;
    return kCellLevel;
}

CString FileTableDisplayName(const char* lpszName) {
    std::string name = lpszName != nullptr ? lpszName : "";
    // The folder is cut before the dot is searched, otherwise "dir.old/sales" would lose its name
    // at the folder's dot. Only the last extension goes: "a/sales.old.txt" becomes "sales.old"
    // plus the extension from the string table.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    name += '.';
    name += ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    return CString(name.c_str());
}

// ---- AtMetaListModel -------------------------------------------------------------------

AtMetaListModel::AtMetaListModel(bool multiSelect, bool showColumns, RootSource rootSource)
    : HierListModel(multiSelect), m_showColumns(showColumns), m_rootSource(std::move(rootSource)) {}

// Accepts every object. IncludedChildren asks it about each child, so its answer decides both what
// is listed and whether a parent counts as expandable.
bool AtMetaListModel::IncludeObject(AtMeta*) const { return true; }

std::vector<AtMeta*> AtMetaListModel::IncludedChildren(AtMeta* pMeta) const {
    std::vector<AtMeta*> children = ChildrenOf(pMeta);
    std::erase_if(children, [this](AtMeta* p) { return !IncludeObject(p); });
    return children;
}

void* AtMetaListModel::GetParentObject(void* pObject) const {
    AtParent* pParent = Meta(pObject)->GetParent();
    // The root counts as no parent, so its direct children report null like top-level rows.
    return pParent == nullptr || dynamic_cast<AtRoot*>(pParent) != nullptr ? nullptr : static_cast<AtMeta*>(pParent);
}

std::string AtMetaListModel::GetObjectText(void* pObject) const {
    const AtMeta* pMeta = Meta(pObject);
    // A table at a file level shows its file name, with the alias in front if it has one: alias
    // "Orders" on "data/ord.txt" reads "Orders (ord.x)" when the string table's extension is "x".
    if (const auto* pTable = dynamic_cast<const AtTable*>(pMeta); pTable != nullptr && IsFileLevel(pTable->GetParent())) {
        const CString file = FileTableDisplayName(pTable->GetName());
        if (!pTable->HasAlias()) return std::string(file);
        return std::string(pTable->GetAlias()) + " (" + std::string(file) + ")";
    }
    if (dynamic_cast<const AtColumn*>(pMeta) != nullptr) return std::string(pMeta->GetName());
    CString text;
    pMeta->GetName(text);
    return std::string(text);
}

bool AtMetaListModel::IsExpandable(void* pObject) const {
    AtMeta* pMeta = Meta(pObject);
    if (dynamic_cast<AtColumn*>(pMeta) != nullptr) return false;
    if (!m_showColumns && IsTable(pMeta)) return false;
    // Expandability follows the filtered children, so a level whose members are all excluded is
    // shown as a leaf.
    return !IncludedChildren(pMeta).empty();
}

void AtMetaListModel::FillChildren(void* pObject) {
    if (pObject != nullptr) {
        if (!IsExpandable(pObject)) return;
        for (AtMeta* pChild : IncludedChildren(Meta(pObject))) AddObject(pChild, false);
        return;
    }
    AtMeta* pCurrent = GetMetaRoot();
    if (pCurrent == nullptr) return;
    // With a root holding one database, that database one schema and the schema five tables, the
    // loop ends at the schema and the five tables become the top rows. A lone table stops the
    // walk, so it is listed itself instead of its columns.
    std::vector<AtMeta*> children = IncludedChildren(pCurrent);
    // A level that offers no choice is stepped through.
    while (children.size() == 1 && !IsTable(children.front()) && IsExpandable(children.front())) {
        pCurrent = children.front();
        children = IncludedChildren(pCurrent);
    }
    for (AtMeta* pChild : children) AddObject(pChild, false);
    // Only the root can arrive here without children, since the loop enters a member only if
    // IsExpandable found some. Listing the root keeps the list from being empty.
    if (children.empty()) AddObject(pCurrent, false);
}

void AtMetaListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    switch (MetaObjectKind(Meta(pObject))) {
        case 2: images.push_back(kCellDatabase); break;
        case 5: images.push_back(kCellLevel); break;
        case 6: images.push_back(kCellSchemaLevel); break;
        case 3:
        case 4: images.push_back(kCellFileLevel); break;
        case 7: images.push_back(kCellTable); break;
        case 8: images.push_back(kCellColumn); break;
        // Kinds 0 and 1, unknown objects and the root, add no image.
        default: break;
    }
}

int AtMetaListModel::GetItemKind(int index) const {
    AtMeta* pMeta = GetItemMeta(index);
    return pMeta != nullptr ? MetaObjectKind(pMeta) : 0;
}

// ---- TableAccessListModel --------------------------------------------------------------

TableAccessListModel::TableAccessListModel(bool multiSelect, RootSource rootSource)
    : AtMetaListModel(multiSelect, true, std::move(rootSource)) {}

std::vector<AtMeta*> TableAccessListModel::AccessibleChildren(AtMeta* pMeta) const {
    std::vector<AtMeta*> children = ChildrenOf(pMeta);
    // The filter asks the parent class, not the class itself. What the parent's chain denies
    // disappears, while what only m_pClass is denied stays listed and gets kCellDeniedMark in
    // GetObjectImages. Without a class, or for one without a parent, nothing is filtered.
    const AtUserProfile* pParentClass = m_pClass != nullptr ? m_pClass->GetParent() : nullptr;
    if (pParentClass != nullptr)
        std::erase_if(children, [pParentClass](AtMeta* p) { return !pParentClass->IsMetaPermittedInChain(p); });
    return children;
}

void TableAccessListModel::GetObjectImages(void* pObject, bool open, std::vector<int>& images) const {
    AtMetaListModel::GetObjectImages(pObject, open, images);
    if (m_pClass == nullptr) return;
    AtMeta* pMeta = Meta(pObject);
    if (!m_pClass->IsMetaPermittedInChain(pMeta)) images.push_back(kCellDeniedMark);
    // Filters are looked up for tables and columns only, so a level never shows the filter mark,
    // even if tables below it have filters.
    if (IsTable(pMeta) || dynamic_cast<AtColumn*>(pMeta) != nullptr) {
        CObList filters;
        m_pClass->CollectTableFiltersInChain(pMeta, filters);
        if (!filters.IsEmpty()) images.push_back(kCellFilterMark);
    }
}

// Lists exactly one level, without stepping through single members as the base class does; Refill
// does that walk itself.
void TableAccessListModel::FillChildren(void* pObject) {
    AtMeta* pMeta = pObject != nullptr ? Meta(pObject) : GetMetaRoot();
    if (pMeta == nullptr) return;
    for (AtMeta* pChild : AccessibleChildren(pMeta)) AddObject(pChild, false);
}

void TableAccessListModel::Refill() {
    AtMeta* pCurrent = GetMetaRoot();
    if (pCurrent == nullptr) return;
    // The stepped-through members stay listed, open, so the path shows.
    for (std::vector<AtMeta*> children = AccessibleChildren(pCurrent); children.size() == 1;
         children = AccessibleChildren(pCurrent)) {
        // With one database holding two schemas, the database is added open, the loop ends at two
        // children, and FillChildren adds both schemas after it. A lone table or an unexpandable
        // member ends the walk at once.
        pCurrent = children.front();
        AddObject(pCurrent, true);
        if (IsTable(pCurrent) || !IsExpandable(pCurrent)) return;
    }
    FillChildren(pCurrent);
}

// ---- JoinListModel ---------------------------------------------------------------------

namespace {

JoinTreeNode* Node(void* pObject) { return static_cast<JoinTreeNode*>(pObject); }

}  // namespace

JoinListModel::JoinListModel(bool multiSelect, AtRoot* pRoot, AtMap* pMap)
    : HierListModel(multiSelect), m_pRoot(pRoot), m_pMap(pMap) {
    RebuildTree();
}

// Builds the subtree below pObject recursively. Levels hold levels and tables, and a table holds
// one node per join. Joined nodes get no children, so tables that join each other in a circle
// cannot make the recursion endless.
std::unique_ptr<JoinTreeNode> JoinListModel::BuildNode(AtMeta* pObject, JoinTreeNode* pParent) {
    auto pNode = std::make_unique<JoinTreeNode>();
    pNode->pObject = pObject;
    pNode->pParent = pParent;
    if (auto* pTable = dynamic_cast<AtTable*>(pObject)) {
        if (m_pMap == nullptr) return pNode;
        // One child per join touching the table, in the map's order.
        const CObList& joins = m_pMap->GetJoins();
        for (POSITION pos = joins.GetHeadPosition(); pos != nullptr;) {
            auto* pPath = dynamic_cast<AtPath*>(joins.GetNext(pos));
            if (pPath == nullptr || !pPath->InvolvesTable(pTable)) continue;
            // A join between A and B yields two nodes, B under A and A under B, both with the same
            // pPath. The raw pParent pointers stay valid when a children vector grows, because
            // only the unique_ptrs move, not the nodes.
            auto pJoined = std::make_unique<JoinTreeNode>();
            pJoined->pObject = pPath->GetOtherTable(pTable);
            pJoined->pParent = pNode.get();
            pJoined->pPath = pPath;
            if (pJoined->pObject != nullptr) pNode->children.push_back(std::move(pJoined));
        }
        return pNode;
    }
    // Members that cannot hold children are left out, so the tree has no column nodes.
    for (AtMeta* pChild : ChildrenOf(pObject))
        if (dynamic_cast<AtParent*>(pChild) != nullptr) pNode->children.push_back(BuildNode(pChild, pNode.get()));
    return pNode;
}

void JoinListModel::RebuildTree() {
    // Cleared first because it points into the tree that the next line frees. Rows filled earlier
    // refer to those nodes as well, so the list must be filled again before its rows are used.
    m_pCurrentOpen = nullptr;
    m_pTree = m_pRoot != nullptr ? BuildNode(m_pRoot, nullptr) : nullptr;
}

void* JoinListModel::GetParentObject(void* pObject) const { return Node(pObject)->pParent; }

std::string JoinListModel::GetObjectText(void* pObject) const { return TableOrName(Node(pObject)->pObject); }

// Joined tables are leaves. A table at its own place counts as expandable even without joins and
// then opens to nothing.
bool JoinListModel::IsExpandable(void* pObject) const { return Node(pObject)->pPath == nullptr; }

void JoinListModel::FillChildren(void* pObject) {
    JoinTreeNode* pNode = Node(pObject);
    if (pNode == nullptr) {
        pNode = m_pTree.get();
        if (pNode == nullptr) return;
        while (pNode->children.size() == 1 && !IsTable(pNode->children.front()->pObject))
            pNode = pNode->children.front().get();
    }
    // Remembers the node whose children were listed last, which after a top-level fill is the
    // level the walk stopped at. GetCurrentOpenObject reports its object.
    m_pCurrentOpen = pNode;
    for (const auto& pChild : pNode->children) AddObject(pChild.get(), false);
}

void JoinListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    const JoinTreeNode* pNode = Node(pObject);
    if (pNode->pPath == nullptr) {
        images.push_back(MetaImageForObject(pNode->pObject));
    } else if (pNode->pPath->HasJoinExpression()) {
        images.push_back(kCellJoinedWithCondition);
        // The denied mark is added only for a join that has an expression but is not usable; a
        // join without one shows just its own image.
        if (!pNode->pPath->IsUsable()) images.push_back(kCellDeniedMark);
    } else {
        images.push_back(kCellJoinedWithoutCondition);
    }
}

bool JoinListModel::IsJoinedTableEntry(int index) const { return GetEntryPath(index) != nullptr; }

// A null path means a level, a table at its own place or no object at all, which is how
// IsJoinedTableEntry tells joined rows from the rest.
AtPath* JoinListModel::GetEntryPath(int index) const {
    const JoinTreeNode* pNode = Node(GetItemObject(index));
    return pNode != nullptr ? pNode->pPath : nullptr;
}

AtMeta* JoinListModel::GetEntryObjectOrRoot(int index) const {
    const JoinTreeNode* pNode = Node(GetItemObject(index));
    return pNode != nullptr ? pNode->pObject : m_pRoot;
}

JoinTreeNode* JoinListModel::FindNode(const AtMeta* pObject, JoinTreeNode* pFrom) const {
    JoinTreeNode* pNode = pFrom != nullptr ? pFrom : m_pTree.get();
    if (pNode == nullptr) return nullptr;
    // Requiring a null pPath finds a table at its own place in the catalog, not where it appears
    // joined under another table. Tables are not searched further, since below them are only
    // joined nodes.
    if (pNode->pObject == pObject && pNode->pPath == nullptr) return pNode;
    if (IsTable(pNode->pObject)) return nullptr;
    for (const auto& pChild : pNode->children)
        if (JoinTreeNode* pFound = FindNode(pObject, pChild.get())) return pFound;
    return nullptr;
}

JoinTreeNode* JoinListModel::FindJoinedNode(const AtTable* pTable, const AtTable* pOther) const {
    JoinTreeNode* pNode = FindNode(pTable);
    if (pNode == nullptr) return nullptr;
    for (const auto& pChild : pNode->children)
        if (pChild->pObject == pOther) return pChild.get();
    return nullptr;
}

AtMeta* JoinListModel::GetCurrentOpenObject() const {
    return m_pCurrentOpen != nullptr ? m_pCurrentOpen->pObject : nullptr;
}

void JoinListModel::RemoveJoin(const AtPath* pPath) {
    if (pPath == nullptr) return;
    // Both tables' nodes are found before either loses a child.
    std::vector<JoinTreeNode*> tableNodes;
    std::vector<JoinTreeNode*> pending{m_pTree.get()};
    while (!pending.empty()) {
        JoinTreeNode* pNode = pending.back();
        pending.pop_back();
        // The null test also covers a model without a tree, where the start value itself is null.
        if (pNode == nullptr) continue;
        if (IsTable(pNode->pObject) && pNode->pPath == nullptr) tableNodes.push_back(pNode);
        else
            for (const auto& pChild : pNode->children) pending.push_back(pChild.get());
    }
    for (JoinTreeNode* pNode : tableNodes) {
        std::erase_if(pNode->children, [this, pPath](const std::unique_ptr<JoinTreeNode>& p) {
            // The rows are deleted while the node still exists, as erase_if frees it only after
            // this returns true. The loop runs backward so that a deleted row does not shift the
            // indexes still to be visited.
            if (p->pPath != pPath) return false;
            // An entry of the removed node goes with it.
            for (int i = GetCount() - 1; i >= 0; --i)
                if (GetItemObject(i) == p.get()) DeleteEntry(i);
            return true;
        });
    }
}

JoinTreeNode* JoinListModel::InsertSiblingNode(AtMeta* pObject, const AtMeta* pExisting) {
    JoinTreeNode* pExistingNode = FindNode(pExisting);
    // The root node has no parent and so no siblings, and an object not in the tree gives null as
    // well.
    if (pExistingNode == nullptr || pExistingNode->pParent == nullptr) return nullptr;
    auto& siblings = pExistingNode->pParent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [pExistingNode](const auto& p) { return p.get() == pExistingNode; });
    auto pNode = std::make_unique<JoinTreeNode>();
    pNode->pObject = pObject;
    pNode->pParent = pExistingNode->pParent;
    // The raw pointer is taken before the move, which leaves pNode empty. The new node starts
    // without children, even for a table with joins in the map, and is shown only once the list is
    // filled again.
    JoinTreeNode* pNew = pNode.get();
    siblings.insert(it + 1, std::move(pNode));
    return pNew;
}

void JoinListModel::SelectJoin(const AtTable* pTable, const AtTable* pOther) {
    ClearSelection();
    // A joined node can be in the tree without having a row, for example while its table is
    // closed. The selection then falls back to the table's own row and last to the first row.
    int index = FindObject(FindJoinedNode(pTable, pOther));
    if (index < 0) index = FindObject(FindNode(pTable));
    if (index < 0 && GetCount() > 0) index = 0;
    if (index >= 0) SelectObject(GetItemObject(index));
    Changed();
}

// ---- SelectTableListModel --------------------------------------------------------------

SelectTableListModel::SelectTableListModel(bool multiSelect) : HierListModel(multiSelect) {}

std::string SelectTableListModel::GetObjectText(void* pObject) const { return TableOrName(Meta(pObject)); }

bool SelectTableListModel::IsExpandable(void* pObject) const { return !IsTable(Meta(pObject)); }

void SelectTableListModel::FillChildren(void*) {
    for (AtMeta* pTable : m_tables) AddObject(pTable, false);
}

void SelectTableListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    images.push_back(MetaImageForObject(Meta(pObject)));
}

bool SelectTableListModel::AddTable(AtMeta* pTable, int index) {
    if (std::find(m_tables.begin(), m_tables.end(), pTable) != m_tables.end()) return false;
    // An index outside the rows or outside m_tables appends, which also keeps the insert position
    // valid when the two counts differ. With three tables, index 1 puts the new one second, while
    // -1 or 3 puts it last.
    if (index < 0 || index >= GetCount() || index >= static_cast<int>(m_tables.size())) m_tables.push_back(pTable);
    else m_tables.insert(m_tables.begin() + index, pTable);
    Rebuild();
    return true;
}

bool SelectTableListModel::RemoveTable(AtMeta* pTable) {
    const auto it = std::find(m_tables.begin(), m_tables.end(), pTable);
    // An unknown table returns false without a rebuild, so the rows stay as they are.
    if (it == m_tables.end()) return false;
    m_tables.erase(it);
    Rebuild();
    return true;
}

// ---- TableListModel --------------------------------------------------------------------

TableListModel::TableListModel(bool multiSelect, AtParent* pRoot) : HierListModel(multiSelect), m_pRoot(pRoot) {}

void* TableListModel::GetParentObject(void* pObject) const {
    AtParent* pParent = Meta(pObject)->GetParent();
    // The model's own root is never a row, so its direct children count as top level. The cast
    // gives the AtMeta* that Meta expects back.
    return pParent == m_pRoot ? nullptr : static_cast<AtMeta*>(pParent);
}

std::string TableListModel::GetObjectText(void* pObject) const { return TableOrName(Meta(pObject)); }

bool TableListModel::IsExpandable(void* pObject) const { return !IsTable(Meta(pObject)); }

void TableListModel::FillChildren(void* pObject) {
    AtMeta* pLevel = Meta(pObject);
    if (pLevel == nullptr) {
        pLevel = m_pRoot;
        if (pLevel == nullptr) return;
        // Goes down while a level has a single member that is no table, so the first rows offer a
        // choice. A lone table ends the walk and is listed itself.
        for (std::vector<AtMeta*> children = ChildrenOf(pLevel); children.size() == 1 && !IsTable(children.front());
             children = ChildrenOf(pLevel))
            pLevel = children.front();
    }
    for (AtMeta* pChild : ChildrenOf(pLevel)) AddObject(pChild, false);
}

void TableListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    images.push_back(MetaImageForObject(Meta(pObject)));
}

// ---- UserClassListModel ----------------------------------------------------------------

namespace {

// These objects enter the list as AtUserProfile*, so they must come back through this cast and not
// through Meta.
AtUserProfile* Class(void* pObject) { return static_cast<AtUserProfile*>(pObject); }

}  // namespace

UserClassListModel::UserClassListModel(bool multiSelect, AtUserProfile* pRoot)
    : HierListModel(multiSelect), m_pRoot(pRoot) {}

void UserClassListModel::SetRoot(AtUserProfile* pRoot, bool rebuild) {
    m_pRoot = pRoot;
    // Without rebuild the old rows remain until the caller rebuilds, although parent lookups
    // already use the new root.
    if (rebuild) Rebuild();
}

void* UserClassListModel::GetParentObject(void* pObject) const {
    AtUserProfile* pClass = Class(pObject);
    // m_pRoot may lie in the middle of the class hierarchy. Its real parent has no row, so null is
    // returned in its place.
    return pClass == m_pRoot ? nullptr : pClass->GetParent();
}

std::string UserClassListModel::GetObjectText(void* pObject) const { return std::string(Class(pObject)->GetName()); }

bool UserClassListModel::IsExpandable(void* pObject) const { return !Class(pObject)->GetChildList().IsEmpty(); }

void UserClassListModel::FillChildren(void* pObject) {
    if (pObject == nullptr) {
        // The root class is itself the single top row, unlike the metadata lists, which start with
        // the members below their root.
        if (m_pRoot != nullptr) AddObject(m_pRoot, false);
        return;
    }
    const CObList& children = Class(pObject)->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pChild = dynamic_cast<AtUserProfile*>(children.GetNext(pos))) AddObject(pChild, false);
}

void UserClassListModel::GetObjectImages(void* pObject, bool open, std::vector<int>& images) const {
    AtUserProfile* pClass = Class(pObject);
    const bool hasChildren = IsExpandable(pObject);
    // The creator image goes to a class without any parent, even one with children, and not to
    // m_pRoot as such. A closed class in the middle with children and OPTION_FROM_MASTER gets
    // kCellParentClass, kCellClosedParentMark and kCellUserClassMark, in that order.
    images.push_back(pClass->GetParent() == nullptr ? kCellCreatorClass : hasChildren ? kCellParentClass : kCellLeafClass);
    if (!open && hasChildren) images.push_back(kCellClosedParentMark);
    if (pClass->TestFlags(AtUserProfile::OPTION_FROM_MASTER) != 0) images.push_back(kCellUserClassMark);
}
