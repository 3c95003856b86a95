/*
 * Forwards the view's page settings to the report frame it holds by reference, converting between
 * the two sides' types. It keeps no copy of any value, so each call reads or changes the frame
 * itself, which must outlive this object.
 */
#include "AtRepFrViewPage.h"

#include "layout/model/AtRepFr.h"

ReportZoom AtRepFrViewPage::GetZoom() const {
    return ReportZoom{m_report.GetZoomMode(), m_report.GetZoomPercent()};
}

void AtRepFrViewPage::SetZoom(ReportZoom zoom) {
    m_report.SetZoom(zoom.mode, zoom.percent);
}

CSize AtRepFrViewPage::GetLayoutSize() const {
    const SIZE size = m_report.GetSize();
    return CSize(size.cx, size.cy);
}

ReportPaper AtRepFrViewPage::GetPaper() const {
    const SIZE paper = m_report.GetPageSize();
    // The flags are compared with FALSE so that a nonzero BOOL counts as true.
    return ReportPaper{CSize(paper.cx, paper.cy), m_report.FollowsPrinter() != FALSE, m_report.IsPortrait() != FALSE};
}

CRect AtRepFrViewPage::GetMargins() const {
    return CRect(m_report.GetMargin(MARGIN_LEFT), m_report.GetMargin(MARGIN_TOP), m_report.GetMargin(MARGIN_RIGHT),
                 m_report.GetMargin(MARGIN_BOTTOM));
}

void AtRepFrViewPage::SetPageSize(CSize pageSize) {
    m_report.SetPageSize(SIZE{pageSize.cx, pageSize.cy});
}
