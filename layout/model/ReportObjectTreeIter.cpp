#include "layout/model/ReportObjectTreeIter.h"

#include "layout/model/AtRepObj.h"

// A null root is not pushed: a walk over nothing is done at once (pushing
// it would hand the caller a null current object before the walk ends).
void PreOrderReportObjectIter::First() {
    m_work.clear();
    if (m_pRoot != nullptr) m_work.push_front(m_pRoot);
}

void PreOrderReportObjectIter::Next() {
    if (m_work.empty()) return;
    AtRepObj* pNode = m_work.front();
    m_work.pop_front();
    // Pushed from the last child back to the first, so that the first child
    // is on top and a subtree ends before its next sibling starts.
    BiDirReportObjectIterProxy children(pNode->CreateChildIterator());
    for (children.Last(); !children.IsDone(); children.Previous()) {
        if (AtRepObj* pChild = children.CurrentItem()) m_work.push_front(pChild);
    }
}

void BreadthFirstReportObjectIter::First() {
    m_work.clear();
    if (m_pRoot != nullptr) m_work.push_back(m_pRoot);
}

void BreadthFirstReportObjectIter::Next() {
    if (m_work.empty()) return;
    AtRepObj* pNode = m_work.front();
    m_work.pop_front();
    ReportObjectIterProxy children(pNode->CreateChildIterator());
    for (children.First(); !children.IsDone(); children.Next()) {
        if (AtRepObj* pChild = children.CurrentItem()) m_work.push_back(pChild);
    }
}
