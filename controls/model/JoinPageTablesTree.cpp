/*
 * Fills a tree in three levels: two folders, the tables in each, and under a table its joins to
 * catalog tables. The constructor clones the catalog and registers as the tree's listener.
 * Populate inserts the folders, and later expansions come back through OnItemExpanding into Fill,
 * which adds the children of that one node. Tree items carry pointers to nodes held in m_nodes,
 * and those nodes point on to tables and paths, so the copies these come from are kept as members.
 */
#include "controls/model/JoinPageTablesTree.h"

#include <utility>

#include "Cloning.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

// A deep copy of the kind the dialogs work on.
constexpr int kCopyMode = 3;

// Collects tables depth first, in the order of the child lists. The table test comes first, so a
// table is taken as it is and its own children are not searched.
void WalkTables(const AtParent& parent, std::vector<AtTable*>& tables) {
    const CObList& children = parent.GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = children.GetNext(pos);
        if (auto* pTable = dynamic_cast<AtDbTable*>(pChild)) tables.push_back(pTable);
        else if (auto* pLevel = dynamic_cast<AtParent*>(pChild)) WalkTables(*pLevel, tables);
    }
}

}  // namespace

PathsTreeUtil::PathsTreeUtil(AtRoot* pRoot, AtMap* pMap, TableSource queryTables, TreeItemBook* pTree)
    : m_querySource(std::move(queryTables)) {
    // Both the root and the tree are needed: without either there is no catalog copy and no
    // listener. The query tables are gathered all the same.
    if (pRoot != nullptr && pTree != nullptr) {
        m_pMetadataCopy.reset(CloneAs(pRoot, kCopyMode));
        m_pTree = pTree;
        m_pMap = pMap;
        m_pTree->AddListener(this);
    }
    RefreshQueryTables();
    // The list points into the copy, not into the caller's catalog, so its pointers hold only
    // while m_pMetadataCopy keeps that copy.
    if (m_pMetadataCopy != nullptr) CollectCatalogTables(*m_pMetadataCopy);
}

PathsTreeUtil::~PathsTreeUtil() = default;

void PathsTreeUtil::CollectCatalogTables(const AtRoot& root) {
    m_catalogTables.clear();
    WalkTables(root, m_catalogTables);
}

void PathsTreeUtil::RefreshQueryTables() {
    // Replaces the list alone; table nodes already in the tree are not touched.
    m_queryTables.clear();
    if (!m_querySource) return;
    CObList tables;
    m_querySource(tables);
    // A table the query lists twice is shown twice.
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos))) m_queryTables.push_back(pTable);
}

void PathsTreeUtil::Populate() {
    if (m_pTree != nullptr) Fill(nullptr);
}

bool PathsTreeUtil::OnItemExpanding(TreeItemBook& tree, TreeItem item) {
    // Expansions of another tree, or of an item without an object, are left unhandled. The cast
    // below assumes that the objects in this tree are PathsTreeNode, as Fill and InsertTables
    // insert them.
    if (&tree != m_pTree) return false;
    auto* pNode = static_cast<PathsTreeNode*>(tree.GetObject(item));
    if (pNode == nullptr) return false;
    Fill(pNode);
    return true;
}

PathsTreeNode* PathsTreeUtil::NewNode(PathsTreeNode::Kind kind) {
    // Each node is allocated on its own, so the pointer given to the tree stays valid while
    // m_nodes grows.
    m_nodes.push_back(std::make_unique<PathsTreeNode>());
    m_nodes.back()->kind = kind;
    return m_nodes.back().get();
}

void PathsTreeUtil::InsertTables(PathsTreeNode* pFolder, const std::vector<AtTable*>& tables) {
    for (AtTable* pTable : tables) {
        PathsTreeNode* pNode = NewNode(PathsTreeNode::kTable);
        pNode->pTable = pTable;
        pNode->text = std::string(pTable->GetName());
        TreeInsertSpec insert;
        insert.object = pNode;
        insert.parentObject = pFolder;
        insert.text = pNode->text;
        insert.image = insert.expandedImage = kTableImage;
        insert.expandState = kTreeCollapsed;
        // No joins are looked up yet; they are worked out when the table is expanded and Fill runs
        // for its node.
        insert.lazyChildren = true;
        insert.draggable = true;
        m_pTree->InsertItem(insert);
    }
}

void PathsTreeUtil::Fill(PathsTreeNode* pNode) {
    if (pNode == nullptr) {
        const struct {
            UINT text;
            int kind;
            int expandState;
        } folders[] = {{IDS_JOINPAGE_QUERY_TABLES, kQueryTablesKind, kTreeExpanded},
                       {IDS_JOINPAGE_CATALOG_TABLES, kCatalogTablesKind, kTreeCollapsed}};
        for (const auto& folder : folders) {
            PathsTreeNode* pFolder = NewNode(PathsTreeNode::kFolder);
            // The kind has to be set before the item is expanded below, since expanding leads back
            // into Fill, which picks the table list by it.
            pFolder->folderKind = folder.kind;
            pFolder->text = ZelGetString(folder.text);
            TreeInsertSpec insert;
            insert.object = pFolder;
            insert.text = pFolder->text;
            insert.image = kClosedFolderImage;
            insert.expandedImage = kOpenFolderImage;
            insert.expandState = folder.expandState;
            insert.lazyChildren = true;
            insert.bold = true;
            const TreeItem item = m_pTree->InsertItem(insert);
            // "Query Tables" opens at once, which fills it.
            if (folder.expandState == kTreeExpanded) m_pTree->Expand(item, kTreeExpanded);
        }
        return;
    }
    if (pNode->kind == PathsTreeNode::kFolder) {
        InsertTables(pNode, pNode->folderKind == kQueryTablesKind ? m_queryTables : m_catalogTables);
        return;
    }
    // Joins are the last level and get no children; without a map a table has none either.
    if (pNode->kind != PathsTreeNode::kTable || m_pMap == nullptr) return;
    std::unique_ptr<AtMap> pMap(CloneAs(m_pMap, kCopyMode));
    if (pMap == nullptr) return;
    // Partners are sought among the catalog tables, also for a table from the query folder. A pair
    // without a path gets no entry.
    for (AtTable* pOther : m_catalogTables) {
        if (pOther == pNode->pTable) continue;
        AtPath* pPath = pMap->FindEntry(pNode->pTable, pOther);
        if (pPath == nullptr) continue;
        PathsTreeNode* pJoin = NewNode(PathsTreeNode::kJoin);
        pJoin->pPath = pPath;
        pJoin->pTable = pNode->pTable;
        pJoin->pJoinedTable = pOther;
        CString text;
        pPath->GetDescription(text);
        pJoin->text = std::string(text);
        TreeInsertSpec insert;
        insert.object = pJoin;
        insert.parentObject = pNode;
        insert.text = pJoin->text;
        insert.image = insert.expandedImage = kJoinImage;
        insert.expandState = kTreeCollapsed;
        insert.draggable = true;
        m_pTree->InsertItem(insert);
    }
    // The join nodes keep the path pointers found through this copy of the map, so the copy must
    // outlive this call; letting it go here would leave pPath dangling.
    m_mapCopies.push_back(std::move(pMap));
}
