// What the report view's query, retrieval, sort, filter, drill-through,
// property-page and display commands ask of the layers above the view: the
// query dialog, the report queries dialog, the prompts, the snapshot and
// value dialogs, the report and data-frame property sheets, message boxes,
// the document's flags that IReportViewDocument does not carry, and the
// usage monitor's features. The window layer (app/frames) answers with the
// program's dialogs; the view's tests answer with a recording fake.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include "query/mediators/ReportQueryMediator.h"

#include <functional>
#include <vector>

class AtFrame;
class AtRepObj;

// The query dialog's pages by number: 0 data, 1 sort, then for list and
// grouped queries 2 group and 3 filter, for crosstab queries 2 filter;
// the two pages after the filter page are the access and profile pages.
// -1 keeps the page a query dialog showed last.
constexpr int kQueryPageLast = -1;

// The choices of the snapshot dialog.
constexpr int kSnapshotRefresh = 0;
constexpr int kSnapshotGoLive = 1;

// Governor setting 15 (snapshots) as evaluated for the document and its
// query.
struct SnapshotGovernor {
    bool bHasValue = false;
    bool bHasLimit = false;
    bool bImposed = false;
    // The report's catalog stamp belongs to the open catalog.
    bool bCompatibleStamp = false;
};

// The property sheets of a report's data frame.
enum class DataFrameSheet { List, Form, Text };

class IViewQueryHost {
public:
    virtual ~IViewQueryHost() = default;

    // ---- the usage monitor: a handler's feature from entry to leave ----
    virtual void EnterFeature(int nFeature) = 0;
    virtual void LeaveFeature(int nFeature) = 0;

    // ---- the document beyond IReportViewDocument ----
    virtual BOOL IsTemplate() const = 0;
    virtual BOOL IsSnapshot() const = 0;
    virtual void SetSnapshot(BOOL bSnapshot) = 0;
    virtual BOOL IsModified() const = 0;
    virtual CString GetTitle() const = 0;
    // The report's file (empty before its first save).
    virtual CString GetPathName() const = 0;

    // ---- boxes ----
    // A message box of the text (MB_* type, optional %1); IDOK, IDYES, ...
    virtual int MessageBox(UINT nTextId, UINT nType, const CString& argument = CString()) = 0;

    // ---- queries ----
    // The query dialog on the last query of the chain; pFrame the object
    // whose query it is (null: the dialog works it out). IDOK or IDCANCEL.
    virtual int EditQuery(const QueryNameList& chain, int nStartPage, AtFrame* pFrame) = 0;
    // The report queries dialog: the chosen query's report object, null on
    // Cancel.
    virtual AtRepObj* ChooseReportQuery() = 0;

    // ---- retrieval, prompts, schedule, snapshot ----
    // The query's prompts asked again, or with bManage the prompt manager
    // run over them; TRUE when new answers were given.
    virtual BOOL AskQueryPrompts(const ReportQueryMediator& mediator, bool bManage) = 0;
    // The prepared statement of the query takes parameter variables.
    virtual BOOL HasParameterVariables(const ReportQueryMediator& mediator) = 0;
    // The query has prompts still to ask.
    virtual BOOL HasPromptsToAsk(const ReportQueryMediator& mediator) = 0;
    // A database or a hot file is attached, or the active profile asks to
    // minimise the connect time (the retrieval command may run).
    virtual BOOL CanRetrieve() = 0;
    virtual SnapshotGovernor EvaluateSnapshotSetting(const ReportQueryMediator& mediator) = 0;
    // The snapshot dialog: kSnapshotRefresh, kSnapshotGoLive, another
    // choice, or -1 for Cancel.
    virtual int RunSnapshotDialog() = 0;
    virtual void ShowQueryState(int nDataSourceKind, BOOL bRemoteSnapshot) = 0;
    // File Save; TRUE when the document is saved afterwards.
    virtual BOOL SaveDocument() = 0;
    // The schedule program found by the preferences; empty when none.
    virtual CString FindScheduleProgram() = 0;
    // Starts the program with its arguments (no shell); FALSE when it could
    // not be started. It runs on its own; when it ends with a failure,
    // onFailed gets what it said of it (its last line on standard error, or
    // its exit status), later, from the program's event loop.
    virtual BOOL StartProgram(const CString& program, const std::vector<CString>& arguments,
                              std::function<void(const CString& why)> onFailed) = 0;
    // The name the application object is registered under for the running
    // programs; empty when it registers none.
    virtual CString GetRunningObjectName() = 0;

    // ---- value filters ----
    // The value-entry dialog (kind 257 two values, 258 a list, 290 one
    // value); the texts typed, or FALSE on Cancel.
    virtual BOOL EnterFilterValues(int nDataType, const CString& label, const CString& hint, int nKind,
                                   const CString& first, const CString& second, std::vector<CString>& values) = 0;
    // The column's value pick list: pairs of (shown, SQL) texts; the picked
    // SQL texts in order, or FALSE on Cancel.
    virtual BOOL PickFilterValues(const CString& expression, const CString& operatorText, int nPicks,
                                  const std::vector<std::pair<CString, CString>>& pairs,
                                  std::vector<CString>& picked) = 0;

    // ---- drill-through ----
    // The user class may edit the report's drill-through targets.
    virtual BOOL CanEditDrillTargets() = 0;
    // Opens the report target filtered on the row's values.
    virtual void OpenDrillTarget(const CString& path, DWORD dwRow) = 0;
    virtual void OpenQueryDefinitionTarget(const CString& path, DWORD dwRow, const CString& columnName) = 0;
    // The target editor, the column preselected (empty: none); IDOK or
    // IDCANCEL.
    virtual int CustomizeDrillTargets(const CString& columnName) = 0;
    // The kept and dropped conditions of the last drill-through, with the
    // report's warning about dropped values (bWarnOption) in a box where
    // values were dropped; the option as the dialog leaves it.
    virtual BOOL ShowDrillFilter(const std::vector<CString>& applied, const std::vector<CString>& dropped,
                                 BOOL bWarnOption) = 0;

    // ---- property sheets ----
    // The report's property dialog at the page id (it records its own undo
    // step on OK); IDOK or IDCANCEL.
    virtual int OpenReportProperties(UINT nPageId) = 0;
    virtual int OpenDataFrameSheet(AtFrame& frame, DataFrameSheet sheet, UINT nPageId) = 0;

    // ---- display ----
    virtual void SetRulersShown(BOOL bShow) = 0;
    virtual void InvalidateView() = 0;
};

// A handler inside its usage feature for as long as it runs.
class ViewFeatureScope {
public:
    ViewFeatureScope(IViewQueryHost& host, int nFeature) : m_host(host), m_nFeature(nFeature) {
        m_host.EnterFeature(nFeature);
    }
    ~ViewFeatureScope() { m_host.LeaveFeature(m_nFeature); }
    ViewFeatureScope(const ViewFeatureScope&) = delete;
    ViewFeatureScope& operator=(const ViewFeatureScope&) = delete;

private:
    IViewQueryHost& m_host;
    int m_nFeature;
};

// The usage features the commands mark.
namespace viewfeature {
constexpr int kQueryDirectEdit = 23;
constexpr int kQueryEdit = 24;
constexpr int kQueryPrompts = 26;
constexpr int kQueryRetrieve = 27;
constexpr int kApplyTemplate = 30;
constexpr int kDrillDown = 45;
constexpr int kReportFormat = 47;
constexpr int kListHeadersFooters = 66;
constexpr int kListPageBreaks = 67;
constexpr int kReportPageSetup = 71;
constexpr int kReportProperties = 74;
constexpr int kReportSchedule = 76;
constexpr int kReportView = 82;
}  // namespace viewfeature
