// What the graph frame tests share: a plain chart instance that stands in
// for the instance layer's (it owns the chart in its slot and keeps the
// chart's picture, which it plays into its rectangle when drawn), installed
// for the test's lifetime.
#pragma once

#include "charts/AtGraph.h"
#include "charts/ChartFailures.h"
#include "charts/ChartLibrary.h"
#include "charts/GraphInstance.h"
#include "charts/TDGChart.h"

#include "GdiDC.h"
#include "output/instances/InRepObj.h"

namespace graphtest {

class FakeGraphInstance : public InFrame {
public:
    FakeGraphInstance(CDC* pDC, AtGraph* pGraph, DWORD dwRow, InRepObj* pParent)
        : InFrame(pDC, pGraph, POINT{0, 0}, dwRow, pParent) {
        SetSize(pGraph->GetSize());
    }
    ~FakeGraphInstance() override { delete m_pChart; }

    RECT Rect() const { return RECT{GetPosition().x, GetPosition().y, GetPosition().x + GetSize().cx, GetPosition().y + GetSize().cy}; }
    // Plays the picture into the rectangle (nothing without one).
    void PlayInto(CDC& dc) const {
        if (!m_picture.IsEmpty()) dc.PlayMetaFile(m_picture, Rect());
    }

    TDGChart* m_pChart = nullptr;
    GdiMetafile m_picture;
    int m_renders = 0;
    int m_placeholders = 0;
};

inline GraphInstanceOps FakeOps() {
    GraphInstanceOps ops;
    ops.create = [](CDC* pDC, AtGraph* pGraph, const SIZE&, DWORD dwRow, InRepObj* pParent) -> InRepObj* {
        return new FakeGraphInstance(pDC, pGraph, dwRow, pParent);
    };
    ops.chartSlot = [](InRepObj* p) { return &static_cast<FakeGraphInstance*>(p)->m_pChart; };
    ops.renderChart = [](InRepObj* p, CDC* pDC) {
        auto* pInstance = static_cast<FakeGraphInstance*>(p);
        pInstance->m_pChart->SetMetafileMode(TRUE);
        const RECT rect = pInstance->Rect();
        pInstance->m_pChart->Draw(pDC, CRect(rect.left, rect.top, rect.right, rect.bottom));
        pInstance->m_picture = pInstance->m_pChart->GetMetafile();
        ++pInstance->m_renders;
    };
    ops.setPicture = [](InRepObj* p, const GdiMetafile& picture) {
        auto* pInstance = static_cast<FakeGraphInstance*>(p);
        pInstance->m_picture = picture;
        ++pInstance->m_placeholders;
    };
    return ops;
}

// Installs the fake for its lifetime.
class FakeGraphInstances {
public:
    FakeGraphInstances() : m_before(InstallGraphInstance(FakeOps())) {}
    ~FakeGraphInstances() { InstallGraphInstance(m_before); }
    FakeGraphInstances(const FakeGraphInstances&) = delete;
    FakeGraphInstances& operator=(const FakeGraphInstances&) = delete;

private:
    GraphInstanceOps m_before;
};

// A graph with default options, of the size (0.1 mm).
inline std::unique_ptr<AtGraph> NewGraph(SIZE size = SIZE{1270, 952}) {
    auto pGraph = std::make_unique<AtGraph>();
    pGraph->SetSize(size);
    pGraph->SetDataItems(new AtGraphDataItems);
    return pGraph;
}

// Formats the graph on the DC into a fake instance (owned by the caller).
inline std::unique_ptr<FakeGraphInstance> Format(AtGraph& graph, CDC& dc, DWORD dwRow = 0, InRepObj* pParent = nullptr) {
    DWORD row = dwRow;
    return std::unique_ptr<FakeGraphInstance>(
        static_cast<FakeGraphInstance*>(graph.CreateInstance(&dc, graph.GetSize(), &row, pParent, 0, 0)));
}

}  // namespace graphtest
