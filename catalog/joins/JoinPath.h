// JoinPath: the joins that connect a set of tables (or a spanning forest of
// the whole join graph), as groups of tree links - one group per connected
// part - and the tables that belong to no group. It turns itself into the
// FROM list of a request, fills the join editor's lists and has a stored
// form.
//
// The links in the groups belong to the catalog's join tree, so a JoinPath
// built by a search must not be used after that tree is dropped. A JoinPath
// read from an archive owns the tree nodes (with their links) and the joins
// that its reading created; its lone tables and the nodes' tables are
// catalog tables, never owned.
#pragma once

#include <vector>

#include "CString.h"
#include "CollLists.h"
#include "CollMaps.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtMap;
class AtPath;
class AtRoot;
class AtTable;
class CRqtSpecAtomicTable;
class CRqtSpecJoin;
class CRqtSpecTableReference;
class MFCArchive;
class TreeLink;
class TreeNode;

// One connected part: links in the order they were added, and the joins
// they stand for (the two links of one join count as the same join).
class JoinGroup : public CObject {
public:
    JoinGroup() = default;
    JoinGroup(const JoinGroup&) = delete;
    JoinGroup& operator=(const JoinGroup&) = delete;

    CObList& GetLinks() { return m_links; }
    const CObList& GetLinks() const { return m_links; }
    BOOL HasPath(const AtPath* pPath) const;
    // Records the join once (insertion order is kept for storing).
    void AddMember(AtPath* pPath, WORD wMark = 1);
    const std::vector<AtPath*>& GetMemberOrder() const { return m_memberOrder; }
    WORD GetMark(const AtPath* pPath) const;
    // Same links and same member joins in the same order.
    BOOL HasSameContents(const JoinGroup& other) const;

private:
    CObList m_links{10};              // TreeLink*, not owned
    CMapPtrToWord m_members{1000};    // AtPath* -> mark
    std::vector<AtPath*> m_memberOrder;
};

// The list box of the join editor, as the join paths fill it.
class IJoinListBox {
public:
    virtual ~IJoinListBox() = default;
    virtual void SetRedraw(BOOL bRedraw) = 0;
    virtual void ResetContent() = 0;
    // Appends a line; answers its index.
    virtual int AddString(const char* lpszText) = 0;
    virtual void SetItemData(int nIndex, void* pData) = 0;
};

class JoinPath : public ZelObject {
    DECLARE_SERIAL(JoinPath)
public:
    // Empty.
    JoinPath() = default;
    // The joins that connect the tables (the map builds its tree from the
    // root when it has none).
    JoinPath(AtRoot* pRoot, AtMap* pMap, const CObList& tables);
    // A spanning forest of all the catalog's tables.
    JoinPath(AtRoot* pRoot, AtMap* pMap);
    JoinPath(const JoinPath&) = delete;
    JoinPath& operator=(const JoinPath&) = delete;
    ~JoinPath() override;

    // ---- building ----
    // Deletes the groups, empties the lone tables, no current group.
    void Clear();
    JoinGroup* NewGroup();
    // Into the current group (opened first when there is none), unless the
    // link's join is a member there already.
    void AddLink(TreeLink* pLink);
    BOOL ContainsPath(const AtPath* pPath) const;
    void AddTable(AtTable* pTable);

    // ---- questions ----
    // Appends every group (JoinGroup*).
    void GetGroups(CObList& list) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.GetCount()); }
    JoinGroup* GetGroup(int nIndex) const;
    const CObList& GetLoneTables() const { return m_loneTables; }
    JoinGroup* GetCurrentGroup() const { return m_pCurrentGroup; }
    // Some link's join is not an inner join.
    BOOL HasOuterJoin() const;
    // The join of every link, group by group, in link order.
    void CollectPaths(CObList& list) const;

    // ---- the FROM list ----
    // tables is read and extended (tables the joins bring in are appended,
    // numbered from its count on when bNumberTables). Without bOuterJoins
    // every join is a plain entry with its condition. The caller owns the
    // result. On an exception the partial nodes are freed, tables is
    // emptied and the exception goes on.
    CRqtSpecJoin* BuildJoinSpec(CObList& tables, BOOL bOuterJoins, BOOL bNumberTables);

    // ---- the join editor's lists ----
    void FillLinkList(IJoinListBox& listBox);
    void FillTableList(IJoinListBox& listBox);

    // 16-bit group count; per group its links (object list), the 16-bit
    // member count and per member the join (object) and the 16-bit mark;
    // the lone tables (object list); the current group in group form (an
    // empty group when there is none). Nothing before build 15930.
    void Serialize(MFCArchive& ar) override;

private:
    void StoreGroup(MFCArchive& ar, const JoinGroup* pGroup) const;
    void LoadGroup(MFCArchive& ar, JoinGroup& group);
    void TakeLoadedObjects(MFCArchive& ar);
    void FreeLoadedObjects();

    CObList m_groups{10};                 // owned JoinGroup*
    CObList m_loneTables{10};             // AtTable*, not owned
    JoinGroup* m_pCurrentGroup = nullptr;  // one of m_groups, or null
    std::vector<TreeNode*> m_loadedNodes;  // owned (read from an archive)
    std::vector<AtPath*> m_loadedPaths;    // owned (read from an archive)
};

// Bookkeeping of BuildJoinSpec: which top-level reference holds a table.
class JTableEntry : public CObject {
public:
    JTableEntry(AtTable* pTable, CRqtSpecTableReference* pReference) : m_pTable(pTable), m_pReference(pReference) {}
    AtTable* GetTable() const { return m_pTable; }
    CRqtSpecTableReference* GetReference() const { return m_pReference; }
    void SetReference(CRqtSpecTableReference* pReference) { m_pReference = pReference; }

private:
    AtTable* m_pTable;
    CRqtSpecTableReference* m_pReference;
};

// The metadata tables an expression refers to through its column tokens
// and referenced values, each appended once.
class AtExpr;
void CollectReferencedTables(const AtExpr& expression, CObList& list);
