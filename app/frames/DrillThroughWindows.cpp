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
#include "app/ZelApp.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/AtRepFr.h"
#include "prompts/dialogs/DrillFilterDialogs.h"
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
