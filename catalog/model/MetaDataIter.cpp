/*
 * Walks the metadata tree and finds nodes in it by path. A MetaDataIter owns one mechanism that
 * holds its position, and copying an iterator clones the mechanism. The list walk keeps a list
 * position, the pre-order and breadth-first walks a list of nodes still to visit, the level walk a
 * stack of child iterators. MetaPathSearch runs breadth-first walks and lets CompareMetaVisitor
 * test the nodes until one matches. Lists and nodes are held by plain pointers, so they must
 * outlive the walk.
 */
#include "MetaDataIter.h"

#include "AtMeta.h"
#include "AtTable.h"
#include "Mbcs.h"

// ---- list ------------------------------------------------------------------

ObListMetaDataIterMech::ObListMetaDataIterMech(const CObList* pList)
    : BiDirMetaDataIterMechanism(META_ITER_LIST), m_pList(pList) {}

AtMeta* ObListMetaDataIterMech::Current() const {
    return m_pos != nullptr ? static_cast<AtMeta*>(m_pList->GetAt(m_pos)) : nullptr;
}
void ObListMetaDataIterMech::First() { m_pos = m_pList != nullptr ? m_pList->GetHeadPosition() : nullptr; }
void ObListMetaDataIterMech::Last() { m_pos = m_pList != nullptr ? m_pList->GetTailPosition() : nullptr; }
// GetNext moves m_pos itself and leaves it null past the tail; from there Next and Prev do nothing
// until First or Last sets a position again.
void ObListMetaDataIterMech::Next() {
    if (m_pos != nullptr) m_pList->GetNext(m_pos);
}
void ObListMetaDataIterMech::Prev() {
    if (m_pos != nullptr) m_pList->GetPrev(m_pos);
}
BOOL ObListMetaDataIterMech::Equals(const MetaDataIterMechanism& other) const {
    if (other.GetKind() != GetKind()) return FALSE;
    const auto& o = static_cast<const ObListMetaDataIterMech&>(other);
    return o.m_pList == m_pList && o.m_pos == m_pos;
}

// ---- pre-order and breadth-first ---------------------------------------------

AtMeta* PendingMetaIterMech::Current() const {
    return m_pending.IsEmpty() ? nullptr : static_cast<AtMeta*>(m_pending.GetHead());
}

// The head of the pending list is the current node, so the start node is itself the first one
// visited.
void PendingMetaIterMech::First() {
    m_pending.RemoveAll();
    if (m_pStart != nullptr) m_pending.AddTail(m_pStart);
}

AtMeta* PendingMetaIterMech::TakeCurrent() {
    return m_pending.IsEmpty() ? nullptr : static_cast<AtMeta*>(m_pending.RemoveHead());
}

void PendingMetaIterMech::CopyPendingFrom(const PendingMetaIterMech& from) {
    m_pending.RemoveAll();
    for (POSITION pos = from.m_pending.GetHeadPosition(); pos != nullptr;)
        m_pending.AddTail(from.m_pending.GetNext(pos));
}

BOOL PendingMetaIterMech::Equals(const MetaDataIterMechanism& other) const {
    if (other.GetKind() != GetKind()) return FALSE;
    // The same kind is the same class, so the same list layout.
    const auto& o = static_cast<const PendingMetaIterMech&>(other);
    // With equal counts both positions run out together, so the loop needs to test only one of
    // them.
    if (o.m_pStart != m_pStart || o.m_pending.GetCount() != m_pending.GetCount()) return FALSE;
    POSITION pa = m_pending.GetHeadPosition();
    POSITION pb = o.m_pending.GetHeadPosition();
    while (pa != nullptr) {
        if (m_pending.GetNext(pa) != o.m_pending.GetNext(pb)) return FALSE;
    }
    return TRUE;
}

// Children are read only when the walk leaves their parent, so the current node must still exist
// here. They go to the front from last to first, which leaves the first child at the head: with A
// pending and children B and C, the list becomes B, C, and B's children will come before C.
void PreOrderMetaIterMech::Next() {
    AtMeta* pNode = TakeCurrent();
    if (pNode == nullptr) return;
    BidirMetaDataIter children = pNode->CreateChildIterator();
    for (children.Last(); children.NotDone(); children.Prev()) m_pending.AddHead(children.Current());
}

// Children join at the back, behind the nodes already waiting, so a whole level is visited before
// the next one begins.
void BreadthFirstMetaIterMech::Next() {
    AtMeta* pNode = TakeCurrent();
    if (pNode == nullptr) return;
    BidirMetaDataIter children = pNode->CreateChildIterator();
    for (children.First(); children.NotDone(); children.Next()) m_pending.AddTail(children.Current());
}

// ---- level -----------------------------------------------------------------

LevelIterMech::LevelIterMech(AtMeta* pStart, int nLevel)
    : MetaDataIterMechanism(META_ITER_LEVEL), m_nLevel(nLevel), m_pStart(pStart) {}

LevelIterMech::~LevelIterMech() { Clear(); }

void LevelIterMech::Clear() {
    for (MetaDataIter* p : m_stack) delete p;
    m_stack.clear();
}

AtMeta* LevelIterMech::Current() const { return m_stack.empty() ? nullptr : m_stack.back()->Current(); }

void LevelIterMech::PushChildrenOf(AtMeta* pNode) {
    auto* pChildren = new MetaDataIter(pNode->CreateChildIterator());
    pChildren->First();
    m_stack.push_back(pChildren);
}

// Moves on until the top iterator stands on a container exactly m_nLevel steps below the start, or
// the stack is empty, which ends the walk. The stack size is the depth of the top iterator's
// nodes. For level 2, the start's children are size 1; a container among them gets its children
// pushed as size 2, and the first container there is the stop.
void LevelIterMech::Settle() {
    for (;;) {
        if (m_stack.empty()) return;
        MetaDataIter* pTop = m_stack.back();
        if (pTop->IsDone()) {
            delete pTop;
            m_stack.pop_back();
            // The iterator below still stands on the node whose children just ran out; without
            // this step the walk would descend into the same node again.
            if (!m_stack.empty()) m_stack.back()->Next();
            continue;
        }
        AtMeta* x = pTop->Current();
        const BOOL bContainer = x != nullptr && x->IsContainer();
        // Nodes that are not containers are passed over at every depth, the wanted level included.
        if (!bContainer) {
            pTop->Next();
        } else if (static_cast<int>(m_stack.size()) < m_nLevel) {
            PushChildrenOf(x);
        } else {
            return;
        }
    }
}

void LevelIterMech::First() {
    Clear();
    if (m_pStart == nullptr || m_nLevel <= 0) return;
    PushChildrenOf(m_pStart);
    Settle();
}

void LevelIterMech::Next() {
    if (m_stack.empty()) return;
    m_stack.back()->Next();
    Settle();
}

// The iterators on the stack are copied one by one because each mechanism deletes its own; the
// clone stands at the same place.
MetaDataIterMechanism* LevelIterMech::Clone() const {
    auto* p = new LevelIterMech(m_pStart, m_nLevel);
    for (const MetaDataIter* pIter : m_stack) p->m_stack.push_back(new MetaDataIter(*pIter));
    return p;
}

BOOL LevelIterMech::Equals(const MetaDataIterMechanism& other) const {
    if (other.GetKind() != GetKind()) return FALSE;
    const auto& o = static_cast<const LevelIterMech&>(other);
    if (o.m_pStart != m_pStart || o.m_nLevel != m_nLevel) return FALSE;
    auto a = m_stack.rbegin();
    auto b = o.m_stack.rbegin();
    for (; a != m_stack.rend() && b != o.m_stack.rend(); ++a, ++b) {
        if ((*a)->Current() != (*b)->Current()) return FALSE;
    }
    return TRUE;
}

// ---- iterators -------------------------------------------------------------

MetaDataIter::MetaDataIter() : m_pMech(new NullMetaDataIterMech) {}
MetaDataIter::MetaDataIter(const MetaDataIter& other) : m_pMech(other.m_pMech->Clone()) {}
MetaDataIter::MetaDataIter(const CObList& list) : m_pMech(new ObListMetaDataIterMech(&list)) {}
MetaDataIter::MetaDataIter(AtMeta* pStart) : m_pMech(new PreOrderMetaIterMech(pStart)) {}
// Takes ownership of pMech. A null is replaced by the null mechanism, so the other methods can use
// m_pMech without a test.
MetaDataIter::MetaDataIter(MetaDataIterMechanism* pMech)
    : m_pMech(pMech != nullptr ? pMech : new NullMetaDataIterMech) {}
MetaDataIter::~MetaDataIter() { delete m_pMech; }

MetaDataIter& MetaDataIter::operator=(const MetaDataIter& other) {
    if (this == &other) return *this;
    // Cloned before the old mechanism is deleted, so this iterator keeps its position if cloning
    // throws.
    MetaDataIterMechanism* pClone = other.m_pMech->Clone();
    delete m_pMech;
    m_pMech = pClone;
    return *this;
}

int MetaDataIter::GetLevel() const {
    return m_pMech->GetKind() == META_ITER_LEVEL ? static_cast<const LevelIterMech*>(m_pMech)->GetLevel() : 0;
}

BidirMetaDataIter::BidirMetaDataIter() = default;
BidirMetaDataIter::BidirMetaDataIter(const CObList& list) : MetaDataIter(list) {}
BidirMetaDataIter::BidirMetaDataIter(const MetaDataIter& other) : MetaDataIter(other) {}

// The cast relies on the kind alone, so this list must name only kinds whose class derives from
// BiDirMetaDataIterMechanism. For other kinds, such as a copied pre-order iterator, Last and Prev
// do nothing.
BiDirMetaDataIterMechanism* BidirMetaDataIter::BiDir() const {
    const int nKind = m_pMech->GetKind();
    return nKind == META_ITER_NULL || nKind == META_ITER_LIST ? static_cast<BiDirMetaDataIterMechanism*>(m_pMech)
                                                              : nullptr;
}

void BidirMetaDataIter::Last() {
    if (BiDirMetaDataIterMechanism* p = BiDir()) p->Last();
}

void BidirMetaDataIter::Prev() {
    if (BiDirMetaDataIterMechanism* p = BiDir()) p->Prev();
}

BreadthFirstMetaIter::BreadthFirstMetaIter(AtMeta* pStart) : MetaDataIter(new BreadthFirstMetaIterMech(pStart)) {}

LevelMetaIter::LevelMetaIter() : MetaDataIter(new LevelIterMech(nullptr, 0)) {}
LevelMetaIter::LevelMetaIter(AtMeta* pStart, int nLevel) : MetaDataIter(new LevelIterMech(pStart, nLevel)) {}

// ---- path search -----------------------------------------------------------

void SplitMetaPath(const char* lpszPath, CStringList& parts) {
    parts.RemoveAll();
    if (lpszPath == nullptr) return;
    CString part;
    for (const char* p = lpszPath;; ++p) {
        // The terminator closes a part just as a separator does, so the last part is added too,
        // and two separators in a row give an empty part between them.
        if (*p == META_PATH_SEPARATOR || *p == '\0') {
            parts.AddTail(part);
            part.Empty();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
}

CompareMetaVisitor::CompareMetaVisitor(const char* lpszPath, const CRuntimeClass* pClassFilter)
    : m_pClassFilter(pClassFilter) {
    SplitMetaPath(lpszPath, m_parts);
    // A path with no parts or more than five switches the search off from the start, so it is
    // never found.
    m_bSearching = m_parts.GetCount() >= 1 && m_parts.GetCount() <= 5;
}

// Compares from the end of the path upwards: the last part with the node, the part before it with
// its parent, and so on. The class filter applies to the node alone, not to its ancestors.
void CompareMetaVisitor::Test(AtMeta* pNode) {
    if (!m_bSearching || pNode == nullptr) return;
    if (m_pClassFilter != nullptr && !pNode->IsKindOf(m_pClassFilter)) return;
    const AtMeta* pAt = pNode;
    for (POSITION pos = m_parts.GetTailPosition(); pos != nullptr && pAt != nullptr; pAt = pAt->GetParent()) {
        const CString& part = m_parts.GetPrev(pos);
        const CString* pName = &pAt->GetName();
        // A table with an alias is found only under the alias; comparison is case-sensitive.
        if (pAt->IsKindOf(RUNTIME_CLASS(AtTable)) && static_cast<const AtTable*>(pAt)->HasAlias()) {
            pName = &static_cast<const AtTable*>(pAt)->GetAlias();
        }
        if (_mbscmp(part, *pName) != 0) return;
    }
    m_bFound = TRUE;
    m_bSearching = FALSE;
}

void CompareMetaVisitor::VisitColumn(AtColumn* p) { Test(p); }
// Snapshot columns and tables derive from AtColumn and AtTable along their
// first bases, so their AtMeta part starts at their own address.
void CompareMetaVisitor::VisitSnapShotColumn(AtSnapShotColumn* p) { Test(reinterpret_cast<AtMeta*>(p)); }
void CompareMetaVisitor::VisitRoot(AtRoot* p) { Test(p); }
void CompareMetaVisitor::VisitDatabase(AtDBase* p) { Test(p); }
void CompareMetaVisitor::VisitTblParent(AtTblParent* p) { Test(p); }
void CompareMetaVisitor::VisitDbTable(AtDbTable* p) { Test(p); }
void CompareMetaVisitor::VisitSnapShotTable(AtBaseSnapShotTable* p) { Test(reinterpret_cast<AtMeta*>(p)); }

MetaPathSearch::MetaPathSearch(AtMeta* pStart, const char* lpszPath, const CRuntimeClass* pClassFilter)
    : m_pStart(pStart), m_pClassFilter(pClassFilter) {
    SplitMetaPath(lpszPath, m_parts);
}

// Searches for growing prefixes of the path: for A, B, C first A, then A and B below the node
// found, then all three. The first match of each prefix fixes where the next search starts, and a
// prefix without a match ends the search. A result is kept for later calls; a failed search runs
// again.
AtMeta* MetaPathSearch::Find() {
    if (m_pResult != nullptr) return m_pResult;
    CString prefix;
    AtMeta* pCurrent = m_pStart;
    for (POSITION pos = m_parts.GetHeadPosition(); pos != nullptr;) {
        prefix += m_parts.GetNext(pos);
        const BOOL bLast = pos == nullptr;
        // The class filter holds only for the full path, since the nodes on the way may be of
        // other classes.
        CompareMetaVisitor visitor(prefix, bLast ? m_pClassFilter : nullptr);
        // Remembers the node tested last, because the loop advances the iterator once more before
        // it sees that the visitor has stopped searching.
        AtMeta* pStopped = nullptr;
        BreadthFirstMetaIter it(pCurrent);
        for (it.First(); it.NotDone() && visitor.IsSearching(); it.Next()) {
            pStopped = it.Current();
            pStopped->Accept(visitor);
        }
        if (!visitor.IsFound()) return nullptr;
        if (bLast) {
            m_pResult = pStopped;
        } else {
            pCurrent = pStopped;
            prefix += META_PATH_SEPARATOR;
        }
    }
    return m_pResult;
}
