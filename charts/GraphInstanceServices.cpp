/*
 * Fills the operations table with functions that work on InGraph. Creation gives the instance a
 * WrapperChart that is still empty; the caller puts its TDGChart in through the address ChartSlot
 * returns, and rendering can then record it. The casts below are unchecked, so the operations may
 * be given only instances that CreateChartInstance made.
 */
#include "charts/GraphInstanceServices.h"

#include "charts/AtGraph.h"
#include "charts/GraphInstance.h"
#include "charts/TDGChart.h"
#include "output/instances/InGraph.h"

#include <memory>

namespace {

// The chart object of a chart instance: the wrapper that the graph's
// drawing fills, drawn once in metafile mode for the instance's rectangle.
class WrapperChart : public IGraphChart {
public:
    // The slot owns its chart: whatever pointer a caller stores there is deleted here and must not
    // be deleted elsewhere.
    ~WrapperChart() override { delete m_pChart; }
    GdiMetafile RecordChart(CDC& dc, const SIZE& size) override {
        if (m_pChart == nullptr) return GdiMetafile();
        m_pChart->SetMetafileMode(TRUE);
        m_pChart->Draw(&dc, CRect(0, 0, size.cx, size.cy));
        return m_pChart->GetMetafile();
    }
    TDGChart* m_pChart = nullptr;
};

InRepObj* CreateChartInstance(CDC* pDC, AtGraph* pGraph, const SIZE& room, DWORD dwRow, InRepObj* pParent) {
    auto* pInstance =
        new InGraph(pDC, pGraph, POINT{room.cx, room.cy}, dwRow, pParent, std::make_unique<WrapperChart>());
    // The instance takes the graph's own size; room went only to the constructor.
    pInstance->SetSize(pGraph->GetSize());
    return pInstance;
}

TDGChart** ChartSlot(InRepObj* pInstance) {
    auto* pChart = static_cast<WrapperChart*>(static_cast<InGraph*>(pInstance)->GetChartObject());
    return pChart != nullptr ? &pChart->m_pChart : nullptr;
}

void RenderChart(InRepObj* pInstance, CDC* pDC) { static_cast<InGraph*>(pInstance)->RenderChart(pDC); }

void SetPicture(InRepObj* pInstance, const GdiMetafile& picture) {
    static_cast<InGraph*>(pInstance)->SetChartPicture(picture);
}

}  // namespace

void InstallGraphInstanceServices() {
    GraphInstanceOps ops;
    ops.create = &CreateChartInstance;
    ops.chartSlot = &ChartSlot;
    ops.renderChart = &RenderChart;
    ops.setPicture = &SetPicture;
    InstallGraphInstance(ops);
}
