// DataDefinitionLevels: the level list of the data definition dialog of a
// report query column (the column's expression with the group level its
// summary is computed at). The list is shown for a column that is neither
// grouped nor a detail column; it is refilled after every change of the
// edited expression, its entries read as level states, and OK writes the
// expression into the column and associates or ungroups it accordingly.
//
// Level states: 0 on the detail rows (a summary: for the whole report),
// 1 associated with a group level, 2 a summary for the whole report at its
// natural level, 3 a summary at the named level, 4 the automatic grouping
// entry of a plain column while the query's grouping switch is on.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtExpr;
class AtPowerQuery;
class AtQCol;
class AtQuery;

class DataDefinitionLevels {
public:
    // The column and the query it belongs to (first of the dialog's query
    // map); a query other than a list query has no level list.
    DataDefinitionLevels(AtQCol& column, AtQuery* pQuery);

    // The level list is shown.
    bool IsUsed() const { return m_bUsed; }
    // After a change of the edited expression (bSummary: it holds an
    // aggregate without a for clause); true when the list was filled again.
    bool OnExpressionChanged(bool bSummary);
    const std::vector<CString>& GetEntries() const { return m_entries; }
    int GetSelection() const { return m_nSelection; }
    // The user chose an entry.
    void OnLevelChanged(int nEntry);

    int GetState() const { return m_nState; }
    int GetLevel() const { return m_nLevel; }
    const CString& GetLevelName() const { return m_levelName; }

    // OK: the edited expression (taken) becomes the column's, with the
    // aggregate option; then the chosen level is applied.
    void Apply(std::unique_ptr<AtExpr> pExpression, BOOL bAggregateOption);

private:
    bool GroupingSwitchOn() const;
    void SettleState(bool bSummary, bool bGrouping);
    void FillEntries(bool bGrouping);
    void ApplyLevel();

    AtQCol& m_column;
    AtPowerQuery* m_pQuery;
    bool m_bUsed = false;
    bool m_bFilled = false;
    bool m_bSummary = false;
    int m_nState = 0;
    int m_nLevel = 0;
    CString m_levelName;
    int m_nSelection = -1;
    std::vector<CString> m_entries;
};
