/*
 * Carries a drill from a selected report column to its target, and runs the dialogs that edit
 * targets or show a drill's filter. Drills from a selection first go through SelectedColumnOf,
 * which insists on exactly one column with a query; the report's own drill paths then decide where
 * that column may lead. A report target ends in OpenDrillThroughReport, which turns the source
 * row's values into a filter inside the window-opening callback, while a query-definition target
 * goes to the web through a row source. The classes here adapt the open document and the
 * application to the prompt layer's interfaces, and work on objects they mostly borrow by
 * reference.
 */
#include "DrillThroughWindows.h"

#include "ChildFrame.h"
#include "DrillBrowseDialog.h"
#include "ReportPageView.h"
#include "ReportWindows.h"

#include "AtQCol.h"
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "controls/ZelDialog.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/CatalogSession.h"
#include "app/ReportFile.h"
#include "app/ReportFileHeader.h"
#include "app/ReportSourceOpener.h"
#include "app/ZelApp.h"
#include "AtExpr.h"
#include "FileLocation.h"
#include "SummaryHolders.h"
#include "ZelPreferences.h"
#include "catalog/catfile/CatFile.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/AtRepFr.h"
#include "prompts/dialogs/DrillFilterDialogs.h"
#include "prompts/dialogs/DrillTargetDialogs.h"
#include "prompts/drill/DrillCustomizeModel.h"
#include "prompts/drill/DrillTargetChecks.h"
#include "prompts/drill/ReportColumn.h"
#include "prompts/drill/ColumnDrillValues.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillFilterWarnings.h"
#include "prompts/drill/DrillThroughUrlModel.h"
#include "prompts/drill/DrillValueList.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/commands/QueryEditCommands.h"


#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>

namespace {

// The drill values of the linked columns at the row (a list the caller frees).
class RowValues {
public:
    // Walks the linked columns in order and lets each add its values for the one row to the same
    // list. The SQL format name is fetched once, so all the values are collected under the same
    // format.
    RowValues(const DrillSourceColumns& linked, DWORD dwRow) {
        const CString format = GetSqlFormatName();
        const CObList& columns = linked.GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            CollectDrillValues(*static_cast<AtQCol*>(columns.GetNext(pos)), m_values, dwRow, format);
    }
    // The list holds plain pointers and does not delete what they point to, so the entries are
    // freed here. That is also why copying is deleted: two copies would free the same entries.
    ~RowValues() { FreeDrillValueList(m_values); }
    RowValues(const RowValues&) = delete;
    RowValues& operator=(const RowValues&) = delete;
    const CObList& List() const { return m_values; }

private:
    // Owned by this object; List() lends it out only for as long as the object lives.
    CObList m_values;
};

// The query a drill filter is built against: a crosstab's inner query.
AtQuery* FilteredQuery(AtQuery& query) {
    // Both tests must hold: the query has to be of the power query type and be a crosstab. A
    // crosstab that has no inner query falls through and is used itself, so the result always
    // refers to a query.
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(&query); pPower != nullptr && query.IsXtabQuery())
        if (AtQuery* pInner = pPower->GetInnerQuery()) return pInner;
    return &query;
}

// The selection's one column and its query, when one column is selected.
struct SelectedColumn {
    AtQCol* pColumn = nullptr;
    CString name;
    AtQuery* pQuery = nullptr;
};

// Gives nothing unless the view has a command target, exactly one column is selected, and both the
// column and its query are there. Callers may therefore use pColumn and pQuery without testing
// them again.
std::optional<SelectedColumn> SelectedColumnOf(ChildFrame& window) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return std::nullopt;
    QMedList columns;
    viewcmd::CollectSelectedColumns(*target, columns);
    // Two selected columns are turned down just as none is, since a drill path is looked up for a
    // single column.
    if (columns.GetCount() != 1) return std::nullopt;
    const ReportQColMediator& column = *columns.MediatorAt(columns.GetHeadPosition());
    ReportQueryMediator* pFrame = viewcmd::GetSelectedQueryFrame(*target);
    // The query comes from the selected query frame, not from the document's main one, so the
    // drill reads rows of the query the selection lies in.
    SelectedColumn selected{column.GetQCol(), column.GetName(), pFrame != nullptr ? pFrame->GetQuery() : nullptr};
    if (selected.pColumn == nullptr || selected.pQuery == nullptr) return std::nullopt;
    return selected;
}

// The report's drill path to path from the column (the first that fits).
DrillDownPath* PathTo(ChildFrame& window, const CString& path, AtQCol& column) {
    // Null when the document has no report or one of another type; the callers treat that like a
    // path not found.
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    if (pReport == nullptr) return nullptr;
    CObList& paths = pReport->GetDrillPaths();
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = dynamic_cast<DrillDownPath*>(paths.GetNext(pos));
        // The target alone is not enough: several paths may lead to the same file from different
        // columns. The text must match the path's target exactly, and the result still belongs to
        // the report.
        if (pPath != nullptr && pPath->GetTargetPath() == path && pPath->MatchesColumn(column))
            return pPath;
    }
    return nullptr;
}

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The dialog number and controls of Drill Through to the Web.
constexpr UINT kWebDrillTemplate = 1012;
enum WebDrillControlId { kWebDrillTargets = 11412, kWebDrillAddress = 11413, kWebDrillSubmit = 11414 };

// The web drill's window over its model: the targets, the address of the
// selected one, and Submit, which sends it and closes the dialog.
class D_DrillThroughUrl : public CZelDialog {
public:
    // The model is initialized before the list is filled from it, and list entries are added in
    // the model's order, so a list index is also a model index. The dialog keeps only a reference,
    // so the model must outlive it.
    D_DrillThroughUrl(wxWindow* pParent, DrillThroughUrlModel& model)
        : CZelDialog(pParent, kWebDrillTemplate, Text(IDS_DRILL_WEB_TITLE)), m_model(model) {
        m_model.Initialize();
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_DRILL_WEB_TARGETS)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
        m_pTargets = new wxListBox(this, kWebDrillTargets, wxDefaultPosition, wxSize(360, 100));
        for (int i = 0; i < m_model.GetItemCount(); ++i)
            m_pTargets->Append(wxString::FromUTF8(m_model.GetItemText(i).GetString()));
        pSizer->Add(m_pTargets, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_DRILL_WEB_ADDRESS)), 0, wxLEFT | wxRIGHT, 8);
        m_pAddress = new wxTextCtrl(this, kWebDrillAddress, wxEmptyString, wxDefaultPosition, wxSize(360, -1),
                                    wxTE_READONLY);
        pSizer->Add(m_pAddress, 0, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        pButtons->Add(new wxButton(this, kWebDrillSubmit, Text(IDS_DRILL_WEB_SUBMIT)), 0, wxRIGHT, 8);
        pButtons->Add(new wxButton(this, wxID_CANCEL), 0);
        pSizer->Add(pButtons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(pSizer);
        // Needs the list, the address field and the Submit button to exist already, because it
        // sets all three; calling it earlier in the constructor would use null pointers.
        ShowSelection();
        m_pTargets->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            // The model changes first and the controls are then redrawn from it, so the address
            // shown is the one of the model's new selection.
            m_model.Select(event.GetInt());
            ShowSelection();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Submit(); }, kWebDrillSubmit);
    }
    wxListBox& Targets() const { return *m_pTargets; }
    wxTextCtrl& Address() const { return *m_pAddress; }

private:
    // Brings the controls in line with the model. Neither SetSelection nor ChangeValue sends an
    // event, so this can be called from the list's own handler without starting it again. A
    // negative selection means none and leaves Submit disabled.
    void ShowSelection() {
        if (m_model.GetSelection() >= 0) m_pTargets->SetSelection(m_model.GetSelection());
        m_pAddress->ChangeValue(wxString::FromUTF8(m_model.GetAddress().GetString()));
        FindWindow(kWebDrillSubmit)->Enable(m_model.GetSelection() >= 0);
    }
    void Submit() {
        // A send that fails leaves the dialog open with its selection, so the user can try again
        // or cancel.
        if (!m_model.Submit()) return;
        // EndModal is valid only while a modal loop runs; when the dialog is shown another way,
        // the result is just recorded as the return code.
        if (IsModal())
            EndModal(wxID_OK);
        else
            SetReturnCode(wxID_OK);
    }

    DrillThroughUrlModel& m_model;
    wxListBox* m_pTargets = nullptr;
    wxTextCtrl* m_pAddress = nullptr;
};

// What the target dialogs need of the program, for the report of one window.
class WindowDrillEnvironment : public IDrillTargetEnvironment {
public:
    // Holds the document by reference, so the environment must not outlive the window's document.
    explicit WindowDrillEnvironment(CZelDoc& document) : m_document(document) {}

    // The application's, kept for the next browse.
    CString GetReportFolder() const override {
        CZelApp* pApp = GetZelApplication();
        // Without an application object, the folder last set through this environment stands in,
        // which is empty until SetReportFolder is called.
        return pApp != nullptr ? CString(pApp->GetReportFolder().c_str()) : m_folder;
    }
    void SetReportFolder(const CString& folder) override {
        if (CZelApp* pApp = GetZelApplication()) pApp->SetReportFolder(folder.GetString());
        m_folder = folder;
    }
    CString GetActiveReportDirectory() const override {
        const std::string path = m_document.GetPathName().GetString();
        const std::size_t slash = path.find_last_of('/');
        // A document path without a slash, such as that of a report not saved yet, has no
        // directory of its own, so the preferred report directory is used. "/work/sales/a" gives
        // "/work/sales".
        return slash == std::string::npos ? PrefGetReportDirectory() : CString(path.substr(0, slash).c_str());
    }
    CString GetActiveReportPath() const override { return m_document.GetPathName(); }
    BOOL LocateReportFile(const CString&, const CString& path, CString& rFound) override {
        // The first argument is not used; the search goes by the path and the document's own file
        // location settings.
        return m_document.GetFileLocation().LocateFile(path, rFound, ZEL_LOCATE_REPORT, FALSE);
    }
    // Returns 0 for an ordinary report, 1 for a template, 2 for a snapshot, 3 for a refused
    // version, 6 for a file not found and 4 for other read failures. On 3, 4 and 6 rHeader is left
    // as the caller passed it.
    int ReadReportHeader(const CString& path, ReportHeader& rHeader) override {
        ReportFileHeader header;
        switch (ReadReportFileHeader(path, header)) {
        case REPORT_FILE_OK: break;
        case REPORT_FILE_NOT_FOUND: return 6;
        case REPORT_FILE_REFUSED_VERSION: return 3;
        default: return 4;
        }
        const CString version = header.GetVersionText();
        // Copies at most as many characters as the signature has bytes, so a longer version text
        // is cut instead of running past the field.
        for (int i = 0; i < version.GetLength() && i < static_cast<int>(sizeof rHeader.signature); ++i)
            rHeader.signature[i] = version.GetString()[i];
        rHeader.version = header.wVersion;
        rHeader.templateFlag = header.wTemplate;
        rHeader.snapshotFlag = header.wSnapshot;
        rHeader.screenReportFlag = header.wScreenReport;
        rHeader.catalogTime = CTime(static_cast<time_t>(header.dwCatalogStamp));
        rHeader.startMacro = header.strStartMacro;
        rHeader.wizardWord = header.wWizardIncompatible;
        // The template flag is tested first, so a file with both flags set counts as a template
        // and returns 1, not 2.
        if (header.wTemplate != 0) return 1;
        return header.wSnapshot != 0 ? 2 : 0;
    }
    BOOL IsCompatibleCatalogStamp(const CTime& stamp) const override {
        CZelApp* pApp = GetZelApplication();
        // With no catalog open there is nothing to compare with, and every stamp is reported as
        // incompatible.
        return pApp != nullptr && pApp->Session().IsCatalogOpen() && pApp->Session().Catalog().IsCompatibleStamp(stamp);
    }
    // FALSE means the summary could not be read or holds no column list, and rLinks is then
    // untouched. TRUE says that a list was found and handed to the parser, not that it yielded any
    // links.
    BOOL ReadReportColumns(const CString& path, CObList& rLinks) override {
        ReportSummary summary;
        if (!summary.ReadFromFile(path.GetString())) return FALSE;
        const char* lpszColumns = summary.GetReportColumns();
        if (lpszColumns == nullptr) return FALSE;
        AtRepFr::ParseReportColumns(CString(lpszColumns), rLinks);
        return TRUE;
    }

private:
    CZelDoc& m_document;
    CString m_folder;
};

// The target dialogs with the program's browse dialog, the open-report
// dialog with its two switches.
class ProgramDrillTargetDialogs : public DesktopDrillTargetDialogs {
public:
    // The base class takes the runner for its own dialogs; it is kept here as well because
    // RunBrowse starts the browse dialog with it.
    ProgramDrillTargetDialogs(IWxModalRunner& runner, wxWindow* pParent)
        : DesktopDrillTargetDialogs(runner, [pParent] { return pParent; }), m_runner(runner), m_pParent(pParent) {}
    void RunBrowse(DrillBrowseModel& browse) override { RunDrillBrowseDialog(m_pParent, m_runner, browse); }

private:
    IWxModalRunner& m_runner;
    wxWindow* m_pParent;
};

// The report's query columns that can drill, as the target dialogs show them.
std::vector<DrillColumnChoice> DrillableColumns(AtQuery& query) {
    // Each column the query hands out becomes one choice, in the same order. A column without an
    // expression is kept too, with catalogId and singleReference at the defaults of the choice.
    std::vector<DrillColumnChoice> choices;
    CObList columns;
    query.GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        DrillColumnChoice choice;
        choice.name = pColumn->GetName();
        choice.dataType = pColumn->GetDataType();
        choice.levelMode = pColumn->GetEffectiveLevelMode();
        if (AtExpr* pExpr = pColumn->GetExpression()) {
            choice.catalogId = pExpr->GetID();
            choice.singleReference = pExpr->IsSingleValueReference() != FALSE;
        }
        choices.push_back(choice);
    }
    return choices;
}

}  // namespace

// Without an application object there is no mode to read, and editing is refused.
bool CanEditDrillTargets() {
    CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->GetDrillThroughMode() != 0;
}

ChildFrame* OpenDrillThroughReport(ReportWindows& windows, const CString& path, const DrillSourceColumns& linked,
                                   DWORD dwRow) {
    // The callback below captures this list and bRefused by reference, so it has to run before the
    // call that opens the window returns.
    const RowValues values(linked, dwRow);
    bool bRefused = false;
    ChildFrame* pWindow = windows.OpenDrillThroughReport(path.GetString(), [&](CZelDoc& document) -> bool {
        ReportQueryMediator* pMediator = document.GetQueryFrame();
        AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
        // A target without a query cannot be filtered. It is accepted only if the source row gave
        // no values to filter by; otherwise it is turned down without setting bRefused, and so
        // without the message below.
        if (pQuery == nullptr) return values.List().IsEmpty() != FALSE;
        AtQuery& filtered = *FilteredQuery(*pQuery);
        DrillFilterBuilder builder;
        // For a crosstab, the builder reads the filters and columns of the inner query, while the
        // finished filter is applied to the outer one.
        std::unique_ptr<DrillFilter> pFilter(builder.Build(values.List(), filtered.GetDetailFilter(),
                                                           filtered.GetSummaryFilter(), filtered.GetColumnList()));
        // One dropped value is enough to refuse: a filter missing a condition would show more rows
        // than the source row stands for. If three values go in and one finds no place, the report
        // is not opened with the other two.
        if (pFilter == nullptr || pFilter->HasDroppedValues()) {
            bRefused = true;
            return false;
        }
        // The query takes the filter over (a crosstab builds its inner
        // query's own from the filter's values).
        pQuery->ApplyDrillFilter(pFilter.release());
        return true;
    });
    // The message waits until the open call is over and is shown just for a refused filter; other
    // failures leave bRefused false.
    if (bRefused) ZelMessageBoxById(IDS_DRILL_NO_FILTER_VALUES, MB_ICONEXCLAMATION);
    return pWindow;
}

// Null has several causes: no single column selected, no path from that column to the target, or
// an open that failed or was refused. Only the last stage goes through OpenDrillThroughReport and
// its message.
ChildFrame* OpenSelectedDrillTarget(ChildFrame& source, const CString& path, DWORD dwRow) {
    std::optional<SelectedColumn> selected = SelectedColumnOf(source);
    if (!selected) return nullptr;
    DrillDownPath* pPath = PathTo(source, path, *selected->pColumn);
    if (pPath == nullptr) return nullptr;
    DrillSourceColumns linked;
    // The path works out the linked columns from the selection's query and column name; their
    // values at dwRow become the filter.
    pPath->CollectLinkedColumns(linked, *selected->pQuery, selected->name);
    return OpenDrillThroughReport(source.Windows(), path, linked, dwRow);
}

bool SendQueryDefinitionDrill(ChildFrame& source, const CString& path, DWORD dwRow, const CString& columnName) {
    std::optional<SelectedColumn> selected = SelectedColumnOf(source);
    if (!selected) return false;
    DrillDownPath* pPath = PathTo(source, path, *selected->pColumn);
    // A path that leads to a report is rejected here, because only query definitions can be sent
    // to the web.
    if (pPath == nullptr || !pPath->IsQueryDefinition()) return false;
    // The path is found through the selected column, but the row source is given the caller's
    // columnName along with the row.
    QueryDrillRowSource row(*selected->pQuery, dwRow, columnName);
    return SendWebDrillThrough(*pPath, row) != FALSE;
}

void RunWebDrillDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner,
                       const std::vector<CString>& targets) {
    std::optional<SelectedColumn> selected = SelectedColumnOf(window);
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    DWORD dwFirst = 0, dwLast = 0;
    // Leaves without a dialog when there is no usable column or no row span. Both ends of the span
    // are fetched, but just the first row is used: with rows 4 to 9 selected, the drill is made
    // from row 4.
    if (!selected || !target || !target->Selection().GetRowSpan(dwFirst, dwLast)) return;
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    if (pReport == nullptr) return;
    // The report's query-definition paths from the column to a listed
    // target (the paths stay the report's; the model copies them).
    CObList paths;
    CObList& all = pReport->GetDrillPaths();
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = dynamic_cast<DrillDownPath*>(all.GetNext(pos));
        if (pPath == nullptr || !pPath->IsQueryDefinition() || !pPath->MatchesColumn(*selected->pColumn)) continue;
        for (const CString& listed : targets)
            if (listed == pPath->GetTargetPath()) {
                // The inner loop stops at the first match, so a target listed twice in targets
                // still adds its path once.
                paths.AddTail(pPath);
                break;
            }
    }
    // The model is given the address of this row source and the dialog a reference to the model.
    // Declared in this order, they are destroyed in reverse, so neither is left pointing at
    // something gone.
    QueryDrillRowSource row(*selected->pQuery, dwFirst, selected->name);
    DrillThroughUrlModel model(&row, paths);
    D_DrillThroughUrl dialog(pParent, model);
    runner.Run(dialog, "drill-web");
}

// A window without a report or a query gives IDCANCEL before any dialog is shown, which callers
// can treat like a user who changed nothing.
int CustomizeDrillTargetsOf(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, const CString& columnName) {
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    ReportQueryMediator* pMediator = window.Document().GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pReport == nullptr || pQuery == nullptr) return IDCANCEL;
    const std::vector<DrillColumnChoice> columns = DrillableColumns(*pQuery);
    WindowDrillEnvironment environment(window.Document());
    const CString title = window.Document().GetTitle();
    // The model works on the report's own list of drill paths, taken by the environment's
    // document; columns, title and environment are locals that last until RunCustomize returns.
    DrillCustomizeModel model(environment, title, pReport->GetDrillPaths(), columns, columnName);
    ProgramDrillTargetDialogs dialogs(runner, pParent);
    return dialogs.RunCustomize(model, title);
}

BOOL ShowDrillFilterWindow(wxWindow* pParent, IWxModalRunner& runner, const std::vector<CString>& applied,
                           const std::vector<CString>& dropped, BOOL bWarnOption) {
    // The summary lives on the stack and is passed by address, so it is good only for the length
    // of the call.
    DrillFilterSummary summary;
    // The flags follow from the lists: two applied lines and no dropped ones give hasConditions
    // TRUE and hasDropped FALSE.
    summary.hasConditions = applied.empty() ? FALSE : TRUE;
    summary.hasDropped = dropped.empty() ? FALSE : TRUE;
    for (const CString& line : applied) summary.applied.AddTail(line);
    for (const CString& line : dropped) summary.dropped.AddTail(line);
    DesktopDrillFilterDialogs dialogs(runner, [pParent] { return pParent; });
    return ShowReportDrillFilter(dialogs, &summary, bWarnOption);
}
