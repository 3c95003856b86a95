/*
 * Registers the persistent test classes and gives them their stored form. Each Serialize here
 * calls the root's first, then writes its members and reads them back in the same order, so a
 * change to one branch needs the same change in the other. Nodes own their children through
 * reference counts, while DeleteDistinct deletes the elements of a list outright, whatever their
 * counts.
 */
#include "ArchiveTestSupport.h"

#include <set>

IMPLEMENT_SERIAL(TLeaf, ZelObject, 1)
IMPLEMENT_SERIAL(TNode, ZelObject, 0)
IMPLEMENT_SERIAL(TLeafKind, TLeaf, 1)
IMPLEMENT_SERIAL(TChain, ZelObject, 0)
IMPLEMENT_SERIAL(THolder, ZelObject, 0)
IMPLEMENT_DYNCREATE(TCreatable, ZelObject)

void THolder::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteObject(m_pHeld);
    else
        m_pHeld = ReadTypedCountedObject<ZelObject>(ar);
}

void TChain::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteObject(m_pNext);
    else
        m_pNext = ar.ReadObject(nullptr);
}

void TLeaf::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteDWord(m_n);
    else
        ar.ReadDWord(m_n);
}

// Gives back one reference for each child instead of deleting it, so a child that someone else
// still counts outlives the node. The cast yields null for a null element or one that is no
// ZelObject, and such elements are passed over.
TNode::~TNode() {
    if (m_pChildren != nullptr) {
        for (POSITION pos = m_pChildren->GetHeadPosition(); pos != nullptr;) {
            CObject* pChild = m_pChildren->GetNext(pos);
            if (auto* pNode = dynamic_cast<ZelObject*>(pChild)) pNode->Release();
        }
        delete m_pChildren;
    }
}

TNode* TNode::AddChild(const char* name) {
    if (m_pChildren == nullptr) m_pChildren = new CObList;
    auto* pChild = new TNode(name);
    // A new object starts at count 0. This is the one reference that the destructor releases.
    pChild->AddRef();
    pChild->m_pParent = this;
    m_pChildren->AddTail(pChild);
    return pChild;
}

TNode* TNode::Child(int i) const {
    // A missing list and an index past its end both give null.
    POSITION pos = m_pChildren != nullptr ? m_pChildren->FindIndex(i) : nullptr;
    return pos != nullptr ? static_cast<TNode*>(m_pChildren->GetAt(pos)) : nullptr;
}

void TNode::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteSharedString(m_name);
        ar.WriteObject(m_pParent);
        ar.WriteObject(m_pPeer);
        WriteOwnedObList(ar, m_pChildren);
    } else {
        ar.ReadSharedString(m_name);
        m_pParent = ReadTypedObject<TNode>(ar);
        m_pPeer = ar.ReadObject(nullptr);
        ReadOwnedObList(ar, m_pChildren, TRUE);
    }
}

void DeleteDistinct(CObList& list) {
    std::set<CObject*> seen;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* p = list.GetNext(pos);
        // The insertion succeeds only the first time a pointer is met: a list of a, null, a
        // deletes a once.
        if (p != nullptr && seen.insert(p).second) delete p;
    }
    list.RemoveAll();
}
