// Iterators over report objects. Every report object hands out an iterator
// over its direct children (AtRepObj::CreateChildIterator; the caller owns
// it); the tree iterators of ReportObjectTreeIter.h walk whole subtrees
// through those.
//
//   ReportObjectIter            First, Next, CurrentItem (null when done),
//                               IsDone
//   BiDirReportObjectIter       adds Last and Previous
//   NullBiDirReportObjectIter   no elements: done at once
//   ReportObjectListIter,
//   BiDirReportObjectListIter   the elements of an object list (not owned)
//   BiDirAtFormFrameListIter    the objects of a form frame's child entries
//   BiDirAtListFrameListIter    a list frame's children in their fixed order
//   ReportObjectIterProxy,
//   BiDirReportObjectIterProxy  own an iterator, possibly null (then done)
//
// Iterators never fail: an empty list or a missing iterator is simply done.
// The frame iterators copy the children when they are made; later changes of
// the frame do not reach them.
#pragma once

#include "CollLists.h"
#include "wintypes.h"

#include <memory>

class AtRepObj;

class ReportObjectIter {
public:
    virtual ~ReportObjectIter() = default;
    virtual AtRepObj* CurrentItem() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual BOOL IsDone() = 0;
};

class BiDirReportObjectIter : public ReportObjectIter {
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

class NullBiDirReportObjectIter : public BiDirReportObjectIter {
public:
    AtRepObj* CurrentItem() override { return nullptr; }
    void First() override {}
    void Next() override {}
    BOOL IsDone() override { return TRUE; }
    void Last() override {}
    void Previous() override {}
};

// A cursor over an object list that does not own it: First takes the head,
// Last the tail, Next and Previous step (past either end the position
// becomes empty), IsDone when the position is empty.
class ObListCursor {
public:
    explicit ObListCursor(const CObList& list) : m_list(list) {}
    void First() { m_pos = m_list.GetHeadPosition(); }
    void Last() { m_pos = m_list.GetTailPosition(); }
    CObject* CurrentItem() const { return m_pos != nullptr ? m_list.GetAt(m_pos) : nullptr; }
    void Next() {
        if (m_pos != nullptr) m_list.GetNext(m_pos);
    }
    void Previous() {
        if (m_pos != nullptr) m_list.GetPrev(m_pos);
    }
    BOOL IsDone() const { return m_pos == nullptr; }

private:
    const CObList& m_list;
    POSITION m_pos = nullptr;
};

// The elements of a list of report objects, in list order. The list must
// outlive the iterator.
class ReportObjectListIter : public ReportObjectIter {
public:
    explicit ReportObjectListIter(const CObList& list) : m_cursor(list) {}
    AtRepObj* CurrentItem() override;
    void First() override { m_cursor.First(); }
    void Next() override { m_cursor.Next(); }
    BOOL IsDone() override { return m_cursor.IsDone(); }

private:
    ObListCursor m_cursor;
};

class BiDirReportObjectListIter : public BiDirReportObjectIter {
public:
    explicit BiDirReportObjectListIter(const CObList& list) : m_cursor(list) {}
    AtRepObj* CurrentItem() override;
    void First() override { m_cursor.First(); }
    void Next() override { m_cursor.Next(); }
    BOOL IsDone() override { return m_cursor.IsDone(); }
    void Last() override { m_cursor.Last(); }
    void Previous() override { m_cursor.Previous(); }

private:
    ObListCursor m_cursor;
};

// What the form-frame iterator needs of a form frame's child entry: the
// report object it holds (the entry holds the object at an offset).
class IFormChildEntry {
public:
    virtual ~IFormChildEntry() = default;
    virtual AtRepObj* GetEntryObject() const = 0;
};

// The base of the two frame iterators: an owned copy of the children and a
// list iterator over it.
class BiDirOwnedListIter : public BiDirReportObjectIter {
public:
    BiDirOwnedListIter() : m_objects(10), m_inner(m_objects) {}
    AtRepObj* CurrentItem() override { return m_inner.CurrentItem(); }
    void First() override { m_inner.First(); }
    void Next() override { m_inner.Next(); }
    BOOL IsDone() override { return m_inner.IsDone(); }
    void Last() override { m_inner.Last(); }
    void Previous() override { m_inner.Previous(); }

protected:
    // Appends a child; null is left out.
    void Add(AtRepObj* pObject);

private:
    CObList m_objects;
    BiDirReportObjectListIter m_inner;
};

// The objects of a form frame's child entries (IFormChildEntry elements),
// in entry order.
class BiDirAtFormFrameListIter : public BiDirOwnedListIter {
public:
    explicit BiDirAtFormFrameListIter(const CObList& entries);
};

// A list frame's children: the body object of every column in column order
// (columns are IFormChildEntry elements: the entry object is the column's
// body), every group header frame, every group footer frame, then the header
// object, the footer object and the column-title band, each only when it
// exists.
class BiDirAtListFrameListIter : public BiDirOwnedListIter {
public:
    BiDirAtListFrameListIter(const CObList& columns, const CObList& groupHeaders, const CObList& groupFooters,
                             AtRepObj* pHeader, AtRepObj* pFooter, AtRepObj* pColumnTitles);
};

// Own an iterator (possibly null) and forward to it; with none, CurrentItem
// is null and IsDone is TRUE.
template <class Iter>
class OwningReportObjectIterProxy : public Iter {
public:
    explicit OwningReportObjectIterProxy(Iter* pIter) : m_pIter(pIter) {}
    AtRepObj* CurrentItem() override { return m_pIter ? m_pIter->CurrentItem() : nullptr; }
    void First() override {
        if (m_pIter) m_pIter->First();
    }
    void Next() override {
        if (m_pIter) m_pIter->Next();
    }
    BOOL IsDone() override { return m_pIter ? m_pIter->IsDone() : TRUE; }

protected:
    std::unique_ptr<Iter> m_pIter;
};

class ReportObjectIterProxy : public OwningReportObjectIterProxy<ReportObjectIter> {
public:
    using OwningReportObjectIterProxy::OwningReportObjectIterProxy;
};

class BiDirReportObjectIterProxy : public OwningReportObjectIterProxy<BiDirReportObjectIter> {
public:
    using OwningReportObjectIterProxy::OwningReportObjectIterProxy;
    void Last() override {
        if (m_pIter) m_pIter->Last();
    }
    void Previous() override {
        if (m_pIter) m_pIter->Previous();
    }
};
