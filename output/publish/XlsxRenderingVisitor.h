// The spreadsheet visitor: writes the lists of a report's pages as one
// sheet of an XLSX workbook. The publisher calls Begin with the first page,
// then per page SetLastPageRow and lets the page accept the visitor, then
// EndDocument.
//
// A list gives a heading row of its column titles, then one sheet row per
// list row, cell by cell: a cell that shows one query column holds the
// column's value (numbers as numbers, dates and times as dates with a number
// format from the column's display format, texts as texts), also where the
// list does not show a repeated value again; any other cell holds its text.
// Group headers and footers and the objects outside lists are left out:
// the sheet holds the lists' rows. After a page, the rows of a plain list
// may come straight from its query (ContinueListRows). The workbook is
// written in the library's constant-memory mode, a row at a time.
//
// User-interface thread only.
#pragma once

#include "RenderingVisitor.h"
#include "SpreadsheetCells.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AtListFr;
class IReportViewState;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class SpreadsheetVisitor : public RenderingVisitor {
public:
    // Opens the workbook at the output file name; false when it cannot.
    virtual bool Begin(InRepObj& firstPage) = 0;
    // Writes and closes the workbook; false when it could not be written.
    virtual bool EndDocument() = 0;
    virtual void SetOutputFileName(std::string path) = 0;
    // The page about to be visited ends its page row (no more pages down).
    virtual void SetLastPageRow(bool bLast) = 0;
    virtual void SetView(IReportViewState* pView) = 0;
    // Writes the list's rows after the last row a page gave, read from its
    // query (SpreadsheetListRows.h) in place of the pages that would
    // follow; false when it writes none that way (the publisher then goes
    // on with the pages). The list is the one FindSpreadsheetRowList
    // answered for the report.
    virtual bool ContinueListRows(AtListFr&) { return false; }
};

class XlsxRenderingVisitor : public SpreadsheetVisitor {
public:
    XlsxRenderingVisitor();
    ~XlsxRenderingVisitor() override;

    bool Begin(InRepObj& firstPage) override;
    bool EndDocument() override;
    void SetOutputFileName(std::string path) override { m_path = std::move(path); }
    void SetLastPageRow(bool bLast) override { m_bLastPageRow = bLast; }
    void SetView(IReportViewState* pView) override { m_pView = pView; }
    // Once a page has given a row of the list.
    bool ContinueListRows(AtListFr& list) override;

    // Frames are walked for the lists they hold.
    void VisitPage(InRepFr& instance) override;
    void VisitCrosstabForm(InXFormFr& instance) override;
    void VisitForm(InFormFr& instance) override;
    void VisitFixed(InFixedFr& instance) override;
    void VisitFrame(InFrame& instance) override;
    void VisitList(InListFr& instance) override;
    void VisitColumnTitles(InColumnTitles&) override {}  // written with its list
    void VisitRow(RowInst& row) override;
    void VisitBand(ListInst&) override {}
    void VisitGroupBand(HFInst&) override {}
    void VisitSpacer(InSpacer&) override {}
    void VisitTitle(InTitleFr&) override {}
    void VisitText(InTextFr&) override {}
    void VisitGraph(InGraph&) override {}
    void VisitOleObject(InOleObject&) override {}
    void VisitPicture(InRepBMP&) override {}
    void VisitInstance(InRepObj&) override {}

    // The sheet rows written so far, and whether a write failed.
    unsigned GetRowCount() const { return m_nRow; }
    bool HasFailed() const { return m_bFailed; }
    bool IsLastPageRow() const { return m_bLastPageRow; }
    // The sheet rows read from a list's query rather than from pages.
    unsigned GetRowsFromQuery() const { return m_nRowsFromQuery; }
    IReportViewState* GetView() const { return m_pView; }

private:
    void WriteCell(unsigned nColumn, const SpreadsheetCell& cell);
    // The workbook's format of the cell's pattern, kept for its column: the
    // cells of a column share their pattern, so a cell asks no map.
    lxw_format* ColumnFormat(unsigned nColumn, const std::string* pPattern);
    // The workbook's format of a pattern of the formats cache (none for
    // the general format), made once per pattern.
    lxw_format* NumberFormat(const std::string* pPattern);

    std::string m_path;
    std::string m_tmpdir;  // the library's row files, kept for the workbook's life
    bool m_bLastPageRow = true;
    IReportViewState* m_pView = nullptr;
    lxw_workbook* m_pWorkbook = nullptr;
    lxw_worksheet* m_pSheet = nullptr;
    lxw_format* m_pHeadingFormat = nullptr;
    std::map<std::string, lxw_format*> m_formats;  // owned by the workbook
    std::unordered_map<const std::string*, lxw_format*> m_formatsOfPatterns;
    // Each column's last pattern and its format.
    std::vector<std::pair<const std::string*, lxw_format*>> m_columnFormats;
    SpreadsheetNumberFormats m_numberFormats;
    // The list cells' sources, found once per cell position.
    SpreadsheetCellReader m_cells{m_numberFormats};
    const AtListFr* m_pHeadedList = nullptr;      // the list the last heading row was for
    // The list being visited, and the list and key of the last row written
    // from a page.
    const AtListFr* m_pVisitedList = nullptr;
    const AtListFr* m_pLastRowList = nullptr;
    DWORD m_dwLastRow = 0;
    unsigned m_nRowsFromQuery = 0;
    SpreadsheetCell m_cell;  // a row walk's cell, its text's memory kept
    bool m_bColumnsSet = false;
    unsigned m_nRow = 0;
    bool m_bFailed = false;
};

class SpreadsheetVisitorFactory {
public:
    virtual ~SpreadsheetVisitorFactory() = default;
    virtual std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() = 0;
};

class BuiltInSpreadsheetVisitorFactory : public SpreadsheetVisitorFactory {
public:
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override {
        return std::make_unique<XlsxRenderingVisitor>();
    }
};
