/*
 * Edits the joins of a catalog in place: the live map changes at once, and a clone taken at
 * construction allows Cancel to undo it. JoinsEditor owns that clone and records the aliases it
 * makes, so Ok or Cancel can settle both. JoinEditPage shows one join from the side of a chosen
 * left table; after a change, its commands write to the join and usually go through ShowJoin,
 * which rebuilds the page's state from it. Column pairs reach the join immediately, while a free
 * expression stays in a page copy until CommitExpression. CanAccept commits and hands the tables
 * back to the host for the next page.
 */
#include "dialogs/catalog/model/JoinEditor.h"

#include <algorithm>
#include <cctype>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/JoinAnalyzer.h"

namespace catdlg {

namespace {

// Token ids of the comparisons: equal, not equal, less, less or equal,
// greater, greater or equal.
constexpr int kMaxPairs = 4;

// Letters, digits and underscores, beginning with a letter: an alias name
// becomes a correlation name in the generated SQL.
bool IsPlainIdentifier(const CString& name) {
    // The emptiness test also guards name[0]. So T1_a passes, while 1T, _T and an empty name fail.
    if (name.IsEmpty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        // The character tests of the C library are undefined for negative values, which a plain
        // char above 127 can be, hence the cast to unsigned char.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// The first column of the condition that belongs to neither table (its
// table and name in rName), or an unresolved column.
bool NamesOtherTable(const AtExpr& expression, AtTable* pFirst, AtTable* pSecond, CString& rName) {
    // Stops at the first offender. Tokens that are not columns are skipped; a column token that
    // resolves to no column counts as a stranger, and so does a column without a table.
    for (AtExprToken* pToken : expression.GetTokenList()) {
        auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
        if (pMeta == nullptr) continue;
        auto* pColumn = dynamic_cast<AtColumn*>(pMeta->GetMetaObject());
        AtTable* pTable = pColumn != nullptr ? pColumn->GetTable() : nullptr;
        if (pTable != nullptr && (pTable == pFirst || pTable == pSecond)) continue;
        if (pColumn != nullptr) {
            pColumn->GetName(rName);
        } else {
            // An unresolved token has no column to ask, so the message falls back on the token's
            // own text.
            pToken->GetText(rName, nullptr);
            rName.Trim();
        }
        return true;
    }
    return false;
}

}  // namespace

// The order matters beyond display: AddPair takes element 0 as the operator of a new pair, so
// equal has to stay first. SetPairOperator refuses ids that are not in this list.
const std::vector<int>& JoinPairOperators() {
    static const std::vector<int> operators{18, 23, 21, 22, 19, 20};
    return operators;
}

// ---- the host -------------------------------------------------------------------

JoinsEditor::JoinsEditor(CatFile& catalog, IJoinsEditorUi& ui)
    : m_catalog(catalog),
      m_ui(ui),
      m_pRoot(catalog.GetRoot<AtRoot>(CATFILE_LOAD_IF_MISSING)),
      m_pMap(catalog.GetMap<AtMap>(CATFILE_LOAD_IF_MISSING)),
      m_pSavedMap(m_pMap != nullptr ? static_cast<AtMap*>(Clone(m_pMap, ZEL_ARCHIVE_COPY_SHARED_REFS)) : nullptr),
      m_pAnalyzer(std::make_unique<JoinAnalyzer>(m_pRoot, m_pMap)),
      m_pTestTables(std::make_unique<JoinTestTables>(m_pRoot, m_pMap)) {}

// After a successful Ok the saved map is null and Cancel returns at once; otherwise closing the
// editor undoes the changes.
JoinsEditor::~JoinsEditor() { Cancel(); }

// The checks come before anything is created, so a refused name leaves the tree, the map and the
// folders as they were. The name is trimmed first, so surrounding blanks do not cause a refusal.
AtTable* JoinsEditor::CreateAlias(AtTable* pTable, const CString& rawName) {
    if (pTable == nullptr) return nullptr;
    CString name = rawName;
    name.TrimLeft();
    name.TrimRight();
    if (!IsPlainIdentifier(name)) {
        m_ui.Message(IDS_JOIN_ALIAS_NAME_INVALID, name);
        return nullptr;
    }
    auto* pParent = dynamic_cast<AtParent*>(pTable->GetParent());
    if (pParent == nullptr) return nullptr;
    if (pParent->MatchesName(name)) {
        m_ui.Message(IDS_OBJECT_NAME_USED, name);
        return nullptr;
    }
    AtTable* pAlias = pTable->CreateAlias(name);
    if (pAlias == nullptr) return nullptr;
    if (m_pMap != nullptr) m_pMap->InsertTableAfter(pAlias, pTable);
    // Recorded so that Cancel can delete the alias; Ok only forgets the record, which leaves the
    // alias in the catalog.
    m_aliases.push_back(pAlias);
    if (auto* pList = m_catalog.GetCatList<AtCatList>(CATFILE_LOAD_IF_MISSING)) {
        if (AtFolder* pFolder = pList->AddTableFolder(pAlias, pList, nullptr, "")) m_aliasFolders.push_back(pFolder);
    }
    // Setting both tables to the alias makes the Edit page open on it alone, because the page
    // looks for a join only when the two tables differ.
    m_pFirstTable = m_pSecondTable = pAlias;
    return pAlias;
}

void JoinsEditor::DeleteJoin(AtPath* pJoin) {
    if (m_pMap != nullptr && pJoin != nullptr) m_pMap->RemoveJoin(pJoin, TRUE);
}

// Walks the joins in the map's order, so when several lack a condition, repeated calls to Ok name
// them one after the other as they are completed.
AtPath* JoinsEditor::FindJoinWithoutCondition() const {
    if (m_pMap == nullptr) return nullptr;
    for (POSITION pos = m_pMap->GetJoins().GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(m_pMap->GetJoins().GetNext(pos));
        if (!pJoin->HasJoinExpression()) return pJoin;
    }
    return nullptr;
}

// The saved map and the alias records are given up only after Save succeeds. If it fails, they are
// still there and Cancel can restore the state at opening.
bool JoinsEditor::Ok() {
    if (AtPath* pJoin = FindJoinWithoutCondition()) {
        CString description;
        pJoin->GetDescription(description);
        m_ui.Message(IDS_JOIN_WITHOUT_CONDITION, description);
        // Makes the Edit page open on the incomplete join, in the join's own table order, so that
        // it shows unreversed.
        SetTables(pJoin->GetFirstTable(), pJoin->GetSecondTable());
        return false;
    }
    m_catalog.SetRoot(m_pRoot);
    if (!m_aliases.empty()) m_catalog.SetCatList(m_catalog.GetCatList<AtCatList>(CATFILE_LOAD_IF_MISSING));
    if (!m_catalog.Save()) return false;
    // The edited map is now the valid one. Clearing the pointer also turns a later Cancel,
    // including the destructor's, into a no-op.
    delete m_pSavedMap;
    m_pSavedMap = nullptr;
    m_aliases.clear();
    m_aliasFolders.clear();
    return true;
}

// The order is deliberate: first the holders of tree links let go, then the edited map is
// replaced, then the alias folders go, and the alias tables last. That way the edited joins and
// the folders are gone before the tables they were made for.
void JoinsEditor::Cancel() {
    if (m_pSavedMap == nullptr) return;
    // The analysis and the test hold links of the edited map's tree.
    m_pAnalyzer->Reset();
    m_pTestTables->Clear();
    m_catalog.SetMap(m_pSavedMap);  // deletes the edited map
    // From here the catalog holds the former copy, so the editor gives up its ownership and works
    // on it as the live map.
    m_pMap = m_pSavedMap;
    m_pSavedMap = nullptr;
    for (AtFolder* pFolder : m_aliasFolders) {
        // The folder is detached from its parent before it is deleted, so the parent is not left
        // with a dangling child.
        if (auto* pParent = dynamic_cast<AtFolder*>(pFolder->GetParent())) pParent->RemoveChild(pFolder);
        delete pFolder;
    }
    for (AtTable* pAlias : m_aliases) {
        if (auto* pParent = dynamic_cast<AtParent*>(pAlias->GetParent())) pParent->DeleteChild(pAlias);
    }
    m_aliasFolders.clear();
    m_aliases.clear();
    m_pMap->DropJoinTree();
}

// ---- the Edit page ----------------------------------------------------------------

JoinEditPage::JoinEditPage(JoinsEditor& host) : m_host(host) {
    // The host's two tables decide the start: two different tables with a join between them show
    // that join, otherwise the first table that is not null is shown alone. That table also starts
    // out open in the join list.
    AtTable* pFirst = host.GetFirstTable();
    AtTable* pSecond = host.GetSecondTable();
    AtPath* pJoin = nullptr;
    if (pFirst != nullptr && pSecond != nullptr && pFirst != pSecond && host.GetMap() != nullptr)
        pJoin = host.GetMap()->FindEntry(pFirst, pSecond);
    if (pFirst != nullptr || pSecond != nullptr) m_open.push_back(pFirst != nullptr ? pFirst : pSecond);
    ShowJoin(pFirst != nullptr ? pFirst : pSecond, pJoin);
}

JoinEditPage::~JoinEditPage() = default;

// True when the page shows the join's second table on the left. Outer-join types are stored by the
// join's own table order and have to be swapped in that case.
bool JoinEditPage::IsReversed() const {
    return m_pJoin != nullptr && m_pLeft != nullptr && m_pJoin->GetFirstTable() != m_pLeft;
}

// Needs m_pJoin and m_pLeft to be set already. The list stays null when the condition cannot be
// edited as pairs, and the pair methods take null as "no pairs here".
void JoinEditPage::RebuildPairs() {
    m_pPairs.reset();
    if (m_pJoin == nullptr || m_pLeft == nullptr) return;
    auto pPairs = std::make_unique<JoinList>(m_pLeft, m_pJoin);
    if (pPairs->IsEditable()) m_pPairs = std::move(pPairs);
}

// A condition of five pairs still has a list, and GetPairs returns it, but it is over the limit
// and is shown as an expression.
bool JoinEditPage::CanShowPairs() const { return m_pPairs != nullptr && m_pPairs->GetCount() <= kMaxPairs; }

// The common refresh of the page. It drops the edited pair and any uncommitted expression, so
// callers that want to keep either must save it before the call and put it back after.
void JoinEditPage::ShowJoin(AtTable* pLeft, AtPath* pJoin) {
    m_pJoin = pJoin;
    m_pLeft = pLeft;
    m_pRight = nullptr;
    m_nEditedPair = -1;
    m_pExpression.reset();
    RebuildPairs();
    m_bLeftOuter = m_bRightOuter = false;
    if (pJoin == nullptr) return;
    if (CanShowPairs()) {
        // Example: in pairs view a join with five pairs sets pairsView false and backToPairs true;
        // the next join with two pairs then returns to pairs view. If the user chose the
        // expression view, backToPairs is false and the view stays.
        if (m_host.backToPairs && !m_host.pairsView) m_host.pairsView = true;
    } else if (m_host.pairsView) {
        m_host.pairsView = false;
        m_host.backToPairs = true;
    }
    // The page edits a clone, so the join keeps its condition until CommitExpression replaces it.
    if (pJoin->GetExpression() != nullptr)
        m_pExpression.reset(static_cast<AtExpr*>(Clone(pJoin->GetExpression(), ZEL_ARCHIVE_COPY_SHARED_REFS)));
    const bool bReversed = IsReversed();
    m_pRight = bReversed ? pJoin->GetFirstTable() : pJoin->GetSecondTable();
    const int nType = pJoin->GetJoinType();
    // Translates the stored type to the displayed sides. Example: a join of A and B has type
    // AT_JOIN_OUTER_1. With A on the left the left box is set; with B on the left the join is
    // reversed and the right box is set instead.
    m_bLeftOuter = nType == AT_JOIN_FULL_OUTER || (nType == AT_JOIN_OUTER_1 && !bReversed) || (nType == AT_JOIN_OUTER_2 && bReversed);
    m_bRightOuter = nType == AT_JOIN_FULL_OUTER || (nType == AT_JOIN_OUTER_2 && !bReversed) || (nType == AT_JOIN_OUTER_1 && bReversed);
}

// Keeps the order of m_pPairs, so an index into the result is also valid for RemovePair,
// SetPairOperator and m_nEditedPair. Example: with A on the left, a stored B.y < A.x is returned
// as A.x > B.y.
std::vector<JoinPairView> JoinEditPage::GetPairs() const {
    std::vector<JoinPairView> pairs;
    if (m_pPairs == nullptr) return pairs;
    for (POSITION pos = m_pPairs->GetHeadPosition(); pos != nullptr;) {
        const auto* pPair = static_cast<const AtJoin*>(m_pPairs->GetNext(pos));
        // A pair written right table first reads mirrored from the left.
        if (pPair->GetLeftColumn()->GetTable() != m_pLeft) {
            pairs.push_back({pPair->GetRightColumn(), pPair->GetLeftColumn(), pPair->GetReversedOperator()});
        } else {
            pairs.push_back({pPair->GetLeftColumn(), pPair->GetRightColumn(), pPair->GetOperator()});
        }
    }
    return pairs;
}

// ---- the join list ----------------------------------------------------------------

std::vector<JoinListEntry> JoinEditPage::GetJoinList() const {
    std::vector<JoinListEntry> rows;
    AtMap* pMap = m_host.GetMap();
    if (m_host.GetRoot() == nullptr) return rows;
    CObList tables;
    m_host.GetRoot()->CollectTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
        rows.push_back({pTable, nullptr});
        if (pMap == nullptr || !IsOpen(pTable)) continue;
        for (POSITION at = pMap->GetJoins().GetHeadPosition(); at != nullptr;) {
            auto* pJoin = static_cast<AtPath*>(pMap->GetJoins().GetNext(at));
            // A join between two open tables is listed twice, once under each, and the row's
            // pTable tells from which side it was picked.
            if (pJoin->GetFirstTable() == pTable || pJoin->GetSecondTable() == pTable) rows.push_back({pTable, pJoin});
        }
    }
    return rows;
}

bool JoinEditPage::IsOpen(const AtTable* pTable) const {
    return std::find(m_open.begin(), m_open.end(), pTable) != m_open.end();
}

void JoinEditPage::SetOpen(AtTable* pTable, bool bOpen) {
    // Returning when nothing changes keeps a table in m_open at most once, so erasing a single
    // entry is enough to close it.
    if (pTable == nullptr || IsOpen(pTable) == bOpen) return;
    if (bOpen) {
        m_open.push_back(pTable);
    } else {
        m_open.erase(std::find(m_open.begin(), m_open.end(), pTable));
    }
}

void JoinEditPage::SelectEntries(const std::vector<JoinListEntry>& selected) {
    // A table row carries a null join, so ShowJoin shows that table alone without a separate case
    // here.
    if (selected.size() == 1) {
        ShowJoin(selected.front().pTable, selected.front().pJoin);
    } else {
        ShowJoin(nullptr, nullptr);
    }
}

bool JoinEditPage::GetCurrentEntry(JoinListEntry& rEntry) const {
    if (m_pLeft == nullptr) return false;
    rEntry = {m_pLeft, m_pJoin};
    return true;
}

JoinEditButtons JoinEditPage::GetButtons(const std::vector<JoinListEntry>& selected, size_t nTablesSelected,
                                         AtColumn* pLeft, AtColumn* pRight) const {
    JoinEditButtons buttons;
    const bool bSingle = selected.size() == 1;
    // This is also true for an empty selection, so its users below add their own test for one:
    // bSingle or the check for empty.
    const bool bAllTables = std::none_of(selected.begin(), selected.end(), [](const JoinListEntry& e) { return e.IsJoin(); });
    const bool bAllJoins = !selected.empty() && std::all_of(selected.begin(), selected.end(), [](const JoinListEntry& e) { return e.IsJoin(); });
    buttons.openClose = bSingle && bAllTables;
    buttons.addJoin = bSingle && nTablesSelected > 0;
    // Selected tables need partners from the table list, whereas selected joins already bring
    // their partners and require that list to have no selection.
    buttons.createAutomatically = (bAllTables && !selected.empty() && nTablesSelected > 0) || (bAllJoins && nTablesSelected == 0);
    buttons.deleteJoins = bAllJoins;
    buttons.removePair = m_nEditedPair >= 0;
    bool bEditedPairMatches = false;
    if (m_nEditedPair >= 0) {
        const std::vector<JoinPairView> pairs = GetPairs();
        if (static_cast<size_t>(m_nEditedPair) < pairs.size()) {
            const JoinPairView& pair = pairs[static_cast<size_t>(m_nEditedPair)];
            bEditedPairMatches = (pair.pLeft == pLeft && pair.pRight == pRight) || (pair.pLeft == pRight && pair.pRight == pLeft);
        }
    }
    buttons.addPair = !bEditedPairMatches && CanAddPair(pLeft, pRight);
    return buttons;
}

void JoinEditPage::AddJoins(const std::vector<JoinListEntry>& selected, const std::vector<AtTable*>& partners) {
    if (selected.size() != 1) return;
    AddJoins(selected.front().pTable, partners);
}

void JoinEditPage::CreateJoinsAutomatically(const std::vector<JoinListEntry>& selected,
                                            const std::vector<AtTable*>& tables) {
    CObList first, second;
    // Keeps the two lists free of duplicates and nulls. Example: the selected joins A-B and A-C
    // give A once in the first list, and B and C in the second.
    const auto addOnce = [](CObList& list, AtTable* pTable) {
        if (pTable != nullptr && list.Find(pTable) == nullptr) list.AddTail(pTable);
    };
    for (const JoinListEntry& entry : selected) {
        addOnce(first, entry.pTable);
        if (entry.IsJoin()) addOnce(second, entry.pJoin->GetOtherTable(entry.pTable));
    }
    for (AtTable* pTable : tables) addOnce(second, pTable);
    CreateJoinsAutomatically(first, second, m_host.options.nMatchKind, m_host.options.bReplace);
}

// ---- joins ----------------------------------------------------------------------

void JoinEditPage::AddJoins(AtTable* pSource, const std::vector<AtTable*>& partners) {
    AtMap* pMap = m_host.GetMap();
    if (pSource == nullptr || pMap == nullptr) return;
    AtTable* pFirstPartner = nullptr;
    for (AtTable* pPartner : partners) {
        // Skips the source itself and partners it already joins, so existing conditions are not
        // touched.
        if (pPartner == nullptr || pPartner == pSource || pMap->FindEntry(pSource, pPartner) != nullptr) continue;
        pMap->NewJoin(pSource, pPartner);
        if (pFirstPartner == nullptr) pFirstPartner = pPartner;
    }
    if (pFirstPartner == nullptr) return;
    SetOpen(pSource, true);
    ShowJoin(pSource, pMap->FindEntry(pSource, pFirstPartner));
}

void JoinEditPage::DeleteJoins(const std::vector<AtPath*>& joins) {
    AtTable* pLeft = m_pLeft;
    for (AtPath* pJoin : joins) {
        // The page lets go of the join before it is deleted; ShowJoin afterwards clears the pairs
        // and the expression that came from it.
        if (pJoin == m_pJoin) m_pJoin = nullptr;
        m_host.DeleteJoin(pJoin);
    }
    ShowJoin(pLeft, nullptr);
}

void JoinEditPage::CreateJoinsAutomatically(const CObList& first, const CObList& second, int nMatchKind, bool bReplace) {
    AtMap* pMap = m_host.GetMap();
    if (pMap == nullptr) return;
    AtTable* pLeft = m_pLeft;
    // With bReplace the map may replace the join on display, so the page stops pointing at it
    // before ProposeJoins runs.
    ShowJoin(pLeft, nullptr);
    AtPath* pCreated = pMap->ProposeJoins(first, second, nMatchKind, bReplace ? TRUE : FALSE);
    if (pCreated != nullptr) {
        SetOpen(pCreated->GetFirstTable(), true);
        ShowJoin(pCreated->GetFirstTable(), pCreated);
    } else {
        m_host.Ui().Message(IDS_NO_JOINS_CREATED, CString());
    }
}

bool JoinEditPage::CanAddPair(AtColumn* pLeft, AtColumn* pRight) const {
    if (m_pJoin == nullptr || m_pPairs == nullptr || pLeft == nullptr || pRight == nullptr) return false;
    // A fourth pair is accepted when three exist; with four the view is full.
    if (m_pPairs->GetCount() >= kMaxPairs) return false;
    if (pLeft->GetValueType() != pRight->GetValueType()) return false;
    for (const JoinPairView& pair : GetPairs())
        if ((pair.pLeft == pLeft && pair.pRight == pRight) || (pair.pLeft == pRight && pair.pRight == pLeft)) return false;
    return true;
}

bool JoinEditPage::AddPair(AtColumn* pLeft, AtColumn* pRight) {
    if (!CanAddPair(pLeft, pRight)) return false;
    // Read before the write, since WriteTo can make the join usable. The join tree is dropped when
    // the join was not usable before, as with its first pair.
    const BOOL bUsable = m_pJoin->IsUsable();
    m_pPairs->AddJoin(pLeft, pRight, JoinPairOperators()[0]);
    m_pPairs->WriteTo(m_pJoin);
    if (!bUsable) m_host.GetMap()->DropJoinTree();
    // The new pair is the last one in the list. ShowJoin rebuilds the list and ends pair editing,
    // so the index is taken before it and BeginPairEdit comes after it.
    const int nNew = m_pPairs->GetCount() - 1;
    ShowJoin(m_pLeft, m_pJoin);
    BeginPairEdit(nNew);
    return true;
}

void JoinEditPage::RemovePair(int nIndex) {
    if (m_pPairs == nullptr || nIndex < 0 || nIndex >= m_pPairs->GetCount()) return;
    POSITION pos = m_pPairs->FindIndex(nIndex);
    auto* pPair = static_cast<AtJoin*>(m_pPairs->GetAt(pos));
    // The pair is taken out of the list first and deleted separately; then the shortened list is
    // written to the join.
    m_pPairs->RemoveJoin(pPair);
    delete pPair;
    m_pPairs->WriteTo(m_pJoin);
    // Removing the last pair can leave the join unusable, and then the tree must not go on using
    // it.
    if (!m_pJoin->IsUsable()) m_host.GetMap()->DropJoinTree();
    ShowJoin(m_pLeft, m_pJoin);
}

void JoinEditPage::SetPairOperator(int nIndex, int nOperator) {
    if (m_pPairs == nullptr || nIndex < 0 || nIndex >= m_pPairs->GetCount()) return;
    const std::vector<int>& operators = JoinPairOperators();
    if (std::find(operators.begin(), operators.end(), nOperator) == operators.end()) return;
    POSITION pos = m_pPairs->FindIndex(nIndex);
    auto* pOld = static_cast<AtJoin*>(m_pPairs->GetAt(pos));
    // The caller's operator is meant from the left table. If the stored pair begins with the right
    // table, the operator is reversed: choosing less for A.x against B.y stores B.y > A.x.
    const bool bMirrored = pOld->GetLeftColumn()->GetTable() != m_pLeft;
    auto* pNew = new AtJoin(pOld->GetLeftColumn(), pOld->GetRightColumn(),
                            bMirrored ? AtJoin::GetReversedOperator(nOperator) : nOperator);
    // The list gets the new pair before the old one is deleted, so it does not hold a dangling
    // pointer.
    m_pPairs->SetAt(pos, pNew);
    delete pOld;
    m_pPairs->WriteTo(m_pJoin);
    // ShowJoin resets the edited pair to -1. The pair kept its position, so the old index is put
    // back.
    const int nEdited = m_nEditedPair;
    ShowJoin(m_pLeft, m_pJoin);
    m_nEditedPair = nEdited;
}

void JoinEditPage::BeginPairEdit(int nIndex) {
    // An index outside the list, or a page without pairs, ends editing instead of keeping a bad
    // index.
    m_nEditedPair = m_pPairs != nullptr && nIndex >= 0 && nIndex < m_pPairs->GetCount() ? nIndex : -1;
}

void JoinEditPage::RemoveEditedPair() {
    if (m_nEditedPair < 0) return;
    RemovePair(m_nEditedPair);
}

void JoinEditPage::ColumnsSelected(AtColumn* pLeft, AtColumn* pRight) {
    if (m_nEditedPair < 0) return;
    const std::vector<JoinPairView> pairs = GetPairs();
    // The pair list may have become shorter than the remembered index, in which case editing ends.
    if (static_cast<size_t>(m_nEditedPair) >= pairs.size()) {
        m_nEditedPair = -1;
        return;
    }
    const JoinPairView& pair = pairs[static_cast<size_t>(m_nEditedPair)];
    const bool bSame = (pair.pLeft == pLeft && pair.pRight == pRight) || (pair.pLeft == pRight && pair.pRight == pLeft);
    if (!bSame) m_nEditedPair = -1;
}

// The inverse of the mapping in ShowJoin. Example: for a join of A and B shown with B on the left,
// ticking only the left box stores AT_JOIN_OUTER_2, which ShowJoin reads back as left outer.
void JoinEditPage::SetOuter(bool bLeft, bool bRight) {
    if (m_pJoin == nullptr) return;
    m_bLeftOuter = bLeft;
    m_bRightOuter = bRight;
    const bool bReversed = IsReversed();
    int nType = AT_JOIN_INNER;
    if (bLeft && bRight) {
        nType = AT_JOIN_FULL_OUTER;
    } else if (bLeft) {
        nType = bReversed ? AT_JOIN_OUTER_2 : AT_JOIN_OUTER_1;
    } else if (bRight) {
        nType = bReversed ? AT_JOIN_OUTER_1 : AT_JOIN_OUTER_2;
    }
    m_pJoin->SetJoinType(nType);
}

// Sets both flags because this is an explicit choice: after choosing expressions, ShowJoin does
// not jump back to pairs. Choosing pairs for a join that does not fit is undone by ShowJoin. An
// expression not yet committed is lost here.
void JoinEditPage::SetPairsView(bool bPairs) {
    m_host.pairsView = bPairs;
    m_host.backToPairs = bPairs;
    ShowJoin(m_pLeft, m_pJoin);
}

// Changes only the page's copy; the join sees it when CommitExpression succeeds.
bool JoinEditPage::SetExpression(const AtExpr& expression) {
    if (m_pJoin == nullptr) return false;
    m_pExpression.reset(static_cast<AtExpr*>(Clone(&expression, ZEL_ARCHIVE_COPY_SHARED_REFS)));
    return m_pExpression != nullptr;
}

bool JoinEditPage::CommitExpression() {
    // In pairs view there is nothing to commit, because the pair commands have already written to
    // the join.
    if (m_pJoin == nullptr || m_host.pairsView) return true;
    if (m_pExpression == nullptr || m_pExpression->IsEmpty()) {
        m_pJoin->SetExpression(nullptr);
    } else {
        // The kind is set before Parse so that the text is checked as a join condition.
        m_pExpression->SetKind(AtExpr::KindJoin);
        if (!m_pExpression->Parse()) {
            m_host.Ui().Message(IDS_JOIN_CONDITION_INVALID, CString());
            return false;
        }
        // A column of a third table would join that table in through the
        // back door: its rows are not what the join's two tables hold.
        CString stranger;
        if (NamesOtherTable(*m_pExpression, m_pJoin->GetFirstTable(), m_pJoin->GetSecondTable(), stranger)) {
            m_host.Ui().Message(IDS_JOIN_CONDITION_OTHER_TABLE, stranger);
            return false;
        }
        // The join receives its own clone, since m_pExpression remains the owner of the page's
        // copy.
        m_pJoin->SetExpression(static_cast<AtExpr*>(Clone(m_pExpression.get(), ZEL_ARCHIVE_COPY_SHARED_REFS)));
    }
    // The condition may have changed in any way, so the tree is dropped regardless, and the pairs
    // are rebuilt because the new condition may or may not fit them.
    m_host.GetMap()->DropJoinTree();
    RebuildPairs();
    return true;
}

// A refused condition returns before SetTables, so the host keeps its earlier tables. With a table
// shown alone, m_pRight is null and the next Edit page opens on that table.
bool JoinEditPage::CanAccept() {
    if (!CommitExpression()) return false;
    m_host.SetTables(m_pLeft, m_pRight);
    return true;
}

}  // namespace catdlg
