// The query columns that feed a chart: the available value columns (the
// query's numeric columns), the chosen value columns (charted, in series
// order) and the other columns, each an owning list of column mediators.
#pragma once

#include "ZelObject.h"

#include "query/mediators/QMedList.h"

#include <map>

class AtGraphQCols : public ZelObject {
    DECLARE_SERIAL(AtGraphQCols)
public:
    AtGraphQCols() = default;
    AtGraphQCols(const AtGraphQCols& other);
    AtGraphQCols& operator=(const AtGraphQCols& other);
    ~AtGraphQCols() override;

    // Each list becomes new mediators bound to the other's columns, in order.
    void Copy(const AtGraphQCols& other);
    // Removes and deletes the mediators of all three lists.
    void Clear();
    // Keeps the chosen columns the available list still holds (nothing
    // when either list is empty).
    void PruneChosen();
    // Every chosen column the map holds is bound to its mapped column.
    void RemapChosenColumns(const std::map<const ReportQColMediator*, ReportQColMediator*>& map);

    QMedList& GetAvailable() { return m_available; }
    QMedList& GetChosen() { return m_chosen; }
    QMedList& GetOther() { return m_other; }
    const QMedList& GetAvailable() const { return m_available; }
    const QMedList& GetChosen() const { return m_chosen; }
    const QMedList& GetOther() const { return m_other; }

    // Each list in the object-list form. A list read from an older file
    // holds the query's columns themselves: it becomes mediators bound to
    // them, in order, and the columns stay the query's.
    void Serialize(MFCArchive& ar) override;

private:
    QMedList m_available;
    QMedList m_chosen;
    QMedList m_other;
};
