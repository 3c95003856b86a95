#include "XlsxRenderingVisitor.h"

#include "SpreadsheetCells.h"
#include "SpreadsheetListRows.h"

#include "output/instances/InFixedFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include "layout/model/AtListFr.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// A sheet holds at most this many rows and columns.
constexpr unsigned kMaxRows = 1048576;
constexpr unsigned kMaxColumns = 16384;

// Layout units (0.1 mm) to the sheet's column width (characters of the
// default font, about 1.9 mm each).
double ColumnWidth(int nWidth) { return std::max(1.0, nWidth / 19.0); }

// The title instances of the band, left to right.
std::vector<InRepObj*> TitlesOf(InRepObj* pBand) {
    std::vector<InRepObj*> titles;
    InFrame* pFrame = pBand != nullptr ? pBand->AsFrame() : nullptr;
    if (pFrame == nullptr) return titles;
    for (int n = 0; n < pFrame->GetChildCount(); ++n)
        if (pFrame->GetChild(n) != nullptr) titles.push_back(pFrame->GetChild(n));
    std::stable_sort(titles.begin(), titles.end(),
                     [](InRepObj* a, InRepObj* b) { return a->GetPosition().x < b->GetPosition().x; });
    return titles;
}

RowInst* FirstRow(const InListFr& list) {
    for (size_t n = 0; n < list.GetBandCount(); ++n)
        if (auto* pRow = dynamic_cast<RowInst*>(list.GetBand(n))) return pRow;
    return nullptr;
}

}  // namespace

XlsxRenderingVisitor::XlsxRenderingVisitor() = default;

XlsxRenderingVisitor::~XlsxRenderingVisitor() {
    // A workbook not ended is dropped with what the library wrote of it.
    if (m_pWorkbook != nullptr) {
        workbook_close(m_pWorkbook);
        m_pWorkbook = nullptr;
    }
}

bool XlsxRenderingVisitor::Begin(InRepObj& firstPage) {
    if (m_pWorkbook != nullptr || m_path.empty()) return false;
    // The library's own row files lie beside the output, not in a shared
    // temporary folder.
    m_tmpdir = std::filesystem::path(m_path).parent_path().string();
    if (m_tmpdir.empty()) m_tmpdir = ".";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    m_pWorkbook = workbook_new_opt(m_path.c_str(), &options);
    if (m_pWorkbook == nullptr) return false;
    m_pSheet = workbook_add_worksheet(m_pWorkbook, nullptr);
    m_pHeadingFormat = workbook_add_format(m_pWorkbook);
    if (m_pSheet == nullptr || m_pHeadingFormat == nullptr) {
        m_bFailed = true;
        return false;
    }
    format_set_bold(m_pHeadingFormat);
    (void)firstPage;
    return true;
}

bool XlsxRenderingVisitor::EndDocument() {
    if (m_pWorkbook == nullptr) return false;
    // The library writes the rows into a file of its own without looking
    // at the answers of its writes: a full disk or a file-size limit would
    // give a workbook cut short that still closes without an error.
    if (m_pSheet != nullptr && m_pSheet->optimize_tmpfile != nullptr &&
        (std::fflush(m_pSheet->optimize_tmpfile) != 0 || std::ferror(m_pSheet->optimize_tmpfile) != 0))
        m_bFailed = true;
    const lxw_error status = workbook_close(m_pWorkbook);
    m_pWorkbook = nullptr;
    m_pSheet = nullptr;
    return status == LXW_NO_ERROR && !m_bFailed;
}

void XlsxRenderingVisitor::VisitPage(InRepFr& instance) { AcceptRenderingVisitorForChildren(instance, *this); }
void XlsxRenderingVisitor::VisitCrosstabForm(InXFormFr& instance) { AcceptRenderingVisitorForChildren(instance, *this); }
void XlsxRenderingVisitor::VisitForm(InFormFr& instance) { AcceptRenderingVisitorForChildren(instance, *this); }
void XlsxRenderingVisitor::VisitFixed(InFixedFr& instance) { AcceptRenderingVisitorForChildren(instance, *this); }
void XlsxRenderingVisitor::VisitFrame(InFrame& instance) { AcceptRenderingVisitorForChildren(instance, *this); }

lxw_format* XlsxRenderingVisitor::NumberFormat(const std::string* pPattern) {
    if (pPattern == nullptr || pPattern->empty()) return nullptr;
    // Every number cell asks: the pattern's address finds it at once.
    auto known = m_formatsOfPatterns.find(pPattern);
    if (known != m_formatsOfPatterns.end()) return known->second;
    lxw_format*& pFormat = m_formats[*pPattern];
    if (pFormat == nullptr) {
        pFormat = workbook_add_format(m_pWorkbook);
        if (pFormat != nullptr) format_set_num_format(pFormat, pPattern->c_str());
    }
    m_formatsOfPatterns.emplace(pPattern, pFormat);
    return pFormat;
}

lxw_format* XlsxRenderingVisitor::ColumnFormat(unsigned nColumn, const std::string* pPattern) {
    if (nColumn >= m_columnFormats.size()) m_columnFormats.resize(nColumn + 1, {nullptr, nullptr});
    auto& [pKnown, pFormat] = m_columnFormats[nColumn];
    if (pKnown != pPattern || pPattern == nullptr) {
        pKnown = pPattern;
        pFormat = NumberFormat(pPattern);
    }
    return pFormat;
}

void XlsxRenderingVisitor::WriteCell(unsigned nColumn, const SpreadsheetCell& cell) {
    if (nColumn >= kMaxColumns) return;
    const auto row = static_cast<lxw_row_t>(m_nRow);
    const auto col = static_cast<lxw_col_t>(nColumn);
    lxw_error status = LXW_NO_ERROR;
    switch (cell.kind) {
        case SpreadsheetCell::Empty: return;
        case SpreadsheetCell::Number:
        case SpreadsheetCell::DateTime:
            status = worksheet_write_number(m_pSheet, row, col, cell.number, ColumnFormat(nColumn, cell.pNumberFormat));
            break;
        case SpreadsheetCell::Boolean:
            status = worksheet_write_boolean(m_pSheet, row, col, cell.number != 0, nullptr);
            break;
        case SpreadsheetCell::Text:
            status = worksheet_write_string(m_pSheet, row, col, cell.text.c_str(), nullptr);
            break;
    }
    if (status != LXW_NO_ERROR) m_bFailed = true;
}

void XlsxRenderingVisitor::VisitList(InListFr& instance) {
    if (m_pSheet == nullptr) return;
    RowInst* pFirst = FirstRow(instance);
    // The column widths follow the first list's cells.
    if (!m_bColumnsSet && pFirst != nullptr) {
        m_bColumnsSet = true;
        const auto& cells = pFirst->GetCells();
        for (size_t c = 0; c < cells.size() && c < kMaxColumns; ++c)
            worksheet_set_column(m_pSheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 ColumnWidth(cells[c]->GetWidth()), nullptr);
    }
    // The heading row once per list, not again on the pages that continue
    // it: each title in the column it stands over.
    const AtListFr* pFrame = &instance.GetListFrame();
    if (pFrame != m_pHeadedList && instance.GetTitleBand() != nullptr && m_nRow < kMaxRows) {
        m_pHeadedList = pFrame;
        const std::vector<InRepObj*> titles = TitlesOf(instance.GetTitleBand());
        unsigned nNext = 0;
        for (InRepObj* pTitle : titles) {
            unsigned nColumn = nNext;
            if (pFirst != nullptr) {
                const int x = pTitle->GetPosition().x + pTitle->GetWidth() / 2;
                const auto& cells = pFirst->GetCells();
                for (size_t c = 0; c < cells.size(); ++c)
                    if (x >= cells[c]->GetPosition().x && x < cells[c]->GetPosition().x + cells[c]->GetWidth())
                        nColumn = static_cast<unsigned>(c);
            }
            nNext = nColumn + 1;
            auto* pText = dynamic_cast<InTextFr*>(pTitle);
            if (pText == nullptr || nColumn >= kMaxColumns) continue;
            if (worksheet_write_string(m_pSheet, static_cast<lxw_row_t>(m_nRow), static_cast<lxw_col_t>(nColumn),
                                       pText->GetText().GetString(), m_pHeadingFormat) != LXW_NO_ERROR)
                m_bFailed = true;
        }
        ++m_nRow;
    }
    m_pVisitedList = pFrame;
    for (size_t n = 0; n < instance.GetBandCount(); ++n) AcceptRenderingVisitor(*instance.GetBand(n), *this);
    m_pVisitedList = nullptr;
}

void XlsxRenderingVisitor::VisitRow(RowInst& row) {
    if (m_pSheet == nullptr) return;
    if (m_nRow >= kMaxRows) {
        // More rows than a sheet holds: the workbook would lose them.
        m_bFailed = true;
        return;
    }
    const auto& cells = row.GetCells();
    for (size_t c = 0; c < cells.size(); ++c) WriteCell(static_cast<unsigned>(c), m_cells.Read(c, *cells[c]));
    ++m_nRow;
    m_pLastRowList = m_pVisitedList;
    m_dwLastRow = row.GetKey();
}

bool XlsxRenderingVisitor::ContinueListRows(AtListFr& list) {
    if (m_pSheet == nullptr || m_pLastRowList != &list || list.HasRepeatCopies()) return false;
    SpreadsheetListRows rows(list, m_dwLastRow, m_numberFormats);
    while (rows.Next()) {
        if (m_nRow >= kMaxRows) {
            m_bFailed = true;  // more rows than a sheet holds
            break;
        }
        for (size_t c = 0; c < rows.GetCellCount(); ++c) {
            rows.ReadCell(c, m_cell);
            WriteCell(static_cast<unsigned>(c), m_cell);
        }
        ++m_nRow;
        ++m_nRowsFromQuery;
    }
    return true;
}
