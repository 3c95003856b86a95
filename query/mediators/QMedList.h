// QMedList: the owning list of column mediators that travels between report
// objects, views and dialogs whenever a set of query columns does. Every
// element is a ReportQColMediator the list owns; adding a mediator adds a
// copy, copying the list copies every mediator, and the list deletes its
// mediators (never their columns) when it goes.
#pragma once

#include "CollLists.h"
#include "ReportQColMediator.h"

class AtQCol;

class QMedList : public CObList {
public:
    QMedList() : CObList(10) {}
    // A deep copy of a list of column mediators.
    explicit QMedList(const CObList& mediators);
    QMedList(const QMedList& other);
    QMedList& operator=(const QMedList& other);
    ~QMedList() override;

    void AddColumn(const ReportQColMediator& mediator) { AddTail(new ReportQColMediator(mediator)); }
    void AddColumnAtHead(const ReportQColMediator& mediator) { AddHead(new ReportQColMediator(mediator)); }
    void AddQCol(AtQCol* pColumn) { AddTail(new ReportQColMediator(pColumn)); }
    void AddQColAtHead(AtQCol* pColumn) { AddHead(new ReportQColMediator(pColumn)); }
    // Copies of every mediator of the other list, in its order, at the
    // tail; or at the head, still in its order.
    void AddColumns(const CObList& other);
    void AddColumnsAtHead(const CObList& other);

    void RemoveHead();
    void RemoveTail();
    void RemoveAt(POSITION pos);
    void RemoveAll();

    // The first mediator bound to the same column; null when none.
    POSITION Find(const ReportQColMediator& mediator) const;
    ReportQColMediator* MediatorAt(POSITION pos) const { return static_cast<ReportQColMediator*>(GetAt(pos)); }
};

// A list with one new mediator per column of a list of AtQCol.
QMedList MakeQMedList(const CObList& columns);
// Appends the column of each mediator of the list to a list of columns.
void CollectQCols(const CObList& mediators, CObList& columns);
