// Walking the database metadata tree: iterators whose walking strategy is an
// exchangeable mechanism object (the children of one node, pre-order,
// breadth-first, all containers at one depth), the visitor interface with
// one operation per node class, and the search of a node by a path of names.
//
// An iterator owns exactly one mechanism. Iterators over a list become
// invalid when the list changes. User-interface thread only.
#pragma once

#include <vector>

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

class AtMeta;
class AtColumn;
class AtSnapShotColumn;
class AtRoot;
class AtDBase;
class AtTblParent;
class AtDbTable;
class AtBaseSnapShotTable;
class MetaDataIter;
struct CRuntimeClass;

// Mechanism kinds, compared by Equals.
enum MetaIterKind : int {
    META_ITER_NULL = 1,
    META_ITER_LIST = 2,
    META_ITER_PREORDER = 3,
    META_ITER_BREADTH_FIRST = 4,
    META_ITER_LEVEL = 5,
};

class MetaDataIterMechanism {
public:
    explicit MetaDataIterMechanism(int nKind) : m_nKind(nKind) {}
    virtual ~MetaDataIterMechanism() = default;
    // The element at the position; defined only while not done.
    virtual AtMeta* Current() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual BOOL IsDone() const = 0;
    // A new mechanism in the same state (the caller owns it).
    virtual MetaDataIterMechanism* Clone() const = 0;
    virtual BOOL Equals(const MetaDataIterMechanism& other) const = 0;
    int GetKind() const { return m_nKind; }

protected:
    MetaDataIterMechanism(const MetaDataIterMechanism&) = default;
    MetaDataIterMechanism& operator=(const MetaDataIterMechanism&) = delete;

private:
    int m_nKind;
};

class BiDirMetaDataIterMechanism : public MetaDataIterMechanism {
public:
    using MetaDataIterMechanism::MetaDataIterMechanism;
    virtual void Last() = 0;
    virtual void Prev() = 0;
};

class NullMetaDataIterMech : public BiDirMetaDataIterMechanism {
public:
    NullMetaDataIterMech() : BiDirMetaDataIterMechanism(META_ITER_NULL) {}
    AtMeta* Current() const override { return nullptr; }
    void First() override {}
    void Next() override {}
    BOOL IsDone() const override { return TRUE; }
    MetaDataIterMechanism* Clone() const override { return new NullMetaDataIterMech; }
    BOOL Equals(const MetaDataIterMechanism& other) const override { return other.GetKind() == GetKind(); }
    void Last() override {}
    void Prev() override {}
};

// Over a CObList of metadata nodes (not owned).
class ObListMetaDataIterMech : public BiDirMetaDataIterMechanism {
public:
    explicit ObListMetaDataIterMech(const CObList* pList);
    AtMeta* Current() const override;
    void First() override;
    void Next() override;
    BOOL IsDone() const override { return m_pos == nullptr; }
    MetaDataIterMechanism* Clone() const override { return new ObListMetaDataIterMech(*this); }
    BOOL Equals(const MetaDataIterMechanism& other) const override;
    void Last() override;
    void Prev() override;

private:
    ObListMetaDataIterMech(const ObListMetaDataIterMech&) = default;
    const CObList* m_pList;
    POSITION m_pos = nullptr;
};

// The walks that keep the nodes still to visit in one list, whose head is
// the current node; they differ only in where a node's children join it.
class PendingMetaIterMech : public MetaDataIterMechanism {
public:
    AtMeta* Current() const override;
    void First() override;
    BOOL IsDone() const override { return m_pending.IsEmpty(); }
    BOOL Equals(const MetaDataIterMechanism& other) const override;

protected:
    PendingMetaIterMech(int nKind, AtMeta* pStart) : MetaDataIterMechanism(nKind), m_pStart(pStart) {}
    // Removes the current node from the list and answers it; null when done.
    AtMeta* TakeCurrent();
    // A new walk of the same class from the same start, at the same place.
    template <class Mech>
    MetaDataIterMechanism* CloneAs() const {
        auto* p = new Mech(m_pStart);
        p->CopyPendingFrom(*this);
        return p;
    }

    CObList m_pending{10};

private:
    void CopyPendingFrom(const PendingMetaIterMech& from);

    AtMeta* m_pStart;
};

// Every subtree finished before its next sibling; the start comes first.
class PreOrderMetaIterMech : public PendingMetaIterMech {
public:
    explicit PreOrderMetaIterMech(AtMeta* pStart) : PendingMetaIterMech(META_ITER_PREORDER, pStart) {}
    void Next() override;
    MetaDataIterMechanism* Clone() const override { return CloneAs<PreOrderMetaIterMech>(); }
};

// The start, then its children, then its grandchildren, in tree order.
class BreadthFirstMetaIterMech : public PendingMetaIterMech {
public:
    explicit BreadthFirstMetaIterMech(AtMeta* pStart) : PendingMetaIterMech(META_ITER_BREADTH_FIRST, pStart) {}
    void Next() override;
    MetaDataIterMechanism* Clone() const override { return CloneAs<BreadthFirstMetaIterMech>(); }
};

// Every container (AtParent) exactly nLevel steps below the start, in tree
// order, descending only through containers.
class LevelIterMech : public MetaDataIterMechanism {
public:
    LevelIterMech(AtMeta* pStart, int nLevel);
    ~LevelIterMech() override;
    AtMeta* Current() const override;
    void First() override;
    void Next() override;
    BOOL IsDone() const override { return m_stack.empty(); }
    MetaDataIterMechanism* Clone() const override;
    BOOL Equals(const MetaDataIterMechanism& other) const override;
    int GetLevel() const { return m_nLevel; }

private:
    void Clear();
    void PushChildrenOf(AtMeta* pNode);
    void Settle();

    int m_nLevel;
    AtMeta* m_pStart;
    std::vector<MetaDataIter*> m_stack;  // owned; back() is the top
};

class MetaDataIter {
public:
    MetaDataIter();
    MetaDataIter(const MetaDataIter& other);
    explicit MetaDataIter(const CObList& list);
    explicit MetaDataIter(AtMeta* pStart);  // pre-order
    explicit MetaDataIter(MetaDataIterMechanism* pMech);  // takes ownership
    virtual ~MetaDataIter();
    MetaDataIter& operator=(const MetaDataIter& other);

    void First() { m_pMech->First(); }
    void Next() { m_pMech->Next(); }
    BOOL IsDone() const { return m_pMech->IsDone(); }
    BOOL NotDone() const { return !IsDone(); }
    AtMeta* Current() const { return m_pMech->Current(); }
    // Null when done.
    AtMeta* operator*() const { return IsDone() ? nullptr : Current(); }
    MetaDataIter& operator++() {
        Next();
        return *this;
    }
    MetaDataIter operator++(int) {
        MetaDataIter before(*this);
        Next();
        return before;
    }
    bool operator==(const MetaDataIter& other) const { return m_pMech->Equals(*other.m_pMech) != FALSE; }
    bool operator!=(const MetaDataIter& other) const { return !(*this == other); }
    // The level of a level walk, else 0.
    int GetLevel() const;

protected:
    MetaDataIterMechanism* m_pMech;
};

class BidirMetaDataIter : public MetaDataIter {
public:
    BidirMetaDataIter();
    explicit BidirMetaDataIter(const CObList& list);
    BidirMetaDataIter(const MetaDataIter& other);
    BidirMetaDataIter(const BidirMetaDataIter& other) : MetaDataIter(other) {}
    BidirMetaDataIter& operator=(const BidirMetaDataIter& other) {
        MetaDataIter::operator=(other);
        return *this;
    }
    void Last();
    void Prev();
    BidirMetaDataIter& operator--() {
        Prev();
        return *this;
    }
    BidirMetaDataIter operator--(int) {
        BidirMetaDataIter before(*this);
        Prev();
        return before;
    }

private:
    BiDirMetaDataIterMechanism* BiDir() const;
};

class BreadthFirstMetaIter : public MetaDataIter {
public:
    BreadthFirstMetaIter() = default;
    explicit BreadthFirstMetaIter(AtMeta* pStart);
};

class LevelMetaIter : public MetaDataIter {
public:
    LevelMetaIter();
    LevelMetaIter(AtMeta* pStart, int nLevel);
};

// One operation per node class; each does nothing here.
class MetaDataVisitor {
public:
    virtual ~MetaDataVisitor() = default;
    virtual void VisitColumn(AtColumn* pColumn) { (void)pColumn; }
    virtual void VisitSnapShotColumn(AtSnapShotColumn* pColumn) { (void)pColumn; }
    virtual void VisitRoot(AtRoot* pRoot) { (void)pRoot; }
    virtual void VisitDatabase(AtDBase* pDatabase) { (void)pDatabase; }
    virtual void VisitTblParent(AtTblParent* pLevel) { (void)pLevel; }
    virtual void VisitDbTable(AtDbTable* pTable) { (void)pTable; }
    virtual void VisitSnapShotTable(AtBaseSnapShotTable* pTable) { (void)pTable; }
};

// The separator of the parts of a metadata path.
constexpr char META_PATH_SEPARATOR = '\x01';

// Matches a node whose name (a table's alias when it has one) and whose
// ancestors' names end with the parts of a path.
class CompareMetaVisitor : public MetaDataVisitor {
public:
    CompareMetaVisitor(const char* lpszPath, const CRuntimeClass* pClassFilter);
    void VisitColumn(AtColumn* p) override;
    void VisitSnapShotColumn(AtSnapShotColumn* p) override;
    void VisitRoot(AtRoot* p) override;
    void VisitDatabase(AtDBase* p) override;
    void VisitTblParent(AtTblParent* p) override;
    void VisitDbTable(AtDbTable* p) override;
    void VisitSnapShotTable(AtBaseSnapShotTable* p) override;

    BOOL IsFound() const { return m_bFound; }
    BOOL IsSearching() const { return m_bSearching; }

private:
    void Test(AtMeta* pNode);

    CStringList m_parts;
    const CRuntimeClass* m_pClassFilter;
    BOOL m_bFound = FALSE;
    BOOL m_bSearching = FALSE;
};

// Finds a node from a start node and a path of names, part by part.
class MetaPathSearch {
public:
    MetaPathSearch(AtMeta* pStart, const char* lpszPath, const CRuntimeClass* pClassFilter);
    AtMeta* Find();

private:
    AtMeta* m_pStart;
    CStringList m_parts;
    const CRuntimeClass* m_pClassFilter;
    AtMeta* m_pResult = nullptr;
};

// Splits a path at the separator into its parts.
void SplitMetaPath(const char* lpszPath, CStringList& parts);
