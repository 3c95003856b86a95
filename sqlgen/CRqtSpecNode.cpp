/*
 * Keeps the holder graph of a request tree consistent and decides when a node is deleted. A
 * composite's slots and the parent links of its children are two halves of one relation, so a slot
 * change has to update both. A node that loses its last link is deleted at once, which can release
 * its own children in turn. Activity checks and replacement follow the parent links upwards, while
 * searching, SQL text and archiving follow the slots downwards.
 */
#include "CRqtSpecNode.h"

#include <algorithm>

#include "ArchiveMode.h"
#include "CollLists.h"
#include "Exceptions.h"
#include "MFCArchive.h"

IMPLEMENT_DYNAMIC(CRqtSpecNode, ZelObject)
IMPLEMENT_DYNAMIC(CRqtSpecComposite, CRqtSpecNode)
IMPLEMENT_SERIAL(CRqtHandle, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecOpaque, CRqtSpecNode, 0)

// ---- CRqtSpecNode ------------------------------------------------------------

CRqtSpecNode::~CRqtSpecNode() {
    // The slots are cleared directly because SetChild would erase from m_links while this loop
    // walks it and could delete this node a second time.
    for (const ParentLink& link : m_links)
        if (link.pComposite != nullptr && link.nIndex >= 0 && link.nIndex < link.pComposite->GetChildCount() &&
            link.pComposite->m_children.GetAt(link.nIndex) == this)
            link.pComposite->m_children.SetAt(link.nIndex, nullptr);
}

void CRqtSpecNode::Serialize(MFCArchive& ar) { ZelObject::Serialize(ar); }

void CRqtSpecNode::AddParentLink(CRqtSpecComposite* pComposite, int nIndex) {
    m_links.insert(m_links.begin(), ParentLink{pComposite, nIndex});
}

void CRqtSpecNode::RemoveParentLink(CRqtSpecComposite* pComposite, int nIndex) {
    // Both parts are compared because one composite may hold the node in several slots, say 0 and
    // 2, with a link for each.
    auto it = std::find_if(m_links.begin(), m_links.end(), [&](const ParentLink& link) {
        return link.pComposite == pComposite && link.nIndex == nIndex;
    });
    if (it != m_links.end()) m_links.erase(it);
}

// ---- CRqtSpecComposite -------------------------------------------------------

CRqtSpecComposite::~CRqtSpecComposite() {
    for (int i = 0; i < GetChildCount(); ++i) SetChild(i, nullptr);
}

void CRqtSpecComposite::SetChild(int nIndex, CRqtSpecNode* pNode) {
    CRqtSpecNode* pOld = GetChild(nIndex);
    if (pOld == pNode) return;
    if (pOld != nullptr) pOld->RemoveParentLink(this, nIndex);
    // The new link is made before the old node is released. When a node is replaced by its own
    // descendant, deleting the old node drops its hold on that descendant, which may then survive
    // through this link alone.
    if (pNode != nullptr) pNode->AddParentLink(this, nIndex);
    m_children.SetAt(nIndex, pNode);
    if (pOld != nullptr && pOld->HasNoParents()) delete pOld;
}

void CRqtSpecComposite::SetChildCount(int nCount) {
    if (nCount < 0) nCount = 0;
    const int nOld = GetChildCount();
    if (nCount < nOld) {
        // Cutting the array alone would leave parent links to slots that no longer exist. Going
        // from 4 to 2 releases slots 2 and 3 first.
        for (int i = nCount; i < nOld; ++i) SetChild(i, nullptr);
        m_children.SetSize(nCount);
    } else {
        for (int i = nOld; i < nCount; ++i) m_children.Add(nullptr);
    }
}

void CRqtSpecComposite::SetSingleChild(CRqtSpecNode* pNode) {
    SetChildCount(1);
    SetChild(0, pNode);
}

int CRqtSpecComposite::AddChild(CRqtSpecNode* pNode) {
    const int nIndex = static_cast<int>(m_children.Add(pNode));
    if (pNode != nullptr) pNode->AddParentLink(this, nIndex);
    return nIndex;
}

void CRqtSpecComposite::AddChildren(const CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        AddChild(static_cast<CRqtSpecNode*>(const_cast<CObList&>(list).GetNext(pos)));
}

void CRqtSpecComposite::RemoveChild(CRqtSpecNode* pNode) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) == pNode) {
            // Only the first matching slot goes; another slot holding the same node stays.
            RemoveChildAt(i);
            return;
        }
}

void CRqtSpecComposite::RemoveChildAt(int nIndex) {
    const int nCount = GetChildCount();
    if (nIndex < 0 || nIndex >= nCount) return;
    // Hold the leaving node in a handle while the later children move down,
    // so that moving one of its other slots onto it cannot release it early.
    CRqtSpecNode* pLeaving = GetChild(nIndex);
    CRqtHandle keeper;
    if (pLeaving != nullptr) keeper.AddChild(pLeaving);
    // A node is linked to its new slot before the next step frees the old one. For A, B, C and
    // index 0 the slots become B, B, C, then B, C, C, then B, C, null, and the array is cut to
    // two.
    for (int i = nIndex; i + 1 < nCount; ++i) SetChild(i, GetChild(i + 1));
    SetChild(nCount - 1, nullptr);
    m_children.SetSize(nCount - 1);
    if (pLeaving != nullptr) {
        keeper.m_children.SetAt(0, nullptr);
        pLeaving->RemoveParentLink(&keeper, 0);
        if (pLeaving->HasNoParents()) delete pLeaving;
    }
}

void CRqtSpecComposite::SwapChildren(int i, int j) {
    CRqtSpecNode* pI = GetChild(i);
    CRqtSpecNode* pJ = GetChild(j);
    if (pI == pJ) return;
    // Two SetChild calls could not do this: the first would delete a node held nowhere else before
    // it reached its new slot. Both indices must exist.
    if (pI != nullptr) pI->RemoveParentLink(this, i);
    if (pJ != nullptr) pJ->RemoveParentLink(this, j);
    m_children.SetAt(i, pJ);
    m_children.SetAt(j, pI);
    if (pJ != nullptr) pJ->AddParentLink(this, i);
    if (pI != nullptr) pI->AddParentLink(this, j);
}

void CRqtSpecComposite::RemoveAllChildren() {
    for (int i = 0; i < GetChildCount(); ++i) SetChild(i, nullptr);
    m_children.SetSize(0);
}

BOOL CRqtSpecComposite::IsChild(const CRqtSpecNode* pNode) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i) == pNode) return TRUE;
    return FALSE;
}

BOOL CRqtSpecComposite::Contains(const CRqtSpecNode* pNode) const {
    if (pNode == this) return TRUE;
    // A node reachable by several paths is searched once per path. The recursion relies on the
    // graph having no cycles.
    for (int i = 0; i < GetChildCount(); ++i)
        if (CRqtSpecNode* pChild = GetChild(i); pChild != nullptr && pChild->Contains(pNode)) return TRUE;
    return FALSE;
}

void CRqtSpecComposite::GenerateSql(CString& text) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CRqtSpecNode* pChild = GetChild(i)) pChild->GenerateSql(text);
}

void CRqtSpecComposite::VisitChildren(CRqtTransformationController& controller, TransformationContext* pContext) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CRqtSpecNode* pChild = GetChild(i)) controller.Analyze(pChild, pContext);
}

BOOL CRqtSpecComposite::IsActive() const {
    // One inactive holder switches the node off, even when another path to a root is active.
    // Without holders the own flag decides alone.
    if (!m_bActive) return FALSE;
    for (const ParentLink& link : GetParentLinks())
        if (link.pComposite != nullptr && !link.pComposite->IsActive()) return FALSE;
    return TRUE;
}

void CRqtSpecComposite::ReplaceInParents(CRqtSpecNode* pNode, CRqtSpecNode* pReplacement, CRqtSpecNode* pExcluded) {
    if (pNode == nullptr) return;
    // Setting a slot changes the link list; work from a copy, and stop when
    // the node itself has been released.
    const std::vector<ParentLink> links = pNode->GetParentLinks();
    for (size_t i = 0; i < links.size(); ++i) {
        const ParentLink& link = links[i];
        if (!link.pComposite->IsActive()) continue;
        // When the replacement wraps pNode, passing it as pExcluded keeps its own slot on pNode.
        // Otherwise it would be put into itself.
        if (pExcluded != nullptr && pExcluded->Contains(link.pComposite)) continue;
        if (link.pComposite->GetChild(link.nIndex) != pNode) continue;
        // Asked before the slot is set: with one link left, SetChild may delete pNode, which must
        // not be touched afterwards.
        const bool bLast = pNode->GetParentLinks().size() == 1;
        link.pComposite->SetChild(link.nIndex, pReplacement);
        if (bLast) return;
    }
}

namespace {

// Marks a composite as being read for the duration of its own Serialize, so
// that a stored child referring back to it (or to a composite around it)
// is recognised as a cycle.
class LoadingMark {
public:
    explicit LoadingMark(BOOL& bLoading) : m_bLoading(bLoading) { m_bLoading = TRUE; }
    // This also runs when a read throws, so the flag does not stay set.
    ~LoadingMark() { m_bLoading = FALSE; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    BOOL& m_bLoading;
};

}  // namespace

void CRqtSpecComposite::Serialize(MFCArchive& ar) {
    CRqtSpecNode::Serialize(ar);
    const BOOL bShallow = GetArchiveMode() == ZEL_ARCHIVE_SQL_EXPR_COPY;
    if (ar.IsStoring()) {
        if (!bShallow) {
            ar.WriteCount(static_cast<DWORD_PTR>(GetChildCount()));
            for (int i = 0; i < GetChildCount(); ++i) ar.WriteObject(GetChild(i));
        }
        ar.WriteUInt16(static_cast<UINT>(m_bActive));
        if (bShallow) ar.WriteUInt16(static_cast<UINT>(GetChildCount()));
        return;
    }
    RemoveAllChildren();
    LoadingMark mark(m_bLoading);
    if (!bShallow) {
        const DWORD_PTR nCount = ar.ReadCount();
        // Every child takes at least the two bytes of a null or reference tag.
        ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * 2);
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            // A record of another class is refused before anything is made.
            auto* pChild = static_cast<CRqtSpecNode*>(ar.ReadObjectOfKind(RUNTIME_CLASS(CRqtSpecNode)));
            // A composite that has been read completely has its mark cleared, so a node shared by
            // two slots passes and gets a second link. A cycle would keep its nodes linked to each
            // other and make the recursive walks endless.
            if (pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CRqtSpecComposite)) &&
                static_cast<CRqtSpecComposite*>(pChild)->m_bLoading)
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
            // Linked at once, so that a read that fails later releases what
            // was read so far through this composite.
            AddChild(pChild);
        }
    }
    m_bActive = ar.ReadUInt16() != 0 ? TRUE : FALSE;
    if (bShallow) SetChildCount(static_cast<int>(ar.ReadUInt16()));
}

// ---- CRqtSpecOpaque ----------------------------------------------------------

void CRqtSpecOpaque::Serialize(MFCArchive& ar) {
    // The archive mode plays no part here: the mode that drops the children of composites still
    // carries a leaf's text.
    CRqtSpecNode::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_text);
    else
        ar.ReadString(m_text);
}
