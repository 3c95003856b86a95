// A report frame as the view's page settings: its zoom, its printable
// layout size, its paper (a report that follows the printer uses the
// default paper) and its margins.
#pragma once

#include "ViewDeviceContext.h"

class AtRepFr;

class AtRepFrViewPage : public IViewReportPage {
public:
    explicit AtRepFrViewPage(AtRepFr& report) : m_report(report) {}

    ReportZoom GetZoom() const override;
    void SetZoom(ReportZoom zoom) override;
    CSize GetLayoutSize() const override;
    ReportPaper GetPaper() const override;
    CRect GetMargins() const override;
    void SetPageSize(CSize pageSize) override;

private:
    AtRepFr& m_report;
};
