// The program's text-frame services: a text frame made with nothing but the
// preferences' defaults formats on a drawing-layer DC, its font from the one
// cache, so that a run without test services lays out text.
#include "output/instances/InTextFr.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InstanceTestSupport.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/props/DefaultObjectFormats.h"

#include "GdiDC.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProgramTextServices : public ::testing::Test {
protected:
    ProgramTextServices() : m_pPrevious(SetTextFrameServices(&m_services)) {
        m_pPreviousText = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    ~ProgramTextServices() override {
        SetTextInstanceFactory(m_pPreviousText);
        SetTextFrameServices(m_pPrevious);
    }

    DrawingTextFrameServices m_services;
    std::unique_ptr<CDC> m_pDC = CDC::CreateImage(400, 200);

private:
    TextFrameServices* m_pPrevious;
    TextInstanceFactory* m_pPreviousText = nullptr;
};

TEST_F(ProgramTextServices, AFrameWithTheDefaultFontMeasuresItsText) {
    EXPECT_EQ(&m_services.GetDefaultReportFont(), &PrefGetDefaultFont());
    EXPECT_EQ(&m_services.GetDefaultTextBorder(), &PrefGetDefaultBorder(DefaultBorderKind::TextFrame));
    EXPECT_EQ(&m_services.GetDefaultTitlePattern(), &PrefGetDefaultPattern(DefaultPatternKind::TitleFrame));

    AtTextFr frame(SIZE{100, 40}, CString("1234567890"));
    frame.SetFont(m_services.GetDefaultReportFont());
    const SIZE one = MeasureTextInstance(m_pDC.get(), frame, 0, TRUE, TRUE, nullptr);
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    // Twice the text is wider on the same font of the cache.
    const CString twice("12345678901234567890");
    const SIZE two = MeasureTextInstance(m_pDC.get(), frame, 0, TRUE, TRUE, &twice);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(two.cy, one.cy);
    const TextFontMetrics metrics = m_services.FindOrAddFont(m_pDC.get(), LOGFONT{});
    EXPECT_EQ(metrics.hFont, m_services.FindOrAddFont(nullptr, LOGFONT{}).hFont);
}

}  // namespace
