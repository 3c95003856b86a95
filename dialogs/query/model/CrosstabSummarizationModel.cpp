/*
 * Edits how one crosstab cell is summarized, on a working copy of its checks and its kind. The
 * constructor reads the cell's record into one list of entries per edge, each ending in the grand
 * total, and picks the stored kind. Select, CheckRow and CheckColumn then change only the working
 * copy, and Apply writes it into the record, so dropping the object without Apply leaves the cell
 * as it was. The checks of both edges together also give one picture index, which selects a bitmap
 * or drives the drawn picture.
 */
#include "CrosstabSummarizationModel.h"

#include <algorithm>
#include <stdexcept>

#include "ColumnVisitors.h"
#include "CrosstabMetaQuery.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace {

// Query column data types as the kinds depend on them.
constexpr int kBoolean = 1;
constexpr int kCharacter = 3;
constexpr int kDate = 4;
constexpr int kBlob = 8;

// None must stay first in every list: Select takes entry 0 to mean no summary, and the constructor
// falls back to entry 0 when the stored kind is not offered for the type. A data type not named
// here gets the full list with Sum and Avg.
std::vector<int> KindsForType(int nDataType) {
    using namespace CellAggregate;
    if (nDataType == kBoolean || nDataType == kCharacter || nDataType == kBlob) return {None, Count};
    if (nDataType == kDate) return {None, Count, Min, Max};
    return {None, Sum, Count, Min, Max, Avg};
}

// Throws instead of returning null because the constructor binds the result to a reference member.
// The record has to stay in place for as long as the model is used.
CrosstabCell& CellOf(CrosstabMetaQuery& metaQuery, const Column& cell) {
    CrosstabCell* pCell = metaQuery.FindCell(cell.GetId());
    if (pCell == nullptr) throw std::invalid_argument("the column is no cell of the crosstab");
    return *pCell;
}

// The outer items of the edge with their flags, then the total.
std::vector<SummaryLevelEntry> EdgeEntries(const CrosstabMetaQuery& metaQuery, const std::vector<LONG>& ids,
                                           const CrosstabCell& cell, int nTotal) {
    std::vector<SummaryLevelEntry> entries;
    // The innermost item is left out. Writing the bound as i + 1 keeps the unsigned size of an
    // empty edge from wrapping below zero. Ids 5, 8, 9 give entries for 5 and 8 and then the
    // total; one id or none gives the total alone.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        // An item without a stored flag counts as unchecked.
        const auto flag = cell.itemFlags.find(ids[i]);
        entries.push_back({ids[i], std::string(metaQuery.GetColumn(ids[i]).GetName().GetString()),
                           flag != cell.itemFlags.end() && flag->second != 0});
    }
    entries.push_back({-1, ZelGetString(IDS_XTAB_SUMMARY_TOTAL), nTotal != 0});
    return entries;
}

// 0 nothing, 1 subtotals only, 2 the total only, 3 both.
int EdgePictureState(const std::vector<SummaryLevelEntry>& entries) {
    // The last entry is the total and is kept out of the search for subtotals. EdgeEntries adds it
    // for an empty edge too, so end() - 1 and back() have an element to refer to.
    const bool bSub = std::any_of(entries.begin(), entries.end() - 1, [](const SummaryLevelEntry& e) { return e.bChecked; });
    return (bSub ? 1 : 0) + (entries.back().bChecked ? 2 : 0);
}

}  // namespace

// m_cell has to be initialized before the two entry lists, which read its flags and totals. A
// column that is no cell throws here, before anything else is built.
CrosstabSummarizationModel::CrosstabSummarizationModel(CrosstabMetaQuery& metaQuery, const Column& cell)
    : m_cell(CellOf(metaQuery, cell)),
      m_kinds(KindsForType(ColumnInfoVisitor(cell).GetDataType())),
      m_rows(EdgeEntries(metaQuery, metaQuery.GetRowItemIds(), m_cell, m_cell.rowTotal)),
      m_columns(EdgeEntries(metaQuery, metaQuery.GetColumnItemIds(), m_cell, m_cell.columnTotal)) {
    const auto found = std::find(m_kinds.begin(), m_kinds.end(), m_cell.summaryAggregate);
    const int nEntry = found != m_kinds.end() ? static_cast<int>(found - m_kinds.begin()) : 0;
    // m_nPrevious is still -1 at this point, so a stored kind other than None keeps the checks
    // just read from the record; only entry 0 clears them.
    Select(nEntry);
}

std::string CrosstabSummarizationModel::CellName() const { return m_cell.column.GetName().GetString(); }

UINT CrosstabSummarizationModel::KindTextId(int nKind) {
    switch (nKind) {
        case CellAggregate::Sum: return IDS_XTAB_SUMMARY_SUM;
        case CellAggregate::Count: return IDS_XTAB_SUMMARY_COUNT;
        case CellAggregate::Min: return IDS_XTAB_SUMMARY_MIN;
        case CellAggregate::Max: return IDS_XTAB_SUMMARY_MAX;
        case CellAggregate::Avg: return IDS_XTAB_SUMMARY_AVG;
        default: return IDS_XTAB_SUMMARY_NONE;
    }
}

UINT CrosstabSummarizationModel::FirstDescriptionId() const {
    switch (Kind()) {
        case CellAggregate::Sum: return IDS_XTAB_SUMMARY_SUM_ABOUT;
        case CellAggregate::Count: return IDS_XTAB_SUMMARY_COUNT_ABOUT;
        case CellAggregate::Min: return IDS_XTAB_SUMMARY_MIN_ABOUT;
        case CellAggregate::Max: return IDS_XTAB_SUMMARY_MAX_ABOUT;
        case CellAggregate::Avg: return IDS_XTAB_SUMMARY_AVG_ABOUT;
        default: return IDS_XTAB_SUMMARY_NONE_ABOUT;
    }
}

UINT CrosstabSummarizationModel::SecondDescriptionId() const {
    return Kind() == CellAggregate::None ? IDS_XTAB_SUMMARY_NONE_LEVELS : IDS_XTAB_SUMMARY_LEVELS;
}

void CrosstabSummarizationModel::SetAll(bool bChecked) {
    for (auto& entry : m_rows) entry.bChecked = bChecked;
    for (auto& entry : m_columns) entry.bChecked = bChecked;
}

// Checks change only on the way into or out of None. Going from Sum to Avg keeps them, while Sum,
// None, Avg ends with everything checked, because None cleared the earlier choice. An entry
// outside the list is ignored, which keeps m_nSelection valid for Kind(), where it is used as an
// index without a test.
void CrosstabSummarizationModel::Select(int nEntry) {
    if (nEntry < 0 || static_cast<size_t>(nEntry) >= m_kinds.size()) return;
    m_nSelection = nEntry;
    m_bListsEnabled = true;
    if (nEntry == 0) {
        // No summary: no level and no total either.
        SetAll(false);
        m_bListsEnabled = false;
    } else if (m_nPrevious == 0) {
        // Summaries switched on again: every level and both totals.
        SetAll(true);
    }
    m_nPrevious = nEntry;
}

// Ignored while the lists are disabled, so None keeps every level and total unchecked until
// another kind is selected.
void CrosstabSummarizationModel::CheckRow(size_t nEntry, bool bChecked) {
    if (m_bListsEnabled && nEntry < m_rows.size()) m_rows[nEntry].bChecked = bChecked;
}

void CrosstabSummarizationModel::CheckColumn(size_t nEntry, bool bChecked) {
    if (m_bListsEnabled && nEntry < m_columns.size()) m_columns[nEntry].bChecked = bChecked;
}

// Each edge takes two bits, the rows the higher pair: subtotals only on the rows (1) with both on
// the columns (3) gives 1 * 4 + 3 = 7.
int CrosstabSummarizationModel::PictureIndex() const { return EdgePictureState(m_rows) * 4 + EdgePictureState(m_columns); }

UINT CrosstabSummarizationModel::PictureBitmapId() const {
    // Rows (nothing, subtotals, total, both) by columns in the same order.
    static const UINT kBitmaps[16] = {320, 324, 322, 323, 321, 327, 330, 331, 325, 326, 332, 334, 328, 329, 335, 333};
    // Index 7 picks bitmap 331. The ids do not rise with the index, so 320 plus the index cannot
    // replace the table.
    const int nIndex = PictureIndex();
    return nIndex >= 0 && nIndex < 16 ? kBitmaps[nIndex] : 320;
}

void CrosstabSummarizationModel::Apply() {
    // Row and column items share one itemFlags map, keyed by item id. The loop stops before the
    // total, whose id of -1 must not become a key; its check goes to rowTotal. The innermost items
    // are not listed, so their flags are not written.
    for (size_t i = 0; i + 1 < m_rows.size(); ++i) m_cell.itemFlags[m_rows[i].nItemId] = m_rows[i].bChecked ? 1 : 0;
    m_cell.rowTotal = m_rows.back().bChecked ? 1 : 0;
    for (size_t i = 0; i + 1 < m_columns.size(); ++i)
        m_cell.itemFlags[m_columns[i].nItemId] = m_columns[i].bChecked ? 1 : 0;
    m_cell.columnTotal = m_columns.back().bChecked ? 1 : 0;
    m_cell.summaryAggregate = Kind();
}

void CrosstabSummarizationModel::DrawPicture(CDC& dc, const RECT& rect, int nPictureIndex) {
    // Besides choosing the plain picture, this keeps both the quotient and the remainder below
    // within 0 to 3.
    if (nPictureIndex < 0 || nPictureIndex > 15) nPictureIndex = 0;
    // The bands of an edge: its header, two groups of values with the
    // subtotal after the first when the state has one, and the total when
    // it has one.
    enum Band { Header, Values, Subtotal, Total };
    // The two bits of the state are tested separately: state 0 gives three bands, and state 3
    // gives five, namely header, values, subtotal, values, total.
    auto bands = [](int nState) {
        std::vector<Band> list{Header, Values};
        if ((nState & 1) != 0) list.push_back(Subtotal);
        list.push_back(Values);
        if ((nState & 2) != 0) list.push_back(Total);
        return list;
    };
    const std::vector<Band> rows = bands(nPictureIndex / 4);
    const std::vector<Band> columns = bands(nPictureIndex % 4);
    const int nWidth = rect.right - rect.left;
    const int nHeight = rect.bottom - rect.top;
    const CBrush header(RGB(192, 192, 192));
    const CBrush value(RGB(255, 255, 255));
    const CBrush subtotal(RGB(176, 208, 240));
    const CBrush total(RGB(64, 112, 192));
    dc.FillRect(rect, CBrush(RGB(128, 128, 128)));  // the grid between the cells
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            // Each border is multiplied out before the division, so rounding does not add up: 100
            // pixels over three columns start at 0, 33 and 66, and the last column reaches 100
            // before its grid pixel is taken off.
            const int nColumns = static_cast<int>(columns.size());
            const int nRows = static_cast<int>(rows.size());
            // One pixel of the cell's right and bottom is left for the grid.
            const RECT cell{rect.left + nWidth * static_cast<int>(c) / nColumns,
                            rect.top + nHeight * static_cast<int>(r) / nRows,
                            rect.left + nWidth * static_cast<int>(c + 1) / nColumns - 1,
                            rect.top + nHeight * static_cast<int>(r + 1) / nRows - 1};
            const Band row = rows[r];
            const Band column = columns[c];
            // The order of the tests decides where bands cross: header wins over total, and total
            // over subtotal, so a subtotal row has the total's shade where it meets a total
            // column.
            const CBrush& brush = row == Header || column == Header  ? header
                                  : row == Total || column == Total ? total
                                  : row == Subtotal || column == Subtotal ? subtotal
                                                                          : value;
            dc.FillRect(cell, brush);
        }
    }
}

}  // namespace querydlg
