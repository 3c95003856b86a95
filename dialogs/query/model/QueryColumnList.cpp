/*
 * Picks columns from a query's own list, in list order, and gives the pictures and text for one.
 * The pointers handed out are the query's, so they must not be used after its columns are gone.
 */
#include "QueryColumnList.h"

#include "AtQCol.h"
#include "AtQuery.h"

namespace querydlg {

namespace {
constexpr int kNumberType = 2;
constexpr int kColumnImage = 2;
constexpr int kDescribedImage = 24;
}  // namespace

std::vector<AtQCol*> QueryListColumns(AtQuery& query, bool bAllColumns, bool bNumbersOnly) {
    std::vector<AtQCol*> columns;
    CObList& list = query.GetColumnList();
    // GetNext returns the item and moves pos on, so a skipped column cannot stall the loop.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(list.GetNext(pos));
        if (!bAllColumns && pColumn->ExpressionRefersToDescribedColumn()) continue;
        if (bNumbersOnly && pColumn->GetDataType() != kNumberType) continue;
        columns.push_back(pColumn);
    }
    return columns;
}

std::vector<int> QueryColumnImages(const AtQuery& query, const AtQCol& column) {
    std::vector<int> images{kColumnImage};
    if (column.IsDescribedColumn() && !query.IsTypeInQuery()) images.push_back(kDescribedImage);
    return images;
}

std::string QueryColumnText(const AtQCol& column) {
    CString text;
    column.GetDisplayName(text);
    return text.GetString();
}

}  // namespace querydlg
