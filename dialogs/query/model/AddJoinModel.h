// The add-join dialog without its window: a join between two database
// tables added to a query, or the condition of a join the query has edited.
// The user picks the two tables; a pair the catalog joins shows the
// catalog's condition, a pair the query joins a copy of the query's, and
// only a pair of two different tables that nobody joins yet can become a
// new join (the New Join button). OK checks the condition first: an invalid
// or empty one keeps the dialog open and changes nothing.
#pragma once

#include <memory>
#include <vector>

class AtExpr;
class AtMap;
class AtMeta;
class AtPath;
class AtTable;
class CObList;

namespace querydlg {

// Every database table below the metadata root, in child order.
std::vector<AtTable*> CollectDatabaseTables(AtMeta* pRoot);

class AddJoinModel {
public:
    // queryJoins: the query's join paths (AtPath, read only); edited: the
    // path the dialog writes (the caller's; a path without a condition is a
    // new join); pCatalogJoins: the catalog's join map (read only, may be
    // null); tables: what both table lists offer.
    AddJoinModel(const CObList& queryJoins, AtPath& edited, const AtMap* pCatalogJoins, std::vector<AtTable*> tables);
    ~AddJoinModel();
    AddJoinModel(const AddJoinModel&) = delete;
    AddJoinModel& operator=(const AddJoinModel&) = delete;

    const std::vector<AtTable*>& Tables() const { return m_tables; }
    // An existing join: its tables stay (both lists disabled and set).
    bool IsEditingJoin() const { return m_bEditing; }
    int GetFirstSelection() const { return m_nFirst; }
    int GetSecondSelection() const { return m_nSecond; }

    // A change of either table list (-1: nothing selected).
    void SelectTables(int nFirst, int nSecond);
    bool IsNewJoinEnabled() const { return m_bNewJoinEnabled; }
    // New Join: the condition editors take input.
    void OnNewJoin();
    bool AreEditorsEnabled() const { return m_bEditorsEnabled; }
    // What the condition editor shows for the chosen pair: the catalog's
    // condition, else the query's (copied, with its join type); null when
    // neither joins them.
    const AtExpr* GetShownCondition() const;
    int GetShownJoinType() const;

    // OK may close the dialog: editing a join, or a new join of a pair
    // nobody joins (after New Join). A pair already joined cannot become a
    // second join here.
    bool CanOk() const;
    // OK with the editor's condition (taken when accepted): false, and the
    // path left as it was, for an empty or invalid condition or when OK may
    // not close. Accepted, a new join gets both chosen tables and
    // rbNewPath is set.
    bool Ok(std::unique_ptr<AtExpr> pCondition, bool& rbNewPath);

private:
    void Reset();

    const CObList& m_queryJoins;
    AtPath& m_edited;
    const AtMap* m_pCatalogJoins;
    std::vector<AtTable*> m_tables;
    bool m_bEditing;
    int m_nFirst = -1;
    int m_nSecond = -1;
    bool m_bNewJoinEnabled = false;
    bool m_bEditorsEnabled = false;
    // The catalog's join of the pair (not owned), or the copy of the
    // query's condition.
    const AtPath* m_pCatalogJoin = nullptr;
    std::unique_ptr<AtExpr> m_pQueryCondition;
    int m_nQueryJoinType = 0;
};

}  // namespace querydlg
