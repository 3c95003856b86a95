// The Analyze and Test pages of the joins dialog without a window.
//
// JoinAnalyzer walks the catalog's joins and tables and reports one problem
// at a time: a join without condition, a join whose condition is not valid,
// a table no join involves, tables that fall into separate groups, and join
// loops. JoinTestTables holds the tables chosen on the Test page and shows
// the join path that queries would use for them, as lines or as the joined
// conditions, with a warning when they cannot all be joined.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

class AtMap;
class AtPath;
class AtRoot;
class AtTable;
class JoinPath;
class JoinTree;

namespace catdlg {

// One line of a result list: its text and what it stands for (a table, a
// join, or both for a loop entry; nothing for an empty line).
struct JoinResultLine {
    CString text;
    AtTable* pTable = nullptr;
    AtPath* pJoin = nullptr;
};

enum class JoinAnalysisState {
    NothingFound = 0,  // also before the first analysis
    NoCondition = 1,
    BadCondition = 2,
    LoneTable = 3,
    Groups = 4,
    Loop = 5,
    NoFurther = 6,  // nothing more after earlier problems
};

class JoinAnalyzer {
public:
    JoinAnalyzer(AtRoot* pRoot, AtMap* pMap);
    ~JoinAnalyzer();
    JoinAnalyzer(const JoinAnalyzer&) = delete;
    JoinAnalyzer& operator=(const JoinAnalyzer&) = delete;

    void Reset();
    // The joins changed since the analysis last looked.
    bool HasMapChanged() const;
    // The next problem, from where the last one was found.
    void AnalyzeNext();
    JoinAnalysisState GetState() const { return m_state; }
    // Text ids of the title and the description; 0 for states 0 and 6.
    UINT GetTitle() const;
    UINT GetDescription() const;
    std::vector<JoinResultLine> GetLines() const;
    AtPath* GetCurrentJoin() const { return m_pCurrentJoin; }
    AtTable* GetCurrentTable() const { return m_pCurrentTable; }

    // What the page's commands act on, from the selected line (null for
    // none or an empty line).
    AtTable* SelectedTable(const JoinResultLine* pLine) const;
    AtPath* SelectedJoin(const JoinResultLine* pLine) const;
    // Which of the page's buttons are enabled.
    bool CanAnalyzeAgain() const { return m_state != JoinAnalysisState::NothingFound; }
    bool CanGoNext() const { return m_state != JoinAnalysisState::NothingFound && m_state != JoinAnalysisState::NoFurther; }
    bool CanCreateAlias(const JoinResultLine* pLine) const {
        return m_state == JoinAnalysisState::Loop && SelectedTable(pLine) != nullptr;
    }
    // Next: starts again after the last problem.
    void Next();
    // The reported join was deleted: the next problem is looked for at
    // once in states 1, 2 and 5.
    void JoinDeleted(AtPath* pJoin);

private:
    bool FindBadJoin();
    bool FindLoneTable();
    bool FindGroups();
    bool FindLoop(bool bFirst);
    JoinTree* TakeTree();

    AtRoot* m_pRoot;
    AtMap* m_pMap;
    JoinTree* m_pTreeSnapshot = nullptr;  // the map's, not owned; compared only
    JoinAnalysisState m_state = JoinAnalysisState::NothingFound;
    AtPath* m_pCurrentJoin = nullptr;
    AtTable* m_pCurrentTable = nullptr;
    std::unique_ptr<JoinPath> m_pGrouping;
    CObList m_loop{10};   // TreeLink*, of the map's tree
    CObList m_stack{10};  // the loop search's state
};

class JoinTestTables {
public:
    JoinTestTables(AtRoot* pRoot, AtMap* pMap);
    ~JoinTestTables();
    JoinTestTables(const JoinTestTables&) = delete;
    JoinTestTables& operator=(const JoinTestTables&) = delete;

    const std::vector<AtTable*>& GetTables() const { return m_tables; }
    // Adds the tables not chosen yet: at the end for -1 or an index at or
    // beyond the end, else before the table at the index. TRUE when any
    // was added.
    bool Add(const std::vector<AtTable*>& tables, int nIndex = -1);
    bool Remove(const std::vector<AtTable*>& tables);
    void Clear();

    // The join path over the chosen tables (built again when forced or not
    // built yet); it holds links of the map's tree, so the test rebuilds it
    // whenever the page opens or the tables change.
    void RebuildPath(bool bForce);
    // List view: per group one line per link then an empty line; then each
    // table that cannot be joined, followed by an empty line.
    std::vector<JoinResultLine> GetPathLines() const;
    // Text view: every link's condition as "( condition )", joined by a
    // line break and AND.
    CString GetConditionText() const;
    // The tables fall into more than one part (IDS_JOIN_TEST_SPLIT).
    bool IsSplit() const;

private:
    AtRoot* m_pRoot;
    AtMap* m_pMap;
    std::vector<AtTable*> m_tables;
    std::unique_ptr<JoinPath> m_pPath;
};

}  // namespace catdlg
