// The rows of a report's list read straight from its query for a
// spreadsheet, without formatting pages.
//
// The spreadsheet visitor takes nothing from a page but its lists' rows,
// and from each row cell only the value of the query column the cell's
// column shows. Where the report holds a single list whose every column is
// such a value, laid out alike on every page and row, the pages after one
// that has shown some rows hold nothing more than the list's next rows
// that have content, each cell at the same place: those rows are read from
// the query directly, every cell's value from its place in the row.
//
//     if (AtListFr* pList = FindSpreadsheetRowList(report)) ...
//     SpreadsheetListRows rows(*pList, dwLastRowWritten, formats);
//     while (rows.Next())
//         for (size_t n = 0; n < rows.GetCellCount(); ++n) rows.ReadCell(n, cell);
//
// User-interface thread only.
#pragma once

#include "SpreadsheetCells.h"

#include "wintypes.h"

#include <functional>
#include <utility>
#include <vector>

class AtListFr;
class AtQuery;
class AtRepFr;
class AtRepObj;

// The report's list whose rows a spreadsheet may read from its query: the
// report's only list, in its body, inside no frame that repeats, steps
// through rows or may be hidden on some pages or by a condition; over a
// query (its own or the report's; no crosstab), with detail rows; every
// column a text of one bound value without a query of its own, never
// hidden on some pages or by a condition. Null when the pages must be
// formatted for the sheet.
AtListFr* FindSpreadsheetRowList(AtRepFr& report);

class SpreadsheetListRows {
public:
    // The rows after dwAfter; the list's columns as they stand now (the
    // pages formatted so far have prepared them).
    SpreadsheetListRows(AtListFr& list, DWORD dwAfter, SpreadsheetNumberFormats& formats);
    // Its group-level lookup holds the walk itself.
    SpreadsheetListRows(const SpreadsheetListRows&) = delete;
    SpreadsheetListRows& operator=(const SpreadsheetListRows&) = delete;

    // Moves to the next row that shows a cell; false after the last row
    // (or where a fetch failed: the query tells).
    bool Next();
    DWORD GetRow() const { return m_dwRow; }
    // The cells of a row: one per column that a page's row shows.
    size_t GetCellCount() const { return m_sources.size(); }
    // The cell at the position in the current row, as the page's row cell
    // there reads (its text's memory kept for the next cell).
    void ReadCell(size_t nCell, SpreadsheetCell& out);

private:
    int GroupLevelOf(AtRepObj& body);

    AtListFr& m_list;
    DWORD m_dwRow;
    std::vector<SpreadsheetCellSource> m_sources;
    // Every row shows a cell (a shown column outside the groups); else each
    // row is asked.
    bool m_bEveryRow = false;
    std::vector<std::pair<const AtRepObj*, int>> m_groupLevels;
    std::function<int(AtRepObj&)> m_levelOf = [this](AtRepObj& body) { return GroupLevelOf(body); };
    // The current row's place in the query its last cell was read from.
    const AtQuery* m_pRowQuery = nullptr;
    const BYTE* m_pRow = nullptr;
};
