/*
 * Turns a query column into the prompt values a drill-through target receives, appending them to
 * the caller's list. A detail column yields its key columns' values and returns early; any other
 * column yields one value, read from the given row. Both paths end in Append, which tags the value
 * with its column's catalog id, and both run with the column text mode switched off.
 */
#include "ColumnDrillValues.h"

#include "AtQCol.h"
#include "CExprStructural.h"
#include "CollLists.h"
#include "PromptValueExpr.h"
#include "ReportColumn.h"
#include "layout/format/DisplayValueFormat.h"

#include <memory>

namespace {

// Column nodes made while values are collected write no text of their own;
// the mode in force comes back afterwards, also on an error.
class DbColTextModeOff {
public:
    DbColTextModeOff() : m_bPrevious(SetDbColTextMode(FALSE)) {}
    ~DbColTextModeOff() { SetDbColTextMode(m_bPrevious); }
    DbColTextModeOff(const DbColTextModeOff&) = delete;
    DbColTextModeOff& operator=(const DbColTextModeOff&) = delete;

private:
    BOOL m_bPrevious;
};

// The list stores plain pointers, so release() gives up ownership here and whoever owns the list
// must delete the elements.
void Append(CObList& list, std::unique_ptr<PromptValueExpr> pValue, const AtQCol& column) {
    const CatListID id = QueryColumnCatalogId(column);
    pValue->SetCatalogId(&id);
    list.AddTail(pValue.release());
}

}  // namespace

void CollectDrillValues(AtQCol& column, CObList& list, DWORD dwRow, const CString& patternText) {
    const DbColTextModeOff textModeOff;
    if (column.IsDetailColumn()) {
        CObList keys;
        CPtrList values;
        column.GetKeyColumns(keys);
        column.GetKeyValues(values);
        POSITION k = keys.GetHeadPosition();
        POSITION v = values.GetHeadPosition();
        while (k != nullptr && v != nullptr) {
            auto* pKey = static_cast<AtQCol*>(keys.GetNext(k));
            const auto* pValue = static_cast<const AtQColKeyValue*>(values.GetNext(v));
            // Both positions have already moved on, so skipping a null entry keeps keys and values
            // paired.
            if (pKey == nullptr || pValue == nullptr) continue;
            // The format follows the key column's own data type, which may differ from that of the
            // column shown.
            const DisplayValueFormat format(DataTypeToFormatType(pKey->GetDataType()), patternText);
            CString text;
            pKey->FormatRawValue(pValue->pData, pValue->bNull, text, format);
            Append(list, std::make_unique<PromptValuePair>(pKey->GetName(), text, FALSE, pKey->GetAssociatedColumn()),
                   *pKey);
        }
        return;
    }
    CString text;
    column.FormatValue(dwRow, text, patternText);
    if (text.IsEmpty()) Append(list, std::make_unique<PromptValueNULL>(column.GetName(), nullptr), column);
    else Append(list, std::make_unique<PromptValuePair>(column.GetName(), text, FALSE, nullptr), column);
}
