#include "SpreadsheetListRows.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportConditionalFormat.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/ZVStyle.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "data/memory/TableBuffer.h"

#include "AtQCol.h"
#include "AtQuery.h"

namespace {

// Shown or hidden alike on every page and for every row: no page-position
// rule, and no conditional format whose style hides it (the others change
// how a cell looks, never the value a sheet takes from it).
bool ShownAlike(AtRepObj& object) {
    if (object.GetDownSuppression() != 0 || object.GetAcrossSuppression() != 0) return false;
    const CObList& formats = object.GetConditionalFormats();
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(formats.GetNext(pos));
        if (pFormat == nullptr || ZVStyle::IsHiddenStyleName(pFormat->GetStyleName())) return false;
    }
    return true;
}

// A text of one bound query column's value, without a query of its own
// (whose prompts a row would have to set before its cell is made).
bool ShowsOneBoundValue(AtRepObj& body) {
    auto* pText = dynamic_cast<AtTextFr*>(&body);
    if (pText == nullptr || pText->GetSegments().GetCount() != 1) return false;
    auto* pValue = dynamic_cast<AtTextVal*>(static_cast<CObject*>(pText->GetSegments().GetHead()));
    if (pValue == nullptr || !pValue->GetColumnMediator().IsBound()) return false;
    const ReportQueryMediator* pOwn = body.GetQueryMediator();
    return pOwn == nullptr || pOwn->GetBoundQuery() == nullptr;
}

bool HasPlainColumns(const AtListFr& list) {
    if (!list.HasColumnEntries()) return false;
    const CObList& columns = list.GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        AtRepObj* pBody = pColumn->GetBody();
        if (pColumn->IsRepeatCopy() || pBody == nullptr || !ShowsOneBoundValue(*pBody) || !ShownAlike(*pBody))
            return false;
    }
    return true;
}

// The list is formatted once per page, each page continuing the one
// before: it lies in the report's body, and no frame around it repeats,
// steps through rows or is left out of some pages.
bool ContinuesPageToPage(AtRepFr& report, AtListFr& list) {
    bool bInBody = false;
    for (AtFrame* pFrame = list.GetParent(); pFrame != nullptr; pFrame = pFrame->GetParent()) {
        if (pFrame == report.GetBodyFrame()) bInBody = true;
        if (pFrame->IsListFrame() || !ShownAlike(*pFrame)) return false;
        if (auto* pForm = dynamic_cast<AtFormFr*>(pFrame); pForm != nullptr && (pForm->IsDataBound() || pForm->IsRepeating()))
            return false;
    }
    return bInBody;
}

}  // namespace

AtListFr* FindSpreadsheetRowList(AtRepFr& report) {
    AtListFr* pList = nullptr;
    PreOrderReportObjectIter objects(&report);
    for (objects.First(); !objects.IsDone(); objects.Next()) {
        AtRepObj* pObject = objects.CurrentItem();
        if (pObject == nullptr || !pObject->IsListFrame()) continue;
        if (pList != nullptr) return nullptr;  // the sheet's rows come from several lists
        pList = dynamic_cast<AtListFr*>(pObject);
        if (pList == nullptr) return nullptr;
    }
    if (pList == nullptr) return nullptr;
    // The list's rows are those of its own query, or else of the nearest
    // frame's around it (the report's, for a list over the report's query).
    ReportQueryMediator* pRows = pList->FindQueryMediator();
    if (pRows == nullptr || pRows->GetBoundQuery() == nullptr || pRows->IsXtabQuery()) return nullptr;
    if (!pList->ShowsDetailRows() || !ShownAlike(*pList) || !HasPlainColumns(*pList)) return nullptr;
    return ContinuesPageToPage(report, *pList) ? pList : nullptr;
}

SpreadsheetListRows::SpreadsheetListRows(AtListFr& list, DWORD dwAfter, SpreadsheetNumberFormats& formats)
    : m_list(list), m_dwRow(dwAfter) {
    // A page's row holds a cell for every column but a hidden one (those
    // too when the view shows hidden objects), in column order.
    IReportViewState* pView = list.GetReportView();
    const bool bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
    const CObList& columns = list.GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        AtRepObj& body = *static_cast<AtDetail*>(columns.GetNext(pos))->GetBody();
        if (!bShowHidden && body.IsHidden()) continue;
        m_sources.push_back(ResolveSpreadsheetCellSource(&body, formats));
        if (GroupLevelOf(body) == 0) m_bEveryRow = true;
    }
}

int SpreadsheetListRows::GroupLevelOf(AtRepObj& body) {
    for (const auto& [pBody, nLevel] : m_groupLevels)
        if (pBody == &body) return nLevel;
    const int nLevel = body.GetGroupLevel();
    m_groupLevels.emplace_back(&body, nLevel);
    return nLevel;
}

bool SpreadsheetListRows::Next() {
    m_pRowQuery = nullptr;
    m_pRow = nullptr;
    for (;;) {
        DWORD dwNext = 0;
        if (!m_list.GetRowAfter(m_dwRow, dwNext)) return false;
        m_dwRow = dwNext;
        // A row whose shown columns all hold group values that it repeats
        // is passed over, as the pages pass it over.
        if (m_bEveryRow || m_list.RowHasContent(m_dwRow, m_levelOf)) return true;
    }
}

void SpreadsheetListRows::ReadCell(size_t nCell, SpreadsheetCell& out) {
    const SpreadsheetCellSource& source = m_sources[nCell];
    if (!source.bRawValue && !source.bRawText) {
        // A value read through its column's mediator may move the row's
        // page (a large value, a described column): the row is found again.
        ReadSpreadsheetValue(source, m_dwRow, nullptr, out);
        m_pRowQuery = nullptr;
        m_pRow = nullptr;
        return;
    }
    const AtQuery* pQuery = source.pColumn->GetQuery();
    if (pQuery != m_pRowQuery || m_pRow == nullptr) {
        m_pRowQuery = pQuery;
        m_pRow = pQuery != nullptr ? pQuery->GetRowAddress(m_dwRow, CTableBuffer::kRead) : nullptr;
    }
    ReadSpreadsheetValue(source, m_dwRow, m_pRow, out);
}
