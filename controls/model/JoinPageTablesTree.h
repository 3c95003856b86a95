// The tables tree of the query dialogs' join page, without a window: it
// fills a tree (TreeItemBook, shown by a CZelTreeCtrl the page sets up as a
// drag source) on demand. Two bold folders at the root, "Query Tables" with
// the tables the edited query uses and "Catalog Tables" with every table of
// the catalog's metadata; under each table the catalog tables that a join of
// the catalog's join map connects it with. The user drags tables and joins
// from it onto the page's other controls.
//
//     PathsTreeUtil tables(catalogRoot, catalogMap,
//                          [pQuery](CObList& l) { pQuery->GetTables(l); }, &tree.Book());
//     tables.Populate();                 // when the page shows the tree
//     tables.RefreshQueryTables();       // when the query's tables changed
//
// The tree items' objects are PathsTreeNode records, which live as long as
// the PathsTreeUtil. Item images: 0 closed folder, 1 open folder, 2 table,
// 3 join.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/model/TreeItemBook.h"

class AtMap;
class AtPath;
class CObList;
class AtRoot;
class AtTable;

struct PathsTreeNode {
    enum Kind { kFolder, kTable, kJoin };
    Kind kind = kFolder;
    int folderKind = 0;         // 1 query tables, 2 catalog tables
    std::string text;
    AtTable* pTable = nullptr;        // tables; joins: the table listed above
    AtTable* pJoinedTable = nullptr;  // joins: the table the join leads to
    AtPath* pPath = nullptr;          // joins (an entry of a map copy this object owns)
};

class PathsTreeUtil : public ITreeListener {
public:
    static constexpr int kQueryTablesKind = 1;
    static constexpr int kCatalogTablesKind = 2;
    enum Image { kClosedFolderImage = 0, kOpenFolderImage = 1, kTableImage = 2, kJoinImage = 3 };

    // pRoot and pMap: the open catalog's metadata root and join map, null
    // when no catalog is open (the tree then stays empty and nothing is
    // registered). The metadata is copied; the map is copied for each table
    // opened. queryTables gives the tables the edited query uses (the
    // query's GetTables); empty for none.
    using TableSource = std::function<void(CObList&)>;
    PathsTreeUtil(AtRoot* pRoot, AtMap* pMap, TableSource queryTables, TreeItemBook* pTree);
    ~PathsTreeUtil() override;
    PathsTreeUtil(const PathsTreeUtil&) = delete;
    PathsTreeUtil& operator=(const PathsTreeUtil&) = delete;

    // Inserts the two folders at the root.
    void Populate();
    // Reads the query's tables again.
    void RefreshQueryTables();

    bool OnItemExpanding(TreeItemBook& tree, TreeItem item) override;

    const std::vector<AtTable*>& GetQueryTables() const { return m_queryTables; }
    const std::vector<AtTable*>& GetCatalogTables() const { return m_catalogTables; }
    bool HasCatalog() const { return m_pTree != nullptr; }

private:
    void Fill(PathsTreeNode* pNode);
    PathsTreeNode* NewNode(PathsTreeNode::Kind kind);
    void InsertTables(PathsTreeNode* pFolder, const std::vector<AtTable*>& tables);
    void CollectCatalogTables(const AtRoot& root);

    TreeItemBook* m_pTree = nullptr;  // not owned; null without a catalog
    AtMap* m_pMap = nullptr;          // the catalog's; copied, never changed
    TableSource m_querySource;
    std::unique_ptr<AtRoot> m_pMetadataCopy;
    std::vector<std::unique_ptr<PathsTreeNode>> m_nodes;
    // The joins' nodes point into these copies, so they live as long as
    // the nodes.
    std::vector<std::unique_ptr<AtMap>> m_mapCopies;
    std::vector<AtTable*> m_queryTables;    // the catalog's tables, not owned
    std::vector<AtTable*> m_catalogTables;  // of the metadata copy
};
