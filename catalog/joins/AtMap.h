// AtMap: the catalog's join map. It owns every join (AtPath) the catalog
// defines, is stored as one root object of the catalog file, keeps the join
// graph that the join-path search builds from it (JoinTree, dropped whenever
// the joins change) and proposes joins by matching column names.
//
// Pending joins: one process-wide list where the automation layer keeps the
// joins it has created and not yet added to a map. The list owns what it
// holds (freed at process exit); a join added to a map through AddJoin
// leaves the list, so exactly one owner frees it. Destroying a map does not
// touch the list: its joins belong to the automation objects that made them.
#pragma once

#include <mutex>

#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtColumn;
class AtPath;
class AtRoot;
class AtTable;
class JoinPath;
class JoinTree;
class MFCArchive;

// Match kinds of join proposals.
enum AtJoinMatchKind : int {
    AT_MATCH_ONE = 0,       // keys, else one comparison of equal names
    AT_MATCH_ALL = 1,       // keys, else every pair of equal names
    AT_MATCH_KEYS_ONLY = 2,
    AT_MATCH_NONE = 3,      // 3 and 4: no automatic joins
    AT_MATCH_NONE_2 = 4,
};

class AtMap : public ZelObject {
    DECLARE_SERIAL(AtMap)
public:
    AtMap() = default;
    AtMap(const AtMap&) = delete;
    AtMap& operator=(const AtMap&) = delete;
    // Deletes every join and the join tree.
    ~AtMap() override;

    // The join list (count and each join as an object); the tree is never
    // stored.
    void Serialize(MFCArchive& ar) override;

    CObList& GetJoins() { return m_joins; }
    const CObList& GetJoins() const { return m_joins; }
    // The first join between the two tables, in either order, else null.
    AtPath* FindEntry(const AtTable* pA, const AtTable* pB) const;
    AtPath* NewJoin(AtTable* pA, AtTable* pB);
    AtPath* AddJoin(AtPath* pJoin);
    // Unlinks the join when it is listed; deletes it when bDelete.
    void RemoveJoin(AtPath* pJoin, BOOL bDelete);

    // Adds "a op b" to the join of the columns' tables (new when there is
    // none; AND-ed to an existing one only with bReuse); null for columns
    // of different value types or a join that may not be reused.
    AtPath* AddColumnJoin(AtColumn* pA, AtColumn* pB, BOOL bReuse, int nOperator);
    // Proposes joins between every table of A and every other table of B;
    // answers the first join created, or null.
    AtPath* ProposeJoins(const CObList& tablesA, const CObList& tablesB, int nKind, BOOL bReplace);
    // Equality joins between two tables' columns by name and value type.
    AtPath* ProposeJoinBetween(const CObList& columnsA, const CObList& columnsB, int nKind);

    void CollectJoinsReferring(const CObList& objects, CObList& result) const;
    void CollectJoinsOfTable(const AtTable* pTable, CObList& result) const;
    // Deletes the joins of the tables and the joins whose conditions refer
    // to one of the columns.
    void RemoveJoinsFor(const CObList& tables, const CObList& columns);

    // The join tree, built first when absent.
    JoinTree* GetJoinTree(AtRoot* pRoot);
    JoinTree* GetExistingJoinTree() const { return m_pJoinTree; }
    void BuildJoinPath(AtRoot* pRoot, const CObList& tables, JoinPath& joinPath);
    void BuildSpanningForest(AtRoot* pRoot, JoinPath& joinPath);
    // Forwards to the tree when there is one.
    void InsertTableAfter(AtTable* pNew, AtTable* pOther);
    void DropJoinTree();

private:
    CObList m_joins{10};             // owned AtPath*
    JoinTree* m_pJoinTree = nullptr;  // owned
    // The join tree is made on first use and its search marks its nodes;
    // the value-fetch worker builds join paths of the same catalog while
    // the interface thread does, so every use of the tree holds this lock.
    std::recursive_mutex m_joinTreeLock;
};

// The process-wide pending joins (typed list of AtPath*, owned).
CObList& GetPendingJoins();
