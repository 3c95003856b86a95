// AtBreakEvent: page-break actions tied to a query column: the list frame
// applies them while it lays out its bands when that column's value
// changes. The first word makes the group's header band start a new page,
// the second ends the page after the group's footer band (any non-zero
// value counts as set). An event applies to the grouping level of its
// column, or to the whole list when its column is unbound.
#pragma once

#include "ZelObject.h"
#include "wintypes.h"

class AtQCol;
class MFCArchive;
class QMedList;
class ReportQColMediator;

class AtBreakEvent : public ZelObject {
    DECLARE_SERIAL(AtBreakEvent)
public:
    // An unbound column, both words 0.
    AtBreakEvent();
    // A copy of the mediator's binding.
    AtBreakEvent(const ReportQColMediator& column, DWORD dwFirst, DWORD dwSecond);
    AtBreakEvent(const AtBreakEvent& other);
    AtBreakEvent& operator=(const AtBreakEvent& other);
    ~AtBreakEvent() override;

    // With an unbound column: null. Otherwise the position of the mediator
    // of the same column in the list, a copy of the event's own appended
    // first when the list has none.
    virtual POSITION CollectColumnMediator(QMedList& list) const;

    // The column is unbound or groups the list (level mode 1): the list
    // frame drops the events for which this is FALSE.
    BOOL IsValid() const;

    void Get(ReportQColMediator& column, DWORD& dwFirst, DWORD& dwSecond) const;
    void GetColumn(AtQCol*& pColumn, DWORD& dwFirst, DWORD& dwSecond) const;
    const ReportQColMediator& GetMediator() const { return *m_pColumn; }
    DWORD GetFirstWord() const { return m_dwFirst; }
    DWORD GetSecondWord() const { return m_dwSecond; }
    void Set(const ReportQColMediator& column, DWORD dwFirst, DWORD dwSecond);
    void SetColumn(AtQCol* pColumn, DWORD dwFirst, DWORD dwSecond);

    // The column's mediator: in archive modes 2 and 9 the mediator's address
    // (reading makes an own mediator of the same binding); otherwise the
    // mediator as an object, or, in a report older than the stored mediator,
    // a query-column reference that the event's mediator is bound to. Then
    // the two words as 16 bits each. A read that fails leaves the event as
    // it was.
    void Serialize(MFCArchive& ar) override;

private:
    ReportQColMediator* m_pColumn;  // owned, never null
    DWORD m_dwFirst = 0;
    DWORD m_dwSecond = 0;
};
