/*
 * Looks for problems in a catalog's joins, one finding at a time, and separately shows how a
 * chosen set of tables is joined. JoinAnalyzer works as a state machine: AnalyzeNext tries bad
 * joins, lone tables, separate groups and loops in that order, and m_state with the current join,
 * table, grouping or loop records where it stopped. Title, description, lines and selection are
 * all read from that state. JoinTestTables keeps a list of tables and a JoinPath computed from it;
 * adding or removing tables rebuilds the path, from which the lines, the condition text and the
 * split test are taken.
 */
#include "dialogs/catalog/model/JoinAnalyzer.h"

#include <algorithm>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/joins/JoinTree.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace catdlg {

namespace {

CString TableText(const AtTable* pTable) {
    CString text;
    if (pTable != nullptr) pTable->GetDisplayName(text);
    return text;
}

JoinResultLine TableLine(AtTable* pTable) { return {TableText(pTable), pTable, nullptr}; }

// Carries the table of the link's from side and the join along with the text, so that
// SelectedTable and SelectedJoin can work from the line alone.
JoinResultLine LinkLine(const TreeLink* pLink) {
    CString text;
    pLink->GetDescription(text);
    return {text, pLink->GetFromNode() != nullptr ? pLink->GetFromNode()->GetTable() : nullptr, pLink->GetPath()};
}

// The root's tables in the metadata tree's order.
std::vector<AtTable*> TablesOf(AtRoot* pRoot) {
    std::vector<AtTable*> tables;
    if (pRoot == nullptr) return tables;
    CObList list;
    pRoot->CollectTables(list);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(list.GetNext(pos))) tables.push_back(pTable);
    return tables;
}

}  // namespace

// ---- the analysis -----------------------------------------------------------------

JoinAnalyzer::JoinAnalyzer(AtRoot* pRoot, AtMap* pMap) : m_pRoot(pRoot), m_pMap(pMap) {
    // The snapshot serves for comparing addresses: a different tree in the map means that the
    // joins have changed since.
    m_pTreeSnapshot = m_pMap != nullptr ? m_pMap->GetExistingJoinTree() : nullptr;
}

// Defined here, where JoinPath is a complete type, as deleting m_pGrouping requires.
JoinAnalyzer::~JoinAnalyzer() = default;

// Brings back the state in which AnalyzeNext starts at its first step. The loop and its stack go
// together with the snapshot, since they belong to the tree it stood for.
void JoinAnalyzer::Reset() {
    m_pTreeSnapshot = nullptr;
    m_state = JoinAnalysisState::NothingFound;
    m_pCurrentJoin = nullptr;
    m_pCurrentTable = nullptr;
    m_pGrouping.reset();
    m_loop.RemoveAll();
    m_stack.RemoveAll();
}

bool JoinAnalyzer::HasMapChanged() const {
    return m_pMap != nullptr && m_pMap->GetExistingJoinTree() != m_pTreeSnapshot;
}

bool JoinAnalyzer::FindBadJoin() {
    if (m_pMap == nullptr) return false;
    CObList& joins = m_pMap->GetJoins();
    POSITION pos = joins.GetHeadPosition();
    // After the current join when it is still in the map.
    if (m_pCurrentJoin != nullptr) {
        if (POSITION at = joins.Find(m_pCurrentJoin)) {
            // GetNext then moves past the join already shown, which would otherwise be found
            // again. When the current join has left the map, pos stays at the head and the whole
            // list is searched once more.
            pos = at;
            joins.GetNext(pos);
        }
    }
    while (pos != nullptr) {
        auto* pJoin = static_cast<AtPath*>(joins.GetNext(pos));
        // The missing expression is tested first, so such a join is reported as NoCondition
        // whatever IsUsable says.
        if (!pJoin->HasJoinExpression()) {
            m_state = JoinAnalysisState::NoCondition;
        } else if (!pJoin->IsUsable()) {
            m_state = JoinAnalysisState::BadCondition;
        } else {
            continue;
        }
        m_pCurrentJoin = pJoin;
        // With no current table, the lone table search that follows later begins at the first
        // table.
        m_pCurrentTable = nullptr;
        return true;
    }
    return false;
}

bool JoinAnalyzer::FindLoneTable() {
    if (m_pMap == nullptr) return false;
    const std::vector<AtTable*> tables = TablesOf(m_pRoot);
    auto it = tables.begin();
    // Resumes behind the table shown last: with A, B, C and B current, the search goes on at C. A
    // table that is no longer in the catalog makes it start over.
    if (m_pCurrentTable != nullptr) {
        auto at = std::find(tables.begin(), tables.end(), m_pCurrentTable);
        if (at != tables.end()) it = at + 1;
    }
    for (; it != tables.end(); ++it) {
        CObList joins;
        m_pMap->CollectJoinsOfTable(*it, joins);
        if (!joins.IsEmpty()) continue;
        m_state = JoinAnalysisState::LoneTable;
        m_pCurrentTable = *it;
        m_pCurrentJoin = nullptr;
        return true;
    }
    return false;
}

// All groups make up a single finding, which is why AnalyzeNext goes on to the loops afterwards
// instead of coming back here. On success m_pGrouping stays alive, because GetLines reads the
// groups from it.
bool JoinAnalyzer::FindGroups() {
    if (m_pMap == nullptr) return false;
    m_pGrouping = std::make_unique<JoinPath>(m_pRoot, m_pMap);
    if (m_pGrouping->GetGroupCount() > 1) {
        m_state = JoinAnalysisState::Groups;
        return true;
    }
    m_pGrouping.reset();
    // This overwrites the state even though no loop has been found yet; AnalyzeNext sets the final
    // state when the loop search fails too.
    m_state = JoinAnalysisState::Loop;
    return false;
}

// Needs a map; FindLoop checks for one before the call.
JoinTree* JoinAnalyzer::TakeTree() {
    JoinTree* pTree = m_pMap->GetJoinTree(m_pRoot);
    if (pTree != m_pTreeSnapshot) {
        // The joins changed: the search held links of a tree that is gone.
        m_loop.RemoveAll();
        m_stack.RemoveAll();
        m_pTreeSnapshot = pTree;
    }
    return pTree;
}

bool JoinAnalyzer::FindLoop(bool bFirst) {
    if (m_pMap == nullptr) return false;
    // Must be worked out before TakeTree, which brings the snapshot up to date and so hides the
    // change.
    const bool bStartOver = bFirst || m_pMap->GetExistingJoinTree() != m_pTreeSnapshot;
    JoinTree* pTree = TakeTree();
    // m_loop and m_stack hold the position of the search between calls. FindNextLoop continues
    // from them, so they must come unchanged from the previous search in the same tree.
    const BOOL bFound = bStartOver ? pTree->FindFirstLoop(m_loop, m_stack) : pTree->FindNextLoop(m_loop, m_stack);
    if (bFound) {
        m_state = JoinAnalysisState::Loop;
        return true;
    }
    m_loop.RemoveAll();
    m_stack.RemoveAll();
    return false;
}

void JoinAnalyzer::AnalyzeNext() {
    // Noted before the searches run, because FindGroups changes m_state even when it finds
    // nothing.
    const bool bFromStart = m_state == JoinAnalysisState::NothingFound;
    // Each state enters at its own step and goes on down the list.
    int nStep = 1;
    // Example: after a lone table, steps 2, 3 and 4 are tried until one finds something; after
    // groups only step 4, after a loop only step 5. Both bad join states take the default and
    // continue behind the current join.
    switch (m_state) {
        case JoinAnalysisState::LoneTable: nStep = 2; break;
        case JoinAnalysisState::Groups: nStep = 4; break;
        case JoinAnalysisState::Loop: nStep = 5; break;
        default: nStep = 1; break;
    }
    bool bFound = false;
    if (nStep <= 1) bFound = FindBadJoin();
    if (!bFound && nStep <= 2) bFound = FindLoneTable();
    if (!bFound && nStep <= 3) bFound = FindGroups();
    if (!bFound && nStep <= 4) bFound = FindLoop(true);
    // Step 5 is tested for equality so that a failed search from the first loop in step 4 is not
    // followed by a second one in the same call.
    if (!bFound && nStep == 5) bFound = FindLoop(false);
    // NothingFound means that a full pass found no problem, NoFurther that there were findings but
    // the last one has been passed.
    if (!bFound) m_state = bFromStart ? JoinAnalysisState::NothingFound : JoinAnalysisState::NoFurther;
}

void JoinAnalyzer::Next() {
    // After either end the next call begins a new full pass, so changes made to the catalog
    // meanwhile are seen.
    if (m_state == JoinAnalysisState::NothingFound || m_state == JoinAnalysisState::NoFurther) Reset();
    AnalyzeNext();
}

void JoinAnalyzer::JoinDeleted(AtPath* pJoin) {
    // The pointer is dropped before the search goes on, so FindBadJoin starts again at the head of
    // the list.
    if (pJoin == m_pCurrentJoin) m_pCurrentJoin = nullptr;
    // These findings can rest on the deleted join, so the next one is looked up at once. In the
    // other states the finding on show stays.
    if (m_state == JoinAnalysisState::NoCondition || m_state == JoinAnalysisState::BadCondition ||
        m_state == JoinAnalysisState::Loop) {
        AnalyzeNext();
    }
}

UINT JoinAnalyzer::GetTitle() const {
    // The two end states have no title and no description; GetLines gives their message as a line.
    switch (m_state) {
        case JoinAnalysisState::NoCondition: return IDS_JOIN_ANALYSIS_NO_CONDITION;
        case JoinAnalysisState::BadCondition: return IDS_JOIN_ANALYSIS_BAD_CONDITION;
        case JoinAnalysisState::LoneTable: return IDS_JOIN_ANALYSIS_LONE_TABLE;
        case JoinAnalysisState::Groups: return IDS_JOIN_ANALYSIS_GROUPS;
        case JoinAnalysisState::Loop: return IDS_JOIN_ANALYSIS_LOOP;
        default: return 0;
    }
}

UINT JoinAnalyzer::GetDescription() const {
    switch (m_state) {
        case JoinAnalysisState::NoCondition: return IDS_JOIN_ANALYSIS_NO_CONDITION_TEXT;
        case JoinAnalysisState::BadCondition: return IDS_JOIN_ANALYSIS_BAD_CONDITION_TEXT;
        case JoinAnalysisState::LoneTable: return IDS_JOIN_ANALYSIS_LONE_TABLE_TEXT;
        case JoinAnalysisState::Groups: return IDS_JOIN_ANALYSIS_GROUPS_TEXT;
        case JoinAnalysisState::Loop: return IDS_JOIN_ANALYSIS_LOOP_TEXT;
        default: return 0;
    }
}

std::vector<JoinResultLine> JoinAnalyzer::GetLines() const {
    std::vector<JoinResultLine> lines;
    switch (m_state) {
        case JoinAnalysisState::NothingFound:
            lines.push_back({ZelGetString(IDS_JOIN_ANALYSIS_NOTHING_FOUND), nullptr, nullptr});
            break;
        case JoinAnalysisState::NoFurther:
            lines.push_back({ZelGetString(IDS_JOIN_ANALYSIS_NO_FURTHER), nullptr, nullptr});
            break;
        case JoinAnalysisState::NoCondition:
        case JoinAnalysisState::BadCondition:
            lines.push_back(TableLine(m_pCurrentJoin->GetFirstTable()));
            // An empty line, with neither table nor join, separates the two tables.
            lines.push_back({});
            lines.push_back(TableLine(m_pCurrentJoin->GetSecondTable()));
            break;
        case JoinAnalysisState::LoneTable:
            lines.push_back(TableLine(m_pCurrentTable));
            break;
        case JoinAnalysisState::Groups:
            // m_pGrouping is set here, as FindGroups enters this state only with a grouping of
            // more than one group.
            for (int g = 0; g < m_pGrouping->GetGroupCount(); ++g) {
                // Each table of the group once, in the order its links reach it.
                std::vector<AtTable*> tables;
                const CObList& links = m_pGrouping->GetGroup(g)->GetLinks();
                for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
                    const auto* pLink = static_cast<const TreeLink*>(const_cast<CObList&>(links).GetNext(pos));
                    // Links A-B and B-C give the tables A, B, C: B is met twice but listed once.
                    for (const TreeNode* pNode : {pLink->GetFromNode(), pLink->GetToNode()})
                        if (pNode != nullptr && std::find(tables.begin(), tables.end(), pNode->GetTable()) == tables.end())
                            tables.push_back(pNode->GetTable());
                }
                for (AtTable* pTable : tables) lines.push_back(TableLine(pTable));
                lines.push_back({});
            }
            // Tables outside every group follow, each with its own empty line as if it were a
            // group of one.
            for (POSITION pos = m_pGrouping->GetLoneTables().GetHeadPosition(); pos != nullptr;) {
                lines.push_back(TableLine(static_cast<AtTable*>(const_cast<CObList&>(m_pGrouping->GetLoneTables()).GetNext(pos))));
                lines.push_back({});
            }
            break;
        case JoinAnalysisState::Loop:
            for (POSITION pos = m_loop.GetHeadPosition(); pos != nullptr;)
                lines.push_back(LinkLine(static_cast<const TreeLink*>(const_cast<CObList&>(m_loop).GetNext(pos))));
            break;
    }
    return lines;
}

// A line with a table or join of its own decides. Without a line, or on an empty or message line,
// the current finding is used; groups and loops have no such fallback and give null.
AtTable* JoinAnalyzer::SelectedTable(const JoinResultLine* pLine) const {
    if (pLine != nullptr && (pLine->pTable != nullptr || pLine->pJoin != nullptr))
        return pLine->pTable != nullptr ? pLine->pTable : pLine->pJoin->GetFirstTable();
    if ((m_state == JoinAnalysisState::NoCondition || m_state == JoinAnalysisState::BadCondition) && m_pCurrentJoin != nullptr)
        return m_pCurrentJoin->GetFirstTable();
    if (m_state == JoinAnalysisState::LoneTable) return m_pCurrentTable;
    return nullptr;
}

AtPath* JoinAnalyzer::SelectedJoin(const JoinResultLine* pLine) const {
    // A plain table line gives null here, even while a bad join is on show.
    if (pLine != nullptr && (pLine->pTable != nullptr || pLine->pJoin != nullptr)) return pLine->pJoin;
    if (m_state == JoinAnalysisState::NoCondition || m_state == JoinAnalysisState::BadCondition) return m_pCurrentJoin;
    return nullptr;
}

// ---- the test -------------------------------------------------------------------

JoinTestTables::JoinTestTables(AtRoot* pRoot, AtMap* pMap) : m_pRoot(pRoot), m_pMap(pMap) {}

// Defined here for the same reason as the analyzer's: m_pPath deletes a JoinPath.
JoinTestTables::~JoinTestTables() = default;

bool JoinTestTables::Add(const std::vector<AtTable*>& tables, int nIndex) {
    bool bAdded = false;
    // A negative index or one past the end means append.
    size_t at = nIndex < 0 || static_cast<size_t>(nIndex) >= m_tables.size() ? m_tables.size() : static_cast<size_t>(nIndex);
    for (AtTable* pTable : tables) {
        if (pTable == nullptr || std::find(m_tables.begin(), m_tables.end(), pTable) != m_tables.end()) continue;
        m_tables.insert(m_tables.begin() + static_cast<std::ptrdiff_t>(at), pTable);
        // Keeps the added tables in their given order. Adding D, B, E at index 1 of A, B, C gives
        // A, D, E, B, C, as B is already there and is skipped.
        ++at;
        bAdded = true;
    }
    if (bAdded) RebuildPath(true);
    return bAdded;
}

bool JoinTestTables::Remove(const std::vector<AtTable*>& tables) {
    const size_t nBefore = m_tables.size();
    for (AtTable* pTable : tables) m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), pTable), m_tables.end());
    // Nothing was taken out, so the path still matches the list and is not computed again.
    if (m_tables.size() == nBefore) return false;
    RebuildPath(true);
    return true;
}

void JoinTestTables::Clear() {
    m_tables.clear();
    // Without a path, the lines and the condition text are empty and IsSplit is false.
    m_pPath.reset();
}

void JoinTestTables::RebuildPath(bool bForce) {
    // Unforced, this builds a path only when there is none; callers that changed m_tables must
    // pass true, or the old path would stay.
    if (!bForce && m_pPath) return;
    m_pPath.reset();
    if (m_pMap == nullptr) return;
    CObList tables;
    for (AtTable* pTable : m_tables) tables.AddTail(pTable);
    m_pPath = std::make_unique<JoinPath>(m_pRoot, m_pMap, tables);
}

// Joined groups come first, as link lines, then the tables that no join reaches, with an empty
// line after each group and each lone table.
std::vector<JoinResultLine> JoinTestTables::GetPathLines() const {
    std::vector<JoinResultLine> lines;
    if (!m_pPath) return lines;
    for (int g = 0; g < m_pPath->GetGroupCount(); ++g) {
        const CObList& links = m_pPath->GetGroup(g)->GetLinks();
        for (POSITION pos = links.GetHeadPosition(); pos != nullptr;)
            lines.push_back(LinkLine(static_cast<const TreeLink*>(const_cast<CObList&>(links).GetNext(pos))));
        lines.push_back({});
    }
    const CObList& lone = m_pPath->GetLoneTables();
    for (POSITION pos = lone.GetHeadPosition(); pos != nullptr;) {
        lines.push_back(TableLine(static_cast<AtTable*>(const_cast<CObList&>(lone).GetNext(pos))));
        lines.push_back({});
    }
    return lines;
}

CString JoinTestTables::GetConditionText() const {
    CString text;
    if (!m_pPath) return text;
    for (int g = 0; g < m_pPath->GetGroupCount(); ++g) {
        const CObList& links = m_pPath->GetGroup(g)->GetLinks();
        for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
            CString condition;
            static_cast<const TreeLink*>(const_cast<CObList&>(links).GetNext(pos))->GetConditionText(condition);
            // Links without a condition are skipped before the AND is added, so it never stands at
            // the start or twice in a row. Two conditions a and b give "( a )", a line break and
            // "AND ( b )".
            if (condition.IsEmpty()) continue;
            if (!text.IsEmpty()) text += "\r\nAND ";
            text += "( " + condition + " )";
        }
    }
    return text;
}

bool JoinTestTables::IsSplit() const {
    // A lone table counts as a part of its own: one group and one lone table make 2, so the set is
    // split, while a single table makes 1 and is not.
    return m_pPath && m_pPath->GetGroupCount() + static_cast<int>(m_pPath->GetLoneTables().GetCount()) > 1;
}

}  // namespace catdlg
