// The spreadsheet form of a list cell: the typed value of a cell that shows
// one query column (numbers as numbers, dates and times as day numbers of
// the spreadsheet's calendar, texts as texts) and the number format derived
// from the column's display format; any other cell is its shown text.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class AtDataFormat;
class AtRepObj;
class CObject;
class InRepObj;

struct SpreadsheetCell {
    enum Kind { Empty, Number, Boolean, DateTime, Text };
    Kind kind = Empty;
    double number = 0;  // a number, a boolean (0 or 1), or a day number
    std::string text;
    // The cell's number format, held by the formats cache (none, or an
    // empty one, for the spreadsheet's general format).
    const std::string* pNumberFormat = nullptr;
};

// The number formats of the display formats one publish meets, each
// derived once (the layout, and so every display format, stays as it is
// while the pages are published).
class SpreadsheetNumberFormats {
public:
    const std::string& Find(const AtDataFormat& format, int nDataType, int nSqlType, int nScale);

private:
    std::map<std::tuple<const AtDataFormat*, int, int, int>, std::string> m_formats;
};

// The value the cell instance stands for in its row: the column's value
// for a cell that shows one column (also a spacer or a repeated value that
// the list does not show again), else its text. The number formats come
// from the cache, which must outlive the cell read.
SpreadsheetCell ReadSpreadsheetCell(InRepObj& cell, SpreadsheetNumberFormats& formats);

// What a cell's read needs of its layout object, found once for a column of
// list cells (they share it): the query column the cell shows, its types
// and number format. Made by ResolveSpreadsheetCellSource.
struct SpreadsheetCellSource {
    const CObject* pLayout = nullptr;  // the layout object it was found for
    const class ReportQColMediator* pColumnMediator = nullptr;  // null: the cell is its text
    const class AtQCol* pColumn = nullptr;
    int nType = 0;
    // A number or date read from its bytes in the row.
    bool bRawValue = false;
    // A text of varying length, its bytes in the row taken as they stand.
    bool bRawText = false;
    // The column's SQL type as its bytes hold it (dates of a snapshot are
    // kept as numbers), and its scale and precision.
    int nSqlType = 0;
    int nScale = 0;
    int nPrecision = 0;
    const std::string* pNumberFormat = nullptr;
};

// The source of a cell of the layout object (a cell's, or a list column
// body's): the query column it shows when it is a text of one bound value,
// else none (the cell is then its text).
SpreadsheetCellSource ResolveSpreadsheetCellSource(AtRepObj* pLayout, SpreadsheetNumberFormats& formats);

// The value of a source that shows a query column (pColumnMediator set) in
// the row, into out (its text's memory kept for the next value). pRow: the
// row's place in the column's query (AtQuery::GetRowAddress) when the
// caller found it for the row's other cells, else null.
void ReadSpreadsheetValue(const SpreadsheetCellSource& source, DWORD dwRow, const BYTE* pRow, SpreadsheetCell& out);

// Reads the cells of list rows, keeping each cell position's source while
// the cells there come from the same layout object.
class SpreadsheetCellReader {
public:
    explicit SpreadsheetCellReader(SpreadsheetNumberFormats& formats) : m_formats(formats) {}
    // The cell at position nCell of its row.
    SpreadsheetCell Read(size_t nCell, InRepObj& cell);

private:
    SpreadsheetNumberFormats& m_formats;
    std::vector<SpreadsheetCellSource> m_sources;
};

// The number that the bytes of a value of the SQL type (an integer or a
// packed decimal of the length, scale and precision) stand for, read
// without making its text: the same double as reading the value's plain
// text gives. False for any other type, and for a value of more digits
// than a double holds exactly (its text is read then).
bool ReadExactSpreadsheetNumber(int nSqlType, int nLength, int nScale, int nPrecision, const BYTE* pValue,
                                double& rValue);

// The day number of the spreadsheet's calendar (day 1 = 1900-01-01, with
// day 60 for the leap day that calendar counts in 1900) of a date
// (yyyymmdd, 0 none) and a time (hh * 10^7 + mm * 10^5 + ss * 10^3 + ms).
double SpreadsheetDayNumber(LONG date, LONG time);

// The number format of a display format for a value of the data type
// (2 number, 4 date, 5 time, 6 date-time), the SQL type and scale: its
// positive, negative and zero sections (the named formats through the
// built-in ones); a date or time kind never gets the general format.
std::string SpreadsheetNumberFormat(const AtDataFormat& format, int nDataType, int nSqlType, int nScale);
