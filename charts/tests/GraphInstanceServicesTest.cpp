// Graph frames formatted into the instance layer's chart instances, as the
// program installs them: the chart is recorded once and played where the
// instance lies.
#include "ChartTestSupport.h"
#include "GraphTestSupport.h"

#include "charts/GraphInstanceServices.h"
#include "layout/props/DefaultObjectFormats.h"
#include "output/instances/InGraph.h"

#include <gtest/gtest.h>

using namespace charttest;

namespace {

class GraphInstanceServices : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        m_before = GetGraphInstanceOps();
        InstallGraphInstanceServices();
    }
    void TearDown() override {
        InstallGraphInstance(m_before);
        ChartTest::TearDown();
    }
    GraphInstanceOps m_before;
};

TEST_F(GraphInstanceServices, AGraphFormatsIntoAChartInstanceWithItsPicture) {
    std::unique_ptr<CDC> dc = CDC::CreateImage(480, 360);
    SetTenthMillimetreMapping(*dc);
    std::unique_ptr<AtGraph> pGraph = graphtest::NewGraph();
    DWORD row = 0;
    std::unique_ptr<InRepObj> pInstance(pGraph->CreateInstance(dc.get(), SIZE{0, 0}, &row, nullptr, 0, 0));
    auto* pChart = dynamic_cast<InGraph*>(pInstance.get());
    ASSERT_NE(pChart, nullptr);
    EXPECT_TRUE(pChart->HasChartPicture());
    EXPECT_EQ(pChart->GetSize().cx, pGraph->GetSize().cx);
    // Drawn on the image, the chart leaves pixels that are not the background.
    pInstance->Draw(dc.get());
    int nInk = 0;
    for (int y = 0; y < 360; y += 4)
        for (int x = 0; x < 480; x += 4) nInk += gditest::PixelAt(*dc, x, y) != 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(nInk, 100);
}

TEST_F(GraphInstanceServices, AGraphResetsToThePreferencesGraphBorder) {
    std::unique_ptr<AtGraph> pGraph = graphtest::NewGraph();
    pGraph->ResetBorder();
    EXPECT_TRUE(pGraph->GetBorder(nullptr, FALSE).IsEqual(PrefGetDefaultBorder(DefaultBorderKind::Graph)));
}

}  // namespace
