/*
 * Answers the graph page's questions about rows and groups by asking the page's query mediator,
 * looked up afresh on each call. Without a page, a mediator or a bound query, the answers are 0,
 * an empty list, false or an empty string.
 */
#include "dialogs/format/model/GraphGroupRows.h"

#include "charts/AtGraph.h"
#include "output/instances/InRepObj.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

namespace fmtdlg {

ReportQueryMediator* PageGroupRows::Mediator() const {
    ReportQueryMediator* pMediator = m_pPage != nullptr ? m_pPage->FindQueryMediator() : nullptr;
    return pMediator != nullptr && pMediator->GetBoundQuery() != nullptr ? pMediator : nullptr;
}

int PageGroupRows::MaxGroupLevel() {
    ReportQueryMediator* pMediator = Mediator();
    return pMediator != nullptr ? pMediator->GetMaxGroupLevel() : 0;
}

std::vector<DWORD> PageGroupRows::Rows() {
    std::vector<DWORD> rows;
    ReportQueryMediator* pMediator = Mediator();
    if (pMediator == nullptr) return rows;
    DWORD dwFirst = m_pPage->GetKey();
    // Steps back from the page's own key to the query's first row: with keys 2, 5 and 7, a page at
    // 7 goes to 5, then 2. Requiring a smaller key each time guarantees the loop ends.
    for (DWORD dwPrevious = 0; pMediator->GetPreviousRow(dwFirst, dwPrevious) && dwPrevious < dwFirst;)
        dwFirst = dwPrevious;
    DWORD dwLast = 0;
    // The last key bounds the walk below; if fetching fails, the list stays empty.
    if (!pMediator->FetchAllRows(dwLast) || dwLast < dwFirst) return rows;
    rows.push_back(dwFirst);
    // The rows are walked next by next: the keys need not be dense.
    for (DWORD dwRow = dwFirst, dwNext = 0; dwRow < dwLast && pMediator->FetchNextRow(dwRow, dwNext, FALSE) &&
                                            dwNext > dwRow;) {
        dwRow = dwNext;
        rows.push_back(dwRow);
    }
    return rows;
}

bool PageGroupRows::IsGroupStart(int nLevel, DWORD dwRow) {
    ReportQueryMediator* pMediator = Mediator();
    return pMediator != nullptr && pMediator->IsBreakAtLevel(nLevel, dwRow);
}

CString PageGroupRows::GroupLabel(int nLevel, DWORD dwRow) {
    ReportQueryMediator* pMediator = Mediator();
    if (pMediator == nullptr) return CString();
    QMedList grouped;
    pMediator->GetGroupedColumns(grouped);
    // Levels count from 1 but list positions from 0, so level 1 reads the first grouped column.
    POSITION pos = grouped.FindIndex(nLevel - 1);
    if (pos == nullptr) return CString();
    return AtGraph::GroupLabelAt(*grouped.MediatorAt(pos), dwRow);
}

}  // namespace fmtdlg
