// A report to format pages of, for the page tests and the page benchmark:
// a report frame of 1000 by 800 (no margins) over a query fake of n rows,
// with a page header of 100, a page footer of 80 and a body that holds a
// cell of 300 by 100 repeating 3 across by 5 down, once per row (15 rows a
// page). Optional parts, each a stand-in the tests look for:
//  - a wide strip in the body that reports more across on the first panel
//    of each page row (as a list wider than its page does), so that every
//    page row has two panels;
//  - texts: the row number in each cell, the page text in the footer, a
//    header title, a "continued" header text not on the first page, an
//    "end" footer text only on the last page, and a "more" header text not
//    on the last panel.
#pragma once

#include "PlainLayoutServices.h"
#include "RowsQueryFake.h"

#include "output/instances/InRepObj.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "ZelTextIds.h"

#include <memory>

namespace insttest {

// A rectangle that marks its page as continuing across on the first panel
// of every page row; it counts the instances made of it.
class WideStrip : public AtRect {
public:
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nMode,
                             int nExtra) override;
    int made = 0;
};

struct PageReportOptions {
    UINT nRows = 95;
    bool bAcross = false;
    bool bTexts = false;
    const AtFont* pFont = nullptr;  // for the texts
};

class PageTestReport {
public:
    explicit PageTestReport(const PageReportOptions& options);

    AtRepFr report{AtRepFr::NewReport{}};
    AtFormFr* pCell = nullptr;
    WideStrip* pStrip = nullptr;
    AtTextFr* pContinued = nullptr;
    AtTextFr* pEnd = nullptr;
    AtTextFr* pMore = nullptr;
};

// ---- inline definitions ----

inline AtRect* BorderedBox(int cx, int cy, COLORREF colour, int nPattern = 0, COLORREF fill = 0xFFFFFF) {
    auto* pRect = new AtRect;
    pRect->SetSize(SIZE{cx, cy});
    AtBorder border;
    border.SetAll(1, colour);
    pRect->SetBorder(border);
    AtPattrn pattern;
    pattern.Set(nPattern, fill, fill);
    pRect->SetPattern(pattern);
    return pRect;
}

inline InRepObj* WideStrip::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nMode,
                                           int nExtra) {
    ++made;
    InRepObj* pInstance = AtRect::CreateInstance(pDC, room, pRow, pParent, nMode, nExtra);
    auto* pReport = dynamic_cast<AtRepFr*>(GetReportFrame());
    if (pReport != nullptr && pReport->GetPagingState().wPanelAcross == 0 && pParent != nullptr)
        if (InFrame* pFrame = pParent->AsFrame()) pFrame->SetMoreAcross();
    return pInstance;
}

inline AtTextFr* NewText(const SIZE& size, const char* lpszText, const AtFont* pFont) {
    auto* pText = new AtTextFr(size, CString(lpszText));
    pText->SetSize(size);
    if (pFont != nullptr) pText->SetFont(*pFont);
    return pText;
}

inline AtTextFr* NewSystemText(const SIZE& size, UINT nKind, const AtFont* pFont) {
    auto* pText = new AtTextFr(size, CString());
    pText->SetSize(size);
    pText->BuildSystemSegments(nKind);
    if (pFont != nullptr) pText->SetFont(*pFont);
    return pText;
}

inline PageTestReport::PageTestReport(const PageReportOptions& options) {
    report.SetMargins(RECT{0, 0, 0, 0});
    report.SetPageSize(SIZE{1000, 800});
    report.BindQuery(QueryWithRows(options.nRows));
    AtFormFr& header = *report.GetHeaderFrame();
    AtFormFr& footer = *report.GetFooterFrame();
    AtFormFr& body = *report.GetBodyFrame();
    header.SetSize(SIZE{1000, 100});
    footer.SetSize(SIZE{1000, 80});
    header.AddChild(BorderedBox(960, 80, RGB(0x20, 0x20, 0x80)), SIZE{20, 10});
    footer.AddChild(BorderedBox(960, 60, RGB(0x80, 0x20, 0x20)), SIZE{20, 10});

    pCell = new AtFormFr(SIZE{300, 100});
    pCell->AddChild(BorderedBox(280, 80, RGB(0x40, 0x40, 0x40), 1, RGB(0xE0, 0xF0, 0xFF)), SIZE{10, 10});
    pCell->SetGroupBinding(1, nullptr);  // once per row
    pCell->SetRepeat(3, 5, FALSE);
    body.AddChild(pCell, SIZE{20, 0});
    if (options.bAcross) {
        pStrip = new WideStrip;
        pStrip->SetSize(SIZE{20, 500});
        body.AddChild(pStrip, SIZE{960, 0});
    }
    if (options.bTexts) {
        const AtFont* pFont = options.pFont;
        pCell->AddChild(NewSystemText(SIZE{200, 50}, IDS_SYS_ROW_NUMBER, pFont), SIZE{30, 25});
        header.AddChild(NewText(SIZE{400, 50}, "Rows of the query", pFont), SIZE{40, 25});
        pContinued = NewText(SIZE{250, 50}, "continued", pFont);
        pContinued->SetDownSuppression(PAGE_NOT_FIRST);
        header.AddChild(pContinued, SIZE{460, 25});
        pMore = NewText(SIZE{200, 50}, "more right", pFont);
        pMore->SetAcrossSuppression(PAGE_NOT_LAST);
        header.AddChild(pMore, SIZE{740, 25});
        footer.AddChild(NewSystemText(SIZE{300, 50}, IDS_SYS_PAGE_NUMBER, pFont), SIZE{40, 15});
        pEnd = NewText(SIZE{300, 50}, "end of report", pFont);
        pEnd->SetDownSuppression(PAGE_NOT_FIRST | PAGE_NOT_MIDDLE);
        footer.AddChild(pEnd, SIZE{600, 15});
    }
}

}  // namespace insttest
