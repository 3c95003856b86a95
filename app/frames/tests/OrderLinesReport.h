// The report that window tests of the report window's menus open: a list of
// the sample's order lines (each column of the order-lines query a cell of
// the list) under a title, in page layout, written over the open catalog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "SampleQuery.h"
#include "app/ReportFile.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQColMediator.h"

// finish, when given, adds to the report before it is written (the query's
// report columns in their order); bScreenLayout stores it in screen
// layout; build makes the query (the order lines by default). On a failure
// sets why.
using SampleQueryBuilder = std::function<bool(CatFile&, AtPowerQuery&, std::string&)>;
inline bool WriteOrderLinesReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why,
                                  const std::function<void(AtRepFr&, const CObList&)>& finish = {},
                                  bool bScreenLayout = false, const SampleQueryBuilder& build = BuildOrderLinesQuery) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !build(catalog, *pQuery, why)) return false;
    const int nWidth = pReport->GetSize().cx;
    pReport->GetHeaderFrame()->SetSize(SIZE{nWidth, 150});
    auto* pTitle = new AtTextFr(SIZE{nWidth, 70}, CString("Order lines"));
    pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{0, 40});
    const int nBodyHeight = pReport->GetSize().cy - 150;
    pReport->GetBodyFrame()->SetSize(SIZE{nWidth, nBodyHeight});
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    CObList columns, values;
    pQuery->GetReportColumns(columns);
    const int nColumn = columns.IsEmpty() ? nWidth : nWidth / static_cast<int>(columns.GetCount()) - 10;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        values.AddTail(new AtTextFr(SIZE{nColumn, 50}, ReportQColMediator(static_cast<AtQCol*>(columns.GetNext(pos))),
                                    FALSE));
    if (!pList->InsertObjects(values, TRUE)) {
        why = "the list did not take its columns";
        return false;
    }
    pReport->GetBodyFrame()->AddChild(pList.release(), SIZE{0, 0});
    if (finish) finish(*pReport, columns);
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why,
                                  static_cast<WORD>(bScreenLayout ? 1 : 0));
}
