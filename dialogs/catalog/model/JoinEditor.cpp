#include "dialogs/catalog/model/JoinEditor.h"

#include <algorithm>
#include <cctype>

#include "AtExpr.h"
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
    if (name.IsEmpty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

}  // namespace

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

JoinsEditor::~JoinsEditor() { Cancel(); }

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
    m_aliases.push_back(pAlias);
    if (auto* pList = m_catalog.GetCatList<AtCatList>(CATFILE_LOAD_IF_MISSING)) {
        if (AtFolder* pFolder = pList->AddTableFolder(pAlias, pList, nullptr, "")) m_aliasFolders.push_back(pFolder);
    }
    m_pFirstTable = m_pSecondTable = pAlias;
    return pAlias;
}

void JoinsEditor::DeleteJoin(AtPath* pJoin) {
    if (m_pMap != nullptr && pJoin != nullptr) m_pMap->RemoveJoin(pJoin, TRUE);
}

bool JoinsEditor::Ok() {
    m_catalog.SetRoot(m_pRoot);
    if (!m_aliases.empty()) m_catalog.SetCatList(m_catalog.GetCatList<AtCatList>(CATFILE_LOAD_IF_MISSING));
    if (!m_catalog.Save()) return false;
    delete m_pSavedMap;
    m_pSavedMap = nullptr;
    m_aliases.clear();
    m_aliasFolders.clear();
    return true;
}

void JoinsEditor::Cancel() {
    if (m_pSavedMap == nullptr) return;
    // The analysis and the test hold links of the edited map's tree.
    m_pAnalyzer->Reset();
    m_pTestTables->Clear();
    m_catalog.SetMap(m_pSavedMap);  // deletes the edited map
    m_pMap = m_pSavedMap;
    m_pSavedMap = nullptr;
    for (AtFolder* pFolder : m_aliasFolders) {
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
    AtTable* pFirst = host.GetFirstTable();
    AtTable* pSecond = host.GetSecondTable();
    AtPath* pJoin = nullptr;
    if (pFirst != nullptr && pSecond != nullptr && pFirst != pSecond && host.GetMap() != nullptr)
        pJoin = host.GetMap()->FindEntry(pFirst, pSecond);
    ShowJoin(pFirst != nullptr ? pFirst : pSecond, pJoin);
}

JoinEditPage::~JoinEditPage() = default;

bool JoinEditPage::IsReversed() const {
    return m_pJoin != nullptr && m_pLeft != nullptr && m_pJoin->GetFirstTable() != m_pLeft;
}

void JoinEditPage::RebuildPairs() {
    m_pPairs.reset();
    if (m_pJoin == nullptr || m_pLeft == nullptr) return;
    auto pPairs = std::make_unique<JoinList>(m_pLeft, m_pJoin);
    if (pPairs->IsEditable()) m_pPairs = std::move(pPairs);
}

bool JoinEditPage::CanShowPairs() const { return m_pPairs != nullptr && m_pPairs->GetCount() <= kMaxPairs; }

void JoinEditPage::ShowJoin(AtTable* pLeft, AtPath* pJoin) {
    m_pJoin = pJoin;
    m_pLeft = pLeft;
    m_pRight = nullptr;
    m_pExpression.reset();
    RebuildPairs();
    m_bLeftOuter = m_bRightOuter = false;
    if (pJoin == nullptr) return;
    if (CanShowPairs()) {
        if (m_host.backToPairs && !m_host.pairsView) m_host.pairsView = true;
    } else if (m_host.pairsView) {
        m_host.pairsView = false;
        m_host.backToPairs = true;
    }
    if (pJoin->GetExpression() != nullptr)
        m_pExpression.reset(static_cast<AtExpr*>(Clone(pJoin->GetExpression(), ZEL_ARCHIVE_COPY_SHARED_REFS)));
    const bool bReversed = IsReversed();
    m_pRight = bReversed ? pJoin->GetFirstTable() : pJoin->GetSecondTable();
    const int nType = pJoin->GetJoinType();
    m_bLeftOuter = nType == AT_JOIN_FULL_OUTER || (nType == AT_JOIN_OUTER_1 && !bReversed) || (nType == AT_JOIN_OUTER_2 && bReversed);
    m_bRightOuter = nType == AT_JOIN_FULL_OUTER || (nType == AT_JOIN_OUTER_2 && !bReversed) || (nType == AT_JOIN_OUTER_1 && bReversed);
}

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

void JoinEditPage::AddJoins(AtTable* pSource, const std::vector<AtTable*>& partners) {
    AtMap* pMap = m_host.GetMap();
    if (pSource == nullptr || pMap == nullptr) return;
    AtTable* pFirstPartner = nullptr;
    for (AtTable* pPartner : partners) {
        if (pPartner == nullptr || pPartner == pSource || pMap->FindEntry(pSource, pPartner) != nullptr) continue;
        pMap->NewJoin(pSource, pPartner);
        if (pFirstPartner == nullptr) pFirstPartner = pPartner;
    }
    if (pFirstPartner != nullptr) ShowJoin(pSource, pMap->FindEntry(pSource, pFirstPartner));
}

void JoinEditPage::DeleteJoins(const std::vector<AtPath*>& joins) {
    AtTable* pLeft = m_pLeft;
    for (AtPath* pJoin : joins) {
        if (pJoin == m_pJoin) m_pJoin = nullptr;
        m_host.DeleteJoin(pJoin);
    }
    ShowJoin(pLeft, nullptr);
}

void JoinEditPage::CreateJoinsAutomatically(const CObList& first, const CObList& second, int nMatchKind, bool bReplace) {
    AtMap* pMap = m_host.GetMap();
    if (pMap == nullptr) return;
    AtTable* pLeft = m_pLeft;
    ShowJoin(pLeft, nullptr);
    AtPath* pCreated = pMap->ProposeJoins(first, second, nMatchKind, bReplace ? TRUE : FALSE);
    if (pCreated != nullptr) {
        ShowJoin(pCreated->GetFirstTable(), pCreated);
    } else {
        m_host.Ui().Message(IDS_NO_JOINS_CREATED, CString());
    }
}

bool JoinEditPage::CanAddPair(AtColumn* pLeft, AtColumn* pRight) const {
    if (m_pJoin == nullptr || m_pPairs == nullptr || pLeft == nullptr || pRight == nullptr) return false;
    if (m_pPairs->GetCount() >= kMaxPairs) return false;
    if (pLeft->GetValueType() != pRight->GetValueType()) return false;
    for (const JoinPairView& pair : GetPairs())
        if ((pair.pLeft == pLeft && pair.pRight == pRight) || (pair.pLeft == pRight && pair.pRight == pLeft)) return false;
    return true;
}

bool JoinEditPage::AddPair(AtColumn* pLeft, AtColumn* pRight) {
    if (!CanAddPair(pLeft, pRight)) return false;
    const BOOL bUsable = m_pJoin->IsUsable();
    m_pPairs->AddJoin(pLeft, pRight, JoinPairOperators()[0]);
    m_pPairs->WriteTo(m_pJoin);
    if (!bUsable) m_host.GetMap()->DropJoinTree();
    ShowJoin(m_pLeft, m_pJoin);
    return true;
}

void JoinEditPage::RemovePair(int nIndex) {
    if (m_pPairs == nullptr || nIndex < 0 || nIndex >= m_pPairs->GetCount()) return;
    POSITION pos = m_pPairs->FindIndex(nIndex);
    auto* pPair = static_cast<AtJoin*>(m_pPairs->GetAt(pos));
    m_pPairs->RemoveJoin(pPair);
    delete pPair;
    m_pPairs->WriteTo(m_pJoin);
    if (!m_pJoin->IsUsable()) m_host.GetMap()->DropJoinTree();
    ShowJoin(m_pLeft, m_pJoin);
}

void JoinEditPage::SetPairOperator(int nIndex, int nOperator) {
    if (m_pPairs == nullptr || nIndex < 0 || nIndex >= m_pPairs->GetCount()) return;
    const std::vector<int>& operators = JoinPairOperators();
    if (std::find(operators.begin(), operators.end(), nOperator) == operators.end()) return;
    POSITION pos = m_pPairs->FindIndex(nIndex);
    auto* pOld = static_cast<AtJoin*>(m_pPairs->GetAt(pos));
    const bool bMirrored = pOld->GetLeftColumn()->GetTable() != m_pLeft;
    auto* pNew = new AtJoin(pOld->GetLeftColumn(), pOld->GetRightColumn(),
                            bMirrored ? AtJoin::GetReversedOperator(nOperator) : nOperator);
    m_pPairs->SetAt(pos, pNew);
    delete pOld;
    m_pPairs->WriteTo(m_pJoin);
    ShowJoin(m_pLeft, m_pJoin);
}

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

void JoinEditPage::SetPairsView(bool bPairs) {
    m_host.pairsView = bPairs;
    m_host.backToPairs = bPairs;
    ShowJoin(m_pLeft, m_pJoin);
}

bool JoinEditPage::SetExpression(const AtExpr& expression) {
    if (m_pJoin == nullptr) return false;
    m_pExpression.reset(static_cast<AtExpr*>(Clone(&expression, ZEL_ARCHIVE_COPY_SHARED_REFS)));
    return m_pExpression != nullptr;
}

bool JoinEditPage::CommitExpression() {
    if (m_pJoin == nullptr || m_host.pairsView) return true;
    if (m_pExpression == nullptr || m_pExpression->IsEmpty()) {
        m_pJoin->SetExpression(nullptr);
    } else {
        m_pExpression->SetKind(AtExpr::KindJoin);
        if (!m_pExpression->Parse()) {
            m_host.Ui().Message(IDS_JOIN_CONDITION_INVALID, CString());
            return false;
        }
        m_pJoin->SetExpression(static_cast<AtExpr*>(Clone(m_pExpression.get(), ZEL_ARCHIVE_COPY_SHARED_REFS)));
    }
    m_host.GetMap()->DropJoinTree();
    RebuildPairs();
    return true;
}

bool JoinEditPage::CanAccept() {
    if (!CommitExpression()) return false;
    m_host.SetTables(m_pLeft, m_pRight);
    return true;
}

}  // namespace catdlg
