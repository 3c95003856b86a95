// Walks over a whole subtree of report objects, the root included, through
// each object's child iterator (AtRepObj::CreateChildIterator).
//
//   PreOrderReportObjectIter      node, then its children's subtrees from
//                                 first to last
//   BreadthFirstReportObjectIter  level by level; within a level in the order
//                                 of the parents, under one parent in child
//                                 order
//
// Use: First, then while !IsDone: CurrentItem, act, Next. Children are taken
// when Next leaves their parent, so a change to a subtree not yet reached is
// seen. A null root gives an iterator that is done after First; an object
// without a child iterator is a leaf. A layout is a tree: nothing checks for
// an object met twice.
#pragma once

#include "layout/model/ReportObjectIter.h"

#include <deque>

class PreOrderReportObjectIter : public ReportObjectIter {
public:
    explicit PreOrderReportObjectIter(AtRepObj* pRoot) : m_pRoot(pRoot) {}
    AtRepObj* CurrentItem() override { return m_work.empty() ? nullptr : m_work.front(); }
    void First() override;
    void Next() override;
    BOOL IsDone() override { return m_work.empty(); }

private:
    AtRepObj* m_pRoot;             // not owned
    std::deque<AtRepObj*> m_work;  // a stack: its front is the current object
};

class BreadthFirstReportObjectIter : public ReportObjectIter {
public:
    explicit BreadthFirstReportObjectIter(AtRepObj* pRoot) : m_pRoot(pRoot) {}
    AtRepObj* CurrentItem() override { return m_work.empty() ? nullptr : m_work.front(); }
    void First() override;
    void Next() override;
    BOOL IsDone() override { return m_work.empty(); }

private:
    std::deque<AtRepObj*> m_work;  // a queue: its front is the current object
    AtRepObj* m_pRoot;             // not owned
};
