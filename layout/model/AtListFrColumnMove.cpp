/*
 * Moves list columns, and then their titles in the title bands, before a target column or to the
 * end of the list.
 */
#include "layout/model/AtColTitles.h"
#include "layout/model/AtListFr.h"

void AtListFr::MoveColumnsBefore(const std::vector<AtDetail*>& moved, AtDetail* pTarget) {
    CObList order;
    for (AtDetail* pColumn : moved) {
        POSITION pos = m_columns.Find(pColumn);
        if (pos == nullptr) continue;
        m_columns.RemoveAt(pos);
        order.AddTail(pColumn);
    }
    // Looked up after the removals, so a target that was itself moved is not found and the columns
    // go to the end.
    POSITION before = pTarget != nullptr ? m_columns.Find(pTarget) : nullptr;
    for (POSITION pos = order.GetHeadPosition(); pos != nullptr;) {
        CObject* pColumn = order.GetNext(pos);
        if (before != nullptr) m_columns.InsertBefore(before, pColumn);
        else m_columns.AddTail(pColumn);
    }
    CObList bands;
    CollectTitleBands(bands);
    for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;)
        static_cast<AtColumnTitles*>(bands.GetNext(pos))->MoveTitlesBefore(order, pTarget);
}
