/*
 * Builds a graph of tables and joins from the catalog and searches it by weight and cost. Each
 * join becomes a pair of opposite links held by the two nodes, and the searches hand link
 * pointers, not copies, to a JoinPath or to the caller's lists. Path search, spanning forest and
 * loop finder share the visited marks on the nodes, and the first and last also the active flags
 * on the links. Each search therefore resets what it reads before it starts, and the loop finder
 * relies on those marks staying put from one call to the next.
 */
#include "JoinTree.h"

#include <algorithm>
#include <vector>

#include "AtMap.h"
#include "AtPath.h"
#include "catalog/model/AtTable.h"
#include "BuildGates.h"
#include "Exceptions.h"
#include "JoinPath.h"
#include "MFCArchive.h"
#include "ResourceTextOr.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(TreeLink, ZelObject, 0)
IMPLEMENT_SERIAL(TreeNode, ZelObject, 0)

namespace {

// The back-step marker of the loop finder's stack.
class BackStepMarker : public CObject {};
// Recognised by its address alone, so this one object can stand on the stack many times at once.
// It is static and must not be deleted along with a stack's contents.
BackStepMarker g_backStep;

int WeightOf(const AtTable* pTable) { return pTable != nullptr ? pTable->GetWeight() : 0; }

CString DisplayName(const AtTable* pTable) {
    CString text;
    if (pTable != nullptr) pTable->GetName(text);
    return text;
}

// Type 0 and unknown types fall to the inner word. The fallback texts carry their own blanks
// because GetDescription adds none.
CString JoinWord(int nType) {
    switch (nType) {
        case 1:
            return ZelLoadTextOr(IDS_JOIN_WORD_LEFT, " left joined to ");
        case 2:
            return ZelLoadTextOr(IDS_JOIN_WORD_RIGHT, " right joined to ");
        case 3:
            return ZelLoadTextOr(IDS_JOIN_WORD_FULL, " fully joined to ");
        default:
            return ZelLoadTextOr(IDS_JOIN_WORD_INNER, " with ");
    }
}

}  // namespace

// ---- TreeLink ----------------------------------------------------------------

void TreeLink::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pFrom);
        ar.WriteObject(m_pTo);
        ar.WriteObject(m_pPath);
        ar.WriteUInt16(static_cast<UINT>(m_nActive));
        return;
    }
    // Cleared first so that the early return for older files leaves a link without ends or path
    // rather than stale pointers. The active flag is not touched on that return.
    m_pFrom = m_pTo = nullptr;
    m_pPath = nullptr;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_JOIN_OPTIONS)) return;
    // The reads must follow the order of the writes above: from, to, path, flag.
    m_pFrom = static_cast<TreeNode*>(ar.ReadObject(RUNTIME_CLASS(TreeNode)));
    m_pTo = static_cast<TreeNode*>(ar.ReadObject(RUNTIME_CLASS(TreeNode)));
    m_pPath = static_cast<AtPath*>(ar.ReadObject(RUNTIME_CLASS(AtPath)));
    SHORT nActive = 0;
    ar.ReadWord(nActive);
    m_nActive = nActive;
}

CString& TreeLink::GetDescription(CString& text) const {
    const AtTable* pFrom = m_pFrom != nullptr ? m_pFrom->GetTable() : nullptr;
    text = DisplayName(pFrom);
    if (m_pTo != nullptr) {
        // The type is asked for from the near table's side, so the two links of one join may read
        // differently. A link without a path gets 0, the inner word.
        text += JoinWord(m_pPath != nullptr ? m_pPath->GetJoinTypeFor(pFrom) : 0);
        text += DisplayName(m_pTo->GetTable());
    }
    return text;
}

CString& TreeLink::GetConditionText(CString& text) const {
    text.Empty();
    if (m_pPath != nullptr) m_pPath->GetExpressionText(text);
    return text;
}

// ---- TreeNode ----------------------------------------------------------------

TreeNode::~TreeNode() {
    while (!m_links.IsEmpty()) delete m_links.RemoveHead();
}

void TreeNode::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pTable);
        ar.WriteUInt16(static_cast<UINT>(m_nVisited));
        SerializeObList(ar, m_links);
        return;
    }
    m_pTable = nullptr;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_JOIN_OPTIONS)) return;
    m_pTable = ReadTypedObject<AtTable>(ar);
    SHORT nVisited = 0;
    ar.ReadWord(nVisited);
    m_nVisited = nVisited;
    while (!m_links.IsEmpty()) delete m_links.RemoveHead();
    // The node owns its links: each is claimed, so a damaged stream cannot
    // give one link to two nodes.
    SerializeObList(ar, m_links, TRUE);
    // The rest of the class casts list elements to TreeLink unchecked, so a null or foreign object
    // has to be refused here.
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_links.GetNext(pos);
        if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(TreeLink)))
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
}

// Keeps the list sorted by the far table's weight, a missing node or table counting as 0. With far
// weights 1, 3, 3, a new 2 goes before the first 3, and a new 3 goes to the tail.
TreeLink* TreeNode::AddLink(TreeNode* pFar, AtPath* pPath) {
    auto* pLink = new TreeLink(this, pFar, pPath);
    const int nWeight = WeightOf(pFar != nullptr ? pFar->GetTable() : nullptr);
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the position of the link being compared is kept for
        // InsertBefore.
        const POSITION here = pos;
        auto* pExisting = static_cast<TreeLink*>(m_links.GetNext(pos));
        const TreeNode* pExistingFar = pExisting->GetToNode();
        if (WeightOf(pExistingFar != nullptr ? pExistingFar->GetTable() : nullptr) > nWeight) {
            m_links.InsertBefore(here, pLink);
            return pLink;
        }
    }
    m_links.AddTail(pLink);
    return pLink;
}

// ---- JoinQueue ---------------------------------------------------------------

JoinQueue::~JoinQueue() {
    while (!IsEmpty()) delete RemoveHead();
}

// ---- JoinTree ----------------------------------------------------------------

JoinTree::JoinTree(AtRoot* pRoot, AtMap* pMap) {
    // Nodes must exist before the joins are read, since both ends are looked up with FindNode.
    // Without a root there are no nodes, and every join is skipped.
    if (pRoot != nullptr) {
        CObList tables;
        pRoot->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
            if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos))) m_nodes.AddTail(new TreeNode(pTable));
    }
    if (pMap == nullptr) return;
    for (POSITION pos = pMap->GetJoins().GetHeadPosition(); pos != nullptr;) {
        auto* pPath = static_cast<AtPath*>(pMap->GetJoins().GetNext(pos));
        if (pPath == nullptr) continue;
        TreeNode* pFirst = FindNode(pPath->GetFirstTable());
        TreeNode* pSecond = FindNode(pPath->GetSecondTable());
        // A join to a table the metadata no longer holds connects nothing.
        if (pFirst == nullptr || pSecond == nullptr) continue;
        // Both links carry the same path pointer, which is how SetLinksActive and the loop finder
        // recognise them as one join. A join of a table to itself puts two links into one node.
        pFirst->AddLink(pSecond, pPath);
        pSecond->AddLink(pFirst, pPath);
    }
}

JoinTree::~JoinTree() {
    while (!m_nodes.IsEmpty()) delete m_nodes.RemoveHead();
}

// Compares table pointers, not names, in a linear scan. A null table is answered at once, so it
// never matches a node that has no table.
TreeNode* JoinTree::FindNode(const AtTable* pTable) const {
    if (pTable == nullptr) return nullptr;
    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;) {
        auto* pNode = static_cast<TreeNode*>(const_cast<CObList&>(m_nodes).GetNext(pos));
        if (pNode->GetTable() == pTable) return pNode;
    }
    return nullptr;
}

// The position matters because the spanning forest and the loop finder take their start nodes in
// list order.
TreeNode* JoinTree::InsertTableAfter(AtTable* pTable, AtTable* pAfter) {
    auto* pNode = new TreeNode(pTable);
    TreeNode* pAfterNode = FindNode(pAfter);
    POSITION pos = pAfterNode != nullptr ? m_nodes.Find(pAfterNode) : nullptr;
    if (pos != nullptr)
        m_nodes.InsertAfter(pos, pNode);
    else
        m_nodes.AddTail(pNode);
    return pNode;
}

// The first answer is kept by path pointer, so a condition edited later is not noticed by this
// tree. Null is unusable and is not cached.
BOOL JoinTree::IsPathUsable(AtPath* pPath) {
    if (pPath == nullptr) return FALSE;
    WORD wUsable = 0;
    if (m_usable.Lookup(pPath, wUsable)) return wUsable != 0;
    wUsable = pPath->IsUsable() ? 1 : 0;
    m_usable.SetAt(pPath, wUsable);
    return wUsable != 0;
}

// Goes through every node because the two links of a join sit in different lists; both directions
// are switched together.
void JoinTree::SetLinksActive(const AtPath* pPath, int nActive) {
    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;) {
        auto* pNode = static_cast<TreeNode*>(m_nodes.GetNext(pos));
        for (POSITION posL = pNode->GetLinks().GetHeadPosition(); posL != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(pNode->GetLinks().GetNext(posL));
            if (pPath == nullptr || pLink->GetPath() == pPath) pLink->SetActive(nActive);
        }
    }
}

// The start table is not charged, only the far end of each link. With A and D requested, A-X-D
// costs 11 + 1 = 12, so a chain of up to eleven links through requested tables beats that one
// detour.
WORD JoinTree::CostOf(const CPtrList& links, const CObList& requested) const {
    unsigned nCost = 0;
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
        const auto* pLink = static_cast<const TreeLink*>(const_cast<CPtrList&>(links).GetNext(pos));
        nCost += 1;
        AtTable* pFar = pLink->GetToNode() != nullptr ? pLink->GetToNode()->GetTable() : nullptr;
        if (pFar == nullptr || const_cast<CObList&>(requested).Find(pFar) == nullptr) nCost += 10;
        // A path this long can never win; keep the sum inside 16 bits.
        if (nCost >= 0xFFFF) return 0xFFFF;
    }
    return static_cast<WORD>(nCost);
}

// Breadth-first search that drops any partial chain already as dear as the best complete one,
// which is sound because cost only grows with length. On equal cost the chain found first stays. A
// search from a table to itself gives FALSE, since the start is marked before its links are read.
BOOL JoinTree::FindPath(AtTable* pFrom, AtTable* pTo, CPtrList& outLinks, const CObList& requested) {
    outLinks.RemoveAll();
    WORD wBest = 0xFFFF;
    TreeNode* pStart = FindNode(pFrom);
    TreeNode* pTarget = FindNode(pTo);
    if (pStart == nullptr || pTarget == nullptr) return FALSE;

    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;)
        static_cast<TreeNode*>(m_nodes.GetNext(pos))->SetVisited(0);
    JoinQueue queue;
    queue.AddTail(new JoinQueueEntry(pStart));
    // The loop finder leaves joins switched off; without this reset they would be closed to this
    // search.
    SetLinksActive(nullptr, 1);

    while (!queue.IsEmpty()) {
        auto* pEntry = static_cast<JoinQueueEntry*>(queue.RemoveHead());
        TreeNode* pNode = pEntry->GetNode();
        // Marked on leaving the queue, not on entering it, so several partial chains to the same
        // node can wait side by side and each is still extended.
        pNode->SetVisited(1);
        for (POSITION pos = pNode->GetLinks().GetHeadPosition(); pos != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(pNode->GetLinks().GetNext(pos));
            TreeNode* pFar = pLink->GetToNode();
            if (!pLink->GetActive() || pFar == nullptr || pFar->GetVisited() || !IsPathUsable(pLink->GetPath()))
                continue;
            auto* pNext = new JoinQueueEntry(pFar);
            // Each entry holds its own copy of the chain so far, so the parent entry can be
            // deleted once its links are done.
            pNext->GetLinks().AddTail(&pEntry->GetLinks());
            pNext->GetLinks().AddTail(pLink);
            const WORD wCost = CostOf(pNext->GetLinks(), requested);
            // A chain whose cost is capped at 0xFFFF equals the initial best and is dropped here
            // too, so it is never returned.
            if (wCost >= wBest) {
                delete pNext;
            } else if (pFar == pTarget) {
                outLinks.RemoveAll();
                wBest = wCost;
                outLinks.AddTail(&pNext->GetLinks());
                delete pNext;
            } else {
                queue.AddTail(pNext);
            }
        }
        delete pEntry;
    }
    return !outLinks.IsEmpty();
}

// Each pass grows one connected group from the lightest table left and puts back what it cannot
// reach for the next pass. The first table of a pass is never put back, so the work shrinks every
// time and the loop ends.
void JoinTree::BuildJoinPath(const CObList& requested, JoinPath& joinPath) {
    joinPath.Clear();
    std::vector<AtTable*> working;
    for (POSITION pos = requested.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = dynamic_cast<AtTable*>(const_cast<CObList&>(requested).GetNext(pos));
        if (pTable == nullptr) continue;
        if (FindNode(pTable) == nullptr) {
            joinPath.AddTable(pTable);
            continue;
        }
        // Inserting before the first strictly heavier table sorts by weight and keeps the request
        // order among equals.
        auto it = std::find_if(working.begin(), working.end(),
                               [&](AtTable* p) { return p->GetWeight() > pTable->GetWeight(); });
        working.insert(it, pTable);
    }

    while (!working.empty()) {
        std::vector<AtTable*> pass;
        pass.swap(working);
        AtTable* pStart = pass.front();
        BOOL bGroupOpened = FALSE;
        for (AtTable* pTable : pass) {
            if (pTable == pStart) continue;
            CPtrList links;
            if (!FindPath(pStart, pTable, links, requested)) {
                // Appending keeps the weight order, so the front of the next pass is again its
                // lightest table.
                working.push_back(pTable);
                continue;
            }
            if (!bGroupOpened) {
                joinPath.NewGroup();
                bGroupOpened = TRUE;
            }
            for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
                auto* pLink = static_cast<TreeLink*>(links.GetNext(pos));
                joinPath.AddLink(pLink);
                AtTable* pFar = pLink->GetToNode()->GetTable();
                // The start moves to any lighter table a chain brings in. With weights A 1, B 2, D
                // 3, E 4 and an unrequested Y 0, reaching D by A-Y-D makes Y the start, so E is
                // then joined by Y-B, B-E rather than from A.
                if (pFar != nullptr && pFar->GetWeight() < pStart->GetWeight()) pStart = pFar;
            }
        }
        // The start moves only after a group is opened, so here it is still the first table of the
        // pass, and nothing joins it.
        if (!bGroupOpened) joinPath.AddTable(pStart);
    }
}

void JoinTree::BuildSpanningForest(JoinPath& joinPath) {
    joinPath.Clear();
    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;)
        static_cast<TreeNode*>(m_nodes.GetNext(pos))->SetVisited(0);
    // Maps a node to its parent in a union-find structure; a node without an entry is the root of
    // its part.
    CMapPtrToPtr parents;
    auto rootOf = [&](TreeNode* pNode) {
        void* pParent = nullptr;
        while (parents.Lookup(pNode, pParent)) pNode = static_cast<TreeNode*>(pParent);
        return pNode;
    };
    auto unite = [&](TreeNode* pNear, TreeNode* pFar) {
        TreeNode* pNearRoot = rootOf(pNear);
        TreeNode* pFarRoot = rootOf(pFar);
        // Besides refusing a link that would close a loop, this keeps a root from becoming its own
        // parent, which would make rootOf run forever.
        if (pNearRoot == pFarRoot) return FALSE;
        parents.SetAt(pFarRoot, pNearRoot);
        return TRUE;
    };

    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;) {
        auto* pNode = static_cast<TreeNode*>(m_nodes.GetNext(pos));
        // A marked node was reached from an earlier start and already belongs to that group.
        if (pNode->GetVisited()) continue;
        if (pNode->GetLinks().IsEmpty()) {
            joinPath.AddTable(pNode->GetTable());
            continue;
        }
        joinPath.NewGroup();
        std::vector<TreeNode*> stack{pNode};
        while (!stack.empty()) {
            TreeNode* pTop = stack.back();
            stack.pop_back();
            pTop->SetVisited(1);
            for (POSITION posL = pTop->GetLinks().GetHeadPosition(); posL != nullptr;) {
                auto* pLink = static_cast<TreeLink*>(pTop->GetLinks().GetNext(posL));
                TreeNode* pFar = pLink->GetToNode();
                if (pFar == nullptr || pFar->GetVisited()) continue;
                stack.push_back(pFar);
                // Nodes are marked only when popped, so one can be pushed twice and the union test
                // decides which link counts. In a triangle A, B, C started at A, the links A-B and
                // A-C are taken; C then pushes B again, but both have the same root and C-B is
                // left out.
                if (unite(pTop, pFar)) joinPath.AddLink(pLink);
            }
        }
    }
}

BOOL JoinTree::FindFirstLoop(CObList& path, CObList& stack) {
    path.RemoveAll();
    stack.RemoveAll();
    // Later RemoveHead calls take the nodes as starts in tree order, each once everything stacked
    // above it has been worked off.
    for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;) stack.AddTail(m_nodes.GetNext(pos));
    return FindNextLoop(path, stack);
}

// A depth-first walk whose whole state lies in the two lists and the tree's marks, so it can stop
// at a loop and resume. The stack yields a node to start from, a link to follow, or a marker to
// undo the last link. FALSE means the stack is used up.
BOOL JoinTree::FindNextLoop(CObList& path, CObList& stack) {
    auto walkable = [&](TreeLink* pLink) {
        // IsPathUsable has to come before HasJoinExpression because it turns away a null path.
        return pLink->GetToNode() != nullptr && !pLink->GetToNode()->GetVisited() && IsPathUsable(pLink->GetPath()) &&
               pLink->GetPath()->HasJoinExpression();
    };
    while (!stack.IsEmpty()) {
        CObject* pTop = stack.RemoveHead();
        if (pTop == &g_backStep) {
            if (path.IsEmpty()) continue;
            auto* pLast = static_cast<TreeLink*>(path.RemoveTail());
            // Everything beyond this link has been tried, so its join stays off until the next
            // start. In a triangle this stops the same loop from being reported again in the
            // opposite direction.
            SetLinksActive(pLast->GetPath(), 0);
        } else if (pTop->IsKindOf(RUNTIME_CLASS(TreeNode))) {
            auto* pStart = static_cast<TreeNode*>(pTop);
            // Earlier starts (no longer on the stack) are done with.
            for (POSITION pos = m_nodes.GetHeadPosition(); pos != nullptr;) {
                auto* pNode = static_cast<TreeNode*>(m_nodes.GetNext(pos));
                pNode->SetVisited(stack.Find(pNode) == nullptr ? 1 : 0);
            }
            // The start has just left the stack and was marked as done by the loop above. Unless
            // it is cleared, no link back to it is walkable and no loop can close.
            pStart->SetVisited(0);
            SetLinksActive(nullptr, 1);
            path.RemoveAll();
            for (POSITION pos = pStart->GetLinks().GetHeadPosition(); pos != nullptr;) {
                auto* pLink = static_cast<TreeLink*>(pStart->GetLinks().GetNext(pos));
                // Links are sorted by far weight and pushed at the head, so the heaviest neighbour
                // is followed first.
                if (walkable(pLink)) stack.AddHead(pLink);
            }
        } else if (pTop->IsKindOf(RUNTIME_CLASS(TreeLink))) {
            auto* pLink = static_cast<TreeLink*>(pTop);
            path.AddTail(pLink);
            // Pushed before the links that follow, so it surfaces only when they are all done. It
            // is also in place before the return below, so the next call begins by taking back the
            // closing link.
            stack.AddHead(&g_backStep);
            if (pLink->GetToNode() == static_cast<TreeLink*>(path.GetHead())->GetFromNode()) return TRUE;
            TreeNode* pFar = pLink->GetToNode();
            for (POSITION pos = pFar->GetLinks().GetHeadPosition(); pos != nullptr;) {
                auto* pNext = static_cast<TreeLink*>(pFar->GetLinks().GetNext(pos));
                if (!pNext->GetActive() || !walkable(pNext)) continue;
                BOOL bShares = FALSE;
                for (POSITION posP = path.GetHeadPosition(); posP != nullptr && !bShares;) {
                    auto* pOnPath = static_cast<TreeLink*>(path.GetNext(posP));
                    // The first test bars going straight back over the same join, the second
                    // entering a table twice. The start is on the path only as a from node, so the
                    // closing link passes, and two different joins between the same two tables
                    // count as a loop of two links.
                    bShares = pOnPath->GetPath() == pNext->GetPath() || pOnPath->GetToNode() == pNext->GetToNode();
                }
                if (!bShares) stack.AddHead(pNext);
            }
        }
    }
    return FALSE;
}
