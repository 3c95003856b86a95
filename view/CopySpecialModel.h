// The Copy Special dialog's choices, without a window: the whole report or
// chosen columns of the report's query, all rows or a range of rows typed
// as 1-based numbers, and whether a line of column names comes first. The
// toolkit dialog (app/frames) shows this state and passes every click and
// keystroke in; tests drive it the same way.
//
// Controls: the column list, the two row choices, the two row edits and the
// headings box are enabled and disabled together (off while the whole
// report is chosen). OK is enabled for the whole report, or when a column
// is chosen and either all rows or a valid range (both numbers above 0,
// the last not below the first) is.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class AtQuery;
class InstanceSelection;

// What the dialog ends with: 0-based rows (kAllRows as the last row with
// first row 0 stands for every row), the chosen columns as indexes into the
// query's column list, in list order.
struct CopySpecialChoice {
    static constexpr DWORD kAllRows = 0xFFFFFFFF;

    bool bWholeReport = false;
    std::vector<size_t> columns;
    DWORD dwFirstRow = 0;
    DWORD dwLastRow = kAllRows;
    bool bHeadings = false;
};

class CopySpecialModel {
public:
    // One entry per column of the query, in order, with whether it starts
    // selected. With bAllRows false the 1-based rows are proposed.
    CopySpecialModel(std::vector<CString> columnNames, std::vector<bool> preselected, bool bAllRows, LONG nFirstRow,
                     LONG nLastRow);
    // The query's columns, those shown by the selected text frames
    // preselected, and the selected rows (1-based) proposed when the
    // selection holds a text frame with chosen rows.
    static CopySpecialModel ForQuery(AtQuery& query, const InstanceSelection& selection);

    // ---- what the window shows ----
    size_t GetColumnCount() const { return m_names.size(); }
    const CString& GetColumnName(size_t n) const { return m_names[n]; }
    bool IsColumnSelected(size_t n) const { return m_selected[n]; }
    bool IsWholeReport() const { return m_bWholeReport; }
    bool IsAllRows() const { return m_bAllRows; }
    bool IsHeadings() const { return m_bHeadings; }
    // The column list, the row choices, the row edits and the headings box.
    bool AreChoiceControlsEnabled() const { return !m_bWholeReport; }
    bool IsOkEnabled() const;
    // The row edits' texts when the dialog opens: the proposed rows, or
    // empty with all rows.
    CString GetInitialFirstRowText() const;
    CString GetInitialLastRowText() const;

    // ---- what the user does ----
    void OnWholeReport() { m_bWholeReport = true; }
    void OnChosenColumns() { m_bWholeReport = false; }
    void OnAllRows() { m_bAllRows = true; }
    void OnRowRange() { m_bAllRows = false; }
    // Typing a number chooses the row range; an empty edit is row 0.
    void OnFirstRowChanged(const CString& text);
    void OnLastRowChanged(const CString& text);
    void OnHeadings(bool bChecked) { m_bHeadings = bChecked; }
    void SetColumnSelected(size_t n, bool bSelected) { m_selected[n] = bSelected; }

    // The choice as OK leaves it: rows made 0-based, smaller first.
    CopySpecialChoice GetChoice() const;

private:
    LONG RowFromText(const CString& text);

    std::vector<CString> m_names;
    std::vector<bool> m_selected;
    bool m_bWholeReport = false;
    bool m_bAllRows = true;
    bool m_bHeadings = false;
    bool m_bProposedRows = false;
    LONG m_nFirstRow = 0;
    LONG m_nLastRow = -1;
};
