// The grouped revenue list report of the list benchmarks over the sample
// query session's revenue list query (samples/SampleQuery.h,
// BuildRevenueListQuery): the order lines with a group header (the region)
// and footer (the region's revenue) per region, its texts in Arial 10.
#pragma once

#include "output/instances/tests/MeasuredTextServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"

#include <cstring>

// Texts in Arial 10 measured on the formatting context.
class BenchTextServices : public insttest::MeasuredTextServices {
public:
    BenchTextServices() {
        LOGFONT logFont{};
        std::strcpy(logFont.lfFaceName, "Arial");
        logFont.lfWeight = FW_NORMAL;
        font.SetFromLogFont(nullptr, logFont, 10, 0);
    }
};

inline AtQCol* ColumnNamed(AtQuery& query, const char* lpszName) {
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetName() == lpszName) return pColumn;
    }
    return nullptr;
}

inline AtTextFr* Text(AtQCol* pColumn, int nWidth) {
    return new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
}

// The report over the session's query: the list of the order lines with a
// group header (the region) and footer (the region's revenue) per region.
// The session keeps the query: the list lets it go before the report goes.
class RevenueListReport {
public:
    explicit RevenueListReport(AtPowerQuery& query) {
        AtQCol* pRegion = ColumnNamed(query, "Region Name");
        // As high as the page's body, so that each page holds a page of rows.
        auto* pList = new AtListFr(SIZE{1800, 2200});
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pList->BindQuery(&query);
        CObList columns;
        columns.AddTail(Text(pRegion, 500));
        columns.AddTail(Text(ColumnNamed(query, "Line Name"), 500));
        columns.AddTail(Text(ColumnNamed(query, "Order Id"), 300));
        columns.AddTail(Text(ColumnNamed(query, "Quantity"), 200));
        columns.AddTail(Text(ColumnNamed(query, "Unit Price"), 250));
        pList->InsertObjects(columns, TRUE);
        pList->AddGroupFrame(ReportQColMediator(pRegion), TRUE);
        pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
        for (BOOL bHeader : {TRUE, FALSE}) pList->FindGroupFrameAt(pRegion->GetLevel(), bHeader)->SetHeight(45);
        pList->FindGroupFrameAt(pRegion->GetLevel(), TRUE)->AddChild(Text(pRegion, 600), SIZE{0, 0});
        pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE)
            ->AddChild(Text(ColumnNamed(query, "Region Revenue"), 400), SIZE{1000, 0});
        m_pList = pList;
    }
    ~RevenueListReport() { m_pList->GetQueryMediator()->SetQuery(nullptr); }
    RevenueListReport(const RevenueListReport&) = delete;
    RevenueListReport& operator=(const RevenueListReport&) = delete;

    ReportQueryMediator& Mediator() { return *m_pList->GetQueryMediator(); }
    AtListFr& List() { return *m_pList; }

    AtRepFr report{AtRepFr::NewReport{}};

private:
    AtListFr* m_pList = nullptr;
};
