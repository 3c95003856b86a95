#include "DrillThroughWindows.h"

#include "ChildFrame.h"
#include "ReportPageView.h"
#include "ReportWindows.h"

#include "AtQCol.h"
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "WxModal.h"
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


#include <memory>
#include <optional>

namespace {

// The drill values of the linked columns at the row (a list the caller frees).
class RowValues {
public:
    RowValues(const DrillSourceColumns& linked, DWORD dwRow) {
        const CString format = GetSqlFormatName();
        const CObList& columns = linked.GetColumns();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            CollectDrillValues(*static_cast<AtQCol*>(columns.GetNext(pos)), m_values, dwRow, format);
    }
    ~RowValues() { FreeDrillValueList(m_values); }
    RowValues(const RowValues&) = delete;
    RowValues& operator=(const RowValues&) = delete;
    const CObList& List() const { return m_values; }

private:
    CObList m_values;
};

// The query a drill filter is built against: a crosstab's inner query.
AtQuery* FilteredQuery(AtQuery& query) {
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

std::optional<SelectedColumn> SelectedColumnOf(ChildFrame& window) {
    std::optional<ViewCommandTarget> target = window.View().CommandTarget();
    if (!target) return std::nullopt;
    QMedList columns;
    viewcmd::CollectSelectedColumns(*target, columns);
    if (columns.GetCount() != 1) return std::nullopt;
    const ReportQColMediator& column = *columns.MediatorAt(columns.GetHeadPosition());
    ReportQueryMediator* pFrame = viewcmd::GetSelectedQueryFrame(*target);
    SelectedColumn selected{column.GetQCol(), column.GetName(), pFrame != nullptr ? pFrame->GetQuery() : nullptr};
    if (selected.pColumn == nullptr || selected.pQuery == nullptr) return std::nullopt;
    return selected;
}

// The report's drill path to path from the column (the first that fits).
DrillDownPath* PathTo(ChildFrame& window, const CString& path, AtQCol& column) {
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    if (pReport == nullptr) return nullptr;
    CObList& paths = pReport->GetDrillPaths();
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = dynamic_cast<DrillDownPath*>(paths.GetNext(pos));
        if (pPath != nullptr && pPath->GetTargetPath().CompareNoCase(path) == 0 && pPath->MatchesColumn(column))
            return pPath;
    }
    return nullptr;
}

// What the target dialogs need of the program, for the report of one window.
class WindowDrillEnvironment : public IDrillTargetEnvironment {
public:
    explicit WindowDrillEnvironment(CZelDoc& document) : m_document(document), m_folder(PrefGetReportDirectory()) {}

    CString GetReportFolder() const override { return m_folder; }
    void SetReportFolder(const CString& folder) override { m_folder = folder; }
    CString GetActiveReportDirectory() const override {
        const std::string path = m_document.GetPathName().GetString();
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? PrefGetReportDirectory() : CString(path.substr(0, slash).c_str());
    }
    CString GetActiveReportPath() const override { return m_document.GetPathName(); }
    BOOL LocateReportFile(const CString&, const CString& path, CString& rFound) override {
        return m_document.GetFileLocation().LocateFile(path, rFound, ZEL_LOCATE_REPORT, FALSE);
    }
    int ReadReportHeader(const CString& path, ReportHeader& rHeader) override {
        ReportFileHeader header;
        switch (ReadReportFileHeader(path, header)) {
        case REPORT_FILE_OK: break;
        case REPORT_FILE_NOT_FOUND: return 6;
        case REPORT_FILE_REFUSED_VERSION: return 3;
        default: return 4;
        }
        const CString version = header.GetVersionText();
        for (int i = 0; i < version.GetLength() && i < static_cast<int>(sizeof rHeader.signature); ++i)
            rHeader.signature[i] = version.GetString()[i];
        rHeader.version = header.wVersion;
        rHeader.templateFlag = header.wTemplate;
        rHeader.snapshotFlag = header.wSnapshot;
        rHeader.screenReportFlag = header.wScreenReport;
        rHeader.catalogTime = CTime(static_cast<time_t>(header.dwCatalogStamp));
        rHeader.startMacro = header.strStartMacro;
        rHeader.wizardWord = header.wWizardIncompatible;
        if (header.wTemplate != 0) return 1;
        return header.wSnapshot != 0 ? 2 : 0;
    }
    BOOL IsCompatibleCatalogStamp(const CTime& stamp) const override {
        CZelApp* pApp = GetZelApplication();
        return pApp != nullptr && pApp->Session().IsCatalogOpen() && pApp->Session().Catalog().IsCompatibleStamp(stamp);
    }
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

// The report's query columns that can drill, as the target dialogs show them.
std::vector<DrillColumnChoice> DrillableColumns(AtQuery& query) {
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

bool CanEditDrillTargets() {
    CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->GetDrillThroughMode() != 0;
}

ChildFrame* OpenDrillThroughReport(ReportWindows& windows, const CString& path, const DrillSourceColumns& linked,
                                   DWORD dwRow) {
    const RowValues values(linked, dwRow);
    bool bRefused = false;
    ChildFrame* pWindow = windows.OpenDrillThroughReport(path.GetString(), [&](CZelDoc& document) -> bool {
        ReportQueryMediator* pMediator = document.GetQueryFrame();
        AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
        if (pQuery == nullptr) return values.List().IsEmpty() != FALSE;
        AtQuery& filtered = *FilteredQuery(*pQuery);
        DrillFilterBuilder builder;
        std::unique_ptr<DrillFilter> pFilter(builder.Build(values.List(), filtered.GetDetailFilter(),
                                                           filtered.GetSummaryFilter(), filtered.GetColumnList()));
        if (pFilter == nullptr || pFilter->HasDroppedValues()) {
            bRefused = true;
            return false;
        }
        // The query takes the filter over (a crosstab builds its inner
        // query's own from the filter's values).
        pQuery->ApplyDrillFilter(pFilter.release());
        return true;
    });
    if (bRefused) ZelMessageBoxById(IDS_DRILL_NO_FILTER_VALUES, MB_ICONEXCLAMATION);
    return pWindow;
}

ChildFrame* OpenSelectedDrillTarget(ChildFrame& source, const CString& path, DWORD dwRow) {
    std::optional<SelectedColumn> selected = SelectedColumnOf(source);
    if (!selected) return nullptr;
    DrillDownPath* pPath = PathTo(source, path, *selected->pColumn);
    if (pPath == nullptr) return nullptr;
    DrillSourceColumns linked;
    pPath->CollectLinkedColumns(linked, *selected->pQuery, selected->name);
    return OpenDrillThroughReport(source.Windows(), path, linked, dwRow);
}

bool SendQueryDefinitionDrill(ChildFrame& source, const CString& path, DWORD dwRow, const CString& columnName) {
    std::optional<SelectedColumn> selected = SelectedColumnOf(source);
    if (!selected) return false;
    DrillDownPath* pPath = PathTo(source, path, *selected->pColumn);
    if (pPath == nullptr || !pPath->IsQueryDefinition()) return false;
    QueryDrillRowSource row(*selected->pQuery, dwRow, columnName);
    return SendWebDrillThrough(*pPath, row) != FALSE;
}

int CustomizeDrillTargetsOf(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, const CString& columnName) {
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    ReportQueryMediator* pMediator = window.Document().GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pReport == nullptr || pQuery == nullptr) return IDCANCEL;
    const std::vector<DrillColumnChoice> columns = DrillableColumns(*pQuery);
    WindowDrillEnvironment environment(window.Document());
    const CString title = window.Document().GetTitle();
    DrillCustomizeModel model(environment, title, pReport->GetDrillPaths(), columns, columnName);
    DesktopDrillTargetDialogs dialogs(runner, [pParent] { return pParent; });
    return dialogs.RunCustomize(model, title);
}

void ShowDrillFilterWindow(wxWindow* pParent, IWxModalRunner& runner, const std::vector<CString>& applied,
                           const std::vector<CString>& dropped) {
    DrillFilterSummary summary;
    summary.hasConditions = applied.empty() ? FALSE : TRUE;
    summary.hasDropped = dropped.empty() ? FALSE : TRUE;
    for (const CString& line : applied) summary.applied.AddTail(line);
    for (const CString& line : dropped) summary.dropped.AddTail(line);
    DesktopDrillFilterDialogs dialogs(runner, [pParent] { return pParent; });
    // Reports keep no switch of their own for the dropped-values warning:
    // the dialog's box starts ticked and its answer is not stored.
    ShowReportDrillFilter(dialogs, &summary, TRUE);
}
