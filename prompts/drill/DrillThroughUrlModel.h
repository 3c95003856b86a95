// The web drill-through of a row: its form fields, and the dialog that
// lists the query-definition targets of the clicked column, shows the
// address and sends the request (template 1012). The windowed program
// shows the dialog; the report view's drill-through command sends the
// fields of one target without it.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "DrillFilterElement.h"
#include "WebQuery.h"
#include "wintypes.h"

#include <vector>

class AtQuery;
class DrillDownPath;

// What the web drill-through needs of the row the user drilled from (the
// source report's query and row).
class IDrillRowSource {
public:
    virtual ~IDrillRowSource() = default;
    // The values that a drill filter built for the target from the row
    // applies, detail side and summary side; FALSE when the filter has no
    // conditions.
    virtual BOOL GetAppliedValues(const DrillDownPath& target, std::vector<DrillFilterElement>& rDetail,
                                  std::vector<DrillFilterElement>& rSummary) = 0;
};

// The row of a query the user drilled from: for a target, the values of
// the row in the source columns the target links (as SQL-literal texts)
// become a drill filter over the query's filters and columns, and the
// filter's applied values are the row's.
class QueryDrillRowSource : public IDrillRowSource {
public:
    // The query is not owned; columnName names the column drilled from.
    QueryDrillRowSource(AtQuery& query, DWORD dwRow, const CString& columnName)
        : m_query(query), m_dwRow(dwRow), m_columnName(columnName) {}
    BOOL GetAppliedValues(const DrillDownPath& target, std::vector<DrillFilterElement>& rDetail,
                          std::vector<DrillFilterElement>& rSummary) override;

private:
    AtQuery& m_query;
    DWORD m_dwRow;
    CString m_columnName;
};

// The "filter" value for a target (empty without a target or a source, or
// when the filter has no conditions); see WriteDrillFilterParam.
CString GetDrillFilterParam(const DrillDownPath* pTarget, IDrillRowSource* pSource, BOOL bHtml);

// Appends the fields "query" (the query value in lower case) and "filter"
// to the list and answers how many fields it holds then; 0, appending
// nothing, without a list, a target or a source.
int GetDrillUrlParams(const DrillDownPath* pTarget, IDrillRowSource* pSource, std::vector<WebFormField>* pFields,
                      BOOL bHtml);

// Sends the drill of a row to a query-definition target: the fields go to
// the base URL through the desktop's handler. FALSE when nothing was sent.
BOOL SendWebDrillThrough(const DrillDownPath& target, IDrillRowSource& source);

class DrillThroughUrlModel {
public:
    // Copies of the targets (sharing their links); source: the drilled row
    // (null: nothing is shown or sent).
    DrillThroughUrlModel(IDrillRowSource* pSource, const CObList& targets);
    ~DrillThroughUrlModel();
    DrillThroughUrlModel(const DrillThroughUrlModel&) = delete;
    DrillThroughUrlModel& operator=(const DrillThroughUrlModel&) = delete;

    // One item per target: the file name and extension of its path.
    int GetItemCount() const { return m_targets.GetCount(); }
    CString GetItemText(int nIndex) const;
    // Selects the first item when there is one.
    void Initialize();
    int GetSelection() const { return m_nSelection; }
    // A new selection: the address of its target is shown.
    void Select(int nIndex);
    // The base URL with the percent-encoded query and filter values.
    const CString& GetAddress() const { return m_address; }
    // The button: sends the selected target's drill; FALSE when nothing was
    // sent (no source, no selection, no fields, or the launch failed).
    BOOL Submit();

private:
    const DrillDownPath* TargetAt(int nIndex) const;

    IDrillRowSource* m_pSource;
    CObList m_targets;  // DrillDownPath copies, one reference each
    int m_nSelection = -1;
    CString m_address;
};
