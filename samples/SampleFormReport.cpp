/*
 * Builds a report of nested form frames over two catalog items. The columns go into the query of a
 * fresh report frame first, since grouping, sorting and the forms' value texts all need the column
 * pointers. The forms are then bound and hung into the body before the name index is rebuilt and
 * the data frame is set. The caller's struct is filled last, so a failed build leaves it as it
 * was.
 */
#include "SampleFormReport.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "SampleQuery.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// A new query column of the catalog item, placed in the layout; null when
// the catalog has no such item.
AtQCol* ItemColumn(CatFile& catalog, AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
    AtExpr* pItem = FindSampleItem(catalog, lpszFolder, lpszItem);
    if (pItem == nullptr) return nullptr;
    auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
    pExpr->Parse();
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

AtTextFr* ValueText(AtQCol* pColumn) { return new AtTextFr(SIZE{700, 40}, ReportQColMediator(pColumn), FALSE); }

}  // namespace

bool BuildSampleFormReport(CatFile& catalog, SampleFormReport& out, std::string& why) {
    auto pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    pReport->SetPageSize(SIZE{2159, 1000});
    auto* pQuery = static_cast<AtPowerQuery*>(pReport->GetQueryMediator()->GetQuery());
    AtQCol* pRegion = ItemColumn(catalog, *pQuery, "Regions", "Region Name");
    AtQCol* pLine = ItemColumn(catalog, *pQuery, "Product Lines", "Line Name");
    // A column already added for the item that was found goes away with the report, which pReport
    // still owns here.
    if (pRegion == nullptr || pLine == nullptr) {
        why = "the catalog lacks the region or the product line name";
        return false;
    }
    pQuery->GroupColumn(pRegion, 0, TRUE);
    pQuery->SetColumnSort(pRegion, 1, 1);
    // The last argument ranks the sort keys: regions first, then the lines within a region.
    pQuery->SetColumnSort(pLine, 1, 2);
    auto* pRegionForm = new AtFormFr(SIZE{1600, 260});
    pRegionForm->AddChild(ValueText(pRegion), SIZE{0, 0});
    auto* pLineForm = new AtFormFr(SIZE{1600, 45});
    pLineForm->AddChild(ValueText(pLine), SIZE{100, 0});
    pLineForm->SetGroupBinding(1, nullptr);
    // The line form starts at 50, below the 40 high region name, and leaves 210 of the region
    // form's 260.
    pRegionForm->AddChild(pLineForm, SIZE{0, 50});
    pRegionForm->SetGroupBinding(0, pRegion);
    pReport->GetBodyFrame()->AddChild(pRegionForm, SIZE{0, 0});
    pReport->RebuildNameIndex();
    pReport->SetDataFrame(pRegionForm);
    out.pRegionForm = pRegionForm;
    out.pLineForm = pLineForm;
    out.pReport = std::move(pReport);
    return true;
}
