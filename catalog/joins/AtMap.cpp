/*
 * Holds the joins between a catalog's tables and proposes new ones by comparing the columns of two
 * tables. Changes to the join list pass through AddJoin and RemoveJoin, which also drop the cached
 * join tree; path searches then fetch it through GetJoinTree, which builds a new one on demand.
 * Proposals run from ProposeJoins over table pairs to ProposeJoinBetween over column pairs and end
 * in AddColumnJoin, which finds or creates the join and appends the comparison. A recursive lock
 * guards the tree, while the join list itself has none. The pending list and the destroy hook are
 * process-wide state beside the maps.
 */
#include "AtMap.h"

#include <vector>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtPath.h"
#include "catalog/model/AtTable.h"
#include "Exceptions.h"
#include "JoinHooks.h"
#include "JoinTree.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "ProcessController.h"
#include "ResourceTextOr.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtMap, ZelObject, 0)

namespace {

// The token id for "equal to" among the comparison ids 18 to 23 that AtPath::AddComparison
// accepts.
constexpr int kOperatorEqual = 18;

// Null until a hook is installed; ~AtPath reaches it through NotifyJoinDestroyed. As a plain
// pointer it can still be read while the pending joins are deleted at process exit.
JoinDestroyedHook g_pfnJoinDestroyed = nullptr;

// Owns the pending joins until process exit.
struct PendingJoinList {
    CObList list{10};
    ~PendingJoinList() {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
};

BOOL SameName(const AtColumn* a, const AtColumn* b) { return _mbsicmp(a->GetName(), b->GetName()) == 0; }

// Names are compared without regard to case, but the value types must be equal: "CustNo" matches
// "CUSTNO" only when both hold the same type. AddColumnJoin refuses unequal types, so a looser
// test here would yield pairs that create no join.
BOOL Matches(const AtColumn* a, const AtColumn* b) {
    return a->GetValueType() == b->GetValueType() && SameName(a, b);
}

// The columns of a list of metadata nodes, in order.
std::vector<AtColumn*> ColumnsOf(const CObList& list) {
    std::vector<AtColumn*> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (auto* pColumn = dynamic_cast<AtColumn*>(const_cast<CObList&>(list).GetNext(pos))) columns.push_back(pColumn);
    return columns;
}

// Null counts as not found, which lets callers pass the result of a failed dynamic_cast directly.
BOOL ListHolds(const CObList& list, const CObject* pObject) {
    return pObject != nullptr && const_cast<CObList&>(list).Find(const_cast<CObject*>(pObject)) != nullptr;
}

// TRUE when the expression reads one of the objects: a column-metadata
// token naming one of them, or a referenced value whose columns include one.
BOOL ExpressionRefersTo(const AtExpr& expression, const CObList& objects) {
    for (AtExprToken* pToken : expression.GetTokenList()) {
        // A column-metadata token is judged by its own object alone; the referenced value is asked
        // for only on other kinds of token.
        if (auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken)) {
            if (ListHolds(objects, dynamic_cast<AtColumn*>(pMeta->GetMetaObject()))) return TRUE;
        } else if (AtValue* pValue = pToken->GetReferencedValue()) {
            CObList columns;
            pValue->CollectColumns(columns);
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
                if (ListHolds(objects, columns.GetNext(pos))) return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

// Returns the hook that was installed before, so that a caller can restore it later. Null switches
// the notification off.
JoinDestroyedHook SetJoinDestroyedHook(JoinDestroyedHook pfnHook) {
    JoinDestroyedHook pfnPrevious = g_pfnJoinDestroyed;
    g_pfnJoinDestroyed = pfnHook;
    return pfnPrevious;
}

void NotifyJoinDestroyed(AtPath* pJoin) {
    if (g_pfnJoinDestroyed != nullptr) g_pfnJoinDestroyed(pJoin);
}

CObList& GetPendingJoins() {
    static PendingJoinList pending;
    return pending.list;
}

// ---- AtMap -------------------------------------------------------------------

AtMap::~AtMap() {
    DropJoinTree();
    while (!m_joins.IsEmpty()) delete m_joins.RemoveHead();
}

void AtMap::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // Loading replaces the content: the joins held so far are deleted and the tree built from them
    // is dropped before the list is read.
    if (!ar.IsStoring()) {
        DropJoinTree();
        while (!m_joins.IsEmpty()) delete m_joins.RemoveHead();
    }
    SerializeObList(ar, m_joins, TRUE);
    if (ar.IsStoring()) return;
    for (POSITION pos = m_joins.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_joins.GetNext(pos);
        // The other methods static_cast list elements to AtPath without a check, so a null or
        // foreign object must stop the load here.
        if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(AtPath)))
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
}

// Compares the stored ids, so the tables of a loaded join need not be resolved first. With several
// joins for one pair, the earliest in the list is returned.
AtPath* AtMap::FindEntry(const AtTable* pA, const AtTable* pB) const {
    for (POSITION pos = m_joins.GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(const_cast<CObList&>(m_joins).GetNext(pos));
        if (pJoin->ConnectsTables(pA, pB)) return pJoin;
    }
    return nullptr;
}

AtPath* AtMap::NewJoin(AtTable* pA, AtTable* pB) { return AddJoin(new AtPath(pA, pB)); }

AtPath* AtMap::AddJoin(AtPath* pJoin) {
    if (pJoin == nullptr) return nullptr;
    // A pending join now belongs to this map alone.
    CObList& pending = GetPendingJoins();
    // Without this unlinking, the pending list would delete the join at process exit although the
    // map owns it too.
    if (POSITION pos = pending.Find(pJoin)) pending.RemoveAt(pos);
    m_joins.AddTail(pJoin);
    DropJoinTree();
    return pJoin;
}

void AtMap::RemoveJoin(AtPath* pJoin, BOOL bDelete) {
    // A join that is not in the list is still deleted when bDelete is set. With bDelete FALSE,
    // ownership passes to the caller.
    if (POSITION pos = m_joins.Find(pJoin)) m_joins.RemoveAt(pos);
    if (bDelete) delete pJoin;
    DropJoinTree();
}

AtPath* AtMap::AddColumnJoin(AtColumn* pA, AtColumn* pB, BOOL bReuse, int nOperator) {
    if (pA == nullptr || pB == nullptr || pA->GetValueType() != pB->GetValueType()) return nullptr;
    AtTable* pTableA = pA->GetTable();
    AtTable* pTableB = pB->GetTable();
    AtPath* pJoin = FindEntry(pTableA, pTableB);
    if (pJoin == nullptr)
        pJoin = NewJoin(pTableA, pTableB);
    else if (!bReuse)
        return nullptr;
    // The comparison keeps the caller's order, pA on the left, even when the join found stores the
    // two tables the other way round.
    pJoin->AddComparison(pA, pB, nOperator);
    // An existing join gets a new condition without passing through AddJoin, so the tree has to be
    // dropped here as well.
    DropJoinTree();
    return pJoin;
}

// Key columns come first: if a pair with a key on at least one side matches, those pairs form the
// whole proposal and nKind is not consulted. Otherwise nKind decides how many ordinary matches are
// used. Returns null when nothing matched.
AtPath* AtMap::ProposeJoinBetween(const CObList& columnsA, const CObList& columnsB, int nKind) {
    const std::vector<AtColumn*> a = ColumnsOf(columnsA);
    const std::vector<AtColumn*> b = ColumnsOf(columnsB);
    AtPath* pFirst = nullptr;
    auto add = [&](AtColumn* pA, AtColumn* pB) {
        // Reuse is on so that further pairs of the same two tables are AND-ed to the join made by
        // the first pair. Two matches give one join with "a1 = b1 AND a2 = b2".
        AtPath* pJoin = AddColumnJoin(pA, pB, TRUE, kOperatorEqual);
        if (pFirst == nullptr) pFirst = pJoin;
    };

    for (AtColumn* pA : a)
        for (AtColumn* pB : b)
            if ((pA->IsKey() || pB->IsKey()) && Matches(pA, pB)) add(pA, pB);
    if (pFirst != nullptr) return pFirst;

    switch (nKind) {
        case AT_MATCH_ALL:
            for (AtColumn* pA : a)
                for (AtColumn* pB : b)
                    if (Matches(pA, pB)) add(pA, pB);
            break;
        case AT_MATCH_ONE: {
            // Finds the earliest column with a partner on each side and takes the one nearer the
            // start of its table; a tie goes to side A. With A = REGION, CITY, NAME and B = NAME,
            // ZIP, CITY, equal types and no keys, i is 1 (CITY) and j is 0 (NAME), so NAME is
            // joined.
            size_t i = a.size(), j = b.size();
            AtColumn* pPartnerOfI = nullptr;
            AtColumn* pPartnerOfJ = nullptr;
            for (size_t k = 0; k < a.size() && pPartnerOfI == nullptr; ++k)
                for (AtColumn* pB : b)
                    if (Matches(a[k], pB)) {
                        i = k;
                        pPartnerOfI = pB;
                        break;
                    }
            for (size_t k = 0; k < b.size() && pPartnerOfJ == nullptr; ++k)
                for (AtColumn* pA : a)
                    if (Matches(pA, b[k])) {
                        j = k;
                        pPartnerOfJ = pA;
                        break;
                    }
            if (pPartnerOfJ != nullptr && j < i)
                add(pPartnerOfJ, b[j]);
            else if (pPartnerOfI != nullptr)
                add(a[i], pPartnerOfI);
            break;
        }
        default: break;  // keys only, or a kind without automatic joins
    }
    return pFirst;
}

AtPath* AtMap::ProposeJoins(const CObList& tablesA, const CObList& tablesB, int nKind, BOOL bReplace) {
    if (nKind == AT_MATCH_NONE || nKind == AT_MATCH_NONE_2) return nullptr;
    // The controller set here is set back before the final return, so a cancelled run must leave
    // the loops through bCancelled and not return early.
    SetProcessController(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    ShowProcessStatus(ZelLoadTextOr(IDS_JOINS_BUILDING_PATHS, "Building the join paths..."));

    AtPath* pFirstCreated = nullptr;
    BOOL bCancelled = FALSE;
    for (POSITION posA = tablesA.GetHeadPosition(); posA != nullptr && !bCancelled;) {
        auto* pA = dynamic_cast<AtTable*>(const_cast<CObList&>(tablesA).GetNext(posA));
        if (pA == nullptr) continue;
        for (POSITION posB = tablesB.GetHeadPosition(); posB != nullptr && !bCancelled;) {
            auto* pB = dynamic_cast<AtTable*>(const_cast<CObList&>(tablesB).GetNext(posB));
            if (pB == nullptr || pB == pA) continue;
            AtPath* pExisting = FindEntry(pA, pB);
            // A join with a condition stays unless bReplace is set. When a table is in both lists,
            // its pair comes round again in reverse order; the second test then keeps
            // pFirstCreated from being deleted, since it is the return value.
            if (pExisting != nullptr && ((pExisting->HasJoinExpression() && !bReplace) || pExisting == pFirstCreated))
                continue;
            if (pExisting != nullptr) {
                // The old join must leave the list before the proposal, or AddColumnJoin would
                // find it and append to it. Without bReplace it has no condition and is only
                // unlinked, so that it can be put back if nothing matches. With bReplace it is
                // deleted at once, whether or not a new join follows.
                RemoveJoin(pExisting, bReplace);
                if (bReplace) pExisting = nullptr;
            }
            AtPath* pProposal = ProposeJoinBetween(pA->GetChildList(), pB->GetChildList(), nKind);
            if (pProposal != nullptr) {
                delete pExisting;
                pProposal->SetExpressionParsed(TRUE);
                if (pFirstCreated == nullptr) pFirstCreated = pProposal;
            } else if (pExisting != nullptr) {
                // Nothing matched, so the unlinked join returns, now at the tail of the list.
                // RemoveJoin has already dropped the tree.
                m_joins.AddTail(pExisting);
            }
            // Cancelling keeps the joins proposed so far, including the one for the current pair.
            if (!ContinueProcess()) bCancelled = TRUE;
        }
    }
    if (pFirstCreated != nullptr) DropJoinTree();

    SetProcessController(ProcessControllerInfo(0, TRUE, TRUE, FALSE, nullptr, 0));
    return pFirstCreated;
}

// Appends to result without clearing it; the pointers remain owned by the map. Joins without a
// condition are passed over.
void AtMap::CollectJoinsReferring(const CObList& objects, CObList& result) const {
    for (POSITION pos = m_joins.GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(const_cast<CObList&>(m_joins).GetNext(pos));
        if (pJoin->GetExpression() != nullptr && ExpressionRefersTo(*pJoin->GetExpression(), objects))
            result.AddTail(pJoin);
    }
}

void AtMap::CollectJoinsOfTable(const AtTable* pTable, CObList& result) const {
    for (POSITION pos = m_joins.GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(const_cast<CObList&>(m_joins).GetNext(pos));
        if (!pJoin->InvolvesTable(pTable)) continue;
        // One table pair is listed once, whatever the order of its ids: if result already holds
        // (A, B), a join (B, A) is skipped. Entries that the caller left in result count too.
        BOOL bSamePair = FALSE;
        for (POSITION posR = result.GetHeadPosition(); posR != nullptr && !bSamePair;) {
            auto* pHeld = static_cast<AtPath*>(result.GetNext(posR));
            bSamePair = (pHeld->GetFirstID() == pJoin->GetFirstID() && pHeld->GetSecondID() == pJoin->GetSecondID()) ||
                        (pHeld->GetFirstID() == pJoin->GetSecondID() && pHeld->GetSecondID() == pJoin->GetFirstID());
        }
        if (!bSamePair) result.AddTail(pJoin);
    }
}

void AtMap::RemoveJoinsFor(const CObList& tables, const CObList& columns) {
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = dynamic_cast<AtTable*>(const_cast<CObList&>(tables).GetNext(pos));
        if (pTable == nullptr) continue;
        // The matches are gathered in a local list first, because RemoveJoin changes m_joins and
        // would disturb a walk over it.
        CObList joins;
        CollectJoinsOfTable(pTable, joins);
        while (!joins.IsEmpty()) RemoveJoin(static_cast<AtPath*>(joins.RemoveHead()), TRUE);
    }
    CObList joins;
    // Collected only after the table pass, so the list cannot contain a join that pass has
    // deleted.
    CollectJoinsReferring(columns, joins);
    while (!joins.IsEmpty()) RemoveJoin(static_cast<AtPath*>(joins.RemoveHead()), TRUE);
}

// pRoot matters only when the tree is built; later calls get the existing tree whatever root they
// pass. The pointer is valid until the next DropJoinTree.
JoinTree* AtMap::GetJoinTree(AtRoot* pRoot) {
    std::lock_guard<std::recursive_mutex> lock(m_joinTreeLock);
    if (m_pJoinTree == nullptr) m_pJoinTree = new JoinTree(pRoot, this);
    return m_pJoinTree;
}

void AtMap::BuildJoinPath(AtRoot* pRoot, const CObList& tables, JoinPath& joinPath) {
    // Held across both fetching and searching, so that a DropJoinTree on another thread cannot
    // delete the tree in between. GetJoinTree locks again on the same thread, which is why the
    // mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_joinTreeLock);
    GetJoinTree(pRoot)->BuildJoinPath(tables, joinPath);
}

void AtMap::BuildSpanningForest(AtRoot* pRoot, JoinPath& joinPath) {
    std::lock_guard<std::recursive_mutex> lock(m_joinTreeLock);
    GetJoinTree(pRoot)->BuildSpanningForest(joinPath);
}

void AtMap::InsertTableAfter(AtTable* pNew, AtTable* pOther) {
    std::lock_guard<std::recursive_mutex> lock(m_joinTreeLock);
    if (m_pJoinTree != nullptr) m_pJoinTree->InsertTableAfter(pNew, pOther);
}

// Null is the mark for "build again", so the pointer must be reset along with the delete. Calling
// this without a tree does nothing.
void AtMap::DropJoinTree() {
    std::lock_guard<std::recursive_mutex> lock(m_joinTreeLock);
    delete m_pJoinTree;
    m_pJoinTree = nullptr;
}
