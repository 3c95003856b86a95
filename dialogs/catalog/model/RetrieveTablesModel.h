// The retrieval conditions as the Retrieve Tables dialog edits them: which
// owner classes and object kinds the database is listed for (a grid of
// check boxes, owner class by object kind, narrowed to what the database's
// features allow), and an optional name filter with its match mode and case
// switch. The caller's conditions change only on OK.
#pragma once

#include "CString.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "catalog/model/RetrConditions.h"

namespace catdlg {

class RetrieveTablesModel {
public:
    // Rows of the grid: owner class 1, owner class 2; columns: object kinds
    // 1, 2 and 3.
    static constexpr int kRows = 2;
    static constexpr int kColumns = 3;

    RetrieveTablesModel(RetrConditions& conditions, const MetaDataFeatures& features);

    BOOL IsCellEnabled(int nRow, int nColumn) const { return m_enabled[nRow][nColumn]; }
    BOOL IsCellChecked(int nRow, int nColumn) const { return m_checked[nRow][nColumn]; }
    // A click toggles the cell; its row's and column's flags follow.
    void ToggleCell(int nRow, int nColumn);

    BOOL IsFilterOn() const { return m_bFilterOn; }
    // The match mode, the filter text and the case switch are enabled only
    // with the filter on.
    void SetFilterOn(BOOL bOn) { m_bFilterOn = bOn; }
    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    const CString& GetFilterText() const { return m_filter; }
    void SetFilterText(const char* lpszText) { m_filter = lpszText != nullptr ? lpszText : ""; }
    BOOL IsCaseSensitive() const { return m_bCase; }
    void SetCaseSensitive(BOOL b) { m_bCase = b; }

    // An owner class and an object kind are chosen.
    BOOL IsOkEnabled() const;
    // Writes the conditions; FALSE (nothing written) while OK is disabled.
    BOOL Ok();

private:
    RetrConditions& m_conditions;
    // Owner classes 1 and 2, object kinds 1, 2 and 3.
    BOOL m_owner[kRows] = {FALSE, FALSE};
    BOOL m_kind[kColumns] = {FALSE, FALSE, FALSE};
    BOOL m_enabled[kRows][kColumns];
    BOOL m_checked[kRows][kColumns];
    BOOL m_bFilterOn;
    int m_nMode;
    CString m_filter;
    BOOL m_bCase;
};

}  // namespace catdlg
