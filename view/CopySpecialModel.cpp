/*
 * Keeps the dialog's state: the ticked columns, the row range and whether all rows are taken.
 * ForQuery proposes a start from the selection, the row handlers follow the typed text,
 * IsOkEnabled checks the state and GetChoice turns it into the result. Rows are 1-based here but
 * 0-based in the selection and the choice, so one is added on the way in and taken off on the way
 * out.
 */
#include "view/CopySpecialModel.h"

#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "view/InstanceSelection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

CopySpecialModel::CopySpecialModel(std::vector<CString> columnNames, std::vector<bool> preselected, bool bAllRows,
                                   LONG nFirstRow, LONG nLastRow)
    : m_names(std::move(columnNames)), m_selected(std::move(preselected)), m_bAllRows(bAllRows),
      m_bProposedRows(!bAllRows), m_nFirstRow(bAllRows ? 0 : nFirstRow), m_nLastRow(bAllRows ? -1 : nLastRow) {
    // Keeps one flag per column name: a short list is padded with unticked columns, a long one is
    // cut.
    m_selected.resize(m_names.size(), false);
}

CopySpecialModel CopySpecialModel::ForQuery(AtQuery& query, const InstanceSelection& selection) {
    QMedList shown;
    bool bAllRows = true;
    DWORD dwFirst = 0;
    DWORD dwLast = 0;
    if (selection.AnyOfClass(RUNTIME_CLASS(AtTextFr))) {
        std::vector<AtRepObj*> objects;
        selection.GetSelectedObjects(objects);
        for (AtRepObj* pObject : objects) pObject->CollectColumnMediators(shown, FALSE, 0);
        // A record that covers every row proposes no range.
        if (selection.GetRowSpan(dwFirst, dwLast)) bAllRows = false;
    }
    std::vector<CString> names;
    std::vector<bool> preselected;
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        names.push_back(pColumn->GetName());
        bool bShown = false;
        // Compares column objects, not names. The flags follow the query's column order, so a
        // position in them is an index into that list.
        for (POSITION at = shown.GetHeadPosition(); at != nullptr && !bShown;)
            bShown = static_cast<ReportQColMediator*>(shown.GetNext(at))->GetQCol() == pColumn;
        preselected.push_back(bShown);
    }
    // Selected rows 4 to 6 become 5 to 7. With all rows the constructor ignores both numbers.
    return CopySpecialModel(std::move(names), std::move(preselected), bAllRows, static_cast<LONG>(dwFirst) + 1,
                            static_cast<LONG>(dwLast) + 1);
}

bool CopySpecialModel::IsOkEnabled() const {
    if (m_bWholeReport) return true;
    const bool bColumnChosen = std::find(m_selected.begin(), m_selected.end(), true) != m_selected.end();
    // Row numbers are 1-based: 0 (an empty edit) and below are no row.
    const bool bRangeValid = m_nFirstRow > 0 && m_nLastRow > 0 && m_nLastRow >= m_nFirstRow;
    return bColumnChosen && (m_bAllRows || bRangeValid);
}

CString CopySpecialModel::GetInitialFirstRowText() const {
    CString text;
    if (m_bProposedRows) text.Format("%ld", static_cast<long>(m_nFirstRow));
    return text;
}

CString CopySpecialModel::GetInitialLastRowText() const {
    CString text;
    // Without a proposed range the text stays empty; the stored -1 must not show.
    if (m_bProposedRows) text.Format("%ld", static_cast<long>(m_nLastRow));
    return text;
}

// Any text that is not empty switches all rows off. Typing only a first row of 3 then leaves the
// last at -1, so a row copy stays refused until a last row is given.
LONG CopySpecialModel::RowFromText(const CString& text) {
    if (text.IsEmpty()) return 0;
    m_bAllRows = false;
    return static_cast<LONG>(std::atol(text.GetString()));
}

void CopySpecialModel::OnFirstRowChanged(const CString& text) { m_nFirstRow = RowFromText(text); }

void CopySpecialModel::OnLastRowChanged(const CString& text) { m_nLastRow = RowFromText(text); }

CopySpecialChoice CopySpecialModel::GetChoice() const {
    CopySpecialChoice choice;
    choice.bWholeReport = m_bWholeReport;
    choice.bHeadings = m_bHeadings;
    // A range OK refuses (whole report) keeps all rows.
    if (!m_bAllRows && m_nFirstRow > 0 && m_nLastRow > 0) {
        // Puts a reversed range in order: 7 and 5 give rows 4 to 6.
        choice.dwFirstRow = static_cast<DWORD>(std::min(m_nFirstRow, m_nLastRow) - 1);
        choice.dwLastRow = static_cast<DWORD>(std::max(m_nFirstRow, m_nLastRow) - 1);
    }
    for (size_t n = 0; n < m_selected.size(); ++n)
        if (m_selected[n]) choice.columns.push_back(n);
    return choice;
}
