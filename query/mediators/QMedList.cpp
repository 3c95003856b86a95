/*
 * Implements a list that owns its column mediators, so the removal methods delete what they
 * unlink. They hide the methods of the same name in CObList rather than override them, so a call
 * through a CObList reference unlinks without deleting. The two free functions convert between
 * lists of columns and lists of mediators.
 */
#include "QMedList.h"

#include "AtQCol.h"

namespace {

// Gives null for an element of another class; the callers here skip those.
const ReportQColMediator* AsMediator(CObject* pObject) { return DYNAMIC_DOWNCAST(ReportQColMediator, pObject); }

}  // namespace

QMedList::QMedList(const CObList& mediators) : CObList(10) { AddColumns(mediators); }

QMedList::QMedList(const QMedList& other) : CObList(10) { AddColumns(other); }

QMedList& QMedList::operator=(const QMedList& other) {
    if (this != &other) {
        // The copy is made before the old mediators go. Its elements are then moved over with
        // CObList::RemoveHead, because the RemoveHead of this class would delete them.
        QMedList copy(other);
        RemoveAll();
        while (!copy.IsEmpty()) CObList::AddTail(copy.CObList::RemoveHead());
    }
    return *this;
}

QMedList::~QMedList() { RemoveAll(); }

void QMedList::AddColumns(const CObList& other) {
    for (POSITION pos = other.GetHeadPosition(); pos != nullptr;)
        if (const ReportQColMediator* p = AsMediator(other.GetNext(pos))) AddColumn(*p);
}

void QMedList::AddColumnsAtHead(const CObList& other) {
    // Walking backwards keeps the order: for A, B, C the heads added are C, B, A, which leaves A,
    // B, C.
    for (POSITION pos = other.GetTailPosition(); pos != nullptr;)
        if (const ReportQColMediator* p = AsMediator(other.GetPrev(pos))) AddColumnAtHead(*p);
}

void QMedList::RemoveHead() {
    if (!IsEmpty()) delete CObList::RemoveHead();
}

void QMedList::RemoveTail() {
    if (!IsEmpty()) delete CObList::RemoveTail();
}

void QMedList::RemoveAt(POSITION pos) {
    if (pos == nullptr) return;
    // The pointer is fetched first, since pos is no longer valid once the node is removed.
    CObject* pObject = GetAt(pos);
    CObList::RemoveAt(pos);
    delete pObject;
}

void QMedList::RemoveAll() {
    while (!IsEmpty()) delete CObList::RemoveHead();
}

POSITION QMedList::Find(const ReportQColMediator& mediator) const {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the position of the element under test is kept here.
        const POSITION here = pos;
        const ReportQColMediator* p = AsMediator(GetNext(pos));
        if (p != nullptr && *p == mediator) return here;
    }
    return nullptr;
}

QMedList MakeQMedList(const CObList& columns) {
    QMedList list;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        if (auto* pColumn = DYNAMIC_DOWNCAST(AtQCol, columns.GetNext(pos))) list.AddQCol(pColumn);
    return list;
}

// Adds what GetQCol returns without a null check, so readers of the list must test its entries.
void CollectQCols(const CObList& mediators, CObList& columns) {
    for (POSITION pos = mediators.GetHeadPosition(); pos != nullptr;)
        if (const ReportQColMediator* p = AsMediator(mediators.GetNext(pos))) columns.AddTail(p->GetQCol());
}
