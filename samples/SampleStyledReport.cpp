/*
 * Builds a report in memory in two stages: first the query with its columns, then the list frame
 * that shows them. The column pointers made in the first stage drive everything after it: the
 * sort, the condition, the texts and the format. The style and the conditional format meet only
 * through the name SAMPLE_LARGE_STYLE, so the two must keep using the same constant.
 */
#include "SampleStyledReport.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "ExprTokenIds.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "SampleQuery.h"
#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cstring>

ZVStyle SampleLargeOrderStyle() {
    ZVStyle style;
    style.SetName(SAMPLE_LARGE_STYLE);
    // The empty braces zero the fields not set below, so no stray italic or underline gets into
    // the style.
    LOGFONT font{};
    font.lfWeight = 700;  // bold
    std::strcpy(font.lfFaceName, "Arial");
    style.SetFontFromLogFont(font, 10, RGB(200, 0, 0));
    style.SetHasFont(TRUE);
    style.GetPattern().Set(1, RGB(255, 255, 0), RGB(255, 255, 255));
    style.SetHasPattern(TRUE);
    return style;
}

namespace {

// Returns nullptr before touching the query when the catalog lacks the item; the caller tests for
// that.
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

// The hidden condition column: the quantity less ten.
AtQCol* LargeOrderColumn(CatFile& catalog, AtPowerQuery& query) {
    AtExpr* pQuantity = FindSampleItem(catalog, "Order Lines", "Quantity");
    if (pQuantity == nullptr) return nullptr;
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    // The tokens go in as the formula reads: a quantity of 12 gives 2 and counts as large, while
    // exactly 10 gives 0 and does not.
    pExpr->AddToken(new AtExprAtValue(new AtQCatRef(pQuantity)));
    pExpr->AddToken(CreateExprToken(TokId::Minus));
    pExpr->AddToken(new AtExprNumberConstant("10"));
    pExpr->SetName("Large Order");
    // Until a column takes the expression it belongs to this function, so a failed parse deletes
    // it here.
    if (!pExpr->Parse()) {
        delete pExpr;
        return nullptr;
    }
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, TRUE, FALSE);
    return pColumn;
}

AtTextFr* ColumnText(AtQCol* pColumn, int nWidth) {
    return new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
}

}  // namespace

bool BuildSampleStyledReport(CatFile& catalog, std::unique_ptr<AtRepFr>& out, std::string& why) {
    auto pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    pReport->SetPageSize(SIZE{2159, 1000});
    ReportQueryMediator* pMediator = pReport->GetQueryMediator();
    auto* pQuery = static_cast<AtPowerQuery*>(pMediator->GetQuery());
    pQuery->SetOptionB(1);
    AtQCol* pOrder = ItemColumn(catalog, *pQuery, "Orders", "Order Id");
    AtQCol* pLine = ItemColumn(catalog, *pQuery, "Product Lines", "Line Name");
    AtQCol* pQuantity = ItemColumn(catalog, *pQuery, "Order Lines", "Quantity");
    AtQCol* pLarge = LargeOrderColumn(catalog, *pQuery);
    // One test covers the four lookups, before any pointer is used; out stays untouched on this
    // path.
    if (pOrder == nullptr || pLine == nullptr || pQuantity == nullptr || pLarge == nullptr) {
        why = "the catalog lacks the order id, the line name or the quantity";
        return false;
    }
    pQuery->SetColumnSort(pOrder, 1, 1);
    // The query keeps the condition with the report.
    pMediator->AddCondition(new AtCond(pLarge));
    // The texts take 400 + 600 + 400 = 1400 of the list's width of 1600.
    auto* pList = new AtListFr(SIZE{1600, 800});
    CObList columns;
    AtTextFr* pOrderText = ColumnText(pOrder, 400);
    columns.AddTail(pOrderText);
    columns.AddTail(ColumnText(pLine, 600));
    columns.AddTail(ColumnText(pQuantity, 400));
    pList->InsertObjects(columns, TRUE);
    CObList formats;
    // The name is read back from the expression, so the format follows a renamed condition column.
    formats.AddTail(new AtCondFormat(pLarge->GetExpression()->GetName(), SAMPLE_LARGE_STYLE));
    pOrderText->SetConditionalFormats(formats);
    // A CObList does not delete what it points to. GetNext moves pos on before the delete, so the
    // loop never steps from a freed entry.
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) delete formats.GetNext(pos);
    pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    pReport->RebuildNameIndex();
    pReport->SetDataFrame(pList);
    out = std::move(pReport);
    return true;
}
