// The join graph of a catalog and the searches over it: the cheapest chain
// of joins between two tables, the joins that connect a set of tables
// (grouped into connected parts, unjoinable tables left apart), a spanning
// forest of the whole graph, and the loops of the graph one at a time.
//
// Nodes are the tables of the metadata tree; every catalog join gives two
// links, one in the node of each of its tables, both for the same AtPath.
// The catalog's AtMap builds at most one tree and drops it whenever its
// joins change. Visited marks and active flags are scratch state of the
// searches, so a tree is not re-entrant. User-interface thread only.
#pragma once

#include "CollLists.h"
#include "CollMaps.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtMap;
class AtPath;
class AtRoot;
class AtTable;
class JoinPath;
class MFCArchive;
class TreeNode;

class TreeLink : public ZelObject {
    DECLARE_SERIAL(TreeLink)
public:
    TreeLink() = default;
    TreeLink(TreeNode* pFrom, TreeNode* pTo, AtPath* pPath) : m_pFrom(pFrom), m_pTo(pTo), m_pPath(pPath) {}

    // From node, to node, join path (objects), active flag (16 bits);
    // nothing before build 15930.
    void Serialize(MFCArchive& ar) override;

    TreeNode* GetFromNode() const { return m_pFrom; }
    TreeNode* GetToNode() const { return m_pTo; }
    AtPath* GetPath() const { return m_pPath; }
    int GetActive() const { return m_nActive; }
    void SetActive(int nActive) { m_nActive = nActive; }

    // The from table's display name, the join word of the join type as seen
    // from it (no blanks added) and the to table's display name.
    CString& GetDescription(CString& text) const;
    // The join's condition text; empty without a join.
    CString& GetConditionText(CString& text) const;

private:
    TreeNode* m_pFrom = nullptr;  // not owned
    TreeNode* m_pTo = nullptr;    // not owned
    AtPath* m_pPath = nullptr;    // not owned
    int m_nActive = 1;
};

class TreeNode : public ZelObject {
    DECLARE_SERIAL(TreeNode)
public:
    TreeNode() = default;
    explicit TreeNode(AtTable* pTable) : m_pTable(pTable) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    // Deletes the links.
    ~TreeNode() override;

    // The table as an object, the visited mark (16 bits), the links as an
    // object list; nothing before build 15930.
    void Serialize(MFCArchive& ar) override;

    // A link to pFar for pPath, before the first link whose far table is
    // strictly heavier than pFar's (ties keep the order of arrival).
    TreeLink* AddLink(TreeNode* pFar, AtPath* pPath);

    AtTable* GetTable() const { return m_pTable; }
    int GetVisited() const { return m_nVisited; }
    void SetVisited(int nVisited) { m_nVisited = nVisited; }
    CObList& GetLinks() { return m_links; }
    const CObList& GetLinks() const { return m_links; }

private:
    AtTable* m_pTable = nullptr;  // not owned
    int m_nVisited = 0;
    CObList m_links{10};  // owned TreeLink*
};

// One partial path of the pair search (links not owned).
class JoinQueueEntry : public CObject {
public:
    JoinQueueEntry(TreeNode* pNode) : m_pNode(pNode) {}
    CPtrList& GetLinks() { return m_links; }
    TreeNode* GetNode() const { return m_pNode; }

private:
    CPtrList m_links{10};  // TreeLink*
    TreeNode* m_pNode;
};

// First in, first out; deletes the entries still in it.
class JoinQueue : public CObList {
public:
    JoinQueue() : CObList(10) {}
    ~JoinQueue() override;
};

class JoinTree : public CObject {
public:
    // One node per table of the root (in its order), two links per join of
    // the map whose tables both have nodes; joins whose tables cannot be
    // resolved are left out.
    JoinTree(AtRoot* pRoot, AtMap* pMap);
    JoinTree(const JoinTree&) = delete;
    JoinTree& operator=(const JoinTree&) = delete;
    ~JoinTree() override;

    TreeNode* FindNode(const AtTable* pTable) const;
    // A node without links right after pAfter's node (at the end when that
    // table has none).
    TreeNode* InsertTableAfter(AtTable* pTable, AtTable* pAfter);
    // A join with a valid condition; cached for the life of the tree.
    BOOL IsPathUsable(AtPath* pPath);
    // The active flag of every link of pPath (of all links when null).
    void SetLinksActive(const AtPath* pPath, int nActive);

    // The cheapest chain of links from one table to another (links from
    // pFrom outwards into outLinks, TreeLink*); requested tables cost 1 per
    // link, others 11. FALSE when there is none.
    BOOL FindPath(AtTable* pFrom, AtTable* pTo, CPtrList& outLinks, const CObList& requested);
    // The joins that connect the requested tables.
    void BuildJoinPath(const CObList& requested, JoinPath& joinPath);
    // A spanning forest of all tables (every join counts, valid or not).
    void BuildSpanningForest(JoinPath& joinPath);
    // The loop finder. The caller keeps both lists (path: TreeLink*; stack:
    // nodes, links and back-step markers) between calls and runs no other
    // search on the tree meanwhile; after TRUE, path holds one loop.
    BOOL FindFirstLoop(CObList& path, CObList& stack);
    BOOL FindNextLoop(CObList& path, CObList& stack);

    const CObList& GetNodes() const { return m_nodes; }

private:
    WORD CostOf(const CPtrList& links, const CObList& requested) const;

    CObList m_nodes{10};        // owned TreeNode*
    CMapPtrToWord m_usable{1000};  // AtPath* -> 1 usable, 0 not
};
