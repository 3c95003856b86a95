// How one cell of a crosstab is summarized, without windows: the summary
// kind its data type allows (none, sum, count, minimum, maximum, average),
// at which outer levels of the row and column edges it has subtotals, and
// whether it has the row and column grand totals, with the picture of that
// combination. OK writes the cell's record; nothing changes before.
#pragma once

#include <string>
#include <vector>

#include "Column.h"
#include "Geometry.h"
#include "wintypes.h"

class CDC;
class CrosstabMetaQuery;
struct CrosstabCell;

namespace querydlg {

struct SummaryLevelEntry {
    LONG nItemId = -1;  // -1: the edge's grand total (the last entry)
    std::string text;
    bool bChecked = false;
};

class CrosstabSummarizationModel {
public:
    // The cell must have a record (the caller checks with FindCell).
    CrosstabSummarizationModel(CrosstabMetaQuery& metaQuery, const Column& cell);

    std::string CellName() const;
    // The summary kinds the combo offers, in order, and their texts.
    const std::vector<int>& Kinds() const { return m_kinds; }
    static UINT KindTextId(int nKind);
    int Selection() const { return m_nSelection; }
    int Kind() const { return m_kinds[static_cast<size_t>(m_nSelection)]; }
    // The two description texts of the chosen kind.
    UINT FirstDescriptionId() const;
    UINT SecondDescriptionId() const;

    // The outer levels of each edge (the innermost is never listed), then
    // its grand total.
    const std::vector<SummaryLevelEntry>& RowEntries() const { return m_rows; }
    const std::vector<SummaryLevelEntry>& ColumnEntries() const { return m_columns; }
    bool AreListsEnabled() const { return m_bListsEnabled; }

    // The combo's selection change.
    void Select(int nEntry);
    void CheckRow(size_t nEntry, bool bChecked);
    void CheckColumn(size_t nEntry, bool bChecked);

    // The bitmap (320 to 335) of the checked combination.
    int PictureIndex() const;
    UINT PictureBitmapId() const;

    // OK: the checks and the kind into the cell's record.
    void Apply();

    // The picture of a combination (PictureIndex: rows' state times 4 plus
    // the columns'; each 0 nothing, 1 subtotals, 2 the total, 3 both) over
    // the rectangle: a small crosstab whose subtotal and total rows and
    // columns are shaded as the combination has them. An index outside 0
    // to 15 draws the picture of nothing.
    static void DrawPicture(CDC& dc, const RECT& rect, int nPictureIndex);

private:
    void SetAll(bool bChecked);

    CrosstabCell& m_cell;
    std::vector<int> m_kinds;
    std::vector<SummaryLevelEntry> m_rows;
    std::vector<SummaryLevelEntry> m_columns;
    int m_nSelection = 0;
    int m_nPrevious = -1;
    bool m_bListsEnabled = true;
};

}  // namespace querydlg
